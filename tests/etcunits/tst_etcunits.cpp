// The etc units of a stage setting: the zone unit and its container, the
// controller, sequences and effect units.  Their binding tables, the key
// range rule of a zone, the DSP button, the slots that change the effect
// unit without sending, and pictures of every unit with a loaded patch.

#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/midi/ps/effecttypepresets.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editdataselector.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/patch/etccontrollerunitwidget.h"
#include "ted/gui/patch/etceffectunitwidget.h"
#include "ted/gui/patch/etcsequencesunitwidget.h"
#include "ted/gui/patch/etczoneunitwidget.h"
#include "ui_etccontrollerunitwidget.h"
#include "ui_etceffectunitwidget.h"
#include "ui_etcsequencesunitwidget.h"
#include "ui_etczoneunitwidget.h"

#include <QGroupBox>
#include <QSignalSpy>
#include <QToolButton>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
using kiv::ted::data::PsItemStringTable;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

// The same number serves as the plain category when lists are registered, and cast to PS::Category
// when a key is built. The emulated keyboard's keys in the reverb test write it as a literal 2.
constexpr int Patch = 2;

// The block defaults to an empty BlockNumber, which suits items that exist once per patch, such as
// the tempo (282). Zone items pass the zone index as the block, so patchKey(286, BN{1}) is the low
// key end of the second zone.
QString patchKey(int id, const BN &blocks = BN()) {
  return PsDataContainer::makeCategoryKey(kiv::lorb::sysex::PS::Category(Patch), uint(id),
                                          blocks, 0);
}

// Puts a starting value into the container with lockOverride raised for just this one write.
// Controls are brought up to date separately, so callers follow a group of these with
// reloadFromPsData(). The tests count on such a store adding no undo step. The flag is set back to
// false rather than to its former value, so don't call this where lockOverride must stay raised.
void storeQuietly(PsDataContainer *container, int id, const BN &blocks, const QString &text) {
  container->lockOverride = true;
  container->setValue(text, uint(id), blocks, 0, false);
  container->lockOverride = false;
}

// Registers the key range lists again as a screen may: they are the
// program's own note names, known before any screen, and stay so.
void registerNoteNameLists() {
  // 286 is the item of keyRangeLow and 287 that of keyRangeHigh. Both ends get the same list, in
  // which the position of a name is its note number.
  PsItemStringTable::registerList(Patch, 286, kiv::ted::data::midiNoteNames());
  PsItemStringTable::registerList(Patch, 287, kiv::ted::data::midiNoteNames());
}

// The zone unit's rows in an order a walk can set each to both ends: the
// high end first (to its lowest, which the low end's 0 allows), then the low
// end (to its highest, which the high end's 127 allows).  In table order the
// key range rule would pull the high end up to a low end left at 127.
QVector<BindingRow> zoneWalkRows() {
  int count = 0;
  const BindingRow *rows = PatchEtcZoneUnitWidget::bindingRows(&count);
  // The rows are copied so that the swap below reorders this walk's own list and leaves the
  // widget's table as it is.
  QVector<BindingRow> ordered(rows, rows + count);
  // Relies on the table keeping the low end in row 1 and the high end in row 2. If the rows of the
  // zone table move, these two positions must move with them. The assertion below checks this only
  // in builds where Q_ASSERT is active.
  std::swap(ordered[1], ordered[2]);
  Q_ASSERT(QByteArray(ordered[1].control) == "keyRangeHigh");
  return ordered;
}

// Bundles a screen host with a zone container page for the zone tests. Call install() and check
// its result before using the controls. Zone numbers run from 0 to 3: unit() yields null for
// others, and control() would then dereference that null. control() looks a child up by type and
// object name, and gives null if either doesn't match.
struct ZoneContainer {
  vqtest::ScreenHost host{{true}};
  PatchEtcZoneUnitContainerWidget *page = new PatchEtcZoneUnitContainerWidget;
  bool install() { return host.install(page); }
  PatchEtcZoneUnitWidget *unit(int z) const { return page->zoneUnits().value(z); }
  template <class T> T *control(int z, const char *name) const {
    return unit(z)->findChild<T *>(QLatin1String(name));
  }
};

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs each slot with its
// "_data" slot by name. Each test builds its own widgets and host, but lists registered with
// PsItemStringTable outlive a test, which is why the test that registers them stands last. Add new
// tests above it.
class TestEtcUnits : public QObject {
  Q_OBJECT
private slots:
  // ---------------------------------------------------- the forms alone

