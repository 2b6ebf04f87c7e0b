/*
 * Tests the SPLIT screen, its wave split editor and the editor's units against a host that holds
 * the stored values and records the writes sent out. The usual path is to install a new screen in
 * a new host, put values straight into the container, act on widgets found by object name, and
 * read back stored values, shown values or writes. The stored key ranges are the state that ties
 * the wave splits together: a pass derives the low keys from the high keys and pushes up high keys
 * that are too low. Tests call that pass directly after filling the container, but after a user's
 * edit it runs later from the event loop, so they wait for its result.
 */
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/psattrib.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/split/keysplitview.h"
#include "ted/gui/split/spliteditorwidget.h"
#include "ted/gui/split/wavespliteditorwidget.h"

#include <QAction>
#include <QComboBox>
#include <QSignalSpy>
#include <QGroupBox>
#include <QPushButton>

using namespace kiv::ted::gui;
using kiv::lorb::sysex::BlockNumber;

namespace {

// The search covers the children of the given widget, not the widget itself. The cast yields null
// when no child has the name or when the child found is no EditorPartsMixin.
EditorPartsMixin *part(QWidget *screen, const char *name) {
  return dynamic_cast<EditorPartsMixin *>(screen->findChild<QWidget *>(QLatin1String(name)));
}

// Gives the stored value as text, before any conversion a fader applies, so expected values are
// written as strings such as "65280". The empty default for blocks fits items without block
// levels.
QString stored(vqtest::ScreenHost &host, uint id, const BlockNumber &blocks = {}) {
  auto *c = host.container();
  return c->valueForKey(c->makeKey(int(id), blocks, 0));
}

// Wave splits count from 0 here, so 15 is the last one, which the screen titles Split 16.
int highKey(vqtest::ScreenHost &host, int split) {
  return int(host.container()->uintValue(WaveSplitKeyHigh, BlockNumber{quint16(split)}, 0));
}
// The low key is a stored item of its own. It follows a changed high key only after the pass has
// run, which is why tests wait for it after an edit.
int lowKey(vqtest::ScreenHost &host, int split) {
  return int(host.container()->uintValue(WaveSplitKeyLow, BlockNumber{quint16(split)}, 0));
}

} // namespace

class TestSplitScreens : public QObject {
  Q_OBJECT
private slots:

