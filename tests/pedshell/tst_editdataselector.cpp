// The edit data selector against the emulated keyboard: the user list
// fills in area by area ("<Loading>", then the name or "<Empty>"), failed
// answers are asked again until the retry budget is spent ("<Error>"),
// answers for areas outside the list are ignored, and the static name
// look-ups.  Pictures of its states go to VQ_SHOTS when it names a folder.

#include "lb/source/comm/areadatacommand.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "ted/gui/framework/editdataselector.h"
#include "platform/midibackend.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <atomic>
#include <functional>

namespace PS = kiv::lorb::sysex::PS;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuSystem;
using kiv::lorb::data::KeyboardInfo;
using kiv::ped::gui::EditDataSelection;
using kiv::ped::gui::EditDataSelector;

namespace {
// The tests count and filter reads of this id because the selector reads it once for each area it
// asks about, so the number of these reads is the number of requests, retries included.
constexpr int ExistenceId = kiv::lorb::sysex::PS::SystemParameter::CurrentPsExistence;
constexpr int DrumUserToneBase = 420; // drum user area n is user tone area 420 + n
// Reads the emulated keyboard answers get the program's own reply time-out,
// so a loaded machine never turns an answer into a retry; only the tests
// whose reads are meant to go unanswered wait a short time for each.
constexpr int AnsweredReplyMs = kiv::lorb::comm::CommTiming::DefaultReplyTimeoutMs;
constexpr int UnansweredReplyMs = 25;
// Upper limit in milliseconds for the waits below. A wait ends as soon as its condition holds, so
// a large value costs time only when a test fails.
constexpr int WalkMs = 20000;

QTreeWidget *listOf(EditDataSelector &d) { return d.findChild<QTreeWidget *>(QStringLiteral("dataList")); }
// Gives null when no radio button has that object name. The callers use the result directly, so a
// renamed button crashes the test rather than failing a check.
QRadioButton *radio(EditDataSelector &d, const char *name) {
  return d.findChild<QRadioButton *>(QString::fromLatin1(name));
}
// Column 2 holds the area's name or its state text. A row outside the list gives "<no row>", so a
// comparison fails with readable text instead of using a null item.
QString nameAt(EditDataSelector &d, int row) {
  QTreeWidgetItem *item = listOf(d)->topLevelItem(row);
  return item ? item->text(2) : QStringLiteral("<no row>");
}
// A row counts as resolved once it no longer shows the loading text, so names, "<Empty>" and
// "<Error>" all qualify. An empty list is resolved at once, which is why callers that care check
// the row count separately.
bool allResolved(EditDataSelector &d) {
  QTreeWidget *list = listOf(d);
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(2) == EditDataSelector::loadingText())
      return false;
  return true;
}
} // namespace

// All tests share one emulated keyboard and the program's single communicator. init() resets the
// read filter, the logs, the retry limit and the time-out before each test, but it does not remove
// user areas, so a test that adds areas takes them away again.
class TestEditDataSelector : public QObject {
  Q_OBJECT
  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  std::unique_ptr<EmulatedKeyboard> m_kbd;
  // Built on *m_kbd, so it must be destroyed before the keyboard. Being declared after m_kbd gives
  // that order by default too.
  std::unique_ptr<EmuSystem> m_sys;

  // Counts within the read log, which starts afresh at each clearSystemReads(). Call drain() first
  // when reads may still be queued, or the count can come out too low.
  int existenceReads() const {
    int n = 0;
    for (int id : m_sys->systemReads())
      if (id == ExistenceId)
        ++n;
    return n;
  }

