#pragma once
// Value arithmetic of the drum instrument sub-editor unit: the pitch
// envelope rate (a 10-bit rate around 512) on a -64..63 dial, and the
// packed coarse-and-fine pitch item on a -24..+24 coarse dial and a fine
// dial around 512.

#include "ted/gui/framework/bindingrows.h"

#include <QByteArray>
#include <QPair>
#include <QStringList>

namespace kiv {
namespace ted {
namespace gui {
namespace drumsub {

// The rate of a -64..63 dial position: 0 gives 512, positive positions
// shorter rates below 512, negative ones longer rates above it (-64 gives
// 1023, 63 gives 80).
int pitchRateFromDial(int position);
// The dial position of a stored rate (the inverse for every position; rates
// outside what a position gives land on the nearest position, possibly 64).
int dialValueFromPitchRate(int rate);

// The rate dial as a binding conversion.
ValueConversion pitchRateDial();

// Coarse (role 0, semitones around 0) and fine (role 1, 1/512 semitone
// around 512) of DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT: the packed
// coarse-and-fine split of the framework with the coarse part shown around
// 0 instead of 64.
QPair<ValueConversion, ValueConversion> pitchKeyCent();

// The instrument names of a "DrumInsts.txt" text: the third tab-separated
// field of every line (trimmed, cut at a NUL); lines with fewer than three
// fields name no instrument and are skipped.
QStringList instrumentNamesFrom(const QByteArray &text);

} // namespace drumsub
} // namespace gui
} // namespace ted
} // namespace kiv
