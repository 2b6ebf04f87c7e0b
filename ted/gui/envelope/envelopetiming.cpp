/*
 * Works out how long an envelope segment lasts. segmentTime compares its two levels to pick a
 * direction, packs the 10-bit rate word into a one-byte code with the matching code function, then
 * expands that code to a step count for a linear rise or a factor for an exponential fall. The
 * functions keep no state, so they can be called in any order.
 */
#include "ted/gui/envelope/envelopetiming.h"

#include <cmath>

namespace kiv {
namespace ted {
namespace gui {

namespace {
constexpr double TimeBase = 42819.0;

int withMantissa(int e, int m) {
  // A zero mantissa becomes 1, so no packed code decodes to zero steps or a zero factor;
  // segmentTime divides by values derived from both.
  if ((m & 15) == 0)
    m = 1;
  return ((e & 15) << 4) | (m & 15);
}
} // namespace

double normalizedLevel(int level) { return double(level) / 32767.0; }

qint64 risingRateSteps(int code) {
  const int e = (code >> 4) & 15, m = code & 15;
  if (e == 0)
    return m;
  if (e == 1)
    return m + 16;
  const qint64 p = qint64(1) << (e - 1);
  return (m + 16) * p + p - 1;
}

double fallingRateFactor(int code) {
  const int e = (code >> 4) & 15, m = code & 15;
  const double unit = std::ldexp(1.0, -21);
  if (e == 0)
    return 4.0 * m * unit;
  return std::ldexp(1.0, e + 1) * (m + 16) * unit;
}

qint64 quantizedValue(int value) {
  const int v = value < 0 ? 0 : value;
  const int k = (v >> 11) & 7;
  int e = 0, m = 0;
  if (k != 0) {
    e = qMin(k + 2, 7); // 12288 and above would exceed the largest exponent
    m = (v >> 7) & 15;
  } else if (v & (1 << 10)) {
    e = 2;
    m = (v >> 6) & 15;
  } else if (v & (1 << 9)) {
    e = 1;
    m = (v >> 5) & 15;
  } else {
    e = 0;
    m = (v >> 5) & 15;
  }
  return 16 * risingRateSteps((e << 4) | m);
}

int risingRateCode(int w) {
  const int high = (w >> 6) & 15;
  if (high == 0)
    return withMantissa((w & (1 << 5)) ? 1 : 0, (w >> 1) & 15);
  if (high == 15)
    return 255;
  return withMantissa(high + 1, (w >> 2) & 15);
}

int fallingRateCode(int w) {
  const int high = (w >> 6) & 15;
  if (high == 0) {
    if (w & (1 << 5))
      return withMantissa(2, (w >> 1) & 15);
    return withMantissa((w >> 4) & 1, w & 15);
  }
  // High values 14 and 15 saturate, because adding 2 would wrap the exponent round to 0 or 1.
  if (((w >> 7) & 7) == 7)
    return 255;
  return withMantissa((high + 2) & 15, (w >> 2) & 15);
}

double segmentTime(int from, int to, int rateWord) {
  if (from <= to) {
    const double steps = double(risingRateSteps(risingRateCode(rateWord)));
    return double(to - from) / (steps * TimeBase / 256.0);
  }
  const double k = fallingRateFactor(fallingRateCode(rateWord));
  // A fall to 0 has no finite logarithm, so it aims at a small ratio instead, 1/4096 when starting
  // from level 20000.
  const double r = to != 0 ? double(to) / double(from) : double(32767 / from) / 4096.0;
  return std::log(r) / std::log(1.0 - k / 16.0) / TimeBase;
}

} // namespace gui
} // namespace ted
} // namespace kiv
