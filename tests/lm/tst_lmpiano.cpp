// The LM piano screen with its channel and split units: the binding tables,
// the LFO rows, the key selection that writes the shown split values to the
// selected key, and the copy of one key's eight splits onto a key or a range.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/timbre/lfowaveplace.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/lm/lmpianoeditorwidget.h"
#include "ted/gui/lm/lmpianolayerwidget.h"
#include "ted/gui/lm/lmpianosplitwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kiv::ted::gui;
using kiv::lorb::sysex::BlockNumber;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// Ids of the items that sit below a channel. ChannelEnable and DamperDisable take one block, the
// channel; the items from VelocityLow on take three, channel, key and split, as splitKey() builds
// them.
enum Item {
  ChannelEnable = 4,
  DamperDisable = 5,
  VelocityLow = 9,
  VelocityHigh = 10,
  SplitNumber = 11,
  MaxLevel = 12,
  LevelDepth = 13,
  LevelCurve = 14,
};

// Searches the whole subtree by object name. qFatal ends the run when nothing matches, so callers
// may use the result without a null check. A name found on a widget of another class counts as
// missing too.
template <class T> T *child(QWidget *parent, const QString &name) {
  T *w = parent->findChild<T *>(name);
  if (!w)
    qFatal("no widget %s", qPrintable(name));
  return w;
}

// The two channel units, channel 0 first.
QList<LMPianoLayerWidget *> channels(QWidget *screen) {
  QList<LMPianoLayerWidget *> list = screen->findChildren<LMPianoLayerWidget *>();
  // findChildren() follows the object tree, which need not match the channel numbers. Sorting lets
  // the tests use at(0) and at(1) as channel 0 and channel 1.
  std::sort(list.begin(), list.end(),
            [](LMPianoLayerWidget *a, LMPianoLayerWidget *b) { return a->channel() < b->channel(); });
  return list;
}

// The block order is channel, key, split. Split 5 of key 62 in channel 1 gives a key that starts
// with "1:62:5|", the form copyAndPaste() also spells out in full.
QString splitKey(vqtest::ScreenHost &host, int id, int channel, int key, int split) {
  return host.container()->makeKey(id, BlockNumber{quint16(channel), quint16(key), quint16(split)},
                                   0);
}

// click() does nothing on a disabled button, so a test has to enable the channel first, with
// enabled() or by a reload of a stored Channel Enable.
void click(QWidget *unit, const char *button) {
  child<QPushButton>(unit, QLatin1String(button))->click();
}

// A channel's controls are usable once its Channel Enable is checked.
LMPianoLayerWidget *enabled(LMPianoLayerWidget *unit) {
  // This is a real edit: it writes the channel's ChannelEnable item. Tests that count writes
  // therefore call clearWrites() after it.
  child<QCheckBox>(unit, "layerEnable")->setChecked(true);
  return unit;
}

// Uses isHidden() because it reports the label's own hidden state. isVisible() would be false for
// each label of a screen that has not been shown, which would make the shown labels look hidden
// too.
QString labelText(QWidget *unit, const char *name) {
  auto *label = child<QLabel>(unit, QLatin1String(name));
  return label->isHidden() ? QStringLiteral("<hidden>") : label->text();
}

// Compares the item id alone and ignores the blocks, so one write to any channel, key or split is
// enough for a match.
bool anyWriteOf(const QList<vqtest::SentWrite> &writes, int id) {
  for (const auto &w : writes)
    if (w.id == id)
      return true;
  return false;
}

// A list file of `count` names made from `pattern` ("%1" the number).
QString writeNames(const QTemporaryDir &dir, const QString &file, const QString &pattern,
                   int count) {
  QStringList names;
  // Numbers are padded to two digits and count from zero: "Grand %1" with a count of 12 gives
  // "Grand 00" to "Grand 11".
  for (int n = 0; n < count; ++n)
    names << pattern.arg(n, 2, 10, QLatin1Char('0'));
  QFile f(dir.filePath(file));
  // write() returns -1 on failure. The data is flushed when f is destroyed on return, so the
  // caller gets the path of a complete list.
  if (!f.open(QIODevice::WriteOnly) || f.write((names.join('\n') + '\n').toLatin1()) < 0)
    qFatal("cannot write %s", qPrintable(f.fileName()));
  return f.fileName();
}

} // namespace

