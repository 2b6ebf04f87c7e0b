/*
 * Turns a package carried in a variant into a tree of keyboard model, categories and used slots.
 * reload() unwraps the value and passes it to rebuild(), which throws the old items away and makes
 * new ones. Clearing the model also loses what was expanded, so the state is saved before it and
 * put back once the new root is in the model. The mouse handlers add content dragging to the
 * normal handling.
 */
#include "lb/source/gui/transfer/datapackageallcontentstreeview.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/file/packagefile.h"
#include "lb/source/gui/transfer/columnfit.h"
#include "lb/source/gui/messagedialog.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardItemModel>

namespace kiv {
namespace lorb {
namespace gui {

DataPackageAllContentsTreeView::DataPackageAllContentsTreeView(QWidget *parent)
    : QTreeView(parent), GrabbableScrollAreaMixin(this), m_model(new QStandardItemModel(this)) {
  setModel(m_model);
  header()->setSectionsMovable(false);
  setIconSize(QSize(26, 26));
}

DataPackageAllContentsTreeView::~DataPackageAllContentsTreeView() = default;

void DataPackageAllContentsTreeView::reload(const QVariant &value) {
  // A static local, so the type is registered once, at the first call; the id is what canConvert()
  // needs to recognise a package.
  static const int typeId = qRegisterMetaType<file::PackageFile>("kiv::lorb::file::PackageFile");
  if (!value.canConvert(typeId)) {
    m_model->clear();
    setEnabled(false);
    return;
  }
  rebuild(value.value<file::PackageFile>());
}

void DataPackageAllContentsTreeView::rebuild(const file::PackageFile &package) {
  saveExpansionState();
  m_model->clear();
  setEnabled(true);

  // Returns the model's data rather than a yes or no; null means the name is unknown, and the tree
  // then stays empty.
  const data::KeyboardInfo *model = data::KeyboardInfo::isKnownModel(package.modelName());
  if (!model) {
    MessageDialog::request(MessageDialog::FileFormatError, package.filePath());
    return;
  }

  auto *root = new QStandardItem(QIcon(model->keyboardImagePath()), package.modelName());
  m_model->setColumnCount(2);
  for (const data::AreaTableRow &row : model->areaTable()) {
    const data::DataCategory *category = row.category;
    if (!category)
      continue;
    // Categories appear in the order of the model's area table, and one the package has no list
    // for is passed over.
    const file::PackageFile::CategoryItems *slotList = package.items(category->categoryKey());
    if (!slotList)
      continue;
    QStandardItem *node = nullptr;
    // j counts empty slots too, so each label matches the slot's real place: with slots 0 and 2
    // filled there are two rows, labelled as areas 0 and 2.
    for (int j = 0; j < slotList->items.size(); ++j) {
      const file::PackageFile::Item &item = slotList->items.at(j);
      if (!item.isUsed())
        continue;
      // Made at the first used slot, so a category with only empty slots gets no node.
      if (!node) {
        node = new QStandardItem(category->displayName());
        root->appendRow({node, new QStandardItem()});
      }
      node->appendRow({new QStandardItem(model->areaLabel(category->psCategory(), 1, j)),
                       new QStandardItem(category->largeIcon(), item.name)});
    }
  }
  // Attached only when complete, so the view is not told of each row. It must be in the model
  // before restoreExpansionState(), which looks it up there.
  m_model->setItem(0, 0, root);
  m_model->setHorizontalHeaderLabels({tr("Area"), tr("File Name")});
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setSectionResizeMode(1, QHeaderView::Stretch);
  restoreExpansionState();
  stretchColumnUnlessCut(this, 1);
}

void DataPackageAllContentsTreeView::resizeEvent(QResizeEvent *event) {
  QTreeView::resizeEvent(event);
  // Whether the name column stretches depends on the width. If the area column takes 80 pixels and
  // the names need 250, a viewport of 400 stretches the column, while one of 300 gives it 250 and
  // scrolls.
  stretchColumnUnlessCut(this, 1);
}

// Categories are remembered by name, not by row, because rows shift: when the first category loses
// its last item, the second becomes row 0. Without a root the defaults stand, with the root open
// and nothing collapsed.
void DataPackageAllContentsTreeView::saveExpansionState() {
  m_collapsedCategoryNames.clear();
  m_rootExpanded = true;
  QStandardItem *root = m_model->item(0, 0);
  if (!root)
    return;
  m_rootExpanded = isExpanded(root->index());
  for (int i = 0; i < root->rowCount(); ++i) {
    QStandardItem *node = root->child(i, 0);
    if (node && !isExpanded(node->index()))
      m_collapsedCategoryNames << node->text();
  }
}

void DataPackageAllContentsTreeView::restoreExpansionState() {
  QStandardItem *root = m_model->item(0, 0);
  if (!root)
    return;
  setExpanded(root->index(), m_rootExpanded);
  for (int i = 0; i < root->rowCount(); ++i) {
    QStandardItem *node = root->child(i, 0);
    // Only collapsed names are kept, so a category that appears for the first time opens expanded.
    if (node)
      setExpanded(node->index(), !m_collapsedCategoryNames.contains(node->text()));
  }
}

void DataPackageAllContentsTreeView::mousePressEvent(QMouseEvent *event) {
  QTreeView::mousePressEvent(event);
  if (event->buttons() == Qt::RightButton)
    GrabbableScrollAreaMixin::grab();
}

void DataPackageAllContentsTreeView::mouseReleaseEvent(QMouseEvent *event) {
  QTreeView::mouseReleaseEvent(event);
  // At a release buttons() no longer holds the released button, so button() is asked here, unlike
  // in the press and move handlers.
  if (event->button() == Qt::RightButton)
    GrabbableScrollAreaMixin::release();
}

void DataPackageAllContentsTreeView::mouseMoveEvent(QMouseEvent *event) {
  QTreeView::mouseMoveEvent(event);
  if (event->buttons() == Qt::RightButton)
    GrabbableScrollAreaMixin::drag();
}

// A drag is taken in but never allowed to land: the tree only shows.
void DataPackageAllContentsTreeView::dragEnterEvent(QDragEnterEvent *event) { event->accept(); }
void DataPackageAllContentsTreeView::dragMoveEvent(QDragMoveEvent *event) { event->ignore(); }
void DataPackageAllContentsTreeView::dragLeaveEvent(QDragLeaveEvent *event) { event->ignore(); }

} // namespace gui
} // namespace lorb
} // namespace kiv
