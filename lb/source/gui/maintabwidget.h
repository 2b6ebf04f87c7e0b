#pragma once

#include <QTabWidget>

namespace kiv {
namespace lorb {
namespace gui {

// A plain tab widget that can lock every tab but the current one.
class MainTabWidget : public QTabWidget {
  Q_OBJECT
public:
  explicit MainTabWidget(QWidget *parent = nullptr);
  ~MainTabWidget() override;

  // Document mode off; the widget and its tab bar in one Fusion style.
  void applyFusionStyle();

public slots:
  void disableTabWithoutCurrent();
  void enableAllTab();
};

} // namespace gui
} // namespace lorb
} // namespace kiv