// Each test builds its own host and screen, so edits made in one do not set up another. What they
// share is the settings and name lists that initTestCase() prepares before the first of them runs.
class TstLMPiano : public QObject {
  Q_OBJECT
private slots:
  // The split numbers name twelve preset SPLIT sets, the tune tables
  // sixteen stretch-tune lists.
  void initTestCase() {
    using kiv::ted::data::ToneEditorSettings;
    // Must hold before anything is written, since the settings and both lists are created inside
    // this directory.
    QVERIFY(m_lists.isValid());
    ToneEditorSettings *settings = ToneEditorSettings::create(m_lists.filePath("te.ini"));
    settings->setValue(ToneEditorSettings::categoryKey(PS::SPLIT, 1),
                       writeNames(m_lists, "split.lst", "Grand %1", 12));
    settings->setValue("StretchTuneListPath", writeNames(m_lists, "tune.lst", "Tune %1", 16));
    // The built-in table and LFO wave lists.
    settings->setValue("TableListPath", QString());
    settings->setValue("LfoWaveListPath", QString());
  }
  void bindingTables();
  void structure();
  void newChannelUnit();
  void defaultsShown();
  void lfoRows_data();
  void lfoRows();
  void waveSelectors();
  void channelEnable();
  void keySelection_data();
  void keySelection();
  void keySelectionWritesShownValues();
  void undoAfterKeyChange();
  void copyAndPaste();
  void pasteBeforeCopyRefused();
  void copyStoreShared();
  void pasteRegion_data();
  void pasteRegion();
  void regionBounds();
  void copyOfEmptyKeyPastesNothing();
  void damperDisableNeverWritten();
  void pictures();

private:
  // A member rather than a local of initTestCase(), because the directory is deleted with this
  // object while the settings keep naming the lists in it for the whole run.
  QTemporaryDir m_lists;
};

// Walks the three binding tables: the screen's without blocks, a channel unit's with the channel,
// and a split unit's with channel, key and split.
void TstLMPiano::bindingTables() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  int count = 0;
  const BindingRow *rows = LMPianoEditorWidget::rows(&count);
  QVERIFY(vqtest::walkBindingTable(host, screen, rows, count));
  // Channel 1, key 60 and split 5 are all nonzero, so a block that was left at zero would not
  // match the expected key.
  LMPianoLayerWidget *channel1 = channels(screen).at(1);
  rows = LMPianoLayerWidget::rows(&count);
  QVERIFY(vqtest::walkBindingTable(host, channel1, rows, count, BindContext{{1}}));
  // A new unit points its splits at key 0. The key has to move to 60 before the walk, because the
  // context below expects 60 as the second block.
  channel1->setCurrentKey(60);
  rows = LMPianoSplitWidget::rows(&count);
  QVERIFY(vqtest::walkBindingTable(host, channel1->splitWidgets().at(5), rows, count,
                                   BindContext{{1, 60, 5}}));
}

// Checks category, titles and placement of the units, and that building the screen writes nothing.
void TstLMPiano::structure() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  QCOMPARE(int(screen->psCategory()), 7);
  const QList<LMPianoLayerWidget *> units = channels(screen);
  QCOMPARE(units.size(), 2);
  QCOMPARE(units[0]->findChild<QGroupBox *>("layerGroupBox")->title(), QString("Channel 0"));
  QCOMPARE(units[1]->findChild<QGroupBox *>("layerGroupBox")->title(), QString("Channel 1"));
  auto *panel = child<QWidget>(screen, "layerPanel");
  QCOMPARE(panel->layout()->indexOf(units[0]), 0);
  QCOMPARE(panel->layout()->indexOf(units[1]), 1);
  for (LMPianoLayerWidget *unit : units) {
    QCOMPARE(int(unit->psCategory()), 7);
    const QList<LMPianoSplitWidget *> splits = unit->splitWidgets();
    QCOMPARE(splits.size(), 8);
    auto *grid = qobject_cast<QGridLayout *>(child<QWidget>(unit, "splitPanel")->layout());
    QVERIFY(grid);
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(int(splits[i]->psCategory()), 7);
      // Split titles count from one while channel titles count from zero: the split at index 5 is
      // titled "Split 6".
      QCOMPARE(splits[i]->findChild<QGroupBox *>("groupBox")->title(),
               QString("Split %1").arg(i + 1));
      int row = -1, column = -1, rs = 0, cs = 0;
      grid->getItemPosition(grid->indexOf(splits[i]), &row, &column, &rs, &cs);
      // Two rows of four: split 5 belongs in row 5 / 4 = 1 and column 5 % 4 = 1.
      QCOMPARE(row, i / 4);
      QCOMPARE(column, i % 4);
      // One control per split is enough to show that the unit was given its own channel and split
      // blocks and starts at key 0.
      QCOMPARE(screen->partKey(child<QWidget>(splits[i], "depth")),
               splitKey(host, LevelDepth, unit->channel(), 0, i));
    }
  }
  QVERIFY(host.writes().isEmpty());
}

