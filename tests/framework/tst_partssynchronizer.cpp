// Part synchronisers: which parts follow a change, absolutely or
// relatively, the one undo item of a synchronised change, and the sync
// buttons with their lamps and context menu.

#include "tests/container/recordinglink.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"
#include "ted/gui/framework/partssynchronizer.h"

using namespace fwtest;
using kiv::ted::data::RecordingLink;
using kiv::ted::gui::PartsSyncButton;
using kiv::ted::gui::PartsSynchronizer;

namespace {
constexpr uint PitchEnv = 6; // TONE, blocks {3}, 0..255, default 128
constexpr uint KffEnv = 10;  // TONE, blocks {7}, 0..255, default 128

// Leaves out the parts whose object name is "excluded", overriding the
// last name of the exclusion chain.
class ExcludingSynchronizer : public PartsSynchronizer {
public:
  using PartsSynchronizer::PartsSynchronizer;
  // Returning true leaves `target` out. The origin is ignored, so a part named "excluded" follows
  // nobody, whichever part was changed.
  bool groupKey(kiv::ted::gui::EditorPartsMixin *,
                kiv::ted::gui::EditorPartsMixin *target) const override {
    return target->widget()->objectName() == QLatin1String("excluded");
  }
};

// Four blocks of the pitch-envelope item: groups A (blocks 1, 2) and B (3),
// block 0 in no group.
struct Screen {
  // Members are built in this order and destroyed in reverse: the link exists before the
  // constructor opens the container, and it outlives the editor and the parts parented to it.
  RecordingLink link;
  TestEditor editor{PS::TONE};
  PsDataContainer *c;
  ExcludingSynchronizer *sync;
  TestNumberPart *p[4];
  Screen() {
    c = openContainer(PS::TONE, &editor);
    editor.setPsDataContainer(c);
    sync = new ExcludingSynchronizer(c, &editor);
    editor.setSync(sync);
    // The counter is a quint16 because BN{b} is brace-initialised, where an int variable would be
    // a narrowing conversion.
    for (quint16 b = 0; b < 4; ++b) {
      p[b] = new TestNumberPart(&editor);
      editor.registerParts(p[b], PitchEnv, BN{b}, 0);
    }
    sync->addSyncGroup({p[1], p[2]}, "A", PartsSynchronizer::Replace);
    sync->addSyncGroup({p[3]}, "B", PartsSynchronizer::Replace);
    // Reloading comes last, once every part is registered, so that each control shows its stored
    // value. The tests count on all four starting at 128.
    editor.reloadFromPsData();
  }
  // Reads the container instead of the control, so a test can tell a changed display from a
  // changed datum.
  QString stored(quint16 b) const { return c->valueForKey(c->makeKey(int(PitchEnv), BN{b}, 0)); }
};
} // namespace

