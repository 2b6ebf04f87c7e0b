// The PC folder lists in the main window: the transfer page's list follows
// the category box, takes the communicator and the progress panel's
// cancel; the other pages' lists reload from their buttons.

#include "tests/support/testmain.h"

#include <QTemporaryDir>

#include "app/shell/mainwindow.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/transfer/localtreeview.h"
#include "platform/usbnoticesource.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "tests/emu/emufixture.h"
#include "tests/transferpc/transfertestutil.h"

using namespace kiv::lorb;
using transfertest::names;
using transfertest::writeFile;

class TestTransferPage : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture m_emu;
  QTemporaryDir m_dir;

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    kiv::emu::EmuFixture::Options options;
    options.searchReplyTimeoutMs = 200;
    m_emu.install(options);
    gui::MessageDialog::createInstance();
    gui::MessageDialog::setPresenter(std::make_shared<gui::RecordingMessagePresenter>());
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
    kiv::platform::setUsbNoticeSourceFactory({});
    m_emu.uninstall();
  }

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
};

VQ_TEST_MAIN(TestTransferPage)
#include "tst_transferpage.moc"
