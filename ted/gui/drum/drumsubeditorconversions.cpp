/*
 * Translates between stored drum values and what the dials show, and extracts instrument names
 * from a list file. The pitch rate goes through a falling table in one direction and through the
 * inverse of its formulas in the other, so the two must be changed together. The packed pitch item
 * reuses the framework's conversion pair, wrapped to move the coarse part by 64.
 */
#include "ted/gui/drum/drumsubeditorconversions.h"
#include "ted/gui/framework/listfilelines.h"

#include <QList>

#include <array>
#include <cstdlib>

namespace kiv {
namespace ted {
namespace gui {
namespace drumsub {

namespace {

// The rate table of the dial, indexed 0..127: long rates first.
const std::array<int, 128> &pitchRateTable() {
  // Built on the first call and shared afterwards. The pieces join without a step upward, for
  // example 448 at r = 20 and 444 at r = 21.
  static const std::array<int, 128> table = [] {
    std::array<int, 128> t{};
    for (int r = 0; r < 128; ++r) {
      if (r == 0)
        t[r] = 1023;
      else if (r == 1)
        t[r] = 928;
      else if (r <= 4)
        t[r] = 992 - 64 * r;
      else if (r <= 8)
        t[r] = 32 * (27 - r);
      else if (r <= 16)
        t[r] = 16 * (46 - r);
      else if (r <= 20)
        t[r] = 8 * (76 - r);
      else if (r <= 108)
        t[r] = 4 * (132 - r);
      else
        t[r] = 3 * (140 - r);
    }
    return t;
  }();
  return table;
}

} // namespace

// Half a table entry is the distance from 512, and each dial step moves two entries. Position 63
// reads t[2] = 864 and gives 512 - 432 = 80; position -64 reads t[0] = 1023 and gives 512 + 511 =
// 1023. Position 0 returns early because its index would be 128, past the end.
int pitchRateFromDial(int position) {
  const int v = qBound(-64, position, 63);
  const auto &t = pitchRateTable();
  if (v == 0)
    return 512;
  if (v > 0)
    return 512 - t[size_t(128 - 2 * v)] / 2;
  return 512 + t[size_t(128 + 2 * v)] / 2;
}

int dialValueFromPitchRate(int rate) {
  const int d = 2 * rate - 1024;
  if (d == 0)
    return 0;
  const int m = std::abs(d);
  // Recovers the table index, each range undoing one formula of pitchRateTable. Rate 80 gives m =
  // 864, r = 15 - 13 = 2 and position (128 - 2) >> 1 = 63.
  int r;
  if (m <= 41)
    r = 127;
  else if (m <= 95)
    r = 140 - m / 3;
  else if (m <= 447)
    r = 132 - m / 4;
  else if (m <= 479)
    r = 76 - m / 8;
  else if (m <= 607)
    r = 46 - m / 16;
  else if (m <= 735)
    r = 27 - m / 32;
  else if (m <= 864)
    r = 15 - m / 64;
  else if (m <= 928)
    r = 1;
  else
    r = 0;
  // Arithmetic shifts: both round toward minus infinity.
  return d > 0 ? (r - 128) >> 1 : (128 - r) >> 1;
}

ValueConversion pitchRateDial() {
  return conv::custom(
      QStringLiteral("drum pitch rate"),
      [](qint64 stored) { return qint64(dialValueFromPitchRate(int(stored))); },
      [](qint64 control) { return qint64(pitchRateFromDial(int(control))); });
}

QPair<ValueConversion, ValueConversion> pitchKeyCent() {
  // The framework's pair shows the coarse part as coarse + 64.
  QPair<ValueConversion, ValueConversion> pair = conv::coarseFineShift(9);
  constexpr qint64 kCoarseOffset = 64;
  // An empty list or a coarse text that is no number passes through unchanged, leaving the
  // framework's conversion to deal with it.
  auto shiftedControls = [](const QStringList &controls) {
    QStringList c = controls;
    bool ok = false;
    const qint64 coarse = c.value(0).trimmed().toLongLong(&ok);
    if (!c.isEmpty() && ok)
      c[0] = QString::number(coarse + kCoarseOffset);
    return c;
  };
  // Both roles need the shift, since either dial's toStored receives the coarse control too. A
  // shown coarse of -24 reaches the framework as 40.
  for (ValueConversion *v : {&pair.first, &pair.second}) {
    // Copied before the member is overwritten, so the new function calls the framework's one and
    // not itself.
    const auto toStored = v->toStored;
    v->toStored = [toStored, shiftedControls](const QStringList &controls, const QString &before) {
      return toStored(shiftedControls(controls), before);
    };
  }
  const auto coarseToControl = pair.first.toControl;
  pair.first.toControl = [coarseToControl](const QString &stored) {
    return QString::number(coarseToControl(stored).toLongLong() - kCoarseOffset);
  };
  pair.first.name = QStringLiteral("drum pitch (coarse)");
  pair.second.name = QStringLiteral("drum pitch (fine)");
  return pair;
}

// at(2) depends on listFileTabFields delivering at least the three fields asked for. Skipped lines
// leave no gap, so an index in the result is not a line number.
QStringList instrumentNamesFrom(const QByteArray &text) {
  QStringList names;
  // A line without its third field names no instrument.
  for (const QList<QByteArray> &fields : listFileTabFields(text, 3))
    names.append(QString::fromLatin1(fields.at(2)));
  return names;
}

} // namespace drumsub
} // namespace gui
} // namespace ted
} // namespace kiv