  // Waits until every area read queued so far has run and its answer has
  // been delivered: a synchronous read queued behind them returns after
  // them, then the queued answers are dispatched.
  void drain() {
    // The result is not checked: the read serves only for its place in the queue, and init() calls
    // this while a test's filter may still be dropping reads.
    bool ok = false;
    kiv::ted::comm::KeyboardCommunicatorTed::instance()->readWorkParameter(&ok, PS::SYSTEM, 183);
    // The answers reach the dialog through the event loop. The second pass picks up events posted
    // while the first ran. Reads that an answer's handler queues here are not waited for.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

private slots:
  void initTestCase() {
    // Qt needs the type registered before it can carry it in a queued signal.
    qRegisterMetaType<kiv::lorb::comm::AreaData>();
    kiv::lorb::comm::CommTiming::setSyncPollMs(1);
    kiv::lorb::comm::CommTiming::setIdlePollMs(1);
    kiv::lorb::comm::CommTiming::setReplyTimeoutMs(AnsweredReplyMs);
    // The virtual backend and the emulated keyboard are in place before instance() is asked for
    // its connection below, so there is a keyboard for it to find.
    m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
    kiv::platform::setMidiBackend(m_backend);
    m_kbd.reset(new EmulatedKeyboard(m_backend, QStringLiteral("QP-N")));
    m_sys.reset(new EmuSystem(*m_kbd));
    QVERIFY(kiv::ted::comm::KeyboardCommunicatorTed::instance()->isConnected());
    // The tests take their expected labels and preset names from this model and use the loaded
    // pointer unchecked. If the model is not found, the check below fails and Qt Test runs none of
    // the test functions.
    KeyboardInfo::current = KeyboardInfo::find(QStringLiteral("RT-9K"), 0x8AC0);
    QVERIFY(KeyboardInfo::current.load());
  }

  void init() {
    // Runs first so that reads left over from the previous test's dialog reach the logs before
    // they are cleared; otherwise they would count towards the next test.
    drain();
    m_sys->setReadFilter({});
    m_sys->clearSystemReads();
    m_sys->clearSystemWrites();
    // The limit is static and outlives each dialog, so a test that lowers it would otherwise
    // change the ones that follow.
    EditDataSelector::setRetryLimit(10);
    kiv::lorb::comm::CommTiming::setReplyTimeoutMs(AnsweredReplyMs);
  }

  // The reads of this test are dropped by the keyboard: each gives up soon.
  static void readsGoUnanswered(const std::function<bool(int, int)> &filter, EmuSystem &sys) {
    // Both settings last until the next init(). The filter returns false to drop a read and true
    // to let it be answered. Qt Test does not run this slot as a test because it takes parameters.
    kiv::lorb::comm::CommTiming::setReplyTimeoutMs(UnansweredReplyMs);
    sys.setReadFilter(filter);
  }

  void cleanupTestCase() {
    // The communicator goes first, while the keyboard and backend it talks to still exist; then
    // the system part, which refers to the keyboard, and then the keyboard itself.
    delete kiv::lorb::comm::KeyboardCommunicator::instance();
    m_sys.reset();
    m_kbd.reset();
    kiv::platform::setMidiBackend(nullptr);
    kiv::lorb::comm::CommTiming::resetDefaults();
    KeyboardInfo::current = nullptr;
  }

  void userListShowsLoadingThenNamesInAreaOrder() {
    const int drumUsers = PS::categoryInfo(PS::DRUM).count[PS::USER];
    // Drum areas are stored as user tone areas from 420 on, so this name belongs to row 0 and the
    // next one, in area 422, to row 2. Row 1 has no area and must end as "<Empty>".
    m_sys->setArea(PS::TONE, PS::USER, DrumUserToneBase + 0, 100, QStringLiteral("Kit One"));
    m_sys->setArea(PS::TONE, PS::USER, DrumUserToneBase + 2, 100, QStringLiteral("Kit & Three"));
    EditDataSelector dialog;
    const EditDataSelection sel{PS::USER, PS::DRUM, 2, QString()};
    dialog.showSelection(&sel);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tone Data Selector"));
    QCOMPARE(listOf(dialog)->topLevelItemCount(), drumUsers);
    // The test has not gone back to the event loop since show(), and answers are delivered through
    // that loop, so each row must still show the loading text.
    for (int i = 0; i < drumUsers; ++i)
      QCOMPARE(nameAt(dialog, i), EditDataSelector::loadingText());
    QCOMPARE(listOf(dialog)->currentIndex().row(), 2);
    vqtest::shoot(dialog, QStringLiteral("selector-loading"));

    QTRY_VERIFY_WITH_TIMEOUT(allResolved(dialog), WalkMs);
    QCOMPARE(nameAt(dialog, 0), QStringLiteral("Kit One"));
    QCOMPARE(nameAt(dialog, 1), EditDataSelector::emptyText());
    // The list shows the ampersand as it is. The static look-ups tested further down double it
    // instead.
    QCOMPARE(nameAt(dialog, 2), QStringLiteral("Kit & Three"));
    QCOMPARE(nameAt(dialog, drumUsers - 1), EditDataSelector::emptyText());
    // One read for each row shows that no area was asked twice and none was skipped.
    QCOMPARE(existenceReads(), drumUsers);
    // The walk asked the keyboard for each drum area as a user tone area.
    QCOMPARE(m_sys->selectedCategory(), int(PS::TONE));
    // The walk goes upwards, so the area selected last on the keyboard is the one behind the last
    // row.
    QCOMPARE(m_sys->selectedNumber(), DrumUserToneBase + drumUsers - 1);
    vqtest::shoot(dialog, QStringLiteral("selector-user-names"));

    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(dialog.selection().memType, int(PS::USER));
    QCOMPARE(dialog.selection().category, int(PS::DRUM));
    QCOMPARE(dialog.selection().number, 2);
    // The returned name is the text of column 1, not the area name in column 2 that nameAt()
    // reads.
    QCOMPARE(dialog.selection().name, listOf(dialog)->topLevelItem(2)->text(1));
    // The keyboard is shared, and oneFailingAreaIsAskedAgainWhileOthersSucceed() expects rows 0
    // and 2 to be empty.
    m_sys->removeArea(PS::TONE, PS::USER, DrumUserToneBase + 0);
    m_sys->removeArea(PS::TONE, PS::USER, DrumUserToneBase + 2);
  }

  void presetStopsTheWalkAndUserRestartsIt() {
    EditDataSelector dialog;
    const EditDataSelection sel{PS::USER, PS::DRUM, 0, QString()};
    dialog.showSelection(&sel);
    dialog.show();
    QTest::mouseClick(radio(dialog, "preset"), Qt::LeftButton);
    const QStringList presets =
        KeyboardInfo::current.load()->presetNames(kiv::lorb::data::DataCategory::categoryFromPsCategory(PS::DRUM));
    QCOMPARE(listOf(dialog)->topLevelItemCount(), presets.size());
    // Lets answers that were already on their way arrive, so the row checks below also show that a
    // late answer does not overwrite a preset name.
    drain();
    const int readsAfterPreset = existenceReads();
    // A read or two may have been under way when the button was clicked. A walk that carried on
    // would go beyond that.
    QVERIFY(readsAfterPreset <= 2);
    for (int i = 0; i < presets.size(); ++i)
      QCOMPARE(nameAt(dialog, i), presets.at(i));
    vqtest::shoot(dialog, QStringLiteral("selector-preset"));

    // With the log cleared, the final count covers only the second walk, which must ask for each
    // area again instead of resuming where the first one stopped.
    m_sys->clearSystemReads();
    QTest::mouseClick(radio(dialog, "user"), Qt::LeftButton);
    QCOMPARE(nameAt(dialog, 0), EditDataSelector::loadingText());
    QTRY_VERIFY_WITH_TIMEOUT(allResolved(dialog), WalkMs);
    QCOMPARE(existenceReads(), PS::categoryInfo(PS::DRUM).count[PS::USER]);
  }

  // A keyboard that never answers the area reads: the one stage-setting
  // user area is asked for once plus once per retry of the budget, then
  // shows "<Error>".
  void retryBudget_data() {
    QTest::addColumn<int>("limit");
    QTest::newRow("default 10") << 10;
    QTest::newRow("3") << 3;
    QTest::newRow("none") << 0;
  }
  void retryBudget() {
    QFETCH(int, limit);
    EditDataSelector::setRetryLimit(limit);
    readsGoUnanswered([](int id, int) { return id != ExistenceId; }, *m_sys);
    EditDataSelector dialog;
    const EditDataSelection sel{PS::USER, PS::PATCH, 0, QString()};
    dialog.showSelection(&sel);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Stage Setting Data Selector"));
    QCOMPARE(listOf(dialog)->topLevelItemCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(nameAt(dialog, 0), EditDataSelector::errorText(), WalkMs);
    // A read queued after the error text appeared would be logged by now, so the exact count below
    // also shows that asking has stopped.
    drain();
    // The first request is not part of the budget: limit 10 gives 11 reads, 3 gives 4 and 0 gives
    // a single read.
    QCOMPARE(existenceReads(), limit + 1);
    QCOMPARE(dialog.retryCount(), limit);
  }

  void everyAreaFailingEndsInErrorsAfterTheBudget() {
    EditDataSelector::setRetryLimit(2);
    readsGoUnanswered([](int id, int) { return id != ExistenceId; }, *m_sys);
    EditDataSelector dialog;
    const EditDataSelection sel{PS::USER, PS::DRUM, 0, QString()};
    dialog.showSelection(&sel);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(allResolved(dialog), WalkMs);
    drain();
    // The budget belongs to the whole dialog, not to each row. With limit 2 and 30 rows, that
    // would be 32 reads, where a budget for each row would give 90.
    const int rows = listOf(dialog)->topLevelItemCount();
    for (int i = 0; i < rows; ++i)
      QCOMPARE(nameAt(dialog, i), EditDataSelector::errorText());
    // Two retries in all, then each area once.
    QCOMPARE(existenceReads(), rows + 2);
    vqtest::shoot(dialog, QStringLiteral("selector-errors"));
  }

  void oneFailingAreaIsAskedAgainWhileOthersSucceed() {
    EditDataSelector::setRetryLimit(3);
    // Atomic so that the count is right whichever thread the filter is called on.
    std::atomic<int> failedReads{0};
    EmuSystem *sys = m_sys.get();
    // The failing area is asked many times, so each read gives up soon; an
    // answered area that a loaded machine answers too late is only asked
    // again, which this test's checks allow.
    kiv::lorb::comm::CommTiming::setReplyTimeoutMs(UnansweredReplyMs);
    m_sys->setReadFilter([sys, &failedReads](int id, int) {
      // The filter is given only the parameter id, so the area is recognised by the number the
      // selector chose on the keyboard before reading. Row 3 is tone area 423.
      if (id == ExistenceId && sys->selectedNumber() == DrumUserToneBase + 3) {
        ++failedReads;
        return false;
      }
      return true;
    });
    EditDataSelector dialog;
    const EditDataSelection sel{PS::USER, PS::DRUM, 0, QString()};
    dialog.showSelection(&sel);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(allResolved(dialog), WalkMs);
    drain();
    QCOMPARE(nameAt(dialog, 3), EditDataSelector::errorText());
    // Samples rows on both sides of the failing one, to show that the walk went past it and that
    // the other rows kept their own results.
    for (int i : {0, 2, 4, 29})
      QCOMPARE(nameAt(dialog, i), EditDataSelector::emptyText());
    // More reads than the budget alone allows: each success in between
    // reset the count.
    QVERIFY2(failedReads > 3 + 1, qPrintable(QString::number(failedReads)));
  }

  // Area numbers in answers come from the keyboard: one outside the list
  // changes no row and asks for nothing.
  void answersOutsideTheListAreIgnored_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("number");
    QTest::newRow("beyond the drum areas") << int(PS::DRUM) << 500;
    QTest::newRow("negative") << int(PS::DRUM) << -3;
    // Passed as a tone area, 620 lies 200 past the first drum area, so this row tests the
    // conversion from tone areas to list rows as well as the range check.
    QTest::newRow("a Tessel Layer tone area") << int(PS::TONE) << DrumUserToneBase + 200;
  }
  void answersOutsideTheListAreIgnored() {
    QFETCH(int, category);
    QFETCH(int, number);
    // With reads dropped and no retries, the walk ends with nothing outstanding. After the log is
    // cleared, a new read could only come from the stray answer.
    readsGoUnanswered([](int id, int) { return id != ExistenceId; }, *m_sys);
    EditDataSelector::setRetryLimit(0);
    EditDataSelector dialog;
    const EditDataSelection sel{PS::USER, PS::DRUM, 0, QString()};
    dialog.showSelection(&sel);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(allResolved(dialog), WalkMs);
    drain();
    m_sys->clearSystemReads();
    const int rows = listOf(dialog)->topLevelItemCount();
    kiv::lorb::comm::AreaData answer;
    answer.code = kiv::lorb::comm::CommandErrorCode::T(kiv::lorb::comm::CommandErrorCode::NoError);
    answer.category = category;
    answer.number = number;
    answer.exists = true;
    answer.name = QStringLiteral("Stray");
    // Calls the slot by name, as the signal's delivery would. invokeMethod() returns false if no
    // slot matches the name and argument, so a renamed slot fails here instead of letting the test
    // pass without an answer.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "onPsDataGot", Q_ARG(QVariant, QVariant::fromValue(answer))));
    drain();
    QCOMPARE(listOf(dialog)->topLevelItemCount(), rows);
    for (int i = 0; i < rows; ++i)
      QVERIFY(nameAt(dialog, i) != QStringLiteral("Stray"));
    QCOMPARE(existenceReads(), 0);
  }

  void okWithoutCurrentRowKeepsTheDialogOpen() {
    EditDataSelector dialog;
    dialog.showToneSpecialType();
    const EditDataSelection sel{PS::SPECIAL, PS::DRUM, 0, QString()};
    dialog.showSelection(&sel);
    dialog.show();
    // This selection lists no rows, so there is no current row for OK to accept.
    QCOMPARE(listOf(dialog)->topLevelItemCount(), 0);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.selection().category, 5);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
  }

