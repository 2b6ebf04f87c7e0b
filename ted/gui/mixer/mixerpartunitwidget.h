#pragma once
// One strip of the mixer: the controls of one part of a stage setting
// (PATCH block = part index, 0..47), its sync button, and the tone button
// that shows the part's tone and opens the tone selection.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class MixerPartUnitWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class PartsSyncButton;

class MixerPartUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  MixerPartUnitWidget(int partIndex, QWidget *parent = nullptr);
  ~MixerPartUnitWidget() override;

  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
  void onPsDataChangeNotified(PsDataContainer *container, const QString &key) override;
  Category psCategory() const override;

  // The strip's bound controls, in binding order (blocks {Unit0} = part).
  static const BindingRow *bindingTable(int *count);

  int partIndex() const { return m_partIndex; }
  bool isReturnLevelEnabled() const;
  bool toneUsesResonance();
  void setToneNameText(const QString &name);
  void selectTone(int memoryType, int category, int number);
  Ui::MixerPartUnitWidget *form() const { return ui; }
  PartsSyncButton *syncButton() const { return m_syncButton; }

signals:
  void part1234Changed(uint part, uint item, QString value);

public slots:
  void setSyncButtonState(bool on);
  void setPart1ToneAreaWithoutSend(int index);
  void setPart1DspLineWithoutSend(bool on);
  void setPart1234DataWithoutSend(uint part, uint item, QString value);
  void onToneSelectClicked();
  void setToneNameTextFromToneComboBoxText(QString text);
  void onChangedPsData(kiv::lorb::sysex::PS::Category category, uint item,
                       kiv::lorb::sysex::BlockNumber blocks, uint index);

private:
  QString controlKey(QWidget *control) const;
  void toneChangedElsewhere(PsDataContainer *source, const QString &key);

  Ui::MixerPartUnitWidget *ui;
  const int m_partIndex;
  QWidget *m_parentEditor;
  PartsSyncButton *m_syncButton = nullptr;
};

} // namespace gui
} // namespace ted
} // namespace kiv
