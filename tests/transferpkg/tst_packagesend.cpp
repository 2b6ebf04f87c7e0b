// A package saved through the real save dialog of the package-edit page, then
// sent from the package-transfer page with the real question box: the
// question shows and its Yes sends the package.

#include "tests/support/testmain.h"
#include "tests/transferpkg/pagetestutil.h"
#include "tests/transferpkg/pkgtestutil.h"

#include "app/shell/mainwindow.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/filechooser.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/transfer/datapackagecontentstreeview.h"
#include "lb/source/gui/transfer/keyboardtreeview.h"
#include "lb/source/gui/transfer/localtreeview.h"
#include "lb/source/midi/ps/ps.h"
#include "tests/emu/emufixture.h"
#include "tests/packages/sendertestutil.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QScopeGuard>

using namespace kiv::lorb;
using gui::MainWindow;
using vqxfer::writeDataFile;

namespace {

// Runs action on the first modal widget of type T that opens within timeoutMs.
template <typename T>
void whenModalOpens(std::function<void(T *)> action, int timeoutMs = 5000) {
  auto *timer = new QTimer;
  auto *elapsed = new QElapsedTimer;
  elapsed->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [=] {
    T *w = qobject_cast<T *>(QApplication::activeModalWidget());
    if (w && w->isVisible()) {
      timer->stop();
      action(w);
    } else if (elapsed->elapsed() < timeoutMs) {
      return;
    }
    timer->stop();
    timer->deleteLater();
    delete elapsed;
  });
  timer->start();
}

// Runs the application's loop once, which clears a quit request that no loop
// took.
void clearQuitRequest() {
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

} // namespace

class TestPackageSend : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture emu;
  std::shared_ptr<gui::RecordingMessagePresenter> presenter;
  std::unique_ptr<QTemporaryDir> dataDir;
  std::unique_ptr<QTemporaryDir> pcDir;

