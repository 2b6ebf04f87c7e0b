/*
 * Supplies the texts shown for DSP parameter values and finds the shared type object for a type
 * name. Each named type has a table whose index is the value, and its valueName() reads that table
 * through nameAt(). DspParameterType::fromName() looks the objects up in a registry built on the
 * first call. A new named type therefore needs a table, a macro line and a registry entry.
 */
#include "ted/data/dsp/dspparametertype.h"

#include <QHash>
#include <iterator>

namespace kiv {
namespace ted {
namespace data {

namespace {

// Taking the array by reference lets the compiler deduce N, so the range check follows the table's
// length by itself. Values below 0 or from N upward give a null string instead of reading past the
// table.
template <size_t N>
QString nameAt(const char *const (&names)[N], int value) {
  if (value < 0 || value >= int(N))
    return QString();
  return QString::fromLatin1(names[value]);
}

// The order of the entries in this and the following tables is their meaning: moving one changes
// the text of a stored value, so new names belong at the end.
const char *const kOnOff[] = {"Off", "On"};
const char *const kPlusMinus[] = {"-", "+"};
const char *const kRotarySpeed[] = {"Slow", "Fast"};
const char *const kRotaryBrake[] = {"Rotate", "Stop"};
const char *const kDelayFeedbackType[] = {"Stereo", "Cross"};
const char *const kSinTri[] = {"Sin", "Tri"};
const char *const kSinTriRnd[] = {"Sin", "Tri", "Random"};
// Differs from kSinTriRnd only at value 2, so a parameter given the wrong one of the two types
// shows a wrong third waveform.
const char *const kSinTriTra[] = {"Sin", "Tri", "Tra"};
const char *const kLidType[] = {"Closed", "Semi Opened", "Full Opened"};
// Has the same first three names as kLidType and adds value 3, "Removed".
const char *const kLidType2[] = {"Closed", "Semi Opened", "Full Opened", "Removed"};
const char *const kDistortionRouting[] = {"Dist", "Wah", "Wah-Dist", "Dist-Wah"};
const char *const kDistortionWahType[] = {"LPF",       "C-Wah",    "V-Wah",
                                          "Fat Wah",   "Light Wah", "Heavy Wah"};
const char *const kRotaryVibCho[] = {"Off", "V1", "C1", "V2", "C2", "V3", "C3"};
const char *const kDelayTempoSync[] = {"Off", "1/4", "1/3", "3/8", "1/2", "2/3", "3/4"};
// The first seven names equal those of kDelayTempoSync; values 7..10 add the lengths from "1" to
// "2". Value 8, for example, gives "4/3" here and a null string there.
const char *const kDelayTempoSyncDummy[] = {"Off", "1/4", "1/3", "3/8", "1/2", "2/3",
                                            "3/4", "1",   "4/3", "3/2", "2"};
// Holds 17 names, from value 0, "Bypass", to value 16, "Bass Stack".
const char *const kDistortionSpeaker[] = {
    "Bypass",   "PR Combo", "RV Combo", "JC Combo", "TW Combo",    "DX Combo",
    "AC Combo", "MT Combo", "BG Combo", "MS Stack", "TR Stack",    "SL Stack",
    "RF Stack", "EV Stack", "Bass Combo1", "Bass Combo2", "Bass Stack"};
// Holds 20 bands; value 0 is "100Hz", value 10 is "1.0kHz" and value 19 is "8.0kHz".
const char *const kEqFrequency[] = {
    "100Hz",  "125Hz",  "160Hz",  "200Hz",  "250Hz",  "315Hz",  "400Hz",
    "500Hz",  "630Hz",  "800Hz",  "1.0kHz", "1.3kHz", "1.6kHz", "2.0kHz",
    "2.5kHz", "3.2kHz", "4.0kHz", "5.0kHz", "6.3kHz", "8.0kHz"};

} // namespace

// Defines one class's valueName() from its table. The table has to be passed as the array itself,
// because nameAt() cannot deduce a length from a pointer.
#define VQ_DSP_NAMES(Class, table)                                             \
  QString Class::valueName(int value) const { return nameAt(table, value); }

VQ_DSP_NAMES(DspOnOffParameterType, kOnOff)
VQ_DSP_NAMES(DspPlusMinusParameterType, kPlusMinus)
VQ_DSP_NAMES(DspRotarySpeedParameterType, kRotarySpeed)
VQ_DSP_NAMES(DspRotaryBrakeParameterType, kRotaryBrake)
VQ_DSP_NAMES(DspDelayFeedbackTypeParameterType, kDelayFeedbackType)
VQ_DSP_NAMES(DspLfoWaveformSinTriParameterType, kSinTri)
VQ_DSP_NAMES(DspLfoWaveformSinTriRndParameterType, kSinTriRnd)
VQ_DSP_NAMES(DspLfoWaveformSinTriTraParameterType, kSinTriTra)
VQ_DSP_NAMES(DspLidTypeParameterType, kLidType)
VQ_DSP_NAMES(DspLidType2ParameterType, kLidType2)
VQ_DSP_NAMES(DspDistortionRoutingParameterType, kDistortionRouting)
VQ_DSP_NAMES(DspDistortionWahTypeParameterType, kDistortionWahType)
VQ_DSP_NAMES(DspRotaryVibChoParameterType, kRotaryVibCho)
VQ_DSP_NAMES(DspDelayTempoSyncParameterType, kDelayTempoSync)
VQ_DSP_NAMES(DspDelayTempoSyncDummyParameterType, kDelayTempoSyncDummy)
VQ_DSP_NAMES(DspDistortionSpeakerParameterType, kDistortionSpeaker)
VQ_DSP_NAMES(DspEqFrequencyParameterType, kEqFrequency)

#undef VQ_DSP_NAMES

const DspParameterType *DspParameterType::fromName(const QString &name) {
  // Built once on first use (thread-safe static initialisation); the type
  // objects are stateless and live for the whole process.
  static const QHash<QString, const DspParameterType *> registry = [] {
    // The keys must equal the type names in the parameter table letter for letter, as the lookup
    // is case-sensitive. Five of the 22 types, such as "00_7F" and "EqGain", have no name table
    // above.
    QHash<QString, const DspParameterType *> t;
    t.insert(QStringLiteral("00_7F"), new Dsp00_7FParameterType);
    t.insert(QStringLiteral("40Center"), new Dsp40CenterParameterType);
    t.insert(QStringLiteral("DelayFeedbackType"), new DspDelayFeedbackTypeParameterType);
    t.insert(QStringLiteral("DelayTempoSync"), new DspDelayTempoSyncParameterType);
    t.insert(QStringLiteral("DelayTempoSyncDummy"), new DspDelayTempoSyncDummyParameterType);
    t.insert(QStringLiteral("DistortionRouting"), new DspDistortionRoutingParameterType);
    t.insert(QStringLiteral("DistortionSpeaker"), new DspDistortionSpeakerParameterType);
    t.insert(QStringLiteral("DistortionWahType"), new DspDistortionWahTypeParameterType);
    t.insert(QStringLiteral("EqFrequency"), new DspEqFrequencyParameterType);
    t.insert(QStringLiteral("EqGain"), new DspEqGainParameterType);
    t.insert(QStringLiteral("LfoWaveformSinTri"), new DspLfoWaveformSinTriParameterType);
    t.insert(QStringLiteral("LfoWaveformSinTriRnd"), new DspLfoWaveformSinTriRndParameterType);
    t.insert(QStringLiteral("LfoWaveformSinTriTra"), new DspLfoWaveformSinTriTraParameterType);
    t.insert(QStringLiteral("LidType"), new DspLidTypeParameterType);
    t.insert(QStringLiteral("LidType2"), new DspLidType2ParameterType);
    t.insert(QStringLiteral("OnOff"), new DspOnOffParameterType);
    t.insert(QStringLiteral("PitchShifterFineTune"), new DspPitchShifterFineTuneParameterType);
    t.insert(QStringLiteral("PitchShifterPitch"), new DspPitchShifterPitchParameterType);
    t.insert(QStringLiteral("PlusMinus"), new DspPlusMinusParameterType);
    t.insert(QStringLiteral("RotaryBrake"), new DspRotaryBrakeParameterType);
    t.insert(QStringLiteral("RotarySpeed"), new DspRotarySpeedParameterType);
    t.insert(QStringLiteral("RotaryVibCho"), new DspRotaryVibChoParameterType);
    return t;
  }();
  // An unknown name gives null and adds no entry, so callers must check the pointer, as
  // DspParameter::valueOfName() does. Equal names return the same object, which callers must not
  // delete.
  return registry.value(name, nullptr);
}

} // namespace data
} // namespace ted
} // namespace kiv
