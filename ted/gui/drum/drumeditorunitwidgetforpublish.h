#pragma once
// One drum instrument (the settings of one key of a drum set) in the drum
// sub-editor: instrument, note-off mode, assign group, effect switch and
// sends, pitch (coarse and fine, a two-point envelope), filter and amp
// (each with a four-point envelope), each envelope in an area that opens
// and closes on all units together, and a sync button.  The drum
// sub-editor builds twelve units and moves them from key to key.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QStringList>

namespace Ui {
class DrumEditorUnitWidgetForPublish;
}

namespace kiv {
namespace ted {
namespace gui {

class DrumEditorWidgetForPublish;
class PartsSyncButton;

class DrumEditorUnitWidgetForPublish : public EditorWidgetBase {
  Q_OBJECT
public:
  static constexpr int PitchEnvelopeHeight = 200;
  static constexpr int FilterEnvelopeHeight = 300;
  static constexpr int AmpEnvelopeHeight = 300;

  // `index` is the unit's place (0..11) and its first key; `parent` is the
  // drum sub-editor that owns it (any other parent: the unit stands alone).
  DrumEditorUnitWidgetForPublish(int index, QWidget *parent = nullptr);
  ~DrumEditorUnitWidgetForPublish() override;

  // The unit's 26 bindings, in registration order; Unit0 is the key.
  static const BindingRow *unitRows(int *count);
  BindContext bindingContext() const;

  int instNumber() const { return m_instNumber; }
  // Moves the unit to another key (0..127): the bindings follow under the
  // container's lock (nothing written), the unit shows the key's values and
  // takes the key's note name as its title.
  void setInstNumber(int key);

  void togglePitchEnvelopeArea();
  void toggleFilterEnvelopeArea();
  void toggleAmpEnvelopeArea();

  int envelopeStepValue(int point, int kind, bool level) const override;
  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return Category(6); }
  virtual void registerInstrumentNames();

  // The process-wide instrument names, read once from the current model's
  // "DrumInsts.txt".
  static QStringList instrumentNames();
  PartsSyncButton *syncButton() const { return m_syncButton; }

public slots:
  void on_pitchEnvelopeButton_clicked();
  void on_filterEnvelopeButton_clicked();
  void on_ampEnvelopeButton_clicked();

private:
  // Prepares a memory-patch model for a new instrument; false (and the
  // communication error requested) when the keyboard is not the model in
  // use or does not reach UI mode 2.
  bool prepareInstrumentSelection(int key);
  void toggleArea(QWidget *area, QWidget *button, int openHeight, QWidget *group,
                  QWidget *section);
  int halvedValue(uint id, const BlockNumber &blocks) const;

  DrumEditorWidgetForPublish *m_owner;
  Ui::DrumEditorUnitWidgetForPublish *ui;
  int m_instNumber;
  QStringList m_noteNames;
  PartsSyncButton *m_syncButton = nullptr;
};

} // namespace gui
} // namespace ted
} // namespace kiv
