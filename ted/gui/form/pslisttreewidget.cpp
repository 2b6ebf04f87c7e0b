#include "ted/gui/form/pslisttreewidget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionHeader>

namespace kiv {
namespace ted {
namespace gui {

PsListTreeWidget::PsListTreeWidget(QWidget *parent) : QTreeWidget(parent) {
  header()->setSectionsMovable(false);
}

void PsListTreeWidget::mouseMoveEvent(QMouseEvent *) {}

void PsListTreeWidget::mousePressEvent(QMouseEvent *event) {
  // A press whose release never came (the window lost the mouse) ends here.
  tellHeldCurrentRowMove();
  // Only the left button holds the row's change back until its release;
  // another button's release goes to the menu it brings or the window.
  m_buttonHeld = event->button() == Qt::LeftButton;
  QTreeWidget::mousePressEvent(event);
}

bool PsListTreeWidget::event(QEvent *event) {
  // The window lost the pointer or the list went away while the button was
  // down: no release comes, the row's change is told now.
  if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
    tellHeldCurrentRowMove();
  return QTreeWidget::event(event);
}

bool PsListTreeWidget::viewportEvent(QEvent *event) {
  // A menu opened over the list takes the release.
  if (event->type() == QEvent::ContextMenu)
    tellHeldCurrentRowMove();
  return QTreeWidget::viewportEvent(event);
}

void PsListTreeWidget::mouseReleaseEvent(QMouseEvent *event) {
  // The press made the row current; the press or the release selects it.
  QTreeWidget::mouseReleaseEvent(event);
  tellHeldCurrentRowMove();
}

void PsListTreeWidget::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  QTreeWidget::currentChanged(current, previous);
  if (m_buttonHeld) {
    m_currentMoveHeld = true;
    return;
  }
  keepCurrentRowSelected(true);
  emit currentRowMoved();
}

void PsListTreeWidget::keyPressEvent(QKeyEvent *event) {
  QTreeWidget::keyPressEvent(event);
  // Ctrl+Space takes the current row out of the selection.  (Looked at
  // once the key is handled: the selection's change is told to the rows
  // in turn, and a change made while it is told would reach them out of
  // order.  A click is looked at once its button is let go.)
  keepCurrentRowSelected(false);
}

void PsListTreeWidget::keepCurrentRowSelected(bool moved) {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !selectionModel() || selectionModel()->isRowSelected(current.row(), current.parent()))
    return;
  selectionModel()->select(current, (moved ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                                        QItemSelectionModel::Rows);
}

void PsListTreeWidget::tellHeldCurrentRowMove() {
  const bool held = m_buttonHeld;
  m_buttonHeld = false;
  if (held)
    keepCurrentRowSelected(false);
  if (!m_currentMoveHeld)
    return;
  m_currentMoveHeld = false;
  emit currentRowMoved();
}

int PsListTreeWidget::headerTextWidth(int column) const {
  QStyleOptionHeader option;
  option.initFrom(header());
  option.section = column;
  option.text = headerItem() ? headerItem()->text(column) : QString();
  option.fontMetrics = header()->fontMetrics();
  return header()->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header()).width();
}

void PsListTreeWidget::reloadItems(const QStringList &names,
                                   const QHash<QString, bool> &highlights) {
  setUpdatesEnabled(false);
  clear();
  QList<QTreeWidgetItem *> rows;
  rows.reserve(names.size());
  for (int i = 0; i < names.size(); ++i) {
    auto *item = new QTreeWidgetItem;
    item->setText(0, QString::number(i));
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(1, names.at(i));
    const auto h = highlights.constFind(names.at(i));
    if (h != highlights.constEnd())
      setItemHighlighted(item, h.value());
    rows.append(item);
  }
  addTopLevelItems(rows);
  const int digits = QString::number(qMax(1, names.size())).size();
  header()->setSectionResizeMode(0, QHeaderView::Fixed);
  header()->setSectionResizeMode(1, QHeaderView::Interactive);
  // The numbers' width, but never narrower than the header needs to show
  // its text ("No") whole.
  const int width = qMax((digits + 1) * QFontMetrics(font()).horizontalAdvance(QLatin1Char('8')),
                         headerTextWidth(0));
  // The style's smallest section would widen a short number column.
  header()->setMinimumSectionSize(qMin(header()->minimumSectionSize(), width));
  setColumnWidth(0, width);
  setUpdatesEnabled(true);
}

void PsListTreeWidget::setItemHighlighted(QTreeWidgetItem *item, bool highlighted) {
  if (!item)
    return;
  const QTreeWidgetItem plain;
  for (int c = 0; c < qMax(1, columnCount()); ++c) {
    if (highlighted) {
      item->setBackground(c, QBrush(Qt::yellow, Qt::SolidPattern));
    } else {
      item->setBackground(c, plain.background(0));
      item->setForeground(c, plain.foreground(0));
    }
  }
}

bool PsListTreeWidget::isItemHighlighted(const QTreeWidgetItem *item) const {
  return item && item->background(1).style() == Qt::SolidPattern &&
         item->background(1).color() == QColor(Qt::yellow);
}

int PsListTreeWidget::setItemHighlightedByName(const QString &name, bool highlighted) {
  int n = 0;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = topLevelItem(i);
    if (item->text(1) == name) {
      setItemHighlighted(item, highlighted);
      ++n;
    }
  }
  return n;
}

void PsListTreeWidget::changeItemVisibleByName(const QString &text) {
  const QString needle = text.toLower();
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = topLevelItem(i);
    item->setHidden(!item->text(1).toLower().contains(needle));
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv
