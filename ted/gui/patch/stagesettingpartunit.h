#pragma once
// The part unit of a stage setting: one part (a zone, block = part index)
// with its enable switch, tone, fine tune, sends, pan and volume, key and
// bend ranges, octave shift and transpose and the performance controllers
// that act on it.  A sync button ties the unit into its owner's
// synchroniser; an owner without one gets a unit without the button.
//
// The publish variant, inside a publish stage setting editor, shows the
// tone as a button with the tone's area and name that opens the edit-data
// selector, and announces the changes of the first four parts and the
// sending of the first part's tone.

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class PatchPartUnitWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class PartsSyncButton;

class PatchPartUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  PatchPartUnitWidget(int partIndex, QWidget *owner);
  ~PatchPartUnitWidget() override;

  // The 21 bindings of a part unit, in binding order (blocks {Unit0}).
  static const BindingRow *bindingRows(int *count);

  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  Category psCategory() const override { return Category(2); }

  int partIndex() const { return m_partIndex; }
  // Null when the owner has no synchroniser.
  PartsSyncButton *syncButton() const { return m_syncButton; }

signals:
  void part1234Changed(uint part, uint psId, QString value);

public slots:
  void setSyncButtonState(bool on);
  void setPart1DspLineWithoutSend(bool on);
  void setPart1234DataWithoutSend(uint part, uint psId, QString value);

protected slots:
  void copyCurrentPart();
  void pasteCurrentPart();

protected:
  Ui::PatchPartUnitWidget *ui;
  QWidget *m_ownerEditor;
  int m_partIndex;
  PartsSyncButton *m_syncButton = nullptr;
};

class PatchPartUnitWidgetForPublish : public PatchPartUnitWidget {
  Q_OBJECT
public:
  PatchPartUnitWidgetForPublish(int partIndex, QWidget *owner);

  void setupParts() override;
  // Whether the unit shows the publish tone button (its parent was a
  // publish stage setting editor at set-up).
  bool isPublishForm() const { return m_publishForm; }

signals:
  void part1ToneSent();

public slots:
  void setPart1ToneAreaWithoutSend(int tone);
  void onSelectTone(bool isPreset, int category, int number, const QString &name);

private slots:
  void onToneSelectClick();
  void onToneComboBoxIndexChanged(const QString &text);
  void onSentPsData(kiv::lorb::sysex::PS::Category category, uint psId,
                    const kiv::lorb::sysex::BlockNumber &blocks, uint index);
  void onChangedPsData(kiv::lorb::sysex::PS::Category category, uint psId,
                       const kiv::lorb::sysex::BlockNumber &blocks, uint index);

private:
  bool m_publishForm = false;
};

} // namespace gui
} // namespace ted
} // namespace kiv
