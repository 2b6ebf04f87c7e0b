// The user tone file that the tone page's Convert writes (".qlt", ".qtn",
// ".qdr") has the extension of the keyboard's tone data file but is another
// kind of file.  Every road that offers or takes keyboard data files of that
// extension refuses it and says why, in one window against the emulated
// keyboard: the package page's PC list dragged onto the contents list, a
// file manager's drop on the contents list, the transfer page's PC list
// dragged onto the keyboard list and a file manager's drop there, and a
// package holding such a file sent to the keyboard.

#include "tests/support/testmain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "app/shell/mainwindow.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/etc/settings.h"
#include "lb/source/file/packagefile.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/transfer/datapackagecontentstreeview.h"
#include "lb/source/gui/transfer/keyboardtreeview.h"
#include "lb/source/gui/transfer/localtreeview.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "ted/data/delegates/toneeditdelegate.h"
#include "ted/data/tonefile/wavecipher.h"
#include "tests/delegates/delegatetestutil.h"
#include "tests/emu/emufixture.h"
#include "tests/transferpc/transfertestutil.h"
#include "tests/transferpkg/pagetestutil.h"
#include "tests/transferpkg/pkgtestutil.h"
#include "widgets/commandbutton/packagedatasendbutton.h"

using namespace kiv::lorb;
using gui::KeyboardTreeView;

namespace {

constexpr int WaitMs = 20000;

const data::DataCategory *tessel() { return data::LayerToneDataCategory::instance(); }

// The box a converted tone file of the category gets when it is refused.
QString refusal(const QString &fileName, const QString &typeName, const QString &extension) {
  return QStringLiteral("File Format Error\n%1\nThis is a user tone file written by Convert, not the "
                        "keyboard's %2 of the same extension (%3). Load it into QPN by using USB Flash drive.")
      .arg(fileName, typeName, extension);
}

} // namespace

