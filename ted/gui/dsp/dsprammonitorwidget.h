#pragma once
// The DSP RAM monitor window: seven RAM area units and four FIR table
// units side by side, and the area selector, which fills the address and
// size fields of six area units with the part of each RAM that one named
// area of the DSP's memory map occupies.

#include "ted/gui/framework/editorwidgetbase.h"

#include <QPair>
#include <QString>

namespace Ui {
class DspRamMonitorWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class LookupComboBox;
class DspRamMonitorRamUnitWidget;

// One named area: (start word, word count) in MPRAM, PRAM A, PRAM B, WRAM,
// DRAM and TRAM, in that order.
struct DspRamArea {
  QString name;
  QPair<qint32, qint32> ranges[6];
};
extern const DspRamArea dspRamAreaTable[12];

class DspRamMonitorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit DspRamMonitorWidget(QWidget *parent = nullptr);
  ~DspRamMonitorWidget() override;

  void setupParts() override;
  Category psCategory() const override { return 0; }

  LookupComboBox *areaSelector() const;
  // The area units in the table's column order (MPRAM, PRAM A, PRAM B,
  // WRAM, DRAM, TRAM).
  QList<DspRamMonitorRamUnitWidget *> areaUnits() const;

public slots:
  void changeAreaSelect(int index);

private:
  Ui::DspRamMonitorWidget *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
