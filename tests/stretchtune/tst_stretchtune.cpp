// The stretch-tune screens: key names and curve geometry, the Tuning fader
// on one or both layers, re-targeting without writes, the copies between
// blocks, the on-screen keyboard choosing the key, and the edit mode.

#include "tests/emu/emulatedkeyboard.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/stretchtune/stretchtuneeditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSet>

#include <limits>
#include <memory>

using namespace kiv::ted::gui;
using kiv::lorb::sysex::BlockNumber;

namespace {

// Looks through the whole widget tree under screen by object name and aborts the run with that
// name if nothing of type T matches. Callers can therefore use the result without a null check.
template <class T> T *child(QWidget *screen, const char *name) {
  T *w = screen->findChild<T *>(QLatin1String(name));
  if (!w)
    qFatal("no widget %s", name);
  return w;
}

// Builds the container key of one tuning. Layer and split count from 0 here while the widget names
// count from 1, so tuneKey(host, 1, 2, 40) belongs to the buttons layer2 and split3, key index 40.
QString tuneKey(vqtest::ScreenHost &host, int layer, int split, int key) {
  return host.container()->makeKey(0, BlockNumber{quint16(layer), quint16(split)}, uint(key));
}

} // namespace

// Qt Test runs these slots in the order they are declared, which is what keeps editMode first;
// moving a slot changes the run order. A slot ending in _data fills the table of rows for the slot
// that has the same name without the suffix.
class TstStretchTune : public QObject {
  Q_OBJECT
private slots:
  // First: the process-wide communicator then finds the emulated keyboard.
  void editMode();
  void keyNames();
  void curveGeometry_data();
  void curveGeometry();
  void setUpSelectsFirstKey();
  void storedTuningsHeldToRange_data();
  void storedTuningsHeldToRange();
  void tuningOnOneOrBothLayers_data();
  void tuningOnOneOrBothLayers();
  void oneUndoStepPerEditOfSeveralBlocks_data();
  void oneUndoStepPerEditOfSeveralBlocks();
  void retargetingWritesNothing();
  void copies();
  void keyboardChoosesKey();
  void toneScreen();
  void pictures();
};

// The list starts at A 0 and the octave number steps up at C, not at A: index 3 is the first key
// of octave 1, and index 87 = 3 + 7 * 12 is C 8. One-letter names are padded with a second space,
// so they line up with names such as Bb and F#.
void TstStretchTune::keyNames() {
  const QStringList names = pianoKeyNames();
  QCOMPARE(names.size(), 88);
  QCOMPARE(names.at(0), QString("A  0"));
  QCOMPARE(names.at(1), QString("Bb 0"));
  QCOMPARE(names.at(3), QString("C  1"));
  QCOMPARE(names.at(9), QString("F# 1"));
  QCOMPARE(names.at(11), QString("Ab 1"));
  QCOMPARE(names.at(87), QString("C  8"));
  // A second call must give the same list, neither appended to nor rebuilt differently.
  QCOMPARE(pianoKeyNames(), names);
}

// The expected y follows 60 - (value - 512) * 120 / range for a widget 120 high: the window is
// centred on 512 and larger values lie higher. With range 256, a value of 640 gives 60 - 128 * 120
// / 256 = 0, the top edge, and 384 gives 120, the bottom.
void TstStretchTune::curveGeometry_data() {
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("range");
  QTest::addColumn<int>("y");
  QTest::newRow("middle, full") << 512 << 1024 << 60;
  QTest::newRow("middle, 25%") << 512 << 256 << 60;
  QTest::newRow("top, 25%") << 640 << 256 << 0;
  QTest::newRow("bottom, 25%") << 384 << 256 << 120;
  QTest::newRow("top, full") << 1024 << 1024 << 0;
  QTest::newRow("top, 50%") << 768 << 512 << 0;
  // Far outside the window: drawn far outside the widget, never wrapped round.
  QTest::newRow("20000000, full") << 20000000 << 1024 << -2343630;
  QTest::newRow("-20000000, full") << -20000000 << 1024 << 2343870;
  // Here (value - 512) * 120 is about -2.6e11, far beyond 32 bits, so the product has to be formed
  // in a wider type. Divided by 256 it is -1006633200, and 60 minus that gives the expected
  // 1006633260.
  QTest::newRow("int min, 25%") << std::numeric_limits<int>::min() << 256 << 1006633260;
  // The quotient is 1006632719.53; its fraction is dropped before it is taken from 60, giving
  // -1006632659.
  QTest::newRow("int max, 25%") << std::numeric_limits<int>::max() << 256 << -1006632659;
}

