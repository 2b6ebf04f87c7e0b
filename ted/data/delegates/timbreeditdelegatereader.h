#pragma once
// What the timbre edit delegates take from a user tone file: the reader's
// result, the entries (set images and wave PCM), the trailer's source lines
// and the drum file's extra image.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace data {

struct ToneFileContents {
  // The reader's result: 0 read, 1 cannot be read, 3 malformed, 6 the
  // leading version byte is not 1.
  int result = 1;
  // When the file could not be opened: the system's reason.
  QString unreadable;
  QList<QPair<int, QByteArray>> entries;
  QStringList sourceNames;
  QList<QPair<int, QByteArray>> extraEntries;
};

// Reads the tone file with the reader of the given category (5 melody,
// 6 drum, 9 Tessel Layer); any other category reads nothing (result 1).
ToneFileContents readUserToneFile(int category, const QString &path);

} // namespace data
} // namespace ted
} // namespace kiv
