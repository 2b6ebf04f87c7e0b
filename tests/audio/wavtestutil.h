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
