#pragma once
// The zone unit of the zone page: one column of controls for one of the
// four zones of a stage setting (PATCH block = zone index): the zone's tone
// and mixer settings, its key, velocity and bend ranges, the controllers
// that act on it, its arpeggio or phrase sequence and its MIDI output.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QPair>
#include <QSet>
#include <functional>

namespace Ui {
class PatchZoneUnitWidget;
}

namespace kiv {
namespace ped {
namespace gui {
struct EditDataSelection;
}
} // namespace ped
namespace ted {
namespace gui {

class PartsSyncButton;
class PatchZoneWidget;

// The area label and the work-memory name of a tone, for a tone button:
// (label, name).
QPair<QString, QString> toneNumberDisplayText(int toneNumber, int workNumber);

// The global tone number of a tone chosen in the edit-data selector: a user
// number follows the current model's preset names of the category; -1 for
// a negative number or a number the model's tone list lacks.
int toneNumberOfSelection(bool preset, int category, int number);

// Runs the edit-data selector on a tone (its buttons restricted by `mode`,
// EditDataSelector::enableCategoryButtons) and gives the choice; false when
// it was cancelled or the keyboard refuses bulk dumps (reported by the
// editor's error signals).
bool chooseTone(EditorWidgetBase *editor, int toneNumber, int mode,
                kiv::ped::gui::EditDataSelection *chosen);

class PatchZoneUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  PatchZoneUnitWidget(int zoneIndex, PatchZoneWidget *page);
  ~PatchZoneUnitWidget() override;

  // The 46 bindings of a zone unit, in binding order (blocks {Unit0}).
  static const BindingRow *bindingRows(int *count);

  void setupParts() override;
  void writeChangedMarks(kiv::ted::data::PsDataContainer *set) override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
  void onPsDataChangeNotified(kiv::ted::data::PsDataContainer *container,
                              const QString &key) override;
  void reloadWidget(EditorPartsMixin *part) override;
  Category psCategory() const override { return Category(2); }

  int zoneIndex() const { return m_zoneIndex; }
  bool isZoneEnabled() const;
  void keyRange(int *low, int *high) const;
  void setKeyRange(int low, int high);
  bool isReturnLevelEnabled() const;
  bool isResonanceReturnLevelEnabled() const { return isReturnLevelEnabled(); }
  PartsSyncButton *syncButton() const { return m_syncButton; }

  // Whether the zone's work tone uses string or damper resonance (read
  // from the keyboard); false, with the communication error shown, when
  // the keyboard does not answer.
  bool toneUsesResonance();

signals:
  void allSyncStateChangeRequired(bool on);
  void part1234Changed(uint part, uint id, QString value);

public slots:
  void setSyncButtonState(bool on);
  void on_mixerKeyRangeLow_currentIndexChanged(int index);
  void on_mixerKeyRangeHi_currentIndexChanged(int index);
  void on_zoneEnable_clicked();
  void on_mixerVeloRangeHi_valueChanged(int value);
  void on_mixerVeloRangeLow_valueChanged(int value);
  void arpggioTargetSelect(const QString &text);
  void onToneSelectClick();
  // Puts a chosen tone into the tone combo box (stored and sent); a number
  // that names no tone of the list selects nothing.
  void onSelectTone(bool preset, int category, int number, const QString &name);
  void onToneComboBoxIndexChanged(const QString &text);
  void copyCurrentPart();
  void pasteCurrentPart();
  void onChangedPsData(kiv::lorb::sysex::PS::Category category, uint id,
                       const kiv::lorb::sysex::BlockNumber &blocks, uint index);

private:
  void setToneNameText(const QString &name);
  void resetAssignedControllers(QWidget *enableSwitch, int item, int count);
  // The value the key or velocity range rule gives the changed control
  // (its own value when the range is in order).
  int keyRangeRuleIndex(const QWidget *changed) const;
  int velocityRangeRuleValue(const QWidget *changed) const;
  // Whether the set is being shown (its container locked), not changed.
  bool showingSet() const;
  // Steps a range end that passed the other end back; true when it did.
  bool stepRangeEnd(QWidget *changed);
  // Shows a stepped end (`show` sets the control); the value the set holds
  // is shown without a write.
  void showSteppedEnd(QWidget *changed, int value, const std::function<void()> &show);

  Ui::PatchZoneUnitWidget *ui;
  PatchZoneWidget *m_zoneWidget;
  int m_zoneIndex;
  PartsSyncButton *m_syncButton = nullptr;
  QSet<QWidget *> m_knobEnables;
  QSet<QWidget *> m_sliderEnables;
  QSet<QWidget *> m_pedalEnables;
};

} // namespace gui
} // namespace ted
} // namespace kiv