  // Before a screen binds or hides anything.
  void zoneFormAlone() {
    // Runs only setupUi() on a bare widget, so the checks see what the form itself sets, without
    // any work done by the unit class.
    QWidget top;
    Ui::PatchEtcZoneUnitWidget form;
    form.setupUi(&top);
    QCOMPARE(top.size(), QSize(688, 118));
    QCOMPARE(form.zoneBase->title(), QStringLiteral("Zone X"));
    const auto switches = top.findChildren<EditorPartsIlluminatedSwitchButton *>();
    QCOMPARE(switches.size(), 11);
    for (auto *sw : switches) {
      QVERIFY(!sw->state());
      QVERIFY(sw->text().isEmpty());
      QVERIFY(sw->minimumWidth() >= 30 && sw->minimumHeight() >= 30);
    }
    // The dials are compared with a newly constructed one instead of a fixed number, which shows
    // that the form leaves their value alone even if the class default changes.
    const EditorPartsDial2 fresh;
    const auto dials = top.findChildren<EditorPartsDial2 *>();
    QCOMPARE(dials.size(), 6);
    for (auto *dial : dials) {
      QCOMPARE(dial->value(), fresh.value());
      QCOMPARE(dial->minimumSize(), QSize(40, 40));
      QCOMPARE(dial->maximumSize(), QSize(40, 40));
    }
  }

  void controllerFormAlone() {
    QWidget top;
    Ui::PatchEtcControllerUnitWidget form;
    form.setupUi(&top);
    QCOMPARE(top.size(), QSize(277, 136));
    QVERIFY(form.groupBox_4->title().isEmpty());
    QCOMPARE(form.groupBox->title(), QStringLiteral("Touch"));
    // The form leaves the boxes empty. The knob target entries come from the unit: unitPictures
    // reads entries 8 and 20 without adding any itself.
    for (QComboBox *box : {form.knob1Target, form.knob4Target, form.pedalAssign, form.touchCurveType})
      QCOMPARE(box->count(), 0);
    QCOMPARE(form.touchOffVelocity->maximumSize(), QSize(35, 35));
  }

  void sequencesFormAlone() {
    QWidget top;
    Ui::PatchEtcSequencesUnitWidget form;
    form.setupUi(&top);
    QCOMPARE(top.size(), QSize(387, 246));
    // isHidden() reports an explicit hide, not whether the widget is on screen, so it works
    // although the top widget is never shown. The form leaves these four unhidden; it is the unit
    // that hides them, as sequencesUnboundControls checks.
    for (QWidget *w : {static_cast<QWidget *>(form.stepSeqNumber), static_cast<QWidget *>(form.arpeggioType),
                       static_cast<QWidget *>(form.phraseNumber), form.looperBase})
      QVERIFY(!w->isHidden());
    for (QToolButton *button : {form.stepSeqNumberButton, form.arpeggioTypeButton, form.phraseNumberButton}) {
      QVERIFY(button->text().isEmpty());
      QCOMPARE(button->minimumWidth(), 100);
    }
    QCOMPARE(form.stepSeqKeyShift->text(), QStringLiteral("Key Shift"));
    QCOMPARE(form.keyPlayEnable->maximumHeight(), 20);
    QVERIFY(form.groupBox_21->title().isEmpty() && form.groupBox_7->title().isEmpty());
  }

