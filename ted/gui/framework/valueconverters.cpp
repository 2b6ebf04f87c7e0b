#include "ted/gui/framework/valueconverters.h"

#include <cmath>

namespace kiv {
namespace ted {
namespace gui {

void CoarseFineShiftConverter::split(quint32 stored, qint64 *coarse, qint64 *fine) const {
  const qint64 m = qint64(1) << shift;
  const qint64 h = m / 2;
  const qint64 c = qint64(stored >> shift);
  const qint64 f = qint64(stored) & (m - 1);
  auto coarseValue = [](qint64 part) { return part <= 63 ? part + 64 : part - 64; };
  qint64 outCoarse, outFine;
  if (f <= h && c != 64) {
    outCoarse = coarseValue(c);
    outFine = f + m;
  } else if (c == 63) {
    // +63 is never carried: the fine part stays positive.
    outCoarse = 127;
    outFine = f + m;
  } else {
    // The nearer coarse step is the next one; the fine part turns negative.
    outCoarse = coarseValue(c + 1);
    outFine = f;
  }
  if (coarse)
    *coarse = outCoarse;
  if (fine)
    *fine = outFine;
}

qint64 CoarseFineShiftConverter::join(qint64 coarse, qint64 fine) const {
  const qint64 m = qint64(1) << shift;
  qint64 d = fine - m;
  qint64 k = coarse - 64;
  if (d < 0) {
    // A negative fine borrows one coarse step.
    k = coarse - 65;
    d = fine;
  }
  return ((k & 127) << shift) | (d & (m - 1));
}

void CoarseFineStepConverter::split(qint32 level, qint64 *coarse, qint64 *fine) const {
  const qint32 h = m_step / 2;
  const qint32 d = level - 8192;
  qint32 q = d / m_step; // truncates toward zero
  qint32 r = d - q * m_step;
  if (r < -h) {
    --q;
    r += m_step;
  } else if (r > h) {
    ++q;
    r -= m_step;
  }
  if (coarse)
    *coarse = qint64(q) + 64;
  if (fine)
    *fine = qint64(r) + m_step;
}

qint64 CoarseFineStepConverter::join(qint64 coarse, qint64 fine) const {
  const qint32 level = m_step * (qint32(coarse) - 65) + qint32(fine) + 8192;
  return qint64(level);
}

qint64 ValueOffsetConverter::toControlValue(qint64 stored) const {
  // A control starts at 0: a value below -offset shows as its bottom.
  return qMax<qint64>(0, qint64(qint16(quint16(stored & 0xFFFF))) + offset);
}

qint64 ValueOffsetConverter::toStoredValue(qint64 control) const {
  return qint64(quint16((control - offset) & 0xFFFF));
}

qint64 toOffset256Value(qint32 stored) { return ValueOffsetConverter().toControlValue(stored); }
qint64 fromOffset256Value(qint32 control) { return ValueOffsetConverter().toStoredValue(control); }

namespace {
constexpr int CentrePosition = 256;
constexpr int FullScale = 12288;
} // namespace

int positionFromSignedValue(qint64 value) {
  static const int unit = FullScale / CentrePosition; // 48
  int v = qint16(quint16(value & 0xFFFF));
  if (v < 0) {
    v = qMax(v, -FullScale);
    return CentrePosition - (-v) / unit;
  }
  v = qMin(v, FullScale);
  if (v >= FullScale - 2 * unit && v < FullScale)
    v = FullScale - 2 * unit;
  return qMin(v / unit + CentrePosition, 2 * CentrePosition - 1);
}

quint16 signedValueFromPosition(qint32 position) {
  const int unit = FullScale / CentrePosition;
  int k = qMax(position - CentrePosition, -CentrePosition);
  if (k >= CentrePosition - 1)
    k = CentrePosition;
  return quint16(qint16(unit * k));
}

namespace {
// One dial step is 512 / 100 item units, so the dial's ends stop short of
// the item's: 512 <-> 0, 517 <-> 1, 1019 <-> 99, 5 <-> -99.  Every dial
// position maps to its own value and back.
constexpr int FineCentre = 512;
constexpr int FineMaximum = 1023;
constexpr int DialSpan = 99;
} // namespace

qint32 sliderPositionFromValue(qint32 stored) {
  const long p = std::lround(double(qint64(stored) - FineCentre) * 100.0 / 512.0);
  return qint32(qBound(long(-DialSpan), p, long(DialSpan)));
}

qint32 valueFromSliderPosition(qint32 position) {
  const long v = FineCentre + std::lround(double(position) * 512.0 / 100.0);
  return qint32(qBound(0L, v, long(FineMaximum)));
}

} // namespace gui
} // namespace ted
} // namespace kiv
