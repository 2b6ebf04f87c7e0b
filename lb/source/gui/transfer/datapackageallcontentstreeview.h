#pragma once
// Everything the package being edited holds, read-only: under a root node
// for the package's keyboard model one node per category with filled slots,
// and under it one row per filled slot (area label, item name).  Rebuilt
// from a copy of the package after every rebuild of the package contents
// view; a category the user collapsed stays collapsed across rebuilds.
// Accepts no selection, no edit and no drop; the right button drags the
// content.

#include "lb/source/gui/grabbablescrollmixin.h"

#include <QStringList>
#include <QTreeView>
#include <QVariant>

class QStandardItemModel;

namespace kiv {
namespace lorb {
namespace file {
class PackageFile;
}
namespace gui {

class DataPackageAllContentsTreeView : public QTreeView, public ted::gui::GrabbableScrollAreaMixin {
  Q_OBJECT
public:
  explicit DataPackageAllContentsTreeView(QWidget *parent = nullptr);
  ~DataPackageAllContentsTreeView() override;

  QStandardItemModel *standardModel() const { return m_model; }

public slots:
  // Rebuilds from the package the value holds; a value without a package
  // empties and disables the tree.
  void reload(const QVariant &value);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void rebuild(const file::PackageFile &package);
  void saveExpansionState();
  void restoreExpansionState();

  QStandardItemModel *m_model;
  bool m_rootExpanded = true;
  QStringList m_collapsedCategoryNames;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
