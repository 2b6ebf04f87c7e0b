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
          QStringLiteral("cutdata.wav"),    QStringLiteral("cut96k.wav"),
          QStringLiteral("emptydata.aiff"),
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

// What the user is told when a file is refused whose header could not be
// read whole, or whose frames do not add up: every malformed file of
// files().  Nothing else read from such a header is told.
inline QString damagedRefusal(const QString &fileName) {
  return refusal(fileName) + QStringLiteral("\nThe file is damaged or cut short");
}

// What the user is told when the samples are floating-point numbers.
inline QString floatRefusal(const QString &fileName, int bits) {
  return refusal(fileName) +
         QStringLiteral("\nFloating-point samples of %1 bits, a tone holds 16-bit integer samples only")
             .arg(bits);
}

// What the user is told when the samples are coded in a way that is not
// read (a WAV format code other than PCM and floating-point, in hex).
inline QString layoutRefusal(const QString &fileName, const QString &formatTag) {
  return refusal(fileName) +
         QStringLiteral("\nSamples in a layout that is not read (WAV format 0x%1), a tone holds "
                        "16-bit PCM samples only")
             .arg(formatTag);
}

// What the user is told when a file that is there cannot be read: the
// system's reason on a line of its own.
inline QString readRefusal(const QString &fileName, const QString &reason) {
  return QStringLiteral("File Read Error\n") + fileName + QLatin1Char('\n') + reason;
}

// What the user is told when a file is refused for a sampling rate above
// the highest a tone can hold: the refusal and the reason on its own line.
inline QString rateRefusal(const QString &fileName, quint32 rate) {
  return refusal(fileName) +
         QStringLiteral("\nSampling rate %1 Hz is above 65535 Hz, the highest a tone can hold").arg(rate);
}

// What the user is told when a file is refused for its sample size or its
// channel count: the refusal and what the tone holds, on a line of its own.
inline QString bitsRefusal(const QString &fileName, int bits) {
  return refusal(fileName) +
         QStringLiteral("\nSample size %1 bits, a tone holds 16-bit samples only").arg(bits);
}

inline QString channelsRefusal(const QString &fileName, int channels) {
  return refusal(fileName) +
         QStringLiteral("\n%1 channels, a tone holds mono or stereo samples only").arg(channels);
}

// What the user is told when a file is refused for holding more samples
// than a tone takes.
inline QString tooLargeRefusal(const QString &fileName) {
  return QStringLiteral("File Too Large\n") + fileName;
}

// What the user is told when a file is an AIFF-C file (compressed or not),
// and when it is neither WAV nor AIFF at all.
inline QString aiffCRefusal(const QString &fileName) {
  return refusal(fileName) + QStringLiteral("\nAn AIFF-C file, which is not read; a tone takes "
                                            "samples from WAV and AIFF files only");
}

inline QString notSampleRefusal(const QString &fileName) {
  return refusal(fileName) + QStringLiteral("\nThe file is not a WAV or AIFF sample");
}

// What the user is told when a sample's file is not there.
inline QString missing(const QString &fileName) {
  return QStringLiteral("Waveform files does not exist.\n") + fileName;
}

} // namespace malformedsamples
