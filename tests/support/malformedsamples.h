#pragma once
// The malformed WAV and AIFF files that every reader of sample files
// refuses with one check (tests/fixtures/malformed, made from sox files by
// tools/make_malformed_sample_fixtures.sh): each breaks exactly one rule.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace malformedsamples {

// The files, WAV first; the script's comment says what each breaks.
inline QStringList files() {
  return {QStringLiteral("block6.wav"),     QStringLiteral("block2.wav"),
          QStringLiteral("byterate.wav"),   QStringLiteral("emptydata.wav"),
          QStringLiteral("cutdata.wav"),    QStringLiteral("emptydata.aiff"),
          QStringLiteral("cutdata.aiff"),   QStringLiteral("shortdata.aiff"),
          QStringLiteral("nodata.aiff")};
}

inline QString path(const QString &file) {
  return QDir(qEnvironmentVariable("VQ_FIXTURES")).filePath(QStringLiteral("malformed/") + file);
}

inline QByteArray bytes(const QString &file) {
  QFile f(path(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the user is told when such a file is refused.
inline QString refusal(const QString &fileName) {
  return QStringLiteral("File Format Error\n") + fileName;
}

// What the user is told when a file is refused for a sampling rate above
// the highest a tone can hold: the refusal and the reason on its own line.
inline QString rateRefusal(const QString &fileName, quint32 rate) {
  return refusal(fileName) +
         QStringLiteral("\nSampling rate %1 Hz is above 65535 Hz, the highest a tone can hold").arg(rate);
}

} // namespace malformedsamples