  void effectFormAlone() {
    QWidget top;
    Ui::PatchEtcEffectUnitWidget form;
    form.setupUi(&top);
    QCOMPARE(top.size(), QSize(403, 347));
    // An index of -1 means that no entry is current, as in a combo box that has none yet.
    QCOMPARE(form.lowFreq->currentIndex(), -1);
    QCOMPARE(form.lowFreq->maxVisibleItems(), 2);
    for (QComboBox *box : {form.mid1Freq, form.mid2Freq, form.highFreq})
      QCOMPARE(box->maxVisibleItems(), 10);
    QVERIFY(form.dspSelect->text().isEmpty());
    QCOMPARE(form.dspSelect->minimumHeight(), 40);
    QCOMPARE(form.dspSelect->maximumHeight(), 40);
    // All four gains share the same symmetric range, with 0 in the middle, and a page step as
    // small as a single step of 1.
    for (QSlider *gain : {form.lowGain, form.mid1Gain, form.mid2Gain, form.highGain}) {
      QCOMPARE(gain->minimum(), -12);
      QCOMPARE(gain->maximum(), 12);
      QCOMPARE(gain->pageStep(), 1);
      QCOMPARE(gain->orientation(), Qt::Vertical);
      QCOMPARE(gain->tickPosition(), QSlider::TicksBothSides);
    }
    QCOMPARE(form.lineSelect->text(), QStringLiteral("DSP"));
    QCOMPARE(form.masterEqOnOff->text(), QStringLiteral("Enable"));
  }

  // ------------------------------------------------------------ zone unit

  void zoneUnits() {
    ZoneContainer zones;
    QVERIFY(zones.install());
    QCOMPARE(zones.page->zoneUnits().size(), 4);
    for (int z = 0; z < 4; ++z) {
      // The zone index counts from 0 and is also the position in the layout, while the title
      // counts from 1: index 3 reads "Zone 4".
      QCOMPARE(zones.unit(z)->zoneIndex(), z);
      QCOMPARE(zones.control<QGroupBox>(z, "zoneBase")->title(),
               QStringLiteral("Zone %1").arg(z + 1));
      QCOMPARE(zones.page->layout()->indexOf(zones.unit(z)), z);
    }
    // The unbound switches carry no item.
    for (const char *name : {"funcSwEnable", "sliderEnable", "pedalEnable"})
      QVERIFY(!zones.control<QWidget>(0, name)->property(EditorPartsMixin::PropId).isValid());
  }

  void zoneTable_data() {
    QTest::addColumn<int>("zone");
    for (int z = 0; z < 4; ++z)
      QTest::newRow(qPrintable(QStringLiteral("zone %1").arg(z + 1))) << z;
  }
  void zoneTable() {
    QFETCH(int, zone);
    ZoneContainer zones;
    QVERIFY(zones.install());
    const QVector<BindingRow> rows = zoneWalkRows();
    // The form has 11 switches and 6 dials, 17 controls in all. Without the three unbound
    // switches, 14 rows remain. A control that is added and bound changes this count.
    QCOMPARE(rows.size(), 14);
    // The context carries the zone index, the same number that other tests pass as the block of a
    // zone item.
    QVERIFY(vqtest::walkBindingTable(zones.host, zones.unit(zone), rows.constData(), rows.size(),
                                     BindContext{{quint16(zone)}}));
  }

