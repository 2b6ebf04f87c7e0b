#pragma once
// The screen of a TONE set: its name, the timbres it sounds on key-on and
// key-off, the windows of the eight split-parameter offset envelopes, the
// extension table and the acoustic-simulator settings; the tone sub-panel
// beside them edits the rest of the set.
//
// Two conveniences talk to the keyboard directly: the sync part keeps one
// part of the keyboard's work patch playing the tone being edited, and "Send
// Data to Work Data" mirrors every value sent for the tone into work tone 0.

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QList>

class QComboBox;
class QLineEdit;

namespace Ui {
class ToneEditorWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class EnvelopeEditorWidget;
class ToneEditorWidgetSub;

class ToneEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit ToneEditorWidget(QWidget *parent = nullptr);
  ~ToneEditorWidget() override;

  void refreshDisplay() override;
  void setupParts() override;
  void reloadFromPsData() override;
  void writeChangedMarks(kiv::ted::data::PsDataContainer *set) override;
  void setPsDataContainer(PsDataContainer *container) override;
  void adaptToParameterEditor() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return Category(3); }

  // The 22 bound controls in the order they are bound (not the form's).
  static const BindingRow *bindingRows(int *count);

  // The PATCH_PART_TONE_NUM value that makes a part play set `number` of
  // memory type `memoryType`: the number counted over all TONE areas
  // (PRESET, USER, PRESET2, WORK); any other memory type gives the number.
  static int toneNumberOfSet(int memoryType, int number);

  // The envelope windows in the order KFF, TVA, TVF, pitch, then the same
  // four of key-off.
  QList<EnvelopeEditorWidget *> envelopeEditors() const { return m_envelopes; }
  // The tone sub-panel in the "Publish Parameter" place (null before set-up).
  ToneEditorWidgetSub *toneSubPanel() const { return m_subPanel; }

  QLineEdit *nameEdit() const;

public slots:
  virtual void reloadKeyOnTimbreNumberWidget(const QString &typeText);
  virtual void reloadKeyOffTimbreNumberWidget(const QString &typeText);

signals:
  void dspLineSelectChanged(bool viaDsp);
  void parameterChanged(uint psId, QString value);

private slots:
  void saveSyncPart(int index);
  int loadSyncPart();
  void onPsDataChanged(kiv::lorb::sysex::PS::Category category, uint psId,
                       kiv::lorb::sysex::BlockNumber block, uint index);
  void syncDataToWork(kiv::lorb::sysex::PS::Category category, uint psId,
                      kiv::lorb::sysex::BlockNumber block, uint index);

private:
  void reloadTimbreNumberWidget(uint numberItem, EditorPartsMixin *numberBox,
                                const QString &typeText);

  struct Timbre {
    uint typeItem;
    uint numberItem;
    QComboBox *typeBox;
    EditorPartsMixin *numberBox;
  };
  QList<Timbre> timbres() const;
  void timbreTypeChanged(uint typeItem);
  bool timbreNumberUnder(uint typeItem, const QString &typeText, uint numberItem,
                         const QString &numberText, int *number) const;
  void settleTimbreNumbers();

  Ui::ToneEditorWidget *ui;
  QList<EnvelopeEditorWidget *> m_envelopes;
  ToneEditorWidgetSub *m_subPanel = nullptr;
  // The timbre numbers wait to follow their types at the end of the step.
  bool m_settleQueued = false;
};

} // namespace gui
} // namespace ted
} // namespace kiv