  void selectionPicksTheTimbreButton_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::newRow("tone") << int(PS::TONE) << "pcm" << "Tone Data Selector";
    QTest::newRow("melody") << int(PS::MELODY) << "pcm" << "Tone Data Selector";
    QTest::newRow("drum") << int(PS::DRUM) << "pcmDrum" << "Tone Data Selector";
    QTest::newRow("tessel layer") << int(PS::LAYERTONE) << "tesselLayer" << "Tone Data Selector";
    // An empty button name means that the whole timbre box must be hidden, since a stage setting
    // has no timbre to choose.
    QTest::newRow("stage setting") << int(PS::PATCH) << QString() << "Stage Setting Data Selector";
  }
  void selectionPicksTheTimbreButton() {
    QFETCH(int, category);
    QFETCH(QString, button);
    QFETCH(QString, title);
    EditDataSelector dialog;
    const EditDataSelection sel{PS::PRESET, category, 1, QString()};
    dialog.showSelection(&sel);
    dialog.show();
    auto *timbre = dialog.findChild<QGroupBox *>(QStringLiteral("timbreGroupBox"));
    // isVisible() is true only once the parent window is shown as well, so this check has to come
    // after show().
    QCOMPARE(timbre->isVisible(), !button.isEmpty());
    if (!button.isEmpty())
      QVERIFY(dialog.findChild<QRadioButton *>(button)->isChecked());
    QCOMPARE(dialog.windowTitle(), title);
    if (category == PS::TONE)
      vqtest::shoot(dialog, QStringLiteral("selector-tone-presets"));
    // Preset names come from the model's own list, so showing them must cause no reads on the
    // keyboard.
    QCOMPARE(m_sys->systemReads().size(), 0);
  }

  void disabledTimbreButtonsStayDisabled() {
    EditDataSelector dialog;
    dialog.enableCategoryButtons(5);
    QVERIFY(!radio(dialog, "tesselLayer")->isEnabled());
    QVERIFY(radio(dialog, "pcmDrum")->isEnabled());
    QVERIFY(radio(dialog, "pcm")->isEnabled());
    // Disabling adds up over calls: the call with 0 does not give back the button that the call
    // with 5 disabled, and the call with 1 then disables another.
    dialog.enableCategoryButtons(0);
    QVERIFY(!radio(dialog, "tesselLayer")->isEnabled());
    dialog.enableCategoryButtons(1);
    QVERIFY(!radio(dialog, "pcmDrum")->isEnabled());
    dialog.restrictToUserMemory();
    QVERIFY(radio(dialog, "user")->isChecked());
    QCOMPARE(dialog.checkedMemType(), int(PS::USER));
  }

  void hidingSpecialKeepsTheOtherMemoryTypes_data() {
    QTest::addColumn<bool>("wholeBox");
    QTest::newRow("hideSpecialType") << false;
    QTest::newRow("restrictToUserMemory") << true;
  }
  void hidingSpecialKeepsTheOtherMemoryTypes() {
    QFETCH(bool, wholeBox);
    EditDataSelector dialog;
    dialog.showToneSpecialType();
    if (wholeBox)
      dialog.restrictToUserMemory();
    else
      dialog.hideSpecialType();
    dialog.show();
    // The user button stays the checked one even when restrictToUserMemory() hides the box around
    // it, so the memory type can still be read from the buttons.
    QCOMPARE(dialog.checkedMemType(), int(PS::USER));
    QVERIFY(!radio(dialog, "special")->isVisible());
    QCOMPARE(radio(dialog, "preset")->isVisible(), !wholeBox);
    QCOMPARE(radio(dialog, "user")->isVisible(), !wholeBox);
    QCOMPARE(dialog.findChild<QGroupBox *>(QStringLiteral("memTypeGroupBox"))->isVisible(),
             !wholeBox);
  }

  void userAreaSelectionShowsOnlyUserAreas() {
    EditDataSelector dialog;
    dialog.showUserAreaSelection(PS::PATCH, 0);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select User Stage Setting Area"));
    QVERIFY(listOf(dialog)->isColumnHidden(0));
    QVERIFY(!dialog.findChild<QGroupBox *>(QStringLiteral("memTypeGroupBox"))->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(allResolved(dialog), WalkMs);
  }

  void workItemLabelAndNameReadsTheWorkMemory_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("readCategory");
    QTest::addColumn<int>("readId");
    QTest::addColumn<bool>("user");
    QTest::addColumn<QString>("name");
    // The name is planted at readCategory and readId. Melody and drum tones both read item 0 of
    // the tone category, while a stage setting reads its own item 245.
    QTest::newRow("melody tone") << int(PS::MELODY) << int(PS::TONE) << 0 << true
                                 << QStringLiteral("Warm&&Pad");
    QTest::newRow("drum tone, preset label") << int(PS::DRUM) << int(PS::TONE) << 0 << false
                                             << QStringLiteral("Warm&&Pad");
    QTest::newRow("stage setting") << int(PS::PATCH) << int(PS::PATCH) << 245 << true
                                   << QStringLiteral("Warm&&Pad");
    // A name is planted in the tone category here too, so the empty result shows that this
    // category does not fall back to the tone's name.
    QTest::newRow("other category: no name") << int(PS::ARPEGGIODIR) << int(PS::TONE) << 0
                                             << true << QString();
  }
  void workItemLabelAndNameReadsTheWorkMemory() {
    QFETCH(int, category);
    QFETCH(int, readCategory);
    QFETCH(int, readId);
    QFETCH(bool, user);
    QFETCH(QString, name);
    const int work = 2;
    // The text is 16 characters long. Its first 12 are "  Warm&Pad  ", which trim to "Warm&Pad",
    // and doubling the ampersand gives the expected "Warm&&Pad".
    m_kbd->setText(kiv::emu::ParameterKey(readCategory, PS::WORK, work, readId, 0),
                   QStringLiteral("  Warm&Pad  Long"), 16);
    const auto item = EditDataSelector::workItemLabelAndName(category, work, user, 4);
    // The label comes from area number 4 and the chosen memory type, while the name comes from
    // work memory 2; the two numbers are independent.
    QCOMPARE(item.first,
             KeyboardInfo::current.load()->areaLabel(category, user ? PS::USER : PS::PRESET, 4));
    QCOMPARE(item.second, name);
  }

  void selectionTextReadsUserNamesAndBoundsPresets() {
    // Special: nothing, and no traffic.
    QCOMPARE(EditDataSelector::makeSelection(PS::MELODY, PS::SPECIAL, 0),
             qMakePair(QString(), QString()));
    // Choosing an area on the keyboard is done by system writes, so an empty write log shows that
    // none was chosen. init() cleared the log.
    QVERIFY(m_sys->systemWrites().isEmpty());

    // User: the selector parameters, then the name: 12 characters, trimmed,
    // ampersands doubled.
    m_sys->setArea(PS::TONE, PS::USER, 7, 100, QStringLiteral(" Bell&Pad Long"));
    const auto user = EditDataSelector::makeSelection(PS::MELODY, PS::USER, 7);
    // The cut to 12 characters comes before the trim: " Bell&Pad Long" becomes " Bell&Pad Lo",
    // then "Bell&Pad Lo". Trimming first would leave "Bell&Pad Lon". Qt labels take a single
    // ampersand as a shortcut mark, so a doubled one shows as one.
    QCOMPARE(user.second, QStringLiteral("Bell&&Pad Lo"));
    QCOMPARE(user.first, KeyboardInfo::current.load()->areaLabel(PS::MELODY, PS::USER, 7));
    QCOMPARE(m_sys->selectedCategory(), int(PS::TONE));
    // A melody area keeps its number as a tone area, unlike a drum area, which is moved up by 420.
    QCOMPARE(m_sys->selectedNumber(), 7);
    m_sys->removeArea(PS::TONE, PS::USER, 7);

    // Preset: from the model's list; a number beyond it gives no name.
    const QStringList presets = KeyboardInfo::current.load()->presetNames(
        kiv::lorb::data::DataCategory::categoryFromPsCategory(PS::MELODY));
    // first() must not be called on an empty list, so this check has to come before it.
    QVERIFY(!presets.isEmpty());
    QCOMPARE(EditDataSelector::makeSelection(PS::MELODY, PS::PRESET, 0).second, presets.first());
    // The size is the first number past the end, and -1 below is the last one before the start, so
    // both edges of the range are covered.
    QCOMPARE(EditDataSelector::makeSelection(PS::MELODY, PS::PRESET, presets.size()).second, QString());
    QCOMPARE(EditDataSelector::makeSelection(PS::MELODY, PS::PRESET, -1).second, QString());

    // Without an answer the name is empty; the label is still given.
    m_kbd->setFaults({true, 0, 0, 0, false});
    const auto silent = EditDataSelector::makeSelection(PS::MELODY, PS::USER, 3);
    // The fault is lifted before the checks because a failing QCOMPARE returns at once and would
    // leave the shared keyboard silent for whatever runs next.
    m_kbd->setFaults({});
    QCOMPARE(silent.second, QString());
    QVERIFY(!silent.first.isEmpty());
  }
};

VQ_TEST_MAIN(TestEditDataSelector)
#include "tst_editdataselector.moc"
