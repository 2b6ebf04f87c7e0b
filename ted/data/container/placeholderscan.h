#pragma once
// Finding "$$" + key + "$$" placeholders in template text, where a key is
// one or more of "A"-"Z", "0"-"9", "|", ":" and "_".

#include <QString>

namespace kiv {
namespace ted {
namespace data {

inline bool isPlaceholderKeyChar(QChar c) {
  const ushort u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '|' ||
         u == ':' || u == '_';
}

// The first placeholder starting at or after `from`: its start (the first
// "$") and the start and length of its key.  False when there is none.
inline bool findPlaceholder(const QString &text, int from, int *start,
                            int *keyStart, int *keyLength) {
  const int n = text.size();
  const QChar *d = text.constData();
  for (int p = from < 0 ? 0 : from; p + 1 < n; ++p) {
    if (d[p] != QLatin1Char('$') || d[p + 1] != QLatin1Char('$'))
      continue;
    int q = p + 2;
    while (q < n && isPlaceholderKeyChar(d[q]))
      ++q;
    if (q > p + 2 && q + 1 < n && d[q] == QLatin1Char('$') &&
        d[q + 1] == QLatin1Char('$')) {
      *start = p;
      *keyStart = p + 2;
      *keyLength = q - p - 2;
      return true;
    }
  }
  return false;
}

} // namespace data
} // namespace ted
} // namespace kiv
