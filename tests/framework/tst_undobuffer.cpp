// Undo histories: the order of undo and redo, suspension, replacing and
// removing items, and items whose targets are gone.

#include "tests/container/recordinglink.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"
#include "ted/gui/framework/undobuffer.h"
#include "widgets/switchbuttons.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QSignalSpy>

using namespace fwtest;
using namespace kiv::ted::gui;
using kiv::ted::data::RecordingLink;

namespace {
// Writes "<name> undo" / "<name> redo" into a shared log.
class LogItem : public UndoBufferItem {
public:
  // The log is borrowed, so it has to outlive the item and the clones that write to it. `valid` is
  // simply what isValid() reports, which lets a test offer the history an item it must refuse.
  LogItem(const QString &name, QStringList *log, bool valid = true)
      : name(name), log(log), valid(valid) {}
  // The copy takes the log pointer along, so a clone held by a history writes to the same list as
  // the item it was made from.
  UndoBufferItem *clone() const override { return new LogItem(*this); }
  void apply(bool redo) override { log->append(name + (redo ? " redo" : " undo")); }
  bool isValid() const override { return valid; }
  QString name;
  QStringList *log;
  bool valid;
};

// Takes one step back, applies it in the undo direction and returns its name, or "-" when nothing
// is left to undo. The null test must come before the cast, which assumes a LogItem, so use this
// only on histories that hold no other kind of item.
QString applyUndo(UndoBuffer &b) {
  const UndoBufferItemPtr item = b.takeUndoItem();
  if (UndoBuffer::isNull(item))
    return QStringLiteral("-");
  item->apply(false);
  return static_cast<LogItem *>(item.data())->name;
}

// Mirror of applyUndo for one step forward, with the same limit to histories of LogItems.
QString applyRedo(UndoBuffer &b) {
  const UndoBufferItemPtr item = b.takeRedoItem();
  if (UndoBuffer::isNull(item))
    return QStringLiteral("-");
  item->apply(true);
  return static_cast<LogItem *>(item.data())->name;
}
} // namespace

// Drives UndoBuffer through its public calls, first with LogItems and later with the editor's own
// item classes, whose targets are parts, editors and buttons. A test builds its own history, but
// the count behind suspendAll() is static and carries over from one history to the next.
class TestUndoBuffer : public QObject {
  Q_OBJECT
private slots:
  void newHistoryHoldsOnlyTheNullItem() {
    UndoBuffer b;
    QCOMPARE(b.count(), 1);
    QCOMPARE(b.currentIndex(), 0);
    QVERIFY(b.isAtFirstItem());
    QVERIFY(b.isAtLastItem());
    QCOMPARE(b.currentItem(), UndoBuffer::nullItem());
    QVERIFY(!b.itemAt(0)->time.isValid());
  }

