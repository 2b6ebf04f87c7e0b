#pragma once
// Reading the developer list files (split lists, instrument names, the
// initialise-by-wave table): text lines, each trimmed and cut at its first
// NUL, as files written from fixed-size records are padded with zeros.

#include <QByteArray>
#include <QList>

namespace kiv {
namespace ted {
namespace gui {

inline QList<QByteArray> listFileLines(const QByteArray &text) {
  QList<QByteArray> lines;
  for (QByteArray line : text.split('\n')) {
    line = line.trimmed();
    const int nul = line.indexOf('\0');
    if (nul >= 0)
      line.truncate(nul);
    lines.append(line);
  }
  return lines;
}

// The tab-separated fields of each line holding at least `minFields`; a
// shorter line (an empty one among them) names nothing and is skipped
// rather than read past its end.
inline QList<QList<QByteArray>> listFileTabFields(const QByteArray &text, int minFields) {
  QList<QList<QByteArray>> rows;
  for (const QByteArray &line : listFileLines(text)) {
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() >= minFields)
      rows.append(fields);
  }
  return rows;
}

} // namespace gui
} // namespace ted
} // namespace kiv
