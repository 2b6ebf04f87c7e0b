// The stage setting's system and master effect pages: their binding tables,
// the chorus and reverb type presets (stored, not sent, one undo step), the
// model's damper noise control and EQ frequency lists.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/patchcommon/patchfixtures.h"
#include "lb/source/data/keyboardinfo.h"
#include "ted/data/container/pscontaineroperations.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/patch/patchmastereffectwidget.h"
#include "ted/gui/patch/patchsystemeffectwidget.h"
#include "tests/emu/emulatedkeyboard.h"

#include <QComboBox>

using namespace kiv::ted::gui;
using kiv::lorb::data::KeyboardInfo;
using kiv::ted::data::PsDataContainer;
using BN = kiv::lorb::sysex::BlockNumber;
using patchtest::CurrentModel;
using patchtest::newFirmware;
using patchtest::oldFirmware;

namespace {

QString patchKey(int id) {
  return PsDataContainer::makeCategoryKey(kiv::lorb::sysex::PS::Category(2), id, BN(), 0);
}

// Makes a model current for the life of the object.

void storeQuietly(PsDataContainer *container, int id, int value) {
  container->lockOverride = true;
  container->setIntValue(value, uint(id), BN(), 0, false);
  container->lockOverride = false;
}

const int kChorusIds[] = {81, 82, 83, 84, 86, 6, 7, 5};
const int kReverbIds[] = {129, 130, 131, 132, 8};

} // namespace

class TestPatchEffects : public QObject {
  Q_OBJECT
private slots:
  void models_data() {
    QTest::addColumn<const KeyboardInfo *>("model");
    QTest::newRow("0100") << oldFirmware();
    QTest::newRow("0110") << newFirmware();
  }

  void systemTable_data() { models_data(); }
  void systemTable() {
    QFETCH(const KeyboardInfo *, model);
    CurrentModel current(model);
    vqtest::ScreenHost host({true});
    auto *page = new PatchSystemEffectWidget;
    QVERIFY(host.install(page));
    // The type lists name types 0 to 3; start from a patch whose types they
    // show.
    storeQuietly(host.container(), 80, 1);
    storeQuietly(host.container(), 128, 1);
    page->reloadFromPsData();
    int count = 0;
    const BindingRow *rows = PatchSystemEffectWidget::bindingRows(&count);
    QVERIFY(vqtest::walkBindingTable(host, page, rows, count));
    const BindingRow noise[] = {PatchSystemEffectWidget::damperNoiseRow()};
    QVERIFY(vqtest::walkBindingTable(host, page, noise));
  }

  // The old firmware has an on/off damper noise, the others a level; the
  // other control is hidden and unbound.
  void damperNoiseControl_data() {
    QTest::addColumn<const KeyboardInfo *>("model");
    QTest::addColumn<bool>("level");
    QTest::newRow("0100") << oldFirmware() << false;
    QTest::newRow("0110") << newFirmware() << true;
    QTest::newRow("470") << static_cast<const KeyboardInfo *>(
                                kiv::lorb::data::Ld470Info::instance())
                         << true;
  }
  void damperNoiseControl() {
    QFETCH(const KeyboardInfo *, model);
    QFETCH(bool, level);
    CurrentModel current(model);
    vqtest::ScreenHost host;
    auto *page = new PatchSystemEffectWidget;
    QVERIFY(host.install(page));
    QCOMPARE(page->findChild<QWidget *>("damperNoiseWidget")->isHidden(), level);
    QCOMPARE(page->findChild<QWidget *>("damperNoiseVolumeWidget")->isHidden(), !level);
    auto bound = [&](const char *name) {
      return page->findChild<QWidget *>(name)->property(EditorPartsMixin::PropId).isValid();
    };
    QCOMPARE(bound("damperNoiseLevel"), level);
    QCOMPARE(bound("damperNoiseEnable"), !level);
  }

