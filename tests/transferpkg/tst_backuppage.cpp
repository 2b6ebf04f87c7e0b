// The backup page inside the main window, against the emulated keyboard:
// the keyboard picture dropped on the backup list receives every used area
// into one package file of the backup folder, a backup selected in the list
// (or dropped on the picture) is sent back, and a failed or cancelled
// receive leaves no file.  With VQ_SHOTS naming a folder, a picture of the
// page is written there.

#include "tests/support/testmain.h"

#include "app/shell/mainwindow.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/etc/settings.h"
#include "lb/source/file/packagefile.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/gui/messagedialog.h"
#include "tests/emu/emufixture.h"
#include "tests/emu/threadhold.h"
#include "tests/support/unwritablefolder.h"
#include "tests/transferpc/transfertestutil.h"
#include "tests/transferpkg/pagetestutil.h"
#include "tests/transferpkg/pkgtestutil.h"

#include <QElapsedTimer>
#include <atomic>
#include <QEventLoop>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <cstring>

using namespace kiv::lorb;
using gui::MainWindow;
using gui::MessageDialog;

namespace {

constexpr int WaitMs = 60000;
// The answers of the emulated keyboard are awaited with the program's own
// reply time-out (a busy machine may answer late); a read of a keyboard
// that is gone is given up soon.
constexpr int GoneReplyMs = 300;

const data::DataCategory *melody() { return data::MelodyDataCategory::instance(); }
const data::DataCategory *drum() { return data::DrumDataCategory::instance(); }
const data::DataCategory *phrase() { return data::PhraseDataCategory::instance(); }

// One used area of the emulated keyboard: its bodies, one per block.
struct StoredArea {
  const data::DataCategory *category;
  int slot;
  QString name;
  QList<QByteArray> bodies;
};

QByteArray randomBytes(int size, quint32 seed) {
  QRandomGenerator rng(seed);
  QByteArray bytes(size, '\0');
  for (char &c : bytes)
    c = char(rng.bounded(256));
  return bytes;
}

} // namespace