// The state before any edit: key 0 selected everywhere, the channel's controls disabled and the
// five status labels hidden.
void TstLMPiano::newChannelUnit() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  for (LMPianoLayerWidget *unit : channels(screen)) {
    QCOMPARE(child<SimpleFader>(unit, "keySelectFader")->value(), quint64(0));
    for (const char *box :
         {"keySelectComboBox", "regionLowKeySelectComboBox", "regionHighKeySelectComboBox"}) {
      // One entry for each key from 0 to 127; key 0 is named "C -1".
      QCOMPARE(child<QComboBox>(unit, box)->count(), 128);
      QCOMPARE(child<QComboBox>(unit, box)->currentText(), QString("C -1"));
    }
    QVERIFY(!child<QGroupBox>(unit, "layerGroupBox")->isEnabled());
    // The check box stays usable while the group box is disabled. A disabled parent would disable
    // it as well, so it cannot be a child of that box, or the channel could not be switched on.
    QVERIFY(child<QCheckBox>(unit, "layerEnable")->isEnabled());
    for (const char *label :
         {"cpPreResourceLabel", "cpResourceLabel", "cpPreDestLabel", "cpDestLabel", "errMsgLabel"})
      QCOMPARE(labelText(unit, label), QString("<hidden>"));
  }
}

// Nothing is stored here, so the controls show the defaults of their items. Note that velocityLow
// shows 127, not 0.
void TstLMPiano::defaultsShown() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  QCOMPARE(child<SimpleFader>(screen, "semitone")->value(), quint64(64));
  QCOMPARE(child<SimpleFader>(screen, "lfoVibModDepth")->value(), quint64(72));
  QCOMPARE(child<SimpleFader>(screen, "lfoVibAfterDepth")->value(), quint64(72));
  QCOMPARE(child<SimpleFader>(screen, "lfoFilterModDepth")->value(), quint64(64));
  auto *tune = child<QComboBox>(screen, "tuneTable1");
  // An empty combo box has current index -1, so the index is compared only when the list has
  // entries.
  if (tune->count() > 0)
    QCOMPARE(tune->currentIndex(), 0);
  LMPianoSplitWidget *split = channels(screen).at(0)->splitWidgets().at(0);
  QCOMPARE(child<SimpleFader>(split, "velocityLow")->value(), quint64(127));
  QCOMPARE(child<SimpleFader>(split, "splitLevel")->value(), quint64(128));
  QCOMPARE(child<QComboBox>(split, "levelCurve")->currentIndex(), 8);
}

// The Filter and Amp rows of the second LFO: the fader in each row edits the
// row's item, counted from the row's heading label.
void TstLMPiano::lfoRows_data() {
  // offset is the distance in grid rows from the heading label; a negative one lies above it.
  // Under [Amp] the ids run along with the rows: item 29 at offset 1, item 32 at offset 4.
  QTest::addColumn<QString>("heading");
  QTest::addColumn<int>("offset");
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("id");
  QTest::newRow("filter mod depth, fourth under [Filter]") << "[Filter]" << 4 << "lfoFilterModDepth" << 27;
  QTest::newRow("amp mod depth, fourth under [Amp]") << "[Amp]" << 4 << "lfoAmpModDepth" << 32;
  QTest::newRow("rate, above [Filter]") << "[Filter]" << -1 << "lfoAmpRate" << 23;
  QTest::newRow("filter after depth") << "[Filter]" << 5 << "lfoFilterAfterDepth" << 28;
  QTest::newRow("amp auto delay, first under [Amp]") << "[Amp]" << 1 << "lfoAmpAutoDelay" << 29;
}

// Finds the heading's row by its text, checks that the named fader sits at the given distance from
// it, then edits the fader and checks which item was written. This catches a fader that is bound
// correctly but placed in the wrong row, and the reverse.
void TstLMPiano::lfoRows() {
  QFETCH(QString, heading);
  QFETCH(int, offset);
  QFETCH(QString, control);
  QFETCH(int, id);
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  // Label and fader are both looked up inside this box, so their grid positions refer to the same
  // layout.
  auto *box = child<QGroupBox>(screen, "lfoAmpGroupBox");
  auto *grid = qobject_cast<QGridLayout *>(box->layout());
  QVERIFY(grid);
  int headingRow = -1;
  for (QLabel *label : box->findChildren<QLabel *>())
    if (label->text() == heading) {
      int c, rs, cs;
      grid->getItemPosition(grid->indexOf(label), &headingRow, &c, &rs, &cs);
    }
  // Still -1 if no label carries the heading text; the row comparison below would then mean
  // nothing.
  QVERIFY(headingRow >= 0);
  auto *fader = child<SimpleFader>(box, control);
  int row, column, rs, cs;
  grid->getItemPosition(grid->indexOf(fader), &row, &column, &rs, &cs);
  QCOMPARE(row, headingRow + offset);
  QCOMPARE(column, 1);
  host.clearWrites();
  fader->setValue(100);
  QVERIFY(host.expectSent(host.container()->makeKey(id, {}, 0), 100));
  // The host is new, so the single edit must account for the whole undo count.
  QVERIFY(host.expectUndoCount(1));
}

