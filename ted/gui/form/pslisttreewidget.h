#pragma once
// The list of parameter-set files of an editor form: one row per entry of
// the list file, "No" (the row number) and "File Name".  Rows of sets with
// unsaved changes are yellow.

#include <QHash>
#include <QStringList>
#include <QTreeWidget>

namespace kiv {
namespace ted {
namespace gui {

class PsListTreeWidget : public QTreeWidget {
  Q_OBJECT
public:
  explicit PsListTreeWidget(QWidget *parent = nullptr);

  // Refills the rows; a name found in `highlights` is highlighted or not as
  // the hash says.
  void reloadItems(const QStringList &names, const QHash<QString, bool> &highlights);
  void setItemHighlighted(QTreeWidgetItem *item, bool highlighted);
  // Every row whose name equals `name`; returns how many.
  int setItemHighlightedByName(const QString &name, bool highlighted);
  bool isItemHighlighted(const QTreeWidgetItem *item) const;

public slots:
  // Shows only the rows whose name contains the text, letter case ignored.
  void changeItemVisibleByName(const QString &text);

signals:
  // The current row changed.  The selection does not always change with
  // it: a click on the only selected row while another row is current
  // (Ctrl+click took the current row out of the selection), Ctrl with an
  // arrow key, or a row made current that already was the only selected
  // one.  A mouse click tells it once the button is let go, after the
  // selection the click makes, so a click tells its rows once.
  void currentRowMoved();

protected:
  // A left press whose release goes elsewhere (another window, a menu, the
  // list hidden) tells its row's change there.
  bool event(QEvent *event) override;
  bool viewportEvent(QEvent *event) override;
  // Dragging with a button held neither extends the selection nor drags.
  void mouseMoveEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  // Tells a current-row change held back while a mouse button was down.
  void tellHeldCurrentRowMove();
  // The current row is always a selected one: the set the form shows and
  // edits is the current row's, and the list highlights it.  A current row
  // that moved alone (Ctrl with an arrow key) takes the selection with it;
  // one that left the selection (Ctrl+click, Ctrl+Space) joins it again.
  // Not while the selection model tells a change (the rows would hear the
  // two changes in the wrong order).
  void keepCurrentRowSelected(bool moved);

  bool m_buttonHeld = false;
  bool m_currentMoveHeld = false;

  // The width a header section needs to show the column's header text.
  int headerTextWidth(int column) const;
};

} // namespace gui
} // namespace ted
} // namespace kiv
