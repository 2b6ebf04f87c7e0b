#pragma once
// The mixer: one strip for each of the 48 parts of a stage setting side by
// side in a scrolling area, the master strip beside them, and a
// synchroniser that copies a part's change to the other synchronised parts.
// Parts 1 to 4 talk to a host through the FromExternal / FromInternal
// signals (part index, item id, value text).

#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/partssynchronizer.h"

namespace Ui {
class MixerEditorWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class MixerEditorWidget;
class MixerMasterUnitWidget;
class MixerPartUnitWidget;

class MixerPartsSynchronizer : public PartsSynchronizer {
  Q_OBJECT
public:
  MixerPartsSynchronizer(kiv::ted::data::PsDataContainer *container, MixerEditorWidget *owner);
  bool groupKey(EditorPartsMixin *origin, EditorPartsMixin *other) const override;

private:
  MixerEditorWidget *m_owner;
};

class MixerEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  static constexpr int PartCount = 48;

  explicit MixerEditorWidget(QWidget *parent = nullptr);
  ~MixerEditorWidget() override;

  void setupParts() override;
  QSet<QString> localKeys() const override;
  Category psCategory() const override;

  bool isPartReturnLevelEnabled(int partIndex) const;
  QList<MixerPartUnitWidget *> partUnits() const { return m_parts; }
  MixerMasterUnitWidget *masterUnit() const { return m_master; }
  Ui::MixerEditorWidget *form() const { return ui; }

signals:
  void part1ToneAreaChangedFromExternal(int index);
  void part1DspLineChangedFromExternal(bool on);
  void part1234ChangedFromInternal(uint part, uint item, QString value);
  void part1234ChangedFromExternal(uint part, uint item, QString value);

public slots:
  void setAllPartSyncButtonState(bool on);

private:
  Ui::MixerEditorWidget *ui;
  QList<MixerPartUnitWidget *> m_parts;
  MixerMasterUnitWidget *m_master = nullptr;
};

} // namespace gui
} // namespace ted
} // namespace kiv
