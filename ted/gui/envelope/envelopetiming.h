#pragma once
// Envelope segment timing of the keyboard's envelope generator.  Levels are
// linear amplitudes with 32767 as full scale; a rate code is one byte,
// exponent in bits 4..7 and mantissa in bits 0..3.

#include <QtGlobal>

namespace kiv {
namespace ted {
namespace gui {

double normalizedLevel(int level);
qint64 risingRateSteps(int code);
double fallingRateFactor(int code);
// A level 0..12287 quantised to the rate grid (a multiple of 16); larger
// values keep the largest exponent, 7.
qint64 quantizedValue(int value);
// Time of the segment from level `from` to level `to` at the 10-bit rate
// word `rateWord`.
double segmentTime(int from, int to, int rateWord);

// The codes segmentTime uses, exposed for tests.
int risingRateCode(int rateWord);
int fallingRateCode(int rateWord);

} // namespace gui
} // namespace ted
} // namespace kiv
