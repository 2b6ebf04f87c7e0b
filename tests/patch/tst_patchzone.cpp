// The zone page: the zone unit's bindings (the form's table, the walk over
// all four zones), its range rules and controller resets, the zone
// synchroniser's tone rule, the key-range keyboard and the assignment
// target lists.

#include "tests/emu/emulatedkeyboard.h"
#include "tests/support/contextmenukey.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "lb/source/data/keyboardinfo.h"
#include "ted/data/container/pscontaineroperations.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/patch/patchassigntargets.h"
#include "ted/gui/patch/patchzoneunitwidget.h"
#include "ted/gui/patch/patchzonewidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

#include <functional>

using namespace kiv::ted::gui;
using kiv::emu::ParameterKey;
using kiv::ted::data::PsDataContainer;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

QString patchKey(int id, const BN &blocks, int index = 0) {
  return PsDataContainer::makeCategoryKey(kiv::lorb::sysex::PS::Category(2), id, blocks,
                                          uint(index));
}

ParameterKey patchWork(int id, QList<quint16> blocks) {
  return ParameterKey(2, 3, 0, id, 0, blocks);
}

// The rows of the binding table a walk can set to both ends one after the
// other: the key and velocity range rows are left to their rule tests (the
// rules pull a low end back below its high end).
QVector<BindingRow> walkableRows() {
  int count = 0;
  const BindingRow *rows = PatchZoneUnitWidget::bindingRows(&count);
  QVector<BindingRow> kept;
  for (int i = 0; i < count; ++i) {
    const QByteArray name(rows[i].control);
    if (!name.startsWith("mixerKeyRange") && !name.startsWith("mixerVeloRange"))
      kept << rows[i];
  }
  return kept;
}

// A zone page on the emulated keyboard.
struct ZonePage {
  vqtest::ScreenHost host{{true}};
  PatchZoneWidget *page = new PatchZoneWidget;
  bool install() { return host.install(page); }
  PatchZoneUnitWidget *unit(int z) const { return page->zoneUnits().value(z); }
  template <class T> T *control(int z, const char *name) const {
    return unit(z)->findChild<T *>(QLatin1String(name));
  }
};

// A screen with one bound target control of the first slider's first
// assignment, as the slider assignment editor has.
class TargetScreen : public EditorWidgetBase {
public:
  TargetScreen() {
    target = new EditorPartsComboBox(this);
    target->setObjectName(QStringLiteral("Target"));
  }
  void setupParts() override {
    static const BindingRow rows[] = {
        {"Target", "PATCH_ETC_SLIDER_ASSIGNABLE_PARAM", 264, {0, 0}}};
    bindRows(this, rows);
  }
  Category psCategory() const override { return Category(2); }
  EditorPartsComboBox *target;
};

// The control changes the keyboard received, in order (status nibble B).
QList<QByteArray> controlChanges(kiv::emu::EmulatedKeyboard *emu) {
  QList<QByteArray> list;
  for (const QByteArray &m : emu->receivedMessages())
    if (!m.isEmpty() && (quint8(m.at(0)) & 0xF0) == 0xB0)
      list << m;
  return list;
}

// A mouse event delivered as a display delivers it: through the
// application, so the scroll area's filter on the keyboard sees it first.
// The pointer is put where the event happens (the scroll area's drag reads
// it).
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  const QPoint global = w->mapToGlobal(pos);
  QCursor::setPos(global);
  QMouseEvent event(type, pos, global, button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &event);
}

// The note on and off messages the keyboard received, in order.
QList<QByteArray> noteMessages(kiv::emu::EmulatedKeyboard *emu) {
  QList<QByteArray> list;
  for (const QByteArray &m : emu->receivedMessages())
    if (!m.isEmpty() && (quint8(m.at(0)) & 0xE0) == 0x80)
      list << m;
  return list;
}

// Gives zone z a melody tone and shows `name` as its tone name on the
// second line of the tone button, as a name read from the keyboard would be.
void selectToneWithName(ZonePage &zone, int z, const QString &name) {
  const int tone = kiv::lorb::data::KeyboardInfo::currentOrDefault()->toneNumberOf(5, z + 1);
  zone.control<QComboBox>(z, "toneNum")->setCurrentIndex(tone);
  auto *button = zone.control<QToolButton>(z, "toneNumButton");
  button->setText(button->text().section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') + name);
}

} // namespace

