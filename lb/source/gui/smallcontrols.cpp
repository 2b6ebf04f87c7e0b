/*
 * Holds the shared button style and picture scaling, and a button that turns clicks into reload
 * requests.
 */
#include "lb/source/gui/smallcontrols.h"

namespace kiv {
namespace lorb {
namespace gui {

QString toolButtonStyleSheet() {
  return QStringLiteral(
      "QToolButton { background-color: qlineargradient( x1: 0, y1: 0, x2: 0.2, y2: 1, stop: 0 "
      "#F7F7F7, stop: 1 #E7E7E7); color: black; border: 2px solid #191970; border-radius: 3px; } "
      "QToolButton::hover { background-color:white; font: bold; }\n");
}

QPixmap scaledPixmap(const QPixmap &source, double factor) {
  // Truncation makes a width of 25 at factor 0.5 come out as 12, not 13.
  const int w = int(source.width() * factor);
  const int h = int(source.height() * factor);
  return source.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

ReloadButton::ReloadButton(QWidget *parent) : QToolButton(parent) {
  connect(this, &QToolButton::clicked, this, &ReloadButton::request);
}

// As a slot, this lets other code raise the same request without a click.
void ReloadButton::request() { emit requested(); }

} // namespace gui
} // namespace lorb
} // namespace kiv