void TstStretchTune::curveGeometry() {
  QFETCH(int, value);
  QFETCH(int, range);
  QTEST(StretchTuneGraphWidget::valueY(value, range, 120), "y");
  // White keys are 16 wide and keyX gives their centre, so B0, the second white key, is at 16 + 8
  // = 24. A black key sits on the border between its white neighbours, hence 16 for B flat 0. Key
  // 87 is the 52nd white key, index 51.
  QCOMPARE(StretchTuneGraphWidget::keyX(1, 16), 16); // B flat 0, a black key
  QCOMPARE(StretchTuneGraphWidget::keyX(2, 16), 24); // B0, a white key
  QCOMPARE(StretchTuneGraphWidget::keyX(87, 16), 51 * 16 + 8);
}

// A set can hold any number as a key's tuning; the curve draws it as the
// Tuning control shows it, held to the item's 0..1023.
void TstStretchTune::storedTuningsHeldToRange_data() {
  QTest::addColumn<bool>("tone");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<int>("drawn");
  // Both screens get the same rows, since both must hold a stored tuning to the same limits.
  for (bool tone : {false, true}) {
    const char *screen = tone ? "tone" : "stretch";
    QTest::addRow("%s 20000000", screen) << tone << "20000000" << 1023;
    QTest::addRow("%s -20000000", screen) << tone << "-20000000" << 0;
    QTest::addRow("%s int min", screen) << tone << "-2147483648" << 0;
    // This text does not fit an int, yet it must end at the upper limit. A plain conversion to int
    // that fails with 0 would draw the key at the bottom instead.
    QTest::addRow("%s beyond int", screen) << tone << "99999999999" << 1023;
    QTest::addRow("%s 700", screen) << tone << "700" << 700;
    // Text that is no number counts as 0, not as the default 512 that a key without a stored value
    // shows.
    QTest::addRow("%s no number", screen) << tone << "abc" << 0;
  }
}

void TstStretchTune::storedTuningsHeldToRange() {
  QFETCH(bool, tone);
  QFETCH(QString, stored);
  QFETCH(int, drawn);
  vqtest::ScreenHost host;
  AbstractStretchTuneEditorWidget *screen =
      tone ? static_cast<AbstractStretchTuneEditorWidget *>(new ToneStretchTuneEditorWidget)
           : new StretchTuneEditorWidget;
  QVERIFY(host.install(screen));
  // The tone screen's tunings have no layer or split, so its block number is empty and its value
  // comes back in slot 0. The stretch screen is tested on layer index 1, split 0, whose value
  // comes back in slot 1, so a mix-up of the two layers would show.
  const BlockNumber blocks = tone ? BlockNumber() : BlockNumber{1, 0};
  host.container()->setValue(stored, 0, blocks, 5, false);
  int values[2] = {0, 0};
  screen->keyTuneValues(5, values);
  QCOMPARE(values[tone ? 0 : 1], drawn);
  // The curve with that key, in the narrowest window.
  screen->show();
  // Index 2 is the window of 256, where the limits 0 and 1023 both fall outside the visible part.
  // Grabbing the widget forces a paint with such a value, and painting must not write anything
  // back.
  child<QComboBox>(screen, "rangeMode")->setCurrentIndex(2);
  QVERIFY(!screen->grab().isNull());
  QVERIFY(host.writes().isEmpty());
}

// Filling the combo box and choosing the first key during set-up must not count as edits. With
// nothing stored, the fader shows the default 512 and the write list stays empty.
void TstStretchTune::setUpSelectsFirstKey() {
  vqtest::ScreenHost host;
  auto *screen = new StretchTuneEditorWidget;
  QVERIFY(host.install(screen));
  QCOMPARE(child<QComboBox>(screen, "keyNumber")->currentIndex(), 0);
  QCOMPARE(child<QComboBox>(screen, "keyNumber")->count(), 88);
  QCOMPARE(screen->keyNum(), 0);
  QCOMPARE(screen->range(), 1024);
  QCOMPARE(screen->tuning()->value(), quint64(512));
  QCOMPARE(screen->layerNum(), 0);
  QCOMPARE(screen->splitNum(), 0);
  QVERIFY(host.writes().isEmpty());
}