class TestPatchZone : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    // The tone list the tone combo box shows (one name per tone number).
    QStringList tones;
    for (int i = 0; i < 1820; ++i)
      tones << QStringLiteral("%1 Tone").arg(i, 4, 10, QChar('0'));
    kiv::ted::data::PsItemStringTable::registerList(2, 228, tones);
  }

  // The form's "edits" column: every bound control and its item.
  void formEditsColumnEqualsTable() {
    const QList<QPair<QString, QString>> edits = {
        {"zoneEnable", "PATCH_ETC_ZONE_ZONE_ENABLE"},
        {"toneNum", "PATCH_PART_TONE_NUM"},
        {"mixerKeyRangeLow", "PATCH_ETC_ZONE_KEYRANGE_LOW"},
        {"mixerKeyRangeHi", "PATCH_ETC_ZONE_KEYRANGE_HI"},
        {"mixerVeloRangeLow", "PATCH_ETC_ZONE_VELRANGE_LOW"},
        {"mixerVeloRangeHi", "PATCH_ETC_ZONE_VELRANGE_HI"},
        {"mixerBendRangeDown", "PATCH_ETC_ZONE_BENDRANGE_LOW"},
        {"mixerBendRangeUp", "PATCH_ETC_ZONE_BENDRANGE_HI"},
        {"mixerPan", "PATCH_PART_PAN"},
        {"mixerCoarseTune", "PATCH_PART_COARSE_TUNE"},
        {"mixerFineTune", "PATCH_PART_FINE_TUNE"},
        {"mixerChoSend", "PATCH_PART_CHO_SEND"},
        {"mixerDelSend", "PATCH_PART_DEL_SEND"},
        {"mixerRevSend", "PATCH_PART_REV_SEND"},
        {"mixerVol", "PATCH_PART_VOLUME"},
        {"mixerResoEnable", "PATCH_PART_RESONANCE_ENABLE"},
        {"mixerResoRetLev", "PATCH_PART_RESONANCE_RETURN_LEVEL"},
        {"knob1Enable", "PATCH_ETC_ZONE_KNOB1_ENABLE"},
        {"knob2Enable", "PATCH_ETC_ZONE_KNOB2_ENABLE"},
        {"knob3Enable", "PATCH_ETC_ZONE_KNOB3_ENABLE"},
        {"knob4Enable", "PATCH_ETC_ZONE_KNOB4_ENABLE"},
        {"sli1Enable", "PATCH_ETC_ZONE_SLIDER1_ENABLE"},
        {"sli2Enable", "PATCH_ETC_ZONE_SLIDER2_ENABLE"},
        {"sli3Enable", "PATCH_ETC_ZONE_SLIDER3_ENABLE"},
        {"sli4Enable", "PATCH_ETC_ZONE_SLIDER4_ENABLE"},
        {"sli5Enable", "PATCH_ETC_ZONE_SLIDER5_ENABLE"},
        {"sli6Enable", "PATCH_ETC_ZONE_SLIDER6_ENABLE"},
        {"wheelEnable", "PATCH_ETC_ZONE_WHEEL_ENABLE"},
        {"benderEnable", "PATCH_ETC_ZONE_BENDER_ENABLE"},
        {"pedal1Enable", "PATCH_ETC_ZONE_PEDAL1_ENABLE"},
        {"pedal2Enable", "PATCH_ETC_ZONE_PEDAL2_ENABLE"},
        {"arpEnable", "PATCH_ETC_ZONE_ARPEGGIO_ENABLE"},
        {"target", "PATCH_ETC_ZONE_ARPEGGIO_TARGET"},
        {"arpNumCombo", "PATCH_ETC_ZONE_ARPEGGIO_ARP_NUMBER"},
        {"phraseNumCombo", "PATCH_ETC_ZONE_ARPEGGIO_PHRASE_NUMBER"},
        {"orgKey", "PATCH_ETC_ZONE_ARPEGGIO_ORIGINAL_KEY"},
        {"midiOctShift", "PATCH_ETC_ZONE_OCTAVESHIFT"},
        {"midiTranspose", "PATCH_ETC_ZONE_TRANSPOSE"},
        {"midiOutCh", "PATCH_ETC_MIDI_OUTCH"},
        {"midiGenOut", "PATCH_ETC_MIDI_GENOUT"},
        {"midiMidiOut", "PATCH_ETC_MIDI_MIDIOUT"},
        {"midiUSBOut", "PATCH_ETC_MIDI_USBOUT"},
        {"progBankOut", "PATCH_ETC_ZONE_PROGBANK_MIDI_OUT"},
        {"BankMSB", "PATCH_ETC_ZONE_PROGBANK_BANK_MSB"},
        {"BankLSB", "PATCH_ETC_ZONE_PROGBANK_BANK_LSB"},
        {"ProgChange", "PATCH_ETC_ZONE_PROGBANK_PROGRAM_CHANGE"}};
    int count = 0;
    const BindingRow *rows = PatchZoneUnitWidget::bindingRows(&count);
    QCOMPARE(count, 46);
    QSet<QPair<QString, QString>> table;
    for (int i = 0; i < count; ++i)
      table.insert({QLatin1String(rows[i].control), QLatin1String(rows[i].item)});
    const QSet<QPair<QString, QString>> form(edits.begin(), edits.end());
    QCOMPARE(form.size(), 46);
    QCOMPARE(table, form);
  }

  void tableWalkedForAllZones() {
    ZonePage zone;
    QVERIFY(zone.install());
    const QVector<BindingRow> rows = walkableRows();
    for (int z = 0; z < 4; ++z) {
      QCOMPARE(zone.unit(z)->findChild<QGroupBox *>("zoneGroupBox")->title(),
               QStringLiteral("Zone %1").arg(z + 1));
      QVERIFY2(vqtest::walkBindingTable(zone.host, zone.unit(z), rows.constData(), rows.size(),
                                        BindContext{{quint16(z)}}),
               qPrintable(QStringLiteral("zone %1").arg(z)));
    }
  }

  void programChangeShowsStoredPlusOne() {
    ZonePage zone;
    QVERIFY(zone.install());
    auto *container = zone.host.container();
    auto *dial = zone.control<EditorPartsDial2>(1, "ProgChange");
    container->lockOverride = true;
    container->setIntValue(0, 313, BN{1}, 0, false);
    container->lockOverride = false;
    zone.unit(1)->reload();
    QCOMPARE(dial->value(), 1);
    zone.host.clearWrites();
    dial->setValue(128);
    QVERIFY(zone.host.expectSent(patchKey(313, BN{1}), 127));
    QCOMPARE(zone.control<EditorPartsDial2>(1, "mixerFineTune")->minimum(), -99);
    QVERIFY(!zone.control<EditorPartsDial2>(1, "mixerResoRetLev")->isEnabled());
  }

  void valueLists() {
    ZonePage zone;
    QVERIFY(zone.install());
    auto *orgKey = zone.control<QComboBox>(2, "orgKey");
    QCOMPARE(orgKey->count(), 129);
    QCOMPARE(orgKey->itemText(128), QStringLiteral("Fix"));
    QCOMPARE(orgKey->itemText(0), QStringLiteral("C -1"));
    auto *outCh = zone.control<QComboBox>(2, "midiOutCh");
    QCOMPARE(outCh->count(), 48);
    QCOMPARE(outCh->itemText(47), QStringLiteral("48"));
    QCOMPARE(zone.control<QComboBox>(2, "mixerKeyRangeLow")->count(), 128);
  }

  void rangeRules() {
    ZonePage zone;
    QVERIFY(zone.install());
    auto *veloLow = zone.control<EditorPartsDial2>(0, "mixerVeloRangeLow");
    auto *veloHigh = zone.control<EditorPartsDial2>(0, "mixerVeloRangeHi");
    veloLow->setValue(20);
    veloHigh->setValue(100);
    veloHigh->setValue(20);
    QCOMPARE(veloHigh->value(), 21);
    veloLow->setValue(21);
    QCOMPARE(veloLow->value(), 20);
    auto *keyLow = zone.control<QComboBox>(0, "mixerKeyRangeLow");
    auto *keyHigh = zone.control<QComboBox>(0, "mixerKeyRangeHi");
    keyLow->setCurrentIndex(10);
    keyHigh->setCurrentIndex(50);
    keyLow->setCurrentIndex(60);
    QCOMPARE(keyLow->currentIndex(), 50);
    keyHigh->setCurrentIndex(40);
    QCOMPARE(keyHigh->currentIndex(), 50);
    keyLow->setCurrentIndex(50);
    QCOMPARE(keyLow->currentIndex(), 50); // equal ends stay
    QCOMPARE(zone.host.container()->intValue(286, BN{0}, 0), 50);
  }

  // A range end moved past the other end is stepped back before it is
  // written: the keyboard gets only the stepped value, and one undo brings
  // back the end's former value, shown and stored alike.
  void rangeStepIsOneUndoStep_data() {
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("before");  // the changed end's value
    QTest::addColumn<int>("otherEnd"); // the other end's value
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("stepped");
    QTest::newRow("velocity high below low")
        << "mixerVeloRangeHi" << "mixerVeloRangeLow" << 289 << 100 << 20 << 20 << 21;
    QTest::newRow("velocity low above high")
        << "mixerVeloRangeLow" << "mixerVeloRangeHi" << 288 << 10 << 90 << 95 << 89;
    QTest::newRow("key low above high")
        << "mixerKeyRangeLow" << "mixerKeyRangeHi" << 286 << 10 << 50 << 60 << 50;
    QTest::newRow("key high below low")
        << "mixerKeyRangeHi" << "mixerKeyRangeLow" << 287 << 100 << 40 << 30 << 40;
  }
  void rangeStepIsOneUndoStep() {
    QFETCH(QString, changed);
    QFETCH(QString, other);
    QFETCH(int, item);
    QFETCH(int, before);
    QFETCH(int, otherEnd);
    QFETCH(int, chosen);
    QFETCH(int, stepped);
    ZonePage zone;
    QVERIFY(zone.install());
    const bool key = changed.startsWith(QLatin1String("mixerKeyRange"));
    auto value = [&](const QString &name) {
      return key ? zone.control<QComboBox>(1, qPrintable(name))->currentIndex()
                 : zone.control<EditorPartsDial2>(1, qPrintable(name))->value();
    };
    auto set = [&](const QString &name, int v) {
      if (key)
        zone.control<QComboBox>(1, qPrintable(name))->setCurrentIndex(v);
      else
        zone.control<EditorPartsDial2>(1, qPrintable(name))->setValue(v);
    };
    // Both ends apart first (the high end first when it moves up).
    const bool changedIsHigh = changed.endsWith(QLatin1String("Hi"));
    set(changedIsHigh ? changed : other, 127);
    set(changedIsHigh ? other : changed, changedIsHigh ? otherEnd : before);
    set(changedIsHigh ? changed : other, changedIsHigh ? before : otherEnd);
    QCOMPARE(value(changed), before);
    QCOMPARE(value(other), otherEnd);
    auto *container = zone.host.container();
    const int stored = container->intValue(uint(item), BN{1}, 0);
    const int undoBefore = zone.host.undoCount();
    zone.host.clearWrites();

    set(changed, chosen);
    QCOMPARE(value(changed), stepped);
    QVERIFY(zone.host.expectSent(patchKey(item, BN{1}), stepped));
    QCOMPARE(zone.host.writes().size(), 1);
    QVERIFY(zone.host.expectUndoCount(undoBefore + 1));

    zone.host.clearWrites();
    zone.page->undoCurrentData();
    QCOMPARE(value(changed), before);
    QCOMPARE(container->intValue(uint(item), BN{1}, 0), stored);
    QVERIFY(zone.host.expectSent(patchKey(item, BN{1}), stored));
    QCOMPARE(value(other), otherEnd);
  }

  void bendRangeStoresTheLargerUnsent() {
    ZonePage zone;
    QVERIFY(zone.install());
    zone.control<EditorPartsDial2>(3, "mixerBendRangeUp")->setValue(5);
    zone.host.clearWrites();
    zone.control<EditorPartsDial2>(3, "mixerBendRangeDown")->setValue(12);
    QCOMPARE(zone.host.container()->intValue(240, BN{3}, 0), 12);
    QVERIFY(zone.host.writesOf(patchKey(240, BN{3})).isEmpty());
    // Undo and redo of the dial take the part's bend range along, unsent
    // as the change left it.
    zone.page->undoCurrentData();
    QCOMPARE(zone.control<EditorPartsDial2>(3, "mixerBendRangeDown")->value(), 2);
    QCOMPARE(zone.host.container()->intValue(240, BN{3}, 0), 5);
    zone.page->redoCurrentData();
    QCOMPARE(zone.host.container()->intValue(240, BN{3}, 0), 12);
    QVERIFY(zone.host.writesOf(patchKey(240, BN{3})).isEmpty());
    // Another zone's bend range is not touched.
    QCOMPARE(zone.host.container()->intValue(240, BN{2}, 0), 2);
  }

  // Undo and Redo send what the change sent, no more: the bend dials send
  // their own items and keep the part's bend range unsent, and so do their
  // Undo and Redo, also of "Default".  The keyboard never gets the part's
  // bend range from them, whatever the steps.
  void undoOfBendDialsSendsWhatTheChangeSent() {
    ZonePage zone;
    QVERIFY(zone.install());
    auto *up = zone.control<EditorPartsDial2>(0, "mixerBendRangeUp");
    QAction *toDefault = nullptr;
    for (QAction *a : up->contextMenu.actions())
      if (a->text() == QLatin1String("Default"))
        toDefault = a;
    QVERIFY(toDefault);
    zone.host.clearWrites();
    const QString upKey = patchKey(291, BN{0});
    const QString rangeKey = patchKey(240, BN{0});
    struct Step {
      const char *what;
      std::function<void()> act;
      int up; // the up dial's item, sent
      int range; // the part's bend range, held unsent
    };
    const QList<Step> steps{
        {"up to 15", [&] { up->setValue(15); }, 15, 15},
        {"up to 9", [&] { up->setValue(9); }, 9, 9},
        {"undo", [&] { zone.page->undoCurrentData(); }, 15, 15},
        {"redo", [&] { zone.page->redoCurrentData(); }, 9, 9},
        {"undo again", [&] { zone.page->undoCurrentData(); }, 15, 15},
        {"default", [&] { toDefault->trigger(); }, 2, 2},
        {"undo of default", [&] { zone.page->undoCurrentData(); }, 15, 15},
        {"redo of default", [&] { zone.page->redoCurrentData(); }, 2, 2},
    };
    for (const Step &step : steps) {
      zone.host.clearWrites();
      step.act();
      QVERIFY2(zone.host.expectSent(upKey, step.up), step.what);
      QVERIFY2(zone.host.writesOf(rangeKey).isEmpty(), step.what);
      QCOMPARE(zone.host.container()->intValue(240, BN{0}, 0), step.range);
    }
    // Everything sent has reached the keyboard: the up dial's item is the
    // set's, and the part's bend range, never written, is the one the
    // keyboard worked out from it.
    QTRY_COMPARE(zone.host.keyboard()->value(patchWork(291, {0})), 2u);
    QCOMPARE(zone.host.keyboard()->value(patchWork(240, {0})), 2u);
  }

  // After every change of a zone, whatever its road (a dial, a paste of
  // another zone's part, "Default", Undo, Redo, the synchroniser, a whole
  // set sent), the part's bend range is the larger of the zone's two bend
  // dials, in the set and on the keyboard (which works it out from the
  // dials it is sent), and the dials show the set.  Steps: "up:Z=V" and
  // "down:Z=V" turn a bend dial of zone Z, "pan:Z=V" its pan, "copy:Z" and
  // "paste:Z" the zone's part, "default:Z" the up dial's "Default",
  // "sync" switches every zone's sync button on, "sendall" sends the set.
  void partBendRangeFollowsTheZoneDials_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("another zone's part pasted")
        << QStringList{"up:0=5", "down:0=3", "up:1=12", "copy:1", "paste:0", "up:0=7",
                       "undo", "undo", "redo", "redo"};
    QTest::newRow("a part without bend keys pasted")
        << QStringList{"up:1=12", "pan:0=70", "copy:0", "paste:1", "undo", "redo", "up:1=7"};
    QTest::newRow("whole set sent, then a dial")
        << QStringList{"up:0=5", "down:0=3", "up:1=12", "copy:1", "paste:0", "sendall",
                       "up:0=7", "undo"};
    QTest::newRow("Default") << QStringList{"down:2=9", "up:2=14", "default:2", "undo", "redo"};
    QTest::newRow("synchroniser") << QStringList{"sync", "up:1=9", "down:3=11", "undo", "redo"};
  }
  void partBendRangeFollowsTheZoneDials() {
    QFETCH(QStringList, steps);
    ZonePage zone;
    QVERIFY(zone.install());
    auto *container = zone.host.container();
    const auto dial = [&](int z, const char *name) { return zone.control<EditorPartsDial2>(z, name); };
    for (const QString &step : steps) {
      const QString verb = step.section(QLatin1Char(':'), 0, 0);
      const QString what = step.section(QLatin1Char(':'), 1);
      const int z = what.section(QLatin1Char('='), 0, 0).toInt();
      const int v = what.section(QLatin1Char('='), 1).toInt();
      if (verb == QLatin1String("up"))
        dial(z, "mixerBendRangeUp")->setValue(v);
      else if (verb == QLatin1String("down"))
        dial(z, "mixerBendRangeDown")->setValue(v);
      else if (verb == QLatin1String("pan"))
        dial(z, "mixerPan")->setValue(v);
      else if (verb == QLatin1String("copy"))
        zone.unit(z)->copyCurrentPart();
      else if (verb == QLatin1String("paste"))
        zone.unit(z)->pasteCurrentPart();
      else if (verb == QLatin1String("undo"))
        zone.page->undoCurrentData();
      else if (verb == QLatin1String("redo"))
        zone.page->redoCurrentData();
      else if (verb == QLatin1String("sendall"))
        kiv::ted::data::sendAllParameters(container);
      else if (verb == QLatin1String("sync"))
        for (int u = 0; u < 4; ++u)
          zone.page->partsSynchronizer()->setGroupState(QString::number(u), true);
      else if (verb == QLatin1String("default")) {
        QAction *toDefault = nullptr;
        for (QAction *a : dial(z, "mixerBendRangeUp")->contextMenu.actions())
          if (a->text() == QLatin1String("Default"))
            toDefault = a;
        QVERIFY(toDefault);
        toDefault->trigger();
      } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
      }
      for (int u = 0; u < 4; ++u) {
        const BN blocks{quint16(u)};
        const int down = container->intValue(290, blocks, 0);
        const int up = container->intValue(291, blocks, 0);
        const QString where = QStringLiteral("after \"%1\", zone %2").arg(step).arg(u + 1);
        QVERIFY2(container->intValue(240, blocks, 0) == qMax(down, up),
                 qPrintable(QStringLiteral("%1: the set's part bend range is %2, its dials %3/%4")
                                .arg(where)
                                .arg(container->intValue(240, blocks, 0))
                                .arg(down)
                                .arg(up)));
        QVERIFY2(dial(u, "mixerBendRangeDown")->value() == down &&
                     dial(u, "mixerBendRangeUp")->value() == up,
                 qPrintable(where + QStringLiteral(": the dials do not show the set")));
        const QList<quint16> b{quint16(u)};
        for (int id : {290, 291, 240}) {
          const quint32 held = quint32(container->intValue(id, blocks, 0));
          QTRY_VERIFY2(zone.host.keyboard()->value(patchWork(id, b)) == held,
                       qPrintable(QStringLiteral("%1: the keyboard holds %2 for item %3, the set %4")
                                      .arg(where)
                                      .arg(zone.host.keyboard()->value(patchWork(id, b)))
                                      .arg(id)
                                      .arg(held)));
        }
      }
    }
    if (QTest::currentDataTag() == QByteArray("another zone's part pasted"))
      vqtest::shoot(*zone.unit(0), "zone-unit-1-after-paste");
  }

  // A set read from a file takes the part bend range its zones' dials
  // make, and says which values its file held otherwise.
  void loadedSetTakesThePartBendRangeOfItsDials() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("set.patch"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Zone 2's up dial at 12 without its part's bend range (as an earlier
    // paste left it), zone 1's part at 9 with its dials at their defaults,
    // zone 3's as its dials make it, part 6 (no zone) at 9.
    file.write(patchKey(291, BN{1}).toUtf8() + "\t12\n" + patchKey(240, BN{0}).toUtf8() + "\t9\n" +
               patchKey(290, BN{2}).toUtf8() + "\t7\n" + patchKey(240, BN{2}).toUtf8() + "\t7\n" +
               patchKey(240, BN{5}).toUtf8() + "\t9\n");
    file.close();
    PsDataContainer set(kiv::lorb::sysex::PS::PATCH);
    set.load(path, QStringLiteral("set"), 3, 0);
    QCOMPARE(set.intValue(240, BN{0}, 0), 2);
    QCOMPARE(set.intValue(240, BN{1}, 0), 12);
    QCOMPARE(set.intValue(240, BN{2}, 0), 7);
    QCOMPARE(set.intValue(240, BN{5}, 0), 9);
    QCOMPARE(set.correctedOnLoad, (QStringList{patchKey(240, BN{0}), patchKey(240, BN{1})}));
  }

  // The record of which keys the keyboard was sent is the keyboard's set's:
  // what a paste sent in set b is no reason for an Undo in set a to send a
  // key its step kept unsent.
  void keyboardRecordIsPerSet() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ZonePage zone;
    QVERIFY(zone.install());
    auto *container = zone.host.container();
    const QString pathA = dir.filePath(QStringLiteral("a.patch"));
    const QString pathB = dir.filePath(QStringLiteral("b.patch"));
    const auto show = [&](const QString &path, const QString &name, int row) {
      container->load(path, name, 3, row);
      zone.page->reload();
    };
    for (const QString &path : {pathA, pathB}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(patchKey(291, BN{0}).toUtf8() + "\t5\n" + patchKey(240, BN{0}).toUtf8() + "\t5\n" +
                 patchKey(291, BN{1}).toUtf8() + "\t12\n" + patchKey(240, BN{1}).toUtf8() + "\t12\n");
    }
    show(pathA, QStringLiteral("a"), 0);
    zone.control<EditorPartsDial2>(0, "mixerBendRangeUp")->setValue(7);
    container->save(pathA);
    show(pathB, QStringLiteral("b"), 1);
    zone.unit(1)->copyCurrentPart();
    zone.unit(0)->pasteCurrentPart();
    QVERIFY(!zone.host.writesOf(patchKey(240, BN{0})).isEmpty());
    show(pathA, QStringLiteral("a"), 0);
    zone.host.clearWrites();
    zone.page->undoCurrentData();
    QCOMPARE(container->intValue(240, BN{0}, 0), 5);
    QVERIFY(zone.host.expectSent(patchKey(291, BN{0}), 5));
    QVERIFY2(zone.host.writesOf(patchKey(240, BN{0})).isEmpty(),
             "the Undo in set a sent the part bend range its step kept unsent");
  }

  // Switching a controller off resets the controllers assigned to it on
  // the zone's channel, as the keyboard's work memory names them.
  void enableSwitchOffResetsAssignedControllers_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("item");
    QTest::addColumn<QList<int>>("firstBlocks"); // {} for the wheel
    QTest::newRow("knob3") << "knob3Enable" << 255 << QList<int>{2};
    QTest::newRow("pedal2") << "pedal2Enable" << 614 << QList<int>{1};
    QTest::newRow("wheel") << "wheelEnable" << 273 << QList<int>{};
  }
  void enableSwitchOffResetsAssignedControllers() {
    QFETCH(QString, control);
    QFETCH(int, item);
    QFETCH(QList<int>, firstBlocks);
    ZonePage zone;
    QVERIFY(zone.install());
    auto *emu = zone.host.keyboard();
    const bool pedal = item == 614;
    for (int a = 0; a < 2; ++a) {
      QList<quint16> blocks;
      for (int b : firstBlocks)
        blocks << quint16(b);
      blocks << quint16(a);
      // Assignment 0: CC11 (expression), assignment 1: CC1 (modulation).
      emu->setValue(patchWork(item, blocks), a == 0 ? 12 : 2);
    }
    auto *sw = zone.control<EditorPartsIlluminatedSwitchButton>(1, qPrintable(control));
    sw->setState(true);
    emu->clearReceivedMessages();
    sw->setState(false);
    QList<QByteArray> expected{QByteArray::fromHex("b10b7f")};
    if (!pedal)
      expected << QByteArray::fromHex("b10100");
    QTRY_COMPARE(controlChanges(emu), expected);
    // Switching it on again resets nothing.
    emu->clearReceivedMessages();
    sw->setState(true);
    QVERIFY(controlChanges(emu).isEmpty());
  }

  void benderOffCentresTheBend() {
    ZonePage zone;
    QVERIFY(zone.install());
    auto *emu = zone.host.keyboard();
    auto *sw = zone.control<EditorPartsIlluminatedSwitchButton>(2, "benderEnable");
    sw->setState(true);
    emu->clearReceivedMessages();
    sw->setState(false);
    // The centred bend may come after the switch's own writes: wait for it,
    // not for a count of messages.
    const auto centred = [emu] {
      for (const QByteArray &m : emu->receivedMessages())
        if (m == QByteArray::fromHex("e20040"))
          return true;
      return false;
    };
    QTRY_VERIFY(centred());
  }

  // A drum tone reaches zone 1 only, a Tessel Layer tone zones 1 and 2, a
  // melody tone every synchronised zone.
  void toneNumberSync_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("origin");
    QTest::addColumn<QList<int>>("reached");
    QTest::newRow("drum in zone 2") << 6 << 1 << QList<int>{0};
    QTest::newRow("Tessel Layer in zone 3") << 9 << 2 << QList<int>{0, 1};
    QTest::newRow("melody in zone 1") << 5 << 0 << QList<int>{1, 2, 3};
  }
  void toneNumberSync() {
    QFETCH(int, category);
    QFETCH(int, origin);
    QFETCH(QList<int>, reached);
    ZonePage zone;
    QVERIFY(zone.install());
    const int tone = kiv::lorb::data::KeyboardInfo::currentOrDefault()->toneNumberOf(category, 5);
    QVERIFY(tone > 0);
    auto *sync = zone.page->partsSynchronizer();
    QVERIFY(sync);
    for (int z = 0; z < 4; ++z)
      sync->setGroupState(QString::number(z), true);
    auto *container = zone.host.container();
    int before[4];
    for (int z = 0; z < 4; ++z)
      before[z] = container->intValue(228, BN{quint16(z)}, 0);
    zone.control<QComboBox>(origin, "toneNum")->setCurrentIndex(tone);
    QCOMPARE(container->intValue(228, BN{quint16(origin)}, 0), tone);
    for (int z = 0; z < 4; ++z) {
      if (z == origin)
        continue;
      const int expected = reached.contains(z) ? tone : before[z];
      QVERIFY2(container->intValue(228, BN{quint16(z)}, 0) == expected,
               qPrintable(QStringLiteral("zone %1").arg(z + 1)));
    }
  }

  // With zones 1 and 2 synchronised, zone 2 gets what zone 1's range end
  // took: the end its rule stepped back to, and nothing at all when the
  // rule kept zone 1's end as it was (the box or dial shows it again).
  void syncCopiesWhatTheRangeRuleTook_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("high");     // zone 1's high end before; its low end is 60
    QTest::addColumn<int>("chosen");   // zone 1's high end chosen
    QTest::addColumn<int>("taken");    // zone 1's high end after
    QTest::addColumn<int>("reached");  // zone 2's high end after (before: 90, low end 10)
    QTest::addColumn<bool>("typed");   // the key's name typed into the box, the typing ended
    const int abs = PartsSynchronizer::Absolute;
    const int rel = PartsSynchronizer::Relative;
    QTest::newRow("key, taken") << "mixerKeyRangeHi" << 287 << abs << 80 << 100 << 100 << 100 << false;
    QTest::newRow("key, stepped back") << "mixerKeyRangeHi" << 287 << abs << 80 << 40 << 60 << 60 << false;
    QTest::newRow("key, refused") << "mixerKeyRangeHi" << 287 << abs << 60 << 40 << 60 << 90 << false;
    QTest::newRow("key, stepped back, typed") << "mixerKeyRangeHi" << 287 << abs << 80 << 40 << 60 << 60 << true;
    QTest::newRow("key, refused, typed") << "mixerKeyRangeHi" << 287 << abs << 60 << 0 << 60 << 90 << true;
    QTest::newRow("key, stepped back, relative") << "mixerKeyRangeHi" << 287 << rel << 80 << 40 << 60 << 70 << false;
    QTest::newRow("key, refused, relative") << "mixerKeyRangeHi" << 287 << rel << 60 << 40 << 60 << 90 << false;
    QTest::newRow("velocity, stepped back") << "mixerVeloRangeHi" << 289 << abs << 80 << 40 << 61 << 61 << false;
    QTest::newRow("velocity, refused") << "mixerVeloRangeHi" << 289 << abs << 61 << 40 << 61 << 90 << false;
    QTest::newRow("velocity, stepped back, relative") << "mixerVeloRangeHi" << 289 << rel << 80 << 40 << 61 << 71 << false;
  }
  void syncCopiesWhatTheRangeRuleTook() {
    QFETCH(QString, control);
    QFETCH(int, item);
    QFETCH(int, mode);
    QFETCH(int, high);
    QFETCH(int, chosen);
    QFETCH(int, taken);
    QFETCH(int, reached);
    QFETCH(bool, typed);
    ZonePage zone;
    QVERIFY(zone.install());
    const bool key = item == 287;
    const QString low = key ? QStringLiteral("mixerKeyRangeLow") : QStringLiteral("mixerVeloRangeLow");
    auto value = [&](int z, const QString &name) {
      return key ? zone.control<QComboBox>(z, qPrintable(name))->currentIndex()
                 : zone.control<EditorPartsDial2>(z, qPrintable(name))->value();
    };
    auto set = [&](int z, const QString &name, int v) {
      if (key)
        zone.control<QComboBox>(z, qPrintable(name))->setCurrentIndex(v);
      else
        zone.control<EditorPartsDial2>(z, qPrintable(name))->setValue(v);
    };
    // Zone 1 from 60 to `high`, zone 2 from 10 to 90, synchronised after.
    set(0, control, 127);
    set(0, low, 60);
    set(0, control, high);
    set(1, control, 90);
    set(1, low, 10);
    QCOMPARE(value(0, control), high);
    QCOMPARE(value(1, control), 90);
    auto *sync = zone.page->partsSynchronizer();
    sync->setMode(mode);
    sync->setGroupState(QStringLiteral("0"), true);
    sync->setGroupState(QStringLiteral("1"), true);
    auto *container = zone.host.container();
    const PsDataContainer::ValueMap before = container->values;
    const int undoBefore = zone.host.undoCount();

    if (typed) {
      auto *box = zone.control<LookupComboBox>(0, qPrintable(control));
      box->lineEdit()->setText(box->itemText(chosen));
      QVERIFY(box->isTyping());
      box->finishTyping();
      // The box shows the end it holds, as for any refused entry.
      QCOMPARE(box->lineEdit()->text(), box->itemText(taken));
    } else {
      set(0, control, chosen);
    }
    QCOMPARE(value(0, control), taken);
    QCOMPARE(container->intValue(uint(item), BN{0}, 0), taken);
    QCOMPARE(value(1, control), reached);
    QCOMPARE(container->intValue(uint(item), BN{1}, 0), reached);
    QCOMPARE(value(1, low), 10);
    if (taken == high) {
      // Refused: nothing changed anywhere and no step was made.
      QCOMPARE(container->values, before);
      QCOMPARE(zone.host.undoCount(), undoBefore);
    } else {
      QCOMPARE(zone.host.undoCount(), undoBefore + 1);
    }
    // The keyboard holds both zones' ends as the set does.
    for (quint16 z : {0, 1})
      QTRY_COMPARE(zone.host.keyboard()->value(patchWork(item, {z})),
                   quint32(container->intValue(uint(item), BN{z}, 0)));
  }

  // A range end the set does not hold, refused by its rule, stays unheld:
  // the set, its history and the other zones keep what they had.
  void refusedEndLeavesTheSetAlone_data() {
    QTest::addColumn<bool>("synchronised");
    QTest::newRow("alone") << false;
    QTest::newRow("synchronised") << true;
  }
  void refusedEndLeavesTheSetAlone() {
    QFETCH(bool, synchronised);
    ZonePage zone;
    QVERIFY(zone.install());
    auto *low = zone.control<QComboBox>(0, "mixerKeyRangeLow");
    auto *high = zone.control<QComboBox>(0, "mixerKeyRangeHi");
    low->setCurrentIndex(127);
    QCOMPARE(high->currentIndex(), 127);
    auto *container = zone.host.container();
    QVERIFY(!container->contains(patchKey(287, BN{0})));
    if (synchronised)
      for (const char *group : {"0", "1"})
        zone.page->partsSynchronizer()->setGroupState(QLatin1String(group), true);
    const PsDataContainer::ValueMap before = container->values;
    const int undoBefore = zone.host.undoCount();

    high->setCurrentIndex(100);
    QCOMPARE(high->currentIndex(), 127);
    QCOMPARE(container->values, before);
    QCOMPARE(zone.host.undoCount(), undoBefore);
  }

  // The return level reaches only the zones whose return-level dial is
  // enabled (their tone uses resonance).
  void returnLevelSyncOnlyToEnabledDials() {
    ZonePage zone;
    QVERIFY(zone.install());
    auto *sync = zone.page->partsSynchronizer();
    for (int z = 0; z < 4; ++z)
      sync->setGroupState(QString::number(z), true);
    zone.control<EditorPartsDial2>(2, "mixerResoRetLev")->setEnabled(true);
    auto *container = zone.host.container();
    const int before = container->intValue(233, BN{1}, 0);
    zone.control<EditorPartsDial2>(0, "mixerResoRetLev")->setValue(before == 100 ? 101 : 100);
    const int set = container->intValue(233, BN{0}, 0);
    QVERIFY(set != before);
    QCOMPARE(container->intValue(233, BN{2}, 0), set);
    QCOMPARE(container->intValue(233, BN{1}, 0), before);
    QCOMPARE(container->intValue(233, BN{3}, 0), before);
    QCOMPARE(zone.host.undoCount(), 1);
  }

  // Switching the general MIDI out off silences the zone's channel before
  // the portamento mode is sent again.
  void midiOutOffSendsAllSoundOffFirst() {
    ZonePage zone;
    QVERIFY(zone.install());
    auto *emu = zone.host.keyboard();
    auto *sw = zone.control<EditorPartsIlluminatedSwitchButton>(2, "midiGenOut");
    sw->setState(true);
    emu->clearReceivedMessages();
    sw->setState(false);
    QTRY_VERIFY(!controlChanges(emu).isEmpty());
    QCOMPARE(controlChanges(emu).first(), QByteArray::fromHex("b27800")); // all sound off
    // The zone's work tone's portamento mode (TONE item 94) is written back.
    bool portamento = false;
    for (const vqtest::SentWrite &w : zone.host.writes())
      portamento = portamento || (w.category == 3 && w.id == 94 && w.dataNumber == 2);
    QVERIFY(portamento);
  }

  // A send level changed in the zone's work tone elsewhere shows in the
  // zone unit; the same change for another zone's tone does not.
  void toneSendMirrored_data() {
    QTest::addColumn<int>("dataNumber");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("the zone's tone") << 1 << true;
    QTest::newRow("another zone's tone") << 2 << false;
  }
  void toneSendMirrored() {
    QFETCH(int, dataNumber);
    QFETCH(bool, mirrored);
    ZonePage zone;
    QVERIFY(zone.install());
    PsDataContainer tone(kiv::lorb::sysex::PS::Category(3));
    tone.dataNumber = dataNumber;
    tone.lockOverride = true;
    tone.setIntValue(77, 50, BN{}, 0, false); // reverb send
    const QString key = tone.makeKey(50, BN{}, 0);
    auto *rev = zone.control<EditorPartsDial2>(1, "mixerRevSend");
    const int before = rev->value();
    zone.page->notifyPsDataChanged(&tone, key);
    QCOMPARE(rev->value(), mirrored ? 77 : before);
    QCOMPARE(zone.host.container()->intValue(238, BN{1}, 0), mirrored ? 77 : before);
  }

  // A tone number changed by another screen shows in the zone unit with the
  // return level the keyboard holds for it, and adds no undo step to this
  // editor; a number outside the tone list,
  // or a keyboard that does not answer, leaves the zone's data as it was.
  void toneNumberMirrored_data() {
    QTest::addColumn<bool>("inList");
    QTest::addColumn<bool>("answering");
    QTest::newRow("mirrored") << true << true;
    QTest::newRow("keyboard not answering") << true << false;
    QTest::newRow("outside the tone list") << false << true;
  }
  void toneNumberMirrored() {
    QFETCH(bool, inList);
    QFETCH(bool, answering);
    ZonePage zone;
    QVERIFY(zone.install());
    auto *container = zone.host.container();
    container->lockOverride = true;
    container->setIntValue(90, 233, BN{1}, 0, false);
    container->lockOverride = false;
    zone.unit(1)->reload();
    const QString toneBefore = container->value(228, BN{1}, 0);
    auto *emu = zone.host.keyboard();
    emu->setValue(patchWork(233, {1}), 40);
    kiv::emu::EmulatedKeyboard::Faults faults;
    faults.silent = !answering;
    emu->setFaults(faults);
    const int tone = inList ? kiv::lorb::data::KeyboardInfo::currentOrDefault()->toneNumberOf(5, 7)
                            : zone.control<QComboBox>(1, "toneNum")->count() + 10;
    PsDataContainer mixer(kiv::lorb::sysex::PS::Category(2));
    mixer.lockOverride = true;
    mixer.setIntValue(tone, 228, BN{1}, 0, false);
    zone.host.clearWrites();
    const int undoBefore = zone.host.undoCount();
    zone.page->notifyPsDataChanged(&mixer, mixer.makeKey(228, BN{1}, 0));
    // Not an undo step of this editor: the change was made elsewhere.
    QVERIFY(zone.host.expectUndoCount(undoBefore));
    if (inList)
      QCOMPARE(container->intValue(228, BN{1}, 0), tone);
    else
      QCOMPARE(container->value(228, BN{1}, 0), toneBefore);
    QCOMPARE(container->intValue(233, BN{1}, 0), inList && answering ? 40 : 90);
    QCOMPARE(zone.control<EditorPartsDial2>(1, "mixerResoRetLev")->value(),
             inList && answering ? 40 : 90);
    if (!answering)
      QVERIFY(zone.host.writesOf(patchKey(233, BN{1})).isEmpty());
  }

  // A reload marks the zones' tone data saved in the editor's copy, unsent.
  // Showing the set writes no zone mark into it; a user's change of the set
  // marks each zone's tone data saved, unsent.
  void reloadWritesNoSavedMark() {
    ZonePage zone;
    QVERIFY(zone.install());
    zone.host.clearWrites();
    zone.page->reload();
    for (int z = 0; z < 4; ++z)
      QVERIFY(!zone.host.container()->containsItem(319, BN{quint16(z)}, 0));
    auto *combo = zone.control<QComboBox>(0, "toneNum");
    combo->setCurrentIndex(combo->currentIndex() == 1 ? 2 : 1);
    for (int z = 0; z < 4; ++z)
      QCOMPARE(zone.host.container()->intValue(319, BN{quint16(z)}, 0), 1);
    QVERIFY(zone.host.writesOf(patchKey(319, BN{0})).isEmpty());
  }

  // The mend: a chosen tone outside the tone list selects nothing.
  void selectingAToneOutsideTheListWritesNothing() {
    ZonePage zone;
    QVERIFY(zone.install());
    auto *combo = zone.control<QComboBox>(0, "toneNum");
    const int before = combo->currentIndex();
    zone.host.clearWrites();
    zone.unit(0)->onSelectTone(true, 5, 100000, QString());
    QCOMPARE(combo->currentIndex(), before);
    QVERIFY(zone.host.expectNothingSent());
  }

  // Dragging zone 1's low handle to the next C and releasing it sets the
  // zone unit's low key, which is sent; the bar follows.
  void keyboardDragSetsKeyRange() {
    ZonePage zone;
    QVERIFY(zone.install());
    zone.page->resize(1400, 1200);
    auto *keys = zone.page->keyboard();
    QVERIFY(keys);
    zone.control<QComboBox>(0, "mixerKeyRangeHi")->setCurrentIndex(127);
    zone.control<QComboBox>(0, "mixerKeyRangeLow")->setCurrentIndex(0);
    keys->grab(); // paints, reading the ranges
    QCOMPARE(keys->lowKey(0), 0);
    QCOMPARE(keys->handleX(0), 7);
    QCOMPARE(keys->keyAt(10), 0);
    QCOMPARE(keys->keyAt(11), 1);
    QCOMPARE(keys->keyAt(19), 2);
    QCOMPARE(keys->keyAt(33), 4);
    QCOMPARE(keys->keyAt(1041), 127);
    zone.host.clearWrites();
    QTest::mousePress(keys, Qt::LeftButton, {}, QPoint(7, 11));
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 11), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(keys, &move);
    QCOMPARE(keys->lowKey(0), 12);
    QVERIFY(zone.host.writes().isEmpty()); // nothing until the drop
    QTest::mouseRelease(keys, Qt::LeftButton, {}, QPoint(100, 11));
    QCOMPARE(zone.control<QComboBox>(0, "mixerKeyRangeLow")->currentIndex(), 12);
    QVERIFY(zone.host.expectSent(patchKey(286, BN{0}), 12));
  }

  // A press on a key plays it on the channel of each enabled zone holding
  // it; the release stops it.
  void keyboardPressPlaysOnTheZonesChannel() {
    ZonePage zone;
    QVERIFY(zone.install());
    auto *emu = zone.host.keyboard();
    for (int z = 0; z < 4; ++z)
      zone.control<EditorPartsIlluminatedSwitchButton>(z, "zoneEnable")->setState(z == 1);
    zone.control<QComboBox>(1, "mixerKeyRangeHi")->setCurrentIndex(127);
    zone.control<QComboBox>(1, "mixerKeyRangeLow")->setCurrentIndex(0);
    zone.page->resize(1400, 1200);
    auto *keys = zone.page->keyboard();
    emu->clearReceivedMessages();
    QTest::mousePress(keys, Qt::LeftButton, {}, QPoint(495, 52)); // middle C
    const QList<QByteArray> on{QByteArray::fromHex("913c64")};
    QTRY_COMPARE(noteMessages(emu), on);
    QTest::mouseRelease(keys, Qt::LeftButton, {}, QPoint(495, 52));
    QTRY_COMPARE(noteMessages(emu), on + QList<QByteArray>{QByteArray::fromHex("813c00")});
  }

  // Ways a press on the zone keyboard can end.  Only the left button holds
  // a handle: a right-button drag scrolls the page and leaves the zone's
  // range, bar and sound alone, and a left grab whose release never comes
  // (another window, the keyboard hidden, the page's drag keeping it) ends
  // where the bar was last shown.  The left click on a key that follows
  // never changes a range.
  void keyboardGestureEndsEveryHold_data() {
    QTest::addColumn<int>("gesture");
    QTest::addColumn<bool>("rangeMoved"); // the range ends at the dragged key
    QTest::newRow("right drag from the high handle") << 0 << false;
    QTest::newRow("right drag from a key") << 1 << false;
    QTest::newRow("right press on the handle, menu") << 2 << false;
    QTest::newRow("left drag, window deactivated") << 3 << true;
    QTest::newRow("left drag, keyboard hidden") << 4 << true;
    QTest::newRow("left drag, release kept by the page's drag") << 5 << true;
  }
  void keyboardGestureEndsEveryHold() {
    QFETCH(int, gesture);
    QFETCH(bool, rangeMoved);
    ZonePage zone;
    QVERIFY(zone.install());
    zone.page->resize(1400, 1200);
    auto *emu = zone.host.keyboard();
    for (int z = 0; z < 4; ++z)
      zone.control<EditorPartsIlluminatedSwitchButton>(z, "zoneEnable")->setState(z == 1);
    auto *hi = zone.control<QComboBox>(1, "mixerKeyRangeHi");
    hi->setCurrentIndex(127);
    zone.control<QComboBox>(1, "mixerKeyRangeLow")->setCurrentIndex(0);
    QTRY_COMPARE(emu->value(patchWork(287, {1})), 127u);
    auto *area = zone.page->findChild<GrabbableScrollArea *>(QStringLiteral("scrollArea_2"));
    QVERIFY(area);
    auto *keys = zone.page->keyboard();
    keys->grab(); // paints, reading the ranges
    QCOMPARE(keys->highKey(1), 127);
    const int y = keys->barY(1);
    const QPoint handle(keys->handleX(127), y);
    const QPoint dragged = handle - QPoint(100, 0);
    const int draggedKey = keys->keyAt(dragged.x());
    QVERIFY(draggedKey < 127);
    const int undoBefore = zone.host.undoCount();
    zone.host.clearWrites();
    emu->clearReceivedMessages();

    switch (gesture) {
    case 0: // the release ends the page's drag and never reaches the keyboard
    case 1: {
      const QPoint from = gesture == 0 ? handle : QPoint(495, 52);
      sendMouse(keys, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
      sendMouse(keys, QEvent::MouseMove, from - QPoint(100, 0), Qt::NoButton, Qt::RightButton);
      QVERIFY(area->isDragged());
      sendMouse(keys, QEvent::MouseButtonRelease, from - QPoint(100, 0), Qt::RightButton,
                Qt::NoButton);
      QTRY_VERIFY(!area->isDragged());
      break;
    }
    case 2: { // the press brings the keyboard's menu, which takes the release
      sendMouse(keys, QEvent::MouseButtonPress, handle, Qt::RightButton, Qt::RightButton);
      QContextMenuEvent menu(QContextMenuEvent::Mouse, handle, keys->mapToGlobal(handle));
      QCoreApplication::sendEvent(keys, &menu);
      break;
    }
    case 3:
    case 4: {
      sendMouse(keys, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
      sendMouse(keys, QEvent::MouseMove, dragged, Qt::NoButton, Qt::LeftButton);
      QCOMPARE(keys->highKey(1), draggedKey);
      QEvent away(gesture == 3 ? QEvent::WindowDeactivate : QEvent::Hide);
      QCoreApplication::sendEvent(keys, &away);
      // Ended there and then: the set holds what the bar shows.
      QCOMPARE(hi->currentIndex(), draggedKey);
      break;
    }
    case 5: { // the left button let go while the right one drags the page
      sendMouse(keys, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
      sendMouse(keys, QEvent::MouseMove, dragged, Qt::NoButton, Qt::LeftButton);
      sendMouse(keys, QEvent::MouseButtonPress, dragged, Qt::RightButton,
                Qt::LeftButton | Qt::RightButton);
      // Past the drag distance: the page is pulled.
      const QPoint pulled = dragged + QPoint(0, QApplication::startDragDistance() + 3);
      sendMouse(keys, QEvent::MouseMove, pulled, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
      QVERIFY(area->isDragged());
      sendMouse(keys, QEvent::MouseButtonRelease, pulled, Qt::LeftButton, Qt::RightButton);
      sendMouse(keys, QEvent::MouseButtonRelease, pulled, Qt::RightButton, Qt::NoButton);
      QTRY_VERIFY(!area->isDragged());
      break;
    }
    }
    const int expected = rangeMoved ? draggedKey : 127;
    // The bar shows the set's range as soon as the pointer moves on.
    sendMouse(keys, QEvent::MouseMove, QPoint(300, 52), Qt::NoButton, Qt::NoButton);
    QCOMPARE(keys->highKey(1), expected);
    QVERIFY(!keys->isHoldingHandle());

    // A left click on a key in zone 2's band, away from its handles.
    const QPoint key(500, y);
    sendMouse(keys, QEvent::MouseButtonPress, key, Qt::LeftButton, Qt::LeftButton);
    sendMouse(keys, QEvent::MouseButtonRelease, key, Qt::LeftButton, Qt::NoButton);
    keys->grab();
    QCOMPARE(keys->highKey(1), expected);
    QCOMPARE(keys->lowKey(1), 0);
    QCOMPARE(hi->currentIndex(), expected);
    QCOMPARE(zone.host.container()->intValue(287, BN{1}, 0), expected);
    if (rangeMoved)
      QVERIFY(zone.host.expectSent(patchKey(287, BN{1}), expected));
    else
      QVERIFY(zone.host.expectNothingSent());
    QCOMPARE(emu->value(patchWork(287, {1})), quint32(expected));
    QVERIFY(zone.host.expectUndoCount(undoBefore + (rangeMoved ? 1 : 0)));
    // Every note a press started has ended once the pointer moves on: the
    // click's note and none else.
    sendMouse(keys, QEvent::MouseMove, QPoint(300, 52), Qt::NoButton, Qt::NoButton);
    const char note = char(keys->keyAt(key.x()));
    const QList<QByteArray> clicked{QByteArray("\x91", 1) + note + char(100),
                                    QByteArray("\x81", 1) + note + char(0)};
    QTRY_COMPARE(noteMessages(emu), clicked);
  }

  // The Menu key, or Shift+F10, pressed while the left button holds a
  // handle.  The keyboard takes no focus (the press gives it to the
  // keyboard's scroll area), so the window system's keyboard context menu
  // goes there and opens no menu: nothing took the button's release, and
  // the drag goes on to it.  The range ends where the button is let go,
  // stored once as one step; no note sounds.
  void menuKeyWhileHandleHeld_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
  }
  void menuKeyWhileHandleHeld() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ZonePage zone;
    QVERIFY(zone.install());
    zone.page->resize(1400, 1200);
    zone.page->show();
    QApplication::setActiveWindow(zone.page);
    QVERIFY(QTest::qWaitForWindowActive(zone.page));
    auto *emu = zone.host.keyboard();
    for (int z = 0; z < 4; ++z)
      zone.control<EditorPartsIlluminatedSwitchButton>(z, "zoneEnable")->setState(z == 1);
    auto *hi = zone.control<QComboBox>(1, "mixerKeyRangeHi");
    hi->setCurrentIndex(127);
    zone.control<QComboBox>(1, "mixerKeyRangeLow")->setCurrentIndex(0);
    QTRY_COMPARE(emu->value(patchWork(287, {1})), 127u);
    auto *keys = zone.page->keyboard();
    keys->grab(); // paints, reading the ranges
    QCOMPARE(keys->highKey(1), 127);
    QWindow *window = zone.page->windowHandle();
    QVERIFY(window);
    const auto inWindow = [&](const QPoint &p) { return keys->mapTo(zone.page, p); };
    const QPoint handle(keys->handleX(127), keys->barY(1));
    QVERIFY(zone.page->childAt(inWindow(handle)) == keys);
    const QPoint dragged = handle - QPoint(100, 0);
    const QPoint letGo = handle - QPoint(150, 0);
    const int undoBefore = zone.host.undoCount();
    zone.host.clearWrites();
    emu->clearReceivedMessages();

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow(handle));
    QTest::mouseMove(window, inWindow(dragged));
    QVERIFY(keys->isHoldingHandle());
    QCOMPARE(keys->highKey(1), keys->keyAt(dragged.x()));
    QVERIFY(QApplication::focusWidget() != keys);
    vqtest::KeyboardMenuSpy spy(keys);
    const bool opened = vqtest::pressContextMenuKey(window, inWindow(dragged), Qt::Key(key),
                                                    Qt::KeyboardModifiers(modifiers), {});
    QCOMPARE(spy.count, 0);
    QVERIFY(!opened);
    QVERIFY(keys->isHoldingHandle());
    QCOMPARE(hi->currentIndex(), 127);
    QVERIFY(zone.host.expectNothingSent());

    QTest::mouseMove(window, inWindow(letGo));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow(letGo));
    QVERIFY(!keys->isHoldingHandle());
    const int expected = keys->keyAt(letGo.x());
    QVERIFY(expected < 127);
    QCOMPARE(keys->highKey(1), expected);
    QCOMPARE(hi->currentIndex(), expected);
    QVERIFY(zone.host.expectSent(patchKey(287, BN{1}), expected));
    QVERIFY(zone.host.expectUndoCount(undoBefore + 1));
    QTest::mouseMove(window, inWindow(QPoint(300, 52)));
    QCOMPARE(hi->currentIndex(), expected);
    QCOMPARE(noteMessages(emu), QList<QByteArray>());
  }

  void controllerNames() {
    const QStringList names = controllerTargetNames(1);
    QCOMPARE(names.size(), 98);
    QCOMPARE(names.at(0), QStringLiteral("CC00:Bank MSB"));
    QCOMPARE(names.at(2), QStringLiteral("CC02:"));
    QCOMPARE(names.at(11), QStringLiteral("CC11:Express"));
    QCOMPARE(names.at(12), QStringLiteral("CC12:"));
    QCOMPARE(names.at(97), QStringLiteral("CC97:"));
    QCOMPARE(controllerTargetNames(1), names);
    const auto knob = assignTargetList(AssignTargetKind::KnobSlider, true);
    QCOMPARE(knob.first(), qMakePair(QStringLiteral("No Assign"), 0));
    QCOMPARE(knob.at(12), qMakePair(QStringLiteral("CC11:Express"), 12));
    QVERIFY(knob.contains(qMakePair(QStringLiteral("Layer  1 On/Off"), 180)));
    QCOMPARE(knob.last(), qMakePair(QStringLiteral("Pedal2 OffRate"), 171));
    const auto pedal = assignTargetList(AssignTargetKind::Pedal, false);
    QVERIFY(!pedal.contains(qMakePair(QStringLiteral("Zone On/Off"), 176)));
    QCOMPARE(pedal.last(), qMakePair(QStringLiteral("Audio Str/Stp"), 175));
    QCOMPARE(pedal.size(), knob.size() - 10); // the ten extended targets
    QCOMPARE(mixerPartItemIds(), (QList<int>{234, 236, 229, 230, 232, 233}));
  }

  // "CC11:Express" as a slider's target sends CC 11 = 127 on each zone
  // whose slider enable is on; "CC07:Volume" sends nothing.
  void newTargetResetsController_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::newRow("CC11:Express") << 12
        << QList<QByteArray>{QByteArray::fromHex("b00b7f"), QByteArray::fromHex("b20b7f")};
    QTest::newRow("CC07:Volume") << 8 << QList<QByteArray>{};
    QTest::newRow("No Assign") << 0 << QList<QByteArray>{};
  }
  void newTargetResetsController() {
    QFETCH(int, target);
    QFETCH(QList<QByteArray>, expected);
    vqtest::ScreenHost host({true});
    auto *screen = new TargetScreen;
    QVERIFY(host.install(screen));
    auto *emu = host.keyboard();
    for (int z = 0; z < 4; ++z)
      emu->setValue(patchWork(298, {quint16(z)}), z == 0 || z == 2 ? 1 : 0);
    auto *container = host.container();
    container->lockOverride = true;
    container->setIntValue(target, 264, BN{0, 0}, 0, false);
    container->lockOverride = false;
    emu->clearReceivedMessages();
    resetControllerForNewTarget(screen, screen->target, 298);
    QTRY_COMPARE(controlChanges(emu), expected);
  }

  // A new set holds tone 0 in every part, which is no change of the tone
  // box's index: the tone button of every zone still shows that tone's
  // label over its name, as after any other tone number.
  void toneButtonShowsToneOfNewSet() {
    ZonePage zone;
    QVERIFY(zone.install());
    for (int z = 0; z < 4; ++z) {
      QCOMPARE(zone.host.container()->intValue(228, BN{quint16(z)}, 0), 0);
      QCOMPARE(zone.control<QComboBox>(z, "toneNum")->currentIndex(), 0);
      const QPair<QString, QString> tone = toneNumberDisplayText(0, z);
      QVERIFY(!tone.first.isEmpty());
      QCOMPARE(zone.control<QToolButton>(z, "toneNumButton")->text(),
               tone.first + QLatin1Char('\n') + tone.second);
    }
    zone.page->resize(1400, 1250);
    vqtest::shoot(*zone.unit(0), "zone-unit-new-set");
  }

  // The tone button shows two lines (the tone's label over its name) whole,
  // also when the page is laid out at its minimum height in its scroll area
  // (a page shorter than the zone units): the button keeps its fixed width
  // and the switch beside it its 40 x 15.
  void toneButtonShowsBothLines() {
    ZonePage zone;
    QVERIFY(zone.install());
    selectToneWithName(zone, 0, QStringLiteral("Melody 001"));
    auto *button = zone.control<QToolButton>(0, "toneNumButton");
    QVERIFY(button->text().contains(QLatin1Char('\n')));
    zone.page->resize(1400, 1250);
    zone.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(zone.page));
    QTRY_VERIFY2(button->height() >= button->sizeHint().height(),
                 qPrintable(QStringLiteral("button %1 high, needs %2")
                                .arg(button->height())
                                .arg(button->sizeHint().height())));
    QCOMPARE(button->width(), 94);
    QCOMPARE(zone.control<QWidget>(0, "zoneEnable")->size(), QSize(40, 15));
  }

  void pictures() {
    ZonePage zone;
    QVERIFY(zone.install());
    auto *container = zone.host.container();
    const int lows[4] = {0, 48, 60, 36};
    const int highs[4] = {59, 71, 127, 47};
    for (int z = 0; z < 4; ++z) {
      zone.control<EditorPartsIlluminatedSwitchButton>(z, "zoneEnable")->setState(z != 3);
      zone.control<QComboBox>(z, "mixerKeyRangeHi")->setCurrentIndex(highs[z]);
      zone.control<QComboBox>(z, "mixerKeyRangeLow")->setCurrentIndex(lows[z]);
      zone.control<EditorPartsDial2>(z, "mixerPan")->setValue(30 + 20 * z);
      selectToneWithName(zone, z, QStringLiteral("Melody %1").arg(z + 1, 3, 10, QLatin1Char('0')));
    }
    Q_UNUSED(container);
    zone.page->resize(1400, 1250);
    vqtest::shoot(*zone.page, "zone-page");
    vqtest::shoot(*zone.unit(0), "zone-unit-1");
  }
};

VQ_TEST_MAIN(TestPatchZone)
#include "tst_patchzone.moc"
