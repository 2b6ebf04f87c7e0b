#pragma once
// Arithmetic between stored parameter values and the values of the controls
// that show them, when the two differ: a key-and-cent item packed as a
// coarse and a fine part, a 14-bit level split into coarse and fine steps,
// a signed 16-bit value shown on a control whose range starts at 0, and the
// fine tune of a part shown on a -99..+99 dial.  Small value objects and
// free functions; they keep no state beyond one constant and cannot fail.
// The binding rows (bindingrows.h) wrap them as named conversions.

#include <QtGlobal>

namespace kiv {
namespace ted {
namespace gui {

// A 16-bit value: a 7-bit two's-complement coarse part (bits 15..9) above a
// 9-bit fine part.  Control values: coarse + 64 (0..127) and fine + 512
// (0..1023).  The split picks the nearest coarse step.
class CoarseFineShiftConverter {
public:
  CoarseFineShiftConverter() = default;

  void split(quint32 stored, qint64 *coarse, qint64 *fine) const;
  // Always 0..65535 (the coarse part is masked to 7 bits).
  qint64 join(qint64 coarse, qint64 fine) const;
  int maxCoarse() const { return 63; }
  int minCoarse() const { return -64; }

  qint32 shift = 9;
};

// A 14-bit level centred on 8192: level = 8192 + step x coarse + fine.
// Control values: coarse + 64 and fine + step.
class CoarseFineStepConverter {
public:
  CoarseFineStepConverter() = default;

  void split(qint32 level, qint64 *coarse, qint64 *fine) const;
  qint64 join(qint64 coarse, qint64 fine) const;
  int step() const { return m_step; }
  int centerValue() const { return 8192; }
  int maxCoarse() const { return 63; }
  int minCoarse() const { return -64; }

private:
  qint32 m_step = 128;
};

// A signed 16-bit value shown as value + offset; a value below -offset
// shows as 0.
class ValueOffsetConverter {
public:
  ValueOffsetConverter() = default;

  qint64 toControlValue(qint64 stored) const;
  qint64 toStoredValue(qint64 control) const;

  qint32 offset = 256;
};

// ValueOffsetConverter with the offset 256.
qint64 toOffset256Value(qint32 stored);
qint64 fromOffset256Value(qint32 control);

// A signed value of -12288..+12288 on 512 positions and back.
int positionFromSignedValue(qint64 value);
quint16 signedValueFromPosition(qint32 position);

// The fine tune of a part (a 10-bit item, 0..1023, centre 512) on a dial of
// -99..+99, one dial step per 5.12 item units, rounded:
// position = clamp(round((v - 512) x 100 / 512), -99, 99),
// value = clamp(512 + round(p x 512 / 100), 0, 1023); 512 <-> 0, 517 <-> 1,
// 1019 <-> 99, 5 <-> -99.  Every dial position maps to its own value and
// back.  The same pair serves every screen that shows a fine tune this way.
qint32 sliderPositionFromValue(qint32 stored);
qint32 valueFromSliderPosition(qint32 position);

} // namespace gui
} // namespace ted
} // namespace kiv