void TstLMPiano::waveSelectors() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  // 15 and 22 are the wave items of the two LFOs; the shared helper makes the checks.
  QVERIFY(vqtest::lfoWaveSelectorsFollowContainer(host, screen, 15, 22));
}

// Follows the channel's group box through the ways its enabled state can change: the check box, a
// direct call with a partial state, and a reload.
void TstLMPiano::channelEnable() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  LMPianoLayerWidget *unit = channels(screen).at(1);
  auto *box = child<QGroupBox>(unit, "layerGroupBox");
  child<QCheckBox>(unit, "layerEnable")->setChecked(true);
  QVERIFY(host.expectSent(host.container()->makeKey(ChannelEnable, BlockNumber{1}, 0), 1));
  QVERIFY(box->isEnabled());
  QVERIFY(!child<QGroupBox>(channels(screen).at(0), "layerGroupBox")->isEnabled());
  // A partial check state must leave the box as it is. It is tried once with the box enabled and
  // once with it disabled, since a single try could not tell "unchanged" from a fixed result.
  unit->syncGroupBoxEnabled(Qt::PartiallyChecked);
  QVERIFY(box->isEnabled());
  child<QCheckBox>(unit, "layerEnable")->setChecked(false);
  QVERIFY(!box->isEnabled());
  unit->syncGroupBoxEnabled(Qt::PartiallyChecked);
  QVERIFY(!box->isEnabled());
  // A reload showing the stored state follows it too.
  host.container()->setValue("1", ChannelEnable, BlockNumber{1}, 0, false);
  screen->reload();
  QVERIFY(box->isEnabled());
}

void TstLMPiano::keySelection_data() {
  QTest::addColumn<bool>("byFader");
  QTest::newRow("list box") << false;
  QTest::newRow("fader") << true;
}

// Either control moves the other and points all eight splits at the key.
void TstLMPiano::keySelection() {
  // One body serves both rows: the control named by the row is moved, and the checks then cover
  // the other control, the unit's current key and its splits.
  QFETCH(bool, byFader);
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  LMPianoLayerWidget *unit = channels(screen).at(0);
  auto *fader = child<SimpleFader>(unit, "keySelectFader");
  auto *list = child<QComboBox>(unit, "keySelectComboBox");
  if (byFader)
    fader->setValue(60);
  else
    list->setCurrentIndex(60);
  QCOMPARE(list->currentIndex(), 60);
  QCOMPARE(list->currentText(), QString("C  4"));
  QCOMPARE(fader->value(), quint64(60));
  QCOMPARE(unit->currentKey(), 60);
  // Block 1 is the key. All six controls of each of the eight splits are checked, as one left on
  // key 0 would go on editing the old key.
  for (LMPianoSplitWidget *split : unit->splitWidgets())
    for (const char *name :
         {"splitNumber", "splitLevel", "velocityLow", "velocityHigh", "levelCurve", "depth"})
      QCOMPARE(EditorWidgetBase::partBlocks(child<QWidget>(split, name)).value(1), quint16(60));
  // The other channel stays on its key.
  QCOMPARE(channels(screen).at(1)->currentKey(), 0);
}