  // A key range end turned past the other end stops there; one undo step.
  void keyRangeStopsAtOtherEnd_data() {
    QTest::addColumn<QString>("moved");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("expectedLow");
    QTest::addColumn<int>("expectedHigh");
    // Every row starts from a range of 48 to 72. Low turned to 80 stops at 72, and high turned to
    // 40 stops at 48; in both cases the other end doesn't move. The two "onto" rows show that a
    // range of a single key is allowed, and the last row that a move inside the range is taken as
    // it is.
    QTest::newRow("low above high") << "keyRangeLow" << 80 << 72 << 72;
    QTest::newRow("high below low") << "keyRangeHigh" << 40 << 48 << 48;
    QTest::newRow("low onto high") << "keyRangeLow" << 72 << 72 << 72;
    QTest::newRow("high onto low") << "keyRangeHigh" << 48 << 48 << 48;
    QTest::newRow("low inside") << "keyRangeLow" << 50 << 50 << 72;
  }
  void keyRangeStopsAtOtherEnd() {
    QFETCH(QString, moved);
    QFETCH(int, to);
    QFETCH(int, expectedLow);
    QFETCH(int, expectedHigh);
    ZoneContainer zones;
    QVERIFY(zones.install());
    // Block 1 is the second zone, matching the index 1 given to control() below.
    const BN blocks{1};
    // The key ranges are stored as the note names the program gives them.
    const QStringList notes = kiv::ted::data::midiNoteNames();
    storeQuietly(zones.host.container(), 286, blocks, notes.at(48));
    storeQuietly(zones.host.container(), 287, blocks, notes.at(72));
    // The dials must show 48 and 72 before the turn, or the rule would be checked against other
    // ends. Writes are cleared and the undo count is taken only after this, so that what follows
    // is due to the one setValue().
    zones.page->reloadFromPsData();
    zones.host.clearWrites();
    const int undoBefore = zones.host.undoCount();

    zones.control<QDial>(1, qPrintable(moved))->setValue(to);

    auto *low = zones.control<QDial>(1, "keyRangeLow");
    auto *high = zones.control<QDial>(1, "keyRangeHigh");
    QCOMPARE(low->value(), expectedLow);
    QCOMPARE(high->value(), expectedHigh);
    QVERIFY(zones.host.expectStored(patchKey(286, blocks), notes.at(expectedLow)));
    QVERIFY(zones.host.expectStored(patchKey(287, blocks), notes.at(expectedHigh)));
    // Both ends are checked in the store, but only the turned one is expected to be sent.
    const int movedId = moved == QLatin1String("keyRangeLow") ? 286 : 287;
    // The container holds the note name while the keyboard gets the number: for "low above high"
    // the store has notes.at(72) and the message has 72.
    QVERIFY(zones.host.expectSent(patchKey(movedId, blocks),
                                  movedId == 286 ? expectedLow : expectedHigh));
    // A single write proves that the value past the other end never went out: with low turned to
    // 80, only 72 is sent, not 80 followed by 72.
    QCOMPARE(zones.host.writes().size(), 1);
    QCOMPARE(zones.host.undoCount(), undoBefore + 1);
  }

  // The value shown when an item has no value text at all: zone 1's
  // switches on, the other zones' off; the dials their items' defaults.
  void fallbackValues() {
    ZoneContainer zones;
    QVERIFY(zones.install());
    for (int z = 0; z < 4; ++z) {
      // fallbackValue() is asked directly, without emptying any item. The list therefore can
      // include funcSwEnable, sliderEnable and pedalEnable, which have no item at all.
      for (const char *name : {"zoneEnable", "knob1Enable", "knob4Enable", "funcSwEnable",
                               "sliderEnable", "wheelEnable", "bendEnable", "pedalEnable",
                               "arpeggioEnable"}) {
        auto *part = zones.control<EditorPartsIlluminatedSwitchButton>(z, name);
        QCOMPARE(zones.unit(z)->fallbackValue(part), z == 0 ? QStringLiteral("1")
                                                            : QStringLiteral("0"));
      }
      auto *transpose = zones.control<EditorPartsDial2>(z, "transpose");
      // Item 293 is the zone's transpose, so the expected text is the container's own default for
      // that zone's block instead of a number written here.
      QCOMPARE(zones.unit(z)->fallbackValue(transpose),
               zones.host.container()->defaultValue(patchKey(293, BN{quint16(z)})));
    }
  }

  // ------------------------------------------------- controller, sequences

  void controllerTable() {
    vqtest::ScreenHost host({true});
    auto *unit = new PatchEtcControllerUnitWidget;
    QVERIFY(host.install(unit));
    int count = 0;
    const BindingRow *rows = PatchEtcControllerUnitWidget::bindingRows(&count);
    QCOMPARE(count, 4);
    QVERIFY(vqtest::walkBindingTable(host, unit, rows, count));
    // These controls are on the form but not among the four rows, so they must carry no item.
    for (const char *name : {"pedalAssign", "touchCurveType", "touchOffVelocity"})
      QVERIFY(!unit->findChild<QWidget *>(name)->property(EditorPartsMixin::PropId).isValid());
  }

  void sequencesTable() {
    vqtest::ScreenHost host({true});
    auto *unit = new PatchEtcSequencesUnitWidget;
    QVERIFY(host.install(unit));
    int count = 0;
    const BindingRow *rows = PatchEtcSequencesUnitWidget::bindingRows(&count);
    QVERIFY(vqtest::walkBindingTable(host, unit, rows, count));
    QCOMPARE(unit->parts().size(), 1);
  }

