/*
 * Shows the files of one folder as rows of name and size and turns edits, deletions and drags of
 * those rows into work on the files. A reload refills the item model from the disk, and a sorting
 * proxy stands between that model and the view. Paths are not stored in the rows: they are rebuilt
 * from the shown name and folder(), which subclasses supply, so the name text is what ties a row
 * to its file. The reload overloads all end in the one that takes a hash of icons.
 */
#include "lb/source/gui/transfer/localtreeview.h"

#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelection>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QUrl>

#include <mutex>

#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/filefunctions.h"
#include "lb/source/etc/settings.h"
#include "lb/source/file/fileutilities.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/transfer/columnfit.h"
#include "lb/source/gui/transfer/transferguiresources.h"
#include "lb/source/gui/waitingnotifierwindow.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {

constexpr int DragIconSide = 24;
constexpr int SizeAlignment = Qt::AlignRight | Qt::AlignVCenter;

// Gives what follows the last dot, without the dot: "a.b.MID" gives "MID", and a name with no dot
// gives an empty string.
QString lastSuffixOf(const QString &name) { return QFileInfo(name).suffix(); }

} // namespace

// ----- Sorting

bool LocalTreeViewSortFilterProxyModel::fileNameLessThan(const QString &a, const QString &b) {
  static const QRegularExpression leadingNumber(QStringLiteral("^([0-9]+)(.*)"),
                                                QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression leadingZeros(QStringLiteral("^0*(.*)"),
                                               QRegularExpression::DotMatchesEverythingOption);
  const QString numberA = leadingNumber.match(a).captured(1);
  const QString numberB = leadingNumber.match(b).captured(1);
  // Numbers count only when both names start with digits; otherwise the names go straight to the
  // text comparison below.
  if (!numberA.isEmpty() && !numberB.isEmpty()) {
    // Leading zeros are dropped so that length reflects value. A number made of zeros alone
    // becomes empty and so sorts before any other number.
    const QString digitsA = leadingZeros.match(numberA).captured(1);
    const QString digitsB = leadingZeros.match(numberB).captured(1);
    // With the zeros gone, fewer digits means a smaller number: "2.MID" comes before "10.MID"
    // because 1 < 2 digits, where plain text order would put "10" first.
    if (digitsA.size() != digitsB.size())
      return digitsA.size() < digitsB.size();
    // Equal lengths: 16 digits at a time always fit a 64-bit number.
    for (int i = 0; i < digitsA.size(); i += 16) {
      const qulonglong chunkA = digitsA.mid(i, 16).toULongLong();
      const qulonglong chunkB = digitsB.mid(i, 16).toULongLong();
      // Chunks run from the most significant digits, so the first difference decides; 17 digits
      // are compared as 16 and then 1.
      if (chunkA != chunkB)
        return chunkA < chunkB;
    }
  }
  // Reached also when the numbers are equal, as with "007.MID" and "7.MID"; the whole base name,
  // digits included, then decides.
  const int byBase = QString::localeAwareCompare(QFileInfo(a).baseName(), QFileInfo(b).baseName());
  if (byBase != 0)
    return byBase < 0;
  // Upper-casing makes "a.mid" and "a.MID" equal here, so neither sorts before the other.
  return QString::localeAwareCompare(QFileInfo(a).completeSuffix().toUpper(),
                                     QFileInfo(b).completeSuffix().toUpper()) < 0;
}

bool LocalTreeViewSortFilterProxyModel::sizeLessThan(const QModelIndex &left,
                                                     const QModelIndex &right) {
  // Compares the raw byte counts, since the displayed text is formatted for reading. A cell
  // without SizeRole data counts as 0.
  return left.data(SizeRole).toLongLong() < right.data(SizeRole).toLongLong();
}

bool LocalTreeViewSortFilterProxyModel::lessThan(const QModelIndex &left,
                                                 const QModelIndex &right) const {
  if (left.column() != right.column())
    return QSortFilterProxyModel::lessThan(left, right);
  switch (left.column()) {
  case 0:
    return fileNameLessThan(left.data(Qt::DisplayRole).toString(),
                            right.data(Qt::DisplayRole).toString());
  case 1:
    return sizeLessThan(left, right);
  default:
    return false;
  }
}

// ----- Rename

void LocalTreeViewDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                         const QModelIndex &index) const {
  // The delegate finds the folder through its parent, so it must be created with the list as
  // parent; with another parent an edit does nothing.
  auto *view = qobject_cast<LocalTreeView *>(parent());
  auto *line = qobject_cast<QLineEdit *>(editor);
  if (!view || !line)
    return;
  const QString oldName = index.data(Qt::DisplayRole).toString();
  const QString oldSuffix = lastSuffixOf(oldName);
  QString newName = line->text();
  // The extension of a data file cannot be changed or removed by a rename.
  if (!oldSuffix.isEmpty() && lastSuffixOf(newName).compare(oldSuffix, Qt::CaseInsensitive) != 0)
    newName += QLatin1Char('.') + oldSuffix;
  // Compared after the extension is restored: "song.MID" edited to "song" becomes "song.MID" again
  // and ends here, while "song.txt" becomes "song.txt.MID" and goes on.
  if (newName == oldName)
    return;
  const QDir folder = view->folder();
  const QString oldPath = folder.absoluteFilePath(oldName);
  const QString newPath = folder.absoluteFilePath(newName);
  // A separator or ".." would move the file out of the folder.
  if (QDir::cleanPath(QFileInfo(newPath).absolutePath()) !=
      QDir::cleanPath(QFileInfo(oldPath).absolutePath()))
    return;
  // The disk is changed before the model, so a failed rename leaves the row showing the name the
  // file still has.
  if (!etc::renameFile(oldPath, newPath))
    return;
  // The base class copies the editor's text into the model, so the editor must first hold the name
  // with its restored extension.
  line->setText(newName);
  QStyledItemDelegate::setModelData(editor, model, index);
  emit modelDataChanged();
}

