#pragma once
// Small WAV helpers of the audio tests: build a file from sample values
// (with extra chunks where a test needs them), read samples back, and fit a
// sine to a signal.

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QFile>
#include <QString>
#include <QVector>
#include <QtEndian>

#include <cmath>


#include "lb/source/file/wavefileheader.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/malformedsamples.h"

namespace wavtest {

using vqtest::FileSizeLimit;

// The paged arrays' working files now in the temporary folder.
inline QStringList pagedTemporaryFiles() {
  return QDir::temp().entryList({QStringLiteral("vq_paged_*")}, QDir::Files | QDir::Hidden);
}

inline QString fixture(const QString &name) {
  return qEnvironmentVariable("VQ_FIXTURES") + QStringLiteral("/audio/") + name;
}

inline void appendU32(QByteArray &b, quint32 v) {
  char c[4];
  qToLittleEndian(v, c);
  b.append(c, 4);
}

// Samples of the given width, little-endian; 8-bit data unsigned around 128.
inline QByteArray encode(const QVector<qint64> &values, int bits) {
  const int bytes = (bits + 7) / 8;
  QByteArray out;
  for (qint64 v : values) {
    quint64 u = quint64(bits == 8 ? v + 128 : v);
    for (int i = 0; i < bytes; ++i)
      out.append(char((u >> (8 * i)) & 0xFF));
  }
  return out;
}

inline QVector<qint64> decode(const QByteArray &data, int bits) {
  const int bytes = (bits + 7) / 8;
  QVector<qint64> out;
  for (int p = 0; p + bytes <= data.size(); p += bytes) {
    quint64 u = 0;
    for (int i = 0; i < bytes; ++i)
      u |= quint64(quint8(data[p + i])) << (8 * i);
    qint64 v = qint64(u);
    if (bits == 8)
      v -= 128;
    else if (u >> (bits - 1) & 1)
      v -= qint64(1) << bits;
    out.append(v);
  }
  return out;
}

// A PCM WAV file; `before` is a whole chunk placed between "fmt " and
// "data", `after` a whole chunk behind the data.
inline QByteArray wavFile(quint32 rate, int channels, int bits, const QByteArray &data,
                          const QByteArray &before = QByteArray(),
                          const QByteArray &after = QByteArray()) {
  QByteArray head = kiv::lorb::file::wavFileHeaderBytes(quint32(data.size()), rate,
                                                        quint16(bits), quint16(channels));
  QByteArray body = head.mid(12, 24) + before + head.mid(36, 8) + data + after;
  QByteArray file("RIFF");
  appendU32(file, quint32(body.size() + 4));
  file.append("WAVE");
  return file + body;
}

inline QByteArray chunk(const char *id, const QByteArray &content) {
  QByteArray b(id, 4);
  appendU32(b, quint32(content.size()));
  return b + content;
}

// A PCM WAV file whose "fmt " chunk states the block size as given, whether
// or not it agrees with the channels and sample size (the byte rate is
// block size x rate, as the header check wants); `after` follows the data.
inline QByteArray wavFileWithBlockAlign(quint32 rate, quint16 channels, quint16 bits,
                                        quint16 blockAlign, const QByteArray &data,
                                        const QByteArray &after = QByteArray()) {
  QByteArray fmt;
  char c[4];
  qToLittleEndian<quint16>(1, c);
  fmt.append(c, 2);
  qToLittleEndian<quint16>(channels, c);
  fmt.append(c, 2);
  appendU32(fmt, rate);
  appendU32(fmt, quint32(quint64(rate) * blockAlign));
  qToLittleEndian<quint16>(blockAlign, c);
  fmt.append(c, 2);
  qToLittleEndian<quint16>(bits, c);
  fmt.append(c, 2);
  const QByteArray body = chunk("fmt ", fmt) + chunk("data", data) + after;
  QByteArray file("RIFF");
  appendU32(file, quint32(body.size() + 4));
  return file + "WAVE" + body;
}

// WAV files that pass the header check but whose frames the conversions
// cannot take (what they would write from them does not read back), and
// the malformed sample files every reader refuses (named by their file).
inline QStringList unconvertibleWavKinds() {
  return QStringList{QStringLiteral("41,218 channels of 32 bits in 8-byte blocks"),
                     QStringLiteral("2 channels of 16 bits in 62,980-byte blocks"),
                     QStringLiteral("2 channels of 16 bits in 6-byte blocks"),
                     QStringLiteral("mono 16 bits, empty data, junk chunks after it"),
                     QStringLiteral("2 channels of 16 bits, data shorter than a frame")} +
         malformedsamples::files();
}
inline QByteArray unconvertibleWav(const QString &kind) {
  const QByteArray junk = chunk("junk", QByteArray(100, 'j')) + chunk("LIST", QByteArray(20, 'l'));
  switch (unconvertibleWavKinds().indexOf(kind)) {
  case 0:
    return wavFileWithBlockAlign(44100, 41218, 32, 8, QByteArray(64, '\x10'));
  case 1:
    return wavFileWithBlockAlign(48000, 2, 16, 62980, QByteArray(1000, '\x10'));
  case 2:
    return wavFileWithBlockAlign(44100, 2, 16, 6, QByteArray(600, '\x10'));
  case 3:
    return wavFileWithBlockAlign(44100, 1, 16, 2, QByteArray(), junk);
  case 4:
    return wavFileWithBlockAlign(44100, 2, 16, 4, QByteArray(2, '\x10'), junk);
  default:
    return malformedsamples::bytes(kind);
  }
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The header and the decoded samples of a WAV file.
struct Wav {
  bool ok = false;
  quint32 rate = 0;
  int channels = 0;
  int bits = 0;
  quint32 dataOffset = 0;
  QVector<qint64> samples; // interleaved

  qint64 frames() const { return channels ? samples.size() / channels : 0; }
  QVector<double> channel(int c) const {
    QVector<double> out;
    for (int i = c; i < samples.size(); i += channels)
      out.append(double(samples[i]));
    return out;
  }
};

inline Wav readWav(const QString &path) {
  Wav w;
  kiv::lorb::file::WavFileHeader h;
  if (h.parse(path) != kiv::lorb::file::WaveFileHeader::ParseOk)
    return w;
  const QByteArray all = readFile(path);
  w.ok = true;
  w.rate = h.sampleRate();
  w.channels = h.channels();
  w.bits = h.bitsPerSample();
  w.dataOffset = h.dataOffset();
  w.samples = decode(all.mid(int(h.dataOffset()), int(h.dataLength())), w.bits);
  return w;
}

// Least-squares fit of a sine of known frequency (and an offset) to the
// signal, leaving out `skip` samples at each end.
struct SineFit {
  double amplitude = 0;
  double phase = 0;
  double residualRms = 0; // what the sine does not explain
};

inline SineFit fitSine(const QVector<double> &x, double frequency, double rate, int skip) {
  // Normal equations for a*sin + b*cos + c.
  double m[3][4] = {};
  for (int n = skip; n < x.size() - skip; ++n) {
    const double w = 2 * M_PI * frequency * n / rate;
    const double basis[3] = {std::sin(w), std::cos(w), 1.0};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j)
        m[i][j] += basis[i] * basis[j];
      m[i][3] += basis[i] * x[n];
    }
  }
  for (int i = 0; i < 3; ++i) { // Gauss-Jordan
    const double p = m[i][i];
    for (int j = 0; j < 4; ++j)
      m[i][j] /= p;
    for (int k = 0; k < 3; ++k) {
      if (k == i)
        continue;
      const double f = m[k][i];
      for (int j = 0; j < 4; ++j)
        m[k][j] -= f * m[i][j];
    }
  }
  const double a = m[0][3], b = m[1][3], c = m[2][3];
  SineFit fit;
  fit.amplitude = std::hypot(a, b);
  fit.phase = std::atan2(b, a);
  double sum = 0;
  int count = 0;
  for (int n = skip; n < x.size() - skip; ++n) {
    const double w = 2 * M_PI * frequency * n / rate;
    const double e = x[n] - (a * std::sin(w) + b * std::cos(w) + c);
    sum += e * e;
    ++count;
  }
  fit.residualRms = count ? std::sqrt(sum / count) : 0;
  return fit;
}

} // namespace wavtest
