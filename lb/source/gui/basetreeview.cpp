/*
 * Gives list views a shared look, mouse handling and drag-and-drop protocol, leaving the payload
 * and the effect of a drop to derived classes. A left press records pressPoint; the moves that
 * follow either start a drag through createMimeData() or grow a rubber band that selects whole
 * rows, and the release ends the band. Right-button events go to the scroll mixin. On the
 * receiving side, dragMoveEvent() marks the rows the files would cover and dropEvent() passes
 * foreign drops to handleDrop(), while RemoteTreeView routes a list's own drops to
 * handleInternalDrop().
 */
#include "lb/source/gui/basetreeview.h"

#include "lb/source/data/mimedata.h"
#include "lb/source/gui/lbguiresources.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>

#include <algorithm>
#include <mutex>

namespace kiv {
namespace lorb {
namespace gui {

BaseTreeView *BaseTreeView::dragSource = nullptr;

namespace {

constexpr int IconSide = 26;

BaseTreeView::DragRunner &dragRunner() {
  static BaseTreeView::DragRunner runner;
  return runner;
}

// Every item of the column, with the children of tree rows.
void makeColumnUnselectable(QStandardItem *parent, int column) {
  for (int row = 0; row < parent->rowCount(); ++row) {
    // child() returns null for a cell that was never given an item, so sparse rows are skipped.
    if (QStandardItem *item = parent->child(row, column))
      item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    // Children may hang off a cell in whichever column, so the whole row is searched, while the
    // column being locked keeps the same number at each depth.
    for (int c = 0; c < parent->columnCount(); ++c) {
      if (QStandardItem *child = parent->child(row, c); child && child->hasChildren())
        makeColumnUnselectable(child, column);
    }
  }
}

} // namespace

BaseTreeView::BaseTreeView(QWidget *parent)
    : QTreeView(parent), GrabbableScrollAreaMixin(this),
      m_itemModel(new QStandardItemModel(this)) {
  ensureLbguiResources();
  setModel(m_itemModel);
  setUniformRowHeights(true);
  setIconSize(QSize(IconSide, IconSide));
  header()->setSectionsMovable(false);
  QFont font(QStringLiteral("MS Gothic"));
  font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
  font.setItalic(false);
  setFont(font);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
  keepSelectionColourWhenInactive();
}

BaseTreeView::~BaseTreeView() {
  // A view destroyed during its own drag must not stay reachable through currentDragSource();
  // another view's entry is left alone.
  if (dragSource == this)
    dragSource = nullptr;
}

void BaseTreeView::setCancelSource(QObject *sender, const char *signal) {
  cancelSource.sender = sender;
  cancelSource.signal = signal ? QByteArray(signal) : QByteArray();
}

void BaseTreeView::setSuspendSource(QObject *sender, const char *signal) {
  suspendSource.sender = sender;
  suspendSource.signal = signal ? QByteArray(signal) : QByteArray();
}

void BaseTreeView::setDragRunner(DragRunner runner) { dragRunner() = std::move(runner); }

// ----- Defaults of the derived lists' operations

QList<int> BaseTreeView::selectedRows(const QModelIndexList &indexes) const {
  // A selected row contributes one index per cell, so the set removes repeats, and its unspecified
  // order makes the sort necessary: cells (4,0), (4,1) and (2,0) give 2, 4. Only row numbers
  // count, so equal rows under different parents merge.
  QSet<int> rows;
  for (const QModelIndex &index : indexes)
    rows.insert(index.row());
  QList<int> sorted = rows.values();
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

QPixmap BaseTreeView::dragPixmap(const QModelIndexList &) const { return QPixmap(); }

bool BaseTreeView::rejectsDropAt(const QModelIndex &) const { return false; }

QString BaseTreeView::sizeText(quint64 bytes) const {
  return QLocale::system().toString(qulonglong(bytes)) + QStringLiteral(" byte");
}

bool BaseTreeView::acceptsFileName(const QString &) const { return true; }

bool BaseTreeView::isSelectableColumn(int column) const {
  // With three columns, 0 and 1 are selectable and 2 is not. The mouse and drop code treats the
  // refused column as neutral ground: a press there deselects or starts a rubber band instead of a
  // drag.
  return !model() || column != model()->columnCount() - 1;
}

bool BaseTreeView::beginEditSelectedItem() {
  const QModelIndexList indexes = selectedIndexes();
  if (indexes.isEmpty())
    return false;
  edit(indexes.first());
  return true;
}

void BaseTreeView::disable() { setEnabled(false); }
void BaseTreeView::enable() { setEnabled(true); }

void BaseTreeView::clearView() {
  if (QAbstractItemModel *m = model()) {
    m->removeRows(0, m->rowCount());
    m->removeColumns(0, m->columnCount());
  }
}

// ----- Helpers of the derived lists

QStringList BaseTreeView::droppedFilePaths(const QMimeData *data, const QStringList &suffixes) {
  QStringList paths;
  if (!data)
    return paths;
  for (const QUrl &url : data->urls()) {
    if (!url.isLocalFile())
      continue;
    const QFileInfo info(url.toLocalFile());
    // The comparison is case-sensitive and includes the dot, so list entries must look like
    // ".MID"; "song.mid" then matches. Only the part after the last dot counts.
    if (!suffixes.isEmpty() && !suffixes.contains(QLatin1Char('.') + info.suffix().toUpper()))
      continue;
    paths << info.absoluteFilePath();
  }
  return paths;
}

QList<QUrl> BaseTreeView::toUrls(const QStringList &paths) {
  QList<QUrl> urls;
  for (const QString &path : paths)
    urls << QUrl::fromLocalFile(path);
  return urls;
}

QIcon BaseTreeView::blankIcon() {
  ensureLbguiResources();
  static const QIcon icon(QStringLiteral(":/images/space24.png"));
  return icon;
}

void BaseTreeView::applyColumnSelectability(QStandardItemModel *model) {
  if (!model)
    return;
  // The flags sit on the items themselves and new items are selectable by default, so rows added
  // later need another pass.
  for (int column = 0; column < model->columnCount(); ++column) {
    if (!isSelectableColumn(column))
      makeColumnUnselectable(model->invisibleRootItem(), column);
  }
}

void BaseTreeView::setHeaderLabels(const QStringList &labels) {
  if (!model())
    return;
  for (int i = 0; i < labels.size(); ++i) {
    // QStandardItemModel refuses header data for a column it does not have, so after clearView()
    // the columns must exist again before the labels are set.
    model()->setHeaderData(i, Qt::Horizontal, labels.at(i), Qt::EditRole);
    resizeColumnToContents(i);
  }
}

void BaseTreeView::saveViewState() {
  savedScrollPosition = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  savedColumnWidths.clear();
  for (int i = 0; i < header()->count(); ++i)
    savedColumnWidths << columnWidth(i);
}

void BaseTreeView::restoreViewState() {
  // The last column stretches over what the others leave.
  const int columns = header()->count();
  // The second bound covers a reload that produced more columns than were saved; the extra ones
  // keep their current width.
  for (int i = 0; i + 1 < columns && i < savedColumnWidths.size(); ++i)
    setColumnWidth(i, savedColumnWidths.at(i));
  // A scroll bar clamps to its range, so a list that became shorter ends at its new limit.
  horizontalScrollBar()->setValue(savedScrollPosition.x());
  verticalScrollBar()->setValue(savedScrollPosition.y());
}

// ----- Look

void BaseTreeView::keepSelectionColourWhenInactive() {
  // The selection keeps its colour while another widget has the focus.
  QPalette p = palette();
  p.setBrush(QPalette::Inactive, QPalette::Highlight, p.brush(QPalette::Active, QPalette::Highlight));
  p.setBrush(QPalette::Inactive, QPalette::HighlightedText,
             p.brush(QPalette::Active, QPalette::HighlightedText));
  // Nothing to change means no setPalette() and no further palette event.
  if (p == palette())
    return;
  // setPalette() delivers PaletteChange to changeEvent() before it returns; the flag stops that
  // event from calling this method again.
  m_updatingPalette = true;
  setPalette(p);
  m_updatingPalette = false;
}

void BaseTreeView::changeEvent(QEvent *event) {
  QTreeView::changeEvent(event);
  switch (event->type()) {
  case QEvent::PaletteChange:
  case QEvent::ApplicationPaletteChange:
    if (!m_updatingPalette)
      keepSelectionColourWhenInactive();
    break;
  case QEvent::EnabledChange:
    // A disabled list loses its row striping, which shows at a glance that it is inactive.
    setAlternatingRowColors(isEnabled());
    break;
  default:
    break;
  }
}

// The band is painted after the rows so that it lies on top, and its dense pattern lets them show
// through. rubberBandRect is in viewport coordinates.
void BaseTreeView::paintEvent(QPaintEvent *event) {
  QTreeView::paintEvent(event);
  if (!rubberBandActive)
    return;
  QPainter painter(viewport());
  painter.setPen(Qt::NoPen);
  painter.setBrush(QBrush(palette().color(QPalette::Active, QPalette::Highlight), Qt::Dense5Pattern));
  painter.drawRect(rubberBandRect);
}

// ----- Mouse

QPoint BaseTreeView::contentsOffset() const {
  // Added to a viewport position, this gives the form in which pressPoint is stored; subtracting
  // the current value later turns it back into a viewport position after scrolling.
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void BaseTreeView::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::RightButton) {
    // The base class never sees the right button, so scrolling by grabbing leaves the selection
    // untouched.
    GrabbableScrollAreaMixin::grab();
    return;
  }
  QTreeView::mousePressEvent(event);
  if (event->button() != Qt::LeftButton)
    return;
  pressPoint = event->pos() + contentsOffset();
  dragPoint = pressPoint;
  const QModelIndex index = indexAt(event->pos());
  // This runs after the base class has handled the press, so it also removes whatever that press
  // selected.
  if (index.isValid() && !isSelectableColumn(index.column())) {
    // A press on a row's last column deselects everything.
    clearSelection();
    clearFocus();
  }
}

void BaseTreeView::mouseMoveEvent(QMouseEvent *event) {
  // The comparisons are exact: with two buttons held neither branch matches and the base class
  // takes the event.
  if (event->buttons() == Qt::RightButton) {
    GrabbableScrollAreaMixin::drag();
    return;
  }
  if (event->buttons() != Qt::LeftButton) {
    QTreeView::mouseMoveEvent(event);
    return;
  }
  const QPoint contentsPos = event->pos() + contentsOffset();
  // Small jitters do not count as dragging. With a start distance of 10, a move by (4,3) adds up
  // to 7 and is dropped.
  if ((contentsPos - pressPoint).manhattanLength() <= QApplication::startDragDistance())
    return;
  const QModelIndex pressed = indexAt(pressPoint - contentsOffset());
  // A press on a selectable cell starts a drag; one on the last column or on empty space starts a
  // band. Once a band is running it stays a band, even if scrolling has brought another row under
  // the press point.
  if (!rubberBandActive && pressed.isValid() && isSelectableColumn(pressed.column())) {
    startDrag(Qt::CopyAction);
    return;
  }
  runRubberBand(event->pos());
}

void BaseTreeView::runRubberBand(const QPoint &pos) {
  dragPoint = pos + contentsOffset();
  const QModelIndex under = indexAt(pos);
  // Leaving the viewport at the top or bottom scrolls the list, to the item at that position if
  // there is one, otherwise right to the end.
  if (pos.y() < 0) {
    if (under.isValid())
      scrollTo(under);
    else
      scrollToTop();
  } else if (pos.y() > viewport()->height()) {
    if (under.isValid())
      scrollTo(under);
    else
      scrollToBottom();
  }
  // The selection is rebuilt from the rectangle while the cursor is over an item, so rows the band
  // has left are dropped. Over empty space the rows taken so far remain.
  if (under.isValid())
    clearSelection();
  // The offset is read again because the scrolling above may have changed it. A press at (20,100)
  // after 30 units of vertical scrolling becomes (20,70); with the cursor at (60,10), normalized()
  // turns the pair into a rectangle running from (20,10) to (60,70).
  rubberBandRect = QRect(pressPoint - contentsOffset(), pos).normalized();
  rubberBandActive = true;
  setSelection(rubberBandRect, QItemSelectionModel::Select);
  if (QItemSelectionModel *selection = selectionModel()) {
    // The loop widens each touched cell to its full row. It walks a copy, since select() alters
    // the selection on the way.
    const QModelIndexList indexes = selection->selectedIndexes();
    for (const QModelIndex &index : indexes)
      selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  viewport()->update();
}

void BaseTreeView::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::RightButton) {
    GrabbableScrollAreaMixin::release();
    return;
  }
  QTreeView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rubberBandActive) {
    // reset() below discards the selection along with the view's internal state, so the band's
    // result is copied first and put back afterwards.
    const QItemSelection taken = selectionModel() ? selectionModel()->selection() : QItemSelection();
    rubberBandActive = false;
    rubberBandRect = QRect(0, 0, -1, -1);
    reset();
    if (selectionModel())
      selectionModel()->select(taken, QItemSelectionModel::Select);
    viewport()->update();
  }
}

void BaseTreeView::mouseDoubleClickEvent(QMouseEvent *event) {
  // A double click with another button is ignored, which hands it on to the parent widget.
  if (event->buttons() & Qt::LeftButton)
    QTreeView::mouseDoubleClickEvent(event);
  else
    event->ignore();
}

void BaseTreeView::wheelEvent(QWheelEvent *event) {
  // The wheel must not move the list under a band that is being drawn.
  if (rubberBandActive) {
    event->ignore();
    return;
  }
  QTreeView::wheelEvent(event);
}

// ----- Drag and drop

void BaseTreeView::startDrag(Qt::DropActions) {
  const QModelIndexList indexes = selectedIndexes();
  if (indexes.isEmpty())
    return;
  // The payload is built before any signal is sent, so a null payload ends the attempt without
  // dragStarted() or dragEnded().
  data::MimeData *payload = createMimeData(indexes);
  if (!payload)
    return;
  auto *drag = new QDrag(this);
  // QDrag takes ownership of the payload; deleting the drag at the end frees both.
  drag->setMimeData(payload);
  drag->setPixmap(dragPixmap(indexes));
  emit dragStarted();
  // dragSource is set only around the drag loop, which blocks until the drop or cancel. Slots on
  // dragStarted() run before it is set and slots on dragEnded() after it is cleared.
  dragSource = this;
  if (dragRunner())
    dragRunner()(drag, Qt::CopyAction);
  else
    drag->exec(Qt::CopyAction);
  dragSource = nullptr;
  clearSelection();
  emit dragEnded();
  delete drag;
}

void BaseTreeView::dragEnterEvent(QDragEnterEvent *event) {
  QTreeView::dragEnterEvent(event);
  event->accept();
  // A foreign drag uses the selection to mark its target rows, so the old one goes; a drag from
  // this view keeps its own.
  if (event->source() != this)
    clearSelection();
}

void BaseTreeView::dragMoveEvent(QDragMoveEvent *event) {
  QTreeView::dragMoveEvent(event);
  const QMimeData *data = event->mimeData();
  const bool ours = qobject_cast<const data::MimeData *>(data) != nullptr;
  // For other payloads the answer given by the base class stands.
  if (!ours && !(acceptsExternalFiles() && data && data->hasUrls()))
    return;
  if (event->source() == this) {
    event->ignore();
    return;
  }
  if (!rowDrop) {
    event->accept();
    return;
  }
  const QModelIndex index = indexAt(event->pos());
  if (index.isValid() && !isSelectableColumn(index.column())) {
    clearSelection();
    return;
  }
  if (!index.isValid()) {
    event->ignore();
    return;
  }
  // Each accepted file takes one row from the one under the cursor down;
  // the rows it would cover show where the files will go.
  QModelIndex current = index;
  QRect covered;
  bool rejected = false;
  // The program's own payload must carry URLs too: without them no row is covered and a row drop
  // is refused.
  const QList<QUrl> urls = data->urls();
  for (const QUrl &url : urls) {
    if (!acceptsFileName(url.fileName()))
      continue;
    if (!current.isValid())
      continue; // past the end of the list
    // The loop goes on after a refusal, so the full range is still highlighted although the drop
    // as a whole is ignored.
    if (rejectsDropAt(current))
      rejected = true;
    // Three accepted files from row 5 of a seven-row list cover rows 5 and 6, and the third finds
    // no row. A file whose name is refused uses up no row.
    covered = covered.united(visualRect(current));
    current = indexBelow(current);
  }
  if (covered.height() <= 0) {
    event->ignore();
    return;
  }
  // Clearing first keeps the highlight of the previous cursor position from adding up with the new
  // one.
  clearSelection();
  setSelection(covered, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  if (rejected)
    event->ignore();
  else
    event->accept();
}

void BaseTreeView::dragLeaveEvent(QDragLeaveEvent *event) {
  QTreeView::dragLeaveEvent(event);
  // A leave event carries no source, so dragSource tells whether the drag is this view's own.
  if (dragSource != this)
    clearSelection();
}

void BaseTreeView::dropEvent(QDropEvent *event) {
  // The model's own drop handling does nothing with our payload or with
  // file URLs; it runs for the auto-scroll and indicator bookkeeping.
  QTreeView::dropEvent(event);
  if (event->source() == this)
    return;
  const QModelIndex index = indexAt(event->pos());
  if (rowDrop && index.isValid() && !isSelectableColumn(index.column())) {
    event->ignore();
    return;
  }
  // The index can be invalid even when drops aim at rows, namely below the last item, so
  // handleDrop() has to check it.
  handleDrop(index, event->mimeData());
  clearSelection();
  // Reporting a copy tells the source that its originals stay where they are.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

// ----- RemoteTreeView

RemoteTreeView::RemoteTreeView(QWidget *parent) : BaseTreeView(parent) {}

void RemoteTreeView::dropEvent(QDropEvent *event) {
  BaseTreeView::dropEvent(event);
  // The base class has returned early for a drag from this view, so a drop reaches either
  // handleDrop() or handleInternalDrop(), not both. The internal handler is called only with a
  // valid index.
  if (event->source() != this)
    return;
  const QModelIndex index = indexAt(event->pos());
  if (!index.isValid())
    return;
  handleInternalDrop(index, event->mimeData());
  event->accept();
}

} // namespace gui
} // namespace lorb
} // namespace kiv
