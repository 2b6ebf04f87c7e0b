// The parameter-editor shell: start-up progress, the editor factory, the
// relays, the broadcast of container changes, undo over a page's editors
// and the edit flags.

#include "lb/source/data/keyboardinfo.h"
#include "ped/gui/parametereditorrootwidget.h"
#include "ped/gui/parametereditorwidget.h"
#include "tests/container/recordinglink.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"
#include "ted/gui/framework/undobuffer.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QStackedWidget>

using namespace fwtest;
using kiv::lorb::data::KeyboardInfo;
using kiv::ped::gui::ParameterEditorPage;
using kiv::ped::gui::ParameterEditorRootWidget;
using kiv::ped::gui::ParameterEditorWidget;
using kiv::ted::data::RecordingLink;
using kiv::ted::gui::UndoBuffer;

namespace {
// An editor with the relay slots the shell connects to the first editor.
class RelayEditor : public TestEditor {
  Q_OBJECT
public:
  using TestEditor::TestEditor;
  // Counters rather than booleans, so a relay connected twice shows up as a doubled count.
  int finished = 0, succeeded = 0, failed = 0;
public slots:
  void onAppInitializeFinished() { ++finished; }
  void onSuccessMidiDeviceConnection() { ++succeeded; }
  void onFailMidiDeviceConnection() { ++failed; }
};

constexpr int ToneCutoff = 3; // TONE item without blocks, 0..127
} // namespace

