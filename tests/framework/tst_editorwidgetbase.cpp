// The editor base: binding, reloads under the lock, re-binding, the value
// flow into the container and the undo history, the tree, copy and paste,
// "Default", container notifications and the wheel filter.

#include "tests/container/recordinglink.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "lb/source/gui/waitingnotifierwindow.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace fwtest;
using kiv::ted::data::RecordingLink;
using kiv::ted::gui::ActionWithEditorParts;
using kiv::ted::gui::UndoBuffer;

namespace {
constexpr uint KffSens = 3;  // TONE, no blocks, 0..127, default 127
constexpr uint TvfSens = 4;  // TONE, no blocks, 0..127, default 127
constexpr uint PitchEnv = 6; // TONE, blocks {3}, 0..255, default 128

// An editor with a container of its own and parts made on demand.
struct Tree {
  RecordingLink link;
  TestEditor root{PS::TONE};
  PsDataContainer *c;
  // The set's name matters to two tests: it is part of the message logged for a rejected value,
  // and an undo history belongs to a container name.
  Tree() {
    c = openContainer(PS::TONE, &root, QStringLiteral("ToneA"));
    root.setPsDataContainer(c);
  }
  // Registers a part without loading its value, so it shows 0 until a reload. Passing an editor
  // binds the part there instead of at the root, which the tree tests need.
  TestNumberPart *part(uint id, const BN &blocks = BN(), int index = 0,
                       TestEditor *editor = nullptr) {
    TestEditor *e = editor ? editor : &root;
    auto *p = new TestNumberPart(e);
    e->registerParts(p, id, blocks, index);
    return p;
  }
  // Builds the key of element 0, the element that parts made by part() use unless told otherwise.
  QString key(uint id, const BN &blocks = BN()) const { return c->makeKey(int(id), blocks, 0); }
};
} // namespace