// Selecting a key writes what the split faders show to that key: the
// defaults where the set holds nothing, the stored value where it holds one.
// The combo boxes write only when their shown entry changes.
void TstLMPiano::keySelectionWritesShownValues() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  auto *c = host.container();
  // The one stored value on key 60. It shows that selecting the key loads it into the fader before
  // anything is written back, so the default 128 does not replace it.
  c->setValue("40", MaxLevel, BlockNumber{1, 60, 3}, 0, false);
  LMPianoLayerWidget *unit = channels(screen).at(1);
  host.clearWrites();
  const int undo = host.undoCount();
  child<QComboBox>(unit, "keySelectComboBox")->setCurrentIndex(60);
  // Writing back what is shown changes no value: no undo step.
  QCOMPARE(host.undoCount(), undo);
  // The four items shown by faders. The split number and level curve are combo boxes and are
  // checked separately below.
  const struct {
    int id;
    int value;
  } defaults[] = {{VelocityLow, 127}, {VelocityHigh, 127}, {MaxLevel, 128}, {LevelDepth, 128}};
  for (int split = 0; split < 8; ++split)
    for (const auto &d : defaults) {
      // Of the 32 values checked, only MaxLevel of split 3 was stored beforehand and must stay 40;
      // the other 31 are defaults.
      const int expected = d.id == MaxLevel && split == 3 ? 40 : d.value;
      const QString key = splitKey(host, d.id, 1, 60, split);
      // Before the selection the container held no such item apart from the stored level, so its
      // presence shows that the shown default was really written.
      QVERIFY2(c->containsItem(d.id, BlockNumber{1, 60, quint16(split)}, 0), qPrintable(key));
      QVERIFY(host.expectStored(key, QString::number(expected)));
      const QList<vqtest::SentWrite> sent = host.writesOf(key);
      QVERIFY2(!sent.isEmpty(), qPrintable(key));
      for (const auto &w : sent)
        QCOMPARE(w.value, expected);
    }
  // Keys 0 and 60 hold no curve and no split number, so both show the same default entries and the
  // combo boxes have no change to write.
  QVERIFY(!anyWriteOf(host.writes(), LevelCurve));
  QVERIFY(!anyWriteOf(host.writes(), SplitNumber));
  // Only the selected key of the selecting channel was written.
  for (const auto &w : host.writes())
    QCOMPARE(w.blocks.mid(0, 2), (BlockNumber{1, 60}));
  // A level curve stored on the next key changes the entry shown: written back.
  c->setValue("20", LevelCurve, BlockNumber{1, 61, 0}, 0, false);
  host.clearWrites();
  child<QComboBox>(unit, "keySelectComboBox")->setCurrentIndex(61);
  QVERIFY(!host.writesOf(splitKey(host, LevelCurve, 1, 61, 0)).isEmpty());
  QVERIFY(host.writesOf(splitKey(host, LevelCurve, 1, 61, 1)).isEmpty());
}

// An edit made on one key and undone after another key was selected goes
// back to the key it was made on; the key now shown keeps its values.
void TstLMPiano::undoAfterKeyChange() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  auto *c = host.container();
  // Different levels on keys 5 and 10 let the fader's value tell which key it shows.
  c->setValue("40", MaxLevel, BlockNumber{0, 5, 0}, 0, false);
  c->setValue("90", MaxLevel, BlockNumber{0, 10, 0}, 0, false);
  LMPianoLayerWidget *unit = enabled(channels(screen).at(0));
  auto *list = child<QComboBox>(unit, "keySelectComboBox");
  auto *level = child<SimpleFader>(unit->splitWidgets().at(0), "splitLevel");
  list->setCurrentIndex(5);
  QCOMPARE(level->value(), quint64(40));
  // Taken after the channel was enabled and key 5 selected, so the difference measures just the
  // level edit that follows.
  const int undo = host.undoCount();
  level->setValue(50);
  QCOMPARE(host.undoCount(), undo + 1);
  list->setCurrentIndex(10);
  QCOMPARE(level->value(), quint64(90));

  host.clearWrites();
  screen->undoCurrentData();
  QVERIFY(host.expectSent(splitKey(host, MaxLevel, 0, 5, 0), 40));
  // Exactly one write: the undo reaches key 5 and sends nothing for key 10, although key 10 is the
  // one on display.
  QCOMPARE(host.writes().size(), 1);
  QVERIFY(host.expectStored(splitKey(host, MaxLevel, 0, 10, 0), "90"));
  // The split still shows the selected key, and its blocks still name it.
  QCOMPARE(level->value(), quint64(90));
  // The value alone is not enough. If the fader's blocks had gone back to key 5, the next edit
  // would land on a key that is not shown.
  QCOMPARE(EditorWidgetBase::partBlocks(level).value(1), quint16(10));

  host.clearWrites();
  screen->redoCurrentData();
  QVERIFY(host.expectSent(splitKey(host, MaxLevel, 0, 5, 0), 50));
  QVERIFY(host.expectStored(splitKey(host, MaxLevel, 0, 10, 0), "90"));
  QCOMPARE(level->value(), quint64(90));
}