// Each test builds its own shell or bare editor widget. Where traffic matters, a RecordingLink
// notes the reads and writes, so no keyboard is needed. The editor factory and
// KeyboardInfo::current are static and outlive a test, which is why they are reset around each
// one.
class TestParameterEditorRoot : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    // The user tone page keeps its edit state in a per-user file.
  }
  // An empty factory selects the built-in start page, which defaultFactoryGivesTheUserTonePage
  // relies on.
  void init() { ParameterEditorRootWidget::setEditorFactory({}); }
  // Runs after a failed check too, so neither a factory holding references to dead locals nor a
  // chosen model reaches the next test.
  void cleanup() {
    ParameterEditorRootWidget::setEditorFactory({});
    KeyboardInfo::current = nullptr;
  }

  void progressValuesAndInitializedFlag() {
    ParameterEditorRootWidget root;
    QList<double> values;
    QList<bool> initialized;
    connect(&root, &ParameterEditorRootWidget::signalInitializeProgress, this,
            [&](double v) {
              values << v;
              initialized << root.isInitialized();
            });
    root.initializeEditors();
    // 0.3 is expected twice: the signal is emitted per step, even when the value has not moved.
    QCOMPARE(values, (QList<double>{0.0, 0.1, 0.3, 0.3, 0.9, 1.0}));
    // At 1.0 the shell still reports itself as not initialized; the flag turns true only after the
    // last progress signal. A listener must not take 1.0 as permission to use the editors.
    QCOMPARE(initialized.last(), false);
    QVERIFY(root.isInitialized());
    // Start-up has to balance its undo suspensions, since a leftover count would outlast this
    // shell.
    QCOMPARE(UndoBuffer::allSuspendCount(), 0);
  }

  void defaultFactoryGivesTheUserTonePage() {
    ParameterEditorRootWidget root;
    QCOMPARE(root.objectName(), QStringLiteral("ParameterEditorRootWidget"));
    ParameterEditorWidget *w = root.findChild<ParameterEditorWidget *>("tabTone1");
    QVERIFY(w);
    QCOMPARE(w->currentCategory, int(PS::NO_CATEGORY)); // no page yet
    root.initializeEditors();
    QCOMPARE(w->pageStack()->count(), 1);
    QVERIFY(w->currentPage());
    QCOMPARE(w->currentPage()->editors.size(), 1);
    QVERIFY(qobject_cast<kiv::ted::gui::ToneEditorWidgetForPublish *>(
        w->currentPage()->editors.first()));
    QCOMPARE(w->currentCategory, int(PS::TONE));
    QCOMPARE(w->pageOfCategory(PS::TONE), w->currentPage());
  }

  void plainWidgetFromTheFactoryIsShownOnThePage() {
    // A QPointer turns null if the widget is deleted, so the check below also proves that the
    // shell kept it alive.
    QPointer<QWidget> made;
    ParameterEditorRootWidget::setEditorFactory([&made] {
      made = new QWidget;
      made->setObjectName("startPage");
      return made.data();
    });
    ParameterEditorRootWidget root;
    root.initializeEditors();
    QVERIFY(made);
    // The page becomes the Qt parent and therefore the owner; the factory must not delete what it
    // returned.
    QCOMPARE(made->parentWidget(), root.toneWidget()->currentPage());
  }

  void factoryEditorIsSetUpAndRelaysReachItOnce() {
    // Declared ahead of root, so it is destroyed after the shell.
    RecordingLink link;
    QPointer<RelayEditor> editor;
    // -1 tells a setup that never ran from an undo buffer that is empty.
    int undoItemsDuringSetup = -1;
    ParameterEditorRootWidget::setEditorFactory([&] {
      editor = new RelayEditor(PS::TONE);
      editor->setup = [&](TestEditor *e) {
        auto *part = new TestNumberPart(e);
        part->setObjectName("cutoff");
        e->registerParts(part, ToneCutoff, BN(), 0);
        // The container is locked while the screen is set up.
        part->setValue(5);
        undoItemsDuringSetup = e->undoBuffer()->count();
      };
      return editor.data();
    });
    ParameterEditorRootWidget root;
    root.initializeEditors();
    QVERIFY(editor);
    PsDataContainer *c = editor->psDataContainer();
    QVERIFY(c);
    QCOMPARE(c->category, PS::TONE);
    QVERIFY(!c->isLocked());
    QCOMPARE(c->dataNumber, 0);
    QCOMPARE(editor->setupCalls, 1);
    // The write of 5 in setup met a locked container and left no entry behind, so setting up a
    // screen does not alter the data.
    QVERIFY(!c->values.contains(c->makeKey(ToneCutoff, BN(), 0)));
    // The single item is the buffer's starting entry, not the write of 5. Items for user changes
    // therefore begin at index 1, as the undo tests below assume.
    QCOMPARE(undoItemsDuringSetup, 1);
    QCOMPARE(root.toneWidget()->currentPage()->editors, (QList<EditorWidgetBase *>{editor}));
    QCOMPARE(editor->parentWidget(), root.toneWidget()->currentPage());

    root.onAppInitializeFinished();
    root.onSuccessMidiDeviceConnection();
    root.onFailMidiDeviceConnection();
    // A second failure must be relayed as well. With one connection per relay the counts are 1, 1
    // and 2; a duplicate connection would give 2, 2 and 4.
    root.onFailMidiDeviceConnection();
    QCOMPARE(editor->finished, 1);
    QCOMPARE(editor->succeeded, 1);
    QCOMPARE(editor->failed, 2);
  }

  void broadcastReachesTheEditorWithoutRecursionOrUndo() {
    RecordingLink link;
    QPointer<TestEditor> editor;
    TestNumberPart *part = nullptr;
    ParameterEditorRootWidget::setEditorFactory([&] {
      editor = new TestEditor(PS::TONE);
      editor->setup = [&](TestEditor *e) {
        part = new TestNumberPart(e);
        e->registerParts(part, ToneCutoff, BN(), 0);
      };
      return editor.data();
    });
    ParameterEditorRootWidget root;
    root.initializeEditors();
    PsDataContainer *c = editor->psDataContainer();
    const QString key = c->makeKey(ToneCutoff, BN(), 0);
    int nested = 0;
    // The follower writes the key it was just told about. Without a guard in the broadcast, each
    // write would notify it again and the calls would never end.
    editor->onChanged = [&](PsDataContainer *container, const QString &k) {
      // The editor follows by writing the same key again.
      ++nested;
      container->setValueForKey(QString::number(container->intValueForKey(k) + 1), k);
    };
    part->setValue(40);
    // The user's change is one undo item; the follower's write adds none and
    // does not come back for the same key.
    QCOMPARE(editor->notified, QStringList{key});
    QCOMPARE(nested, 1);
    // The user's 40 is stored first, then the follower reads it back and stores 41.
    QCOMPARE(c->valueForKey(key), QStringLiteral("41"));
    // The starting entry plus the user's change.
    QCOMPARE(editor->undoBuffer()->count(), 2);
    QCOMPARE(UndoBuffer::allSuspendCount(), 0);
  }

  void pageLookupForACategoryWithoutPageIsGuarded() {
    ParameterEditorWidget w;
    QVERIFY(!w.pageOfCategory(PS::PATCH));
    QVERIFY(!w.pageOfCategory(PS::NO_CATEGORY));
    w.handlePsDataChanged(nullptr, QStringLiteral("|X|0")); // no page: nothing
    auto *page = new ParameterEditorPage(&w);
    page->category = PS::DRUM;
    w.addPage(page);
    // Adding the first page is enough to make its category current; no separate selection is
    // needed.
    QCOMPARE(w.currentCategory, int(PS::DRUM));
    QVERIFY(!w.pageOfCategory(PS::PATCH));
    QCOMPARE(w.pageOfCategory(PS::DRUM), page);
  }

  void undoPicksTheLatestAndRedoTheEarliestAmongThePageEditors() {
    RecordingLink link;
    ParameterEditorWidget w;
    auto *page = new ParameterEditorPage(&w);
    page->category = PS::TONE;
    TestNumberPart *parts[2] = {};
    TestEditor *editors[2] = {};
    for (int i = 0; i < 2; ++i) {
      editors[i] = new TestEditor(PS::TONE, page);
      // i is captured by value because the callback must keep its own index, while parts is shared
      // by reference to hand the pointer out.
      editors[i]->setup = [&parts, i](TestEditor *e) {
        parts[i] = new TestNumberPart(e);
        e->registerParts(parts[i], ToneCutoff, BN(), 0);
      };
      w.setupEditor(editors[i], 0);
      editors[i]->psDataContainer()->name = QStringLiteral("Set%1").arg(i);
      page->editors.append(editors[i]);
    }
    w.installPages({page}, {PS::TONE});
    parts[0]->setValue(10);
    parts[1]->setValue(20);
    // Same time on both items: the first editor's is undone.
    const QDateTime t = QDateTime::currentDateTime();
    // Item 0 is the starting entry and item 1 the change. The times are forced equal because two
    // quick calls may or may not fall on the same clock tick.
    editors[0]->undoBuffer()->itemAt(1)->time = t;
    editors[1]->undoBuffer()->itemAt(1)->time = t;
    // Called by name through the meta-object; the result is false if no such slot exists, so a
    // renamed slot fails the test here.
    QVERIFY(QMetaObject::invokeMethod(&w, "on_undo_clicked"));
    QCOMPARE(parts[0]->value(), int(PsGetParameterAttrib(PS::TONE, ToneCutoff).defaultValue));
    QCOMPARE(parts[1]->value(), 20);
    // A later item wins the next undo.
    editors[0]->undoBuffer()->itemAt(1)->time = t.addSecs(-5);
    // Editor 0 is already back at its default, so this undo falls to editor 1 and takes its 20
    // away. Both changes now wait for redo, at t - 5 s and t.
    QVERIFY(QMetaObject::invokeMethod(&w, "on_undo_clicked"));
    QCOMPARE(parts[1]->value(), int(PsGetParameterAttrib(PS::TONE, ToneCutoff).defaultValue));
    // Redo takes the earliest next item: editor 0's (5 s older).
    QVERIFY(QMetaObject::invokeMethod(&w, "on_redo_clicked"));
    // The change at t - 5 s comes back first, giving 10, and editor 1 stays at its default. Redo
    // thus replays changes in the order they were made.
    QCOMPARE(parts[0]->value(), 10);
    QCOMPARE(parts[1]->value(), int(PsGetParameterAttrib(PS::TONE, ToneCutoff).defaultValue));
    // While an undo runs, another call does nothing.
    w.undoRedoBusy = true;
    // The call itself still succeeds because the slot exists; only the unchanged 10 shows that it
    // returned without undoing.
    QVERIFY(QMetaObject::invokeMethod(&w, "on_undo_clicked"));
    QCOMPARE(parts[0]->value(), 10);
  }

  void newChangeDropsRedoInEveryEditorOfThePage() {
    RecordingLink link;
    ParameterEditorWidget w;
    auto *page = new ParameterEditorPage(&w);
    page->category = PS::TONE;
    TestNumberPart *parts[2] = {};
    TestEditor *editors[2] = {};
    for (int i = 0; i < 2; ++i) {
      editors[i] = new TestEditor(PS::TONE, page);
      editors[i]->setup = [&parts, i](TestEditor *e) {
        parts[i] = new TestNumberPart(e);
        e->registerParts(parts[i], ToneCutoff, BN(), 0);
      };
      w.setupEditor(editors[i], 0);
      editors[i]->psDataContainer()->name = QStringLiteral("Set%1").arg(i);
      page->editors.append(editors[i]);
    }
    w.installPages({page}, {PS::TONE});
    parts[0]->setValue(10);
    // Undoes in this editor alone, bypassing the page's choice by time, to leave it one item to
    // redo.
    editors[0]->undoCurrentData();
    QVERIFY(editors[0]->canRedo());
    parts[1]->setValue(20);
    // The change was made in the other editor, yet this redo is gone: undo history is ordered
    // across the page, so one editor may not keep a branch the rest have left.
    QVERIFY(!editors[0]->canRedo());
  }

  // Tone and drum flags share item 203 with the part as index, while a patch uses item 205 at
  // index 0 whatever the part, as the row with part 2 shows.
  void editFlagWrites_data() {
    QTest::addColumn<bool>("flagModel");
    QTest::addColumn<bool>("suppressed");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("id");    // -1: nothing written
    QTest::addColumn<int>("index");
    QTest::newRow("tone part 0") << true << false << int(PS::TONE) << 0 << 203 << 0;
    QTest::newRow("drum part 3") << true << false << int(PS::DRUM) << 3 << 203 << 3;
    // Index 3 is still written in the row above and part 4 is not, which marks the upper end of
    // the part range.
    QTest::newRow("tone part 4") << true << false << int(PS::TONE) << 4 << -1 << 0;
    QTest::newRow("patch") << true << false << int(PS::PATCH) << 2 << 205 << 0;
    QTest::newRow("other category") << true << false << int(PS::SPEC) << 0 << -1 << 0;
    QTest::newRow("model without flags") << false << false << int(PS::TONE) << 0 << -1 << 0;
    QTest::newRow("suppressed") << true << true << int(PS::TONE) << 0 << -1 << 0;
  }

  void editFlagWrites() {
    QFETCH(bool, flagModel);
    QFETCH(bool, suppressed);
    QFETCH(int, category);
    QFETCH(int, part);
    QFETCH(int, id);
    QFETCH(int, index);
    RecordingLink link;
    KeyboardInfo::current = KeyboardInfo::find("RT-9K", flagModel ? 0x8AC0 : 0x8ABD);
    QVERIFY(KeyboardInfo::current.load());
    // Checks the row's premise, so that a row expecting no write cannot pass merely because the
    // wrong model was found.
    QCOMPARE(KeyboardInfo::current.load()->hasEditFlags(), flagModel);
    ParameterEditorRootWidget root;
    ParameterEditorWidget *w = root.toneWidget();
    w->currentCategory = category;
    // Before start-up has finished nothing is written.
    w->sendEditFlag(part, true);
    // The category is already set, so an empty list here is due to the unfinished start-up.
    QVERIFY(link.writes.isEmpty());
    root.initializeEditors();
    // Start-up selects the category of its own page, so the row's category has to be set again.
    w->currentCategory = category;
    // Suppression is static. It is released before any check that could return early, otherwise a
    // failing row would silence the rows after it.
    if (suppressed)
      ParameterEditorWidget::suppressEditFlag();
    w->sendEditFlag(part, true);
    w->sendEditFlag(part, false);
    if (suppressed)
      ParameterEditorWidget::releaseEditFlag();
    if (id < 0) {
      QVERIFY(link.writes.isEmpty());
      return;
    }
    QCOMPARE(link.writes.size(), 2);
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(link.writes.at(i).category, int(PS::SYSTEM));
      QCOMPARE(link.writes.at(i).id, id);
      QCOMPARE(link.writes.at(i).index, index);
      QCOMPARE(link.writes.at(i).memoryType, int(PS::WORK));
      QCOMPARE(link.writes.at(i).dataNumber, 0);
      QVERIFY(link.writes.at(i).blocks.isEmpty());
    }
    // Clearing the flag is a write of its own: on sends 1, then off sends 0.
    QCOMPARE(link.writes.at(0).value, 1);
    QCOMPARE(link.writes.at(1).value, 0);
  }

  void setEditedWithoutAreaWritesTheFlagButStaysUnedited() {
    RecordingLink link;
    KeyboardInfo::current = KeyboardInfo::find("RT-9K", 0x8AC0);
    ParameterEditorRootWidget root;
    root.initializeEditors();
    ParameterEditorWidget *w = root.toneWidget();
    // The argument decides whether the keyboard's flag is written. The widget's own edited mark
    // depends on a selected area instead, and none is selected yet.
    w->setEdited(true);
    QCOMPARE(link.writes.size(), 1);
    QVERIFY(!w->edited);
    w->currentArea = 2;
    w->setEdited(false);
    // With area 2 selected and false passed it is the other way round: the mark is set and the
    // write count stays at 1.
    QCOMPARE(link.writes.size(), 1);
    QVERIFY(w->edited);
    w->clearEdited(false);
    QVERIFY(!w->edited);
  }

  void readEditFlag() {
    RecordingLink link;
    ParameterEditorWidget w;
    w.currentCategory = PS::TONE;
    // Starts as true so that an untouched output can be told from a flag read as 0.
    bool on = true;
    KeyboardInfo::current = KeyboardInfo::find("RT-9K", 0x8ABD); // no edit flags
    // A model without flags is no error: the result is 0, nothing is read and the caller's value
    // stays as it was.
    QCOMPARE(w.readEditFlag(0, &on), 0);
    QVERIFY(on);
    QVERIFY(link.reads.isEmpty());
    KeyboardInfo::current = KeyboardInfo::find("RT-9K", 0x8AC0);
    // The answer is keyed by item and index, here the flag of part 1.
    link.answers.insert(QStringLiteral("203/1"), 0);
    QCOMPARE(w.readEditFlag(1, &on), 0);
    QVERIFY(!on);
    QCOMPARE(link.reads.last().index, 1);
    // A part beyond the range also returns 0 without asking the keyboard, so the read count stays
    // at 1.
    QCOMPARE(w.readEditFlag(4, &on), 0);
    QCOMPARE(link.reads.size(), 1);
    link.failAfter = 0;
    // A failed read is the case that returns nonzero, so callers must check the result before
    // using the value.
    QCOMPARE(w.readEditFlag(0, &on), 1);
  }

private:
};

VQ_TEST_MAIN(TestParameterEditorRoot)
#include "tst_parametereditorroot.moc"