class TestEditorWidgetBase : public QObject {
  Q_OBJECT
private slots:
  // Registration gives a part its binding, range, value list and menu but leaves its value alone,
  // so a screen can bind all its parts first and load them in one reload.
  void registrationSetsTheBindingInOrder() {
    Tree t;
    TestNumberPart *p = t.part(PitchEnv, BN{2}, 0);
    TestNumberPart *q = t.part(KffSens);
    // The stored types are checked as well as the values, because a dynamic property keeps
    // whatever QVariant type it was given.
    QCOMPARE(p->property("PSID").type(), QVariant::UInt);
    QCOMPARE(p->property("PSID").toUInt(), PitchEnv);
    QCOMPARE(p->property("PSINDEX").type(), QVariant::Int);
    QCOMPARE(p->property("PSBLOCK").toList(), (QVariantList{2}));
    // A key reads blocks, item name and element index, separated by bars; an item without blocks
    // has nothing before the first bar.
    QCOMPARE(t.root.partKey(p),
             QStringLiteral("2|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL|0"));
    QCOMPARE(p->ownerEditor.data(), &t.root);
    QCOMPARE(t.root.parts(), (QList<EditorPartsMixin *>{p, q}));
    // The attribute record and the value list were given; the value was not loaded.
    QCOMPARE(p->attribCalls, 1);
    QCOMPARE(p->attribute.maximum, 255u);
    QCOMPARE(p->maximum(), 255);
    // The item's default is 128, so a value of 0 shows that registering did not load the part.
    QCOMPARE(p->value(), 0);
    QCOMPARE(p->lastValue, p->valueString());
    QCOMPARE(p->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(p->testAttribute(Qt::WA_MouseTracking));
    QCOMPARE(p->contextMenu.actions().size(), 1);
    QCOMPARE(p->contextMenu.actions().first()->text(), QStringLiteral("Default"));
    // Registering twice appends twice.
    t.root.registerParts(q, KffSens, BN(), 0);
    QCOMPARE(t.root.parts().size(), 3);
    // Registering by key splits it.
    auto *r = new TestNumberPart(&t.root);
    // The key carries the block and the item, so the part gets block 1 and the id without being
    // handed either.
    t.root.registerParts(r, t.key(PitchEnv, BN{1}));
    QCOMPARE(r->psBlocks(), BN{1});
    QCOMPARE(r->psId(), PitchEnv);
  }

  void perKeyAttributeRecordWinsOverTheCompiledIn() {
    Tree t;
    PsParameterAttrib narrow = PsGetParameterAttrib(PS::TONE, int(PitchEnv));
    narrow.minimum = 10;
    narrow.maximum = 20;
    // The override is set through a static call and not on this container. No other test here
    // binds block 7, so the narrow range of 10 to 20 does not reach them.
    PsDataContainer::setAttributeOverride(t.key(PitchEnv, BN{7}), narrow);
    TestNumberPart *special = t.part(PitchEnv, BN{7});
    TestNumberPart *plain = t.part(PitchEnv, BN{6});
    QCOMPARE(special->attribute.maximum, 20u);
    QCOMPARE(special->maximum(), 20);
    QCOMPARE(plain->attribute.maximum, 255u);
  }

  void partWithoutDefaultActionHasAnEmptyMenu() {
    Tree t;
    auto *p = new TestNumberPart(&t.root);
    p->withDefault = false;
    t.root.registerParts(p, KffSens, BN(), 0);
    // With no "Default" action the menu is empty. Opening it would start a modal loop and hang the
    // test, so the request has to return at once.
    QVERIFY(p->contextMenu.actions().isEmpty());
    // The request shows nothing (no modal menu opens).
    emit p->customContextMenuRequested(QPoint(1, 1));
  }

  void reloadWritesNothingAndRecordsNothing() {
    Tree t;
    TestNumberPart *p = t.part(KffSens);
    TestNumberPart *b2 = t.part(PitchEnv, BN{2});
    // Writing to the map directly skips the link and the history, so anything the link records
    // later must come from the reload itself.
    t.c->values.insert(t.key(KffSens), "33");
    t.root.reloadFromPsData();
    QCOMPARE(p->value(), 33);
    QCOMPARE(b2->value(), 128); // the item's default when nothing is stored
    QVERIFY(t.link.writes.isEmpty());
    // One entry is the state of a fresh history; a count of 2 would mean that the reload was taken
    // for a user change.
    QCOMPARE(t.root.undoBuffer()->count(), 1);
    QVERIFY(!t.c->isLocked());
    // Showing the default of 128 must not add the key: reading an item leaves the set as it was.
    QVERIFY(!t.c->values.contains(t.key(PitchEnv, BN{2})));
  }

  void userChangeIsStoredSentOnceAndRecordedOnce() {
    Tree t;
    TestNumberPart *p = t.part(KffSens);
    t.root.reloadFromPsData();
    QSignalSpy appended(&t.root, &EditorWidgetBase::undoBufferAppended);
    QString lastValueWhileHandled;
    // The hook looks at lastValue in the middle of a change. It must still be the old value, 127,
    // as the undo record needs it; it moves to 90 once the value has been applied.
    t.root.apply = [&](QWidget *w, const QString &v) {
      lastValueWhileHandled = p->lastValue;
      t.root.EditorWidgetBase::applyPsDataValue(w, v);
      return true;
    };
    p->setValue(90);
    QCOMPARE(lastValueWhileHandled, QStringLiteral("127"));
    QCOMPARE(p->lastValue, QStringLiteral("90"));
    QCOMPARE(t.c->valueForKey(t.key(KffSens)), QStringLiteral("90"));
    // One change gives one write, although the value passes through both the part and the
    // container.
    QCOMPARE(t.link.writes.size(), 1);
    QCOMPARE(t.link.writes.first().id, int(KffSens));
    QCOMPARE(t.link.writes.first().value, 90);
    QCOMPARE(appended.count(), 1);
    auto *item = static_cast<kiv::ted::gui::EditorPartsUndoBufferItem *>(
        t.root.undoBuffer()->itemAt(1).data());
    QCOMPARE(item->keyRecords.size(), 1);
    QCOMPARE(item->keyRecords.first().key, t.key(KffSens));
    // The set did not hold the key (it read as its default, 127).
    QVERIFY(!item->keyRecords.first().oldHeld);
    QCOMPARE(item->keyRecords.first().newValue, QStringLiteral("90"));
  }

  // A locked container means that values are being loaded, so a change signal is ignored before it
  // reaches the apply hook: nothing is stored, applied or recorded. This is what lets reloads move
  // the controls freely.
  void changesWhileTheContainerIsLockedAreDropped() {
    Tree t;
    TestNumberPart *p = t.part(KffSens);
    t.c->lock();
    p->setValue(12);
    t.c->unlock();
    QVERIFY(!t.c->values.contains(t.key(KffSens)));
    QVERIFY(t.root.applied.isEmpty());
    QCOMPARE(t.root.undoBuffer()->count(), 1);
  }

  void refusedValueRecordsNothing() {
    Tree t;
    TestNumberPart *p = t.part(KffSens);
    // Returning false refuses the value, and a refused value must leave no step for undo to take
    // back.
    t.root.apply = [](QWidget *, const QString &) { return false; };
    p->setValue(12);
    QCOMPARE(t.root.undoBuffer()->count(), 1);
  }

  void relatedPartsShareOneUndoItem() {
    Tree t;
    TestNumberPart *a = t.part(KffSens);
    TestNumberPart *b = t.part(TvfSens);
    t.root.reloadFromPsData();
    // A change of a also moves b (the screen's rule).
    t.root.related.insert(a, {a, b});
    // Applying 60 to a also stores 5 for b. Both were at 127, so the one undo item has to hold 127
    // to 60 and 127 to 5.
    t.root.apply = [&](QWidget *w, const QString &v) {
      t.root.EditorWidgetBase::applyPsDataValue(w, v);
      t.c->setValueForKey(QStringLiteral("5"), t.key(TvfSens));
      return true;
    };
    a->setValue(60);
    QCOMPARE(t.root.undoBuffer()->count(), 2);
    // With the hook gone, b's values after undo and redo come from the undo item and not from the
    // screen's rule being run again.
    t.root.apply = nullptr;
    t.root.undoCurrentData();
    QCOMPARE(t.c->valueForKey(t.key(KffSens)), QStringLiteral("127"));
    QCOMPARE(t.c->valueForKey(t.key(TvfSens)), QStringLiteral("127"));
    QCOMPARE(a->value(), 127);
    QCOMPARE(b->value(), 127);
    t.root.redoCurrentData();
    QCOMPARE(a->value(), 60);
    QCOMPARE(b->value(), 5);
    QCOMPARE(t.root.undoBuffer()->count(), 2); // undo and redo recorded nothing
  }

  void rebindUnderLockNeverWritesSendsOrRecords() {
    Tree t;
    t.c->values.insert(t.key(PitchEnv, BN{1}), "11");
    t.c->values.insert(t.key(PitchEnv, BN{2}), "22");
    TestNumberPart *p = t.part(PitchEnv, BN{1});
    // Two parts may share one key; both are moved together below.
    TestNumberPart *q = t.part(PitchEnv, BN{1}, 0);
    t.root.reloadFromPsData();
    QCOMPARE(p->value(), 11);
    // The whole map is kept for comparison, so a stray write to any key shows up, not just one to
    // the blocks in use here.
    const auto valuesBefore = t.c->values;
    // Re-binding changes the part's key and then loads it: the value goes from 11 to 22, and
    // lastValue follows, so the next user change starts from 22.
    t.root.rebindPart(p, BN{2});
    QCOMPARE(p->psBlocks(), BN{2});
    QCOMPARE(p->value(), 22);
    QCOMPARE(p->lastValue, QStringLiteral("22"));
    t.root.rebindParts({p, q}, BN{0}); // block 0 holds the default
    QCOMPARE(p->value(), 128);
    QCOMPARE(q->value(), 128);
    t.root.rebindPartIndex(q, 0);
    QCOMPARE(t.c->values, valuesBefore);
    QVERIFY(t.link.writes.isEmpty());
    QCOMPARE(t.root.undoBuffer()->count(), 1);
    QVERIFY(!t.c->isLocked());
    // The part now writes the new block.
    p->setValue(77);
    QCOMPARE(t.c->valueForKey(t.key(PitchEnv, BN{0})), QStringLiteral("77"));
    QCOMPARE(t.c->valueForKey(t.key(PitchEnv, BN{2})), QStringLiteral("22"));
  }

  void reloadSuspension() {
    Tree t;
    TestNumberPart *p = t.part(KffSens);
    t.c->values.insert(t.key(KffSens), "40");
    // While suspended, the full reload, the reload by key and the reload of a single part all
    // return without loading, so the part stays at 0 although 40 is stored.
    t.root.suspendReload();
    t.root.reloadFromPsData();
    t.root.reloadFromPsData(t.key(KffSens));
    t.root.reloadPartIfRegistered(p);
    QCOMPARE(p->value(), 0);
    p->valueNames.clear();
    // The list is registered after the part was bound, so the part can get "x" through
    // reloadListItems alone.
    kiv::ted::data::PsItemStringTable::registerList(PS::TONE, int(KffSens),
                                                    {QStringLiteral("x")});
    t.root.reloadListItems(); // not suspended
    QCOMPARE(p->valueNames, QStringList{QStringLiteral("x")});
    t.root.resumeReload();
    // Suspension is counted. A resume too many must not take the count below 0, or a later suspend
    // would merely bring it back to 0 and have no effect.
    t.root.resumeReload(); // at 0 stays 0
    QVERIFY(!t.root.isReloadSuspended());
    t.root.reloadFromPsData(t.key(KffSens));
    QCOMPARE(p->value(), 40);
  }

  // Both blocks hold new values, but block 1's part stays at its unloaded 0, as the key names
  // block 2.
  void reloadByKeyTouchesOnlyThatKey() {
    Tree t;
    TestNumberPart *a = t.part(PitchEnv, BN{1});
    TestNumberPart *b = t.part(PitchEnv, BN{2});
    t.c->values.insert(t.key(PitchEnv, BN{1}), "1");
    t.c->values.insert(t.key(PitchEnv, BN{2}), "2");
    t.root.reloadFromPsData(t.key(PitchEnv, BN{2}));
    QCOMPARE(a->value(), 0);
    QCOMPARE(b->value(), 2);
  }

  void rejectedReloadIsLoggedAndTheReloadGoesOn() {
    Tree t;
    TestNumberPart *bad = t.part(KffSens);
    TestNumberPart *good = t.part(TvfSens);
    // The text is not a number, so the part refuses it. The quotes and the line break in it check
    // that the log line escapes them.
    t.c->values.insert(t.key(KffSens), "Off \"x\"\n");
    t.c->values.insert(t.key(TvfSens), "9");
    // The expected message must be announced before the reload, and the test fails if it does not
    // arrive. It names the set, the key and the refused value.
    QTest::ignoreMessage(
        QtDebugMsg,
        "(QPair(\"Tone<Work>(0: ToneA) |TONE_TONE_KEYON_PRONOUNCE_KFF_TOUCH_SENS|0\","
        "\"Failed to Set Value: Off \\\"x\\\"\\n\"))");
    t.root.reloadFromPsData();
    QCOMPARE(bad->value(), 0);
    QCOMPARE(good->value(), 9);
    // The lock must be released even when a part refuses its value; otherwise every later user
    // change would be dropped.
    QVERIFY(!t.c->isLocked());
  }

  void treeSharesHistoryAndCopyBuffer() {
    Tree t;
    auto *child = new TestEditor(PS::TONE, &t.root);
    TestNumberPart *cp = nullptr;
    // The setup hook runs inside addChildEditor, once the child belongs to the tree, so cp is null
    // until that call returns.
    child->setup = [&](TestEditor *e) { cp = t.part(PitchEnv, BN{2}, 0, e); };
    t.root.addChildEditor(child);
    QCOMPARE(child->setupCalls, 1);
    QCOMPARE(child->psDataContainer(), t.c);
    QCOMPARE(child->parentEditorWidget(), &t.root);
    QCOMPARE(child->rootEditorWidget(), &t.root);
    QCOMPARE(child->undoBuffer(), t.root.undoBuffer());
    QCOMPARE(t.root.allParts(), (QList<EditorPartsMixin *>{cp}));
    // The part belongs to the child but the step is counted at the root: a tree has one history,
    // held by its root.
    cp->setValue(5);
    QCOMPARE(t.root.undoBuffer()->count(), 2);
    // The root's full reload reaches the child.
    t.c->values.insert(t.key(PitchEnv, BN{2}), "99");
    t.root.reloadFromPsData();
    QCOMPARE(cp->value(), 99);
    // A child's copy lands in the root's buffer.
    child->copyBlockData(BN{2}, QStringLiteral("TONE_"), QStringLiteral("Env"));
    QCOMPARE(t.root.buffers().value("Env").size(), 1);
    QVERIFY(child->buffers().isEmpty());
    // Relayed signals.
    QSignalSpy comm(&t.root, &EditorWidgetBase::communicationErrorOccured);
    emit child->communicationErrorOccured();
    QCOMPARE(comm.count(), 1);
    // A root given a container of another name starts another history.
    PsDataContainer *other = openContainer(PS::TONE, &t.root, QStringLiteral("ToneB"));
    // The history follows the container's name. ToneB starts with a single entry, and going back
    // to ToneA finds its two entries again, so switching sets does not lose undo steps.
    t.root.assignPsDataContainer(other);
    QCOMPARE(t.root.undoBuffer()->count(), 1);
    t.root.assignPsDataContainer(t.c);
    QCOMPARE(t.root.undoBuffer()->count(), 2);
  }

  void detachedChildBecomesAHiddenWindow() {
    Tree t;
    auto *child = new TestEditor(PS::TONE, &t.root);
    // The child keeps its parent, and so its place in the tree and its lifetime, but it is a
    // window of its own that stays hidden until something opens it.
    t.root.addDetachedChildEditor(child);
    QVERIFY(child->isWindow());
    QVERIFY(child->isHidden());
    QCOMPARE(child->parent(), &t.root);
  }

  void blockCopyAndPasteWithEveryName_data() {
    QTest::addColumn<QString>("names");
    QTest::newRow("block data") << "copyBlockData";
    QTest::newRow("clipboard") << "copyItemsToClipboard";
    QTest::newRow("keyed items") << "copyKeyedItems";
    QTest::newRow("matching items") << "copyMatchingItems";
  }
  // Four pairs of copy and paste names must behave alike. Items of one block are copied by a name
  // pattern and pasted into another block by exchanging the block part of their keys.
  void blockCopyAndPasteWithEveryName() {
    QFETCH(QString, names);
    Tree t;
    // The items have three blocks (0..2).
    t.c->values.insert(t.key(PitchEnv, BN{0}), "12");
    // Item 7 matches the same pattern, so the entry holds two items. The value 33 of block 1
    // matches by name but lies in another block and is left out.
    t.c->values.insert(t.c->makeKey(7, BN{0}, 0), "500");
    t.c->values.insert(t.key(PitchEnv, BN{1}), "33");
    const QString name = QStringLiteral("Split");
    const QString pattern = QStringLiteral("TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_");
    if (names == "copyBlockData")
      t.root.copyBlockData(BN{0}, pattern, name);
    else if (names == "copyItemsToClipboard")
      t.root.copyItemsToClipboard(BN{0}, pattern, name);
    else if (names == "copyKeyedItems")
      t.root.copyKeyedItems(BN{0}, pattern, name);
    else
      t.root.copyMatchingItems(BN{0}, pattern, name);
    QCOMPARE(t.root.copyBufferEntry(name).size(), 2);
    // A copied key without blocks has no instance under a block: the item
    // has no blocks, so it is not pasted.
    t.root.buffers()[name].append(qMakePair(t.key(KffSens), QStringLiteral("44")));
    const auto paste = [&](const BN &blocks) {
      if (names == "copyBlockData")
        t.root.pasteBlockData(blocks, name);
      else if (names == "copyItemsToClipboard")
        t.root.pasteItemsFromClipboard(blocks, name);
      else if (names == "copyKeyedItems")
        t.root.pasteKeyedItems(blocks, name);
      else
        t.root.pasteCopiedItems(blocks, name);
    };
    paste(BN{2});
    QCOMPARE(t.c->values.value(t.key(PitchEnv, BN{2})), QStringLiteral("12"));
    QCOMPARE(t.c->values.value(t.c->makeKey(7, BN{2}, 0)), QStringLiteral("500"));
    // The key is written out by hand, as it puts a block before an item that has none; a paste
    // that exchanged blocks blindly would create it.
    QVERIFY(!t.c->values.contains(QStringLiteral("2|TONE_TONE_KEYON_PRONOUNCE_KFF_TOUCH_SENS|0")));
    QCOMPARE(t.c->values.value(t.key(PitchEnv, BN{0})), QStringLiteral("12"));
    QCOMPARE(t.c->values.value(t.key(PitchEnv, BN{1})), QStringLiteral("33"));
    QCOMPARE(t.root.undoBuffer()->count(), 1); // a block paste records nothing
    // A block the items do not have takes nothing.
    const auto pasted = t.c->values;
    // The items have blocks 0 to 2, so a paste into block 5 must not add keys that no item owns.
    paste(BN{5});
    QCOMPARE(t.c->values, pasted);
    // A paste of a name never copied writes nothing and creates the entry.
    const auto before = t.c->values;
    t.root.pasteBlockData(BN{6}, QStringLiteral("Nothing"));
    QCOMPARE(t.c->values, before);
    QVERIFY(t.root.buffers().contains("Nothing"));
  }

  // Block 9 holds nothing, so the second copy under "A" replaces the old entry with an empty one
  // instead of keeping stale data. "B" is left alone.
  void copyReplacesItsEntryOnly() {
    Tree t;
    t.c->values.insert(t.key(PitchEnv, BN{1}), "1");
    t.c->values.insert(t.key(PitchEnv, BN{2}), "2");
    t.root.copyBlockData(BN{1}, QStringLiteral("TONE_"), QStringLiteral("A"));
    t.root.copyBlockData(BN{2}, QStringLiteral("TONE_"), QStringLiteral("B"));
    t.root.copyBlockData(BN{9}, QStringLiteral("TONE_"), QStringLiteral("A"));
    QVERIFY(t.root.copyBufferEntry("A").isEmpty());
    QCOMPARE(t.root.copyBufferEntry("B").size(), 1);
  }

  void actionCopyPasteRecordsOneItemThatUndoRestores() {
    Tree t;
    TestNumberPart *p1 = t.part(PitchEnv, BN{1});
    TestNumberPart *p2 = t.part(PitchEnv, BN{2});
    t.c->values.insert(t.key(PitchEnv, BN{1}), "10");
    t.c->values.insert(t.key(PitchEnv, BN{2}), "20");
    QWidget target;
    // The actions carry the pattern and the entry name as properties. Unlike a block copy there is
    // no block to choose, so the copy takes the matching items of both registered parts.
    t.root.addCopyPasteActions(&target, QStringLiteral("Env"),
                               QStringLiteral("PITCH_ENV_LEVEL"));
    QCOMPARE(target.actions().size(), 2);
    QAction *copy = target.actions().at(0);
    QAction *paste = target.actions().at(1);
    QCOMPARE(copy->text(), QStringLiteral("Copy Env"));
    QCOMPARE(paste->text(), QStringLiteral("Paste Env"));
    QCOMPARE(copy->property("RegExpText").toString(), QStringLiteral("PITCH_ENV_LEVEL"));
    QCOMPARE(paste->property("CopyDataKey").toString(), QStringLiteral("Env"));
    copy->trigger();
    QCOMPARE(t.root.copyBufferEntry("Env").size(), 2);
    // The stored values move from 10 and 20 to 11 and 21 after the copy, so the paste has
    // something to change and undo has a different state to return to.
    t.c->values.insert(t.key(PitchEnv, BN{1}), "11");
    t.c->values.insert(t.key(PitchEnv, BN{2}), "21");
    paste->trigger();
    QCOMPARE(p1->value(), 10); // reloaded
    QCOMPARE(p2->value(), 20);
    // The direct inserts bypass the link, so both writes come from the paste. Unlike a block paste
    // it is also recorded, as one step for both keys.
    QCOMPARE(t.link.writes.size(), 2);
    QCOMPARE(t.root.undoBuffer()->count(), 2);
    t.root.undoCurrentData();
    QCOMPARE(t.c->valueForKey(t.key(PitchEnv, BN{1})), QStringLiteral("11"));
    QCOMPARE(p2->value(), 21);
  }

  void defaultAction_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("items");
    // A value already at 128 gives no change and so no step: the count stays at 1. From 3 the
    // value goes to 128 and the count to 2.
    QTest::newRow("already the default") << "128" << 1;
    QTest::newRow("another value") << "3" << 2;
  }
  void defaultAction() {
    QFETCH(QString, stored);
    QFETCH(int, items);
    Tree t;
    TestNumberPart *p = t.part(PitchEnv, BN{1});
    t.c->values.insert(t.key(PitchEnv, BN{1}), stored);
    t.root.reloadFromPsData();
    auto *action = qobject_cast<ActionWithEditorParts *>(p->contextMenu.actions().first());
    QVERIFY(action);
    QCOMPARE(action->part(), p);
    action->trigger();
    QCOMPARE(t.c->valueForKey(t.key(PitchEnv, BN{1})), QStringLiteral("128"));
    QCOMPARE(p->value(), 128);
    QCOMPARE(t.root.undoBuffer()->count(), items);
  }