  void splitBindingTable() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    int count = 0;
    // rows() returns the start of the table and writes its length into count, so count is valid
    // only after this call.
    const BindingRow *rows = SplitEditorWidget::rows(&count);
    QVERIFY(vqtest::walkBindingTable(host, screen, rows, count));
  }

  // The 2 given to the constructor, to the expected key and to the bind context is the same wave
  // split. If they differed, the walk would look under the keys of another split.
  void unitBindingTable() {
    vqtest::ScreenHost host;
    auto *unit = new WaveSplitUnitWidget(2);
    QVERIFY(host.install(unit));
    int count = 0;
    const BindingRow *rows = WaveSplitUnitWidget::rows(&count);
    // The wave list is the WAVEPARAM preset list, which the test has not
    // loaded: the wave combo box is checked for its key only.
    QCOMPARE(unit->partKey(unit->findChild<QWidget *>("waveNumber")),
             host.container()->makeKey(31, BlockNumber{2}, 0));
    // Moving the start by one and shortening the count by one leaves out the first row, taken to
    // be the wave box. A row put in front of it would be skipped instead, and the wave box would
    // be walked.
    QVERIFY(vqtest::walkBindingTable(host, unit, rows + 1, count - 1, BindContext{{2}}));
  }

  void fineAndResonanceConversions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<uint>("id");
    // Cells must have exactly the type of their column, hence the 1u and the qint64 casts in the
    // rows below.
    QTest::addColumn<int>("storedBefore");
    QTest::addColumn<qint64>("shown");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("storedAfter");
    // The fine fader shows the stored value plus 256, with the stored value read as a signed
    // 16-bit number. Stored 0 shows 256; fader 0 means -256, stored as 65536 - 256 = 65280; fader
    // 1023 gives 767.
    QTest::newRow("cent 0") << "dcoFine" << 1u << 0 << qint64(256) << "256" << "0";
    QTest::newRow("fader 0") << "dcoFine" << 1u << 0 << qint64(256) << "0" << "65280";
    QTest::newRow("fader 1023") << "dcoFine" << 1u << 0 << qint64(256) << "1023" << "767";
    // 1000 + 256 = 1256 lies above the fader's top, so 1023 is shown. The empty set column means
    // no edit, and the stored 1000 must survive although the fader cannot show it.
    QTest::newRow("cent 1000 clamps") << "dcoFine" << 1u << 1000 << qint64(1023) << "" << "1000";
    // Resonance is shown as the stored value divided by 128 and rounded down: 200 shows 1. Setting
    // the 1 that is already shown must still store 128, so an edit may not be dropped because the
    // shown number stays the same.
    QTest::newRow("resonance 200") << "tvfFilterResonance" << 14u << 200 << qint64(1) << "1" << "128";
    // 16383 / 128 is 127 with a remainder. Without an edit the stored value must keep that
    // remainder.
    QTest::newRow("resonance top") << "tvfFilterResonance" << 14u << 16383 << qint64(127) << "" << "16383";
  }
  void fineAndResonanceConversions() {
    QFETCH(QString, control);
    QFETCH(uint, id);
    QFETCH(int, storedBefore);
    QFETCH(qint64, shown);
    QFETCH(QString, set);
    QFETCH(QString, storedAfter);
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    host.container()->setIntValue(storedBefore, int(id), {}, 0, false);
    // The value was stored past the widgets; the reload brings the faders in line with the
    // container before they are read.
    screen->reload();
    auto *fader = screen->findChild<SimpleFader *>(control);
    QCOMPARE(qint64(fader->value()), shown);
    // Rows with an empty text skip the edit, and the last comparison then proves that reloading
    // wrote no rounded or clamped value back.
    if (!set.isEmpty())
      part(screen, qPrintable(control))->setValueFromString(set);
    QCOMPARE(stored(host, id), storedAfter);
  }

  // At the screen's smallest size the filter-type boxes still show their
  // longest names whole.
  void filterTypeNamesNotClipped() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    screen->resize(screen->minimumSizeHint());
    screen->show();
    // The widths are read only once the window is exposed, because the layout for the new size has
    // to be applied first.
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    for (const char *name : {"kffFilterType", "tvfFilterType"}) {
      auto *box = screen->findChild<QComboBox *>(name);
      // sizeHint is the width the box asks for itself; a narrower box would cut its text. The name
      // is passed on to tell which of the two boxes failed.
      QVERIFY2(box->width() >= box->sizeHint().width(), name);
    }
  }

  // Each parameter group's copy takes the items its group edits: every
  // SPLIT item is stored, the group's "Copy" action is triggered and the
  // item names of the copied keys are compared.
  void groupCopiesSelectTheirItems_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("Dco") << "Dco"
                         << QStringList{"SPLIT_CENT_PER_KEY", "SPLIT_PITCH_ENV_LEVEL",
                                        "SPLIT_PITCH_ENV_RATE", "SPLIT_PITCH_KEYCENT_PITCH_CENT",
                                        "SPLIT_PITCH_KEYCENT_PITCH_KEY"};
    // The expected names are in the order of a plain sort by character code, where an underscore
    // comes after the capital letters: TOUCHDEPTH stands before TOUCH_TBL. A new item has to be
    // inserted in that order.
    QTest::newRow("Filter") << "Filter"
                            << QStringList{"SPLIT_KFF_GAIN", "SPLIT_KFF_GAIN_KEYSCALING_TBL",
                                           "SPLIT_LOOP_ENV_CONTROL_TVF_STEP_NUMBER",
                                           "SPLIT_TVF_CUTOFF", "SPLIT_TVF_CUTOFF_KEYSCALING_TBL",
                                           "SPLIT_TVF_ENV_STEP_RATE_LEVEL_LEVEL",
                                           "SPLIT_TVF_ENV_STEP_RATE_LEVEL_RATE",
                                           "SPLIT_TVF_TOUCHDEPTH", "SPLIT_TVF_TOUCH_TBL"};
    QTest::newRow("WaveSplit")
        << "WaveSplit"
        << QStringList{"SPLIT_WAVE_SPLITS_AMP_OFFSET",     "SPLIT_WAVE_SPLITS_CUTOFF_OFFSET",
                       "SPLIT_WAVE_SPLITS_GAIN_OFFSET",    "SPLIT_WAVE_SPLITS_KEY_HIGH",
                       "SPLIT_WAVE_SPLITS_KEY_LOW",        "SPLIT_WAVE_SPLITS_KFF_ENV_NUMBER",
                       "SPLIT_WAVE_SPLITS_TVA_ENV_NUMBER", "SPLIT_WAVE_SPLITS_TVF_ENV_NUMBER",
                       "SPLIT_WAVE_SPLITS_WAVE_LOOP_TYPE", "SPLIT_WAVE_SPLITS_WAVE_NUMBER",
                       "SPLIT_WAVE_SPLITS_WAVE_START_TYPE"};
    // The group name serves twice, in the action text "Copy Amp&&Tva" and as the name of the copy
    // buffer, so it needs the doubled ampersand in both places.
    QTest::newRow("Amp&&Tva")
        << "Amp&&Tva"
        << QStringList{"SPLIT_AMP_KEYSCALING_TBL", "SPLIT_AMP_TOUCHDEPTH", "SPLIT_AMP_TOUCH_TBL",
                       "SPLIT_LOOP_ENV_CONTROL_TVA_STEP_NUMBER", "SPLIT_PAN",
                       "SPLIT_TVA_DECAYRATE_KEYSCALING_TBL", "SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL",
                       "SPLIT_TVA_ENV_STEP_RATE_LEVEL_RATE", "SPLIT_TVA_TOUCH_DEPTH",
                       "SPLIT_TVA_TOUCH_TBL", "SPLIT_TVF_TVA_ATTACK_RATE_TOUCH_TBL", "SPLIT_VOLUME"};
  }
  void groupCopiesSelectTheirItems() {
    QFETCH(QString, group);
    QFETCH(QStringList, items);
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    // Each item at block 0 of each of its block levels: an instance it has.
    for (int id = 0; id <= 48; ++id) {
      BlockNumber blocks;
      // Appends one 0 for each block level: an item without levels keeps an empty block number, an
      // item with two levels gets {0, 0}.
      for (int level = 0; level < PsGetParameterAttrib(c->category, id).blockCounts.size(); ++level)
        blocks.append(0);
      // The value itself does not matter, as only names are compared. One instance per item keeps
      // its name from turning up several times in the list below, which is not cleared of
      // duplicates.
      c->setIntValue(1, id, blocks, 0, false);
    }
    QAction *copy = nullptr;
    for (QAction *a : screen->findChildren<QAction *>())
      if (a->text() == "Copy " + group)
        copy = a;
    QVERIFY(copy);
    copy->trigger();
    QStringList names;
    // The item name is the second field of a key divided by vertical bars; section counts fields
    // from 0.
    for (const auto &pair : screen->copyBufferEntry(group))
      names.append(pair.first.section('|', 1, 1));
    // Sorting makes the comparison independent of the order in which the copy collected its keys.
    names.sort();
    QCOMPARE(names, items);
  }

  // Undo of a converted fader gives back the stored value it replaced.
  void undoOfConvertedFaders_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("storedBefore");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("storedAfter");
    // 65500 is -36 as a signed 16-bit number and shows 220. Fader 0 stores 65280, and undo has to
    // bring 65500 back.
    QTest::newRow("fine") << "dcoFine" << 1u << 65500 << "0" << "65280";
    // Stored 200 shows 1, and 5 stores 5 * 128 = 640. Undo must restore 200; converting the shown
    // 1 back would give 128, so the step has to hold the stored value and not the shown one.
    QTest::newRow("resonance") << "tvfFilterResonance" << 14u << 200 << "5" << "640";
  }
  void undoOfConvertedFaders() {
    QFETCH(QString, control);
    QFETCH(uint, id);
    QFETCH(int, storedBefore);
    QFETCH(QString, set);
    QFETCH(QString, storedAfter);
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    host.container()->setIntValue(storedBefore, int(id), {}, 0, false);
    screen->reload();
    // The shown number is kept before the edit, so that after undo both the container and the
    // fader can be compared with their former state.
    const qint64 shown = qint64(screen->findChild<SimpleFader *>(control)->value());
    part(screen, qPrintable(control))->setValueFromString(set);
    QCOMPARE(stored(host, id), storedAfter);
    screen->undoCurrentData();
    QCOMPARE(stored(host, id), QString::number(storedBefore));
    QCOMPARE(qint64(screen->findChild<SimpleFader *>(control)->value()), shown);
    screen->redoCurrentData();
    QCOMPARE(stored(host, id), storedAfter);
  }

  void subEditorButtons() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    auto *kff = screen->findChild<QPushButton *>("kffEnvButton");
    auto *tva = screen->findChild<QPushButton *>("tvaEnvButton");
    QVERIFY(kff->isEnabled());
    kff->click();
    // A button is disabled while the editor it opened is visible; the button of another editor
    // stays usable.
    QVERIFY(!kff->isEnabled());
    QVERIFY(tva->isEnabled());
    // Index 1 of subEditors is the editor that kffEnvButton opens, so the order of that list
    // matters to this test.
    QVERIFY(screen->subEditors().at(1)->isVisible());
    screen->subEditors().at(1)->close();
    QVERIFY(kff->isEnabled());
  }

  void emptyContainerNormalises() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    WaveSplitEditorWidget *editor = screen->waveSplitEditor();
    // With no high key stored, a missing one counts as 127. Split 0 takes the whole range 0 to
    // 127, and the low keys after it, which would be 128, are held at 127.
    editor->normalizeKeySplits();
    QCOMPARE(lowKey(host, 0), 0);
    QCOMPARE(highKey(host, 0), 127);
    for (int j = 1; j < WaveSplitCount; ++j) {
      QCOMPARE(lowKey(host, j), 127);
      QCOMPARE(highKey(host, j), 127);
    }
    // Unlike the stored keys, the keys of the painted keyboard are not held at 127: they must rise
    // by at least one per split, so the list runs 127, 128 and on to 141. The last split is fixed
    // at 127.
    QList<int> expected{127};
    for (int j = 1; j < 15; ++j)
      expected.append(127 + j);
    expected.append(127);
    QCOMPARE(editor->keySplitView()->upperKeys, expected);
  }

  void raisingAHighKeyPushesTheNext() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    // The list already rises, so the first pass changes no high key and just fills in the low
    // keys: split 5 begins at 35 + 1 = 36.
    const int highs[16] = {10, 20, 25, 30, 35, 50, 60, 70, 80, 90, 100, 110, 115, 120, 125, 127};
    for (int j = 0; j < 16; ++j)
      host.container()->setIntValue(highs[j], WaveSplitKeyHigh, BlockNumber{quint16(j)}, 0, false);
    WaveSplitEditorWidget *editor = screen->waveSplitEditor();
    editor->normalizeKeySplits();
    QCOMPARE(lowKey(host, 5), 36);
    // The user moves wave split 3's high key to 40 (unit 3 of page 0).
    part(editor->units().at(3), "keyRangeHigh")->setValueFromString("40");
    // The edited high key is stored at once, while its neighbours follow later when the event loop
    // runs the pass.
    QCOMPARE(highKey(host, 3), 40);
    QTRY_COMPARE(lowKey(host, 4), 41); // the pass runs once the edit is done
    // The pass's own writes start no further pass.
    host.clearWrites();
    // Gives a further pass, had one been queued by the pass's own writes, the chance to run and
    // show up as a write.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(host.expectNothingSent());
    // Split 4 now starts at 41, above its old high key 35, so that key is pushed to 41. Split 5
    // then starts at 42, and as its high key 50 is still above that, the push ends there. Split 2,
    // below the edit, keeps 25.
    QCOMPARE(highKey(host, 4), 41);
    QCOMPARE(lowKey(host, 5), 42);
    QCOMPARE(highKey(host, 5), 50);
    QCOMPARE(highKey(host, 2), 25);
    // Lowering split 0 only moves split 1's low key.
    part(editor->units().at(0), "keyRangeHigh")->setValueFromString("5");
    QTRY_COMPARE(lowKey(host, 1), 6);
    QCOMPARE(highKey(host, 1), 20);
  }

  // A key range edit is one undo step: the pass's own writes record none;
  // a paste of a wave split is a step of its own.
  void undoStepsOfKeyRangesAndPaste() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    WaveSplitEditorWidget *editor = screen->waveSplitEditor();
    editor->normalizeKeySplits();
    // The count is taken after the first pass, so whatever that pass recorded is not mistaken for
    // a step of the edit.
    const int undo = host.undoCount();
    part(editor->units().at(0), "keyRangeHigh")->setValueFromString("40");
    QTRY_COMPARE(lowKey(host, 1), 41);
    QCOMPARE(host.undoCount(), undo + 1);
    host.container()->setIntValue(9, 31, BlockNumber{1}, 0, false);
    editor->units().at(1)->copyWaveSplitBlock();
    const int before = int(host.container()->uintValue(31, BlockNumber{2}, 0));
    editor->units().at(2)->pasteWaveSplitBlock();
    QCOMPARE(int(host.container()->uintValue(31, BlockNumber{2}, 0)), 9);
    // Two steps in total, one for the key range and one for the paste; storing the 9 directly and
    // copying split 1 have added none.
    QCOMPARE(host.undoCount(), undo + 2);
    // Steps come back newest first: this one takes back the paste, the next one the key range,
    // whose high key was 127 after the first pass.
    screen->undoCurrentData();
    QCOMPARE(int(host.container()->uintValue(31, BlockNumber{2}, 0)), before);
    screen->undoCurrentData();
    QCOMPARE(highKey(host, 0), 127);
  }

  // A wave split whose high key the set does not hold shows 127 on its
  // page, and turning to the page stores nothing.
  void missingHighKeyShowsTop() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    WaveSplitEditorWidget *editor = screen->waveSplitEditor();
    // Emptying the container makes sure no high key is held for split 9; the writes are cleared
    // afterwards so that just the renumbering is watched.
    host.container()->clear(false);
    host.clearWrites();
    editor->units().at(1)->setSplitNumber(9);
    QVERIFY(host.expectNothingSent());
    // The 127 on the fader is a stand-by for display. Storing it would change the set merely by
    // looking at a page.
    QVERIFY(!host.container()->containsItem(WaveSplitKeyHigh, BlockNumber{9}, 0));
    QCOMPARE(editor->units().at(1)->findChild<SimpleFader *>("keyRangeHigh")->value(), quint64(127));
  }

  // An edit of wave split 0 undone after the page was turned goes back to
  // wave split 0; the unit keeps showing the page's split.
  void undoAfterPageChange() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    // Item 32 is the one behind the freqOffset fader. Splits 0 and 4 share unit 0 on pages 0 and 1
    // and get different values, so a mix-up of the two would show.
    c->setIntValue(5, 32, BlockNumber{0}, 0, false);
    c->setIntValue(200, 32, BlockNumber{4}, 0, false);
    WaveSplitEditorWidget *editor = screen->waveSplitEditor();
    WaveSplitUnitWidget *unit = editor->units().at(0);
    auto *gain = unit->findChild<SimpleFader *>("freqOffset");
    part(unit, "freqOffset")->setValueFromString("10");
    QCOMPARE(int(c->uintValue(32, BlockNumber{0}, 0)), 10);
    // Page 1 starts at split 4, so unit 0 now stands for split 4 and shows its 200.
    editor->findChild<QComboBox *>("blockSelectComboBox")->setCurrentIndex(1);
    QCOMPARE(gain->value(), quint64(200));
    host.clearWrites();
    screen->undoCurrentData();
    // The write must carry the key of split 0, where the edit was made. An undo sent through the
    // unit's present number would overwrite the 200 of split 4.
    QVERIFY(host.expectSent(c->makeKey(32, BlockNumber{0}, 0), 5));
    QCOMPARE(host.writes().size(), 1);
    QCOMPARE(int(c->uintValue(32, BlockNumber{4}, 0)), 200);
    QCOMPARE(gain->value(), quint64(200));
  }

  // The screen's "WaveSplit" group copied from one arrangement of key
  // ranges and pasted over another gives the copied ranges back, and undo
  // of the paste gives the other arrangement back.
  void pasteOfKeyRangesKeepsThem() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    WaveSplitEditorWidget *editor = screen->waveSplitEditor();
    // Stores rising high keys with the last fixed at 127: (5, 5) gives 5, 10 up to 75, and (60, 4)
    // gives 60, 64 up to 116. As both rise, the pass leaves them as they are and only sets the low
    // keys.
    auto arrange = [&](int first, int step) {
      for (int j = 0; j < WaveSplitCount; ++j)
        c->setIntValue(j == 15 ? 127 : first + step * j, WaveSplitKeyHigh,
                       BlockNumber{quint16(j)}, 0, false);
      editor->normalizeKeySplits();
    };
    // Written as a function because QTRY_COMPARE evaluates its expression again on each try and so
    // sees the ranges change.
    auto highs = [&] {
      QList<int> list;
      for (int j = 0; j < WaveSplitCount; ++j)
        list.append(highKey(host, j));
      return list;
    };
    arrange(5, 5);
    const QList<int> copied = highs();
    // The first argument selects items by the start of their name, the second names the buffer
    // that the paste below reads.
    screen->copyMatchingKeys(QStringLiteral("SPLIT_WAVE_SPLITS_"), QStringLiteral("WaveSplit"));
    arrange(60, 4);
    const QList<int> before = highs();
    screen->pasteCopyBuffer(QStringLiteral("WaveSplit"));
    QTRY_COMPARE(highs(), copied);
    // Comparing the low keys as well shows that they were brought in line with the pasted high
    // keys. Split 0 has no split before it and is left out.
    for (int j = 1; j < WaveSplitCount; ++j)
      QCOMPARE(lowKey(host, j), copied.at(j - 1) + 1);
    // If the pass ran halfway through the undo, with split 0 back at 60 and split 1 still at 10,
    // it would push split 1 to 61. The final ranges must be the old ones.
    screen->undoCurrentData();
    QTRY_COMPARE(highs(), before);
    QCOMPARE(lowKey(host, 10), before.at(9) + 1);
  }

  // "Open Editor" on a unit's wave box asks, through the wave split
  // editor and the screen, for the wave parameter set it shows.
  void openEditorRequestReachesTheScreen() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    // The spy has to exist before the action is triggered, since it records just the signals sent
    // after its creation.
    QSignalSpy spy(screen, &EditorWidgetBase::otherEditorRequired);
    auto *wave = screen->waveSplitEditor()->units().at(2)->findChild<PsLookupComboBox *>("waveNumber");
    wave->openEditorAction()->trigger();
    // Exactly one signal is wanted: the request passes through two widgets on its way and must not
    // arrive twice. The check also makes sure that entry 0 exists for the lines below.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 14);
    QCOMPARE(spy.at(0).at(1).toString(), wave->currentText());
  }

  void pagesRenumberUnits() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    WaveSplitEditorWidget *editor = screen->waveSplitEditor();
    // Page index 3 holds splits 12 to 15, so unit 3 becomes split 3 * 4 + 3 = 15, titled Split 16
    // because titles count from 1.
    editor->findChild<QComboBox *>("blockSelectComboBox")->setCurrentIndex(3);
    WaveSplitUnitWidget *last = editor->units().at(3);
    QCOMPARE(last->findChild<QGroupBox *>("rootGroupBox")->title(), QString("Split 16"));
    // The last split has to reach 127, so its high key cannot be edited.
    QVERIFY(!last->findChild<QWidget *>("keyRangeHigh")->isEnabled());
    QCOMPARE(last->partKey(last->findChild<QWidget *>("waveNumber")),
             host.container()->makeKey(31, BlockNumber{15}, 0));
    // The same unit becomes editable again as split 14: the lock follows the split number and not
    // the unit's place on the page.
    last->setSplitNumber(14);
    QVERIFY(last->findChild<QWidget *>("keyRangeHigh")->isEnabled());
  }

  void copyPasteWaveSplit() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    WaveSplitEditorWidget *editor = screen->waveSplitEditor();
    c->setIntValue(7, 31, BlockNumber{2}, 0, false);
    c->setIntValue(60, WaveSplitKeyHigh, BlockNumber{2}, 0, false);
    WaveSplitUnitWidget *unit = editor->units().at(2);
    unit->copyWaveSplitBlock();
    // Read just before the paste, so the later comparison shows that the copied high key 60 was
    // not taken over.
    const int highBefore = highKey(host, 3);
    editor->units().at(3)->pasteWaveSplitBlock();
    // The paste carries over the wave number but leaves the key range of the target split alone,
    // which keeps the neighbouring ranges valid.
    QCOMPARE(int(c->uintValue(31, BlockNumber{3}, 0)), 7);
    QCOMPARE(highKey(host, 3), highBefore);
  }

  void shots() {
    vqtest::ScreenHost host;
    auto *screen = new SplitEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    const int highs[16] = {24, 36, 48, 55, 60, 61, 72, 84, 90, 96, 100, 104, 108, 112, 120, 127};
    for (int j = 0; j < 16; ++j) {
      c->setIntValue(highs[j], WaveSplitKeyHigh, BlockNumber{quint16(j)}, 0, false);
      c->setIntValue(j * 3, 31, BlockNumber{quint16(j)}, 0, false);
    }
    // By the conversions above, 200 shows as resonance 1 and 65500 as fine 220, so the pictures
    // show values that are not simply the stored numbers.
    c->setIntValue(200, 14, {}, 0, false);
    c->setIntValue(65500, 1, {}, 0, false);
    screen->reload();
    screen->resize(1300, 420);
    vqtest::shoot(*screen, "split-editor");
    WaveSplitEditorWidget *editor = screen->waveSplitEditor();
    // The high keys were stored directly; the pass fills in the low keys and the painted keyboard
    // before the editor's picture is taken.
    editor->normalizeKeySplits();
    editor->resize(900, 560);
    vqtest::shoot(*editor, "wave-split-editor-page1");
    editor->findChild<QComboBox *>("blockSelectComboBox")->setCurrentIndex(3);
    vqtest::shoot(*editor, "wave-split-editor-page4");
  }
};

VQ_TEST_MAIN(TestSplitScreens)
#include "tst_splitscreens.moc"
