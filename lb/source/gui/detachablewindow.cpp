#include "lb/source/gui/detachablewindow.h"

#include "lb/source/gui/fusionstyle.h"
#include "lb/source/gui/modelappearance.h"

#include <QCloseEvent>
#include <QLayout>
#include <QStyle>

namespace kiv {
namespace lorb {
namespace gui {

DetachableWindow::DetachableWindow(QWidget *parent) : QWidget(parent, Qt::Window) {}

DetachableWindow::~DetachableWindow() = default;

void DetachableWindow::setContentLayout(QLayout *layout, int tabIndex) {
  m_layout = layout;
  m_tabIndex = tabIndex;
  if (layout)
    setLayout(layout); // takes it, and its widgets, from the page
  if (QStyle *fusion = sharedFusionStyle())
    setStyle(fusion);
  setStyleSheet(ModelAppearance::currentModelStyleSheet(QStringLiteral("QGroupBox")));
}

void DetachableWindow::closeEvent(QCloseEvent *event) {
  emit closing(m_layout, m_tabIndex);
  QWidget::closeEvent(event);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
