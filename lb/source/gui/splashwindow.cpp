#include "lb/source/gui/splashwindow.h"

#include "lb/source/etc/productinfo.h"
#include "lb/source/gui/fusionstyle.h"
#include "lb/source/gui/modelappearance.h"
#include "ui_splashwindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

namespace kiv {
namespace lorb {
namespace gui {

SplashWindow::SplashWindow(QWidget *parent) : QWidget(parent), ui(new Ui::SplashWindow) {
  ui->setupUi(this);
  if (QStyle *fusion = sharedFusionStyle())
    ui->progressBar->setStyle(fusion);
  // A top-level window of its own although it has a parent.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setProgress(0.0);

  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    move(area.center().x() - frame.width() / 2, area.center().y() - frame.height() / 2);
  }

  // The first known model: the current one is not chosen yet at this point.
  const QString iconPath = ModelAppearance::firstModelWindowIconPath();
  if (!iconPath.isEmpty())
    ui->icon->setPixmap(QPixmap(iconPath));
  ui->name->setText(etc::productTitle());
  ui->version->setText(QStringLiteral("Version ") + etc::productVersion());
}

SplashWindow::~SplashWindow() { delete ui; }

int SplashWindow::progressValue() const { return ui->progressBar->value(); }

void SplashWindow::setProgress(double fraction) {
  const int value = static_cast<int>(fraction * ui->progressBar->maximum());
  // A step that leaves the bar where it is shows nothing new: no round of
  // the event loop for it (the start-up reports several such steps).
  if (value == ui->progressBar->value())
    return;
  ui->progressBar->setValue(value);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
