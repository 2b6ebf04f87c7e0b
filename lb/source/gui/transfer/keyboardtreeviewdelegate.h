#pragma once
// A cell painter for the keyboard area list that draws a progress bar over
// the cell in the list's style.  The list does not install it.

#include <QStyledItemDelegate>

namespace kiv {
namespace lorb {
namespace gui {

class KeyboardTreeViewDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  // The bar the cell shows.
  static constexpr int Minimum = 0;
  static constexpr int Maximum = 100;
  static constexpr int Value = 35;
  static QString text() { return QStringLiteral("test"); }

  // widget: the list whose style draws the bar (also the parent).
  explicit KeyboardTreeViewDelegate(QWidget *widget);

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override;

private:
  QWidget *m_widget;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
