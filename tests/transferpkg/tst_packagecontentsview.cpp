// The package contents view as the user drives it: files dropped on rows,
// rows sent to the trash, New, Open and Save through the file dialogs, the
// question about unsaved changes, the memory bar and the file-name label.

#include "tests/support/testmain.h"
#include "tests/transferpkg/pkgtestutil.h"
#include "tests/support/writehindrance.h"

#include "lb/source/data/mimedata.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/droptargets.h"
#include "lb/source/gui/filechooser.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/file/packagefile.h"
#include "lb/source/gui/transfer/datapackagecontentstreeview.h"

#include <QDate>
#include <QDrag>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace kiv::lorb;
using gui::DataPackageContentsTreeView;
using gui::FileChooser;
using vqxfer::writeDataFile;

namespace {

bool drop(QWidget *target, const QPoint &pos, const QMimeData *data) { return vqxfer::dropOn(target, pos, data); }
QMimeData *urlsOf(const QStringList &paths) { return vqxfer::fileUrls(paths); }

// The view with its payload maker in reach.
struct ProbeView : DataPackageContentsTreeView {
  using DataPackageContentsTreeView::createMimeData;
};

} // namespace

class TestPackageContentsView : public QObject {
  Q_OBJECT

  const data::KeyboardInfo *model = nullptr;
  const data::DataCategory *melody = nullptr;
  const data::DataCategory *phrase = nullptr;
  std::shared_ptr<gui::RecordingMessagePresenter> presenter;
  std::unique_ptr<QTemporaryDir> dataDir;
  std::unique_ptr<QTemporaryDir> pcDir;
  QDir pc;
  QStringList proposals; // what the save dialog was offered

  std::unique_ptr<ProbeView> newView(const data::DataCategory *category) {
    auto view = std::make_unique<ProbeView>();
    view->setDragEnabled(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection); // as the form sets it
    view->resize(420, 600);
    view->show();
    view->initialize();
    view->reload(category);
    return view;
  }
  QPoint rowPoint(DataPackageContentsTreeView &view, int row, int column = 1) {
    view.scrollTo(view.model()->index(row, column));
    return view.visualRect(view.model()->index(row, column)).center();
  }
  QString cell(DataPackageContentsTreeView &view, int row, int column) {
    return view.model()->index(row, column).data().toString();
  }
  // Every message shown so far, once the queued requests have arrived.
  QStringList messages() {
    QCoreApplication::processEvents();
    QStringList out;
    for (const auto &spec : presenter->shown)
      out << spec.text;
    return out;
  }

  // The save dialog answers with the proposed name and records it.
  void recordSaveDialogs() {
    FileChooser::setSaveFileHandler([this](QWidget *, const QString &, const QString &proposed, const QString &filter) {
      proposals << proposed;
      return filter == QStringLiteral("Package Files (*.QPK)") ? proposed : QString();
    });
  }

private slots:
  void initTestCase() {
    model = vqxfer::useModel();
    melody = data::MelodyDataCategory::instance();
    phrase = data::PhraseDataCategory::instance();
    presenter = std::make_shared<gui::RecordingMessagePresenter>();
    gui::MessageDialog::createInstance();
    gui::MessageDialog::setPresenter(presenter);
    gui::MessageDialog::setEnabled(true);
    recordSaveDialogs();
  }
  void init() {
    dataDir = std::make_unique<QTemporaryDir>();
    pcDir = std::make_unique<QTemporaryDir>();
    pc = QDir(pcDir->path());
    etc::Settings::instance()->dataDirectory = dataDir->path();
    presenter->shown.clear();
    presenter->answers.clear();
    presenter->defaultAnswer = QMessageBox::NoButton;
    proposals.clear();
  }
  void cleanupTestCase() {
    FileChooser::setSaveFileHandler({});
    FileChooser::setOpenFileHandler({});
  }

