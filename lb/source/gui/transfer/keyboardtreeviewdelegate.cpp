/*
 * Paints one fixed progress bar over a cell, the same whatever the index holds; without a widget
 * it uses the application's style.
 */
#include "lb/source/gui/transfer/keyboardtreeviewdelegate.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace kiv {
namespace lorb {
namespace gui {

KeyboardTreeViewDelegate::KeyboardTreeViewDelegate(QWidget *widget)
    : QStyledItemDelegate(widget), m_widget(widget) {}

void KeyboardTreeViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &) const {
  QStyleOptionProgressBar bar;
  // Has to come before the rect is set, because initFrom fills it with the whole widget's
  // rectangle.
  if (m_widget)
    bar.initFrom(m_widget);
  bar.rect = option.rect;
  bar.minimum = Minimum;
  bar.maximum = Maximum;
  bar.progress = Value;
  bar.text = text();
  bar.textVisible = true;
  QStyle *style = m_widget ? m_widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ProgressBar, &bar, painter, m_widget);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