  // The number boxes and the looper row are hidden; the choosers and the
  // unbound controls change nothing.
  void sequencesUnboundControls() {
    vqtest::ScreenHost host({true});
    auto *unit = new PatchEtcSequencesUnitWidget;
    QVERIFY(host.install(unit));
    for (const char *name : {"stepSeqNumber", "arpeggioType", "phraseNumber", "looperBase"})
      QVERIFY2(unit->findChild<QWidget *>(name)->isHidden(), name);
    QVERIFY(!unit->findChild<QWidget *>("stepSeqNumberButton")->isHidden());
    // Clears what installing the unit may have written, so that expectNothingSent() judges only
    // the clicks and changes below.
    host.clearWrites();
    for (const char *name : {"stepSeqNumberButton", "arpeggioTypeButton", "phraseNumberButton"})
      unit->findChild<QToolButton *>(name)->click();
    for (const char *name : {"stepSeqNumber", "arpeggioType", "phraseNumber"}) {
      auto *combo = unit->findChild<QComboBox *>(name);
      // The entries are added here so that index 1 exists; on an empty box setCurrentIndex(1)
      // would change nothing and the check would prove nothing.
      combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
      combo->setCurrentIndex(1);
    }
    for (const char *name : {"stepSeqKeyShift", "arpeggioEnable", "arpeggioHold", "keyPlayEnable"})
      unit->findChild<EditorPartsIlluminatedSwitchButton *>(name)->setState(true);
    QVERIFY(host.expectNothingSent());
    QCOMPARE(host.undoCount(), 0);
    // 282 is the item behind the tempo dial, and it must still hold its default after all the
    // unbound controls were used.
    QCOMPARE(host.container()->value(282, BN(), 0),
             host.container()->defaultValue(patchKey(282)));
  }

  // --------------------------------------------------------- effect unit

  void effectTable() {
    vqtest::ScreenHost host({true});
    auto *unit = new PatchEtcEffectUnitWidget;
    QVERIFY(host.install(unit));
    int count = 0;
    const BindingRow *rows = PatchEtcEffectUnitWidget::bindingRows(&count);
    QVERIFY(vqtest::walkBindingTable(host, unit, rows, count));
    QCOMPARE(unit->parts().size(), 1);
    // The box is hidden yet still in use: dspNumberWithoutSend reads the chosen DSP number back as
    // its current index.
    QVERIFY(unit->findChild<QWidget *>("dspSetup")->isHidden());
  }

