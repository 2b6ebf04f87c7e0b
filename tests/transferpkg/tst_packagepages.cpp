// The package-edit page inside the main window: its buttons, category list,
// contents list, all-contents tree, memory bar and file-name label wired
// together, and the question about a changed package when the window closes.
// With VQ_SHOTS naming a folder, pictures of the page are written there.

#include "tests/support/testmain.h"
#include "tests/transferpkg/pagetestutil.h"
#include "tests/transferpkg/pkgtestutil.h"

#include "app/shell/mainwindow.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/filechooser.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/transfer/datapackageallcontentstreeview.h"
#include "lb/source/gui/transfer/datapackagecontentstreeview.h"
#include "tests/emu/emufixture.h"

#include <QDate>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace kiv::lorb;
using gui::FileChooser;
using gui::MainWindow;
using vqxfer::writeDataFile;

// Works the package-edit page as a user would: real mouse clicks on New, Save and Open, drops on
// the contents list, and a close of the window. Each test builds its own MainWindow through
// makeWindow, after init has set up fresh folders and settings. File choosers and messages are
// replaced by handlers and a recording presenter, so no test waits for a person; they record what
// was proposed or asked and supply the answer. Message questions are off by default, and the tests
// about closing turn them on just before the close.
class TestPackagePages : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture emu;
  // Shared with the message dialogs: shown collects the messages, answers holds the replies to
  // give. init empties both, so one test's messages don't count in the next.
  std::shared_ptr<gui::RecordingMessagePresenter> presenter;
  // The folder the settings name as data directory, where packages are saved. Files to drop come
  // from pcDir instead, so they don't turn up in the page's list of PC files.
  std::unique_ptr<QTemporaryDir> dataDir;
  std::unique_ptr<QTemporaryDir> pcDir;
  // Paths the save chooser was asked to propose, in order; the handler accepts each one as it is.
  QStringList proposals;

  // Messages are switched off before the window is built; a test that expects a question switches
  // them on later. The caller owns the window.
  std::unique_ptr<MainWindow> makeWindow() {
    gui::MessageDialog::setEnabled(false);
    auto window = std::make_unique<MainWindow>();
    window->show();
    window->stackedWidget->setCurrentWidget(window->pagePackageEdit);
    return window;
  }

  // The row is scrolled into view first, because a drop needs a point inside the viewport and the
  // row's rectangle may lie outside it. The drop hits the middle of the name column, and the mime
  // data lives until the drop has returned.
  static bool dropFiles(gui::DataPackageContentsTreeView *view, int row, const QStringList &paths) {
    std::unique_ptr<QMimeData> mime(vqxfer::fileUrls(paths));
    view->scrollTo(view->model()->index(row, 1));
    return vqxfer::dropOn(view->viewport(), view->visualRect(view->model()->index(row, 1)).center(), mime.get());
  }

  // New package, then the page's reload button lists its categories.
  void startPackage(MainWindow &w) {
    QTest::mouseClick(w.packageNewButton, Qt::LeftButton);
    QTest::mouseClick(w.packageEditReloadButton, Qt::LeftButton);
  }
  // Looks the category up by its display name, since its position depends on what the page has
  // listed; the page must have its categories by then. If the name is missing, the check leaves
  // this helper before the index is set to -1.
  void chooseCategory(MainWindow &w, const data::DataCategory *category) {
    const int index = w.comboBoxPackage->findText(category->displayName());
    QVERIFY(index >= 0);
    w.comboBoxPackage->setCurrentIndex(index);
  }