void TstLMPiano::copyAndPaste() {
  vqtest::ScreenHost host({true}); // the pasted values reach the emulated keyboard
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  auto *c = host.container();
  c->setValue("300", SplitNumber, BlockNumber{1, 60, 5}, 0, false);
  c->setValue("17", LevelCurve, BlockNumber{1, 60, 0}, 0, false);
  // Same key and split in the other channel with another number. Reading the source from channel 0
  // would send 99 instead of 300.
  c->setValue("99", SplitNumber, BlockNumber{0, 60, 5}, 0, false);
  LMPianoLayerWidget *unit = enabled(channels(screen).at(1));
  auto *list = child<QComboBox>(unit, "keySelectComboBox");
  // Selecting key 60 also stores the shown fader values there, so the copy below takes these as
  // well as the two values set above.
  list->setCurrentIndex(60);
  click(unit, "copyButton");
  QCOMPARE(labelText(unit, "cpPreResourceLabel"), QString("Copied"));
  QCOMPARE(labelText(unit, "cpResourceLabel"), QString("C  4"));
  QCOMPARE(labelText(unit, "cpDestLabel"), QString("<hidden>"));
  list->setCurrentIndex(62);
  // Selecting key 62 has written to it too, so the count of writes starts again here and covers
  // the paste alone.
  host.clearWrites();
  const int undo = host.undoCount();
  click(unit, "pasteButton");
  QVERIFY(host.expectSent(
      "1:62:5|LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER|0", 300));
  QVERIFY(host.expectSent(splitKey(host, LevelCurve, 1, 62, 0), 17));
  // The test never set this value. It is in the copy because selecting key 60 stored the shown
  // default 127 for split 7.
  QVERIFY(host.expectSent(splitKey(host, VelocityLow, 1, 62, 7), 127));
  QCOMPARE(labelText(unit, "cpPreDestLabel"), QString("to"));
  QCOMPARE(labelText(unit, "cpDestLabel"), QString("D  4"));
  QCOMPARE(host.undoCount(), undo + 1); // the paste is one undo step
  // Every write stayed in channel 1, key 62; the reload wrote nothing back.
  for (const auto &w : host.writes())
    QCOMPARE(w.blocks.mid(0, 2), (BlockNumber{1, 62}));
  // Eight splits with four fader items each, plus the split number of split 5 and the level curve
  // of split 0: 34 writes.
  QCOMPARE(host.writes().size(), 8 * 4 + 2);
  QCOMPARE(child<QComboBox>(unit->splitWidgets().at(0), "levelCurve")->currentIndex(), 17);
  // The paste must not reach the same key and split in channel 0.
  QVERIFY(!c->containsItem(SplitNumber, BlockNumber{0, 62, 5}, 0));
}

// Paste needs a Copy in the same unit, whatever the other unit copied.
void TstLMPiano::pasteBeforeCopyRefused() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  // Gives channel 1 something to copy, so the refusal in channel 0 cannot be explained by an empty
  // copy store.
  host.container()->setValue("5", SplitNumber, BlockNumber{1, 0, 0}, 0, false);
  click(enabled(channels(screen).at(1)), "copyButton");
  LMPianoLayerWidget *unit = enabled(channels(screen).at(0));
  // Both buttons follow the same rule: the error label appears, nothing is sent and no destination
  // is named.
  for (const char *button : {"pasteButton", "pasteRegionButton"}) {
    host.clearWrites();
    click(unit, button);
    QCOMPARE(labelText(unit, "errMsgLabel"), QString("ERROR"));
    QVERIFY(host.expectNothingSent());
    QCOMPARE(labelText(unit, "cpDestLabel"), QString("<hidden>"));
  }
  // A Copy clears the error.
  click(unit, "copyButton");
  QCOMPARE(labelText(unit, "errMsgLabel"), QString("<hidden>"));
}

// One copy store for both units: the last Copy is what either pastes.
void TstLMPiano::copyStoreShared() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  auto *c = host.container();
  c->setValue("11", SplitNumber, BlockNumber{0, 0, 2}, 0, false);
  c->setValue("22", SplitNumber, BlockNumber{1, 0, 2}, 0, false);
  LMPianoLayerWidget *ch0 = enabled(channels(screen).at(0));
  LMPianoLayerWidget *ch1 = enabled(channels(screen).at(1));
  click(ch0, "copyButton");
  // The order matters. Channel 0 copies first, which allows it to paste at all; channel 1 then
  // replaces the stored 11 with 22.
  click(ch1, "copyButton");
  child<QComboBox>(ch0, "keySelectComboBox")->setCurrentIndex(5);
  host.clearWrites();
  click(ch0, "pasteButton");
  // The value comes from channel 1, but the blocks are those of the pasting unit: channel 0, its
  // selected key 5, split 2.
  QVERIFY(host.expectSent(splitKey(host, SplitNumber, 0, 5, 2), 22));
  // Both units copied key 0, so the source label reads "C -1".
  QCOMPARE(labelText(ch0, "cpResourceLabel"), QString("C -1"));
}