  // Each step: "A"/"B"/"C" appends, "u" undoes, "r" redoes.  The log is
  // what was applied, "-" for nothing.
  void sequences_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("applied");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    // Index 0 is the null item, so A and B make a count of 3 and an index of 2. Two undos bring
    // the index to 0, where the third gives "-"; two redos bring it back to 2, where the third
    // gives "-".
    QTest::newRow("undo past the start, redo past the end")
        << QStringList{"A", "B", "u", "u", "u", "r", "r", "r"}
        << QStringList{"B", "A", "-", "A", "B", "-"} << 3 << 2;
    // Undoing B leaves the index at 1. Appending C there replaces B, so the list is null, A, C:
    // still 3 items, with the index at 2 and nothing to redo.
    QTest::newRow("a new change drops the redo items")
        << QStringList{"A", "B", "u", "C", "r"} << QStringList{"B", "-"} << 3 << 2;
    QTest::newRow("undo all then redo one") << QStringList{"A", "B", "u", "u", "r"}
                                            << QStringList{"B", "A", "A"} << 3 << 1;
  }
  void sequences() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, applied);
    QFETCH(int, count);
    QFETCH(int, index);
    UndoBuffer b;
    QStringList log, order;
    for (const QString &s : steps) {
      if (s == "u")
        order << applyUndo(b);
      else if (s == "r")
        order << applyRedo(b);
      else
        b.append(LogItem(s, &log));
    }
    QCOMPARE(order, applied);
    QCOMPARE(b.count(), count);
    QCOMPARE(b.currentIndex(), index);
    // What was applied, with its direction.
    for (int i = 0; i < order.size(); ++i)
      if (order.at(i) != "-")
        QVERIFY(log.contains(order.at(i) + " undo") || log.contains(order.at(i) + " redo"));
  }

  void appendsStoreAClockedCloneOwnedByTheHistory() {
    UndoBuffer b;
    QStringList log;
    QSignalSpy appended(&b, &UndoBuffer::appended);
    LogItem item("A", &log);
    // Read before the append, so that the time stamped on the stored clone can't be earlier than
    // this.
    const QDateTime before = QDateTime::currentDateTime();
    b.append(item);
    QCOMPARE(appended.count(), 1);
    const UndoBufferItemPtr stored = b.itemAt(1);
    QVERIFY(stored.data() != &item);
    QVERIFY(!item.time.isValid());
    QVERIFY(stored->time >= before);
    QCOMPARE(stored->owner.data(), &b);
  }

  void suspensionCounts_data() {
    QTest::addColumn<int>("ownSuspends");
    QTest::addColumn<int>("ownResumes");
    QTest::addColumn<int>("allSuspends");
    QTest::addColumn<int>("allResumes");
    QTest::addColumn<bool>("stored");
    QTest::newRow("none") << 0 << 0 << 0 << 0 << true;
    QTest::newRow("all twice, resumed once") << 0 << 0 << 2 << 1 << false;
    QTest::newRow("all twice, resumed twice") << 0 << 0 << 2 << 2 << true;
    QTest::newRow("resume at 0 stays 0") << 0 << 3 << 0 << 3 << true;
    QTest::newRow("own once") << 1 << 0 << 0 << 0 << false;
    // The two early resumes find a count of 0 and must leave it there. One suspend then raises it
    // to 1 and one resume returns it to 0, so the item is stored.
    QTest::newRow("own resumed more than raised, then raised") << 1 << 2 << 0 << 0 << true;
  }
  void suspensionCounts() {
    QFETCH(int, ownSuspends);
    QFETCH(int, ownResumes);
    QFETCH(int, allSuspends);
    QFETCH(int, allResumes);
    QFETCH(bool, stored);
    UndoBuffer b;
    QStringList log;
    // These resumes run before anything is suspended, to show that surplus ones are not saved up
    // against a later suspend.
    for (int i = 0; i < ownResumes; ++i)
      b.resume();
    for (int i = 0; i < allResumes; ++i)
      UndoBuffer::resumeAll();
    for (int i = 0; i < ownSuspends; ++i)
      b.suspend();
    for (int i = 0; i < allSuspends; ++i)
      UndoBuffer::suspendAll();
    // Lowers the count at most as often as it was raised: 2 suspends and 1 resume leave 1, so the
    // append below stores nothing.
    for (int i = 0; i < allResumes && i < allSuspends; ++i)
      UndoBuffer::resumeAll();
    for (int i = 0; i < ownResumes && i < ownSuspends; ++i)
      b.resume();
    b.append(LogItem("A", &log));
    QCOMPARE(b.count() == 2, stored);
    // The shared count outlives `b`. The row that resumes once leaves it at 1, which would keep
    // the following rows from storing their item.
    while (UndoBuffer::isAllSuspended())
      UndoBuffer::resumeAll();
    QVERIFY(b.suspendCount() >= 0);
  }

  void invalidItemsAreNotStored() {
    UndoBuffer b;
    QStringList log;
    QSignalSpy appended(&b, &UndoBuffer::appended);
    b.append(LogItem("A", &log, false));
    QCOMPARE(b.count(), 1);
    QCOMPARE(appended.count(), 0);
  }

  void replaceItemKeepsTheTimeAndRemoveItemMovesTheIndex() {
    UndoBuffer b;
    QStringList log;
    b.append(LogItem("A", &log));
    b.append(LogItem("B", &log));
    // Writes through the pointer into the stored item itself, giving it a time that can't be
    // mistaken for the clock's or for the 1999 one set on `c`.
    b.itemAt(1)->time = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
    QSignalSpy changed(&b, &UndoBuffer::changed);
    LogItem c("C", &log);
    c.time = QDateTime(QDate(1999, 9, 9), QTime(9, 9, 9));
    b.replaceItem(1, c);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(static_cast<LogItem *>(b.itemAt(1).data())->name, QStringLiteral("C"));
    QCOMPARE(b.itemAt(1)->time, QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    QCOMPARE(b.itemAt(1)->owner.data(), &b);
    // Outside the list, and the null item, stay as they are.
    b.replaceItem(5, c);
    b.replaceItem(0, c);
    b.removeItem(0);
    b.removeItem(-1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(b.itemAt(0), UndoBuffer::nullItem());
    QCOMPARE(b.currentIndex(), 2);
    // The removed item lies below the current one, so the index drops from 2 to 1 and B stays
    // current.
    b.removeItem(1);
    QCOMPARE(b.currentIndex(), 1);
    QCOMPARE(b.count(), 2);
    QCOMPARE(static_cast<LogItem *>(b.currentItem().data())->name, QStringLiteral("B"));
  }

  void dropRedoItemsAndClear() {
    UndoBuffer b;
    QStringList log;
    b.append(LogItem("A", &log));
    b.append(LogItem("B", &log));
    // Moves the index back to 1, which turns B into a redo item. The spy is created afterwards, so
    // it counts only the drop and the clear.
    b.takeUndoItem();
    QSignalSpy changed(&b, &UndoBuffer::changed);
    b.dropRedoItems();
    QCOMPARE(b.count(), 2);
    QVERIFY(b.isAtLastItem());
    QCOMPARE(changed.count(), 1);
    b.clear();
    QCOMPARE(b.count(), 1);
    QCOMPARE(changed.count(), 2);
    // With only index 0 left, 7 is out of range: the call returns the null item and the index
    // stays where it was.
    QVERIFY(UndoBuffer::isNull(b.setCurrentIndex(7)));
    QCOMPARE(b.currentIndex(), 0);
  }

  void partsItemValidity() {
    TestNumberPart a, c;
    EditorPartsUndoBufferItem equal;
    // Old and new text are the same, so there is nothing to undo and the item is invalid, just
    // like one without records.
    equal.addRecord(&a, "5", "5");
    QVERIFY(!equal.isValid());
    EditorPartsUndoBufferItem empty;
    QVERIFY(!empty.isValid());
    EditorPartsUndoBufferItem mixed;
    mixed.addRecord(&a, "5", "5");
    // One record that changes something is enough to make the item valid. The unchanged record is
    // kept with it, hence the record count of 2 below.
    mixed.addRecord(&c, "1", "2");
    QVERIFY(mixed.isValid());
    UndoBuffer b;
    b.append(mixed);
    QCOMPARE(static_cast<EditorPartsUndoBufferItem *>(b.itemAt(1).data())->recordCount(), 2);
    // A part still held down makes the step invalid.
    c.held = true;
    QVERIFY(!mixed.isValid());
  }

  void itemsSkipTargetsThatAreGone() {
    RecordingLink link;
    TestEditor editor(PS::TONE);
    PsDataContainer *c = openContainer(PS::TONE, &editor);
    editor.setPsDataContainer(c);
    auto *kept = new TestNumberPart(&editor);
    auto *gone = new TestNumberPart(&editor);
    editor.registerParts(kept, 3, BN(), 0);
    editor.registerParts(gone, 4, BN(), 0);
    EditorPartsUndoBufferItem item;
    item.addRecord(gone, "10", "20");
    item.addRecord(kept, "30", "40");
    // The deleted part belongs to the first record, so apply() has to go on past it to reach the
    // record of `kept`.
    delete gone;
    QVERIFY(!item.partAt(0));
    item.apply(true); // the deleted part is skipped, the other still written
    QCOMPARE(c->value(3, BN(), 0), QStringLiteral("40"));
    QCOMPARE(c->value(4, BN(), 0), c->defaultValue(c->makeKey(4, BN(), 0)));
    QCOMPARE(kept->value(), 40);

    CopyAndPasteUndoBufferItem paste;
    {
      TestEditor shortLived(PS::TONE);
      paste.editor = &shortLived;
    }
    QVERIFY(!paste.editor);
    paste.records.append({c->makeKey(3, BN(), 0), "1", "2"});
    paste.apply(true); // nothing to write into: no crash, nothing written
    QCOMPARE(c->value(3, BN(), 0), QStringLiteral("40"));

    DrumAssignKeyUndoBufferItem drum;
    {
      QButtonGroup group;
      drum.group = &group;
    }
    drum.apply(false);
    QVERIFY(!drum.group);
  }

  void drumAndSynchronizerItemsApply() {
    QButtonGroup group;
    QPushButton b0, b1;
    b0.setCheckable(true);
    b1.setCheckable(true);
    group.addButton(&b0, 0);
    group.addButton(&b1, 1);
    UndoBuffer history;
    DrumAssignKeyUndoBufferItem drum(&group, 0, 1);
    // With an owner set, the check on suspendCount() below shows that apply() leaves no suspension
    // behind on the history.
    drum.owner = &history;
    drum.apply(true);
    QVERIFY(b1.isChecked());
    drum.apply(false);
    QVERIFY(b0.isChecked());
    QCOMPARE(history.suspendCount(), 0);

    kiv::IlluminatedSwitchButton s1, s2;
    SynchronizerUndoBufferItem sync;
    // The two switches move in opposite directions, so a list applied the wrong way round, or to
    // one switch only, would show.
    sync.before = {{&s1, false}, {&s2, true}};
    sync.after = {{&s1, true}, {&s2, false}};
    sync.apply(true);
    QVERIFY(s1.state());
    QVERIFY(!s2.state());
    sync.apply(false);
    QVERIFY(!s1.state());
    QVERIFY(s2.state());
  }
};

VQ_TEST_MAIN(TestUndoBuffer)
#include "tst_undobuffer.moc"
