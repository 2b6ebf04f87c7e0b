/*
 * Shows one please-wait window while long work holds the GUI thread. Constructors raise a shared
 * count and destructors lower it; an object builds the window only if it finds itself the first
 * and suppression off. showNow() then sets the busy flag and paints the window, and the destructor
 * that brings the count back to zero clears the flag.
 */
#include "lb/source/gui/waitingnotifierwindow.h"

#include "ui_waitingnotifierwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QScreen>

namespace kiv {
namespace lorb {
namespace gui {

namespace {

QMutex g_nestingMutex; // guards g_nestingCount and g_suppressed
int g_nestingCount = 0;
bool g_suppressed = false;
bool g_showing = false; // GUI thread only

std::function<void(bool)> &busyHandler() {
  static std::function<void(bool)> h;
  return h;
}

void setBusy(bool busy) {
  // Calls a copy, so a handler that installs another one does not destroy the function while it
  // runs.
  const std::function<void(bool)> h = busyHandler();
  if (h)
    h(busy);
}

} // namespace

WaitingNotifierWindow::WaitingNotifierWindow(QWidget *parent)
    : QDialog(parent), ui(new Ui::WaitingNotifierWindow) {
  g_nestingMutex.lock();
  ++g_nestingCount;
  // A hidden object has been counted too, since its destructor lowers the count regardless. It
  // leaves m_shownInstance false, which turns its showNow() into a no-op.
  if (g_nestingCount > 1 || g_suppressed) {
    hide();
    g_nestingMutex.unlock();
    return;
  }
  g_nestingMutex.unlock();

  m_shownInstance = true;
  ui->setupUi(this);
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // For an area of 1920 x 1040 at the origin, center() is (959, 519), so a 300 x 100 frame goes
    // to (809, 469).
    move(area.center().x() - frame.width() / 2, area.center().y() - frame.height() / 2);
  }
  setWindowModality(Qt::ApplicationModal);
  setModal(true);
  setWindowOpacity(0.9);
}

WaitingNotifierWindow::~WaitingNotifierWindow() {
  close();
  delete ui;
  ui = nullptr;

  g_nestingMutex.lock();
  --g_nestingCount;
  if (g_nestingCount == 0) {
    // Unlock before processing events: a handler run from there may create
    // and end another please-wait window.
    g_nestingMutex.unlock();
    // User input that showNow() left queued is handled here, before the busy flag is cleared.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    setBusy(false);
  } else {
    g_nestingMutex.unlock();
  }
}

void WaitingNotifierWindow::showNow() {
  if (!m_shownInstance)
    return;
  setBusy(true);
  g_showing = true;
  show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitingNotifierWindow::closeEvent(QCloseEvent *event) {
  // Accept as QWidget does (QDialog would turn the close into a reject).
  QWidget::closeEvent(event);
  g_showing = false;
}

void WaitingNotifierWindow::setSuppressed(bool suppressed) {
  QMutexLocker lock(&g_nestingMutex);
  g_suppressed = suppressed;
}

bool WaitingNotifierWindow::isShowing() { return g_showing; }

int WaitingNotifierWindow::nestingCount() {
  QMutexLocker lock(&g_nestingMutex);
  return g_nestingCount;
}

void WaitingNotifierWindow::setBusyHandler(std::function<void(bool)> handler) {
  busyHandler() = std::move(handler);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
