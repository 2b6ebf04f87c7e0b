#pragma once
// The drum sub-editor the wave-convert page can embed: twelve drum
// instrument units side by side, one per key of the octave that one of
// eleven page buttons (C-1..B-1 up to C9..G9) chooses, sharing one part
// synchroniser that copies an item of one key to the same item of other
// keys.

#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/usertone/timbreeditorwidgetforpublishmixin.h"

#include <QList>

namespace Ui {
class DrumEditorWidgetForPublish;
}

namespace kiv {
namespace ted {
namespace gui {

class DrumEditorUnitWidgetForPublish;

// Copies a change of one key's item to the same item of the other keys (the
// key, the first block number, is dropped from the key); a coarse tune dial
// and a fine tune dial edit the same item but never reach each other.
class DrumPartsSynchronizer : public PartsSynchronizer {
  Q_OBJECT
public:
  using PartsSynchronizer::PartsSynchronizer;
  // A unit the shown page leaves hidden (past key 127) still stands on the
  // key of the page it showed last; a change on the shown page never
  // reaches it, whatever its sync button says.
  bool excludesTarget(EditorPartsMixin *origin, EditorPartsMixin *target) const override;
  bool skipsTarget(EditorPartsMixin *origin, EditorPartsMixin *target) const override;
};

class DrumEditorWidgetForPublish : public EditorWidgetBase,
                                   public TimbreEditorWidgetForPublishMixin {
  Q_OBJECT
  Q_INTERFACES(kiv::ted::gui::TimbreEditorWidgetForPublishMixin)
public:
  static constexpr int UnitCount = 12;
  static constexpr int PageCount = 11;
  // The style sheets of the shown page's button and of the others.
  static const QString &selectedPageButtonStyle();
  static const QString &pageButtonStyle();

  explicit DrumEditorWidgetForPublish(QWidget *parent = nullptr);
  ~DrumEditorWidgetForPublish() override;

  Ui::DrumEditorWidgetForPublish *form() const { return ui; }
  int currentPage() const { return m_currentPage; }
  QList<DrumEditorUnitWidgetForPublish *> drumUnits() const { return m_units; }

  void setupParts() override;
  void adaptToParameterEditor() override;
  Category psCategory() const override { return Category(6); }
  QList<EditorWidgetBase *> editorUnits() const override;
  void attachToHostEditor(ToneEditorWidgetForPublish *host) override;

  // Every unit opens or closes that envelope area; the unit row refits.
  void togglePitchEnvelopeAreas();
  void toggleFilterEnvelopeAreas();
  void toggleAmpEnvelopeAreas();
  void refitUnitArea();

public slots:
  // Shows page `page` (0..10): units 0..11 on keys 12 x page + 0..11, the
  // units past key 127 hidden.
  void changeInstNumber(int page);
  void setDetachedWindowVisibles(bool visible) override;
  void resetWidgetTabPosition() override;

private:
  void assignUnitKeys();

  Ui::DrumEditorWidgetForPublish *ui;
  // Starts on the first page, the one setupParts shows.
  int m_currentPage = 0;
  QList<DrumEditorUnitWidgetForPublish *> m_units;
};

} // namespace gui
} // namespace ted
} // namespace kiv
