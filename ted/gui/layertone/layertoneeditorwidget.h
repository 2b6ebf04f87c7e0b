#pragma once
// The developer editor screen of one layer tone (LAYERTONE): the settings of
// the whole tone (volume, detune, pitch locks, the two LFOs), the
// "Init By Wave" switch and six oscillator units side by side.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/partssynchronizer.h"

#include <QHash>
#include <QStringList>

class QLayout;
class QTabWidget;

namespace Ui {
class LayerToneEditorWidget;
}

namespace kiv {
class IlluminatedSwitchButton;
namespace lorb {
namespace gui {
class DetachableTabWidget;
}
} // namespace lorb
namespace ted {
namespace gui {

class LayerToneOscUnitWidget;

// The split list: one line per split, tab-separated fields "UI number",
// "name", "split number".  Lines with fewer than three fields are skipped.
struct LayerToneSplitList {
  QStringList names;
  QList<uint> uiNumbers;
  QHash<uint, uint> splitNumberOfUiNumber;

  static LayerToneSplitList parse(const QByteArray &text);
};

// The layer tone's part synchroniser: a change spreads to the same item of
// the other oscillators of a group; an envelope level or time keeps its step
// (the step stays in the key), so a step change reaches only that step.
class LayerTonePartsSynchronizer : public PartsSynchronizer {
  Q_OBJECT
public:
  using PartsSynchronizer::PartsSynchronizer;
  bool skipsTarget(EditorPartsMixin *, EditorPartsMixin *) const override { return false; }
  QString keyWithoutBlocks(const QString &key) const override;
};

class LayerToneEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit LayerToneEditorWidget(QWidget *parent = nullptr);
  ~LayerToneEditorWidget() override;

  static QVector<BindingRow> toneRows();
  // The process-wide split list, read once from ":/520/LayerToneSplits.txt".
  static const LayerToneSplitList &splitList();

  void refreshDisplay() override {}
  void setupParts() override;
  QList<EditorWidgetBase *> editorUnits() const override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::LAYERTONE; }

  virtual bool isInitByWave() const;
  virtual void setInitByWave(bool on);
  virtual void registerSplitLists();
  // A plain oscillator unit (parent: this screen), a horizontal row on
  // `parent`, and the add of a unit to such a row with `stretch`.  A variant
  // of the screen replaces them; setupParts does not call them, it builds
  // the row of six units itself.
  virtual LayerToneOscUnitWidget *createOscUnit(int oscillator);
  virtual QLayout *createOscUnitLayout(QWidget *parent);
  virtual void addOscUnitToLayout(QLayout *layout, QWidget *unit, int stretch);

  void togglePitchEnvelopes();
  void toggleFilterEnvelopes();
  void toggleAmpEnvelopes();

public slots:
  void resetWidgetTabPosition();
  void on_overrideFromSplit_clicked();

private:
  template <class F> void toggleAll(F f);
  // Tells the keyboard (SPEC_INIT_BY_WAVE, work memory) whether a new split
  // refills the oscillator; nothing while the switch is not shown.
  void writeInitByWave(bool on);

  Ui::LayerToneEditorWidget *ui;
  QList<EditorWidgetBase *> m_units;
  kiv::lorb::gui::DetachableTabWidget *m_tabs = nullptr;
  QWidget *m_unitRow = nullptr;
  kiv::IlluminatedSwitchButton *m_initByWave = nullptr;
};

} // namespace gui
} // namespace ted
} // namespace kiv