  // While a notification is handled, a screen may store further values without sending them back
  // to the keyboard, and a second notification is held off until the first is done.
  void notificationHoldsBackSendingAndGuardsReentry() {
    Tree t;
    bool canNotifyInside = true;
    t.root.onChanged = [&](PsDataContainer *c, const QString &key) {
      canNotifyInside = t.root.canNotify(key);
      c->setValueForKey(QStringLiteral("7"), t.key(TvfSens)); // stored, not sent
    };
    auto *child = new TestEditor(PS::TONE, &t.root);
    t.root.addChildEditor(child);
    t.root.notifyPsDataChanged(t.c, t.key(KffSens));
    QVERIFY(!canNotifyInside);
    QVERIFY(t.root.canNotify(t.key(KffSens)));
    QCOMPARE(t.c->valueForKey(t.key(TvfSens)), QStringLiteral("7"));
    QVERIFY(t.link.writes.isEmpty());
    // The hold on sending is counted and must be back at 0, or later user changes would be stored
    // but not sent.
    QCOMPARE(t.c->sendEnable, 0);
    QCOMPARE(child->notified, QStringList{t.key(KffSens)});
  }

  void bulkDumpCheck_data() {
    QTest::addColumn<bool>("answers");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("commErrors");
    QTest::addColumn<int>("bulkErrors");
    // A keyboard that answers "disabled" and one that does not answer both make the check false,
    // but they raise different signals, so the user can be told which it was. Neither case raises
    // both.
    QTest::newRow("enabled") << true << 1 << true << 0 << 0;
    QTest::newRow("disabled") << true << 0 << false << 0 << 1;
    QTest::newRow("no answer") << false << 0 << false << 1 << 0;
  }
  void bulkDumpCheck() {
    QFETCH(bool, answers);
    QFETCH(int, value);
    QFETCH(bool, enabled);
    QFETCH(int, commErrors);
    QFETCH(int, bulkErrors);
    Tree t;
    t.link.answers.insert(QStringLiteral("183/0"), value);
    // With failAfter at 0 the very first read fails, which stands for a keyboard that does not
    // answer.
    if (!answers)
      t.link.failAfter = 0;
    QSignalSpy comm(&t.root, &EditorWidgetBase::communicationErrorOccured);
    QSignalSpy bulk(&t.root, &EditorWidgetBase::bulkDumpDisalbedErrorOccured);
    QCOMPARE(t.root.checkBulkDumpEnabled(), enabled);
    QCOMPARE(comm.count(), commErrors);
    QCOMPARE(bulk.count(), bulkErrors);
    QCOMPARE(t.link.reads.first().category, int(PS::SYSTEM));
    QCOMPARE(t.link.reads.first().id, 183);
    QCOMPARE(t.link.reads.first().memoryType, int(PS::WORK));
  }

