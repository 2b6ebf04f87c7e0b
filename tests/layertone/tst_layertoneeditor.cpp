// The layer tone editor on the screen host: the split list (short lines
// skipped), the tone's own table, six oscillator units, envelope panels that
// open on all units together, the LFO wave selectors, the split choice with
// the keyboard's "Init By Wave" off and on (a test table of the model folder
// 520, initbywave.qrc), and a picture with a loaded layer tone.

#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/layertone/layertoneeditorwidget.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/layertone/layertoneoscunitwidget.h"
#include "tests/emu/emulatedkeyboard.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "tests/layertone/oscunithooks.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/timbre/lfowaveplace.h"
#include "ted/data/container/pslist.h"
#include "ted/data/delegates/toneeditorsettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTabWidget>

#include "lb/source/gui/detachabletabwidget.h"
#include <QtTest>

using namespace kiv::ted::gui;
using BN = kiv::lorb::sysex::BlockNumber;
using vqtest::ScreenHost;

namespace {

// The screen on the emulated keyboard, which answers the split number of
// oscillator 1 and its "Init By Wave" setting.
struct KeyboardScreen {
  ScreenHost host{{true}};
  LayerToneEditorWidget *screen = new LayerToneEditorWidget;
  bool install() { return host.install(screen); }
  void keyboardAnswers(int splitNumber, int initByWave) {
    host.keyboard()->setValue(
        kiv::emu::ParameterKey(9, kiv::lorb::sysex::PS::WORK, 0, 1, 0, {1}), quint32(splitNumber));
    host.keyboard()->setValue(kiv::emu::ParameterKey(42, kiv::lorb::sysex::PS::WORK, 0, 58, 0),
                              quint32(initByWave));
  }
  // Oscillator 1's split selector with two splits to choose from (the
  // list of this system is empty); filling it is no choice of the user's.
  EditorPartsMixin *splitChoice() {
    auto *part = dynamic_cast<EditorPartsMixin *>(
        screen->editorUnits().at(1)->findChild<QWidget *>("splitUiNumber"));
    host.container()->lock();
    part->setValueTextList({QStringLiteral("0: Piano"), QStringLiteral("1: Strings")});
    host.container()->unlock();
    return part;
  }
};

} // namespace

class TestLayerToneEditor : public QObject {
  Q_OBJECT
private slots:

  void splitListSkipsShortLines() {
    const QByteArray text = "3\tPiano\t12\n"
                            "\n"
                            "4\tonly two\n"
                            "7\tStrings\t20\tspare\n"
                            "3\tPiano again\t13\n"
                            "9";
    const LayerToneSplitList l = LayerToneSplitList::parse(text);
    QCOMPARE(l.names, (QStringList{"Piano", "Strings", "Piano again"}));
    QCOMPARE(l.uiNumbers, (QList<uint>{3, 7, 3}));
    QCOMPARE(l.splitNumberOfUiNumber.value(3), 13u); // a later line replaces
    QCOMPARE(l.splitNumberOfUiNumber.value(7), 20u);
    QVERIFY(!l.splitNumberOfUiNumber.contains(4));
    QVERIFY(LayerToneSplitList::parse(QByteArray()).names.isEmpty());
  }

