#pragma once
// The editor unit of one oscillator (0..5) of a layer tone: on/off, split,
// start trigger, DSP and sends, velocity and key ranges, pitch, filter and
// amp sections, each with its envelope dials and a small envelope graph.
// Its controls are bound by one table of rows (oscRows); every value lives
// in the shared LAYERTONE container.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QVector>

namespace Ui {
class LayerToneOscUnitWidget;
}

namespace kiv {
namespace ted {
namespace data {
class PsDataContainer;
}
namespace gui {

class PartsSyncButton;
class LayerToneEditorWidget;

class LayerToneOscUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  LayerToneOscUnitWidget(int oscillator, QWidget *parent = nullptr);
  ~LayerToneOscUnitWidget() override;

  // The unit's rows in registration order (68 rows) and the context that
  // binds them to this oscillator.
  static QVector<BindingRow> oscRows();
  BindContext bindingContext() const;
  int oscillator() const { return m_oscillator; }
  // The layer tone editor the unit stands in, or null for a unit alone.
  LayerToneEditorWidget *owningEditor() const;

  int envelopeStepValue(int step, int kind, bool level) const override;
  void setupParts() override;
  void reloadSpecialListItems() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::LAYERTONE; }
  virtual int oscUnitKind() const { return 1; }

  // Fills the oscillator's filter, pitch, pan, volume and envelopes from a
  // split parameter set (category SPLIT), one item at a time with sending.
  void initFromSplit(const kiv::ted::data::PsDataContainer *split);

  void togglePitchEnvelopePanel();
  void toggleFilterEnvelopePanel();
  void toggleAmpEnvelopePanel();

public slots:
  void setSyncButtonState(bool on);
  int TransLayerTonePitchPsLevel(int value);
  // The oscillator's items into the copy buffer; the buffered oscillator
  // into this one (whatever oscillator it came from).
  void copyOscBlock();
  void pasteOscBlock();
  void onChangedPsData(kiv::lorb::sysex::PS::Category category, uint psId,
                       kiv::lorb::sysex::BlockNumber blocks, uint index);
  void renewChangedPsData();

private:
  // A move of one end of an ordered pair past the other is put back to
  // `shownAfter` (the text the control shows at the other end).  When that
  // is the value the set holds for the control, the move is refused: the
  // control shows the set again and nothing is written, sent or recorded.
  // Whether it refused.
  bool refuseMoveBack(QWidget *changed, const QString &shownAfter);
  // The candidate lists of the ordered pairs' boxes show the entries the
  // pair's rule would not keep greyed.
  void showPairRulesInCandidates();
  void togglePanel(QWidget *panel, QAbstractButton *button, int height, QWidget *group,
                   QWidget *section);

  // The copy-buffer entries of one oscillator, in copy and paste order:
  // (entry name, step or -1 for the single-block items, key pattern).
  struct CopyEntry {
    QString name;
    int step;
    QString pattern;
  };
  static QVector<CopyEntry> copyEntries();

  ::Ui::LayerToneOscUnitWidget *ui;
  PartsSyncButton *m_syncButton = nullptr;
  int m_oscillator;
  bool m_savedInitByWave = true;
  int m_splitNumber = 0;
};

} // namespace gui
} // namespace ted
} // namespace kiv
