#pragma once
// Strict reading of decimal text: unsigned (digits only, at most
// 4294967295) or with an optional sign (saturated to 64 bits).

#include <QString>

#include <limits>

namespace kiv {
namespace ted {
namespace data {

inline bool parseUnsignedDecimal(const QString &text, quint32 *value) {
  if (text.isEmpty() || text.size() > 10)
    return false;
  quint64 v = 0;
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (u < '0' || u > '9')
      return false;
    v = v * 10 + (u - '0');
  }
  if (v > 0xFFFFFFFFull)
    return false;
  *value = quint32(v);
  return true;
}

// A decimal number with an optional sign, saturated to 64 bits; false for
// any other text (blanks included).
inline bool parseSignedDecimal(const QString &text, qint64 *value) {
  const int n = text.size();
  int i = 0;
  bool negative = false;
  if (n > 0 && (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+'))) {
    negative = text.at(0) == QLatin1Char('-');
    i = 1;
  }
  if (i >= n)
    return false;
  quint64 v = 0;
  const quint64 limit = quint64(std::numeric_limits<qint64>::max());
  for (; i < n; ++i) {
    const ushort u = text.at(i).unicode();
    if (u < '0' || u > '9')
      return false;
    v = v > limit / 10 ? limit + 1 : v * 10 + (u - '0');
    if (v > limit)
      v = limit + 1; // saturated; stays beyond every item's range
  }
  *value = negative ? (v > limit ? std::numeric_limits<qint64>::min() : -qint64(v))
                    : qint64(qMin(v, limit));
  return true;
}

} // namespace data
} // namespace ted
} // namespace kiv
