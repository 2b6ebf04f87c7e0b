/*
 * Locks and unlocks tabs through their enabled flags; no earlier flags are saved, so unlocking
 * enables every tab.
 */
#include "lb/source/gui/maintabwidget.h"

#include "lb/source/gui/fusionstyle.h"

#include <QStyle>
#include <QTabBar>

namespace kiv {
namespace lorb {
namespace gui {

MainTabWidget::MainTabWidget(QWidget *parent) : QTabWidget(parent) {}

MainTabWidget::~MainTabWidget() = default;

void MainTabWidget::applyFusionStyle() {
  setDocumentMode(false);
  if (QStyle *fusion = sharedFusionStyle()) {
    setStyle(fusion);
    // A style set on a widget does not pass to its children, so the tab bar needs its own call.
    tabBar()->setStyle(fusion);
  }
}

void MainTabWidget::disableTabWithoutCurrent() {
  const int current = currentIndex();
  for (int i = 0; i < count(); ++i) {
    if (i != current)
      setTabEnabled(i, false);
  }
}

void MainTabWidget::enableAllTab() {
  for (int i = 0; i < count(); ++i)
    setTabEnabled(i, true);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
