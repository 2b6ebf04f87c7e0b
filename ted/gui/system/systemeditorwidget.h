#pragma once
// The editor screen of the keyboard's SYSTEM parameter set.  It holds no
// parameter controls of its own: it opens the two developer memory tools,
// the DSP RAM monitor and the resonator RAM monitor, which live as separate
// windows sharing the screen's container.  Each button opens its window
// and stays disabled while the window is shown.

#include "ted/gui/framework/editorwidgetbase.h"

class QPushButton;

namespace kiv {
namespace ted {
namespace gui {

class DspRamMonitorWidget;
class ResoRamMonitorWidget;

class SystemEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit SystemEditorWidget(QWidget *parent = nullptr);
  ~SystemEditorWidget() override;

  void setupParts() override;
  Category psCategory() const override { return 0; }

  DspRamMonitorWidget *dspRamMonitorWindow() const { return dspRamMonitor; }
  ResoRamMonitorWidget *resoRamMonitorWindow() const { return resoRamMonitor; }

private slots:
  void on_dspRamMonitorButton_clicked();
  void on_resoRamMonitorButton_clicked();

private:
  DspRamMonitorWidget *dspRamMonitor;
  ResoRamMonitorWidget *resoRamMonitor;
  QPushButton *m_dspButton;
  QPushButton *m_resoButton;
};

} // namespace gui
} // namespace ted
} // namespace kiv