  // A reverb type chosen in the box or given by "Default" stores the type's
  // preset values in the set (the keyboard loads the same when it takes the
  // type): set and keyboard agree after the change, its Undo and its Redo.
  void reverbTypeStoresItsPresets_data() {
    QTest::addColumn<bool>("byDefault");
    QTest::addColumn<int>("type");
    // Type 3 is picked through the box. Type 17 is what the second row expects item 128 to take as
    // its default, so that row must follow if the default changes.
    QTest::newRow("chosen") << false << 3;
    QTest::newRow("Default") << true << 17;
  }
  // Compares the container and the emulated keyboard item by item at three points: after the
  // change, after Undo and after Redo. Item 128 is the reverb type, and presets.items names the
  // item that belongs to each column of a preset row.
  void reverbTypeStoresItsPresets() {
    QFETCH(bool, byDefault);
    QFETCH(int, type);
    const kiv::lorb::sysex::PS::EffectTypePresets &presets = kiv::lorb::sysex::PS::reverbTypePresets();
    vqtest::ScreenHost host({true});
    auto *unit = new PatchEtcEffectUnitWidget;
    QVERIFY(host.install(unit));
    auto *container = host.container();
    // Builds the keyboard's key for the same item. It reads the memory type and data number from
    // the container on each call, so both sides are compared at the same place.
    const auto onKeyboard = [&](int id) {
      return kiv::emu::ParameterKey(2, container->memoryType, container->dataNumber, id, 0);
    };
    // Set and keyboard hold type 4 with values of no preset row.
    storeQuietly(container, 128, BN(), QStringLiteral("4"));
    host.keyboard()->setValue(onKeyboard(128), 4);
    // The starting values are 30, 31, 32 and so on by column, written to both sides. They differ
    // from column to column, so a value landing in the wrong item shows up.
    for (int i = 0; i < presets.columns; ++i) {
      storeQuietly(container, presets.items[i], BN(), QString::number(30 + i));
      host.keyboard()->setValue(onKeyboard(presets.items[i]), quint32(30 + i));
    }
    unit->reloadFromPsData();
    // A copy of the whole value map. Comparing it after Undo also catches an item that changed
    // outside the preset columns.
    const PsDataContainer::ValueMap before = container->values;
    // Passing a null row asks for the starting values 30 + i instead of a preset row. The
    // container is checked at once, while QTRY_COMPARE lets the event loop run until the keyboard
    // has the value or the wait runs out.
    auto agree = [&](int expectedType, const int *row) {
      QCOMPARE(container->intValue(128, BN(), 0), expectedType);
      QTRY_COMPARE(host.keyboard()->value(onKeyboard(128)), quint32(expectedType));
      for (int i = 0; i < presets.columns; ++i) {
        const int expected = row ? row[i] : 30 + i;
        QCOMPARE(container->intValue(presets.items[i], BN(), 0), expected);
        QTRY_COMPARE(host.keyboard()->value(onKeyboard(presets.items[i])), quint32(expected));
      }
    };

    auto *box = unit->findChild<LookupComboBox *>("revType");
    if (byDefault)
      unit->setPartToDefault(dynamic_cast<EditorPartsMixin *>(static_cast<QWidget *>(box)));
    else
      box->setCurrentIndex(type);
    agree(type, presets.row(type));
    // A failing QCOMPARE inside the lambda returns only from the lambda, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
      return;
    // The position in the box equals the type number, which is why the chosen row can pass the
    // type straight to setCurrentIndex().
    QCOMPARE(box->currentIndex(), type);
    // The type and all its preset values form one undo step, so the single undoCurrentData() below
    // must bring everything back.
    QCOMPARE(host.undoCount(), 1);

    unit->undoCurrentData();
    QCOMPARE(container->values, before);
    agree(4, nullptr);
    if (QTest::currentTestFailed())
      return;
    unit->redoCurrentData();
    agree(type, presets.row(type));
  }

  void dspSelectAsksTheHost() {
    vqtest::ScreenHost host({true});
    auto *unit = new PatchEtcEffectUnitWidget;
    QVERIFY(host.install(unit));
    // A click only emits the signal. The label stays as it was, since it changes when the host
    // answers through setDspNumberWithoutSend().
    QSignalSpy spy(unit, &PatchEtcEffectUnitWidget::dspSelectRequired);
    auto *button = unit->findChild<QToolButton *>("dspSelect");
    const QString text = button->text();
    host.clearWrites();
    button->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(button->text(), text);
    QVERIFY(host.expectNothingSent());
    QCOMPARE(host.undoCount(), 0);
  }

  // The DSP number from the host: "ton" for the tone's own DSP, a user
  // DSP's area label and name read from the keyboard, nothing without a
  // choice; nothing is sent and the send gate is as before.
  void dspNumberWithoutSend() {
    vqtest::ScreenHost host({true});
    kiv::emu::EmuSystem system(*host.keyboard());
    // The name is placed at index 2 of the area, which DSP number 3 shows: 0 is the tone's own
    // DSP, so user DSPs count from 1 and number n reads index n - 1.
    system.setArea(16, 1, 2, 100, QStringLiteral("Stage Verb"));
    auto *unit = new PatchEtcEffectUnitWidget;
    QVERIFY(host.install(unit));
    auto *button = unit->findChild<QToolButton *>("dspSelect");
    auto *setup = unit->findChild<QComboBox *>("dspSetup");
    QCOMPARE(button->text(), QString());
    host.clearWrites();
    const int gate = host.container()->sendEnable;

    unit->setDspNumberWithoutSend(3);
    QCOMPARE(setup->currentIndex(), 3);
    QCOMPARE(setup->itemText(0), QStringLiteral("ton"));
    const auto *model = kiv::lorb::data::KeyboardInfo::currentOrDefault();
    QCOMPARE(button->text(), model->areaLabel(16, 1, 2) + QStringLiteral("\nStage Verb"));

    unit->setDspNumberWithoutSend(0);
    QCOMPARE(button->text(), QStringLiteral("ton"));
    // Selects a user DSP again so that -1 has to clear a label made of two lines, not just "ton".
    unit->setDspNumberWithoutSend(3);
    unit->setDspNumberWithoutSend(-1);
    QCOMPARE(button->text(), QString());

    QCOMPARE(host.container()->sendEnable, gate);
    QVERIFY(host.expectNothingSent());
    QCOMPARE(host.undoCount(), 0);
  }

