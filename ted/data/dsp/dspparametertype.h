#pragma once
// Value types of the DSP algorithms' 7-bit parameters: whether a stored value
// is shown as a number or by a name, and which name belongs to which value.
// One stateless object per type, found by its registry name.

#include <QPair>
#include <QString>

namespace kiv {
namespace ted {
namespace data {

class DspParameterType {
public:
  // Shared type object of a registry name (exact, case-sensitive), or null.
  static const DspParameterType *fromName(const QString &name);

  virtual bool hasValueNames() const = 0;
  // Name of a stored value; empty when the value has no name.
  virtual QString valueName(int value) const = 0;
  virtual int mapDefaultValue(int value) const { return value; }
  virtual int valueAt(int position) const { return position; }
  virtual QPair<int, int> auxiliaryPair(int value) const { return qMakePair(value, value); }

protected:
  DspParameterType() = default;
  // The objects live for the whole process and are never deleted through
  // this type, so it deliberately has no virtual destructor.
  ~DspParameterType() = default;
};

// Declares a numeric type (no value names).
#define VQ_DSP_NUMERIC_TYPE(Class)                                             \
  class Class : public DspParameterType {                                      \
  public:                                                                      \
    bool hasValueNames() const override { return false; }                      \
    QString valueName(int) const override { return QString(); }                \
  };

// Declares a named type; the names are defined in the .cpp file.
#define VQ_DSP_NAMED_TYPE(Class)                                               \
  class Class : public DspParameterType {                                      \
  public:                                                                      \
    bool hasValueNames() const override { return true; }                       \
    QString valueName(int value) const override;                               \
  };

VQ_DSP_NUMERIC_TYPE(Dsp00_7FParameterType)
VQ_DSP_NUMERIC_TYPE(Dsp40CenterParameterType)
VQ_DSP_NUMERIC_TYPE(DspEqGainParameterType)
VQ_DSP_NUMERIC_TYPE(DspPitchShifterPitchParameterType)
VQ_DSP_NUMERIC_TYPE(DspPitchShifterFineTuneParameterType)

VQ_DSP_NAMED_TYPE(DspOnOffParameterType)
VQ_DSP_NAMED_TYPE(DspPlusMinusParameterType)
VQ_DSP_NAMED_TYPE(DspRotarySpeedParameterType)
VQ_DSP_NAMED_TYPE(DspRotaryBrakeParameterType)
VQ_DSP_NAMED_TYPE(DspDelayFeedbackTypeParameterType)
VQ_DSP_NAMED_TYPE(DspLfoWaveformSinTriParameterType)
VQ_DSP_NAMED_TYPE(DspLfoWaveformSinTriRndParameterType)
VQ_DSP_NAMED_TYPE(DspLfoWaveformSinTriTraParameterType)
VQ_DSP_NAMED_TYPE(DspLidTypeParameterType)
VQ_DSP_NAMED_TYPE(DspLidType2ParameterType)
VQ_DSP_NAMED_TYPE(DspDistortionRoutingParameterType)
VQ_DSP_NAMED_TYPE(DspDistortionWahTypeParameterType)
VQ_DSP_NAMED_TYPE(DspRotaryVibChoParameterType)
VQ_DSP_NAMED_TYPE(DspDelayTempoSyncParameterType)
VQ_DSP_NAMED_TYPE(DspDelayTempoSyncDummyParameterType)
VQ_DSP_NAMED_TYPE(DspDistortionSpeakerParameterType)
VQ_DSP_NAMED_TYPE(DspEqFrequencyParameterType)

#undef VQ_DSP_NUMERIC_TYPE
#undef VQ_DSP_NAMED_TYPE

} // namespace data
} // namespace ted
} // namespace kiv