  void wheelOverAPartNotEnteredScrollsThePage() {
    Tree t;
    QScrollArea area;
    auto *page = new QWidget;
    page->resize(300, 2000);
    area.setWidget(page);
    area.resize(200, 200);
    auto *p = new TestNumberPart(page);
    p->setGeometry(10, 10, 80, 24);
    t.root.registerParts(p, KffSens, BN(), 0);
    p->setValue(50);
    // Showing the area lays it out; the 2000 pixel page in a 200 pixel view then gives the scroll
    // bar a range to move in.
    area.show();
    auto wheel = [&] {
      // An angle delta of -120 is one notch down. Until the pointer has entered the part, that
      // notch must scroll the page, so that scrolling past a control does not change it.
      QWheelEvent e(QPointF(5, 5), p->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(p, &e);
    };
    wheel();
    QCOMPARE(p->value(), 50);
    QVERIFY(area.verticalScrollBar()->value() > 0);
    // The enter and leave events are sent by hand, so the test does not depend on where the real
    // pointer is. After the enter, the same notch takes the part from 50 to 49.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(p, &enter);
    QVERIFY(p->pointerInside);
    wheel();
    QCOMPARE(p->value(), 49);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(p, &leave);
    QVERIFY(!p->pointerInside);
  }

  void editorUnitsMoveTheFocus() {
    Tree t;
    t.root.show();
    QList<TestEditor *> units;
    QList<TestNumberPart *> first, second;
    for (int i = 0; i < 3; ++i) {
      auto *u = new TestEditor(PS::TONE, &t.root);
      // The loop index is captured by value and the lists by reference. The hook fills the lists
      // while addChildEditor runs, so second[i] is the second part of unit i.
      u->setup = [&, i](TestEditor *e) {
        first << t.part(PitchEnv, BN{quint16(i)}, 0, e);
        second << t.part(7, BN{quint16(i)}, 0, e);
      };
      t.root.addChildEditor(u);
      u->show();
      units << u;
      t.root.units << u;
    }
    // Qt reports a focus widget just for the active window, so the root must be made active before
    // the focus is set.
    QApplication::setActiveWindow(&t.root);
    second[0]->setFocus();
    QCOMPARE(QApplication::focusWidget(), second[0]);
    t.root.setEditorUnitPrev(); // first unit: nothing
    QCOMPARE(QApplication::focusWidget(), second[0]);
    // The focus keeps its place within the unit: from the second part of unit 0 it goes to the
    // second part of unit 1, not to that unit's first. At either end the focus stays where it is.
    t.root.setEditorUnitNext();
    QCOMPARE(QApplication::focusWidget(), second[1]);
    t.root.setEditorUnitNext();
    QCOMPARE(QApplication::focusWidget(), second[2]);
    t.root.setEditorUnitNext(); // last unit: nothing
    QCOMPARE(QApplication::focusWidget(), second[2]);
    t.root.setEditorUnitPrev();
    QCOMPARE(QApplication::focusWidget(), second[1]);
  }

  void heavyUndoShowsThePleaseWaitWindow_data() {
    QTest::addColumn<bool>("heavy");
    QTest::newRow("light") << false;
    QTest::newRow("heavy") << true;
  }
  void heavyUndoShowsThePleaseWaitWindow() {
    QFETCH(bool, heavy);
    Tree t;
    TestNumberPart *p = t.part(KffSens);
    p->heavyUndo = heavy;
    // Records the step to be undone. The key was not held before, so undo takes the part back to
    // its default of 127.
    p->setValue(3);
    QList<bool> busy;
    bool applyingSeen = false;
    kiv::lorb::gui::WaitingNotifierWindow::setBusyHandler([&](bool on) { busy << on; });
    t.root.apply = [&](QWidget *, const QString &) { return true; };
    // The flag is sampled from inside the part's change signal, as it is set during the undo alone
    // and is already cleared when undoCurrentData returns.
    QObject::connect(p, &TestNumberPart::psDataChangeRequired, p, [&] {
      applyingSeen = kiv::ted::gui::EditorPartsUndoBufferItem::isApplying();
    });
    t.root.undoCurrentData();
    // The handler is static and refers to a local list, so it must be removed before the test
    // ends.
    kiv::lorb::gui::WaitingNotifierWindow::setBusyHandler(nullptr);
    QVERIFY(applyingSeen);
    QVERIFY(!kiv::ted::gui::EditorPartsUndoBufferItem::isApplying());
    // Shown (busy) only for a heavy part; the window's end clears it.
    QCOMPARE(busy.contains(true), heavy);
    // A light part may leave the list empty; if the handler was called at all, its last call must
    // have been the one that ends the busy state.
    QVERIFY(busy.isEmpty() || !busy.last());
    QCOMPARE(kiv::lorb::gui::WaitingNotifierWindow::nestingCount(), 0);
    QCOMPARE(p->value(), 127);
  }

  // The whole set goes out as one bulk call and not value by value. The editor's data number, 2,
  // goes with it to work memory.
  void sendToKeyboardSendsTheWholeSetToWorkMemory() {
    Tree t;
    t.c->dataNumber = 2;
    t.root.sendToKeyboard();
    QCOMPARE(t.link.bulkCalls.size(), 1);
    QCOMPARE(t.link.bulkCalls.first().first().category, PS::TONE);
    QCOMPARE(t.link.bulkCalls.first().first().memoryType, PS::WORK);
    QCOMPARE(t.link.bulkCalls.first().first().dataNumber, 2);
  }

  void closeEmitsClosed() {
    Tree t;
    t.root.show();
    QSignalSpy closed(&t.root, &EditorWidgetBase::closed);
    t.root.close();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.first().first().toBool(), true);
  }
};

VQ_TEST_MAIN(TestEditorWidgetBase)
#include "tst_editorwidgetbase.moc"