  void rowsOfANewPackage() {
    auto view = newView(melody);
    QCOMPARE(view->model()->rowCount(), model->areaCount(melody));
    QCOMPARE(cell(*view, 0, 0), model->areaLabel(melody->psCategory(), 1, 0));
    QCOMPARE(cell(*view, 0, 1), QString());
    QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), QString("Size"));
    QVERIFY(view->isEnabled());
    QVERIFY(!view->isChanged());
    // The last column cannot be selected.
    QVERIFY(!(view->model()->flags(view->model()->index(0, 2)) & Qt::ItemIsSelectable));
  }

  // Shell files dropped on the second-to-last row: two land, the third
  // finds no row and is dropped without a word.
  void dropShellFilesOnRows() {
    auto view = newView(melody);
    QSignalSpy reloaded(view.get(), SIGNAL(reloaded(QVariant)));
    const int last = view->model()->rowCount() - 1;
    const QStringList files = {writeDataFile(pc, "One", melody, 40, 1), writeDataFile(pc, "Two", melody, 50, 2),
                               writeDataFile(pc, "Three", melody, 60, 3)};
    std::unique_ptr<QMimeData> mime(urlsOf(files));
    QVERIFY(drop(view->viewport(), rowPoint(*view, last - 1), mime.get()));
    QCOMPARE(cell(*view, last - 1, 1), QString("One.QTN"));
    QCOMPARE(cell(*view, last, 1), QString("Two.QTN"));
    QCOMPARE(view->model()->index(last, 2).data(gui::SizeRole).toLongLong(), QFileInfo(files.at(1)).size());
    QVERIFY(!cell(*view, last, 2).isEmpty());
    QVERIFY(view->isChanged());
    QVERIFY(messages().isEmpty());
    QVERIFY(!reloaded.isEmpty());
    const auto shown = reloaded.last().first().value<file::PackageFile>();
    QCOMPARE(shown.itemAt(melody->categoryKey(), last).name, QString("Two.QTN"));
  }

  // Suffixes decide which shell files count; a file of another category
  // among our own payload's files stops the drop with its message.
  void dropFiltersAndStops() {
    auto view = newView(phrase);
    const QString lower = pc.absoluteFilePath("lower.qph");
    QVERIFY(vqpkg::writeFile(lower, vqxfer::dataFileImage(phrase, 30, 4)));
    const QString text = pc.absoluteFilePath("notes.txt");
    QVERIFY(vqpkg::writeFile(text, "hello"));
    std::unique_ptr<QMimeData> mime(urlsOf({text, lower}));
    QVERIFY(drop(view->viewport(), rowPoint(*view, 0), mime.get()));
    QCOMPARE(cell(*view, 0, 1), QString("lower.qph"));
    QCOMPARE(cell(*view, 1, 1), QString());

    auto melodyView = newView(melody);
    data::MimeData payload(nullptr);
    payload.filePaths = QStringList{writeDataFile(pc, "Good", melody, 20, 5), writeDataFile(pc, "Song", data::SongDataCategory::instance(), 20, 6),
                         writeDataFile(pc, "Later", melody, 20, 7)};
    QVERIFY(drop(melodyView->viewport(), rowPoint(*melodyView, 3), &payload));
    QCOMPARE(cell(*melodyView, 3, 1), QString("Good.QTN"));
    QCOMPARE(cell(*melodyView, 4, 1), QString());
    QCOMPARE(messages(), QStringList({"File Format Error\nSong.QSQ"}));
    // The size column takes no drop.
    presenter->shown.clear();
    QVERIFY(!drop(melodyView->viewport(), rowPoint(*melodyView, 6, 2), &payload));
    QCOMPARE(cell(*melodyView, 6, 1), QString());
  }

  // The trash label empties the rows selected in the view its payload
  // came from.
  void trashEmptiesSelectedRows() {
    auto view = newView(melody);
    std::unique_ptr<QMimeData> mime(urlsOf({writeDataFile(pc, "A", melody, 20, 1), writeDataFile(pc, "B", melody, 20, 2),
                                            writeDataFile(pc, "C", melody, 20, 3)}));
    drop(view->viewport(), rowPoint(*view, 0), mime.get());
    view->session().setChanged(false);
    view->selectionModel()->select(view->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(view->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<data::MimeData> payload(view->createMimeData(view->selectionModel()->selectedIndexes()));
    QVERIFY(payload);
    QCOMPARE(payload->itemNumbers, QList<int>({0, 2}));
    QCOMPARE(payload->category, melody);
    QCOMPARE(payload->package, &view->session().package());
    QVERIFY(payload->deletable);

    gui::TrashLabel trash;
    trash.setAcceptDrops(true); // as the form sets it
    QVERIFY(drop(&trash, QPoint(2, 2), payload.get()));
    QCOMPARE(cell(*view, 0, 1), QString());
    QCOMPARE(cell(*view, 1, 1), QString("B.QTN"));
    QCOMPARE(cell(*view, 2, 1), QString());
    QVERIFY(view->isChanged());

    // Rows without items make no payload.
    view->clearSelection();
    view->selectionModel()->select(view->model()->index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(!view->createMimeData(view->selectionModel()->selectedIndexes()));
  }

  // The user's way: Ctrl-click two filled rows and an empty one, pull them
  // onto the trash; the filled ones empty, the picture under the pointer is
  // the category's icon.
  void dragFilledRowsToTheTrash() {
    auto view = newView(melody);
    std::unique_ptr<QMimeData> mime(urlsOf({writeDataFile(pc, "A", melody, 20, 1), writeDataFile(pc, "B", melody, 20, 2)}));
    drop(view->viewport(), rowPoint(*view, 0), mime.get());
    view->session().setChanged(false);
    gui::TrashLabel trash;
    trash.setAcceptDrops(true);
    QList<int> carried;
    QSize picture;
    gui::BaseTreeView::setDragRunner([&](QDrag *drag, Qt::DropAction) {
      const auto *payload = qobject_cast<const data::MimeData *>(drag->mimeData());
      if (payload)
        carried = payload->itemNumbers;
      picture = drag->pixmap().size();
      return vqxfer::dropOn(&trash, QPoint(2, 2), drag->mimeData()) ? Qt::CopyAction : Qt::IgnoreAction;
    });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*view, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*view, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(*view, 3));
    QCOMPARE(view->selectionModel()->selectedRows().size(), 3);
    const QPoint from = rowPoint(*view, 1);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(30, 30), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, from + QPoint(30, 30));
    gui::BaseTreeView::setDragRunner({});
    std::sort(carried.begin(), carried.end());
    QCOMPARE(carried, QList<int>({0, 1}));
    QCOMPARE(picture, QSize(24, 24));
    QCOMPARE(cell(*view, 0, 1), QString());
    QCOMPARE(cell(*view, 1, 1), QString());
    QVERIFY(view->isChanged());
    QVERIFY(view->package().isEmpty());
  }

  // Save proposes "<model>_<yyMMdd>.QPK" in the data folder; the saved file
  // opens again with the same items, now read from the archive.
  void saveAndOpenAgain() {
    auto view = newView(melody);
    QSignalSpy names(view.get(), SIGNAL(notifyPackageFileName(QString)));
    std::unique_ptr<QMimeData> mime(urlsOf({writeDataFile(pc, "Lead", melody, 64, 1), writeDataFile(pc, "Pad", melody, 80, 2)}));
    drop(view->viewport(), rowPoint(*view, 4), mime.get());
    QVERIFY(view->save());
    const QString expected = QDir(dataDir->path()).absoluteFilePath(
        QStringLiteral("RT-9K_%1.QPK").arg(QDate::currentDate().toString("yyMMdd")));
    QCOMPARE(proposals, QStringList({expected}));
    QVERIFY(QFile::exists(expected));
    QVERIFY(!view->isChanged());
    QCOMPARE(names.last().first().toString(), QFileInfo(expected).fileName());

    // The PC files may go; the package holds the data now.
    QVERIFY(QFile::remove(pc.absoluteFilePath("Lead.QTN")));
    auto other = newView(melody);
    FileChooser::setOpenFileHandler([&](QWidget *, const QString &, const QString &start, const QString &) {
      return start == QDir(dataDir->path()).absolutePath() ? expected : QString();
    });
    other->openFile();
    FileChooser::setOpenFileHandler({});
    QCOMPARE(cell(*other, 4, 1), QString("Lead.QTN"));
    QCOMPARE(cell(*other, 5, 1), QString("Pad.QTN"));
    QCOMPARE(other->model()->index(4, 2).data(gui::SizeRole).toLongLong(),
             qint64(vqxfer::dataFileImage(melody, 64, 1).size()));
    QVERIFY(!other->isChanged());

    // The next save proposes the same file.
    proposals.clear();
    QVERIFY(other->save());
    QCOMPARE(proposals, QStringList({expected}));
  }

  void longFileNamesAreShortenedInTheLabel() {
    const QString path = QDir(dataDir->path()).absoluteFilePath("A_rather_long_package_name.QPK");
    auto view = newView(melody);
    std::unique_ptr<QMimeData> mime(urlsOf({writeDataFile(pc, "Lead", melody, 64, 1)}));
    drop(view->viewport(), rowPoint(*view, 0), mime.get());
    FileChooser::setSaveFileHandler([&](QWidget *, const QString &, const QString &, const QString &) { return path; });
    QSignalSpy names(view.get(), SIGNAL(notifyPackageFileName(QString)));
    QVERIFY(view->save());
    recordSaveDialogs();
    QCOMPARE(names.first().first().toString(), QString("Package File"));
    QCOMPARE(names.last().first().toString(), QString("A_rather_long_packag..."));
  }

  // A package that cannot be written: the box names the package and the
  // system's reason; an older file of that name keeps its bytes and the
  // package stays changed.  The older file is replaced through a new one
  // beside it, so in a read-only folder the folder is the cause, although
  // the older file itself may be written.
  void failedSaveNamesFileAndReason_data() {
    QTest::addColumn<QString>("hindrance");
    QTest::addColumn<QString>("reason"); // <folder> stands for the folder's path
    QTest::newRow("read-only folder")
        << "read-only"
        << QStringLiteral("the folder <folder> is not writable: ") + QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("file size limit") << "size limit" << QString::fromLocal8Bit(std::strerror(EFBIG));
  }
  void failedSaveNamesFileAndReason() {
    QFETCH(QString, hindrance);
    QFETCH(QString, reason);
    const QDir folder(QDir(dataDir->path()).absoluteFilePath("locked"));
    QVERIFY(QDir().mkpath(folder.path()));
    const QString path = folder.absoluteFilePath("Live 2.0.QPK");
    reason.replace(QStringLiteral("<folder>"), folder.path());
    QVERIFY(vqpkg::writeFile(path, "older"));
    auto view = newView(melody);
    std::unique_ptr<QMimeData> mime(urlsOf({writeDataFile(pc, "Lead", melody, 64, 1)}));
    drop(view->viewport(), rowPoint(*view, 0), mime.get());
    QVERIFY(view->isChanged());
    presenter->shown.clear();
    FileChooser::setSaveFileHandler([&](QWidget *, const QString &, const QString &, const QString &) { return path; });
    bool saved = true;
    {
      vqtest::WriteHindrance hindered(hindrance, folder.path(), 16);
      QVERIFY(hindered.isActive());
      saved = view->save();
    }
    recordSaveDialogs();
    QVERIFY(!saved);
    QCOMPARE(messages(), QStringList{"File Write Error\n" + path + " could not be written: " + reason});
    QCOMPARE(vqpkg::readAll(path), QByteArray("older"));
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{"Live 2.0.QPK"});
    QVERIFY(view->isChanged());
  }

  // A package that holds nothing, whether New was pressed or not: Save
  // either writes a package that opens again and says nothing, or writes
  // nothing and says why; never a file together with an error.
  void savingAnEmptyPackage_data() {
    QTest::addColumn<bool>("pressNew");
    QTest::newRow("page as started") << false;
    QTest::newRow("after New") << true;
  }
  void savingAnEmptyPackage() {
    QFETCH(bool, pressNew);
    const QString path = QDir(dataDir->path()).absoluteFilePath("fresh.QPK");
    auto view = std::make_unique<DataPackageContentsTreeView>();
    if (pressNew)
      view->initialize();
    view->reload(melody);
    QString proposed;
    FileChooser::setSaveFileHandler([&](QWidget *, const QString &, const QString &offered, const QString &) {
      proposed = offered;
      return path;
    });
    const bool saved = view->save();
    recordSaveDialogs();
    const QStringList told = messages();
    QCOMPARE(saved, QFile::exists(path));
    if (saved) {
      QVERIFY2(told.isEmpty(), qPrintable(told.join(QStringLiteral(" | "))));
      // The name offered is that of the package written.
      QCOMPARE(QFileInfo(proposed).fileName(),
               QStringLiteral("RT-9K_%1.QPK").arg(QDate::currentDate().toString("yyMMdd")));
      file::PackageFile reread;
      QVERIFY(reread.open(path));
      QCOMPARE(reread.modelName(), QString("RT-9K"));
      QVERIFY(reread.isEmpty());
      QVERIFY(!view->isChanged());
    } else {
      QCOMPARE(told.size(), 1);
      QVERIFY2(!told.first().startsWith("File Format Error"), qPrintable(told.first()));
    }
  }

  // Opening a file that is no package: message 4, an empty package for the
  // current model, and the file is still what the next save proposes.
  void openingSomethingElse() {
    const QString path = QDir(dataDir->path()).absoluteFilePath("notes.QPK");
    QVERIFY(vqpkg::writeFile(path, "plain text"));
    auto view = newView(melody);
    FileChooser::setOpenFileHandler([&](QWidget *, const QString &, const QString &, const QString &) { return path; });
    view->openFile();
    FileChooser::setOpenFileHandler({});
    QCOMPARE(messages(), QStringList({"File Format Error\nnotes.QPK"}));
    QVERIFY(view->package().isEmpty());
    QCOMPARE(view->package().modelName(), QString("RT-9K"));
    view->reload(melody);
    QCOMPARE(view->model()->rowCount(), model->areaCount(melody));
    QVERIFY(view->save());
    QCOMPARE(proposals.last(), path);
  }

  // The question before a package is dropped.
  void confirmSaveIfChanged_data() {
    QTest::addColumn<bool>("edit");       // place a file first
    QTest::addColumn<bool>("clearAgain"); // then empty it again
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveWorks");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("result");
    QTest::newRow("unchanged") << false << false << int(QMessageBox::Yes) << true << false << true;
    QTest::newRow("changed but empty") << true << true << int(QMessageBox::Yes) << true << false << true;
    QTest::newRow("yes saves") << true << false << int(QMessageBox::Yes) << true << true << true;
    QTest::newRow("yes, save cancelled") << true << false << int(QMessageBox::Yes) << false << true << false;
    QTest::newRow("no drops") << true << false << int(QMessageBox::No) << true << true << true;
    QTest::newRow("cancel keeps") << true << false << int(QMessageBox::Cancel) << true << true << false;
  }
  void confirmSaveIfChanged() {
    QFETCH(bool, edit);
    QFETCH(bool, clearAgain);
    QFETCH(int, answer);
    QFETCH(bool, saveWorks);
    QFETCH(bool, asked);
    QFETCH(bool, result);
    auto view = newView(melody);
    if (edit) {
      std::unique_ptr<QMimeData> mime(urlsOf({writeDataFile(pc, "Lead", melody, 64, 1)}));
      drop(view->viewport(), rowPoint(*view, 0), mime.get());
    }
    if (clearAgain) {
      view->selectionModel()->select(view->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
      view->clearSelectedArea();
      QVERIFY(view->isChanged());
    }
    if (!saveWorks)
      FileChooser::setSaveFileHandler([](QWidget *, const QString &, const QString &, const QString &) { return QString(); });
    presenter->answers = {QMessageBox::StandardButton(answer)};
    QCOMPARE(view->confirmSaveIfChanged(), result);
    recordSaveDialogs();
    QCOMPARE(presenter->shown.size(), asked ? 1 : 0);
    if (asked) {
      const auto &box = presenter->shown.first();
      QCOMPARE(box.text, QString("Package Data has Changed.\nSave Changes?"));
      QCOMPARE(box.defaultButton, QMessageBox::Cancel);
    }
    const bool saved = QDir(dataDir->path()).entryList({"*.QPK"}).size() == 1;
    QCOMPARE(saved, asked && answer == QMessageBox::Yes && saveWorks);
  }

  // The memory bar follows the phrase category only.
  void memoryBar() {
    auto view = std::make_unique<DataPackageContentsTreeView>();
    view->initialize();
    QSignalSpy visible(view.get(), SIGNAL(notifyMemoryDisplayRequired(bool)));
    QSignalSpy current(view.get(), SIGNAL(notifyCategoryCurrentMemory(int)));
    QSignalSpy total(view.get(), SIGNAL(notifyCategoryTotalMemory(int)));
    view->reload(phrase);
    QCOMPARE(visible.last().first().toBool(), true);
    QCOMPARE(current.last().first().toInt(), 0);
    QCOMPARE(total.last().first().toInt(), 100);
    data::MimeData payload(nullptr);
    payload.filePaths = QStringList{writeDataFile(pc, "Small", phrase, 100, 1)};
    view->show();
    QVERIFY(drop(view->viewport(), rowPoint(*view, 2), &payload));
    QCOMPARE(current.last().first().toInt(), 1);
    view->reload(melody);
    QCOMPARE(visible.last().first().toBool(), false);
  }

  // No category, or a package without slots for it: nothing to show.
  void noSlotsDisablesTheView() {
    auto view = std::make_unique<DataPackageContentsTreeView>();
    QSignalSpy reloaded(view.get(), SIGNAL(reloaded(QVariant)));
    view->reload(melody); // no package yet
    QVERIFY(!view->isEnabled());
    QCOMPARE(view->model()->rowCount(), 0);
    QVERIFY(!reloaded.last().first().isValid());
    view->initialize();
    view->reload(melody);
    QVERIFY(view->isEnabled());
    view->reload(static_cast<const data::DataCategory *>(nullptr));
    QVERIFY(!view->isEnabled());
  }

  // A slot filled from a PC file that is gone by the next rebuild is empty.
  void vanishedPcFileEmptiesItsSlot() {
    auto view = newView(melody);
    const QString file = writeDataFile(pc, "Brief", melody, 10, 1);
    std::unique_ptr<QMimeData> mime(urlsOf({file}));
    drop(view->viewport(), rowPoint(*view, 1), mime.get());
    QCOMPARE(cell(*view, 1, 1), QString("Brief.QTN"));
    QVERIFY(QFile::remove(file));
    view->reload();
    QCOMPARE(cell(*view, 1, 1), QString());
  }
};

VQ_TEST_MAIN(TestPackageContentsView)
#include "tst_packagecontentsview.moc"
