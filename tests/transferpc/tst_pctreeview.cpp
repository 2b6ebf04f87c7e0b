// The PC folder list on its own: the listing and its natural order, sizes
// sorted by value, renames that keep the extension and stay in the folder,
// files dropped from other programs (suffix filter, the size limit of
// their category, never replacing a file without asking), files thrown on
// the trash label going to the trash, and its picture.

#include "tests/support/testmain.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/droptargets.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/transfer/localtreeview.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "tests/support/writehindrance.h"
#include "tests/transferpc/transfertestutil.h"

using namespace kiv::lorb;
using gui::LocalTreeViewSortFilterProxyModel;
using gui::MessageDialog;
using transfertest::names;
using transfertest::writeFile;

namespace {

const data::DataCategory *phrase() { return data::PhraseDataCategory::instance(); }

QMimeData *fileUrls(const QStringList &paths) {
  auto *data = new QMimeData;
  QList<QUrl> urls;
  for (const QString &p : paths)
    urls << QUrl::fromLocalFile(p);
  data->setUrls(urls);
  return data;
}

// The trash of a test: the home trash of a temporary data folder
// (XDG_DATA_HOME; the test mode of QStandardPaths, which would put it under
// the home folder, is off meanwhile), so no test touches the user's trash.
// Both are restored when it goes.
class TemporaryTrash {
public:
  TemporaryTrash()
      : m_hadXdg(qEnvironmentVariableIsSet("XDG_DATA_HOME")), m_oldXdg(qgetenv("XDG_DATA_HOME")),
        m_testMode(QStandardPaths::isTestModeEnabled()) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(false);
  }
  ~TemporaryTrash() {
    QStandardPaths::setTestModeEnabled(m_testMode);
    if (m_hadXdg)
      qputenv("XDG_DATA_HOME", m_oldXdg);
    else
      qunsetenv("XDG_DATA_HOME");
  }
  // Whether the program's trash is this one.
  bool isInUse() const {
    return m_home.isValid() &&
           QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) == m_home.path();
  }
  // The trashed files.
  QDir files() const { return QDir(m_home.filePath(QStringLiteral("Trash/files"))); }
  QDir info() const { return QDir(m_home.filePath(QStringLiteral("Trash/info"))); }
  // Makes every move into the trash fail: where its files go is a file.
  bool makeUnusable() {
    QDir().mkpath(info().path());
    return writeFile(files().path(), "not a folder");
  }

private:
  QTemporaryDir m_home;
  bool m_hadXdg;
  QByteArray m_oldXdg;
  bool m_testMode;
};

} // namespace