void TstStretchTune::tuningOnOneOrBothLayers_data() {
  QTest::addColumn<bool>("both");
  QTest::newRow("selected layer") << false;
  QTest::newRow("1 and 2") << true;
}

void TstStretchTune::tuningOnOneOrBothLayers() {
  QFETCH(bool, both);
  vqtest::ScreenHost host;
  auto *screen = new StretchTuneEditorWidget;
  QVERIFY(host.install(screen));
  // isVisible is false for children of a window that is not shown, so the visibility checks below
  // need this.
  screen->show();
  child<QRadioButton>(screen, "layer2")->click();
  child<QRadioButton>(screen, "split3")->click();
  child<QCheckBox>(screen, "layer1and2")->setChecked(both);
  QCOMPARE(child<QRadioButton>(screen, "layer1")->isVisible(), !both);
  QCOMPARE(child<QWidget>(screen, "copy_to_one_widget")->isVisible(), !both);
  child<QComboBox>(screen, "keyNumber")->setCurrentIndex(40);
  // Cleared after the layer, split and key are chosen, so that what is counted below comes from
  // the fader alone.
  host.clearWrites();
  screen->tuning()->setValue(600);
  // Layer 2 is the chosen one, yet with both layers ticked layer 0 must still be written first.
  // The two writes together make a single undo step.
  const QList<vqtest::SentWrite> writes = host.writes();
  if (both) {
    QCOMPARE(writes.size(), 2);
    QCOMPARE(writes.at(0).key, tuneKey(host, 0, 2, 40)); // layer 0 first
    QCOMPARE(writes.at(1).key, tuneKey(host, 1, 2, 40));
  } else {
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).key, tuneKey(host, 1, 2, 40));
  }
  QCOMPARE(writes.last().value, 600);
  QVERIFY(host.expectUndoCount(1));
  // Unchecked again, the earlier layer is still the chosen one.
  child<QCheckBox>(screen, "layer1and2")->setChecked(false);
  QVERIFY(child<QRadioButton>(screen, "layer2")->isChecked());
  QCOMPARE(screen->layerNum(), 1);
}

// An edit that reaches several blocks is one undo step: a Tuning value
// typed with "1 and 2" ticked (layer 1 or layer 2 chosen before) and the two
// curve copies.  One undo puts back every value the edit wrote, in the set
// and on the keyboard, and the fader and the curve show it; an older edit
// stays until the next undo; redo writes the edit again.
void TstStretchTune::oneUndoStepPerEditOfSeveralBlocks_data() {
  QTest::addColumn<QString>("edit");
  QTest::newRow("1 and 2, layer 1 chosen") << "layer1";
  QTest::newRow("1 and 2, layer 2 chosen") << "layer2";
  QTest::newRow("1 and 2, fader dragged") << "layer1 drag";
  QTest::newRow("copy to all") << "copybutton1";
  QTest::newRow("copy to one") << "copybutton2";
}

