// The keyboard area list against the emulated keyboard: its rows and their
// lazy loading, the memory bar, files dropped on it (send, the replace
// question, refusals, failures, cancel), clearing through the trash label,
// a package list sent item by item, and a picture of the list with data.

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QMimeData>
#include <QProgressBar>
#include <QThread>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

#include "lb/source/comm/areadatacommand.h"
#include "lb/source/comm/bulkdumpcommand.h"
#include "lb/source/comm/bulksendcommandresult.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/datareplaceuserconfirmchecker.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/datapackage.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/commandprogressindicator.h"
#include "lb/source/gui/droptargets.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/transfer/keyboardtreeview.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "tests/emu/emufixture.h"
#include "tests/emu/threadhold.h"
#include "tests/packages/sendertestutil.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb;
using gui::KeyboardTreeView;
using gui::MessageDialog;
using gui::RecordingMessagePresenter;
using namespace vqpkg;
using CommandError = comm::CommandErrorCode::T;

namespace {

constexpr int WaitMs = 20000;
constexpr int UserMemory = 1;
// The answers of the emulated keyboard are awaited with the program's own
// reply time-out (a busy machine may answer late); a read of a silent
// keyboard is given up soon.
constexpr int UnansweredReplyMs = 300;

const data::DataCategory *phrase() { return data::PhraseDataCategory::instance(); }
const data::DataCategory *drum() { return data::DrumDataCategory::instance(); }

// What the list reported through notifyError: (code, text).
class ErrorLog : public QList<QPair<CommandError, QString>> {
public:
  explicit ErrorLog(KeyboardTreeView *view) {
    QObject::connect(view, &KeyboardTreeView::notifyError, &m_context,
                     [this](CommandError code, const QString &text) { append({code, text}); });
  }

private:
  QObject m_context;
};

// The list as a test sees it: the hooks a user reaches only by dragging.
class View : public KeyboardTreeView {
public:
  using KeyboardTreeView::createMimeData;
  using KeyboardTreeView::rejectsDropAt;
  using KeyboardTreeView::selectedIndexes;

  // When set, the list decides about the memory bar as late as a busy
  // computer may: only once whatever bulk command the keyboard has been
  // given (a send, a reject, the end of a series) has opened its session,
  // or nothing is left to start.  The moment the decision falls on is then
  // the same in every run.
  comm::KeyboardCommunicator *lateBarDecision = nullptr;

  void reloadMemoryBar(const data::DataCategory *c) override {
    if (lateBarDecision)
      waitForBulkStart(lateBarDecision);
    KeyboardTreeView::reloadMemoryBar(c);
  }

private:
  static void waitForBulkStart(comm::KeyboardCommunicator *communicator) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < WaitMs) {
      if (comm::BulkDumpCommand::isAnySessionActive())
        return;
      // Rejects and series ends wait at priority 0, sends at priority 4.
      if (communicator->queue().countIncludingTaken(0) == 0 &&
          communicator->queue().countIncludingTaken(4) == 0)
        return;
      QThread::msleep(1);
    }
  }
};

// A progress bar wired to the list as the main window wires its memory bar.
struct MemoryBar : QProgressBar {
  explicit MemoryBar(KeyboardTreeView *view) {
    setRange(0, 0); // busy until the list shows a usage
    connect(view, &KeyboardTreeView::notifyCategoryTotalMemory, this, &QProgressBar::setMaximum);
    connect(view, &KeyboardTreeView::notifyCategoryCurrentMemory, this, &QProgressBar::setValue);
    connect(view, &KeyboardTreeView::requireCategoryMemoryReset, this, &QProgressBar::reset);
  }
};

} // namespace

class TestKeyboardTreeView : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture m_fx;
  QTemporaryDir m_dir;
  std::shared_ptr<RecordingMessagePresenter> m_rec;
  std::unique_ptr<gui::CommandProgressIndicator> m_indicator;
  std::unique_ptr<gui::DataReplaceUserConfirmChecker> m_checker;
  std::unique_ptr<View> m_view;
  QObject m_pcView; // the source of the PC-side payloads

  QStandardItemModel *model() const { return static_cast<QStandardItemModel *>(m_view->model()); }
  QString cell(int row, int column) const { return model()->index(row, column).data().toString(); }
  QString name(int row) const { return cell(row, 1); }

  QStringList texts() const {
    QStringList out;
    for (const auto &spec : m_rec->shown)
      out << spec.text;
    return out;
  }
  int boxesWith(const QString &part) const { return texts().filter(part).size(); }

  // Lets queued message requests arrive.
  void settle() {
    QTest::qWait(50);
    QCoreApplication::processEvents();
  }

  // The area numbers the keyboard was asked about since the last clear.
  QSet<int> readNumbers() const {
    QSet<int> out;
    for (const auto &w : m_fx.sys->systemWrites())
      if (w.first == sysex::PS::SystemParameter::PsNumber)
        out.insert(int(w.second));
    return out;
  }

  // A phrase data file for the current model.
  QString phraseFile(const QString &fileName, int bodySize, quint32 seed) {
    const QString path = m_dir.filePath(fileName);
    writeFile(path, dataFile(phrase(), bodySize, seed));
    return path;
  }
  QByteArray phraseBody(const QString &path) const {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return blocksOf(phrase(), f.readAll(), 0).last().data;
  }

  // The list shows the category, with its visible rows read.
  void showLoaded(const data::DataCategory *category, int rowsToCheck = 8) {
    m_view->reload(category);
    for (int row = 0; row < rowsToCheck; ++row)
      QTRY_VERIFY_WITH_TIMEOUT(name(row) != KeyboardTreeView::loadingText(), WaitMs);
  }

  // Drags the payload over a row and drops it there, as a user does.
  // Whether the row accepted the drag.
  bool dropOnRow(int row, QMimeData *payload) {
    const QPoint pos = m_view->visualRect(model()->index(row, 1)).center();
    QWidget *target = m_view->viewport();
    QDragEnterEvent enter(pos, Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
      QDragLeaveEvent leave;
      QCoreApplication::sendEvent(target, &leave);
      return false;
    }
    QDropEvent drop(pos, Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return true;
  }

  // The payload of the PC folder list: paths and the same files as URLs.
  std::unique_ptr<data::MimeData> pcPayload(const QStringList &paths) {
    auto payload = std::make_unique<data::MimeData>(&m_pcView);
    payload->filePaths = paths;
    QList<QUrl> urls;
    for (const QString &p : paths)
      urls << QUrl::fromLocalFile(p);
    payload->setUrls(urls);
    return payload;
  }

  void waitForFinished(QSignalSpy &finished, int count) {
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), count, WaitMs);
  }

