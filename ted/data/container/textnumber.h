#pragma once
// Strict reading of unsigned decimal text: digits only, at most 4294967295.

#include <QString>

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

} // namespace data
} // namespace ted
} // namespace kiv
