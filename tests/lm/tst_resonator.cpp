// The resonator screen: its binding tables, the two "Sync All" spreads (of a
// moved fader and of "Default") and the key selector re-targeting the key
// faders without writing.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/resonator/resonatoreditorwidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>

using namespace kiv::ted::gui;
using kiv::lorb::sysex::BlockNumber;

namespace {

// Looks through the whole widget tree by object name and type. A missing name, or one on a widget
// of another type, ends the run with qFatal, so callers use the result without a null check.
template <class T> T *child(QWidget *screen, const QString &name) {
  T *w = screen->findChild<T *>(name);
  if (!w)
    qFatal("no widget %s", qPrintable(name));
  return w;
}

SimpleFader *fader(QWidget *screen, const QString &name) { return child<SimpleFader>(screen, name); }

// Key for item id in the given block, with the last index fixed at 0.
QString key(vqtest::ScreenHost &host, int id, int block) {
  return host.container()->makeKey(id, BlockNumber{quint16(block)}, 0);
}

// Reduces the recorded writes to their first block numbers, in sending order and with duplicates
// kept. One write of another id turns the whole result into {-1}, so comparing the list also
// catches stray writes: blocks 0 and 1 of id 9 give {0, 1}, but with a write of id 7 among them
// {-1}.
QList<int> blocksOf(const QList<vqtest::SentWrite> &writes, int id) {
  QList<int> blocks;
  for (const auto &w : writes) {
    if (w.id != id)
      return {-1};
    blocks << int(w.blocks.value(0));
  }
  return blocks;
}

} // namespace

// Each test builds its own host and screen, and the data-driven ones do so again for every row, so
// no values, writes or undo steps carry over from one check to the next.
class TstResonator : public QObject {
  Q_OBJECT
private slots:
  void bindingTables();
  void setUp();
  void noiseSync_data();
  void noiseSync();
  void keySync_data();
  void keySync();
  void bothSyncsStayApart();
  void defaultFollowsSync_data();
  void defaultFollowsSync();
  void keySelectionWritesNothing();
  void pictures();
};

void TstResonator::bindingTables() {
  vqtest::ScreenHost host;
  auto *screen = new ResonatorEditorWidget;
  QVERIFY(host.install(screen));
  int count = 0;
  // Each table call also overwrites count, so a table has to be walked before the next one is
  // fetched.
  const BindingRow *rows = ResonatorEditorWidget::commonRows(&count);
  QVERIFY(vqtest::walkBindingTable(host, screen, rows, count));
  rows = ResonatorEditorWidget::noiseSetRows(&count);
  QVERIFY(vqtest::walkBindingTable(host, screen, rows, count));
  rows = ResonatorEditorWidget::keyRows(&count);
  QVERIFY(vqtest::walkBindingTable(host, screen, rows, count, {{0}}));
  // The same key rows are walked a second time with another key chosen, this time against block 39
  // instead of block 0.
  child<QComboBox>(screen, "DR_AssignKeySelect")->setCurrentIndex(39);
  QVERIFY(vqtest::walkBindingTable(host, screen, rows, count, {{39}}));
}

// Qt Test gives this name no special role: it runs once as an ordinary test, of the state right
// after installing, and prepares nothing for the others.
void TstResonator::setUp() {
  vqtest::ScreenHost host;
  auto *screen = new ResonatorEditorWidget;
  QVERIFY(host.install(screen));
  auto *keys = child<QComboBox>(screen, "DR_AssignKeySelect");
  QCOMPARE(keys->count(), 88);
  QCOMPARE(keys->currentText(), QString("A  0"));
  // The index counts semitones from A 0: C 1 is index 3, and three octaves higher 3 + 36 = 39 is C
  // 4.
  QCOMPARE(keys->itemText(39), QString("C  4"));
  QCOMPARE(int(screen->psCategory()), 48);
  QVERIFY(!screen->syncNoise());
  QVERIFY(!screen->syncReso());
  QCOMPARE(fader(screen, "DN_DE_LevelOffset2")->value(), quint64(16384));
  QVERIFY(host.writes().isEmpty());
}

// Row names count sets from 1, while control names and blocks count from 0: "DN_HPFCutoff2" is set
// 3, block 2. The two table items expect a single write to block 0 even when synced.
void TstResonator::noiseSync_data() {
  QTest::addColumn<bool>("sync");
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("id");
  QTest::addColumn<QList<int>>("blocks");
  QTest::newRow("cutoff of set 3 alone") << false << "DN_HPFCutoff2" << 7 << QList<int>{2};
  QTest::newRow("decay rate of set 2, synced")
      << true << "DN_DE_DecayRate1" << 9 << QList<int>{0, 1, 2, 3};
  QTest::newRow("release of set 4, synced")
      << true << "DN_DE_ReleaseRate3" << 10 << QList<int>{0, 1, 2, 3};
  QTest::newRow("touch table, synced") << true << "TouchTbl" << 5 << QList<int>{0};
  QTest::newRow("key-scaling table, synced") << true << "KeyscalingTbl" << 6 << QList<int>{0};
}

