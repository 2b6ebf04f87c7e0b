/*
 * Lists files in two columns and moves them in and out by drag and drop. showFiles fills a source
 * model that the view shows through a sorting proxy, and stores each full path in the name item's
 * user role. The path getters read it back from there, so the placeholder row, which has none,
 * drops out by itself. A drag packs the selected paths into a payload; for incoming drags
 * droppedFilePaths decides whether they are accepted, and the drop itself goes to the subclass's
 * handleDrop.
 */
#include "lb/source/gui/phrase/phrasefolderview.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QUrl>

#include "lb/source/data/mimedata.h"
#include "lb/source/etc/filefunctions.h"
#include "lb/source/etc/settings.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {
constexpr int IconSize = 26;
constexpr int SizeAlignment = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

PhraseFolderView::PhraseFolderView(QWidget *parent)
    : BaseTreeView(parent), m_model(new QStandardItemModel(this)),
      m_proxy(new QSortFilterProxyModel(this)) {
  // The view sees only the proxy, so its indexes are proxy indexes and must not be used on m_model
  // directly. Ignoring case puts "a.mid" before "B.mid"; comparing by character code would reverse
  // them.
  m_proxy->setSourceModel(m_model);
  m_proxy->setSortRole(Qt::DisplayRole);
  m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
  setModel(m_proxy);
  setIconSize(QSize(IconSize, IconSize));
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
  setAlternatingRowColors(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setItemsExpandable(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(true);
  sortByColumn(0, Qt::AscendingOrder);
}

PhraseFolderView::~PhraseFolderView() = default;

// An object set with setSettings wins over the shared instance. It is not owned here, so it must
// outlive the view.
etc::Settings *PhraseFolderView::settings() const {
  return m_settings ? m_settings : etc::Settings::instance();
}

QDir PhraseFolderView::folder() const {
  const QString path = settings()->dataDirectory;
  etc::makePathIfMissing(path);
  return QDir(path);
}

void PhraseFolderView::showFiles(const QFileInfoList &files, const QIcon &icon) {
  // clear() drops the header labels along with the rows, so they are set again on each call.
  m_model->clear();
  m_model->setHorizontalHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Size")});
  if (files.isEmpty()) {
    auto *name = new QStandardItem(QStringLiteral("No File"));
    // Enabled but neither selectable nor draggable, so the placeholder can't start a drag or be
    // deleted.
    name->setFlags(Qt::ItemIsEnabled);
    name->setSizeHint(iconSize());
    auto *size = new QStandardItem(QStringLiteral("-"));
    size->setFlags(Qt::ItemIsEnabled);
    m_model->appendRow({name, size});
  }
  for (const QFileInfo &file : files) {
    auto *name = new QStandardItem(icon, file.fileName());
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    name->setSizeHint(iconSize());
    name->setData(file.absoluteFilePath(), Qt::UserRole);
    auto *size = new QStandardItem(sizeText(file.size()));
    size->setFlags(Qt::ItemIsEnabled);
    size->setData(file.size(), SizeRole);
    size->setData(SizeAlignment, Qt::TextAlignmentRole);
    m_model->appendRow({name, size});
  }
  header()->setStretchLastSection(false);
  // Resize modes are set per section, so this has to come after the labels and rows have given the
  // cleared model its two columns.
  header()->setSectionResizeMode(0, QHeaderView::Stretch);
  header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  clearSelection();
}

QStringList PhraseFolderView::listedPaths() const {
  QStringList paths;
  // Walks the proxy rather than m_model, since only the proxy has the sorted order.
  for (int row = 0; row < m_proxy->rowCount(); ++row) {
    const QString path = m_proxy->index(row, 0).data(Qt::UserRole).toString();
    if (!path.isEmpty())
      paths << path;
  }
  return paths;
}

QStringList PhraseFolderView::selectedPaths() const {
  QStringList paths;
  const QModelIndexList rows = selectionModel()->selectedRows(0);
  for (const QModelIndex &index : rows) {
    const QString path = index.data(Qt::UserRole).toString();
    if (!path.isEmpty())
      paths << path;
  }
  return paths;
}

QMimeData *PhraseFolderView::selectionMimeData() { return createMimeData(selectedIndexes()); }

data::MimeData *PhraseFolderView::createMimeData(const QModelIndexList &) {
  // The indexes passed in are ignored: the payload carries the view's current selection, both as
  // paths for the program's own lists and as URLs for other programs.
  auto *data = new data::MimeData(this);
  data->filePaths = selectedPaths();
  QList<QUrl> urls;
  for (const QString &path : data->filePaths)
    urls << QUrl::fromLocalFile(path);
  data->setUrls(urls);
  return data;
}

QStringList PhraseFolderView::droppedFilePaths(const QMimeData *data) {
  QStringList paths;
  // The program's own payload is taken as it is; URLs from elsewhere count only when they name an
  // existing local file, so folders and web addresses are skipped.
  if (const auto *payload = qobject_cast<const data::MimeData *>(data))
    return payload->filePaths;
  if (!data || !data->hasUrls())
    return paths;
  for (const QUrl &url : data->urls()) {
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
      paths << url.toLocalFile();
  }
  return paths;
}

void PhraseFolderView::sendToTrash() {
  // The paths are collected before the first file is moved, and the rows are rebuilt once, after
  // the last.
  for (const QString &path : selectedPaths())
    etc::moveToRecycleBin(path);
  reload();
}

void PhraseFolderView::startDrag(Qt::DropActions supportedActions) {
  if (selectedPaths().isEmpty())
    return;
  auto *drag = new QDrag(this);
  drag->setMimeData(selectionMimeData());
  drag->setPixmap(dragPixmap());
  emit dragStarted();
  // exec() returns only when the drag is over, so dragEnded comes after the drop. The drag object
  // owns the payload, and Qt deletes the drag itself.
  drag->exec(supportedActions, Qt::CopyAction);
  emit dragEnded();
}

void PhraseFolderView::dragEnterEvent(QDragEnterEvent *event) {
  // A drag that started here is not dropped back into the same folder.
  if (event->source() != this && !droppedFilePaths(event->mimeData()).isEmpty())
    event->acceptProposedAction();
  else
    event->ignore();
}

void PhraseFolderView::dragMoveEvent(QDragMoveEvent *event) {
  // The same test as on entering, because acceptance is decided anew for each move.
  if (event->source() != this && !droppedFilePaths(event->mimeData()).isEmpty())
    event->acceptProposedAction();
  else
    event->ignore();
}

void PhraseFolderView::dropEvent(QDropEvent *event) {
  if (event->source() == this) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  handleDrop(event->mimeData());
}

} // namespace gui
} // namespace lorb
} // namespace kiv
