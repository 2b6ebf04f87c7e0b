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

protected:
  // Dragging with a button held neither extends the selection nor drags.
  void mouseMoveEvent(QMouseEvent *event) override;

private:
  // The width a header section needs to show the column's header text.
  int headerTextWidth(int column) const;
};

} // namespace gui
} // namespace ted
} // namespace kiv