class TestBackupPage : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture emu;
  std::shared_ptr<gui::RecordingMessagePresenter> presenter;
  std::unique_ptr<QTemporaryDir> dataDir;

  const data::KeyboardInfo *model() const { return data::KeyboardInfo::current.load(); }
  QDir backupFolder() const { return QDir(QDir(dataDir->path()).filePath(QStringLiteral("Backup"))); }
  QStringList backups() const { return backupFolder().entryList({QStringLiteral("*.QPK")}, QDir::Files); }

  QStringList shownTexts() const {
    QStringList texts;
    for (const gui::MessageBoxSpec &spec : presenter->shown)
      texts << spec.text;
    return texts;
  }

  std::unique_ptr<MainWindow> makeWindow() {
    MessageDialog::setEnabled(false);
    auto window = std::make_unique<MainWindow>();
    window->show();
    window->stackedWidget->setCurrentWidget(window->pageBackup);
    window->commandProgressIndicator->setHideDelay(20);
    return window;
  }

  // The keyboard blocks (PS category, number) of one user area.
  QList<QPair<int, int>> blocksOf(const data::DataCategory *category, int slot) const {
    const int area = model()->firstAreaNumber(category) + slot;
    const QList<int> categories = category->psCategories();
    const QList<int> numbers = category->blockNumbers(category->ownBlockIndex(), area);
    QList<QPair<int, int>> blocks;
    for (int i = 0; i < categories.size(); ++i)
      blocks << qMakePair(categories.at(i), numbers.at(i));
    return blocks;
  }
  void store(const StoredArea &area) {
    const auto blocks = blocksOf(area.category, area.slot);
    for (int i = 0; i < blocks.size(); ++i)
      emu.bulk->setArea(blocks.at(i).first, 1, blocks.at(i).second, area.bodies.value(i), area.name);
  }
  void clear(const StoredArea &area) {
    for (const auto &block : blocksOf(area.category, area.slot))
      emu.bulk->removeArea(block.first, 1, block.second);
  }
  QList<QByteArray> keyboardBodies(const StoredArea &area) const {
    QList<QByteArray> bodies;
    for (const auto &block : blocksOf(area.category, area.slot))
      bodies << emu.bulk->areaData(block.first, 1, block.second);
    return bodies;
  }

  // Melody, drum (two blocks) and phrase areas: a category's first and
  // last slots, and two areas of the same data name.
  QList<StoredArea> fillKeyboard() {
    const QList<StoredArea> areas{
        {melody(), 0, QStringLiteral("Grand"), {randomBytes(153, 1)}},
        {melody(), model()->areaCount(melody()) - 1, QStringLiteral("Last Lead"), {randomBytes(153, 2)}},
        {drum(), 2, QStringLiteral("Kit"), {randomBytes(300, 3), randomBytes(153, 4)}},
        {phrase(), 0, QStringLiteral("Groove"), {randomBytes(700, 5)}},
        {phrase(), 7, QStringLiteral("Groove"), {randomBytes(90, 6)}},
    };
    for (const StoredArea &area : areas)
      store(area);
    return areas;
  }

  // The keyboard picture dragged onto the backup list, as the picture's
  // own drag carries it.
  static bool dropKeyboardPicture(MainWindow &w) {
    data::MimeData payload(w.backupDataKeyboardLabel);
    payload.deletable = false;
    return transfertest::dropOn(w.pcBackupFileTreeView, &payload);
  }

  // Blocks the keyboard was asked for in bulk receives.
  int receivedBlocks() const { return emu.bulk->trace().filter(QRegularExpression(QStringLiteral("^HBR "))).size(); }

  // Runs the event loop until the condition holds; false after ms.  Unlike
  // QTest::qWaitFor it does not sleep between passes, so a chain of queued
  // commands runs at the program's pace.
  static bool runUntil(const std::function<bool()> &condition, int ms = WaitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
      if (clock.elapsed() > ms)
        return false;
      QEventLoop loop;
      QTimer::singleShot(20, &loop, &QEventLoop::quit);
      loop.exec();
    }
    return true;
  }

  // Waits for the backup to end and the progress panel to hide.
  static bool waitUntilIdle(MainWindow &w) {
    return runUntil([&] { return !w.saveBackupPushButton->isRunning() && w.commandProgressIndicator->isHidden(); });
  }

  static QList<QByteArray> bodiesOfItem(const file::PackageFile &package, const data::DataCategory *category,
                                        int slot) {
    QByteArray bytes;
    if (package.readItemBytes(category->categoryKey(), slot, &bytes) != 0)
      return {};
    auto dataFile = category->newFile();
    if (dataFile->parse(bytes) != file::FileOk)
      return {};
    return category->splitIntoSendBlocks(*dataFile);
  }

