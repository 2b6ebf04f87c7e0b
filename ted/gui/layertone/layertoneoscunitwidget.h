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
namespace gui {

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

  int envelopeStepValue(int step, int kind, bool level) const override;
  void setupParts() override;
  void reloadSpecialListItems() override;
  QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::LAYERTONE; }
  virtual int oscUnitKind() const { return 1; }

  void togglePitchEnvelopePanel();
  void toggleFilterEnvelopePanel();
  void toggleAmpEnvelopePanel();

public slots:
  int TransLayerTonePitchPsLevel(int value);

private:
  void togglePanel(QWidget *panel, QAbstractButton *button, int height, QWidget *group,
                   QWidget *section);

  ::Ui::LayerToneOscUnitWidget *ui;
  int m_oscillator;
};

} // namespace gui
} // namespace ted
} // namespace kiv
