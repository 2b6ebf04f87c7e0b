/*
 * Moves the layout of a page, with its widgets, between the tab and a window. detachTab() gives
 * the layout to a new DetachableWindow and leaves a placeholder on the page; closing the window
 * runs restoreTab(), which reverses this. detachedWindows is keyed by tab index and tells which
 * pages are out, while placeholderLabels is keyed by window.
 */
#include "lb/source/gui/detachabletabwidget.h"

#include "lb/source/gui/detachablewindow.h"
#include "lb/source/gui/fusionstyle.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace kiv {
namespace lorb {
namespace gui {

namespace {

QList<DetachableTabWidget *> &instanceList() {
  static QList<DetachableTabWidget *> list;
  return list;
}

} // namespace

DetachableTabWidget::DetachableTabWidget(QWidget *parent) : QTabWidget(parent) {
  tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tabBar(), &QWidget::customContextMenuRequested, this,
          &DetachableTabWidget::onPopupMenuRequested);
  if (QStyle *fusion = sharedFusionStyle()) {
    setStyle(fusion);
    tabBar()->setStyle(fusion);
  }
  instanceList().append(this);
}

DetachableTabWidget::~DetachableTabWidget() {
  // A destroyed widget must not stay in the list the main window walks.
  instanceList().removeAll(this);
}

QList<DetachableTabWidget *> DetachableTabWidget::instances() { return instanceList(); }

void DetachableTabWidget::detachTab(int index, bool show) {
  if (detachedWindows.contains(index))
    return;
  QWidget *page = widget(index);
  if (!page)
    return;

  // The window has no parent to delete it; restoreTab() releases it.
  auto *window = new DetachableWindow(nullptr);
  window->setWindowTitle(tabTitles.contains(page) ? tabTitles.value(page) : tabText(index));
  window->setContentLayout(page->layout(), index);
  // The direct connection runs restoreTab() inside the window's closeEvent(), while the window
  // still holds the layout.
  connect(window, &DetachableWindow::closing, this, &DetachableTabWidget::restoreTab,
          Qt::DirectConnection);

  // Must follow setContentLayout(), because Qt refuses a second layout on a page that still has
  // its own.
  auto *placeholder = new QVBoxLayout(page);
  auto *label = new QLabel(tr("Detached."), page);
  placeholder->addWidget(label);
  placeholder->addItem(new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Expanding));

  detachedWindows.insert(index, window);
  placeholderLabels.insert(window, label);

  window->setMinimumSize(minimumSizeHint() + QSize(70, 70));
  emit tabDetached(index, window);
  window->setVisible(show);
}

void DetachableTabWidget::restoreTab(QLayout *layout, int index) {
  if (QWidget *page = widget(index)) {
    // Has to go first: setLayout() does nothing on a page that already has a layout.
    delete page->layout(); // the placeholder layout; its label stays a child of the page
    if (layout)
      page->setLayout(layout); // takes the layout and its widgets back from the window
  }
  DetachableWindow *window = detachedWindows.take(index);
  if (window) {
    if (QLabel *label = placeholderLabels.take(window))
      delete label;
    // Used for one detached period only.
    disconnect(window, nullptr, this, nullptr);
    // The call usually comes from this window's own closeEvent(), so deleting it at once would
    // destroy an object whose handler is still running.
    window->deleteLater();
  }
}

void DetachableTabWidget::onPopupMenuRequested(const QPoint &pos) {
  QMenu menu;
  QAction *detach = menu.addAction(tr("Detach"));
  // This is -1 beside the tabs; detachTab() then finds no page and returns.
  const int index = tabBar()->tabAt(pos);
  if (detachedWindows.contains(index))
    detach->setEnabled(false);
  // exec() runs its own event loop, in which this widget may be destroyed; the guarded pointer
  // turns null then.
  QPointer<DetachableTabWidget> self(this);
  if (menu.exec(QCursor::pos()) == detach && self)
    detachTab(index, true);
}

void DetachableTabWidget::setDetachedWindowVisibles(bool visible) {
  for (DetachableWindow *window : qAsConst(detachedWindows))
    window->setVisible(visible);
}

void DetachableTabWidget::closeDetachedWindows() {
  // Iterates over a copy because each close() leads to restoreTab(), which removes the entry from
  // detachedWindows.
  const QHash<int, DetachableWindow *> windows = detachedWindows;
  for (DetachableWindow *window : windows)
    window->close();
}

QWidget *DetachableTabWidget::pageWidget(int index) const {
  if (DetachableWindow *window = detachedWindows.value(index))
    return window;
  return widget(index);
}

void DetachableTabWidget::setTabTitle(QWidget *page, const QString &title) {
  tabTitles.insert(page, title);
}

QString DetachableTabWidget::tabKey(int index) const {
  return property("ID").toString() + QLatin1Char('-') + tabText(index);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