// ----- LocalTreeView

LocalTreeView::LocalTreeView(QWidget *parent)
    : BaseTreeView(parent), m_proxy(new LocalTreeViewSortFilterProxyModel(this)) {
  ensureTransferGuiResources();
  rowDrop = false;
  m_proxy->setSourceModel(itemModel());
  setModel(m_proxy);
  auto *delegate = new LocalTreeViewDelegate(this);
  setItemDelegate(delegate);
  connect(delegate, &LocalTreeViewDelegate::modelDataChanged, this, &LocalTreeView::fileRenamed);
  // Must follow setModel, which gives the view a new selection model; a connection made earlier
  // would stay on the old one.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &LocalTreeView::emitSelectedFileName);
  // What the main window's form sets on every PC list, so a list built in
  // code behaves the same.
  setDragEnabled(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setAlternatingRowColors(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  header()->setStretchLastSection(false);
  // A narrow list cuts long names in the middle, so the extension shows.
  setTextElideMode(Qt::ElideMiddle);
  setSortingEnabled(true);
  sortByColumn(0, Qt::AscendingOrder);
}

LocalTreeView::~LocalTreeView() = default;

void LocalTreeView::setCommunicator(comm::KeyboardCommunicator *communicator) {
  m_communicator = communicator;
}

comm::KeyboardCommunicator *LocalTreeView::communicator() const { return m_communicator; }

const QStringList &LocalTreeView::acceptableSuffixes() {
  static std::once_flag once;
  static QStringList list;
  // Built once and kept in upper case, the form isAcceptableSuffix looks up. Packages and MIDI
  // files are added even when there is no keyboard model.
  std::call_once(once, [] {
    if (const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault()) {
      for (const data::AreaTableRow &row : model->areaTable()) {
        if (row.category)
          list << row.category->extensions();
      }
    }
    list << QStringLiteral(".QPK") << QStringLiteral(".MID");
    for (QString &suffix : list)
      suffix = suffix.toUpper();
  });
  return list;
}

bool LocalTreeView::isAcceptableSuffix(const QString &suffix) const {
  return acceptableSuffixes().contains(suffix.toUpper());
}

QStringList LocalTreeView::listedPaths() const {
  QStringList paths;
  const QDir dir = folder();
  for (int row = 0; row < m_proxy->rowCount(); ++row) {
    const QModelIndex index = m_proxy->index(row, 0);
    // The "No File" row is enabled but not selectable, and this flag is what keeps it from being
    // taken for a file.
    if (index.flags() & Qt::ItemIsSelectable)
      paths << dir.absoluteFilePath(index.data(Qt::DisplayRole).toString());
  }
  return paths;
}

QStringList LocalTreeView::selectedPaths() const {
  QStringList paths;
  const QDir dir = folder();
  const QModelIndexList indexes = selectionModel()->selectedIndexes();
  for (const QModelIndex &index : indexes) {
    // A selected row can give an index for each column; taking the name column alone yields each
    // file once.
    if (index.column() == 0)
      paths << dir.absoluteFilePath(index.data(Qt::DisplayRole).toString());
  }
  return paths;
}

data::MimeData *LocalTreeView::selectionMimeData() { return createMimeData(selectedIndexes()); }

// ----- Listing

void LocalTreeView::reload(kiv::lorb::data::const_DataCategory *category) {
  if (!category)
    return;
  // Remembered for the reload without arguments and for the drag payload and picture; a null
  // category leaves both it and the list untouched.
  this->category = category;
  // Left unsorted because the proxy orders the rows.
  const QFileInfoList files =
      folder().entryInfoList(category->nameFilters(), QDir::Files, QDir::Unsorted);
  QHash<QString, QIcon> icons;
  const QStringList extensions = category->extensions();
  // Icons are paired with extensions by position and keyed in upper case with the dot, so a file
  // "x.mid" finds its icon under ".MID".
  for (int i = 0; i < extensions.size(); ++i)
    icons.insert(extensions.at(i).toUpper(), category->itemIcon(i));
  reload(files, icons);
}

void LocalTreeView::reload(const QFileInfoList &files, const QIcon &icon) {
  QHash<QString, QIcon> icons;
  // An entry under a null QString key tells the overload below to use this icon for every file.
  icons.insert(QString(), icon);
  reload(files, icons);
}

void LocalTreeView::reload(const QFileInfoList &files, const QHash<QString, QIcon> &icons) {
  // Taken before the model is cleared and put back by restoreViewState once the new rows and
  // headers exist.
  saveViewState();
  QStandardItemModel *model = itemModel();
  model->clear();
  if (files.isEmpty()) {
    auto *name = new QStandardItem(QStringLiteral("No File"));
    // With this flag alone the placeholder can't be selected, edited or dragged, so it never
    // passes for a file.
    name->setFlags(Qt::ItemIsEnabled);
    name->setSizeHint(iconSize());
    auto *size = new QStandardItem(QStringLiteral("-"));
    size->setFlags(Qt::ItemIsEnabled);
    model->appendRow({name, size});
  }
  const bool oneIcon = icons.contains(QString());
  for (const QFileInfo &file : files) {
    const QIcon icon = oneIcon ? icons.value(QString())
                               : icons.value(QLatin1Char('.') + file.suffix().toUpper());
    auto *name = new QStandardItem(icon, file.fileName());
    name->setSizeHint(iconSize());
    name->setEditable(true);
    name->setSelectable(true);
    name->setDropEnabled(false);
    auto *size = new QStandardItem(sizeText(quint64(file.size())));
    size->setEditable(false);
    size->setDropEnabled(false);
    // The byte count is stored beside the formatted text for sizeLessThan to sort by.
    size->setData(qint64(file.size()), SizeRole);
    size->setData(SizeAlignment, Qt::TextAlignmentRole);
    model->appendRow({name, size});
  }
  clearSelection();
  // Clearing the model resets the selection without a selectionChanged signal, so listeners are
  // told here that no paths are selected any more.
  emit selected(QStringList());
  applyColumnSelectability(model);
  // Clearing the model removed the header labels too, so each refill sets them again. This comes
  // before fitColumns, which measures the header.
  setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Size")});
  restoreViewState();
  fitColumns();
}

// The name takes the spare width and the size its contents' width; in a
// list too narrow for both, the name keeps at least its header's width and
// the list scrolls sideways instead of cutting the names down to "…".
void LocalTreeView::fitColumns() {
  // A resize can arrive before the first reload, when the model has no columns yet.
  if (!model() || model()->columnCount() < 2)
    return;
  const QAbstractItemView *items = this;
  const int size = qMax(items->sizeHintForColumn(1), header()->sectionSizeHint(1));
  fitColumnsWithin(this, 0, 1, size, size);
}

void LocalTreeView::resizeEvent(QResizeEvent *event) {
  BaseTreeView::resizeEvent(event);
  fitColumns();
}

void LocalTreeView::reload() { reload(category); }

// ----- Delete

bool LocalTreeView::deleteSelectedFile() {
  const QModelIndexList indexes = selectedIndexes();
  if (indexes.isEmpty())
    return false;
  WaitingNotifierWindow wait;
  wait.showNow();
  // Names are copied out first because the reload below makes the selected indexes invalid.
  QStringList names;
  for (const QModelIndex &index : indexes) {
    if (index.column() == 0)
      names << index.data(Qt::DisplayRole).toString();
  }
  bool allMoved = true;
  const QDir dir = folder();
  // The move stands before the && so that one failure doesn't stop the remaining files from being
  // tried; a single message then covers all failures.
  for (const QString &name : names)
    allMoved = etc::moveToRecycleBin(dir.absoluteFilePath(name)) && allMoved;
  if (!allMoved)
    MessageDialog::request(MessageDialog::FileWriteError);
  // Kept as plain numbers, which survive the reload. With rows 0 to 4 and rows 2 and 3 deleted
  // from 2 on, row 2 then holds the former row 4.
  const int row = indexes.first().row();
  const int column = indexes.first().column();
  reload();
  // The file that now stands where the first deleted one stood.
  const QModelIndex next = model()->index(row, column);
  // The index is invalid when the deleted rows were the last ones, and not selectable when only
  // the "No File" row is left; nothing is selected then.
  if (next.isValid() && (next.flags() & Qt::ItemIsSelectable)) {
    selectionModel()->select(next, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current item without altering the selection just made.
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
  }
  return allMoved;
}

void LocalTreeView::sendToTrash() {
  deleteSelectedFile();
  emit fileDeleted();
}

// ----- Drag out

data::MimeData *LocalTreeView::createMimeData(const QModelIndexList &indexes) {
  QStringList paths;
  const QDir dir = folder();
  for (const QModelIndex &index : indexes) {
    if (index.column() == 0)
      paths << dir.absoluteFilePath(index.data(Qt::DisplayRole).toString());
  }
  if (paths.isEmpty())
    return nullptr;
  auto *payload = new data::MimeData(this);
  payload->filePaths = paths;
  // The URLs let other programs take the files, while filePaths and category serve readers of this
  // payload type.
  payload->setUrls(toUrls(paths));
  payload->category = category;
  return payload;
}

QPixmap LocalTreeView::iconPixmap(const QIcon &icon) {
  return icon.pixmap(QSize(DragIconSide, DragIconSide), QIcon::Normal, QIcon::Off);
}

QPixmap LocalTreeView::dragPixmap(const QModelIndexList &) const {
  return category ? iconPixmap(category->largeIcon()) : QPixmap();
}

void LocalTreeView::emitSelectedFileName(const QItemSelection &, const QItemSelection &) {
  emit selected(selectedPaths());
}

// ----- Drops from other programs

void LocalTreeView::dragEnterEvent(QDragEnterEvent *event) {
  BaseTreeView::dragEnterEvent(event);
  const QMimeData *data = event->mimeData();
  // For the program's own payloads the base class's answer stands; for anything else it is
  // replaced below.
  if (qobject_cast<const data::MimeData *>(data))
    return;
  event->ignore();
  for (const QUrl &url : data->urls()) {
    // One acceptable local file is enough to admit the whole drag, since copyFilesHere skips the
    // unsuitable ones at the drop.
    if (url.isLocalFile() &&
        isAcceptableSuffix(QLatin1Char('.') + QFileInfo(url.toLocalFile()).suffix())) {
      event->accept();
      return;
    }
  }
}

void LocalTreeView::dragMoveEvent(QDragMoveEvent *event) { BaseTreeView::dragMoveEvent(event); }

// This slot, like emitCommandProgress, is named as text in a SLOT() macro by beginBulkReceive, so
// a changed name or signature would fail only at run time.
void LocalTreeView::emitCommandTitle(QVariant info) { emit commandStarted(info); }

void LocalTreeView::emitCommandProgress(int done, int total) { emit commandProgress(done, total); }

// ----- PcTreeView

PcTreeView::PcTreeView(QWidget *parent) : LocalTreeView(parent) {}

etc::Settings *PcTreeView::settings() const {
  return m_settings ? m_settings : etc::Settings::instance();
}

QDir PcTreeView::folder() const {
  // Read afresh at each call, so a changed data directory takes effect at the next reload.
  const QString path = settings()->dataDirectory;
  etc::makePathIfMissing(path);
  return QDir(path);
}

// ----- DataPackageFileTreeView

DataPackageFileTreeView::DataPackageFileTreeView(QWidget *parent)
    : PcTreeView(parent), packageIcon(QStringLiteral(":/images/package.png")) {}

void DataPackageFileTreeView::reload() {
  // Name filters ignore letter case by default, so "a.qpk" is listed too. folder() is virtual,
  // which lets the backup list reuse this method for its own folder.
  const QFileInfoList files = folder().entryInfoList({QStringLiteral("*.QPK")}, QDir::Files,
                                                     QDir::Unsorted);
  LocalTreeView::reload(files, packageIcon);
}

// Uses the package icon because this list's reload sets no category for the base version to draw
// from.
QPixmap DataPackageFileTreeView::dragPixmap(const QModelIndexList &) const {
  return iconPixmap(packageIcon);
}

// ----- BackupFileTreeView

BackupFileTreeView::BackupFileTreeView(QWidget *parent) : DataPackageFileTreeView(parent) {}

QString BackupFileTreeView::folderName() { return QStringLiteral("Backup"); }

QDir BackupFileTreeView::folder() const {
  // The qualified call gets the data folder itself; an unqualified one would call this method
  // again without end.
  const QString path = PcTreeView::folder().filePath(folderName());
  etc::makePathIfMissing(path);
  return QDir(path);
}

bool BackupFileTreeView::isAcceptableSuffix(const QString &suffix) const {
  // Both the drag check and copyFilesHere ask this method, so the narrower rule holds for hovering
  // and for dropping.
  return suffix.compare(QStringLiteral(".QPK"), Qt::CaseInsensitive) == 0;
}

} // namespace gui
} // namespace lorb
} // namespace kiv
