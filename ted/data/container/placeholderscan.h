#pragma once
// Finding "$$" + key + "$$" placeholders in template text, where a key is
// one or more of "A"-"Z", "0"-"9", "|", ":" and "_".
//
// A value line of a C-source template may also hold "$$=" + key + "$$": a
// member the structure places under a name without a parameter id.  The C
// source fills it with the set's value like any placeholder, but it names
// no parameter of the category, so the key lists that transfers and the
// bit-placement probe walk (findPlaceholder) never see it.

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
// With `withFieldMarks`, "$$=" + key + "$$" counts too (the key without
// the "=").
inline bool findPlaceholder(const QString &text, int from, int *start,
                            int *keyStart, int *keyLength,
                            bool withFieldMarks = false) {
  const int n = text.size();
  const QChar *d = text.constData();
  for (int p = from < 0 ? 0 : from; p + 1 < n; ++p) {
    if (d[p] != QLatin1Char('$') || d[p + 1] != QLatin1Char('$'))
      continue;
    int k = p + 2;
    if (withFieldMarks && k < n && d[k] == QLatin1Char('='))
      ++k;
    int q = k;
    while (q < n && isPlaceholderKeyChar(d[q]))
      ++q;
    if (q > k && q + 1 < n && d[q] == QLatin1Char('$') &&
        d[q + 1] == QLatin1Char('$')) {
      *start = p;
      *keyStart = k;
      *keyLength = q - k;
      return true;
    }
  }
  return false;
}

// A placeholder of either kind (see above).
inline bool findValuePlaceholder(const QString &text, int from, int *start,
                                 int *keyStart, int *keyLength) {
  return findPlaceholder(text, from, start, keyStart, keyLength, true);
}

} // namespace data
} // namespace ted
} // namespace kiv
