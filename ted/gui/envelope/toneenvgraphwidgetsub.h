#pragma once
// The small envelope graphs of the layer-tone oscillator and drum instrument
// sub-editor units.  They bind no control: they ask their owner's
// envelopeStepValue(step, kind, level) for every step and redraw on every
// change of the container.
//
// Embedding: the owner (an EditorWidgetBase that answers envelopeStepValue)
// constructs e.g. `new LayerToneAmpEnvGraphWidgetSub(this)`, adds it with
// addChildEditor and places it in its own layout.

#include "ted/gui/envelope/tvaenvelopegraph.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class ToneEnvGraphWidgetSub;
}

namespace kiv {
namespace ted {
namespace gui {

class ToneEnvGraphWidgetSub : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit ToneEnvGraphWidgetSub(EditorWidgetBase *owner);
  ~ToneEnvGraphWidgetSub() override;

  virtual void hideGraph();
  virtual int pointCount() const = 0;
  virtual bool isBipolar() const { return false; }
  virtual int sustainStep() const { return 3; }
  virtual int envelopeKind() const = 0; // 0 pitch, 1 filter, 2 amp
  virtual int valueMaximum() const { return 128; }
  // The graph rate of a step time: (max - t) x 1023 / max, times clamped to
  // 0..max.
  virtual int rateFromTime(int time) const;

  void setupParts() override;
  void reloadFromPsData() override;

  TvaEnvelopeGraph *envelopeGraph = nullptr;

public slots:
  void updateGraph();

private:
  Ui::ToneEnvGraphWidgetSub *ui;

protected:
  EditorWidgetBase *owner = nullptr;
};

struct EnvGraphSubConstants {
  kiv::lorb::sysex::PS::Category category;
  int pointCount;
  bool bipolar;
  int sustainStep;
  int kind;
  int valueMaximum;
};

enum class EnvGraphSubClass {
  TonePitch, ToneFilter, ToneAmp, DrumPitch, DrumFilter, DrumAmp,
  LayerTonePitch, LayerToneFilter, LayerToneAmp, Count
};

const EnvGraphSubConstants &envGraphSubConstants(EnvGraphSubClass which);

template <EnvGraphSubClass Which>
class ConstantEnvGraphWidgetSub : public ToneEnvGraphWidgetSub {
public:
  explicit ConstantEnvGraphWidgetSub(EditorWidgetBase *owner) : ToneEnvGraphWidgetSub(owner) {}
  static const EnvGraphSubConstants &constants() { return envGraphSubConstants(Which); }
  Category psCategory() const override { return constants().category; }
  int pointCount() const override { return constants().pointCount; }
  bool isBipolar() const override { return constants().bipolar; }
  int sustainStep() const override { return constants().sustainStep; }
  int envelopeKind() const override { return constants().kind; }
  int valueMaximum() const override { return constants().valueMaximum; }
};

using TonePitchEnvGraphWidgetSub = ConstantEnvGraphWidgetSub<EnvGraphSubClass::TonePitch>;
using ToneFilterEnvGraphWidgetSub = ConstantEnvGraphWidgetSub<EnvGraphSubClass::ToneFilter>;
using ToneAmpEnvGraphWidgetSub = ConstantEnvGraphWidgetSub<EnvGraphSubClass::ToneAmp>;
using DrumPitchEnvGraphWidgetSub = ConstantEnvGraphWidgetSub<EnvGraphSubClass::DrumPitch>;
using DrumFilterEnvGraphWidgetSub = ConstantEnvGraphWidgetSub<EnvGraphSubClass::DrumFilter>;
using DrumAmpEnvGraphWidgetSub = ConstantEnvGraphWidgetSub<EnvGraphSubClass::DrumAmp>;
using LayerTonePitchEnvGraphWidgetSub = ConstantEnvGraphWidgetSub<EnvGraphSubClass::LayerTonePitch>;
using LayerToneFilterEnvGraphWidgetSub = ConstantEnvGraphWidgetSub<EnvGraphSubClass::LayerToneFilter>;
using LayerToneAmpEnvGraphWidgetSub = ConstantEnvGraphWidgetSub<EnvGraphSubClass::LayerToneAmp>;

} // namespace gui
} // namespace ted
} // namespace kiv