private slots:
  void initTestCase() {
    // The handshake time-out leaves room for the cancel of a held receive.
    emu.install(kiv::emu::EmuFixture::answeredOptions(true));
    presenter = std::make_shared<gui::RecordingMessagePresenter>();
    vqpage::installWindowEnvironment(presenter);
  }
  void init() {
    dataDir = std::make_unique<QTemporaryDir>();
    etc::Settings *s = etc::Settings::instance();
    s->dataDirectory = dataDir->path();
    s->autoSearch = true;
    s->outWaitTime = 0;
    s->windowGeometry = QRect(40, 40, 900, 620);
    s->save();
    presenter->shown.clear();
    presenter->answers.clear();
    presenter->defaultAnswer = QMessageBox::NoButton;
    comm::CommTiming::setReplyTimeoutMs(kiv::emu::EmuFixture::AnsweredReplyMs);
    // A fresh keyboard on the port pair; the previous one's ports go away.
    if (emu.kbd)
      emu.kbd->unplug();
    emu.plugKeyboard();
  }
  void cleanupTestCase() { kiv::platform::setUsbNoticeSourceFactory({}); }

  // The whole keyboard into one backup file, and back again after the
  // areas were cleared.
  void backupAndRestore() {
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    const QList<StoredArea> areas = fillKeyboard();
    QVERIFY(w->pcBackupFileTreeView->listedPaths().isEmpty());
    QVERIFY(!w->loadBackupPushButton->isEnabled());

    QVERIFY(dropKeyboardPicture(*w));
    // A long transfer runs: the pages are locked until the panel hides.
    QVERIFY(w->saveBackupPushButton->isRunning());
    QVERIFY(!w->pageBackup->isEnabled());
    QVERIFY(!w->frameModeChanger->isEnabled());
    QVERIFY(waitUntilIdle(*w));
    QTRY_VERIFY(w->pageBackup->isEnabled());
    QVERIFY2(presenter->shown.isEmpty(), qPrintable(shownTexts().join(" | ")));
    QCOMPARE(receivedBlocks(), 6); // the drum area has two blocks
    QCOMPARE(emu.bulk->seriesEnds().size(), 1);

    // One file, listed, holding exactly the used areas.
    QCOMPARE(backups().size(), 1);
    const QString path = backupFolder().absoluteFilePath(backups().first());
    QVERIFY(QRegularExpression(QStringLiteral("^RT-9K \\d{4}-\\d\\d-\\d\\d \\d{4}\\.QPK$")).match(backups().first()).hasMatch());
    QCOMPARE(w->pcBackupFileTreeView->listedPaths(), QStringList{path});
    file::PackageFile package;
    QVERIFY(package.open(path));
    package.refreshSizes(); // false: the empty slots have no member
    QVERIFY(package.isForModel(QStringLiteral("RT-9K")));
    int used = 0;
    for (const file::PackageFile::CategoryItems &entry : package.entries())
      for (const file::PackageFile::Item &item : entry.items)
        used += item.isUsed() ? 1 : 0;
    QCOMPARE(used, areas.size());
    for (const StoredArea &area : areas) {
      QCOMPARE(package.itemAt(area.category->categoryKey(), area.slot).name, area.name + area.category->extension());
      QCOMPARE(bodiesOfItem(package, area.category, area.slot), area.bodies);
    }

    // Cleared on the keyboard, then the backup chosen in the list and sent.
    for (const StoredArea &area : areas)
      clear(area);
    w->pcBackupFileTreeView->selectionModel()->select(w->pcBackupFileTreeView->model()->index(0, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(w->loadBackupPushButton->isEnabled());
    presenter->answers = {QMessageBox::Yes};
    QTest::mouseClick(w->loadBackupPushButton, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Send Package \"%1\",\nSure?").arg(backups().first())});
    QTRY_VERIFY_WITH_TIMEOUT(w->commandProgressIndicator->isHidden() && w->pageBackup->isEnabled(), WaitMs);
    for (const StoredArea &area : areas)
      QCOMPARE(keyboardBodies(area), area.bodies);
    QCOMPARE(presenter->shown.size(), 1);
  }

  // A backup file dropped on the keyboard picture is sent the same way
  // (declined here); the package page's picture keeps its own signal.
  void backupDroppedOnThePictureIsRestored() {
    auto w = makeWindow();
    QVERIFY(QDir().mkpath(backupFolder().path()));
    const QString path = backupFolder().absoluteFilePath(QStringLiteral("RT-9K old.QPK"));
    QVERIFY(file::PackageFile(model()->areaCountsByKey(), model()->modelName().trimmed()).save(path));
    QSignalSpy package(w->backupDataKeyboardLabel, &gui::KeyboardEntiretyLabel::packageFileDropped);
    QSignalSpy backup(w->backupDataKeyboardLabel, &gui::KeyboardEntiretyLabel::backupFileDropped);
    presenter->answers = {QMessageBox::No};
    std::unique_ptr<QMimeData> urls(vqxfer::fileUrls({path}));
    QVERIFY(vqxfer::dropOn(w->backupDataKeyboardLabel, w->backupDataKeyboardLabel->rect().center(), urls.get()));
    QCOMPARE(backup.count(), 1);
    QCOMPARE(package.count(), 0);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("Send Package \"RT-9K old.QPK\",\nSure?")});
    QCOMPARE(emu.bulk->sessionCount(), 0);
    // Anything but one package is refused.
    std::unique_ptr<QMimeData> other(vqxfer::fileUrls({dataDir->filePath("tone.QTN")}));
    vqxfer::dropOn(w->backupDataKeyboardLabel, w->backupDataKeyboardLabel->rect().center(), other.get());
    QCOMPARE(backup.count(), 1);

    QSignalSpy packagePage(w->packageDataKeyboardLabel, &gui::KeyboardEntiretyLabel::packageFileDropped);
    presenter->answers = {QMessageBox::No};
    QVERIFY(vqxfer::dropOn(w->packageDataKeyboardLabel, w->packageDataKeyboardLabel->rect().center(), urls.get()));
    QCOMPARE(packagePage.count(), 1);
  }

  // A receive the keyboard refuses, the first or one after others have
  // arrived: the error is shown once, naming the receives that did not
  // happen (the refused one and those given up behind it), the keyboard's
  // side is ended once, and no file is written.  The first receive may
  // fail and be gone before the window has queued the next: the window's
  // thread is then held after the first is queued until it has ended.
  void failedReceiveWritesNoFile_data() {
    QTest::addColumn<int>("failingBlock"); // counts the blocks asked for, from 1
    QTest::addColumn<int>("failingArea");  // the refused area's place in fillKeyboard()
    QTest::addColumn<bool>("firstEndsBeforeNextQueued");
    QTest::newRow("first area") << 1 << 0 << false;
    QTest::newRow("first area, ended before the next is queued") << 1 << 0 << true;
    QTest::newRow("after four blocks arrived") << 5 << 3 << false;
  }
  void failedReceiveWritesNoFile() {
    QFETCH(int, failingBlock);
    QFETCH(int, failingArea);
    QFETCH(bool, firstEndsBeforeNextQueued);
    auto w = makeWindow();
    const QList<StoredArea> areas = fillKeyboard();
    QString told = MessageDialog::messageText(MessageDialog::CommunicationError);
    for (const StoredArea &area : areas.mid(failingArea))
      told += QStringLiteral("\nReceiving from ") + area.category->displayName() +
              QStringLiteral(" Area ") +
              model()->areaLabel(area.category->psCategory(), sysex::PS::USER, area.slot);
    emu.bulk->clearFaults();
    // The keyboard refuses the block request number failingBlock.
    std::atomic<int> requests{0};
    emu.bulk->setMessageObserver([this, &requests, failingBlock](const QString &line, bool handled) {
      if (handled || !line.startsWith(QStringLiteral("HBR ")) || ++requests != failingBlock)
        return;
      kiv::emu::EmuBulkFault fault;
      fault.kind = kiv::emu::EmuBulkFault::Reject;
      fault.at = kiv::emu::EmuBulkFault::AtHbr;
      emu.bulk->addFault(fault);
    });
    const int rejectsBefore = emu.bulk->rejectCount();
    // The window's thread is held where the first receive has been queued
    // (the first command the button registers after the drop) until the
    // last long transfer is gone, on the communication thread.
    QSemaphore firstEnded;
    int registered = 0;
    bool held = false;
    QList<QMetaObject::Connection> hold;
    const auto unhold = qScopeGuard([&hold] {
      for (const QMetaObject::Connection &c : qAsConst(hold))
        disconnect(c);
    });
    QVERIFY(dropKeyboardPicture(*w));
    if (firstEndsBeforeNextQueued) {
      hold << connect(comm::KeyboardCommunicator::instance(), &comm::BaseKeyboardCommunicator::heavyCommandsEnded,
                      this, [&firstEnded] { firstEnded.release(); }, Qt::DirectConnection);
      hold << connect(w->saveBackupPushButton, &gui::AbstractCommandButton::newCommandRegistered, this, [&] {
        if (++registered == 1)
          held = firstEnded.tryAcquire(1, 20000);
      });
    }
    QVERIFY(waitUntilIdle(*w));
    QCOMPARE(held, firstEndsBeforeNextQueued);
    emu.bulk->setMessageObserver(nullptr);
    emu.bulk->clearFaults();
    QTRY_COMPARE(shownTexts(), QStringList{told});
    QCOMPARE(receivedBlocks(), failingBlock);
    QTRY_COMPARE(emu.bulk->rejectCount() - rejectsBefore, 1);
    QVERIFY(backupFolder().entryList(QDir::Files).isEmpty());
    QVERIFY(w->pcBackupFileTreeView->listedPaths().isEmpty());
    QTRY_VERIFY(w->pageBackup->isEnabled());
  }

  // The connection is lost after the first area was read: the next read
  // fails against the gone keyboard, or a reconnection drops it from the
  // queue.  The "Communication Error" box names the backup by its reading
  // step; nothing is received and no file is written.
  void lostConnectionWhileReadingNamesTheBackup_data() {
    QTest::addColumn<bool>("reconnect");
    QTest::newRow("keyboard gone") << false;
    QTest::newRow("read dropped by a reconnection") << true;
  }
  void lostConnectionWhileReadingNamesTheBackup() {
    QFETCH(bool, reconnect);
    auto w = makeWindow();
    fillKeyboard();
    auto *communicator = comm::KeyboardCommunicator::instance();
    // Set up as the first area's read is answered, before the second is
    // queued: with a reconnection the line is held, so the second read
    // waits in the queue when the reconnection comes.
    std::unique_ptr<kiv::emu::ThreadHold> line;
    QMetaObject::Connection lose = connect(
        w->saveBackupPushButton, &gui::AbstractCommandButton::commandProgress, this, [&] {
          disconnect(lose);
          comm::CommTiming::setReplyTimeoutMs(GoneReplyMs);
          if (reconnect)
            line = std::make_unique<kiv::emu::ThreadHold>(*communicator);
          else
            emu.kbd->unplug();
        });
    const QString told = MessageDialog::messageText(MessageDialog::CommunicationError) + QLatin1Char('\n') +
                         gui::BackupDataReceiveButton::readingTitle();
    QVERIFY(dropKeyboardPicture(*w));
    if (reconnect) {
      QVERIFY(runUntil([&] { return line != nullptr; }));
      QVERIFY(line->waitHolding());
      QVERIFY(communicator->reconnect());
      line->release();
    }
    QVERIFY(waitUntilIdle(*w));
    QTRY_COMPARE(shownTexts(), QStringList{told});
    QCOMPARE(receivedBlocks(), 0);
    QVERIFY(backupFolder().entryList(QDir::Files).isEmpty());
    QTRY_VERIFY(w->pageBackup->isEnabled());
  }

  // Cancelled from the progress panel while the areas are read or while
  // the first area is received: nothing is written, nothing is said.
  void cancelWritesNothing_data() {
    QTest::addColumn<bool>("whileReceiving");
    QTest::newRow("while reading") << false;
    QTest::newRow("while receiving") << true;
  }
  void cancelWritesNothing() {
    QFETCH(bool, whileReceiving);
    auto w = makeWindow();
    fillKeyboard();
    kiv::emu::EmuBulkFault hold;
    hold.kind = kiv::emu::EmuBulkFault::DropReply;
    hold.at = kiv::emu::EmuBulkFault::AtSbs;
    hold.times = -1;
    emu.bulk->clearFaults();
    emu.bulk->addFault(hold);
    QSignalSpy titles(w->saveBackupPushButton, &gui::AbstractCommandButton::commandStarted);
    QVERIFY(dropKeyboardPicture(*w));
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.first().first().toString(), gui::BackupDataReceiveButton::readingTitle());
    if (whileReceiving)
      QVERIFY(runUntil([&] { return titles.count() == 2; }));
    QVERIFY(w->commandProgressIndicator->isVisible());
    QVERIFY(vqpage::shoot(w.get(), whileReceiving ? QStringLiteral("backup_receiving.png") : QStringLiteral("backup_reading.png")));
    presenter->answers = {QMessageBox::Yes};
    QTest::mouseClick(w->commandProgressIndicator->cancelPushButton, Qt::LeftButton);
    QVERIFY(waitUntilIdle(*w));
    emu.bulk->clearFaults();
    QCOMPARE(presenter->shown.size(), 1); // the cancel question only
    QVERIFY(backups().isEmpty());
    QCOMPARE(receivedBlocks(), 0);
    QTRY_VERIFY(w->pageBackup->isEnabled());
  }

  // Without a keyboard the page's keyboard side is disabled and the
  // picture dropped on the list starts nothing.
  void disconnectedKeyboardStartsNothing() {
    emu.kbd->unplug();
    auto w = makeWindow();
    QVERIFY(!w->isKeyboardConnected());
    QVERIFY(!w->saveBackupPushButton->isEnabled());
    QVERIFY(!w->loadBackupPushButton->isEnabled());
    QSignalSpy registered(w->saveBackupPushButton, &gui::AbstractCommandButton::newCommandRegistered);
    QVERIFY(dropKeyboardPicture(*w));
    QVERIFY(!w->saveBackupPushButton->isRunning());
    QCOMPARE(registered.count(), 0);
    QVERIFY(w->commandProgressIndicator->isHidden());
    QVERIFY(backups().isEmpty());
  }

  // A backup folder that cannot be written: "File Write Error" with the
  // backup's file and the system's reason, nothing read.
  void unwritableFolderReceivesNothing() {
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    const QString blocker = dataDir->filePath(QStringLiteral("plainfile"));
    QVERIFY(transfertest::writeFile(blocker, "x"));
    etc::Settings::instance()->dataDirectory = blocker;
    QSignalSpy registered(w->saveBackupPushButton, &gui::AbstractCommandButton::newCommandRegistered);
    QTest::mouseClick(w->saveBackupPushButton, Qt::LeftButton);
    QCOMPARE(registered.count(), 0);
    QTRY_COMPARE(shownTexts().size(), 1);
    const QRegularExpression told(QStringLiteral("File Write Error\n") +
                                  QRegularExpression::escape(w->pcBackupFileTreeView->folder().path() + "/") +
                                  QStringLiteral("RT-9K \\d{4}-\\d\\d-\\d\\d \\d{4}\\.QPK could not be written: ") +
                                  QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(ENOTDIR))));
    QVERIFY2(told.match(shownTexts().first()).hasMatch(), qPrintable(shownTexts().first()));
    QVERIFY(!w->saveBackupPushButton->isRunning());
    QVERIFY(w->commandProgressIndicator->isHidden());
    etc::Settings::instance()->dataDirectory = dataDir->path();
  }

  // A backup folder the user may not write, from the start (nothing is
  // received) or from when the receives have begun (the package cannot be
  // written at the end): the box names the backup file and the system's
  // reason, and no file is left.
  void readOnlyFolderNamesBackupAndReason_data() {
    QTest::addColumn<bool>("fromStart");
    QTest::newRow("from the start") << true;
    QTest::newRow("during the receives") << false;
  }
  void readOnlyFolderNamesBackupAndReason() {
    QFETCH(bool, fromStart);
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    fillKeyboard();
    const QString folder = w->pcBackupFileTreeView->folder().path();
    std::unique_ptr<vqtest::UnwritableFolder> locked;
    if (fromStart)
      locked = std::make_unique<vqtest::UnwritableFolder>(folder);
    QSignalSpy registered(w->saveBackupPushButton, &gui::AbstractCommandButton::newCommandRegistered);
    QVERIFY(dropKeyboardPicture(*w));
    if (!fromStart) {
      QVERIFY(w->saveBackupPushButton->isRunning());
      locked = std::make_unique<vqtest::UnwritableFolder>(folder);
    }
    QVERIFY(locked->isActive());
    QVERIFY(waitUntilIdle(*w));
    QTRY_COMPARE(shownTexts().size(), 1);
    const QRegularExpression told(
        QStringLiteral("^File Write Error\n") + QRegularExpression::escape(folder + "/") +
        QStringLiteral("RT-9K \\d{4}-\\d\\d-\\d\\d \\d{4}\\.QPK could not be written: ") +
        QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(EACCES))) + QStringLiteral("$"));
    QVERIFY2(told.match(shownTexts().first()).hasMatch(), qPrintable(shownTexts().first()));
    QCOMPARE(registered.count() == 0, fromStart);
    locked.reset();
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  void renderPage() {
    auto w = makeWindow();
    QVERIFY(QDir().mkpath(backupFolder().path()));
    QVERIFY(file::PackageFile(model()->areaCountsByKey(), model()->modelName().trimmed())
                .save(backupFolder().absoluteFilePath(QStringLiteral("RT-9K 2026-12-14 2315.QPK"))));
    QTest::mouseClick(w->backupReloadButton, Qt::LeftButton);
    QCOMPARE(w->pcBackupFileTreeView->listedPaths().size(), 1);
    w->pcBackupFileTreeView->selectionModel()->select(w->pcBackupFileTreeView->model()->index(0, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(vqpage::shoot(w->pageBackup, QStringLiteral("backup_page.png")));
    comm::CommTiming::setReplyTimeoutMs(GoneReplyMs);
    emu.kbd->unplug();
    QTest::mouseClick(w->backupReloadButton, Qt::LeftButton);
    w->reconnectByReloadButton();
    QTRY_VERIFY(!w->isKeyboardConnected());
    QVERIFY(vqpage::shoot(w->pageBackup, QStringLiteral("backup_page_disconnected.png")));
  }
};

VQ_TEST_MAIN(TestBackupPage)
#include "tst_backuppage.moc"