void TstStretchTune::oneUndoStepPerEditOfSeveralBlocks() {
  QFETCH(QString, edit);
  vqtest::ScreenHost host({/*emulatedKeyboard*/ true});
  auto *screen = new StretchTuneEditorWidget;
  QVERIFY(host.install(screen));
  kiv::ted::data::PsDataContainer *c = host.container();
  screen->show();
  // The older edit: key 5 of layer 1, split 1.
  child<QComboBox>(screen, "keyNumber")->setCurrentIndex(5);
  screen->tuning()->setValue(600);
  QVERIFY(host.expectUndoCount(1));
  // Stored without sending and without an undo step, which is why the count is 2 after the edit
  // below: the older edit and the edit under test.
  c->setValue("300", 0, BlockNumber{1, 2}, 0, false); // a copy source that differs
  // Takes a snapshot of all 2 * 4 * 88 = 704 tunings. Comparing whole snapshots also catches an
  // undo or redo that touches a block the edit should have left alone.
  auto curve = [&] {
    QMap<QString, QString> all;
    for (int layer = 0; layer < 2; ++layer)
      for (int split = 0; split < 4; ++split)
        for (int key = 0; key < 88; ++key)
          all.insert(tuneKey(host, layer, split, key),
                     c->value(0, BlockNumber{quint16(layer), quint16(split)}, uint(key)));
    return all;
  };
  const QMap<QString, QString> before = curve();

  child<QComboBox>(screen, "keyNumber")->setCurrentIndex(0);
  if (edit.startsWith("layer")) {
    // The first word of the row's name is the radio button to click; "layer1 drag" gives layer1.
    child<QRadioButton>(screen, qPrintable(edit.section(' ', 0, 0)))->click();
    child<QCheckBox>(screen, "layer1and2")->setChecked(true);
    host.clearWrites();
    if (edit.endsWith("drag")) {
      // Five announced moves, each written to both layers, then the release.
      SimpleFader *fader = screen->tuning();
      // The fader keeps the clock function beyond this block, so the counter is owned by the
      // function through a shared pointer. Each reading advances it by 50, more than the announce
      // interval of 20, so no move is held back as too early.
      auto now = std::make_shared<qint64>(0);
      fader->setClock([now] { return *now += 50; });
      fader->setAnnounceInterval(20);
      fader->setDragLength(100);
      QWidget *tracker = fader->tracker();
      const QPoint start = tracker->rect().center();
      QTest::mousePress(tracker, Qt::LeftButton, Qt::NoModifier, start);
      for (int i = 1; i <= 5; ++i) {
        const QPoint at = start + QPoint(i * 2, 0);
        // In a move event the button that caused it is none, while the held buttons include the
        // left one; that is how Qt describes a drag.
        QMouseEvent move(QEvent::MouseMove, at, tracker->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tracker, &move);
      }
      QTest::mouseRelease(tracker, Qt::LeftButton, Qt::NoModifier, start + QPoint(10, 0));
      QVERIFY(c->value(0, BlockNumber{0, 0}, 0) != QString("512"));
      QCOMPARE(c->value(0, BlockNumber{1, 0}, 0), c->value(0, BlockNumber{0, 0}, 0));
    } else {
      // Selecting the old text first makes the typed digits replace it, and Return commits the
      // entry.
      SimpleFaderLineEdit *typed = screen->tuning()->lineEdit();
      typed->setFocus();
      typed->selectAll();
      QTest::keyClicks(typed, "800");
      QTest::keyClick(typed, Qt::Key_Return);
      QVERIFY(host.expectSent(tuneKey(host, 0, 0, 0), 800));
      QVERIFY(host.expectSent(tuneKey(host, 1, 0, 0), 800));
    }
  } else {
    // For copybutton2 the boxes numbered 2 name the source and those numbered 3 the target, which
    // still stands at layer 1, split 1. Both copies therefore bring the 300 to block 0, 0.
    child<QComboBox>(screen, "copyLayer1")->setCurrentIndex(1);
    child<QComboBox>(screen, "copySplit1")->setCurrentIndex(2);
    child<QComboBox>(screen, "copyLayer2")->setCurrentIndex(1);
    child<QComboBox>(screen, "copySplit2")->setCurrentIndex(2);
    host.clearWrites();
    child<QPushButton>(screen, qPrintable(edit))->click();
    QVERIFY(host.expectStored(tuneKey(host, 0, 0, 0), "300"));
  }
  const QMap<QString, QString> after = curve();
  QVERIFY(after != before);
  QList<QString> changed;
  for (const vqtest::SentWrite &w : host.writes())
    changed << w.key;
  QVERIFY(host.expectUndoCount(2));

  // From here the write list holds just what the undo sends, to be compared with the keys the edit
  // wrote.
  host.clearWrites();
  screen->undoCurrentData();
  QCOMPARE(curve(), before);
  // Every value the edit wrote goes back to the keyboard.
  QList<QString> restored;
  for (const vqtest::SentWrite &w : host.writes())
    restored << w.key;
  QCOMPARE(QSet<QString>(restored.begin(), restored.end()),
           QSet<QString>(changed.begin(), changed.end()));
  QVERIFY(host.expectSent(tuneKey(host, 0, 0, 0), 512));
  if (edit.startsWith("layer"))
    QVERIFY(host.expectSent(tuneKey(host, 1, 0, 0), 512));
  // A drag writes the same two keys again and again, so the edit's list holds repeats. The undo
  // must send one value for each key, not replay the intermediate ones.
  QSet<QString> distinct(changed.begin(), changed.end());
  QCOMPARE(restored.size(), distinct.size()); // each written key goes back once
  QCOMPARE(screen->tuning()->value(), quint64(512));
  int values[2] = {0, 0};
  screen->keyTuneValues(0, values);
  QCOMPARE(values[0], 512);
  QCOMPARE(values[1], 512);
  QVERIFY(host.expectUndoCount(1));
  QCOMPARE(c->value(0, BlockNumber{0, 0}, 5), QString("600")); // the older edit stays

  screen->redoCurrentData();
  QCOMPARE(curve(), after);
  // Redo must have put the edit back as one step: the first undo removes it and the second reaches
  // the older edit, leaving key 5 at its default.
  screen->undoCurrentData();
  screen->undoCurrentData(); // the older edit
  QCOMPARE(c->value(0, BlockNumber{0, 0}, 5), QString("512"));
  QVERIFY(host.expectUndoCount(0));
}

