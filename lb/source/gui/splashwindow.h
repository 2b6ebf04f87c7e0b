#pragma once

#include <QWidget>

namespace Ui {
class SplashWindow;
}

namespace kiv {
namespace lorb {
namespace gui {

// The frameless start-up window: product icon, title, version and a bar
// that the main window moves while it builds its pages.
class SplashWindow : public QWidget {
  Q_OBJECT
public:
  explicit SplashWindow(QWidget *parent = nullptr);
  ~SplashWindow() override;

  int progressValue() const;

public slots:
  // fraction 0.0 .. 1.0; repaints at once when the bar moves.
  void setProgress(double fraction);

private:
  Ui::SplashWindow *ui;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