void TstResonator::noiseSync() {
  QFETCH(bool, sync);
  QFETCH(QString, control);
  QFETCH(int, id);
  QFETCH(QList<int>, blocks);
  vqtest::ScreenHost host;
  auto *screen = new ResonatorEditorWidget;
  QVERIFY(host.install(screen));
  child<QCheckBox>(screen, "DamperNoiseSync")->setChecked(sync);
  // Cleared after the box is checked, so that only the fader's own writes are compared.
  host.clearWrites();
  fader(screen, control)->setValue(100);
  const QList<vqtest::SentWrite> writes = host.writes();
  // Order counts too: with DN_DE_DecayRate1 moved, the writes must still run 0, 1, 2, 3 and not
  // start at block 1.
  QCOMPARE(blocksOf(writes, id), blocks);
  for (const auto &w : writes)
    QCOMPARE(w.value, 100);
  // For the decay rate the other sets' faders on the screen must follow as well, not just the data
  // sent.
  if (sync && id == 9)
    for (int n = 0; n < 4; ++n)
      QCOMPARE(fader(screen, QString("DN_DE_DecayRate%1").arg(n))->value(), quint64(100));
  // The whole spread counts as one undo step, however many blocks it wrote.
  QVERIFY(host.expectUndoCount(1));
}

void TstResonator::keySync_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("id");
  QTest::addColumn<bool>("allKeys");
  QTest::newRow("resonator release rate") << "DR_RE_ReleaseRate" << 20 << true;
  QTest::newRow("damper decay rate") << "DR_DE_DecayRate" << 16 << true;
  QTest::newRow("cutoff") << "DR_HPFCutoff" << 11 << true;
  QTest::newRow("comb feedback: the shown key only") << "DR_CF_Feedback" << 14 << false;
}

void TstResonator::keySync() {
  QFETCH(QString, control);
  QFETCH(int, id);
  QFETCH(bool, allKeys);
  vqtest::ScreenHost host;
  auto *screen = new ResonatorEditorWidget;
  QVERIFY(host.install(screen));
  child<QCheckBox>(screen, "DamperResoSync")->setChecked(true);
  child<QComboBox>(screen, "DR_AssignKeySelect")->setCurrentIndex(39); // C4
  host.clearWrites();
  fader(screen, control)->setValue(300);
  QList<int> expected;
  // A synced item is expected for all 88 keys in ascending order, although the fader moved is that
  // of key 39.
  if (allKeys)
    for (int k = 0; k < 88; ++k)
      expected << k;
  else
    expected << 39;
  QCOMPARE(blocksOf(host.writes(), id), expected);
  for (int k : expected)
    QVERIFY(host.expectStored(key(host, id, k), "300"));
  // Unchecked again, the fader edits C4 alone.
  child<QCheckBox>(screen, "DamperResoSync")->setChecked(false);
  host.clearWrites();
  // 301 differs from the 300 already shown, so this is a real change.
  fader(screen, control)->setValue(301);
  QVERIFY(host.expectSent(key(host, id, 39), 301));
}

void TstResonator::bothSyncsStayApart() {
  vqtest::ScreenHost host;
  auto *screen = new ResonatorEditorWidget;
  QVERIFY(host.install(screen));
  child<QCheckBox>(screen, "DamperNoiseSync")->setChecked(true);
  child<QCheckBox>(screen, "DamperResoSync")->setChecked(true);
  host.clearWrites();
  fader(screen, "DN_HPFCutoff0")->setValue(500);
  // The parentheses keep the preprocessor from splitting the braced list at its commas into extra
  // macro arguments.
  QCOMPARE(blocksOf(host.writes(), 7), (QList<int>{0, 1, 2, 3}));
  host.clearWrites();
  fader(screen, "DR_HPFCutoff")->setValue(600);
  // The size is enough to rule out foreign items: a write of another id would make the list {-1},
  // of size 1.
  QCOMPARE(blocksOf(host.writes(), 11).size(), 88);
}

void TstResonator::defaultFollowsSync_data() {
  QTest::addColumn<bool>("noiseSync");
  QTest::addColumn<bool>("resoSync");
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("id");
  QTest::addColumn<QList<int>>("reset"); // the blocks "Default" writes, in order
  QList<int> allSets{0, 1, 2, 3};
  QList<int> allKeys;
  for (int k = 0; k < 88; ++k)
    allKeys << k;
  QTest::newRow("noise cutoff of set 2, noise synced")
      << true << false << "DN_HPFCutoff1" << 7 << allSets;
  QTest::newRow("noise release of set 4, both synced")
      << true << true << "DN_DE_ReleaseRate3" << 10 << allSets;
  // The other group's box is checked here, so a reset that obeyed the wrong box would write more
  // than block 1.
  QTest::newRow("noise cutoff of set 2, not synced")
      << false << true << "DN_HPFCutoff1" << 7 << QList<int>{1};
  QTest::newRow("resonator decay, keys synced")
      << false << true << "DR_RE_DecayRate" << 19 << allKeys;
  QTest::newRow("resonance cutoff, keys not synced")
      << true << false << "DR_HPFCutoff" << 11 << QList<int>{39};
  QTest::newRow("comb read, keys synced: the shown key only")
      << false << true << "DR_CF_Read" << 12 << QList<int>{39};
}

