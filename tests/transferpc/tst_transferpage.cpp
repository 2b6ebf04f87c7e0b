// The PC folder lists in the main window: the transfer page's list follows
// the category box, takes the communicator and the progress panel's
// cancel; the other pages' lists reload from their buttons.  Then one
// window against the emulated keyboard: files dragged from the PC list onto
// the keyboard list are sent (the replace question answered both ways),
// keyboard areas dragged onto the PC list are received, and keyboard areas
// thrown on the trash are cleared.

#include "tests/support/testmain.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "app/shell/mainwindow.h"
#include "lb/source/comm/bulkdumpcommand.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/commandprogressindicator.h"
#include "lb/source/gui/droptargets.h"
#include "lb/source/gui/transfer/keyboardtreeview.h"
#include "lb/source/gui/transfer/localtreeview.h"
#include "platform/usbnoticesource.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "tests/emu/emufixture.h"
#include "tests/packages/sendertestutil.h"
#include "tests/transferpc/transfertestutil.h"

using namespace kiv::lorb;
using transfertest::names;
using transfertest::writeFile;
using gui::KeyboardTreeView;

namespace {

constexpr int WaitMs = 20000;
constexpr int UserMemory = 1;

const data::DataCategory *melody() { return data::MelodyDataCategory::instance(); }

} // namespace