void TstStretchTune::retargetingWritesNothing() {
  vqtest::ScreenHost host;
  auto *screen = new StretchTuneEditorWidget;
  QVERIFY(host.install(screen));
  // A value other than the default at key 5 makes the fader really move when that key is chosen.
  // If the move were taken for an edit, both layers would be written, and layer 1 would gain an
  // item it never had.
  host.container()->setValue("700", 0, BlockNumber{0, 0}, 5, false);
  child<QCheckBox>(screen, "layer1and2")->setChecked(true);
  host.clearWrites();
  child<QComboBox>(screen, "keyNumber")->setCurrentIndex(5);
  QCOMPARE(screen->tuning()->value(), quint64(700));
  child<QRadioButton>(screen, "split2")->click();
  child<QComboBox>(child<QWidget>(screen, "frame"), "rangeMode")->setCurrentIndex(2);
  QCOMPARE(screen->range(), 256);
  QVERIFY(host.writes().isEmpty());
  QVERIFY(!host.container()->containsItem(0, BlockNumber{1, 0}, 5));
}

void TstStretchTune::copies() {
  vqtest::ScreenHost host;
  auto *screen = new StretchTuneEditorWidget;
  QVERIFY(host.install(screen));
  host.container()->setValue("300", 0, BlockNumber{1, 2}, 10, false);
  host.container()->setValue("900", 0, BlockNumber{0, 0}, 10, false);
  child<QComboBox>(screen, "keyNumber")->setCurrentIndex(10);
  QCOMPARE(screen->tuning()->value(), quint64(900));
  child<QComboBox>(screen, "copyLayer1")->setCurrentIndex(1);
  child<QComboBox>(screen, "copySplit1")->setCurrentIndex(2);
  host.clearWrites();
  child<QPushButton>(screen, "copybutton1")->click();
  // There are eight blocks, two layers of four splits, and the source is skipped: 7 * 88 = 616
  // writes.
  QCOMPARE(host.writes().size(), 7 * 88);
  QVERIFY(host.writesOf(tuneKey(host, 1, 2, 10)).isEmpty());
  QVERIFY(host.expectStored(tuneKey(host, 0, 0, 10), "300"));
  QVERIFY(host.expectStored(tuneKey(host, 0, 3, 87), "512")); // never written: the default
  QCOMPARE(screen->tuning()->value(), quint64(300));          // reloaded

  host.clearWrites();
  child<QComboBox>(screen, "copyLayer2")->setCurrentIndex(1);
  child<QComboBox>(screen, "copyLayer3")->setCurrentIndex(1);
  child<QPushButton>(screen, "copybutton2")->click();
  QVERIFY(host.writes().isEmpty()); // the same block: nothing to copy
  child<QComboBox>(screen, "copySplit3")->setCurrentIndex(3);
  child<QPushButton>(screen, "copybutton2")->click();
  // After the copy to all, source and target already hold equal values, yet all 88 keys are
  // written: a copy does not leave out unchanged values.
  QCOMPARE(host.writes().size(), 88);
}

void TstStretchTune::keyboardChoosesKey() {
  vqtest::ScreenHost host;
  auto *screen = new StretchTuneEditorWidget;
  QVERIFY(host.install(screen));
  screen->show();
  StretchTuneKeyWidget *keyboard = screen->keyUnit()->keyboard();
  QTest::mouseClick(keyboard, Qt::LeftButton, {}, QPoint(24, 55)); // B0, below the black keys
  QCOMPARE(screen->keyNum(), 2);
  QCOMPARE(child<QComboBox>(screen, "keyNumber")->currentIndex(), 2);
  QCOMPARE(keyboard->currentKey(), 2);
  // PSINDEX is the key index the fader is bound to, so this shows that the next edit would go to
  // the clicked key and not just that the display followed.
  QCOMPARE(screen->tuning()->widget()->property("PSINDEX").toInt(), 2);
  child<QComboBox>(screen, "keyNumber")->setCurrentIndex(7);
  QCOMPARE(screen->keyNum(), 7);
  QCOMPARE(keyboard->currentKey(), 2); // the highlight follows clicks only
  QVERIFY(host.writes().isEmpty());
}