// "Default" from a fader's menu is a change like a typed value: a checked
// "Sync All" takes it to the same item of every set (or key), and one undo
// gives every one of them back.
void TstResonator::defaultFollowsSync() {
  QFETCH(bool, noiseSync);
  QFETCH(bool, resoSync);
  QFETCH(QString, control);
  QFETCH(int, id);
  QFETCH(QList<int>, reset);
  vqtest::ScreenHost host;
  auto *screen = new ResonatorEditorWidget;
  QVERIFY(host.install(screen));
  // Among the rows, ids 7 and 10 have one block per noise set, while 11, 12 and 19 have one per
  // key.
  const int blockCount = id <= 10 ? 4 : 88;
  for (int b = 0; b < blockCount; ++b)
    host.container()->setValue("1000", id, BlockNumber{quint16(b)}, 0, false);
  child<QCheckBox>(screen, "DamperNoiseSync")->setChecked(noiseSync);
  child<QCheckBox>(screen, "DamperResoSync")->setChecked(resoSync);
  child<QComboBox>(screen, "DR_AssignKeySelect")->setCurrentIndex(39); // C4
  // The values were put straight into the container, so the faders are refreshed before they are
  // read.
  screen->reload();
  SimpleFader *part = fader(screen, control);
  QCOMPARE(part->value(), quint64(1000));
  const QString defaultText = host.container()->defaultValue(key(host, id, 0));
  // If the default were also 1000, a block that was reset could not be told from one left alone.
  QVERIFY(defaultText != "1000");
  host.clearWrites();

  QAction *setDefault = nullptr;
  for (QAction *a : part->contextMenu.actions())
    if (a->text() == "Default")
      setDefault = a;
  QVERIFY(setDefault);
  setDefault->trigger();

  QCOMPARE(blocksOf(host.writes(), id), reset);
  for (const auto &w : host.writes())
    QCOMPARE(QString::number(w.value), defaultText);
  // Blocks outside the reset list must keep their value: for reset {1} of id 7, block 1 holds the
  // default and blocks 0, 2 and 3 still hold 1000.
  for (int b = 0; b < blockCount; ++b)
    QVERIFY(host.expectStored(key(host, id, b), reset.contains(b) ? defaultText : "1000"));
  QCOMPARE(part->valueString(), defaultText);
  QVERIFY(host.expectUndoCount(1));

  screen->undoCurrentData();
  for (int b = 0; b < blockCount; ++b)
    QVERIFY(host.expectStored(key(host, id, b), "1000"));
  QCOMPARE(part->value(), quint64(1000));
  QVERIFY(host.expectUndoCount(0));
}

void TstResonator::keySelectionWritesNothing() {
  vqtest::ScreenHost host;
  auto *screen = new ResonatorEditorWidget;
  QVERIFY(host.install(screen));
  host.container()->setValue("1234", 19, BlockNumber{50}, 0, false);
  // With the sync on, a fader that took its new key's value as a user change would spread it to
  // every key, so this is the stricter case.
  child<QCheckBox>(screen, "DamperResoSync")->setChecked(true);
  host.clearWrites();
  child<QComboBox>(screen, "DR_AssignKeySelect")->setCurrentIndex(50);
  QVERIFY(host.expectNothingSent());
  QCOMPARE(fader(screen, "DR_RE_DecayRate")->value(), quint64(1234));
  // Key 50 was given a value for id 19 only, so this fader shows the same 16384 as an untouched
  // one.
  QCOMPARE(fader(screen, "DR_RE_LevelOffset")->value(), quint64(16384));
  QCOMPARE(EditorWidgetBase::partBlocks(fader(screen, "DR_CF_Read")), BlockNumber{50});
  QVERIFY(host.expectUndoCount(0));
}

void TstResonator::pictures() {
  vqtest::ScreenHost host;
  auto *screen = new ResonatorEditorWidget;
  QVERIFY(host.install(screen));
  host.container()->setValue("1", 0, {}, 0, false);
  host.container()->setValue("20000", 1, {}, 0, false);
  // Gives the four sets 1000, 2000, 3000 and 4000, so the picture tells them apart.
  for (int n = 0; n < 4; ++n)
    host.container()->setValue(QString::number(1000 * (n + 1)), 9, BlockNumber{quint16(n)}, 0,
                               false);
  host.container()->setValue("2222", 16, BlockNumber{39}, 0, false);
  host.container()->setValue("777", 13, BlockNumber{39}, 0, false);
  screen->reload();
  child<QCheckBox>(screen, "DamperNoiseSync")->setChecked(true);
  // Items 16 and 13 were filled for key 39 only, so that key has to be chosen for them to be seen.
  child<QComboBox>(screen, "DR_AssignKeySelect")->setCurrentIndex(39);
  screen->show();
  vqtest::shoot(*screen, "resonator-editor");
}

// The moc include after this is needed because the Q_OBJECT class is defined in a source file, not
// in a header.
VQ_TEST_MAIN(TstResonator)
#include "tst_resonator.moc"