void TstLMPiano::pasteRegion_data() {
  QTest::addColumn<int>("low");
  QTest::addColumn<int>("high");
  QTest::addColumn<QString>("destination");
  QTest::newRow("one key") << 60 << 60 << "C  4 - C  4";
  // The full range includes key 0, the source of the copy, and both ends of the key list.
  QTest::newRow("every key") << 0 << 127 << "C -1 - G  9";
  QTest::newRow("an octave") << 48 << 59 << "C  3 - B  3";
}

void TstLMPiano::pasteRegion() {
  QFETCH(int, low);
  QFETCH(int, high);
  QFETCH(QString, destination);
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  auto *c = host.container();
  // Only split numbers are stored, one per split from 100 to 107, and no other key is selected
  // before the copy. Key 0 therefore holds eight items and nothing from the faders.
  for (int split = 0; split < 8; ++split)
    c->setValue(QString::number(100 + split), SplitNumber, BlockNumber{0, 0, quint16(split)}, 0,
                false);
  LMPianoLayerWidget *unit = enabled(channels(screen).at(0));
  click(unit, "copyButton");
  // The high end has to be set first. It starts at key 0, and a low key above the high key is
  // snapped back, so setting low to 48 first would leave it at 0.
  child<QComboBox>(unit, "regionHighKeySelectComboBox")->setCurrentIndex(high);
  child<QComboBox>(unit, "regionLowKeySelectComboBox")->setCurrentIndex(low);
  host.clearWrites();
  click(unit, "pasteRegionButton");
  QCOMPARE(labelText(unit, "cpDestLabel"), destination);
  // Eight items per key with both ends included: 48 to 59 is 12 keys, so 96 writes.
  QCOMPARE(host.writes().size(), (high - low + 1) * 8);
  for (int key = 0; key < 128; ++key)
    for (int split : {0, 7}) {
      const bool inside = key >= low && key <= high;
      // Key 0 holds its items even when it lies outside the range, because the copy was taken from
      // it.
      QCOMPARE(c->containsItem(SplitNumber, BlockNumber{0, quint16(key), quint16(split)}, 0),
               inside || key == 0);
      if (inside)
        QCOMPARE(int(c->uintValue(SplitNumber, BlockNumber{0, quint16(key), quint16(split)}, 0)),
                 100 + split);
    }
}

// Whichever end is moved past the other gives way and the other stays put, so low never ends up
// above high.
void TstLMPiano::regionBounds() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  LMPianoLayerWidget *unit = channels(screen).at(0);
  auto *low = child<QComboBox>(unit, "regionLowKeySelectComboBox");
  auto *high = child<QComboBox>(unit, "regionHighKeySelectComboBox");
  // The high key is still 0 here, so 70 is out of range.
  low->setCurrentIndex(70);
  QCOMPARE(low->currentIndex(), 0); // snapped back to the high key
  high->setCurrentIndex(80);
  low->setCurrentIndex(90);
  QCOMPARE(low->currentIndex(), 80);
  high->setCurrentIndex(40);
  QCOMPARE(high->currentIndex(), 80); // raised to the low key
  // 30 lies below the high key 80 and is accepted, which then lets the high key drop to 40.
  low->setCurrentIndex(30);
  high->setCurrentIndex(40);
  QCOMPARE(high->currentIndex(), 40);
}

// Right after set-up key 0 holds nothing (set-up writes nothing): its copy
// is empty and pasting it writes nothing.
void TstLMPiano::copyOfEmptyKeyPastesNothing() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  QVERIFY(host.writes().isEmpty());
  LMPianoLayerWidget *unit = enabled(channels(screen).at(0));
  // Copied without selecting a key first, since a selection would store the shown fader values and
  // the copy would no longer be empty.
  click(unit, "copyButton");
  child<QComboBox>(unit, "regionHighKeySelectComboBox")->setCurrentIndex(20);
  host.clearWrites();
  click(unit, "pasteRegionButton");
  QVERIFY(host.expectNothingSent());
  // The destination is named although nothing was written. Key 20 is "Ab 0": key 12 is C in octave
  // 0, and 8 semitones above it is A flat.
  QCOMPARE(labelText(unit, "cpDestLabel"), QString("C -1 - Ab 0"));
}

