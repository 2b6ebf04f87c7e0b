#include "lb/source/gui/detachablewindow.h"

#include "lb/source/gui/fusionstyle.h"

#include <QCloseEvent>
#include <QLayout>
#include <QStringList>
#include <QStyle>

namespace kiv {
namespace lorb {
namespace gui {

DetachableWindow::DetachableWindow(QWidget *parent) : QWidget(parent, Qt::Window) {}

DetachableWindow::~DetachableWindow() = default;

void DetachableWindow::setContentLayout(QLayout *layout, int tabIndex) {
  m_layout = layout;
  m_tabIndex = tabIndex;
  // The page's widgets leave the widgets above the page, and with them the
  // style sheets those give them: the window takes those sheets (outermost
  // first, so the nearer ones win as they did), and the page looks as it
  // did in its tab.  A screen hosted with the model's group-box look keeps
  // it; a form without one does not gain it.
  QStringList sheets;
  for (QWidget *w = layout ? layout->parentWidget() : nullptr; w; w = w->parentWidget())
    if (!w->styleSheet().isEmpty())
      sheets.prepend(w->styleSheet());
  if (layout)
    setLayout(layout); // takes it, and its widgets, from the page
  if (QStyle *fusion = sharedFusionStyle())
    setStyle(fusion);
  setStyleSheet(sheets.join(QLatin1Char('\n')));
}

void DetachableWindow::closeEvent(QCloseEvent *event) {
  emit closing(m_layout, m_tabIndex);
  QWidget::closeEvent(event);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
