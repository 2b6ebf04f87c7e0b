#pragma once
// Small widgets and helpers shared by the main window's pages.

#include <QPixmap>
#include <QString>
#include <QToolButton>

namespace kiv {
namespace lorb {
namespace gui {

// The style sheet of the tool buttons of the data pages and the phrase
// converter: a light gradient with a dark-blue border, bold on hover.
QString toolButtonStyleSheet();

// source scaled by factor (width and height truncated), aspect ratio kept,
// smooth; the drag pictures use it.
QPixmap scaledPixmap(const QPixmap &source, double factor);

// A tool button that reports a click as a reload request.
class ReloadButton : public QToolButton {
  Q_OBJECT
public:
  explicit ReloadButton(QWidget *parent = nullptr);

signals:
  void requested();

public slots:
  void request();
};

} // namespace gui
} // namespace lorb
} // namespace kiv
