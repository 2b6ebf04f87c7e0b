#pragma once
// The base of every list on the data-transfer pages (PC folders, keyboard
// areas, package contents, card and recorder lists): one look, rubber-band
// row selection with the left button, drag-to-scroll with the right one, the
// start of a drag with the program's own payload, and one protocol for
// accepting drops on rows.  The drop targets of the main window (trash label
// and button) hand a drop back to the list it came from through
// sendToTrash(); each list deletes its own selected items in its own way.

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QModelIndexList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTreeView>
#include <QUrl>

#include <functional>

#include "lb/source/gui/grabbablescrollmixin.h"

class QDrag;
class QMimeData;
class QStandardItemModel;

namespace kiv {
namespace lorb {
namespace data {
class DataCategory;
class MimeData;
} // namespace data
namespace gui {

// The item data role under which a size cell keeps its raw byte count.
constexpr int SizeRole = Qt::UserRole + 100;

class BaseTreeView : public QTreeView, public ted::gui::GrabbableScrollAreaMixin {
  Q_OBJECT
public:
  // A sender and one of its signals in SIGNAL() form ("2name(args)").
  struct SignalSource {
    QPointer<QObject> sender;
    QByteArray signal;
  };
  // Runs a drag loop for the action and returns its result; tests replace
  // it so no drag loop waits for a pointer.
  using DragRunner = std::function<Qt::DropAction(QDrag *, Qt::DropAction)>;

  explicit BaseTreeView(QWidget *parent = nullptr);
  ~BaseTreeView() override;

  // Where the commands a list queues take their cancel and suspend
  // requests from (the progress panel's signals).
  void setCancelSource(QObject *sender, const char *signal);
  void setSuspendSource(QObject *sender, const char *signal);
  const SignalSource &cancelSignalSource() const { return cancelSource; }
  const SignalSource &suspendSignalSource() const { return suspendSource; }

  // Whether drops aim at rows (true) or at the whole view.
  bool isRowDrop() const { return rowDrop; }
  // The data category the list shows; null before its first reload.
  const data::DataCategory *dataCategory() const { return category; }
  // The list whose drag is running, null outside a drag loop.
  static BaseTreeView *currentDragSource() { return dragSource; }
  // Replaces the drag loop (null restores QDrag::exec).
  static void setDragRunner(DragRunner runner);

  // ----- What a derived list supplies
  // Acts on a drop; index is the item under the drop point (invalid when
  // the whole view is the target).
  virtual void handleDrop(const QModelIndex &index, const QMimeData *data) = 0;
  // The payload for the selected indexes; null means nothing to drag.
  virtual data::MimeData *createMimeData(const QModelIndexList &indexes) = 0;
  // The distinct rows of the indexes, ascending.
  virtual QList<int> selectedRows(const QModelIndexList &indexes) const;
  // The picture under the cursor while dragging (none in the base).
  virtual QPixmap dragPixmap(const QModelIndexList &indexes) const;
  // Whether the row at index refuses a file landing on it.
  virtual bool rejectsDropAt(const QModelIndex &index) const;
  // The byte count in the system locale's notation followed by " byte".
  virtual QString sizeText(quint64 bytes) const;
  // Whether URL drags from outside the program are considered.
  virtual bool acceptsExternalFiles() const = 0;
  // Whether a dragged file of this name may land on a row.
  virtual bool acceptsFileName(const QString &fileName) const;
  // Every column but the model's last one.
  virtual bool isSelectableColumn(int column) const;

  // The local files a payload's URLs name, as absolute paths; with a
  // non-empty suffix list only files whose "." + upper-cased suffix is in it.
  static QStringList droppedFilePaths(const QMimeData *data,
                                      const QStringList &suffixes = QStringList());
  static QList<QUrl> toUrls(const QStringList &paths);
  // The shared placeholder icon of rows without data.
  static QIcon blankIcon();

signals:
  void dragStarted();
  void dragEnded();
  void allReloadRequired();

public slots:
  void disable();
  void enable();
  // Opens the first selected index for editing; false when none.
  virtual bool beginEditSelectedItem();
  // Deletes the selected items, in the list's own sense.
  virtual void sendToTrash() = 0;
  // Removes every row and column of the model.
  void clearView();

protected:
  // The item model the base made (the source model of a sorting proxy).
  QStandardItemModel *itemModel() const { return m_itemModel; }
  // Makes every cell of a refused column unselectable (after a reload).
  void applyColumnSelectability(QStandardItemModel *model);
  // Header text i for column i, then column i sized to its contents.
  void setHeaderLabels(const QStringList &labels);
  // Scroll positions and column widths around a reload.
  void saveViewState();
  void restoreViewState();

  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

  SignalSource cancelSource;
  SignalSource suspendSource;
  bool rowDrop = true;
  QPoint savedScrollPosition;
  QList<int> savedColumnWidths;
  QRect rubberBandRect{0, 0, -1, -1};
  bool rubberBandActive = false;
  const data::DataCategory *category = nullptr;
  QPoint pressPoint;
  QPoint dragPoint;

  static BaseTreeView *dragSource;

private:
  QPoint contentsOffset() const;
  void runRubberBand(const QPoint &viewportPos);
  void keepSelectionColourWhenInactive();

  QStandardItemModel *m_itemModel;
  bool m_updatingPalette = false;
};

// The base of the keyboard-side lists (keyboard areas, package contents,
// recorder data): a drop of a list's own payload onto one of its items is
// passed to handleInternalDrop.
class RemoteTreeView : public BaseTreeView {
  Q_OBJECT
public:
  explicit RemoteTreeView(QWidget *parent = nullptr);

  bool acceptsExternalFiles() const override { return true; }
  virtual void handleInternalDrop(const QModelIndex &index, const QMimeData *data) = 0;

protected:
  void dropEvent(QDropEvent *event) override;
};

// A list that holds nothing and does nothing: stands in a page's place
// until that page's own list is built into the form.
class PlaceholderTreeView : public BaseTreeView {
  Q_OBJECT
public:
  explicit PlaceholderTreeView(QWidget *parent = nullptr) : BaseTreeView(parent) {}

  void handleDrop(const QModelIndex &, const QMimeData *) override {}
  data::MimeData *createMimeData(const QModelIndexList &) override { return nullptr; }
  bool acceptsExternalFiles() const override { return false; }
  void sendToTrash() override {}
};

} // namespace gui
} // namespace lorb
} // namespace kiv