  // Choosing a type sends the type, stores the type's preset values without
  // sending them (the keyboard loads the same values when it takes the
  // type), and one undo takes back the type and every preset value.
  void typePreset_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("Flanger") << "chorusType" << 80 << "Flanger" << 3
                             << QList<int>(std::begin(kChorusIds), std::end(kChorusIds))
                             << QList<int>{11, 9, 0, 79, 117, 0, 0, 64};
    QTest::newRow("Hall2") << "reverbType" << 128 << "Hall2" << 2
                           << QList<int>(std::begin(kReverbIds), std::end(kReverbIds))
                           << QList<int>{86, 64, 94, 101, 64};
  }
  void typePreset() {
    QFETCH(QString, control);
    QFETCH(int, typeId);
    QFETCH(QString, typeName);
    QFETCH(int, type);
    QFETCH(QList<int>, ids);
    QFETCH(QList<int>, expected);
    vqtest::ScreenHost host({true});
    auto *page = new PatchSystemEffectWidget;
    QVERIFY(host.install(page));
    auto *container = host.container();
    // Start from values that differ from the preset (one equal value is
    // left alone: it must not be written).
    QList<int> before;
    for (int i = 0; i < ids.size(); ++i) {
      before << (i == 0 ? expected.at(0) : (expected.at(i) + 5) % 100);
      storeQuietly(container, ids.at(i), before.last());
    }
    page->reloadFromPsData();
    const QString typeBefore = container->value(uint(typeId), BN(), 0);
    // The keyboard holds the set as shown.
    const auto onKeyboard = [&](int id) {
      return kiv::emu::ParameterKey(2, container->memoryType, container->dataNumber, id, 0);
    };
    for (int i = 0; i < ids.size(); ++i)
      host.keyboard()->setValue(onKeyboard(ids.at(i)), quint32(before.at(i)));
    host.clearWrites();

    auto *combo = page->findChild<QComboBox *>(control);
    combo->setCurrentIndex(combo->findText(typeName));

    QVERIFY(host.expectSent(patchKey(typeId), type));
    QCOMPARE(host.writes().size(), 1);
    for (int i = 0; i < ids.size(); ++i)
      QCOMPARE(container->intValue(ids.at(i), BN(), 0), expected.at(i));
    // The keyboard loaded the same values itself when it took the type.
    for (int i = 0; i < ids.size(); ++i)
      QTRY_COMPARE(host.keyboard()->value(onKeyboard(ids.at(i))), quint32(expected.at(i)));
    QCOMPARE(host.undoCount(), 1);

    page->undoCurrentData();
    QCOMPARE(container->value(uint(typeId), BN(), 0), typeBefore);
    for (int i = 0; i < ids.size(); ++i)
      QCOMPARE(container->intValue(ids.at(i), BN(), 0), before.at(i));
  }

  // A stored type without a preset row loads nothing.
  void typeWithoutPresetRow_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("chorus 16") << "chorusType" << 80 << 16
                               << QList<int>(std::begin(kChorusIds), std::end(kChorusIds));
    QTest::newRow("reverb 20") << "reverbType" << 128 << 20
                               << QList<int>(std::begin(kReverbIds), std::end(kReverbIds));
  }
  void typeWithoutPresetRow() {
    QFETCH(QString, control);
    QFETCH(int, typeId);
    QFETCH(int, type);
    QFETCH(QList<int>, ids);
    QVERIFY(!PatchSystemEffectWidget::chorusPreset(16));
    QVERIFY(PatchSystemEffectWidget::chorusPreset(15));
    QVERIFY(!PatchSystemEffectWidget::reverbPreset(20));
    QVERIFY(PatchSystemEffectWidget::reverbPreset(19));
    vqtest::ScreenHost host;
    auto *page = new PatchSystemEffectWidget;
    QVERIFY(host.install(page));
    auto *container = host.container();
    for (int id : ids)
      storeQuietly(container, id, 33);
    storeQuietly(container, typeId, type);
    QCOMPARE(container->intValue(typeId, BN(), 0), type);
    page->setPsDataValue(page->findChild<QWidget *>(control),
                         container->value(uint(typeId), BN(), 0));
    for (int id : ids)
      QCOMPARE(container->intValue(id, BN(), 0), 33);
  }

  // The keyboard loads a type's presets itself whenever it takes the type,
  // so after every step that sends a type (a choice, "Default", Undo,
  // Redo, a whole set sent) the keyboard holds what the set holds for the
  // type and each of its preset items, and the controls show the set.
  // Steps: "type:NAME" chooses a type in the box, "default" is the box's
  // "Default", "tone:V" turns the reverb Tone dial, "undo", "redo",
  // "sendall" sends the set item by item.
  void typeSentKeyboardHoldsTheSet_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("reverb: Tone turned, a type whose preset is that Tone, Undo")
        << "reverbType" << QStringList{"type:Hall1", "tone:101", "type:Hall2", "undo", "redo", "undo"};
    QTest::newRow("reverb: new set, Hall2, Undo")
        << "reverbType" << QStringList{"sendall", "type:Hall2", "undo", "redo"};
    QTest::newRow("reverb: Default, Undo")
        << "reverbType" << QStringList{"type:Room", "tone:30", "default", "undo", "redo"};
    QTest::newRow("reverb: set sent with its own values")
        << "reverbType" << QStringList{"type:Plate", "tone:90", "sendall"};
    QTest::newRow("chorus: new set, Flanger, Undo")
        << "chorusType" << QStringList{"sendall", "type:Flanger", "undo", "redo"};
  }
  void typeSentKeyboardHoldsTheSet() {
    QFETCH(QString, control);
    QFETCH(QStringList, steps);
    const bool chorus = control == QLatin1String("chorusType");
    const int typeId = chorus ? 80 : 128;
    const QList<int> ids = chorus ? QList<int>(std::begin(kChorusIds), std::end(kChorusIds))
                                  : QList<int>(std::begin(kReverbIds), std::end(kReverbIds));
    vqtest::ScreenHost host({true});
    auto *page = new PatchSystemEffectWidget;
    QVERIFY(host.install(page));
    auto *container = host.container();
    const auto onKeyboard = [&](int id) {
      return kiv::emu::ParameterKey(2, container->memoryType, container->dataNumber, id, 0);
    };
    auto *box = page->findChild<QComboBox *>(control);
    for (const QString &step : steps) {
      const QString verb = step.section(QLatin1Char(':'), 0, 0);
      const QString arg = step.section(QLatin1Char(':'), 1);
      if (verb == QLatin1String("type")) {
        QVERIFY(box->findText(arg) >= 0);
        box->setCurrentIndex(box->findText(arg));
      } else if (verb == QLatin1String("tone")) {
        page->findChild<EditorPartsDial2 *>("reverbTone")->setValue(arg.toInt());
      } else if (verb == QLatin1String("default")) {
        page->setPartToDefault(dynamic_cast<EditorPartsMixin *>(static_cast<QWidget *>(box)));
      } else if (verb == QLatin1String("undo")) {
        page->undoCurrentData();
      } else if (verb == QLatin1String("redo")) {
        page->redoCurrentData();
      } else if (verb == QLatin1String("sendall")) {
        kiv::ted::data::sendAllParameters(container);
      } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
      }
      for (int id : QList<int>{typeId} + ids) {
        const quint32 held = quint32(container->intValue(id, BN(), 0));
        QTRY_VERIFY2(host.keyboard()->value(onKeyboard(id)) == held,
                     qPrintable(QStringLiteral("after \"%1\": the keyboard holds %2 for item %3, the set %4")
                                    .arg(step)
                                    .arg(host.keyboard()->value(onKeyboard(id)))
                                    .arg(id)
                                    .arg(held)));
      }
      auto *tone = page->findChild<EditorPartsDial2 *>("reverbTone");
      QVERIFY2(tone->value() == container->intValue(132, BN(), 0),
               qPrintable(QStringLiteral("after \"%1\": the Tone dial shows %2, the set holds %3")
                              .arg(step)
                              .arg(tone->value())
                              .arg(container->intValue(132, BN(), 0))));
    }
    if (QTest::currentDataTag() == QByteArray("reverb: Tone turned, a type whose preset is that Tone, Undo"))
      vqtest::shoot(*page, "system-effect-after-undo");
  }

  // Any other control writes only its own value.
  void otherControlWritesOnlyItself() {
    vqtest::ScreenHost host({true});
    auto *page = new PatchSystemEffectWidget;
    QVERIFY(host.install(page));
    auto *dial = page->findChild<EditorPartsDial2 *>("reverbTone");
    dial->setValue(dial->value() == 40 ? 41 : 40);
    QCOMPARE(host.writes().size(), 1);
    QCOMPARE(host.writes().first().key, patchKey(132));
  }

  void masterTable_data() { models_data(); }
  void masterTable() {
    QFETCH(const KeyboardInfo *, model);
    CurrentModel current(model);
    vqtest::ScreenHost host({true});
    auto *page = new PatchMasterEffectWidget;
    QVERIFY(host.install(page));
    int count = 0;
    const BindingRow *rows = PatchMasterEffectWidget::bindingRows(&count);
    QVERIFY(vqtest::walkBindingTable(host, page, rows, count));
  }

  // The low band offers 3 or 13 frequencies by model; "400Hz" is code 1 on
  // both; the mid bands always offer the same list.
  void eqFrequencies_data() {
    QTest::addColumn<const KeyboardInfo *>("model");
    QTest::addColumn<QStringList>("low");
    QTest::addColumn<QString>("midCode4");
    QTest::addColumn<QString>("highCode2");
    QTest::newRow("0100") << oldFirmware() << QStringList{"200Hz", "400Hz", "800Hz"} << "2.5kHz"
                          << "10.0kHz";
    QTest::newRow("0110") << newFirmware()
                          << QStringList{"50Hz",  "63Hz",  "80Hz",  "100Hz", "125Hz",
                                         "160Hz", "200Hz", "250Hz", "315Hz", "400Hz",
                                         "500Hz", "630Hz", "800Hz"}
                          << "2.5Hz" << "10kHz";
  }
  void eqFrequencies() {
    QFETCH(const KeyboardInfo *, model);
    QFETCH(QStringList, low);
    QFETCH(QString, midCode4);
    QFETCH(QString, highCode2);
    CurrentModel current(model);
    vqtest::ScreenHost host({true});
    auto *page = new PatchMasterEffectWidget;
    QVERIFY(host.install(page));
    auto items = [&](const char *name) {
      QStringList texts;
      auto *combo = page->findChild<QComboBox *>(name);
      for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
      return texts;
    };
    QCOMPARE(items("EQLowFrequency"), low);
    QCOMPARE(items("EQMid1Frequency"), items("EQMid2Frequency"));

    auto *lowCombo = page->findChild<QComboBox *>("EQLowFrequency");
    storeQuietly(host.container(), 160, 2);
    page->reloadFromPsData();
    host.clearWrites();
    lowCombo->setCurrentIndex(lowCombo->findText("400Hz"));
    QVERIFY(host.expectSent(patchKey(160), 1));

    storeQuietly(host.container(), 162, 4);
    storeQuietly(host.container(), 166, 2);
    storeQuietly(host.container(), 11, 1);
    page->reloadFromPsData();
    QCOMPARE(page->findChild<QComboBox *>("EQMid1Frequency")->currentText(), midCode4);
    QCOMPARE(page->findChild<QComboBox *>("EQHighFrequency")->currentText(), highCode2);
    QCOMPARE(page->findChild<QComboBox *>("comPosition")->currentText(), QString("Post EQ"));
  }

  // A set written under the other firmware holds names the page's list
  // lacks: codes only the other model has ("125Hz", "16kHz" of the later
  // firmware on the plain firmware's page) and the other spelling of a
  // shared code ("2.5kHz" of the plain firmware on the later one's page).
  // The box shows the set's name (a code the list lacks by the other
  // model's name), nothing is written, and the set reads as the code.
  void eqNamesOfTheOtherModelShown_data() {
    QTest::addColumn<const KeyboardInfo *>("model");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stored"); // a number: stored as its value's text
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("code");
    QTest::newRow("0100, low 125Hz") << oldFirmware() << "EQLowFrequency" << 160 << "7" << "125Hz" << 7;
    QTest::newRow("0100, high 16kHz") << oldFirmware() << "EQHighFrequency" << 166 << "9" << "16kHz" << 9;
    QTest::newRow("0100, high 10kHz") << oldFirmware() << "EQHighFrequency" << 166 << "10kHz" << "10kHz" << 2;
    QTest::newRow("0110, mid 2.5kHz") << newFirmware() << "EQMid1Frequency" << 162 << "2.5kHz" << "2.5kHz" << 4;
    QTest::newRow("0110, high 10.0kHz") << newFirmware() << "EQHighFrequency" << 166 << "10.0kHz" << "10.0kHz" << 2;
  }
  void eqNamesOfTheOtherModelShown() {
    QFETCH(const KeyboardInfo *, model);
    QFETCH(QString, control);
    QFETCH(int, id);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(int, code);
    CurrentModel current(model);
    vqtest::ScreenHost host({true});
    auto *page = new PatchMasterEffectWidget;
    QVERIFY(host.install(page));
    PsDataContainer *c = host.container();
    bool isNumber = false;
    const int number = stored.toInt(&isNumber);
    if (isNumber) {
      storeQuietly(c, id, number);
    } else {
      c->lockOverride = true;
      c->setValue(stored, uint(id), BN(), 0, false);
      c->lockOverride = false;
    }
    const QString held = c->value(uint(id), BN(), 0);
    QCOMPARE(held, shown);
    host.clearWrites();
    page->reloadFromPsData();
    QCOMPARE(page->findChild<QComboBox *>(control)->currentText(), shown);
    QCOMPARE(host.writes().size(), 0);
    QCOMPARE(c->value(uint(id), BN(), 0), held);
    QCOMPARE(c->intValue(uint(id), BN(), 0), code);
  }

  void pictures() {
    {
      CurrentModel current(newFirmware());
      vqtest::ScreenHost host;
      auto *page = new PatchSystemEffectWidget;
      QVERIFY(host.install(page));
      auto *container = host.container();
      storeQuietly(container, 80, 3);
      storeQuietly(container, 128, 2);
      const int values[][2] = {{81, 11}, {82, 9},  {84, 79},  {86, 117}, {5, 64},  {97, 80},
                               {104, 40}, {101, 127}, {102, 90}, {103, 90}, {129, 86},
                               {130, 64}, {131, 94}, {132, 101}, {8, 64},  {198, 10},
                               {199, 12}, {600, 8}, {106, 4}};
      for (const auto &v : values)
        storeQuietly(container, v[0], v[1]);
      page->reloadFromPsData();
      page->resize(900, 480);
      page->show();
      // The layouts' posted requests run first, so the picture shows the
      // page laid out.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QCoreApplication::processEvents();
      vqtest::shoot(*page, "system-effect");
    }
    {
      CurrentModel current(oldFirmware());
      vqtest::ScreenHost host;
      auto *page = new PatchSystemEffectWidget;
      QVERIFY(host.install(page));
      page->resize(600, 400);
      page->show();
      // The layouts' posted requests run first, so the picture shows the
      // page laid out.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QCoreApplication::processEvents();
      vqtest::shoot(*page, "system-effect-0100-small");
    }
    {
      CurrentModel current(newFirmware());
      vqtest::ScreenHost host;
      auto *page = new PatchMasterEffectWidget;
      QVERIFY(host.install(page));
      auto *container = host.container();
      const int values[][2] = {{192, 100}, {193, 4}, {194, 90}, {195, 20}, {196, 60}, {11, 1},
                               {161, 16},  {163, 12}, {165, 9}, {167, 20}, {160, 1}, {162, 4},
                               {164, 18}, {166, 2}};
      for (const auto &v : values)
        storeQuietly(container, v[0], v[1]);
      page->reloadFromPsData();
      page->resize(page->sizeHint().expandedTo(QSize(471, 193)));
      page->show();
      // The layouts' posted requests run first, so the picture shows the
      // page laid out.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QCoreApplication::processEvents();
      vqtest::shoot(*page, "master-effect");
    }
  }
};

VQ_TEST_MAIN(TestPatchEffects)
#include "tst_patcheffects.moc"