// Most tests build a Screen, switch groups on, change one part and compare the controls with the
// stored values. The suspension of synchronising is static and thus shared by all synchronisers,
// so a test that suspends it must resume it fully before it ends.
class TestPartsSynchronizer : public QObject {
  Q_OBJECT
private slots:
  // The origin's own group has to be on before anything follows; then the parts of every group
  // that is on follow, not just its own. With A and B on, changing part 1 takes along 2 and 3;
  // with only B on, it takes along nothing.
  void followers_data() {
    QTest::addColumn<bool>("aOn");
    QTest::addColumn<bool>("bOn");
    QTest::addColumn<int>("origin");
    QTest::addColumn<QList<int>>("followers");
    QTest::newRow("all off") << false << false << 1 << QList<int>{};
    QTest::newRow("A and B on") << true << true << 1 << QList<int>{2, 3};
    QTest::newRow("only A on") << true << false << 1 << QList<int>{2};
    QTest::newRow("origin's group off") << false << true << 1 << QList<int>{};
    QTest::newRow("origin in no group") << true << true << 0 << QList<int>{};
  }
  void followers() {
    QFETCH(bool, aOn);
    QFETCH(bool, bOn);
    QFETCH(int, origin);
    QFETCH(QList<int>, followers);
    Screen s;
    s.sync->setGroupState("A", aOn);
    s.sync->setGroupState("B", bOn);
    s.p[origin]->setValue(200);
    for (int b = 0; b < 4; ++b) {
      const bool follows = b == origin || followers.contains(b);
      QCOMPARE(s.p[b]->value(), follows ? 200 : 128);
      QCOMPARE(s.stored(quint16(b)), QString::number(follows ? 200 : 128));
    }
    // One undo item for the whole change.
    QCOMPARE(s.editor.undoBuffer()->count(), 2);
    // With A off the second half of the condition already holds, so an empty list is really
    // demanded only where the origin is in no group.
    if (followers.isEmpty())
      QVERIFY(s.sync->synchronizedParts(s.p[origin]).isEmpty() || !aOn);
    // Undo restores every part without propagating again.
    s.editor.undoCurrentData();
    for (int b = 0; b < 4; ++b) {
      QCOMPARE(s.p[b]->value(), 128);
      QCOMPARE(s.stored(quint16(b)), QStringLiteral("128"));
    }
    // Undo must leave synchronising active; a leftover suspension would also silence the tests
    // that run after this one.
    QVERIFY(PartsSynchronizer::isSynchronizationActive());
    s.editor.redoCurrentData();
    QCOMPARE(s.p[origin]->value(), 200);
    for (int b : followers)
      QCOMPARE(s.p[b]->value(), 200);
  }

  void affectedPartsHoldTheFollowersAndTheirRelatedParts() {
    Screen s;
    auto *extra = new TestNumberPart(&s.editor);
    s.editor.registerParts(extra, KffEnv, BN{2}, 0);
    // `extra` is related to p[2], not to the origin p[1]. It may therefore turn up only through
    // the follower, once group A is on.
    s.editor.related.insert(s.p[2], {s.p[2], extra});
    using Set = QSet<kiv::ted::gui::EditorPartsMixin *>;
    QCOMPARE(EditorWidgetBase::affectedParts(s.p[1]), (Set{s.p[1]}));
    s.sync->setGroupState("A", true);
    QCOMPARE(EditorWidgetBase::affectedParts(s.p[1]), (Set{s.p[1], s.p[2], extra}));
  }

  void relativeModeMovesByTheSameSteps() {
    Screen s;
    s.sync->setMode(PartsSynchronizer::Relative);
    // The start values go straight into the container, and the reload below carries them to the
    // controls. Only then are the groups switched on.
    s.c->values.insert(s.c->makeKey(int(PitchEnv), BN{1}, 0), "10");
    s.c->values.insert(s.c->makeKey(int(PitchEnv), BN{2}, 0), "100");
    s.c->values.insert(s.c->makeKey(int(PitchEnv), BN{3}, 0), "254");
    s.editor.reloadFromPsData();
    s.sync->setGroupState("A", true);
    s.sync->setGroupState("B", true);
    // The origin goes from 10 to 13, a distance of +3, and each follower moves by that: 100
    // becomes 103, while 254 + 3 = 257 is held at 255.
    s.p[1]->setValue(13);
    QCOMPARE(s.p[2]->value(), 103);
    QCOMPARE(s.p[3]->value(), 255); // kept within its range
    QCOMPARE(s.stored(2), QStringLiteral("103"));
  }

  // p[2] shares the origin's group and still keeps 128, while p[3] in the other group follows:
  // exclusion is decided for each target, not for a whole group.
  void excludedFollowerKeepsItsValue() {
    Screen s;
    s.p[2]->setObjectName("excluded");
    s.sync->setGroupState("A", true);
    s.sync->setGroupState("B", true);
    s.p[1]->setValue(7);
    QCOMPARE(s.p[2]->value(), 128);
    QCOMPARE(s.p[3]->value(), 7);
  }