class TestTransferPage : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture m_emu;
  QTemporaryDir m_dir;
  std::shared_ptr<gui::RecordingMessagePresenter> m_messages;
  // The window the transfers run in, made on first use.
  std::unique_ptr<gui::MainWindow> m_window;

  QString dataFolder() const { return QDir(m_dir.path()).filePath(QStringLiteral("transfers")); }
  const data::KeyboardInfo *model() const { return data::KeyboardInfo::current.load(); }
  KeyboardTreeView *keyboardList() const { return m_window->keyboardTreeView; }
  gui::PcTreeView *pcList() const { return qobject_cast<gui::PcTreeView *>(m_window->pcTreeView); }
  QString name(int row) const { return keyboardList()->model()->index(row, 1).data().toString(); }
  QString sizeText(int row) const { return keyboardList()->model()->index(row, 2).data().toString(); }
  int area(int row) const { return row + model()->firstAreaNumber(melody()); }

  QStringList shownTexts() const {
    QStringList texts;
    for (const gui::MessageBoxSpec &spec : m_messages->shown)
      texts << spec.text;
    return texts;
  }

  // Puts an item into the keyboard's area (all blocks of the category).
  void storeArea(int row, const QString &itemName, const QByteArray &body) {
    const QList<int> categories = melody()->psCategories();
    const QList<int> numbers = melody()->blockNumbers(melody()->ownBlockIndex(), area(row));
    for (int i = 0; i < categories.size(); ++i)
      m_emu.bulk->setArea(categories.at(i), UserMemory, numbers.at(i), body, itemName);
  }
  void emptyArea(int row) {
    const QList<int> categories = melody()->psCategories();
    const QList<int> numbers = melody()->blockNumbers(melody()->ownBlockIndex(), area(row));
    for (int i = 0; i < categories.size(); ++i)
      m_emu.bulk->removeArea(categories.at(i), UserMemory, numbers.at(i));
  }
  // Whether the keyboard's area holds exactly the blocks.
  bool areaHolds(const QList<comm::BulkBlock> &blocks) const {
    for (const comm::BulkBlock &b : blocks)
      if (m_emu.bulk->areaData(b.category, b.memType, b.number) != b.data)
        return false;
    return !blocks.isEmpty();
  }
  // The blocks the category's empty item becomes in the row's area.
  QList<comm::BulkBlock> emptyBlocks(int row) const {
    QSharedPointer<file::VdFile> empty = melody()->newFile();
    empty->parse(melody()->emptyTemplateData(area(row)));
    return melody()->sendBlocks(*empty, area(row));
  }

  // The keyboard list shows the keyboard's areas again, read afresh.
  void reloadKeyboardList(int lastRow) {
    keyboardList()->reload();
    for (int row = 0; row <= lastRow; ++row)
      QTRY_VERIFY_WITH_TIMEOUT(name(row) != KeyboardTreeView::loadingText(), WaitMs);
  }
  // Everything queued has run, the keyboard's series is over and the
  // progress panel has gone.
  void waitUntilIdle() {
    QTRY_COMPARE_WITH_TIMEOUT(comm::KeyboardCommunicator::instance()->queue().totalCount(), 0, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!comm::BulkDumpCommand::isAnySessionActive(), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->commandProgressIndicator->isHidden(), WaitMs);
  }
  void selectRows(QAbstractItemView *view, const QList<int> &rows) {
    view->clearSelection();
    for (int row : rows)
      view->selectionModel()->select(view->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  QPoint rowPoint(int row) const {
    return keyboardList()->visualRect(keyboardList()->model()->index(row, 1)).center();
  }

  // The window on its transfer page, showing the melody category, with
  // the keyboard connected.
  gui::MainWindow *window() {
    if (m_window)
      return m_window.get();
    QDir().mkpath(dataFolder());
    etc::Settings::instance()->dataDirectory = dataFolder();
    etc::Settings::instance()->save();
    gui::MessageDialog::setEnabled(false);
    m_window = std::make_unique<gui::MainWindow>();
    m_window->show();
    gui::MessageDialog::setEnabled(true);
    m_window->stackedWidget->setCurrentWidget(m_window->pageTransfer);
    const int index = m_window->comboBoxNormal->findText(melody()->displayName());
    m_window->comboBoxNormal->setCurrentIndex(index);
    if (!m_window->isKeyboardConnected() || keyboardList()->dataCategory() != melody())
      return nullptr;
    return m_window.get();
  }

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    m_emu.install(kiv::emu::EmuFixture::answeredOptions(true));
    gui::MessageDialog::createInstance();
    m_messages = std::make_shared<gui::RecordingMessagePresenter>();
    gui::MessageDialog::setPresenter(m_messages);
    kiv::platform::setUsbNoticeSourceFactory(
        [](QObject *parent) { return new kiv::platform::FakeUsbNoticeSource(parent); });
    kiv::ted::data::ToneEditorSettings::install(
        new kiv::ted::data::ToneEditorSettings(QString(), false));
    etc::Settings *s = etc::Settings::instance();
    s->dataDirectory = m_dir.path();
    s->windowGeometry = QRect(40, 40, 702, 504);
    s->save();
    const QList<QPair<QString, int>> files{
        {"1 Warm pad.QTN", 181}, {"2 Bright lead.QTN", 181}, {"10 Bass.QTN", 181},
        {"Strings ensemble.QTN", 181}, {"Groove.QPH", 3021}, {"backup.QPK", 9000}};
    for (const auto &f : files)
      QVERIFY(writeFile(QDir(m_dir.path()).filePath(f.first), QByteArray(f.second, 't')));
  }
  void cleanupTestCase() {
    m_window.reset();
    gui::MessageDialog::setPresenter(nullptr);
    kiv::platform::setUsbNoticeSourceFactory({});
    m_emu.uninstall();
  }
  void init() {
    m_messages->shown.clear();
    m_messages->answers.clear();
    m_messages->defaultAnswer = QMessageBox::Ok;
  }
  void cleanup() { gui::BaseTreeView::setDragRunner(nullptr); }

  void pcListsAreWired() {
    gui::MessageDialog::setEnabled(false);
    auto w = std::make_unique<gui::MainWindow>();
    w->show();
    auto *pc = qobject_cast<gui::PcTreeView *>(w->pcTreeView);
    QVERIFY(pc);
    QVERIFY(qobject_cast<gui::PcTreeView *>(w->pcBackupFileTreeView));
    QVERIFY(qobject_cast<gui::PcTreeView *>(w->treeViewPackageEditPcFile));
    QVERIFY(qobject_cast<gui::DataPackageFileTreeView *>(w->dataPackageFileTreeView));
    QCOMPARE(pc->communicator(), comm::KeyboardCommunicator::instance());
    QCOMPARE(pc->cancelSignalSource().sender.data(), w->commandProgressIndicator);
    QVERIFY(!qobject_cast<gui::PcTreeView *>(w->pcBackupFileTreeView)->communicator());

    // The category box's category is listed, in natural order.
    QCOMPARE(pc->dataCategory(), w->comboBoxNormal->currentCategory());
    for (int i = 0; i < w->comboBoxNormal->count(); ++i) {
      w->comboBoxNormal->setCurrentIndex(i);
      if (w->comboBoxNormal->currentCategory() == data::MelodyDataCategory::instance())
        break;
    }
    QCOMPARE(pc->dataCategory(), data::MelodyDataCategory::instance());
    QCOMPARE(names(pc->listedPaths()),
             (QStringList{"1 Warm pad.QTN", "2 Bright lead.QTN", "10 Bass.QTN",
                          "Strings ensemble.QTN"}));
    // The package-transfer page lists the packages on its reload button.
    w->packageTransferReloadButton->click();
    auto *packages = qobject_cast<gui::DataPackageFileTreeView *>(w->dataPackageFileTreeView);
    QCOMPARE(names(packages->listedPaths()), QStringList{"backup.QPK"});

    const QString shots = qEnvironmentVariable("VQ_SHOTS");
    if (shots.isEmpty())
      return;
    QDir().mkpath(shots);
    w->stackedWidget->setCurrentWidget(w->pageTransfer);
    pc->selectionModel()->select(pc->model()->index(1, 0), QItemSelectionModel::Select);
    QVERIFY(w->QWidget::grab().save(shots + QStringLiteral("/mainwindow_transfer.png")));
    w->stackedWidget->setCurrentWidget(w->pagePackageTransfer);
    QVERIFY(w->QWidget::grab().save(shots + QStringLiteral("/mainwindow_packagetransfer.png")));
  }

  // ----- transfers between the lists of one window

  // Two files dropped on row 3: the first goes to the empty area of row 3,
  // the second to row 4, which holds an item, so the user is asked first.
  void filesDraggedOntoTheKeyboardListAreSent_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("replace") << int(QMessageBox::Yes) << true;
    QTest::newRow("keep") << int(QMessageBox::No) << false;
  }
  void filesDraggedOntoTheKeyboardListAreSent() {
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QVERIFY(window());
    const int row = 3;
    emptyArea(row);
    storeArea(row + 1, QStringLiteral("Old tone"), QByteArray(153, 'o'));
    reloadKeyboardList(row + 1);
    QCOMPARE(name(row + 1), QStringLiteral("Old tone"));

    const QString first = QDir(dataFolder()).filePath(QStringLiteral("Send A.QTN"));
    const QString second = QDir(dataFolder()).filePath(QStringLiteral("Send B.QTN"));
    const QByteArray firstBytes = vqpkg::dataFile(melody(), 153, 11);
    const QByteArray secondBytes = vqpkg::dataFile(melody(), 153, 12);
    QVERIFY(writeFile(first, firstBytes));
    QVERIFY(writeFile(second, secondBytes));
    pcList()->reload();
    const QStringList listed = pcList()->listedPaths();
    QVERIFY(listed.contains(first) && listed.contains(second));

    // The PC list's own drag of its two selected files, dropped on row 3.
    selectRows(pcList(), {int(listed.indexOf(first)), int(listed.indexOf(second))});
    QSignalSpy registered(keyboardList(), &KeyboardTreeView::newCommandRegistered);
    QSignalSpy finished(keyboardList(), &KeyboardTreeView::commandFinished);
    m_messages->answers << QMessageBox::StandardButton(answer);
    bool accepted = false;
    transfertest::dragOntoAt(keyboardList()->viewport(), rowPoint(row), &accepted);
    transfertest::dragSelection(pcList(), int(listed.indexOf(first)));
    QVERIFY(accepted);
    QCOMPARE(registered.count(), 2);
    QCOMPARE(name(row), KeyboardTreeView::queuedText());
    QCOMPARE(name(row + 1), KeyboardTreeView::queuedText());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, WaitMs);

    // The question named the used area; the empty one was not asked about.
    const QString target = melody()->displayName() + QStringLiteral(" Area ") +
                           model()->areaLabel(melody()->psCategory(), 1, row + 1);
    QCOMPARE(shownTexts().filter(target).size(), 1);
    QCOMPARE(shownTexts().filter(model()->areaLabel(melody()->psCategory(), 1, row)).size(), 0);
    QVERIFY(areaHolds(vqpkg::blocksOf(melody(), firstBytes, area(row))));
    if (replaced) {
      QVERIFY(areaHolds(vqpkg::blocksOf(melody(), secondBytes, area(row + 1))));
    } else {
      QCOMPARE(m_emu.bulk->areaData(melody()->psCategories().first(), UserMemory,
                                    melody()->blockNumbers(melody()->ownBlockIndex(), area(row + 1)).first()),
               QByteArray(153, 'o'));
    }
    waitUntilIdle();
    // The user's own No is no error: the question is the only box, with no
    // "Memory Full" after it (the keyboard's code 2 for a full area).
    QTest::qWait(50);
    QCOMPARE(shownTexts().filter(gui::MessageDialog::messageText(gui::MessageDialog::MemoryFull)).size(), 0);
    QCOMPARE(shownTexts().size(), 1);
    // Both rows are read again and show what the keyboard now holds.
    QTRY_VERIFY_WITH_TIMEOUT(!sizeText(row).isEmpty(), WaitMs);
    if (!replaced)
      QTRY_COMPARE_WITH_TIMEOUT(name(row + 1), QStringLiteral("Old tone"), WaitMs);
    QVERIFY(keyboardList()->ignoredRowsOf(melody()).isEmpty());
    QFile::remove(first);
    QFile::remove(second);
  }

  // Two keyboard areas dragged onto the PC list become two data files
  // holding the areas' bytes.
  void areasDraggedOntoThePcListAreReceived() {
    QVERIFY(window());
    const QByteArray warm(153, 'w');
    const QByteArray soft(153, 's');
    storeArea(6, QStringLiteral("Warm Keys"), warm);
    storeArea(8, QStringLiteral("Soft Pad"), soft);
    reloadKeyboardList(8);
    QCOMPARE(name(8), QStringLiteral("Soft Pad"));
    const int ends = m_emu.bulk->seriesEnds().size();

    selectRows(keyboardList(), {6, 8});
    QSignalSpy finished(pcList(), &gui::LocalTreeView::commandFinished);
    bool accepted = false;
    QWidget *pcViewport = pcList()->viewport();
    transfertest::dragOntoAt(pcViewport, pcViewport->rect().center(), &accepted);
    transfertest::dragSelection(keyboardList(), 6);
    QVERIFY(accepted);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_emu.bulk->seriesEnds().size(), ends + 1, WaitMs);
    QVERIFY(m_messages->shown.isEmpty());

    const QDir folder(dataFolder());
    QTRY_VERIFY_WITH_TIMEOUT(names(pcList()->listedPaths()).contains(QStringLiteral("Soft Pad.QTN")), WaitMs);
    QVERIFY(names(pcList()->listedPaths()).contains(QStringLiteral("Warm Keys.QTN")));
    for (const auto &item : {qMakePair(QStringLiteral("Warm Keys.QTN"), warm),
                             qMakePair(QStringLiteral("Soft Pad.QTN"), soft)}) {
      QSharedPointer<file::VdFile> received = melody()->newFile();
      QCOMPARE(received->load(folder.filePath(item.first)), file::FileOk);
      QCOMPARE(received->blocks().size(), 1);
      QCOMPARE(received->blocks().first().second, item.second);
    }
    waitUntilIdle();
    // The keyboard keeps its areas.
    QCOMPARE(name(6), QStringLiteral("Warm Keys"));
    QCOMPARE(name(8), QStringLiteral("Soft Pad"));
    picture(QStringLiteral("mainwindow_transfer_data.png"));
  }

  // Keyboard areas thrown on the page's trash are cleared: those holding
  // an item get the category's empty item, an empty one is left alone.
  void areasThrownOnTheTrashAreCleared() {
    QVERIFY(window());
    storeArea(10, QStringLiteral("Bright"), QByteArray(153, 'b'));
    storeArea(11, QStringLiteral("Dark"), QByteArray(153, 'd'));
    emptyArea(12);
    reloadKeyboardList(12);
    QCOMPARE(name(12), QString());

    selectRows(keyboardList(), {10, 11, 12});
    QSignalSpy registered(keyboardList(), &KeyboardTreeView::newCommandRegistered);
    QSignalSpy started(keyboardList(), &KeyboardTreeView::commandStarted);
    QSignalSpy finished(keyboardList(), &KeyboardTreeView::commandFinished);
    gui::TrashLabel *trash = m_window->transferTrashLabel;
    bool accepted = false;
    transfertest::dragOntoAt(trash, trash->rect().center(), &accepted);
    transfertest::dragSelection(keyboardList(), 10);
    QVERIFY(accepted);
    QCOMPARE(registered.count(), 2);
    QCOMPARE(name(10), KeyboardTreeView::queuedText());
    QCOMPARE(name(11), KeyboardTreeView::queuedText());
    QCOMPARE(name(12), QString());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, WaitMs);
    QCOMPARE(started.first().first().toString(),
             QStringLiteral("Deleting ") + melody()->displayName() + QStringLiteral(" Area ") +
                 model()->areaLabel(melody()->psCategory(), 1, 10));
    QVERIFY(m_messages->shown.isEmpty()); // a clear asks nothing
    QVERIFY(areaHolds(emptyBlocks(10)));
    QVERIFY(areaHolds(emptyBlocks(11)));
    waitUntilIdle();
    // The rows are read again: they hold the empty item now.
    for (int row : {10, 11})
      QTRY_COMPARE_WITH_TIMEOUT(
          keyboardList()->model()->index(row, 2).data(gui::SizeRole).toInt(),
          emptyBlocks(row).last().data.size(), WaitMs);
  }

private:
  void picture(const QString &fileName) {
    const QString shots = qEnvironmentVariable("VQ_SHOTS");
    if (shots.isEmpty())
      return;
    QDir().mkpath(shots);
    QVERIFY(m_window->QWidget::grab().save(shots + QLatin1Char('/') + fileName));
  }
};

VQ_TEST_MAIN(TestTransferPage)
#include "tst_transferpage.moc"