// Item 5 has no control: a session over every control of the screen never
// writes it, and its stored value stays.
void TstLMPiano::damperDisableNeverWritten() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  auto *c = host.container();
  // Storing with false as the last argument does not count as a write; otherwise the check for
  // item 5 below would find this very call.
  c->setValue("1", DamperDisable, BlockNumber{1}, 0, false);
  c->setValue("7", SplitNumber, BlockNumber{1, 10, 0}, 0, false);
  // This moves the key select faders as well, so some of the edits after that go to another key
  // than 0.
  for (SimpleFader *fader : screen->findChildren<SimpleFader *>())
    fader->setValue(fader->value() + 1);
  // Index 1 needs at least two entries, so shorter lists are left alone.
  for (EditorPartsComboBox *combo : screen->findChildren<EditorPartsComboBox *>())
    if (combo->count() > 1)
      combo->setCurrentIndex(1);
  for (LMPianoLayerWidget *unit : channels(screen)) {
    enabled(unit);
    child<QComboBox>(unit, "keySelectComboBox")->setCurrentIndex(10);
    click(unit, "copyButton");
    child<QComboBox>(unit, "regionHighKeySelectComboBox")->setCurrentIndex(127);
    click(unit, "pasteRegionButton");
    click(unit, "pasteButton");
  }
  // Makes sure the session really wrote: with an empty list of writes the next check would pass
  // without proving anything. Pasting eight splits over the long key range gives far more than
  // 1000.
  QVERIFY(host.writes().size() > 1000);
  QVERIFY(!anyWriteOf(host.writes(), DamperDisable));
  QVERIFY(host.expectStored(c->makeKey(DamperDisable, BlockNumber{1}, 0), "1"));
  // Channel 0 never had the item, so a default must not have been stored for it either.
  QVERIFY(!c->containsItem(DamperDisable, BlockNumber{0}, 0));
}

// Fills the screen with varied values for the pictures. No value is compared here.
void TstLMPiano::pictures() {
  vqtest::ScreenHost host;
  auto *screen = new LMPianoEditorWidget;
  QVERIFY(host.install(screen));
  auto *c = host.container();
  // Together with the reload below this enables channel 0, which the Copy and Paste clicks need.
  c->setValue("1", ChannelEnable, BlockNumber{0}, 0, false);
  c->setValue("200", 6, BlockNumber{0}, 0, false);
  c->setValue("70", 2, {}, 0, false);
  c->setValue("1234", 3, {}, 0, false);
  c->setValue("90", 16, {}, 0, false);
  c->setValue("3", 15, {}, 0, false);
  for (int split = 0; split < 8; ++split) {
    const BlockNumber blocks{0, 60, quint16(split)};
    // The velocity ranges join without a gap: split 0 covers 0 to 15, split 3 covers 48 to 63 and
    // split 7 ends at 127.
    c->setValue(QString::number(16 * split), VelocityLow, blocks, 0, false);
    c->setValue(QString::number(16 * split + 15), VelocityHigh, blocks, 0, false);
    c->setValue(QString::number(100 + 10 * split), MaxLevel, blocks, 0, false);
    // Numbers 2 to 9 stay within the twelve names of the preset list, so each split has a name to
    // show.
    c->setValue(QString::number(split + 2), SplitNumber, blocks, 0, false);
  }
  c->setValue("3", 0, {}, 0, false);
  screen->reload();
  LMPianoLayerWidget *unit = channels(screen).at(0);
  // Copying key 60 and pasting to key 62 brings up the source and destination labels for the
  // picture.
  child<QComboBox>(unit, "keySelectComboBox")->setCurrentIndex(60);
  click(unit, "copyButton");
  child<QComboBox>(unit, "keySelectComboBox")->setCurrentIndex(62);
  click(unit, "pasteButton");
  // Channel 1 stays disabled.
  screen->show();
  // Showing and resizing leave layout and paint work in the event queue, so it is run before each
  // picture is taken.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  vqtest::shoot(*screen, "lmpiano-editor");
  screen->resize(1500, 1000);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  vqtest::shoot(*screen, "lmpiano-editor-wide");
  // Channel 1 enabled, Paste pressed before any Copy there: the error label.
  LMPianoLayerWidget *second = enabled(channels(screen).at(1));
  click(second, "pasteButton");
  QCoreApplication::processEvents();
  vqtest::shoot(*second, "lmpiano-channel1-error");
}

// The test class with its Q_OBJECT macro is defined in this source, so its moc output has to be
// included here, after the class.
VQ_TEST_MAIN(TstLMPiano)
#include "tst_lmpiano.moc"