private slots:
  void initTestCase() {
    emu.install(kiv::emu::EmuFixture::answeredOptions());
    presenter = std::make_shared<gui::RecordingMessagePresenter>();
    vqpage::installWindowEnvironment(presenter);
    // Stands in for a user who accepts the proposed name. It captures this, so cleanupTestCase
    // removes it before the test object goes.
    FileChooser::setSaveFileHandler([this](QWidget *, const QString &, const QString &proposed, const QString &) {
      proposals << proposed;
      return proposed;
    });
  }
  // Qt Test calls this before each test and each data row. Replacing the pointers deletes the
  // previous folders with their files, so counts of saved packages start from zero.
  void init() {
    dataDir = std::make_unique<QTemporaryDir>();
    pcDir = std::make_unique<QTemporaryDir>();
    etc::Settings *s = etc::Settings::instance();
    s->dataDirectory = dataDir->path();
    s->windowGeometry = QRect(40, 40, 900, 620);
    s->save();
    presenter->shown.clear();
    presenter->answers.clear();
    proposals.clear();
  }
  void cleanupTestCase() {
    kiv::platform::setUsbNoticeSourceFactory({});
    FileChooser::setSaveFileHandler({});
  }

  void thePageIsBuiltFromTheViews() {
    auto w = makeWindow();
    // The members are reached through the window's generated layout, so the cast checks that the
    // page really holds these classes; later tests rely on it when they use static_cast.
    QVERIFY(qobject_cast<gui::DataPackageContentsTreeView *>(w->treeViewPackageContents));
    QVERIFY(qobject_cast<gui::DataPackageAllContentsTreeView *>(w->treeViewPackageAllContents));
    // Nothing initialises the package at start-up: no categories yet.
    QCOMPARE(w->comboBoxPackage->count(), 0);
    QVERIFY(w->close());
  }

  // A package built by drag and drop on the page: rows, tree, bar, label.
  void buildAPackageOnThePage() {
    auto w = makeWindow();
    startPackage(*w);
    const auto *model = data::KeyboardInfo::current.load();
    QVERIFY(w->comboBoxPackage->count() > 0);
    chooseCategory(*w, data::MelodyDataCategory::instance());
    auto *view = w->treeViewPackageContents;
    QCOMPARE(view->model()->rowCount(), model->areaCount(data::MelodyDataCategory::instance()));
    QCOMPARE(w->label_5->text(), QString("Package File"));
    // Melodies have no memory figure (the session gives -1 for them), so the bar is hidden until
    // the phrase category is chosen.
    QVERIFY(w->packageProgressBar->isHidden());

    const QDir pc(pcDir->path());
    // Two files dropped on row 1 fill rows 1 and 2, which is why the second one is looked for in
    // row 2.
    QVERIFY(dropFiles(view, 1, {writeDataFile(pc, "Grand Piano with Strings", data::MelodyDataCategory::instance(), 96, 1),
                                writeDataFile(pc, "Warm Pad", data::MelodyDataCategory::instance(), 64, 2)}));
    QCOMPARE(view->model()->index(2, 1).data().toString(), QString("Warm Pad.QTN"));

    chooseCategory(*w, data::PhraseDataCategory::instance());
    QVERIFY(dropFiles(view, 0, {writeDataFile(pc, "Groove", data::PhraseDataCategory::instance(), 2000, 3)}));
    QVERIFY(w->packageProgressBar->isVisible());
    // One phrase of 2000 bytes in an otherwise empty package still shows as 1, not 0.
    QCOMPARE(w->packageProgressBar->value(), 1);
    QVERIFY(vqpage::shoot(w->pagePackageEdit, "package_edit_current.png"));
    chooseCategory(*w, data::MelodyDataCategory::instance());
    QVERIFY(vqpage::shoot(w->pagePackageEdit, "package_edit_melody.png"));

    auto *tree = static_cast<gui::DataPackageAllContentsTreeView *>(w->treeViewPackageAllContents);
    QStandardItem *root = tree->standardModel()->item(0, 0);
    QVERIFY(root);
    QCOMPARE(root->text(), QString("RT-9K"));
    // Only the two categories that hold something appear under the model name, though the package
    // has slots for others too.
    QCOMPARE(root->rowCount(), 2);
    QCOMPARE(root->child(0, 0)->text(), data::MelodyDataCategory::instance()->displayName());
    // Column 1 of a category's child row carries the item name, column 0 of the category row its
    // display name.
    QCOMPARE(root->child(1, 0)->child(0, 1)->text(), QString("Groove.QPH"));
    w->tabWidgetPackage->setCurrentWidget(w->tabPackageAll);
    QVERIFY(vqpage::shoot(w->pagePackageEdit, "package_edit_all.png"));

    // Save with the page's button; the label names the file.
    QTest::mouseClick(w->packageSaveButton, Qt::LeftButton);
    // The page proposes a name with today's date, so the expected name is built from the current
    // date as well.
    const QString saved = QDir(dataDir->path()).absoluteFilePath(
        QStringLiteral("RT-9K_%1.QPK").arg(QDate::currentDate().toString("yyMMdd")));
    QCOMPARE(proposals, QStringList({saved}));
    QVERIFY(QFile::exists(saved));
    QCOMPARE(w->label_5->text(), QFileInfo(saved).fileName());
    QVERIFY(w->close());
    QVERIFY(presenter->shown.isEmpty());
  }

  // New and Open show the package at once: its model's categories, the
  // slots of the shown category, the PC files beside it and the tree of
  // everything it holds, without the page's reload button.
  void newAndOpenShowThePackageAtOnce() {
    auto w = makeWindow();
    auto *view = w->treeViewPackageContents;
    auto *tree = static_cast<gui::DataPackageAllContentsTreeView *>(w->treeViewPackageAllContents);
    const auto *model = data::KeyboardInfo::current.load();
    // Written before New is clicked, so that New itself has to list it. It is the one row expected
    // in the PC file list once melodies are shown.
    writeDataFile(QDir(dataDir->path()), "Beside", data::MelodyDataCategory::instance(), 16);
    QTest::mouseClick(w->packageNewButton, Qt::LeftButton);
    QVERIFY(w->comboBoxPackage->count() > 0);
    // Whatever category the page picks on its own is taken here, and the row count is checked
    // against that category's areas.
    const data::DataCategory *shown = w->comboBoxPackage->currentCategory();
    QVERIFY(shown);
    QVERIFY(view->isEnabled());
    QCOMPARE(view->model()->rowCount(), model->areaCount(shown));
    QVERIFY(tree->standardModel()->item(0, 0));
    QCOMPARE(tree->standardModel()->item(0, 0)->text(), QString("RT-9K"));

    // A package with one melody, saved, then opened after a New.
    chooseCategory(*w, data::MelodyDataCategory::instance());
    QCOMPARE(w->treeViewPackageEditPcFile->model()->rowCount(), 1);
    QVERIFY(dropFiles(view, 0, {writeDataFile(QDir(pcDir->path()), "Opened Lead", data::MelodyDataCategory::instance(), 32)}));
    QTest::mouseClick(w->packageSaveButton, Qt::LeftButton);
    QCOMPARE(proposals.size(), 1);
    // A second New empties the slot and the tree, so what shows after Open must come from the file
    // and can't be left over from building the package.
    QTest::mouseClick(w->packageNewButton, Qt::LeftButton);
    QCOMPARE(view->model()->index(0, 1).data().toString(), QString());
    QCOMPARE(tree->standardModel()->item(0, 0)->rowCount(), 0);
    // Answers with the path saved above. It is set for this one click and removed straight after,
    // so it can't answer for a later test.
    FileChooser::setOpenFileHandler([&](QWidget *, const QString &, const QString &, const QString &) {
      return proposals.first();
    });
    QTest::mouseClick(w->packageOpenButton, Qt::LeftButton);
    FileChooser::setOpenFileHandler({});
    QCOMPARE(view->model()->index(0, 1).data().toString(), QString("Opened Lead.QTN"));
    QCOMPARE(w->label_5->text(), QFileInfo(proposals.first()).fileName());
    QCOMPARE(tree->standardModel()->item(0, 0)->rowCount(), 1);
    QVERIFY(vqpage::shoot(w->pagePackageEdit, "package_edit_opened.png"));
    QVERIFY(presenter->shown.isEmpty());
    QVERIFY(w->close());
  }

  // Closing with a changed package asks first.
  void closeAsksAboutAChangedPackage_data() {
    // Cancel keeps the window open, No closes and writes nothing, Yes saves and then closes.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("no") << int(QMessageBox::No) << true << false;
    QTest::newRow("yes") << int(QMessageBox::Yes) << true << true;
  }
  void closeAsksAboutAChangedPackage() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    auto w = makeWindow();
    startPackage(*w);
    chooseCategory(*w, data::MelodyDataCategory::instance());
    auto *view = w->treeViewPackageContents;
    QVERIFY(dropFiles(view, 0, {writeDataFile(QDir(pcDir->path()), "Lead", data::MelodyDataCategory::instance(), 32)}));
    // Switched on only after the package is built, so the one message counted below is the
    // question asked by the close.
    gui::MessageDialog::setEnabled(true);
    presenter->answers = {QMessageBox::StandardButton(answer)};
    // QWidget::close returns false when the close is refused, which is what Cancel must lead to.
    QCOMPARE(w->close(), closes);
    QCOMPARE(w->isVisible(), !closes);
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().text, QString("Package Data has Changed.\nSave Changes?"));
    // The save handler accepts the proposed path in the data folder, so counting packages there
    // tells whether Yes saved and the other answers did not.
    QCOMPARE(QDir(dataDir->path()).entryList({"*.QPK"}).size(), saved ? 1 : 0);
    // After Cancel the package is still changed and the next close asks again; No is queued so
    // that the window can go without a save.
    if (!closes) {
      presenter->answers = {QMessageBox::No};
      QVERIFY(w->close());
    }
  }

  // An unchanged or empty package closes without a question.
  void closeWithoutChangesAsksNothing() {
    auto w = makeWindow();
    startPackage(*w);
    chooseCategory(*w, data::MelodyDataCategory::instance());
    auto *view = w->treeViewPackageContents;
    // Row 0 holds nothing. Clearing it sets the changed flag all the same, so this shows that a
    // change alone is not enough for a question: the package must also hold something.
    view->selectionModel()->select(view->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->clearSelectedArea(); // changed, but holds nothing
    // Messages have to be on here, so that a question, if one were asked, would reach the
    // presenter and be counted.
    gui::MessageDialog::setEnabled(true);
    QVERIFY(w->close());
    QVERIFY(presenter->shown.isEmpty());
  }
};

VQ_TEST_MAIN(TestPackagePages)
#include "tst_packagepages.moc"