  void defaultResetsTheGroupWithOneItem() {
    Screen s;
    for (int b = 1; b < 4; ++b)
      s.c->values.insert(s.c->makeKey(int(PitchEnv), BN{quint16(b)}, 0), "9");
    s.editor.reloadFromPsData();
    s.sync->setGroupState("A", true);
    s.link.writes.clear();
    s.editor.setPartToDefault(s.p[1]);
    QCOMPARE(s.p[1]->value(), 128);
    QCOMPARE(s.p[2]->value(), 128);
    QCOMPARE(s.p[3]->value(), 9); // group B is off
    // The buffer holds one entry before any change, so 2 means that resetting both parts added a
    // single item. The one undo below must therefore bring back both 9s.
    QCOMPARE(s.editor.undoBuffer()->count(), 2);
    s.editor.undoCurrentData();
    QCOMPARE(s.p[1]->value(), 9);
    QCOMPARE(s.p[2]->value(), 9);
  }

  // Suspensions are counted. After two suspends and one resume nothing may follow yet; the second
  // resume brings the count to 0, and a surplus one must not take it below, or the next suspend
  // would have no effect.
  void lockedContainerAndSuspensionStopPropagation() {
    Screen s;
    s.sync->setGroupState("A", true);
    PartsSynchronizer::suspendSynchronization();
    PartsSynchronizer::suspendSynchronization();
    PartsSynchronizer::resumeSynchronization();
    QVERIFY(s.sync->synchronizedParts(s.p[1]).isEmpty());
    PartsSynchronizer::resumeSynchronization();
    PartsSynchronizer::resumeSynchronization(); // at 0 stays 0
    QVERIFY(PartsSynchronizer::isSynchronizationActive());
    s.c->lock();
    // Called directly with group A on and synchronising active, so that p[2] stays at 128 because
    // of the lock alone.
    s.sync->propagate(s.p[1], "128", "1");
    s.c->unlock();
    QCOMPARE(s.p[2]->value(), 128);
  }

  void reRegisteringWithoutMergeReplacesAndSwitchesOff() {
    Screen s;
    s.sync->setGroupState("A", true);
    s.sync->addSyncGroup({s.p[0]}, "A", PartsSynchronizer::Replace);
    QVERIFY(!s.sync->groupState("A"));
    s.sync->setGroupState("A", true);
    // The list includes the origin itself, so a group of one yields that one part. It also shows
    // that p[1] and p[2] were dropped by Replace.
    QCOMPARE(s.sync->synchronizedParts(s.p[0]),
             (QList<kiv::ted::gui::EditorPartsMixin *>{s.p[0]}));
    s.sync->addSyncGroup({s.p[1]}, "A", PartsSynchronizer::Extend);
    QVERIFY(!s.sync->groupState("A"));
    s.sync->setGroupState("A", true);
    // Extend kept p[0] and added p[1], which makes two. Like Replace, it had switched the group
    // off, hence the renewed setGroupState.
    QCOMPARE(s.sync->synchronizedParts(s.p[0]).size(), 2);
    // Setting the state of a name never registered must not create a group.
    s.sync->setGroupState("unknown", true);
    QVERIFY(!s.sync->groupNames().contains("unknown"));
  }