void TstStretchTune::toneScreen() {
  vqtest::ScreenHost host;
  auto *screen = new ToneStretchTuneEditorWidget;
  QVERIFY(host.install(screen));
  QCOMPARE(int(screen->psCategory()), int(kiv::lorb::sysex::PS::TONESTRETCHTUNE));
  int values[2] = {0, 0};
  QCOMPARE(screen->keyTuneValues(3, values), -1);
  QCOMPARE(values[0], 512);
  // The area that holds the layer and split controls on the other screen must contain no editor
  // here.
  QVERIFY(child<QWidget>(screen, "layoutLayerSplit")->findChildren<EditorWidgetBase *>().isEmpty());
  child<QComboBox>(screen, "keyNumber")->setCurrentIndex(3);
  QVERIFY(host.writes().isEmpty());
  screen->tuning()->setValue(520);
  QVERIFY(host.expectSent(host.container()->makeKey(0, {}, 3), 520));
}

void TstStretchTune::editMode() {
  vqtest::ScreenHost host({/*emulatedKeyboard*/ true});
  auto *screen = new StretchTuneEditorWidget;
  QVERIFY(host.install(screen));
  const kiv::emu::ParameterKey mode = kiv::emu::ParameterKey::system(76);
  auto *box = child<QCheckBox>(screen, "enableEditMode");
  box->setChecked(true);
  // The parameter reaches the emulated keyboard with a delay, so the check is repeated until it
  // arrives or times out. hasValue is asked first so that no value is read before one has been
  // received.
  QTRY_VERIFY(host.keyboard()->hasValue(mode) && host.keyboard()->value(mode) == 1);
  box->setChecked(false);
  QTRY_COMPARE(host.keyboard()->value(mode), quint32(0));
  // Switching the edit mode on and off is not a change of the data, so there is nothing to undo.
  QVERIFY(host.expectUndoCount(0));
}

void TstStretchTune::pictures() {
  vqtest::ScreenHost host;
  auto *screen = new StretchTuneEditorWidget;
  QVERIFY(host.install(screen));
  for (int key = 0; key < 88; ++key) {
    // Layer 1 rises from 380 at key 0 to 641 at key 87 while layer 2 falls from 600 to 426. They
    // cross at key 44, which keeps the two curves apart in the picture.
    host.container()->setValue(QString::number(512 + (key - 44) * 3), 0, BlockNumber{0, 0},
                               uint(key), false);
    host.container()->setValue(QString::number(512 - (key - 44) * 2), 0, BlockNumber{1, 0},
                               uint(key), false);
  }
  screen->show();
  // The centre of white key 23, which is key index 39 or C 4. The layers hold 497 and 522 there,
  // so the undo below has to bring back two different values.
  QTest::mouseClick(screen->keyUnit()->keyboard(), Qt::LeftButton, {}, QPoint(16 * 23 + 8, 55));
  child<QComboBox>(screen, "rangeMode")->setCurrentIndex(1);
  screen->resize(screen->minimumSizeHint()); // as the editor window sizes it
  vqtest::shoot(*screen, "stretchtune-editor");
  child<QCheckBox>(screen, "layer1and2")->setChecked(true);
  vqtest::shoot(*screen, "stretchtune-editor-both-layers");
  // Both layers raised at the chosen key, then one undo: both curves as before.
  screen->tuning()->setValue(900);
  vqtest::shoot(*screen, "stretchtune-editor-both-layers-raised");
  screen->undoCurrentData();
  vqtest::shoot(*screen, "stretchtune-editor-both-layers-undone");

  vqtest::ScreenHost toneHost;
  auto *tone = new ToneStretchTuneEditorWidget;
  QVERIFY(toneHost.install(tone));
  for (int key = 0; key < 88; ++key)
    toneHost.container()->setValue(QString::number(512 + (key % 12) * 10), 0, {}, uint(key), false);
  tone->show();
  child<QComboBox>(tone, "keyNumber")->setCurrentIndex(50);
  vqtest::shoot(*tone, "tonestretchtune-editor");
}

VQ_TEST_MAIN(TstStretchTune)
#include "tst_stretchtune.moc"