  void walksToneTableAndBuildsSixUnits() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    QVERIFY2(host.bindingErrors().isEmpty(), qPrintable(host.bindingErrors().join("\n")));
    const QList<EditorWidgetBase *> units = screen->editorUnits();
    QCOMPARE(units.size(), 6);
    for (int i = 0; i < 6; ++i)
      QCOMPARE(qobject_cast<LayerToneOscUnitWidget *>(units.at(i))->oscillator(), i);
    const QVector<BindingRow> rows = LayerToneEditorWidget::toneRows();
    QVERIFY(vqtest::walkBindingTable(host, screen, rows.constData(), rows.size()));
  }

  // setupParts builds the row of six units with the split read-back itself
  // and calls none of createOscUnit, createOscUnitLayout, addOscUnitToLayout.
  void oscUnitRowSkipsTheHooks() { vqtest::checkOscUnitRowSkipsHooks<LayerToneEditorWidget>(); }

  // The editor's own operations: a plain unit, a horizontal row, the add
  // with the stretch asked for.
  void oscUnitHooks_data() {
    QTest::addColumn<int>("stretch");
    QTest::addRow("stretch 0") << 0;
    QTest::addRow("stretch 3") << 3;
  }
  void oscUnitHooks() {
    QFETCH(int, stretch);
    vqtest::checkOscUnitHooks<LayerToneEditorWidget>("kiv::ted::gui::LayerToneOscUnitWidget",
                                                     stretch, stretch);
  }

  void envelopePanelOpensOnAllUnits() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    screen->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen->window()));
    auto *unit3 = screen->editorUnits().at(3);
    unit3->findChild<QAbstractButton *>("pitchEnvelopeButton")->click();
    for (int i = 0; i < 10; ++i)
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (EditorWidgetBase *u : screen->editorUnits()) {
      auto *panel = u->findChild<QWidget *>("pitchEnvelopeWidget");
      QCOMPARE(panel->maximumHeight(), 420);
      // The opened panel is shown whole inside its group box.
      QVERIFY(panel->isVisibleTo(u));
      QVERIFY(panel->parentWidget()->rect().contains(panel->geometry()));
      for (QWidget *dial : panel->findChildren<QWidget *>())
        QVERIFY2(panel->rect().contains(dial->geometry()) || dial->parentWidget() != panel,
                 qPrintable(dial->objectName()));
    }
    vqtest::shoot(*screen, "layertone-editor-pitch-envelope");
    unit3->findChild<QAbstractButton *>("pitchEnvelopeButton")->click();
    for (EditorWidgetBase *u : screen->editorUnits())
      QCOMPARE(u->findChild<QWidget *>("pitchEnvelopeWidget")->maximumHeight(), 0);
  }

  // Copy oscillator 1, then 5; a paste into 3 writes 5's values, envelope
  // steps included, and leaves the "Init By Wave" switch as it was.
  void pasteWritesLastCopiedOscillator() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    c->setValue(QStringLiteral("11"), 24, BN{0}, 0, false);
    c->setValue(QStringLiteral("55"), 24, BN{4}, 0, false);
    c->setValue(QStringLiteral("99"), 38, BN{4, 5}, 0, false);
    c->setValue(QStringLiteral("7"), 2, BN{4}, 0, false);
    auto unit = [screen](int i) { return qobject_cast<LayerToneOscUnitWidget *>(screen->editorUnits().at(i)); };
    unit(0)->copyOscBlock();
    unit(4)->copyOscBlock();
    screen->setInitByWave(true);
    host.clearWrites();
    unit(2)->pasteOscBlock();
    QCOMPARE(c->value(24, BN{2}, 0), QStringLiteral("55"));
    QCOMPARE(c->value(38, BN{2, 5}, 0), QStringLiteral("99"));
    QCOMPARE(c->value(2, BN{2}, 0), QStringLiteral("7"));
    QVERIFY(host.expectSent(c->makeKey(24, BN{2}, 0), 55));
    QVERIFY(screen->isInitByWave());
    QCOMPARE(unit(2)->findChild<EditorPartsDial2 *>("filterCutoff")->value(), 55);
    // The other oscillators keep their values.
    QCOMPARE(c->value(24, BN{0}, 0), QStringLiteral("11"));
  }

  void fillFromSplitSet() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    kiv::ted::data::PsDataContainer split(kiv::lorb::sysex::PS::SPLIT);
    split.unlock();
    split.setValue(QStringLiteral("90"), 15, BN{}, 0, false);     // cutoff
    split.setValue(QStringLiteral("16383"), 14, BN{}, 0, false);  // resonance
    for (quint16 s = 0; s < 3; ++s) {
      split.setValue(QStringLiteral("8192"), 3, BN{s}, 0, false);
      split.setValue(QString::number(96 + s), 4, BN{s}, 0, false);
    }
    split.setValue(QStringLiteral("480"), 48, BN{0, 2}, 0, false);
    split.setValue(QStringLiteral("12800"), 47, BN{0, 2}, 0, false);
    auto *u = qobject_cast<LayerToneOscUnitWidget *>(screen->editorUnits().at(1));
    u->initFromSplit(&split);
    auto *c = host.container();
    QCOMPARE(c->intValue(24, BN{1}, 0), 90);
    QCOMPARE(c->intValue(25, BN{1}, 0), 127);
    for (quint16 step : {0, 1, 2, 3})
      QCOMPARE(c->intValue(20, BN{1, step}, 0), 256);
    QCOMPARE(c->intValue(21, BN{1, 1}, 0), 108);           // rate 97
    QCOMPARE(c->intValue(21, BN{1, 2}, 0), 108);           // step 2 copies step 1
    QCOMPARE(c->intValue(21, BN{1, 3}, 0), 132 - 98 / 4);  // split step 2
    QCOMPARE(c->intValue(38, BN{1, 2}, 0), 16);
    QCOMPARE(c->intValue(37, BN{1, 2}, 0), 100);
    QCOMPARE(c->intValue(33, BN{1}, 0), 64);
  }

  void synchronisationKeys_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    const QString lvl = "|LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL|0";
    QTest::newRow("same step of two oscillators") << "2:1" + lvl << "4:1" + lvl << true;
    QTest::newRow("another step") << "2:1" + lvl << "2:0" + lvl << false;
    const QString cut = "|LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF|0";
    QTest::newRow("cutoff of all oscillators") << "0" + cut << "5" + cut << true;
    const QString depth = "|LAYERTONE_LAYERTONE_OSC_FILTER_ENVELOPE_DEPTH|0";
    QTest::newRow("envelope depth follows the base rule") << "1" + depth << "3" + depth << true;
  }
  void synchronisationKeys() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    LayerTonePartsSynchronizer sync(nullptr);
    QCOMPARE(sync.keyWithoutBlocks(a) == sync.keyWithoutBlocks(b), same);
  }

  void syncedOscillatorsFollowEachOther() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    auto unit = [screen](int i) { return qobject_cast<LayerToneOscUnitWidget *>(screen->editorUnits().at(i)); };
    QCOMPARE(screen->syncButtons().size(), 6);
    screen->syncButtons().at(0)->click();
    screen->syncButtons().at(2)->click();
    unit(0)->findChild<EditorPartsDial2 *>("filterCutoff")->setValue(33);
    QCOMPARE(host.container()->intValue(24, BN{2}, 0), 33);
    QVERIFY(host.container()->intValue(24, BN{1}, 0) != 33);
  }

  // Each click tells the keyboard the switch's new state (work memory).
  void initByWaveClicksTellTheKeyboard() {
    ScreenHost::Options options;
    options.emulatedKeyboard = true;
    ScreenHost host(options);
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    screen->show();
    const kiv::emu::ParameterKey where(42, kiv::lorb::sysex::PS::WORK, 0, 58, 0);
    auto *kbd = host.keyboard();
    auto *sw = screen->findChild<QAbstractButton *>("overrideFromSplit");
    sw->click();
    QVERIFY(screen->isInitByWave());
    QVERIFY(QTest::qWaitFor([&] { return kbd->hasValue(where) && kbd->value(where) == 1; }, 5000));
    sw->click();
    QVERIFY(!screen->isInitByWave());
    QVERIFY(QTest::qWaitFor([&] { return kbd->value(where) == 0; }, 5000));
  }

  // A split choice reads back the split number the keyboard gave the
  // oscillator and stores it without sending it; the keyboard's
  // "Init By Wave" (off here) shows on the switch.
  void splitChoiceReadsBackSplitNumber() {
    KeyboardScreen w;
    QVERIFY(w.install());
    auto &host = w.host;
    auto *screen = w.screen;
    w.keyboardAnswers(5, 0);
    screen->setInitByWave(true);
    auto *unit = screen->editorUnits().at(1);
    QCOMPARE(qobject_cast<LayerToneOscUnitWidget *>(unit)->oscUnitKind(), 2);
    QVERIFY(unit->findChild<QWidget *>("pronounciationKeyOffLabel")->isHidden());
    auto *split = w.splitChoice();
    host.clearWrites();
    split->setValueFromString(QStringLiteral("1: Strings"));
    QCOMPARE(host.container()->intValue(1, BN{1}, 0), 5);
    QVERIFY(host.writesOf(host.container()->makeKey(1, BN{1}, 0)).isEmpty());
    QVERIFY(!screen->isInitByWave());
  }

  // The keyboard does not answer the read-back: "Communication Error", the
  // split UI number the user chose stays and nothing else changes, the
  // switch keeps its state, and later changes are sent again.
  void splitChoiceWithoutAnswer() {
    KeyboardScreen w;
    QVERIFY(w.install());
    auto &host = w.host;
    auto *c = host.container();
    auto boxes = std::make_shared<kiv::lorb::gui::RecordingMessagePresenter>();
    boxes->defaultAnswer = QMessageBox::Ok;
    kiv::lorb::gui::MessageDialog::createInstance();
    kiv::lorb::gui::MessageDialog::setEnabled(true);
    const auto oldPresenter = kiv::lorb::gui::MessageDialog::setPresenter(boxes);
    kiv::lorb::comm::CommTiming::setReplyTimeoutMs(200);
    w.keyboardAnswers(5, 1);
    w.screen->setInitByWave(true);
    auto *split = w.splitChoice();
    c->setValue(QStringLiteral("3"), 1, BN{1}, 0, false);
    c->setValue(QStringLiteral("90"), 24, BN{1}, 0, false);
    kiv::emu::EmulatedKeyboard::Faults silent;
    silent.silent = true;
    host.keyboard()->setFaults(silent);
    host.clearWrites();
    split->setValueFromString(QStringLiteral("1: Strings"));
    host.keyboard()->setFaults(kiv::emu::EmulatedKeyboard::Faults());
    kiv::lorb::comm::CommTiming::resetDefaults();
    QTRY_COMPARE(boxes->shown.size(), 1);
    kiv::lorb::gui::MessageDialog::setPresenter(oldPresenter);
    QVERIFY(boxes->shown.first().text.contains(QStringLiteral("Communication Error")));
    QCOMPARE(c->value(2, BN{1}, 0), QStringLiteral("1: Strings"));
    QCOMPARE(c->intValue(1, BN{1}, 0), 3);
    QCOMPARE(c->intValue(24, BN{1}, 0), 90);
    QVERIFY(w.screen->isInitByWave());
    QCOMPARE(host.writes().size(), 1);
    host.clearWrites();
    w.screen->editorUnits().at(1)->findChild<EditorPartsDial2 *>("filterCutoff")->setValue(70);
    QVERIFY(host.expectSent(c->makeKey(24, BN{1}, 0), 70));
  }

  // The split selector's reload (under the reload's lock): a stored name
  // it lists is shown and nothing is written; a stored value it lacks shows
  // the entry named for the oscillator's split number; a selector with no
  // entries at all (the built-in split list is empty) shows the stored
  // value as it is, writes nothing and the set keeps it.
  void splitSelectorRepair_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    const QStringList two{"Piano", "Strings"};
    QTest::newRow("listed") << two << "Strings" << "Strings";
    QTest::newRow("not listed") << two << "9" << "Piano";
    QTest::newRow("no entries") << QStringList() << "9" << "9";
    QTest::newRow("no entries, 7") << QStringList() << "7" << "7";
  }
  void splitSelectorRepair() {
    QFETCH(QStringList, entries);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    auto *unit = screen->editorUnits().at(1);
    auto *part = dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>("splitUiNumber"));
    c->lock();
    kiv::ted::data::PsItemStringTable::registerList(9, 2, entries,
                                                    entries.isEmpty() ? QList<int>() : QList<int>{0, 1});
    part->setValueTextList(entries);
    c->unlock();
    c->setValue(stored, 2, BN{1}, 0, false);
    host.clearWrites();
    bool thrown = false;
    try {
      unit->reloadPartIfRegistered(part);
    } catch (...) {
      thrown = true;
    }
    const QString text = qobject_cast<QComboBox *>(part->widget())->currentText();
    kiv::ted::data::PsItemStringTable::registerList(9, 2, {}, {});
    QVERIFY(!thrown);
    QCOMPARE(text, shown);
    if (stored == shown || entries.isEmpty())
      QVERIFY(host.expectNothingSent());
    if (entries.isEmpty())
      QCOMPARE(c->value(2, BN{1}, 0), stored);
  }

  // With the keyboard's "Init By Wave" on, the split number read back picks
  // the table row (row 1: the integers 1 to 39) that refills the
  // oscillator's filter, pitch and envelopes; nothing of it is sent, the
  // switch shows on, and one undo takes the split and its parts back.
  void splitChoiceWithInitByWaveFillsFromTable() {
    KeyboardScreen w;
    QVERIFY(w.install());
    auto &host = w.host;
    auto *screen = w.screen;
    w.keyboardAnswers(1, 1);
    auto *c = host.container();
    auto *unit = screen->editorUnits().at(1);
    auto *split = w.splitChoice();
    c->setValue(QStringLiteral("90"), 24, BN{1}, 0, false);     // cutoff
    c->setValue(QStringLiteral("30"), 16, BN{1}, 0, false);     // fine tune
    c->setValue(QStringLiteral("50"), 38, BN{1, 3}, 0, false);  // amp time, step 3
    c->setValue(QStringLiteral("20"), 33, BN{1}, 0, false);     // pan
    c->setValue(QStringLiteral("90"), 24, BN{2}, 0, false);     // another oscillator
    const QString splitBefore = c->value(2, BN{1}, 0);
    const int undoBefore = host.undoCount();
    host.clearWrites();
    split->setValueFromString(QStringLiteral("1: Strings"));

    QCOMPARE(c->intValue(1, BN{1}, 0), 1);
    QCOMPARE(c->intValue(24, BN{1}, 0), 1);        // cutoff, column 1
    QCOMPARE(c->intValue(15, BN{1}, 0), 4);        // coarse tune, column 4
    QCOMPARE(c->intValue(16, BN{1}, 0), 5);        // fine tune, column 5
    QCOMPARE(c->intValue(38, BN{1, 3}, 0), 127);   // a rate of 29 is the longest time
    QCOMPARE(c->intValue(20, BN{1, 0}, 0), 0);     // pitch level 9, far below the centre
    QCOMPARE(c->intValue(33, BN{1}, 0), 64);       // pan and volume take their defaults
    QCOMPARE(c->intValue(32, BN{1}, 0), 100);
    QCOMPARE(c->intValue(24, BN{2}, 0), 90);
    QCOMPARE(unit->findChild<EditorPartsDial2 *>("filterCutoff")->value(), 1);
    QVERIFY(screen->isInitByWave());
    // Only the user's choice went out.
    QCOMPARE(host.writes().size(), 1);
    QCOMPARE(host.writes().first().key, c->makeKey(2, BN{1}, 0));

    QCOMPARE(host.undoCount(), undoBefore + 1);
    unit->undoCurrentData();
    QCOMPARE(c->value(2, BN{1}, 0), splitBefore);
    QCOMPARE(c->intValue(24, BN{1}, 0), 90);
    QCOMPARE(c->intValue(16, BN{1}, 0), 30);
    QCOMPARE(c->intValue(38, BN{1, 3}, 0), 50);
    // Not one of the split's parts, but the choice set it to its default:
    // the undo gives back the pan the set held before the choice.
    QCOMPARE(c->intValue(33, BN{1}, 0), 20);
  }

  // "Reload List Items" refills every control's choices: the start
  // trigger keeps its two choices and shows the stored one; the note boxes
  // keep their notes.
  void listReloadKeepsUnitChoices() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    host.container()->setValue(QStringLiteral("1"), 3, BN{2}, 0, false);
    host.clearWrites();
    screen->reloadListItems();
    screen->reload();
    QWidget *unit = screen->editorUnits().at(2);
    auto *trigger = unit->findChild<QWidget *>("pronounciationKeyOff");
    QCOMPARE(trigger->findChildren<QAbstractButton *>().size(), 2);
    QCOMPARE(dynamic_cast<EditorPartsMixin *>(trigger)->valueString(), QStringLiteral("1"));
    QCOMPARE(unit->findChild<QComboBox *>("keyRangeLow")->count(), 128);
    QVERIFY(host.expectNothingSent());
  }

  void resetWidgetTabPositionShowsFirstPage() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    auto *tabs = screen->findChild<kiv::lorb::gui::DetachableTabWidget *>("tabWidget");
    QVERIFY(tabs);
    QCOMPARE(tabs->property("ID").toString(), QString("LayerToneEdit"));
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 0);
    tabs->setCurrentIndex(2);
    QVERIFY(QMetaObject::invokeMethod(screen, "resetWidgetTabPosition"));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(0), QString(" LayerTone "));
    QCOMPARE(tabs->currentWidget()->objectName(), QString("tabLayerTone"));
  }

  void lfoWaveSelectors() {
    KeyboardScreen w;
    QVERIFY(w.install());
    QVERIFY(vqtest::lfoWaveSelectorsFollowContainer(w.host, w.screen, 49, 56));
  }

  // The oscillator's split number (item 1) takes the names of the preset
  // SPLIT sets.
  void splitNumberNamesThePresetSplitSets() {
    using kiv::ted::data::ToneEditorSettings;
    QTemporaryDir dir;
    ToneEditorSettings *settings = ToneEditorSettings::create(dir.filePath("s.ini"));
    QFile list(dir.filePath("splits.lst"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("Grand Soft\nStrings Wide\n");
    list.close();
    settings->setValue(ToneEditorSettings::categoryKey(kiv::lorb::sysex::PS::SPLIT, 1),
                       list.fileName());
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    const QStringList names = kiv::ted::data::PsItemStringTable::names(9, 1);
    ToneEditorSettings::install(new ToneEditorSettings(QString(), false));
    QCOMPARE(names, (QStringList{"Grand Soft", "Strings Wide"}));
    QCOMPARE(host.container()->valueStringForKey(host.container()->makeKey(1, BN{3}, 0), 1),
             QString("Strings Wide"));
  }

  void initByWaveSwitchOnlyShows() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    // The same lamp switch as the pitch locks, bound to nothing.
    auto *sw = screen->findChild<QWidget *>("overrideFromSplit");
    QVERIFY(qobject_cast<EditorPartsIlluminatedSwitchButton *>(sw));
    QVERIFY(!dynamic_cast<EditorPartsMixin *>(sw)->isBound());
    QVERIFY(!screen->isInitByWave());
    host.clearWrites();
    screen->setInitByWave(true);
    QVERIFY(screen->isInitByWave());
    QVERIFY(host.expectNothingSent());
  }

  void rendersLoadedLayerTone() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    for (int o = 0; o < 6; ++o) {
      c->setValue(QString::number(o < 3 ? 1 : 0), 0, BN{quint16(o)}, 0, false);
      c->setValue(QString::number(60 + 10 * o), 24, BN{quint16(o)}, 0, false);
      c->setValue(QString::number(20 * o), 33, BN{quint16(o)}, 0, false);
      c->setValue(QString::number(7 + o), 2, BN{quint16(o)}, 0, false); // split boxes show 7..12
      for (int s = 0; s < 7; ++s) {
        c->setValue(QString::number(100 - 12 * s), 37, BN{quint16(o), quint16(s)}, 0, false);
        c->setValue(QString::number(10 + 8 * s), 38, BN{quint16(o), quint16(s)}, 0, false);
      }
    }
    c->setValue(QStringLiteral("110"), 45, BN{}, 0, false);
    c->setValue(QStringLiteral("Tri"), 49, BN{}, 0, false);
    c->setValue(QStringLiteral("SawDown"), 56, BN{}, 0, false);
    c->setValue(QStringLiteral("90"), 57, BN{}, 0, false);
    screen->reload();
    screen->toggleAmpEnvelopes();
    screen->resize(1400, 900);
    vqtest::shoot(*screen, QStringLiteral("layertone-editor"));
    // The LFO page with its two wave selectors.
    screen->findChild<QTabWidget *>("tabWidget")->setCurrentIndex(2);
    vqtest::shoot(*screen, QStringLiteral("layertone-lfo"));
  }
};

VQ_TEST_MAIN(TestLayerToneEditor)
#include "tst_layertoneeditor.moc"