private slots:
  void initTestCase() {
    emu.install(kiv::emu::EmuFixture::answeredOptions(true));
    presenter = std::make_shared<gui::RecordingMessagePresenter>();
    vqpage::installWindowEnvironment(presenter);
  }
  void init() {
    dataDir = std::make_unique<QTemporaryDir>();
    pcDir = std::make_unique<QTemporaryDir>();
    etc::Settings *s = etc::Settings::instance();
    s->dataDirectory = dataDir->path();
    s->autoSearch = true;
    s->outWaitTime = 0;
    s->windowGeometry = QRect(40, 40, 900, 620);
    s->save();
    if (emu.kbd)
      emu.kbd->unplug();
    emu.plugKeyboard();
  }
  void cleanupTestCase() { kiv::platform::setUsbNoticeSourceFactory({}); }

  // The package saved through the page's own save dialog (the name typed
  // with and without the extension, with dots of its own), listed on the transfer page under the
  // name with ".QPK", and sent: the real question box shows, its Yes sends.
  void savedThroughTheDialogThenSentAsksAndSends_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("loopsRefused");
    QTest::newRow("with extension") << "pk1.QPK" << "pk1.QPK" << false;
    QTest::newRow("without extension") << "mypack" << "mypack.QPK" << false;
    // A dot of the name's own is no extension: ".QPK" is still added, and
    // only a name that ends with it, in any letter case, is kept as typed.
    QTest::newRow("Live 2.0") << "Live 2.0" << "Live 2.0.QPK" << false;
    QTest::newRow("a.b.c") << "a.b.c" << "a.b.c.QPK" << false;
    QTest::newRow("live.qpk") << "live.qpk" << "live.qpk" << false;
    QTest::newRow("LIVE.QPK") << "LIVE.QPK" << "LIVE.QPK" << false;
    // The thread's event loops told to quit: a dialog's exec() returns at
    // once, and the question must still wait for its answer.
    QTest::newRow("event loops refused") << "pk1.QPK" << "pk1.QPK" << true;
  }
  void savedThroughTheDialogThenSentAsksAndSends() {
    QFETCH(QString, typed);
    QFETCH(QString, file);
    QFETCH(bool, loopsRefused);
    gui::MessageDialog::setEnabled(false);
    auto w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTRY_VERIFY(w->isKeyboardConnected());
    gui::MessageDialog::setEnabled(true);
    auto previous = gui::MessageDialog::setPresenter(std::make_shared<gui::QtMessagePresenter>());
    auto restore = qScopeGuard([&] {
      gui::MessageDialog::setPresenter(previous);
      gui::MessageDialog::setEnabled(false);
    });

    w->stackedWidget->setCurrentWidget(w->pagePackageEdit);
    QTest::mouseClick(w->packageNewButton, Qt::LeftButton);
    const int index = w->comboBoxPackage->findText(data::PhraseDataCategory::instance()->displayName());
    QVERIFY(index >= 0);
    w->comboBoxPackage->setCurrentIndex(index);
    auto *view = w->treeViewPackageContents;
    std::unique_ptr<QMimeData> mime(vqxfer::fileUrls(
        {writeDataFile(QDir(pcDir->path()), "Groove", data::PhraseDataCategory::instance(), 2000, 3)}));
    QVERIFY(vqxfer::dropOn(view->viewport(), view->visualRect(view->model()->index(0, 1)).center(), mime.get()));

    bool dialogSeen = false;
    whenModalOpens<QFileDialog>([&](QFileDialog *d) {
      dialogSeen = true;
      auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
      QVERIFY(edit);
      QTest::keyClicks(edit, typed);
      QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::mouseClick(w->packageSaveButton, Qt::LeftButton);
    QVERIFY(dialogSeen);
    const QString saved = QDir(dataDir->path()).filePath(file);
    QVERIFY2(QFile::exists(saved), qPrintable(QDir(dataDir->path()).entryList(QDir::Files).join(", ")));
    QCOMPARE(w->label_5->text(), file);

    w->stackedWidget->setCurrentWidget(w->pagePackageTransfer);
    QTest::mouseClick(w->packageTransferReloadButton, Qt::LeftButton);
    auto *list = w->dataPackageFileTreeView;
    QTRY_COMPARE(list->listedPaths(), QStringList{QFileInfo(saved).absoluteFilePath()});
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(w->sendPackageButton->isEnabled());

    QString asked;
    whenModalOpens<QMessageBox>([&](QMessageBox *box) {
      asked = box->text();
      box->button(QMessageBox::Yes)->click();
    });
    const int sessions = emu.bulk->sessionCount();
    const int seriesEnds = emu.bulk->seriesEnds().size();
    if (loopsRefused)
      QCoreApplication::exit(0); // no loop runs here: the request stays
    auto loops = qScopeGuard([&] {
      if (loopsRefused)
        clearQuitRequest();
    });
    QTest::mouseClick(w->sendPackageButton, Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("Send Package \"%1\",\nSure?").arg(file));
    QTRY_VERIFY(emu.bulk->sessionCount() > sessions);
    // The panel may not show yet when the session opens: the send is over
    // once the keyboard has been told the series ended.
    QTRY_VERIFY_WITH_TIMEOUT(emu.bulk->seriesEnds().size() > seriesEnds &&
                                 w->commandProgressIndicator->isHidden(),
                             20000);
    QVERIFY(emu.bulk->trace().filter(QStringLiteral("HBS")).size() > 0);
    restore.dismiss();
    gui::MessageDialog::setPresenter(previous);
    gui::MessageDialog::setEnabled(false);
    QVERIFY(w->close());
  }

  // A package sent from the package-transfer page, or a backup restored
  // from the backup page, writes areas that the transfer page's keyboard
  // list read before as empty: once the transfer is over the list reads
  // them again and shows what they now hold, without Reload.
  void keyboardListShowsTheAreasAfterTheTransfer_data() {
    QTest::addColumn<bool>("restore");
    QTest::newRow("Send Package") << false;
    QTest::newRow("backup restore") << true;
  }
  void keyboardListShowsTheAreasAfterTheTransfer() {
    QFETCH(bool, restore);
    const data::DataCategory *phrase = data::PhraseDataCategory::instance();
    emu.sys->setCategoryMemory(sysex::PS::PHRASEDIR, 200000);
    gui::MessageDialog::setEnabled(false);
    auto w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTRY_VERIFY(w->isKeyboardConnected());
    w->commandProgressIndicator->setHideDelay(20);
    presenter->shown.clear();
    presenter->answers.clear();
    gui::MessageDialog::setEnabled(true);
    auto quiet = qScopeGuard([] { gui::MessageDialog::setEnabled(false); });

    // The list shows the phrase areas; the first three are empty.
    w->stackedWidget->setCurrentWidget(w->pageTransfer);
    const int index = w->comboBoxNormal->findText(phrase->displayName());
    QVERIFY(index >= 0);
    w->comboBoxNormal->setCurrentIndex(index);
    gui::KeyboardTreeView *list = w->keyboardTreeView;
    const auto rowName = [list](int row) { return list->model()->index(row, 1).data().toString(); };
    const auto rowSize = [list](int row) { return list->model()->index(row, 2).data(gui::SizeRole).toInt(); };
    const int first = data::KeyboardInfo::current.load()->firstAreaNumber(phrase);
    for (int row = 0; row < 3; ++row) {
      QTRY_VERIFY(rowName(row) != gui::KeyboardTreeView::loadingText());
      QVERIFY(list->isAreaEmpty(first + row));
    }

    // Three phrases in a package (or a backup), sent from their page.
    QMap<QPair<const data::DataCategory *, int>, QByteArray> items;
    for (int slot = 0; slot < 3; ++slot)
      items.insert({phrase, slot}, vqpkg::dataFile(phrase, 300 + 200 * slot, quint32(40 + slot)));
    const QDir folder(restore ? QDir(dataDir->path()).filePath(QStringLiteral("Backup")) : dataDir->path());
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString path = folder.absoluteFilePath(QStringLiteral("Three.QPK"));
    QVERIFY(vqpkg::writePackage(path, pcDir->path(), QStringLiteral("RT-9K"), items));
    gui::PcTreeView *files = restore ? static_cast<gui::PcTreeView *>(w->pcBackupFileTreeView)
                                     : static_cast<gui::PcTreeView *>(w->dataPackageFileTreeView);
    w->stackedWidget->setCurrentWidget(restore ? w->pageBackup : w->pagePackageTransfer);
    QTest::mouseClick(restore ? static_cast<QWidget *>(w->backupReloadButton)
                              : static_cast<QWidget *>(w->packageTransferReloadButton),
                      Qt::LeftButton);
    QTRY_COMPARE(files->listedPaths(), QStringList{path});
    files->selectionModel()->select(files->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    gui::PackageDataSendButton *send = restore ? w->loadBackupPushButton : w->sendPackageButton;
    QVERIFY(send->isEnabled());
    presenter->answers = {QMessageBox::Yes};
    QTest::mouseClick(send, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!emu.bulk->seriesEnds().isEmpty() && w->commandProgressIndicator->isHidden(), 20000);
    QList<comm::BulkBlock> written;
    for (int slot = 0; slot < 3; ++slot) {
      written << vqpkg::blocksOf(phrase, items.value({phrase, slot}), first + slot).last();
      QCOMPARE(emu.bulk->areaData(written.last().category, written.last().memType, written.last().number),
               written.last().data);
    }

    // Back on the transfer page the list shows the sent phrases.
    w->stackedWidget->setCurrentWidget(w->pageTransfer);
    for (int row = 0; row < 3; ++row) {
      QTRY_COMPARE_WITH_TIMEOUT(rowSize(row), written.at(row).data.size(), 10000);
      QVERIFY(!list->isAreaEmpty(first + row));
    }
    QCOMPARE(presenter->shown.size(), 1); // the send question only
    QVERIFY(vqpage::shoot(w->pageTransfer, restore ? QStringLiteral("transfer_list_after_restore.png")
                                                   : QStringLiteral("transfer_list_after_package.png")));
    QVERIFY(w->close());
  }

  // Before New or Open there is no package: the memory bar shows no figure.
  void noMemoryFigureBeforeAPackage() {
    gui::MessageDialog::setEnabled(false);
    auto w = std::make_unique<MainWindow>();
    w->show();
    w->stackedWidget->setCurrentWidget(w->pagePackageEdit);
    QVERIFY(!w->packageProgressBar->isVisible());
    QVERIFY(vqpage::shoot(w->pagePackageEdit, "package_edit_before_package.png"));
    QTest::mouseClick(w->packageNewButton, Qt::LeftButton);
    const int index = w->comboBoxPackage->findText(data::PhraseDataCategory::instance()->displayName());
    QVERIFY(index >= 0);
    w->comboBoxPackage->setCurrentIndex(index);
    QVERIFY(w->packageProgressBar->isVisible());
    QCOMPARE(w->packageProgressBar->value(), 0);
    QVERIFY(vqpage::shoot(w->pagePackageEdit, "package_edit_new_phrase.png"));
    QVERIFY(w->close());
  }
};

VQ_TEST_MAIN(TestPackageSend)
#include "tst_packagesend.moc"