class TestPcTreeView : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QDir m_data;
  QDir m_outside;
  std::unique_ptr<etc::Settings> m_settings;
  std::unique_ptr<gui::PcTreeView> m_view;
  std::shared_ptr<gui::RecordingMessagePresenter> m_messages;

  QStringList listed() const { return names(m_view->listedPaths()); }

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    MessageDialog::createInstance();
    gui::WaitingNotifierWindow::setSuppressed(true);
    data::KeyboardInfo::current = data::KeyboardInfo::find("RT-9K", 35520);
    QVERIFY(data::KeyboardInfo::current.load());
  }
  void cleanupTestCase() { MessageDialog::setPresenter(nullptr); }
  void init() {
    static int round = 0;
    ++round;
    m_data = QDir(m_dir.filePath(QStringLiteral("data%1").arg(round)));
    m_outside = QDir(m_dir.filePath(QStringLiteral("outside%1").arg(round)));
    QDir().mkpath(m_outside.path());
    m_settings = std::make_unique<etc::Settings>(m_dir.filePath(QStringLiteral("s%1.ini").arg(round)));
    m_settings->dataDirectory = m_data.path();
    m_messages = std::make_shared<gui::RecordingMessagePresenter>();
    m_messages->defaultAnswer = QMessageBox::Ok;
    MessageDialog::setPresenter(m_messages);
    MessageDialog::setEnabled(true);
    m_view = std::make_unique<gui::PcTreeView>();
    m_view->setSettings(m_settings.get());
    m_view->resize(420, 320);
    m_view->show();
  }
  void cleanup() { m_view.reset(); }

  void fileNameOrder_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<bool>("bFirst");
    QTest::newRow("1 before 2") << "1.QPH" << "2.QPH" << true << false;
    QTest::newRow("2 before 10") << "2.QPH" << "10.QPH" << true << false;
    QTest::newRow("inner digits as text") << "a10.QPH" << "a9.QPH" << true << false;
    QTest::newRow("equal numbers by base name") << "007.QPH" << "7.QPH" << true << false;
    QTest::newRow("20 digits")
        << "12345678901234567890.QPH" << "12345678901234567891.QPH" << true << false;
    QTest::newRow("20 digits, first chunk decides")
        << "12345678901234557890.QPH" << "12345678901234567890.QPH" << true << false;
    QTest::newRow("more digits later") << "99999999999999999.QPH" << "100000000000000000.QPH"
                                       << true << false;
    QTest::newRow("suffix case only") << "x.QPH" << "x.qph" << false << false;
  }
  void fileNameOrder() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, aFirst);
    QFETCH(bool, bFirst);
    QCOMPARE(LocalTreeViewSortFilterProxyModel::fileNameLessThan(a, b), aFirst);
    QCOMPARE(LocalTreeViewSortFilterProxyModel::fileNameLessThan(b, a), bFirst);
  }

  void listsTheCategorysFilesInNaturalOrder() {
    QDir().mkpath(m_data.path());
    for (const char *name : {"10.QPH", "2.QPH", "1.qph", "a9.QPH", "a10.QPH", "x.QTN", "n.txt"})
      QVERIFY(writeFile(m_data.filePath(QLatin1String(name)), "x"));
    QVERIFY(QDir().mkpath(m_data.filePath(QStringLiteral("folder.QPH"))));
    QSignalSpy selected(m_view.get(), &gui::LocalTreeView::selected);
    m_view->reload(phrase());
    QCOMPARE(listed(), (QStringList{"1.qph", "2.QPH", "10.QPH", "a10.QPH", "a9.QPH"}));
    QCOMPARE(selected.count(), 1);
    QVERIFY(selected.first().first().toStringList().isEmpty());
    QCOMPARE(m_view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File Name"));
    QCOMPARE(m_view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
    // Only the name cells can be selected, dragged or edited.
    const QModelIndex size = m_view->model()->index(0, 1);
    QVERIFY(!(size.flags() & Qt::ItemIsSelectable));
    QCOMPARE(size.data(gui::SizeRole).toLongLong(), 1);
    QCOMPARE(size.data().toString(), m_view->sizeText(1));
  }

  void emptyFolderShowsNoFile() {
    QSignalSpy selected(m_view.get(), &gui::LocalTreeView::selected);
    m_view->reload(); // no category yet: nothing
    QCOMPARE(selected.count(), 0);
    m_view->reload(phrase());
    QVERIFY(m_data.exists()); // made when first asked for
    QCOMPARE(m_view->model()->rowCount(), 1);
    QCOMPARE(m_view->model()->index(0, 0).data().toString(), QStringLiteral("No File"));
    QCOMPARE(m_view->model()->index(0, 1).data().toString(), QStringLiteral("-"));
    QCOMPARE(m_view->model()->index(0, 0).flags() & (Qt::ItemIsSelectable | Qt::ItemIsEditable),
             Qt::ItemFlags());
    QCOMPARE(selected.count(), 1);
  }

  void sizesSortByValue() {
    QDir().mkpath(m_data.path());
    QVERIFY(writeFile(m_data.filePath("big.QPH"), QByteArray(100, 'x')));
    QVERIFY(writeFile(m_data.filePath("small.QPH"), QByteArray(9, 'x')));
    QVERIFY(writeFile(m_data.filePath("mid.QPH"), QByteArray(10, 'x')));
    m_view->reload(phrase());
    m_view->sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(listed(), (QStringList{"small.QPH", "mid.QPH", "big.QPH"}));
  }

  // Renames typed into the name cell.
  void rename_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("extension kept") << "y" << "y.QPH";
    QTest::newRow("other extension") << "y.txt" << "y.txt.QPH";
    QTest::newRow("extension case") << "y.qph" << "y.qph";
    QTest::newRow("separator") << "a/b" << "x.QPH";
    QTest::newRow("parent folder") << "../y" << "x.QPH";
    QTest::newRow("forbidden character") << "a?b" << "x.QPH";
    QTest::newRow("wildcard") << "a*" << "x.QPH";
    QTest::newRow("existing file") << "other" << "x.QPH";
  }
  void rename() {
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QDir().mkpath(m_data.path());
    QVERIFY(writeFile(m_data.filePath("x.QPH"), "mine"));
    QVERIFY(writeFile(m_data.filePath("other.QPH"), "theirs"));
    m_view->reload(phrase());
    QSignalSpy renamed(m_view.get(), &gui::LocalTreeView::fileRenamed);
    const QModelIndex x = m_view->model()->index(listed().indexOf("x.QPH"), 0);
    m_view->selectionModel()->select(x, QItemSelectionModel::ClearAndSelect);
    QVERIFY(m_view->beginEditSelectedItem());
    auto *editor = m_view->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits through a queued call
    QVERIFY(QFileInfo::exists(m_data.filePath(result)));
    QCOMPARE(transfertest::readFile(m_data.filePath(result)), QByteArray("mine"));
    QCOMPARE(transfertest::readFile(m_data.filePath("other.QPH")), QByteArray("theirs"));
    QCOMPARE(renamed.count(), result == "x.QPH" ? 0 : 1);
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(m_data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() == 2);
  }

  // Files from the file manager: only acceptable suffixes count, in any
  // letter case.
  void externalDropsTakeAcceptableFiles() {
    QVERIFY(writeFile(m_outside.filePath("notes.txt"), "t"));
    QVERIFY(writeFile(m_outside.filePath("song.qph"), "p"));
    QVERIFY(writeFile(m_outside.filePath("pack.qpk"), "k"));
    QVERIFY(writeFile(m_outside.filePath("tune.Mid"), "m"));
    m_view->reload(phrase());
    std::unique_ptr<QMimeData> onlyText(fileUrls({m_outside.filePath("notes.txt")}));
    QVERIFY(!transfertest::dropOn(m_view.get(), onlyText.get()));
    std::unique_ptr<QMimeData> mixed(fileUrls({m_outside.filePath("notes.txt"), m_outside.filePath("song.qph"),
                                               m_outside.filePath("pack.qpk"), m_outside.filePath("tune.Mid")}));
    QVERIFY(transfertest::dropOn(m_view.get(), mixed.get()));
    QStringList copied = m_data.entryList(QDir::Files);
    copied.sort();
    QCOMPARE(copied, (QStringList{"pack.qpk", "song.qph", "tune.Mid"}));
    QCOMPARE(listed(), QStringList{"song.qph"}); // the list shows its own category
  }

  // A data file larger than its category may hold is refused by its size,
  // with "File too large"; one at the limit is taken.
  void oversizedDataFileIsRefused() {
    const int limit = data::KeyboardInfo::current.load()->maxItemSize(phrase());
    QVERIFY(limit > 0);
    QVERIFY(writeFile(m_outside.filePath("fits.QPH"), QByteArray(28 + limit, 'p')));
    QVERIFY(writeFile(m_outside.filePath("huge.QPH"), QByteArray(28 + limit + 1, 'p')));
    m_view->reload(phrase());
    std::unique_ptr<QMimeData> data(fileUrls({m_outside.filePath("huge.QPH"), m_outside.filePath("fits.QPH")}));
    QVERIFY(transfertest::dropOn(m_view.get(), data.get()));
    QCOMPARE(listed(), QStringList{"fits.QPH"});
    QTRY_COMPARE(m_messages->shown.size(), 1);
    QVERIFY(m_messages->shown.first().text.contains(
        MessageDialog::messageText(MessageDialog::FileTooLarge)));
    QVERIFY(m_messages->shown.first().text.contains(QStringLiteral("huge.QPH")));
  }

  // A dropped file whose name is taken in the folder is replaced only when
  // the user says so.
  void nameConflictIsAsked_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("yes replaces") << int(QMessageBox::Yes) << QByteArray("new");
    QTest::newRow("no keeps") << int(QMessageBox::No) << QByteArray("old");
  }
  void nameConflictIsAsked() {
    QFETCH(int, answer);
    QFETCH(QByteArray, result);
    QDir().mkpath(m_data.path());
    QVERIFY(writeFile(m_data.filePath("a.QPH"), "old"));
    QVERIFY(writeFile(m_outside.filePath("a.QPH"), "new"));
    QVERIFY(writeFile(m_outside.filePath("b.QPH"), "b"));
    m_view->reload(phrase());
    m_messages->answers << QMessageBox::StandardButton(answer);
    std::unique_ptr<QMimeData> data(fileUrls({m_outside.filePath("a.QPH"), m_outside.filePath("b.QPH")}));
    QVERIFY(transfertest::dropOn(m_view.get(), data.get()));
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY(m_messages->shown.first().text.contains(QStringLiteral("a.QPH")));
    QCOMPARE(transfertest::readFile(m_data.filePath("a.QPH")), result);
    QCOMPARE(transfertest::readFile(m_data.filePath("b.QPH")), QByteArray("b"));
    QCOMPARE(m_data.entryList(QDir::Files).size(), 2); // no temporary left
  }

  // Files from the file manager that cannot be written into the folder (no
  // write permission, a full disk): one "File Write Error" names each file
  // in the folder with the system's reason; an older file that was to be
  // replaced keeps its bytes, and nothing else is left behind.  A file is
  // replaced through a new one beside it, so replacing a file in a
  // read-only folder names the folder as the cause, even though the older
  // file itself may be written.
  void failedCopiesNameFileAndReason_data() {
    QTest::addColumn<QString>("hindrance");
    QTest::addColumn<bool>("older"); // a.QPH is in the folder already
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("replacedReason"); // for a.QPH when older
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    const QString full = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QString folderDenied = QStringLiteral("the folder <folder> is not writable: ") + denied;
    QTest::newRow("read-only folder") << "read-only" << false << denied << QString();
    QTest::newRow("read-only folder, replacing") << "read-only" << true << denied << folderDenied;
    QTest::newRow("full disk") << "size limit" << false << full << QString();
    QTest::newRow("full disk, replacing") << "size limit" << true << full << full;
  }
  void failedCopiesNameFileAndReason() {
    QFETCH(QString, hindrance);
    QFETCH(bool, older);
    QFETCH(QString, reason);
    QFETCH(QString, replacedReason);
    replacedReason.replace(QStringLiteral("<folder>"), m_data.path());
    QVERIFY(QDir().mkpath(m_data.path()));
    if (older)
      QVERIFY(writeFile(m_data.filePath("a.QPH"), "old"));
    QVERIFY(writeFile(m_outside.filePath("a.QPH"), QByteArray(300, 'a')));
    QVERIFY(writeFile(m_outside.filePath("b.QPH"), QByteArray(300, 'b')));
    m_view->reload(phrase());
    m_messages->answers << QMessageBox::Yes;
    std::unique_ptr<QMimeData> data(fileUrls({m_outside.filePath("a.QPH"), m_outside.filePath("b.QPH")}));
    {
      vqtest::WriteHindrance hindered(hindrance, m_data.path(), 100);
      QVERIFY(hindered.isActive());
      QVERIFY(transfertest::dropOn(m_view.get(), data.get()));
    }
    QCoreApplication::processEvents();
    QStringList texts;
    for (const auto &box : m_messages->shown)
      texts << box.text;
    if (older)
      texts.removeFirst(); // the question before the replacement
    const QString failure = QStringLiteral("%1 could not be written: %2");
    QCOMPARE(texts, QStringList{QStringLiteral("File Write Error\n") +
                                failure.arg(m_data.filePath("a.QPH"), older ? replacedReason : reason) +
                                QStringLiteral("\n\n") + failure.arg(m_data.filePath("b.QPH"), reason)});
    QStringList inFolder = m_data.entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(inFolder, older ? QStringList{"a.QPH"} : QStringList());
    if (older)
      QCOMPARE(transfertest::readFile(m_data.filePath("a.QPH")), QByteArray("old"));
  }

  // Dragging files out: the payload carries the paths and the same URLs.
  void dragOutCarriesThePaths() {
    QDir().mkpath(m_data.path());
    QVERIFY(writeFile(m_data.filePath("one.QPH"), "1"));
    QVERIFY(writeFile(m_data.filePath("two.QPH"), "2"));
    m_view->reload(phrase());
    m_view->selectAll();
    std::unique_ptr<data::MimeData> payload(m_view->selectionMimeData());
    QVERIFY(payload);
    QCOMPARE(names(payload->filePaths), (QStringList{"one.QPH", "two.QPH"}));
    QCOMPARE(payload->urls().size(), 2);
    QCOMPARE(payload->category, phrase());
    QCOMPARE(payload->source.data(), m_view.get());
    QVERIFY(payload->itemNumbers.isEmpty());
  }

  // Selected files dropped on the trash label go to the trash, the list is
  // read again and the file that now stands in the first one's row is
  // selected.  A file that cannot go to the trash stays, and "File Write
  // Error" is shown once.
  void filesThrownOnTheTrash_data() {
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("trashUsable");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QStringList>("selectedAfter");
    QTest::newRow("two files") << QStringList{"b.QPH", "c.QPH"} << true
                               << QStringList{"a.QPH", "d.QPH"} << QStringList{"d.QPH"};
    QTest::newRow("the last file") << QStringList{"d.QPH"} << true
                                   << QStringList{"a.QPH", "b.QPH", "c.QPH"} << QStringList();
    QTest::newRow("trash unusable") << QStringList{"b.QPH", "c.QPH"} << false
                                    << QStringList{"a.QPH", "b.QPH", "c.QPH", "d.QPH"}
                                    << QStringList{"b.QPH"};
  }
  void filesThrownOnTheTrash() {
    QFETCH(QStringList, selected);
    QFETCH(bool, trashUsable);
    QFETCH(QStringList, remaining);
    QFETCH(QStringList, selectedAfter);
    TemporaryTrash trash;
    QVERIFY(trash.isInUse());
    if (!trashUsable)
      QVERIFY(trash.makeUnusable());
    QDir().mkpath(m_data.path());
    for (const char *file : {"a.QPH", "b.QPH", "c.QPH", "d.QPH"})
      QVERIFY(writeFile(m_data.filePath(QLatin1String(file)), QByteArray("body of ") + file));
    m_view->reload(phrase());
    for (const QString &file : selected)
      m_view->selectionModel()->select(m_view->model()->index(listed().indexOf(file), 0),
                                       QItemSelectionModel::Select);
    std::unique_ptr<data::MimeData> payload(m_view->selectionMimeData());
    QVERIFY(payload);
    QCOMPARE(names(payload->filePaths), selected);

    gui::TrashLabel label;
    label.setAcceptDrops(true); // as the forms make it
    QSignalSpy deleted(m_view.get(), &gui::LocalTreeView::fileDeleted);
    QVERIFY(transfertest::dropAt(&label, label.rect().center(), payload.get()));
    QCOMPARE(deleted.count(), 1);

    QStringList inFolder = m_data.entryList(QDir::Files);
    inFolder.sort();
    QCOMPARE(inFolder, remaining);
    QCOMPARE(listed(), remaining);
    QCOMPARE(names(m_view->selectedPaths()), selectedAfter);
    if (trashUsable) {
      QVERIFY(m_messages->shown.isEmpty());
      for (const QString &file : selected) {
        QCOMPARE(transfertest::readFile(trash.files().filePath(file)), "body of " + file.toLatin1());
        QVERIFY(trash.info().exists(file + QStringLiteral(".trashinfo")));
      }
    } else {
      QCOMPARE(m_messages->shown.size(), 1);
      QCOMPARE(m_messages->shown.first().text, MessageDialog::messageText(MessageDialog::FileWriteError));
      for (const QString &file : selected)
        QCOMPARE(transfertest::readFile(m_data.filePath(file)), "body of " + file.toLatin1());
    }
  }

  // A wide list gives the name the spare width and the size its contents'
  // width; a list too narrow for both keeps the whole "File Name" header and
  // scrolls sideways instead of cutting the names down to "…".
  void columnsShareTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("wide") << 420 << false;
    QTest::newRow("narrow") << 170 << true;
  }
  void columnsShareTheWidth() {
    QFETCH(int, width);
    QFETCH(bool, scrolls);
    QDir().mkpath(m_data.path());
    QVERIFY(writeFile(m_data.filePath(QStringLiteral("Evening groove.QPH")), QByteArray(9000, 'p')));
    m_view->reload(phrase());
    m_view->resize(width, 320);
    QCoreApplication::processEvents();
    QHeaderView *header = m_view->header();
    const QAbstractItemView *items = m_view.get();
    QVERIFY(header->sectionSize(0) >= header->sectionSizeHint(0));
    QVERIFY(header->sectionSize(1) >= items->sizeHintForColumn(1));
    const int total = header->sectionSize(0) + header->sectionSize(1);
    if (scrolls) {
      QVERIFY(total > m_view->viewport()->width());
      QVERIFY(m_view->horizontalScrollBar()->maximum() > 0);
    } else {
      QCOMPARE(total, m_view->viewport()->width());
    }
  }

  void picture() {
    QDir().mkpath(m_data.path());
    const QList<QPair<QString, int>> files{{"1.QPH", 1200}, {"2.QPH", 8254}, {"10.QPH", 77},
                                           {"Evening groove.QPH", 3021}, {"a9.QPH", 512}};
    for (const auto &f : files)
      QVERIFY(writeFile(m_data.filePath(f.first), QByteArray(f.second, 'p')));
    m_view->reload(phrase());
    m_view->selectionModel()->select(m_view->model()->index(1, 0), QItemSelectionModel::Select);
    const QString shots = qEnvironmentVariable("VQ_SHOTS");
    if (shots.isEmpty())
      QSKIP("VQ_SHOTS names no folder for pictures");
    QDir().mkpath(shots);
    QVERIFY(m_view->QWidget::grab().save(shots + QStringLiteral("/pctreeview.png")));
  }
};

VQ_TEST_MAIN(TestPcTreeView)
#include "tst_pctreeview.moc"