private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    MessageDialog::createInstance();
    gui::WaitingNotifierWindow::setSuppressed(true);
    m_fx.install(kiv::emu::EmuFixture::answeredOptions(true));
    data::KeyboardInfo::current = data::KeyboardInfo::find("RT-9K", 35520);
    QVERIFY(m_fx.createCommunicator());
    QVERIFY(data::KeyboardInfo::current.load());
    m_indicator = std::make_unique<gui::CommandProgressIndicator>();
    m_checker = std::make_unique<gui::DataReplaceUserConfirmChecker>();
  }
  void cleanupTestCase() {
    m_view.reset();
    MessageDialog::setPresenter(nullptr);
    m_fx.uninstall();
  }
  void init() {
    comm::CommTiming::setReplyTimeoutMs(kiv::emu::EmuFixture::AnsweredReplyMs);
    m_rec = std::make_shared<RecordingMessagePresenter>();
    m_rec->defaultAnswer = QMessageBox::Yes;
    MessageDialog::setPresenter(m_rec);
    MessageDialog::setEnabled(true);
    m_checker->clearLastSelected();
    m_fx.kbd->setFaults(kiv::emu::EmulatedKeyboard::Faults());
    m_fx.bulk->clearFaults();
    m_fx.sys->setBulkSessionEnabled(1);
    m_fx.sys->setFreeSizeOverride(35, -1);
    // Three phrases stored on the keyboard; the rest of the areas are empty.
    for (int area = 0; area < 20; ++area)
      m_fx.bulk->removeArea(35, UserMemory, area);
    m_fx.bulk->setArea(35, UserMemory, 2, QByteArray(300, 'a'), QStringLiteral("Intro"));
    m_fx.bulk->setArea(35, UserMemory, 3, QByteArray(700, 'b'), QStringLiteral("Verse"));
    m_fx.bulk->setArea(35, UserMemory, 5, QByteArray(1234, 'c'), QStringLiteral("Ending"));
    m_fx.sys->setCategoryMemory(35, 200000);
    m_fx.sys->clearSystemWrites();

    m_view = std::make_unique<View>();
    m_view->setDragDropMode(QAbstractItemView::DragDrop);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->communicator = m_fx.comm.get();
    m_view->replaceChecker = m_checker.get();
    m_view->setCancelSource(m_indicator.get(), SIGNAL(cancelRequested()));
    m_view->resize(420, 320);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
  }
  void cleanup() {
    m_view.reset();
    // Nothing of this test may still run when the next one starts.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.comm->queue().totalCount(), 0, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!comm::BulkDumpCommand::isAnySessionActive(), WaitMs);
  }

  // ----- rows and loading

  void rowsShowTheAreasAndLoadLazily() {
    m_view->reload(phrase());
    QCOMPARE(model()->rowCount(), 1000);
    QCOMPARE(model()->columnCount(), 3);
    QCOMPARE(model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Data Name"));
    QCOMPARE(cell(0, 0), QStringLiteral("000"));
    QCOMPARE(cell(999, 0), QStringLiteral("999"));
    QCOMPARE(name(2), KeyboardTreeView::loadingText());
    // Nothing is read before the list has been at rest.
    QVERIFY(readNumbers().isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(name(5), QStringLiteral("Ending"), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(name(2), QStringLiteral("Intro"), WaitMs);
    QCOMPARE(name(3), QStringLiteral("Verse"));
    QCOMPARE(name(4), QString());
    QCOMPARE(cell(4, 2), QString());
    QCOMPARE(model()->index(5, 2).data(gui::SizeRole).toInt(), 1234);
    QCOMPARE(cell(5, 2), m_view->sizeText(1234));
    QVERIFY(!model()->index(5, 1).data(Qt::DecorationRole).isNull());

    // Only the rows on screen and five below them were asked for.
    const int lastVisible = m_view->indexAt(QPoint(0, m_view->viewport()->height())).row();
    QVERIFY(lastVisible > 5 && lastVisible < 100);
    QTRY_COMPARE_WITH_TIMEOUT(name(lastVisible + 5) == KeyboardTreeView::loadingText(), false,
                              WaitMs);
    QCOMPARE(name(lastVisible + 6), KeyboardTreeView::loadingText());
    QSet<int> read = readNumbers();
    for (int n : read)
      QVERIFY2(n <= lastVisible + 5, qPrintable(QString::number(n)));

    // Scrolling far down reads the rows around the new place only.
    m_fx.sys->clearSystemWrites();
    for (int row : {200, 400, 600})
      m_view->scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop);
    QTRY_VERIFY_WITH_TIMEOUT(name(605) != KeyboardTreeView::loadingText(), WaitMs);
    QTest::qWait(150);
    read = readNumbers();
    QVERIFY(read.contains(600));
    QVERIFY(read.contains(595));
    for (int n : read)
      QVERIFY2(n >= 595 && n <= 600 + lastVisible + 5, qPrintable(QString::number(n)));
    QCOMPARE(name(300), KeyboardTreeView::loadingText());
  }

  // A hidden list (its page not shown) has no rows on screen and reads none.
  void aHiddenListReadsWhenShown() {
    m_view->hide();
    m_view->reload(phrase());
    QTest::qWait(300);
    QVERIFY(readNumbers().isEmpty());
    m_view->show();
    QTRY_COMPARE_WITH_TIMEOUT(name(2), QStringLiteral("Intro"), WaitMs);
  }

  // A page change empties the whole queue; the reads it dropped are asked
  // again when the list next comes to rest.
  void readsDroppedFromTheQueueAreAskedAgain() {
    kiv::emu::EmulatedKeyboard::Faults slow;
    slow.replyDelayMs = 60;
    m_fx.kbd->setFaults(slow);
    m_view->reload(phrase());
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.comm->queue().count(3) > 5, WaitMs);
    m_fx.comm->queue().clearAll();
    m_fx.kbd->setFaults(kiv::emu::EmulatedKeyboard::Faults());
    m_view->viewport()->update();
    for (int row = 0; row < 10; ++row)
      QTRY_VERIFY_WITH_TIMEOUT(name(row) != KeyboardTreeView::loadingText(), WaitMs);
    QCOMPARE(name(5), QStringLiteral("Ending"));
  }

  void withoutKeyboardTheListShowsOneEmptyRow() {
    QSignalSpy display(m_view.get(), &KeyboardTreeView::notifyMemoryDisplayRequired);
    m_view->communicator = nullptr;
    m_view->reload(phrase());
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(name(0), QString());
    QCOMPARE(display.count(), 1);
    QCOMPARE(display.first().first().toBool(), false);
  }

  void aReadForAnotherCategoryIsIgnored() {
    showLoaded(phrase());
    m_view->reload(drum());
    comm::AreaData late;
    late.code = comm::CommandErrorCode::NoError;
    late.category = 35;
    late.number = 1;
    late.exists = true;
    late.name = QStringLiteral("Late");
    late.size = 99;
    QVERIFY(QMetaObject::invokeMethod(m_view.get(), "onFinishAreaDataLoad",
                                      Q_ARG(QVariant, QVariant::fromValue(late))));
    QCOMPARE(name(1), KeyboardTreeView::loadingText());
  }

  // A reload takes back the list's own queued reads and leaves the other
  // parts' commands of the same priority in the queue.
  void reloadDropsOnlyItsOwnReads() {
    kiv::emu::EmulatedKeyboard::Faults slow;
    slow.replyDelayMs = 60;
    m_fx.kbd->setFaults(slow);
    m_view->setLoadDelay(0);
    m_view->reload(phrase());
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.comm->queue().count(3) > 5, WaitMs);
    // The line is held while the queue is looked at: on a busy machine the
    // queued reads, the other part's among them, could otherwise run and end
    // before the reload.
    kiv::emu::ThreadHold hold(*m_fx.comm);
    QVERIFY(hold.waitHolding());

    QObject other;
    QVariantList answers;
    // The other part's read, with a receiver of its own.
    comm::CommandPtr foreign = m_fx.comm->enqueueAreaDataRead(
        35, 5, UserMemory, nullptr, nullptr, 3, Qt::DirectConnection);
    connect(foreign.data(), qOverload<QVariant>(&comm::AbstractCommand::finished), &other,
            [&answers](const QVariant &v) { answers << v; }, Qt::QueuedConnection);
    const QWeakPointer<comm::AbstractCommand> watch = foreign.toWeakRef();
    foreign.reset(); // from now on only the queue holds it
    const int before = m_fx.comm->queue().count(3);

    m_view->setLoadDelay(100000); // no new reads while the queue is looked at
    m_view->reload(phrase());
    // The list's reads are gone (only its new memory read waits), the other
    // part's read still waits.
    QVERIFY(!watch.isNull());
    QVERIFY(m_fx.comm->queue().count(3) <= 2);
    QVERIFY(m_fx.comm->queue().count(3) < before);
    hold.release();
    m_fx.kbd->setFaults(kiv::emu::EmulatedKeyboard::Faults());
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, WaitMs);
    const comm::AreaData answer = answers.first().value<comm::AreaData>();
    QCOMPARE(int(answer.code), 0);
    QCOMPARE(answer.name, QStringLiteral("Ending"));
  }

  void failedReadsAreRetriedFourTimesThenShowErrors() {
    kiv::emu::EmulatedKeyboard::Faults silent;
    silent.silent = true;
    m_fx.kbd->setFaults(silent);
    comm::CommTiming::setReplyTimeoutMs(UnansweredReplyMs);
    m_view->reload(drum());
    QTRY_COMPARE_WITH_TIMEOUT(name(0), KeyboardTreeView::errorText(), WaitMs);
    for (int row = 0; row < model()->rowCount(); ++row)
      QVERIFY(name(row) == KeyboardTreeView::errorText() ||
              name(row) == KeyboardTreeView::loadingText());
    QTRY_COMPARE_WITH_TIMEOUT(boxesWith(QStringLiteral("Communication Error")), 1, WaitMs);
    m_fx.kbd->setFaults(kiv::emu::EmulatedKeyboard::Faults());
    QTest::qWait(300);
    settle();
    QCOMPARE(boxesWith(QStringLiteral("Communication Error")), 1);
    // A drag over a failed row is refused.
    QVERIFY(m_view->rejectsDropAt(model()->index(0, 1)));
  }

  // ----- memory bar

  void memoryPercentage_data() {
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("nothing used") << qint64(0) << qint64(10000) << 0;
    QTest::newRow("below one percent") << qint64(50) << qint64(10000) << 1;
    QTest::newRow("one byte") << qint64(1) << qint64(1000000) << 1;
    QTest::newRow("half") << qint64(5000) << qint64(10000) << 50;
    QTest::newRow("just below full") << qint64(9999) << qint64(10000) << 99;
    QTest::newRow("full") << qint64(10000) << qint64(10000) << 99;
    QTest::newRow("above full") << qint64(12000) << qint64(10000) << 99;
  }
  void memoryPercentage() {
    QFETCH(qint64, used);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    QCOMPARE(KeyboardTreeView::memoryPercentage(used, total), percent);
  }

  // The keyboard reports bytes with 44 per phrase area counted in; the bar
  // leaves them out (1000 areas: 44000 bytes).
  void memoryBarFromTheKeyboard_data() {
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("50 of 10000") << 44050 << 54000 << 1;
    QTest::newRow("all") << 54000 << 54000 << 99;
    QTest::newRow("none") << 44000 << 54000 << 0;
    QTest::newRow("a quarter") << 46500 << 54000 << 25;
  }
  void memoryBarFromTheKeyboard() {
    QFETCH(int, used);
    QFETCH(int, total);
    QFETCH(int, percent);
    m_fx.sys->setCategoryMemory(35, quint32(total));
    m_fx.sys->setFreeSizeOverride(35, total - used);
    QSignalSpy display(m_view.get(), &KeyboardTreeView::notifyMemoryDisplayRequired);
    QSignalSpy current(m_view.get(), &KeyboardTreeView::notifyCategoryCurrentMemory);
    QSignalSpy ok(m_view.get(), &KeyboardTreeView::notifyCategoryMemoryOk);
    m_view->reload(phrase());
    QCOMPARE(display.count(), 1);
    QCOMPARE(display.first().first().toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(ok.count(), 1, WaitMs);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.first().first().toInt(), percent);
  }

  void memoryBarHiddenForOtherCategories() {
    QSignalSpy display(m_view.get(), &KeyboardTreeView::notifyMemoryDisplayRequired);
    m_view->reload(drum());
    QCOMPARE(display.count(), 1);
    QCOMPARE(display.first().first().toBool(), false);
  }

  // A usable total of zero counts as a failed read: retried, then the bar
  // shows its error and "Communication Error" is shown once.
  void memoryTotalOfZeroIsAFailure() {
    m_fx.sys->setCategoryMemory(35, 44000);
    m_fx.sys->setFreeSizeOverride(35, 0);
    QSignalSpy error(m_view.get(), &KeyboardTreeView::notifyCategoryMemoryError);
    QSignalSpy ok(m_view.get(), &KeyboardTreeView::notifyCategoryMemoryOk);
    m_view->setLoadDelay(100000); // the rows stay unread: only the bar reads
    m_view->reload(phrase());
    QTRY_COMPARE_WITH_TIMEOUT(error.count(), 1, WaitMs);
    QCOMPARE(ok.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(boxesWith(QStringLiteral("Communication Error")), 1, WaitMs);
    QCOMPARE(name(0), KeyboardTreeView::errorText());
  }

  // ----- dragging from the list

  void onlyAreasWithDataAreDragged() {
    showLoaded(phrase());
    const QModelIndexList empties = {model()->index(0, 1), model()->index(1, 1)};
    QVERIFY(!m_view->createMimeData(empties));
    std::unique_ptr<data::MimeData> payload(m_view->createMimeData(
        {model()->index(0, 1), model()->index(2, 1), model()->index(5, 0), model()->index(5, 1)}));
    QVERIFY(payload);
    QCOMPARE(QSet<int>(payload->itemNumbers.begin(), payload->itemNumbers.end()), QSet<int>({2, 5}));
    QCOMPARE(payload->areaItems.value(5).name, QStringLiteral("Ending"));
    QCOMPARE(payload->areaItems.value(5).size, 1234);
    QVERIFY(payload->areaItems.value(5).hasData);
    QCOMPARE(payload->category, phrase());
    QVERIFY(payload->deletable);
    QCOMPARE(payload->source.data(), static_cast<QObject *>(m_view.get()));
  }

  // ----- sending

  void droppedFilesAreSentToConsecutiveAreas() {
    showLoaded(phrase());
    const QStringList files = {phraseFile("one.QPH", 200, 1), phraseFile("two.QPH", 400, 2),
                               phraseFile("three.QPH", 600, 3)};
    QSignalSpy registered(m_view.get(), &KeyboardTreeView::newCommandRegistered);
    QSignalSpy started(m_view.get(), &KeyboardTreeView::commandStarted);
    QSignalSpy finished(m_view.get(), &KeyboardTreeView::commandFinished);
    auto payload = pcPayload(files);
    QVERIFY(dropOnRow(1, payload.get()));
    QCOMPARE(registered.count(), 3);
    for (int row : {1, 2, 3})
      QCOMPARE(name(row), KeyboardTreeView::queuedText());
    QVERIFY(m_view->rejectsDropAt(model()->index(2, 1)));
    // Areas 2 and 3 hold data: the user is asked, and says yes.
    waitForFinished(finished, 3);
    QCOMPARE(started.count(), 3);
    QCOMPARE(started.at(0).first().toString(), QStringLiteral("Sending \"one.QPH\" to Phrase 001"));
    QCOMPARE(started.at(2).first().toString(), QStringLiteral("Sending \"three.QPH\" to Phrase 003"));
    QCOMPARE(boxesWith(QStringLiteral("Phrase Area 002")), 1);
    QCOMPARE(boxesWith(QStringLiteral("Phrase Area 003")), 1);
    for (int i = 0; i < 3; ++i)
      QCOMPARE(m_fx.bulk->areaData(35, UserMemory, 1 + i), phraseBody(files.at(i)));
    // The series ended and the rows are read again.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.bulk->seriesEnds().size(), 1, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(model()->index(3, 2).data(gui::SizeRole).toInt(),
                              phraseBody(files.at(2)).size(), WaitMs);
    QVERIFY(m_view->ignoredRowsOf(phrase()).isEmpty());
  }

  void refusingTheReplaceQuestionKeepsTheArea() {
    showLoaded(phrase());
    m_rec->defaultAnswer = QMessageBox::No;
    QSignalSpy finished(m_view.get(), &KeyboardTreeView::commandFinished);
    ErrorLog errors(m_view.get());
    auto payload = pcPayload({phraseFile("new.QPH", 100, 7)});
    QVERIFY(dropOnRow(2, payload.get()));
    waitForFinished(finished, 1);
    QCOMPARE(m_fx.bulk->areaData(35, UserMemory, 2), QByteArray(300, 'a'));
    // The result says why (code 2), but the user's own No is no error.
    const comm::BulkSendCommandResult result =
        finished.first().first().value<comm::BulkSendCommandResult>();
    QCOMPARE(result.code, comm::CommandErrorCode::NoRoomOrReplaceRefused);
    QVERIFY(result.replaceRefused);
    QCOMPARE(errors.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.bulk->rejectCount(), 1, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(name(2), QStringLiteral("Intro"), WaitMs);
  }

  // The list read an area as empty, and something else has stored data
  // there since (the keyboard's own controls, another page of the
  // program): a file dropped on that row is not written over the data
  // unasked.  The keyboard's area is asked about, and a No keeps it.
  void aRowReadAsEmptyStillAsksBeforeReplacing_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("No keeps the data") << int(QMessageBox::No) << false;
    QTest::newRow("Yes replaces it") << int(QMessageBox::Yes) << true;
  }
  void aRowReadAsEmptyStillAsksBeforeReplacing() {
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    showLoaded(phrase());
    QVERIFY(m_view->isAreaEmpty(1));
    const QByteArray stored(500, 'e');
    m_fx.bulk->setArea(35, UserMemory, 1, stored, QStringLiteral("Elsewhere"));
    m_rec->answers << QMessageBox::StandardButton(answer);
    m_rec->defaultAnswer = QMessageBox::Cancel; // a question nobody expects
    QSignalSpy finished(m_view.get(), &KeyboardTreeView::commandFinished);
    ErrorLog errors(m_view.get());
    const QString file = phraseFile("late.QPH", 120, 71);
    auto payload = pcPayload({file});
    QVERIFY(dropOnRow(1, payload.get()));
    waitForFinished(finished, 1);
    QCOMPARE(texts().filter(QStringLiteral("Replace Phrase Area ")).size(), 1);
    QCOMPARE(texts().size(), 1);
    QCOMPARE(m_fx.bulk->areaData(35, UserMemory, 1), replaced ? phraseBody(file) : stored);
    QCOMPARE(errors.count(), 0);
    // Either way the row ends showing what the area holds.
    QTRY_COMPARE_WITH_TIMEOUT(model()->index(1, 2).data(gui::SizeRole).toInt(),
                              replaced ? phraseBody(file).size() : stored.size(), WaitMs);
  }

  // Each answer to the replace question decides its own file: a No keeps
  // that area and the other files of the drop are still asked about and
  // sent.  The user's own No is no error and shows nothing, and the memory
  // bar shows the usage again once the series is over.
  void answersDecideOnlyTheirOwnFile_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<bool>>("replaced");
    // Areas 2, 3, 4 and 5 hold data, 6 is empty.
    QTest::newRow("No, then an empty area")
        << 5 << QList<int>{QMessageBox::No} << QList<bool>{false, true};
    QTest::newRow("Yes, No, Yes")
        << 2 << QList<int>{QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes}
        << QList<bool>{true, false, true};
    QTest::newRow("No, Yes, then an empty area")
        << 4 << QList<int>{QMessageBox::No, QMessageBox::Yes} << QList<bool>{false, true, true};
    QTest::newRow("No to All, then an empty area")
        << 4 << QList<int>{QMessageBox::NoToAll} << QList<bool>{false, false, true};
  }
  void answersDecideOnlyTheirOwnFile() {
    QFETCH(int, row);
    QFETCH(QList<int>, answers);
    QFETCH(QList<bool>, replaced);
    m_fx.bulk->setArea(35, UserMemory, 4, QByteArray(400, 'd'), QStringLiteral("Bridge"));
    MemoryBar bar(m_view.get());
    showLoaded(phrase());
    QTRY_COMPARE_WITH_TIMEOUT(bar.maximum(), 100, WaitMs);
    m_view->lateBarDecision = m_fx.comm.get();
    QStringList files;
    QList<QByteArray> before;
    for (int i = 0; i < replaced.size(); ++i) {
      files << phraseFile(QStringLiteral("drop%1.QPH").arg(i), 100 + 50 * i, quint32(60 + i));
      before << m_fx.bulk->areaData(35, UserMemory, row + i);
    }
    for (int answer : answers)
      m_rec->answers << QMessageBox::StandardButton(answer);
    m_rec->defaultAnswer = QMessageBox::Cancel; // a question nobody expects
    QSignalSpy finished(m_view.get(), &KeyboardTreeView::commandFinished);
    ErrorLog errors(m_view.get());
    auto payload = pcPayload(files);
    QVERIFY(dropOnRow(row, payload.get()));
    waitForFinished(finished, files.size());
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.comm->queue().totalCount(), 0, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!comm::BulkDumpCommand::isAnySessionActive(), WaitMs);
    settle();

    for (int i = 0; i < files.size(); ++i)
      QCOMPARE(m_fx.bulk->areaData(35, UserMemory, row + i),
               replaced.at(i) ? phraseBody(files.at(i)) : before.at(i));
    QCOMPARE(texts().filter(QStringLiteral("Replace ")).size(), answers.size());
    QCOMPARE(texts().size(), answers.size());
    QCOMPARE(errors.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(bar.maximum(), 100, 2000);
  }

  // The memory bar is read again once a series is over, whether its last
  // send went through (the end of the series follows), was refused by the
  // user or failed (a reject follows): the command that closes the
  // keyboard's session runs first and the read after it.
  void memoryBarShowsTheUsageOnceTheSeriesEnds_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("sessionCloser");
    QTest::newRow("sent") << 1 << false << 0;
    QTest::newRow("refused by the user") << 2 << false << 1;
    QTest::newRow("failed") << 1 << true << 1;
  }
  void memoryBarShowsTheUsageOnceTheSeriesEnds() {
    QFETCH(int, row);
    QFETCH(bool, fails);
    QFETCH(int, sessionCloser);
    MemoryBar bar(m_view.get());
    showLoaded(phrase());
    QTRY_COMPARE_WITH_TIMEOUT(bar.maximum(), 100, WaitMs);
    m_view->lateBarDecision = m_fx.comm.get();
    m_rec->defaultAnswer = QMessageBox::No;
    if (fails) {
      kiv::emu::EmuBulkFault refuse;
      refuse.kind = kiv::emu::EmuBulkFault::RefuseBlock;
      refuse.at = kiv::emu::EmuBulkFault::AtAnyHbs;
      refuse.index = 0;
      refuse.times = -1;
      m_fx.bulk->addFault(refuse);
    }
    const int rejects = m_fx.bulk->rejectCount();
    const int ends = m_fx.bulk->seriesEnds().size();
    QSignalSpy finished(m_view.get(), &KeyboardTreeView::commandFinished);
    m_view->beginBulkSend(phraseFile("bar.QPH", 150, 71), nullptr, row);
    waitForFinished(finished, 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.comm->queue().totalCount(), 0, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!comm::BulkDumpCommand::isAnySessionActive(), WaitMs);
    m_fx.bulk->clearFaults();
    if (sessionCloser == 0)
      QCOMPARE(m_fx.bulk->seriesEnds().size(), ends + 1);
    else
      QVERIFY(m_fx.bulk->rejectCount() > rejects);
    QTRY_COMPARE_WITH_TIMEOUT(bar.maximum(), 100, 2000);
  }

  void filesPastTheLastAreaAreSkipped() {
    m_view->reload(phrase());
    m_view->scrollToBottom();
    QTRY_VERIFY_WITH_TIMEOUT(name(998) != KeyboardTreeView::loadingText(), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(name(999) != KeyboardTreeView::loadingText(), WaitMs);
    QStringList files;
    for (int i = 0; i < 5; ++i)
      files << phraseFile(QStringLiteral("p%1.QPH").arg(i), 50, quint32(10 + i));
    QSignalSpy registered(m_view.get(), &KeyboardTreeView::newCommandRegistered);
    QSignalSpy finished(m_view.get(), &KeyboardTreeView::commandFinished);
    m_view->scrollTo(model()->index(998, 1));
    auto payload = pcPayload(files);
    QVERIFY(dropOnRow(998, payload.get()));
    QCOMPARE(registered.count(), 2);
    waitForFinished(finished, 2);
    QCOMPARE(m_fx.bulk->areaData(35, UserMemory, 999), phraseBody(files.at(1)));
    m_fx.bulk->removeArea(35, UserMemory, 998);
    m_fx.bulk->removeArea(35, UserMemory, 999);
  }

  // Files dragged from outside the program: only the category's kind is
  // sent, to consecutive areas in the order of the drag.
  void externalFilesOfOtherKindsAreLeftOut() {
    showLoaded(phrase());
    const QString a = phraseFile("a.QPH", 80, 21);
    const QString text = m_dir.filePath("notes.txt");
    writeFile(text, "hello");
    const QString b = phraseFile("b.QPH", 90, 22);
    QMimeData external;
    external.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(text), QUrl::fromLocalFile(b)});
    QSignalSpy registered(m_view.get(), &KeyboardTreeView::newCommandRegistered);
    QSignalSpy finished(m_view.get(), &KeyboardTreeView::commandFinished);
    QVERIFY(dropOnRow(6, &external));
    QCOMPARE(registered.count(), 2);
    waitForFinished(finished, 2);
    QCOMPARE(m_fx.bulk->areaData(35, UserMemory, 6), phraseBody(a));
    QCOMPARE(m_fx.bulk->areaData(35, UserMemory, 7), phraseBody(b));
  }

  // A damaged file, one of another data version and one of an unknown
  // kind are refused with the file error and their name; nothing is
  // queued and the row keeps its content.
  void filesThatFailTheCheckAreRefused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QByteArray damaged = dataFile(phrase(), 100, 5);
    damaged[40] = char(damaged[40] ^ 0x55);
    QTest::newRow("damaged") << damaged << QStringLiteral("File Format Error");
    QTest::newRow("other version") << dataFile(phrase(), 100, 5, 1)
                                   << QStringLiteral("File Format Error");
    QTest::newRow("not a data file") << QByteArray("just text") << QStringLiteral("File Format Error");
    QTest::newRow("phrase too large") << dataFile(phrase(), 8227, 5)
                                      << QStringLiteral("File Too Large");
  }
  void filesThatFailTheCheckAreRefused() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    showLoaded(phrase());
    const QString path = m_dir.filePath("bad.QPH");
    writeFile(path, content);
    QSignalSpy registered(m_view.get(), &KeyboardTreeView::newCommandRegistered);
    auto payload = pcPayload({path});
    QVERIFY(dropOnRow(3, payload.get()));
    settle();
    QCOMPARE(registered.count(), 0);
    QCOMPARE(name(3), QStringLiteral("Verse"));
    QCOMPARE(boxesWith(message), 1);
    QCOMPARE(boxesWith(QStringLiteral("bad.QPH")), 1);
  }

  // A file far beyond the phrase limit is refused by its size, before it is
  // read: a 3 GB file (sparse, so it takes no room) would not fit in memory.
  void aHugeFileIsRefusedBeforeItIsRead() {
    showLoaded(phrase());
    const QString path = m_dir.filePath("huge.QPH");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QVERIFY(f.resize(qint64(3) << 30));
    }
    QSignalSpy registered(m_view.get(), &KeyboardTreeView::newCommandRegistered);
    ErrorLog errors(m_view.get());
    auto payload = pcPayload({path});
    QVERIFY(dropOnRow(1, payload.get()));
    settle();
    QCOMPARE(registered.count(), 0);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(boxesWith(QStringLiteral("File Too Large")), 1);
    QFile::remove(path);
  }

  void anUnreadableFileIsReported() {
    showLoaded(phrase());
    ErrorLog errors(m_view.get());
    m_view->beginBulkSend(m_dir.filePath("missing.QPH"), nullptr, 1);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first, comm::CommandErrorCode::FileRead);
    QCOMPARE(errors.first().second, QString());
  }

  void aDragOverRowsStillLoadingIsRefused() {
    m_view->setLoadDelay(100000);
    m_view->reload(phrase());
    auto payload = pcPayload({phraseFile("x.QPH", 50, 31)});
    QSignalSpy registered(m_view.get(), &KeyboardTreeView::newCommandRegistered);
    QVERIFY(!dropOnRow(1, payload.get()));
    QCOMPARE(registered.count(), 0);
  }

  // A failure reports the area in the list's own numbering, although the
  // result carries the transfer block's numbers (the TONE block for drums),
  // which the reject command receives unchanged.
  void aFailedSendReportsItsArea_data() {
    QTest::addColumn<const data::DataCategory *>("category");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("phrase 3") << phrase() << 2 << QStringLiteral("Send to Phrase area 3");
    QTest::newRow("drum 1") << drum() << 0 << QStringLiteral("Send to Drum Tone area 1");
  }
  void aFailedSendReportsItsArea() {
    QFETCH(const data::DataCategory *, category);
    QFETCH(int, row);
    QFETCH(QString, text);
    showLoaded(category, 3);
    kiv::emu::EmuBulkFault refuse;
    refuse.kind = kiv::emu::EmuBulkFault::RefuseBlock;
    refuse.at = kiv::emu::EmuBulkFault::AtAnyHbs;
    refuse.index = 0;
    refuse.times = -1;
    m_fx.bulk->addFault(refuse);
    const QString path = m_dir.filePath(QStringLiteral("item") + category->extension());
    writeFile(path, dataFile(category, 120, 41));
    QSignalSpy finished(m_view.get(), &KeyboardTreeView::commandFinished);
    ErrorLog errors(m_view.get());
    const int rejects = m_fx.bulk->rejectCount();
    m_view->beginBulkSend(path, category, row);
    QCOMPARE(name(row), KeyboardTreeView::queuedText());
    waitForFinished(finished, 1);
    m_fx.bulk->clearFaults();
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().second, text);
    QVERIFY(m_view->ignoredRowsOf(category).isEmpty());
    const comm::BulkSendCommandResult result =
        finished.first().first().value<comm::BulkSendCommandResult>();
    const auto rejectedAsResult = [this, &result] {
      for (const QString &line : m_fx.bulk->trace().filter(QStringLiteral("RJC")))
        if (line.startsWith(QStringLiteral("RJC %1/").arg(result.category)) &&
            line.endsWith(QStringLiteral("/%1").arg(result.number)))
          return true;
      return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(rejectedAsResult(), WaitMs);
    QVERIFY(m_fx.bulk->rejectCount() > rejects);
    if (category == drum())
      QCOMPARE(result.category, int(sysex::PS::TONE));
    QTRY_VERIFY_WITH_TIMEOUT(name(row) != KeyboardTreeView::loadingText(), WaitMs);
  }

  // Canceling from the progress panel aborts the keyboard's session and
  // shows nothing.
  void cancelingASendRejectsWithoutAMessage() {
    showLoaded(phrase());
    QSignalSpy finished(m_view.get(), &KeyboardTreeView::commandFinished);
    ErrorLog errors(m_view.get());
    // The user cancels while the replace question is open, then answers.
    m_rec->handler = [this](const gui::MessageBoxSpec &) {
      emit m_indicator->cancelRequested();
      return QMessageBox::Yes;
    };
    const int rejects = m_fx.bulk->rejectCount();
    m_view->beginBulkSend(phraseFile("c.QPH", 100, 51), nullptr, 5);
    waitForFinished(finished, 1);
    QCOMPARE(finished.first().first().value<comm::BulkSendCommandResult>().code,
             comm::CommandErrorCode::Canceled);
    QCOMPARE(errors.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.bulk->rejectCount(), rejects + 1, WaitMs);
    QCOMPARE(m_fx.bulk->areaData(35, UserMemory, 5), QByteArray(1234, 'c'));
    QTRY_COMPARE_WITH_TIMEOUT(name(5), QStringLiteral("Ending"), WaitMs);
  }

  // ----- clearing

  void throwingAreasOnTheTrashClearsThose() {
    showLoaded(phrase());
    m_view->selectionModel()->select(
        QItemSelection(model()->index(2, 0), model()->index(4, 1)),
        QItemSelectionModel::ClearAndSelect);
    std::unique_ptr<data::MimeData> payload(m_view->createMimeData(m_view->selectedIndexes()));
    QVERIFY(payload);
    gui::TrashLabel trash;
    trash.setAcceptDrops(true); // as the form makes it
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&trash, &enter);
    QVERIFY(enter.isAccepted());
    QSignalSpy registered(m_view.get(), &KeyboardTreeView::newCommandRegistered);
    QSignalSpy started(m_view.get(), &KeyboardTreeView::commandStarted);
    QSignalSpy finished(m_view.get(), &KeyboardTreeView::commandFinished);
    QDropEvent drop(QPoint(2, 2), Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&trash, &drop);
    // Areas 2 and 3 hold data; 4 is empty and left alone.
    QCOMPARE(registered.count(), 2);
    QCOMPARE(name(2), KeyboardTreeView::queuedText());
    QCOMPARE(name(3), KeyboardTreeView::queuedText());
    QCOMPARE(name(4), QString());
    waitForFinished(finished, 2);
    QCOMPARE(started.first().first().toString(), QStringLiteral("Deleting Phrase Area 002"));
    // No question for a clear.
    QCOMPARE(boxesWith(QStringLiteral("Phrase Area")), 0);
    QSharedPointer<file::VdFile> empty = phrase()->newFile();
    QCOMPARE(empty->parse(phrase()->emptyTemplateData(2)), file::FileOk);
    QCOMPARE(m_fx.bulk->areaData(35, UserMemory, 2), phrase()->sendBlocks(*empty, 2).last().data);
    QCOMPARE(m_fx.bulk->areaData(35, UserMemory, 5), QByteArray(1234, 'c'));
    QTRY_VERIFY_WITH_TIMEOUT(name(2) != KeyboardTreeView::loadingText(), WaitMs);
  }

  // ----- packages

  void aPackageListIsSentItemByItem() {
    QTemporaryDir data;
    QVERIFY(data.isValid());
    etc::Settings::instance()->dataDirectory = data.path();
    QVERIFY(QDir(data.path()).mkpath("PHRASE"));
    QVERIFY(writeFile(data.filePath("PHRASE/first.QPH"), dataFile(phrase(), 150, 61)));
    const QByteArray drumFile = dataFile(drum(), 90, 62);
    QVERIFY(writeFile(data.filePath("kit.QDR"), drumFile));
    data::DataPackage package;
    package.append(data::DataPackageElement(phrase(), 8, QStringLiteral("PHRASE/first.QPH")));
    package.append(data::DataPackageElement(drum(), 1, QStringLiteral("kit.QDR")));
    showLoaded(phrase());
    QSignalSpy registered(m_view.get(), &KeyboardTreeView::newCommandRegistered);
    QSignalSpy finished(m_view.get(), &KeyboardTreeView::commandFinished);
    m_view->applyDataPackage(&package);
    QCOMPARE(registered.count(), 2);
    waitForFinished(finished, 2);
    QCOMPARE(m_fx.bulk->areaData(35, UserMemory, 8), phraseBody(data.filePath("PHRASE/first.QPH")));
    const QList<comm::BulkBlock> drumBlocks = blocksOf(drum(), drumFile, 1);
    for (const comm::BulkBlock &b : drumBlocks)
      QCOMPARE(m_fx.bulk->areaData(b.category, b.memType, b.number), b.data);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.bulk->seriesEnds().size() > 0, true, WaitMs);
  }

  // ----- columns

  // The columns share the list's width: the Size column is 13 "M" wide
  // while there is room and shrinks towards its widest text when there is
  // not, the Data Name column takes the rest.  No header text and no size is
  // cut; only a list too narrow for that scrolls sideways.
  void columnsShareTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("fullSizeColumn");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("wide") << 460 << true << false;
    QTest::newRow("narrower") << 290 << false << false;
    QTest::newRow("too narrow") << 200 << false << true;
  }
  void columnsShareTheWidth() {
    QFETCH(int, width);
    QFETCH(bool, fullSizeColumn);
    QFETCH(bool, scrolls);
    m_view->resize(width, 320);
    showLoaded(phrase());
    QTRY_COMPARE_WITH_TIMEOUT(cell(5, 2), m_view->sizeText(1234), WaitMs);
    QCoreApplication::processEvents();
    const QHeaderView *header = m_view->header();
    const int sizeColumn = header->sectionSize(2);
    const int fullWidth = 13 * m_view->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    int total = 0;
    for (int column = 0; column < 3; ++column) {
      QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
               qPrintable(model()->headerData(column, Qt::Horizontal).toString()));
      total += header->sectionSize(column);
    }
    for (int row = 0; row < 8; ++row)
      QVERIFY(m_view->fontMetrics().horizontalAdvance(cell(row, 2)) < sizeColumn);
    QVERIFY(sizeColumn <= fullWidth);
    QCOMPARE(sizeColumn == fullWidth, fullSizeColumn);
    QCOMPARE(m_view->horizontalScrollBar()->maximum() > 0, scrolls);
    if (!scrolls)
      QCOMPARE(total, m_view->viewport()->width());
    const QString shots = qEnvironmentVariable("VQ_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
      QVERIFY(m_view->QWidget::grab().save(
          shots + QStringLiteral("/keyboard-view-%1.png").arg(QTest::currentDataTag()).replace(' ', '-')));
  }

  // ----- picture

  void renderWithData() {
    m_fx.bulk->setArea(35, UserMemory, 0, QByteArray(2048, 'e'), QStringLiteral("Ballad Intro"));
    m_fx.bulk->setArea(35, UserMemory, 7, QByteArray(8226, 'f'), QStringLiteral("Long Phrase 7"));
    m_view->resize(460, 300);
    showLoaded(phrase(), 10);
    m_view->selectionModel()->select(
        QItemSelection(model()->index(3, 0), model()->index(3, 1)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::qWait(50);
    QVERIFY(m_view->verticalScrollBar()->isVisible());
    const QString folder = qEnvironmentVariable("VQ_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
      QVERIFY(m_view->QWidget::grab().save(folder + QStringLiteral("/keyboard-view-phrase.png")));
    // The name column is not cut: every size fits its fixed column.
    const int sizeWidth = m_view->header()->sectionSize(2);
    for (int row = 0; row < 10; ++row)
      QVERIFY(m_view->fontMetrics().horizontalAdvance(cell(row, 2)) < sizeWidth);
    m_fx.bulk->removeArea(35, UserMemory, 0);
    m_fx.bulk->removeArea(35, UserMemory, 7);
  }
};

VQ_TEST_MAIN(TestKeyboardTreeView)
#include "tst_keyboardtreeview.moc"