  // Everything up to and including the first bar goes, so "|ITEM|3" gives "ITEM|3" and keeps its
  // index. A key without a bar is returned whole.
  void keyWithoutBlocks_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("blocks") << "1:2|ITEM|0" << "ITEM|0";
    QTest::newRow("no blocks") << "|ITEM|3" << "ITEM|3";
    QTest::newRow("no bar") << "ITEM" << "ITEM";
  }
  void keyWithoutBlocks() {
    QFETCH(QString, key);
    QFETCH(QString, stripped);
    PartsSynchronizer s(nullptr);
    QCOMPARE(s.keyWithoutBlocks(key), stripped);
  }

  void lampColours_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QColor>("lamp");
    QTest::addColumn<QColor>("text");
    QTest::newRow("absolute on") << 0 << true << QColor(0, 224, 0) << QColor(255, 255, 255);
    QTest::newRow("absolute off") << 0 << false << QColor(80, 112, 16) << QColor(204, 204, 204);
    QTest::newRow("relative on") << 1 << true << QColor(255, 16, 16) << QColor(255, 224, 224);
    QTest::newRow("relative off") << 1 << false << QColor(112, 48, 48) << QColor(204, 204, 204);
  }
  void lampColours() {
    QFETCH(int, mode);
    QFETCH(bool, on);
    QFETCH(QColor, lamp);
    QFETCH(QColor, text);
    // Declared before the buttons, so it is destroyed after them: a button takes itself off the
    // synchroniser's list when it dies.
    PartsSynchronizer sync(nullptr);
    PartsSyncButton b1(&sync, "A");
    PartsSyncButton b2(&sync, "B");
    QCOMPARE(sync.controllers.size(), 2);
    QCOMPARE(b1.text(), QStringLiteral("S"));
    QCOMPARE(b1.maximumSize(), QSize(16, 16));
    QVERIFY(!b1.state());
    // The mode is chosen on one button and recolours both.
    b1.setSyncMode(mode);
    b2.setState(on);
    QCOMPARE(b2.palette().color(QPalette::Button), lamp);
    QCOMPARE(b2.palette().color(QPalette::ButtonText), text);
    // b1 was never switched on, so it shows the unlit colour of the mode while b2 may be lit: the
    // mode is shared, the state belongs to each button.
    QCOMPARE(b1.palette().color(QPalette::Button), PartsSyncButton::unlitColorOfMode(mode));
  }

  void pressSwitchesTheGroupAndSyncAllReachesEveryButton() {
    Screen s;
    auto *a = new PartsSyncButton(s.sync, "A", &s.editor);
    auto *b = new PartsSyncButton(s.sync, "B", &s.editor);
    QTest::mousePress(a, Qt::LeftButton);
    QTest::mouseRelease(a, Qt::LeftButton);
    QVERIFY(a->state());
    QVERIFY(s.sync->groupState("A"));
    QVERIFY(!s.sync->groupState("B"));
    QCOMPARE(s.editor.syncButtons(), (QList<PartsSyncButton *>{a, b}));
    s.editor.setAllSyncButtonState(true);
    QVERIFY(b->state());
    QVERIFY(s.sync->groupState("B"));
    // "Sync All Off" from one button's menu.
    std::unique_ptr<QMenu> menu(b->createContextMenu());
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 5);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Sync All On"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Sync All Off"));
    QVERIFY(actions.at(2)->isSeparator());
    QCOMPARE(actions.at(3)->text(), QStringLiteral("Absolute Mode"));
    QVERIFY(actions.at(3)->isChecked());
    QCOMPARE(actions.at(4)->text(), QStringLiteral("Relative Mode"));
    QVERIFY(!actions.at(4)->isChecked());
    // Triggered from b's menu, yet a's button and group must go off too.
    actions.at(1)->trigger();
    QVERIFY(!a->state());
    QVERIFY(!s.sync->groupState("A"));
    QVERIFY(!s.sync->groupState("B"));
    actions.at(4)->trigger();
    QCOMPARE(s.sync->mode(), int(PartsSynchronizer::Relative));
    QCOMPARE(a->palette().color(QPalette::Button), QColor(112, 48, 48));
    // A menu from the other button shows the new mode as checked, because the mode is kept in the
    // synchroniser. The caller owns each menu, hence the unique_ptr.
    std::unique_ptr<QMenu> again(a->createContextMenu());
    QVERIFY(again->actions().at(4)->isChecked());
    // Switching groups records nothing.
    QCOMPARE(s.editor.undoBuffer()->count(), 1);
    // The menu was made by b, so it goes before b does. The pointers in `actions` are not to be
    // used from here on.
    menu.reset();
    delete b; // a destroyed button leaves the synchroniser
    QCOMPARE(s.sync->controllers.size(), 1);
  }
};

VQ_TEST_MAIN(TestPartsSynchronizer)
#include "tst_partssynchronizer.moc"