class TestToneFileRefusals : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture m_emu;
  QTemporaryDir m_dir;
  std::shared_ptr<gui::RecordingMessagePresenter> m_messages;
  std::unique_ptr<gui::MainWindow> m_window;

  QString dataFolder() const { return QDir(m_dir.path()).filePath(QStringLiteral("data")); }

  QStringList shownTexts() const {
    QStringList texts;
    for (const gui::MessageBoxSpec &spec : m_messages->shown)
      texts << spec.text;
    return texts;
  }

  // Writes the tone file of a timbre kind (0 melody, 1 drum, 2 Tessel
  // Layer) as the tone page's Convert does, through the tone edit delegate,
  // under the page's default name; its path.
  QString convertTone(int kind) {
    kiv::ted::data::ToneEditDelegate ted;
    ted.setTimbreKind(kind);
    const QString wave = QDir(m_dir.path()).filePath(QStringLiteral("Pad_001.wav"));
    if (!QFileInfo::exists(wave) && delegatetest::writeWav(wave, 1, 200).isEmpty())
      return QString();
    ted.setWaveSources({delegatetest::source(wave, 0)});
    const QString path = ted.toneFilePathFor(QDir(dataFolder()).filePath(QStringLiteral("NEW_TONE")));
    return ted.writeToneFile(path) == 0 ? path : QString();
  }

  gui::MainWindow *window() {
    if (!m_window) {
      gui::MessageDialog::setEnabled(false);
      m_window = std::make_unique<gui::MainWindow>();
      m_window->show();
      gui::MessageDialog::setEnabled(true);
    }
    return m_window.get();
  }

  // Lets queued message requests arrive.
  void settle() {
    QTest::qWait(50);
    QCoreApplication::processEvents();
  }

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(dataFolder()));
    m_emu.install(kiv::emu::EmuFixture::answeredOptions(true));
    m_messages = std::make_shared<gui::RecordingMessagePresenter>();
    vqpage::installWindowEnvironment(m_messages);
    gui::WaitingNotifierWindow::setSuppressed(true);
    kiv::ted::data::WaveCipherKey::setCurrent(kiv::ted::data::WaveCipherKey::builtIn());
    etc::Settings *s = etc::Settings::instance();
    s->dataDirectory = dataFolder();
    s->windowGeometry = QRect(40, 40, 900, 620);
    s->save();
    for (int kind : {0, 1, 2})
      QVERIFY(!convertTone(kind).isEmpty());
    QVERIFY(window()->isKeyboardConnected());
  }
  void cleanupTestCase() {
    gui::BaseTreeView::setDragRunner(nullptr);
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

  // The package page's PC list offers the converted file among the
  // category's data files; dragged from there, or dropped from a file
  // manager, onto the contents list it is refused with its reason and
  // nothing is placed.
  void packagePageSaysWhy_data() {
    QTest::addColumn<const data::DataCategory *>("category");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");
    QTest::newRow("Tessel Layer") << tessel() << "NEW_TONE.qlt"
                                  << refusal("NEW_TONE.qlt", "Tessel Layer Tone File", ".QLT");
    QTest::newRow("melody") << static_cast<const data::DataCategory *>(data::MelodyDataCategory::instance())
                            << "NEW_TONE.qtn" << refusal("NEW_TONE.qtn", "Melody tone File", ".QTN");
    QTest::newRow("drum") << static_cast<const data::DataCategory *>(data::DrumDataCategory::instance())
                          << "NEW_TONE.qdr" << refusal("NEW_TONE.qdr", "Drum Tone File", ".QDR");
  }
  void packagePageSaysWhy() {
    QFETCH(const data::DataCategory *, category);
    QFETCH(QString, fileName);
    QFETCH(QString, message);
    gui::MainWindow *w = window();
    w->stackedWidget->setCurrentWidget(w->pagePackageEdit);
    QTest::mouseClick(w->packageNewButton, Qt::LeftButton);
    QTest::mouseClick(w->packageEditReloadButton, Qt::LeftButton);
    const int index = w->comboBoxPackage->findText(category->displayName());
    QVERIFY(index >= 0);
    w->comboBoxPackage->setCurrentIndex(index);
    auto *contents = qobject_cast<gui::DataPackageContentsTreeView *>(w->treeViewPackageContents);
    auto *pc = qobject_cast<gui::PcTreeView *>(w->treeViewPackageEditPcFile);
    QVERIFY(contents && pc);
    const QString path = QDir(dataFolder()).filePath(fileName);
    const int offered = pc->listedPaths().indexOf(path);
    QVERIFY2(offered >= 0, qPrintable(pc->listedPaths().join(", ")));
    const QPoint row0 = contents->visualRect(contents->model()->index(0, 1)).center();

    pc->clearSelection();
    pc->selectionModel()->select(pc->model()->index(offered, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    transfertest::dragOntoAt(contents->viewport(), row0);
    transfertest::dragSelection(pc, offered);
    settle();
    QCOMPARE(shownTexts(), QStringList{message});
    QCOMPARE(contents->model()->index(0, 1).data().toString(), QString());

    m_messages->shown.clear();
    std::unique_ptr<QMimeData> shell(vqxfer::fileUrls({path}));
    transfertest::dropAt(contents->viewport(), row0, shell.get());
    settle();
    QCOMPARE(shownTexts(), QStringList{message});
    QCOMPARE(contents->model()->index(0, 1).data().toString(), QString());
    QVERIFY(vqpage::shoot(w->pagePackageEdit, QStringLiteral("package_edit_refused_%1.png").arg(QTest::currentDataTag())));
  }

  // The transfer page: the PC list offers the converted Tessel Layer tone
  // among the category's files; dragged onto the keyboard list, or dropped
  // there from a file manager, it is refused with its reason and nothing is
  // sent.
  void keyboardListSaysWhy() {
    gui::MainWindow *w = window();
    w->stackedWidget->setCurrentWidget(w->pageTransfer);
    w->comboBoxNormal->setCurrentIndex(w->comboBoxNormal->findText(tessel()->displayName()));
    KeyboardTreeView *keyboard = w->keyboardTreeView;
    QCOMPARE(keyboard->dataCategory(), tessel());
    QTRY_VERIFY_WITH_TIMEOUT(keyboard->model()->rowCount() > 0, WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(keyboard->model()->index(0, 1).data().toString() != KeyboardTreeView::loadingText(),
                             WaitMs);
    auto *pc = qobject_cast<gui::PcTreeView *>(w->pcTreeView);
    QVERIFY(pc);
    pc->reload();
    const QString path = QDir(dataFolder()).filePath(QStringLiteral("NEW_TONE.qlt"));
    const int offered = pc->listedPaths().indexOf(path);
    QVERIFY2(offered >= 0, qPrintable(pc->listedPaths().join(", ")));
    const QString message = refusal("NEW_TONE.qlt", "Tessel Layer Tone File", ".QLT");
    const QPoint row0 = keyboard->visualRect(keyboard->model()->index(0, 1)).center();
    QSignalSpy registered(keyboard, &KeyboardTreeView::newCommandRegistered);

    pc->clearSelection();
    pc->selectionModel()->select(pc->model()->index(offered, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    bool accepted = false;
    transfertest::dragOntoAt(keyboard->viewport(), row0, &accepted);
    transfertest::dragSelection(pc, offered);
    QVERIFY(accepted);
    settle();
    QCOMPARE(shownTexts(), QStringList{message});

    m_messages->shown.clear();
    std::unique_ptr<QMimeData> shell(vqxfer::fileUrls({path}));
    transfertest::dropAt(keyboard->viewport(), row0, shell.get());
    settle();
    QCOMPARE(shownTexts(), QStringList{message});
    QCOMPARE(registered.count(), 0);
  }

  // A package that holds the converted Tessel Layer tone (put there by
  // another program): its send says why that item is refused, and sends
  // nothing for it.
  void packageSendSaysWhy() {
    gui::MainWindow *w = window();
    const QString tone = QDir(dataFolder()).filePath(QStringLiteral("NEW_TONE.qlt"));
    const QString path = QDir(dataFolder()).filePath(QStringLiteral("tone.QPK"));
    file::PackageFile package({}, QStringLiteral("RT-9K"));
    package.addItem(tessel()->categoryKey(), 0, tone);
    QVERIFY(package.save(path));
    gui::PackageDataSendButton button;
    button.communicator = comm::KeyboardCommunicator::instance();
    QVERIFY(w->isKeyboardConnected());
    button.fileSelected({path});
    QSignalSpy registered(&button, SIGNAL(newCommandRegistered()));
    m_messages->defaultAnswer = QMessageBox::Yes;
    QTest::mouseClick(&button, Qt::LeftButton);
    settle();
    QCOMPARE(shownTexts(), (QStringList{"Send Package \"tone.QPK\",\nSure?",
                                        refusal("NEW_TONE.qlt", "Tessel Layer Tone File", ".QLT")}));
    QCOMPARE(registered.count(), 0);
  }
};

VQ_TEST_MAIN(TestToneFileRefusals)
#include "tst_tonefilerefusals.moc"