  void dspLineWithoutSend() {
    vqtest::ScreenHost host({true});
    auto *unit = new PatchEtcEffectUnitWidget;
    QVERIFY(host.install(unit));
    auto *line = unit->findChild<EditorPartsIlluminatedSwitchButton *>("lineSelect");
    host.clearWrites();
    const int gate = host.container()->sendEnable;
    // Starts at the open gate's value, so the comparison with gate - 1 also fails if the signal
    // never fires.
    int gateDuringChange = gate;
    connect(line, qOverload<bool>(&kiv::IlluminatedSwitchButton::stateChanged), this,
            [&] { gateDuringChange = host.container()->sendEnable; });
    unit->setDspLineWithoutSend(true);
    QVERIFY(line->state());
    // sendEnable is a count: it must be exactly one lower while the switch reports its change, and
    // back at its old value after the call.
    QCOMPARE(gateDuringChange, gate - 1);
    unit->setDspLineWithoutSend(false);
    QVERIFY(!line->state());
    QCOMPARE(host.container()->sendEnable, gate);
    QVERIFY(host.expectNothingSent());
  }

  // ------------------------------------------------------------ pictures

  void pictures() {
    ZoneContainer zones;
    QVERIFY(zones.install());
    auto *container = zones.host.container();
    // The ranges are given per zone: the first runs from 21 to 59 and overlaps the second, which
    // runs from 48 to 71. Each low end lies below its high end, as the key range rule requires.
    const int lows[4] = {21, 48, 60, 36};
    const int highs[4] = {59, 71, 108, 47};
    for (int z = 0; z < 4; ++z) {
      const BN blocks{quint16(z)};
      storeQuietly(container, 285, blocks, z == 3 ? QStringLiteral("0") : QStringLiteral("1"));
      // The key ends are stored here as plain numbers, not note names. The check for 108 after the
      // reload shows that a dial takes this form too.
      storeQuietly(container, 286, blocks, QString::number(lows[z]));
      storeQuietly(container, 287, blocks, QString::number(highs[z]));
      storeQuietly(container, 290, blocks, QString::number(2 + z));
      storeQuietly(container, 291, blocks, QString::number(12 - z));
      storeQuietly(container, 292, blocks, QString::number(63 + z));
      storeQuietly(container, 293, blocks, QString::number(60 + 2 * z));
      // Each zone gets a different item switched on: 294 for the first zone up to 297 for the
      // fourth.
      storeQuietly(container, 294 + z, blocks, QStringLiteral("1"));
      storeQuietly(container, 307, blocks, z < 2 ? QStringLiteral("1") : QStringLiteral("0"));
      storeQuietly(container, 308, blocks, z == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    zones.page->reloadFromPsData();
    QCOMPARE(zones.control<QDial>(2, "keyRangeHigh")->value(), 108);
    // expandedTo() takes the larger value of each dimension, so the width is at least 700 and the
    // height stays at the hint.
    zones.page->resize(zones.page->minimumSizeHint().expandedTo(QSize(700, 0)));
    vqtest::shoot(*zones.page, "etc-zone-units");
  }

  void unitPictures() {
    {
      // Each block has its own host, which is gone before the next unit is built, so no value
      // carries over from one picture to another.
      vqtest::ScreenHost host({true});
      auto *controller = new PatchEtcControllerUnitWidget;
      QVERIFY(host.install(controller));
      auto *knob1 = controller->findChild<QComboBox *>("knob1Target");
      auto *knob4 = controller->findChild<QComboBox *>("knob4Target");
      // Both knobs use item 255 and differ only in the first block number, 0 for knob 1 and 3 for
      // knob 4. The text comes from the box itself, so it is sure to match an entry.
      storeQuietly(host.container(), 255, BN{0, 0}, knob1->itemText(8));
      storeQuietly(host.container(), 255, BN{3, 0}, knob4->itemText(20));
      controller->reloadFromPsData();
      QCOMPARE(knob1->currentIndex(), 8);
      controller->resize(controller->sizeHint());
      vqtest::shoot(*controller, "etc-controller-unit");
    }
    {
      vqtest::ScreenHost host({true});
      auto *sequences = new PatchEtcSequencesUnitWidget;
      QVERIFY(host.install(sequences));
      storeQuietly(host.container(), 282, BN(), QStringLiteral("132"));
      sequences->reloadFromPsData();
      QCOMPARE(sequences->findChild<QDial *>("tempo")->value(), 132);
      sequences->resize(sequences->sizeHint());
      vqtest::shoot(*sequences, "etc-sequences-unit");
    }
    {
      vqtest::ScreenHost host({true});
      kiv::emu::EmuSystem system(*host.keyboard());
      // Index 0 of the area is what DSP number 1 shows below. The label precedes the name in the
      // button, so only the end of the text is compared.
      system.setArea(16, 1, 0, 100, QStringLiteral("Hall Plate"));
      auto *effect = new PatchEtcEffectUnitWidget;
      QVERIFY(host.install(effect));
      storeQuietly(host.container(), 128, BN(), QStringLiteral("4"));
      effect->reloadFromPsData();
      effect->setDspNumberWithoutSend(1);
      effect->setDspLineWithoutSend(true);
      QVERIFY(effect->findChild<QToolButton *>("dspSelect")->text().endsWith("Hall Plate"));
      effect->resize(effect->sizeHint());
      vqtest::shoot(*effect, "etc-effect-unit");
    }
  }

  // ------------------------------------------- last: note names registered

  // With the stage setting editor's note-name lists in the process, the
  // container holds note names: the dials show their numbers and store
  // names, and the keyboard receives the note number.
  void keyRangeWithNoteNames() {
    // Must come before the page is built and installed, so that the controls meet the registered
    // lists from the start.
    registerNoteNameLists();
    ZoneContainer zones;
    QVERIFY(zones.install());
    const QVector<BindingRow> rows = zoneWalkRows();
    QVERIFY(vqtest::walkBindingTable(zones.host, zones.unit(2), rows.constData(), rows.size(),
                                     BindContext{{2}}));
    const BN blocks{0};
    // The names are written out, with two spaces before the octave, so the test also fixes their
    // spelling: "C  4" is note 60 and "C  6", two octaves higher, is 84.
    storeQuietly(zones.host.container(), 286, blocks, QStringLiteral("C  4"));
    storeQuietly(zones.host.container(), 287, blocks, QStringLiteral("C  6"));
    zones.page->reloadFromPsData();
    auto *low = zones.control<QDial>(0, "keyRangeLow");
    QCOMPARE(low->value(), 60);
    QCOMPARE(zones.control<QDial>(0, "keyRangeHigh")->value(), 84);
    zones.host.clearWrites();
    low->setValue(62);
    QVERIFY(zones.host.expectStored(patchKey(286, blocks), QStringLiteral("D  4")));
    QVERIFY(zones.host.expectSent(patchKey(286, blocks), 62));
    // Past the high end it stops there, as a note name.
    zones.host.clearWrites();
    // 90 lies above the high end of 84, so the dial falls back to 84, the store gets "C  6" and
    // the keyboard gets 84.
    low->setValue(90);
    QCOMPARE(low->value(), 84);
    QVERIFY(zones.host.expectStored(patchKey(286, blocks), QStringLiteral("C  6")));
    QVERIFY(zones.host.expectSent(patchKey(286, blocks), 84));
  }
};

// The moc output has to be included after this because the class with Q_OBJECT is declared in a
// source file, not in a header.
VQ_TEST_MAIN(TestEtcUnits)
#include "tst_etcunits.moc"
