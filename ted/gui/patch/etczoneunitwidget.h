#pragma once
// The compact zone page of a stage setting: four zone units one above the
// other, each one row of one zone's settings (PATCH block = zone index):
// the zone switch, key and bend ranges, octave shift, transpose and the
// switches that let the keyboard's controllers act on the zone.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class PatchEtcZoneUnitWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class PatchEtcZoneUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  PatchEtcZoneUnitWidget(int zoneIndex, QWidget *parent = nullptr);
  ~PatchEtcZoneUnitWidget() override;

  // The 14 bindings of a zone unit, in binding order (blocks {Unit0}).
  static const BindingRow *bindingRows(int *count);

  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  QString fallbackValue(EditorPartsMixin *part) override;
  Category psCategory() const override { return Category(2); }

  int zoneIndex() const { return m_zoneIndex; }

private:
  Ui::PatchEtcZoneUnitWidget *ui;
  const int m_zoneIndex;
};

// Holds the four zone units, zone 1 at the top.
class PatchEtcZoneUnitContainerWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PatchEtcZoneUnitContainerWidget(QWidget *parent = nullptr);
  ~PatchEtcZoneUnitContainerWidget() override;

  void setupParts() override;
  Category psCategory() const override { return Category(2); }

  // The units in zone order (empty before setupParts).
  QList<PatchEtcZoneUnitWidget *> zoneUnits() const;
};

} // namespace gui
} // namespace ted
} // namespace kiv
