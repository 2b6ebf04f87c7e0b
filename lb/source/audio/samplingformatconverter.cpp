#include "lb/source/audio/samplingformatconverter.h"

#include <QFile>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "lb/source/audio/conversionabort.h"
#include "lb/source/file/wavefileheader.h"

namespace kiv {
namespace lorb {
namespace audio {

namespace {

using RealArray = etc::PagedFileArray<double>;
using SampleArray = etc::PagedFileArray<qint16>;

// Progress range of each phase of a conversion, in percent.
struct PhaseRange {
  double base;
  double span;
};
constexpr PhaseRange Phases[] = {
    {0, 5},   // header and working storage
    {5, 5},   // input data into the raw file
    {10, 10}, // channel split, low-pass before interpolation
    {20, 25}, // padding
    {45, 40}, // interpolation
    {85, 10}, // low-pass after interpolation
    {95, 5},  // output file
};

// Step notes go to standard output.
void note(const char *text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void noteNumber(const char *text, qint64 value) {
  std::printf("%s%lld\n", text, static_cast<long long>(value));
  std::fflush(stdout);
}

qint16 clip(double v) {
  if (v > 32767.0)
    return 32767;
  if (v < -32768.0)
    return -32768;
  return qint16(std::trunc(v));
}

} // namespace

// ---------------------------------------------------------------- low-pass

void BiquadLowPass::design(double sampleRate, double cutoff, double q) {
  const double w0 = 6.283185307179586 * cutoff / sampleRate;
  const double alpha = std::sin(w0) / (2.0 * q);
  const double c = std::cos(w0);
  b0 = (1.0 - c) / 2.0;
  b1 = 1.0 - c;
  b2 = (1.0 - c) / 2.0;
  a0 = 1.0 + alpha;
  a1 = -2.0 * c;
  a2 = 1.0 - alpha;
}

void BiquadLowPass::process(RealArray &in, RealArray &out, qint64 count,
                            const std::function<void(qint64)> &report) const {
  const double nb0 = b0 / a0, nb1 = b1 / a0, nb2 = b2 / a0, na1 = a1 / a0, na2 = a2 / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (qint64 i = 0; i < count; ++i) {
    const double x = in.at(i);
    const double y = nb0 * x + nb1 * x1 + nb2 * x2 - na1 * y1 - na2 * y2;
    out.at(i) = y;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    if (report)
      report(i);
  }
}

// ---------------------------------------------------------------- Lagrange

void lagrangeCoefficients(int taps, int denominator, int numerator, double *weights) {
  const double d = double(numerator) / double(denominator);
  double product = 1.0;
  for (int k = 0; k < taps; ++k)
    product *= d - (k + 1 - taps * 0.5);
  // i! x (taps - 1 - i)!, built up from both ends.
  double factorial[64];
  const int n = qMin(taps, 64);
  factorial[0] = 1.0;
  for (int k = 1; k < n; ++k)
    factorial[k] = factorial[k - 1] * k;
  for (int i = 0; i < n; ++i) {
    const double node = i + 1 - taps * 0.5;
    const double sign = ((taps - 1 - i) % 2 == 0) ? 1.0 : -1.0;
    weights[i] = sign * product / (factorial[i] * factorial[taps - 1 - i] * (d - node));
  }
}

QVector<double> lagrangeCoefficients(int taps, int denominator, int numerator) {
  QVector<double> weights(qBound(0, taps, 64));
  lagrangeCoefficients(weights.size(), denominator, numerator, weights.data());
  return weights;
}

// ---------------------------------------------------------------- converter

SamplingFormatConverter::SamplingFormatConverter(QObject *parent) : QObject(parent) {}

namespace {

// Frames the conversion expects to make (E + 1 of the algorithm) and the
// length S of its working arrays.
qint64 expectedFrames(qint64 frames, quint32 rate, quint32 targetRate) {
  const double ratio = double(rate) / double(targetRate);
  return qint64(double(frames) / ratio + 0.5) + 1;
}

qint64 storageLength(qint64 frames, quint32 rate, quint32 targetRate) {
  return qMax(expectedFrames(frames, rate, targetRate), frames);
}

} // namespace

qint64 SamplingFormatConverter::outputFramesAtMost(qint64 frames, quint32 rate,
                                                   quint32 targetRate) {
  if (rate == 0 || targetRate == 0 || frames <= 0)
    return 0;
  return storageLength(frames, rate, targetRate);
}

qint64 SamplingFormatConverter::workingBytes(qint64 frames, quint32 rate, quint32 targetRate,
                                             int taps) {
  if (rate == 0 || targetRate == 0 || frames < 0)
    return 0;
  const qint64 s = storageLength(frames, rate, targetRate);
  // raw: 2 x S 16-bit samples; G, L, K: S reals; I, J: S + taps reals.
  return 4 * s + 3 * 8 * s + 2 * 8 * (s + taps);
}

void SamplingFormatConverter::emitProgress(int phase, double fraction, qint64 counter) {
  if (counter % ReportEvery != 0)
    return;
  emit progress((Phases[phase].base + Phases[phase].span * fraction) / 100.0);
  while (m_suspended.load())
    QThread::msleep(SuspendPollMs);
  if (m_canceled.load())
    throw int(ThrownCanceled);
}

int SamplingFormatConverter::convert(const QString &input, const QString &output, int taps,
                                     quint32 targetRate) {
  note("\n (1)read input wav file \n");
  file::WavFileHeader header;
  switch (header.parse(input)) {
  case file::WaveFileHeader::ParseOk:
    break;
  case file::WaveFileHeader::ParseOpenError:
    return InputUnreadable;
  default:
    return FormatError;
  }
  // Every division below is by one of these: a zero would divide by zero
  // or, for a zero ratio, never end the interpolation.
  const quint32 r = header.sampleRate();
  if (!acceptsRate(r) || !acceptsRate(targetRate) || header.blockAlign() == 0 || taps < 2 ||
      taps % 2 != 0 || taps > 64)
    return FormatError;

  const qint64 frames = header.dataLength() / header.blockAlign();
  const double ratio = double(r) / double(targetRate);
  noteNumber("   expected output sample number = ", expectedFrames(frames, r, targetRate));
  const qint64 storage = storageLength(frames, r, targetRate);

  // Every piece of working storage must exist at its full size: a file
  // that could not be sized (or later written) would read back as zeros.
  SampleArray raw;
  RealArray g, left, right, paddedLeft, paddedRight;
  const auto storageFailed = [&] {
    return raw.failed() || g.failed() || left.failed() || right.failed() ||
           paddedLeft.failed() || paddedRight.failed();
  };
  raw.openTemporary(2 * storage);
  g.openTemporary(storage);
  left.openTemporary(storage);
  right.openTemporary(storage);
  paddedLeft.openTemporary(storage + taps);
  paddedRight.openTemporary(storage + taps);
  if (storageFailed())
    return OutputUnwritable;
  emitProgress(0, 1.0, 0);

  // Input data (and whatever follows it) into the raw file.
  note(" (2)Data read & Band limit \n");
  {
    QFile in(input);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(header.dataOffset()))
      return InputUnreadable;
    const qint64 total = in.size() - qint64(header.dataOffset());
    QIODevice *rawFile = raw.device();
    m_buffer.resize(int(BlockBytes));
    qint64 copied = 0;
    if (!rawFile->seek(0))
      return OutputUnwritable;
    for (;;) {
      const qint64 got = in.read(m_buffer.data(), BlockBytes);
      if (got < 0)
        return InputUnreadable;
      if (got > 0) {
        if (rawFile->write(m_buffer.constData(), got) != got)
          return OutputUnwritable;
        copied += got;
      }
      if (got < BlockBytes)
        break;
      emitProgress(1, total > 0 ? qMin(1.0, double(copied) / double(total)) : 1.0, 0);
    }
    m_buffer.clear();
    m_buffer.squeeze();
    emitProgress(1, 1.0, 0);
  }

  // Channel split, band-limited first when the rate goes down.
  const double f = double(frames);
  if (ratio > 1.0) {
    BiquadLowPass lowPass;
    lowPass.design(r, targetRate * 0.5, ButterworthQ);
    for (qint64 k = 0; k < frames; ++k) {
      g.at(k) = raw.at(2 * k);
      emitProgress(2, k / f * 0.5, k);
    }
    lowPass.process(g, left, frames);
    for (qint64 k = 0; k < frames; ++k) {
      g.at(k) = raw.at(2 * k + 1);
      emitProgress(2, 0.5 + k / f * 0.5, k);
    }
    lowPass.process(g, right, frames);
  } else {
    for (qint64 k = 0; k < frames; ++k) {
      left.at(k) = raw.at(2 * k);
      emitProgress(2, k / f * 0.5, k);
    }
    for (qint64 k = 0; k < frames; ++k) {
      right.at(k) = raw.at(2 * k + 1);
      emitProgress(2, 0.5 + k / f * 0.5, k);
    }
  }
  emitProgress(2, 1.0, 0);
  if (storageFailed())
    return OutputUnwritable;

  // Padding: half the taps of zeros on each side, values in single precision.
  const int half = taps / 2;
  for (int j = 0; j < half; ++j) {
    paddedLeft.at(j) = 0.0;
    paddedRight.at(j) = 0.0;
  }
  for (qint64 j = 0; j < frames; ++j) {
    paddedLeft.at(j + half) = double(float(left.at(j)));
    paddedRight.at(j + half) = double(float(right.at(j)));
    emitProgress(3, j / f, j);
  }
  for (int j = 0; j < half; ++j) {
    paddedLeft.at(frames + half + j) = 0.0;
    paddedRight.at(frames + half + j) = 0.0;
  }
  emitProgress(3, 1.0, 0);
  if (storageFailed())
    return OutputUnwritable;

  // Interpolation: output frame n stands at input frame n x ratio.
  note(" (3)Interpolation \n");
  double weights[64];
  double position = taps * 0.5;
  qint64 n = 0;
  for (;;) {
    const qint64 h = qint64(position);
    // The storage bound only matters if rounding ever made one frame more
    // than the expected count.
    if (h - half >= frames || n >= storage)
      break;
    const int fraction = int((position - double(h)) * 65535.0);
    if (fraction == 0) {
      left.at(n) = paddedLeft.at(h);
      right.at(n) = paddedRight.at(h);
    } else {
      lagrangeCoefficients(taps, 65535, fraction, weights);
      double l = 0.0, rr = 0.0;
      const qint64 first = h + 1 - half;
      for (int i = 0; i < taps; ++i)
        l += weights[i] * paddedLeft.at(first + i);
      for (int i = 0; i < taps; ++i)
        rr += weights[i] * paddedRight.at(first + i);
      left.at(n) = l;
      right.at(n) = rr;
    }
    ++n;
    position += ratio;
    emitProgress(4, (position - half) / f, n);
  }
  noteNumber("   output sample number = ", n);
  emitProgress(4, 1.0, 0);
  if (storageFailed())
    return OutputUnwritable;

  // Band limit after the interpolation when the rate goes up.
  note(" (3.5)lpf 2 \n");
  const double out = double(n);
  if (targetRate > r) {
    BiquadLowPass lowPass;
    lowPass.design(targetRate, r * 0.5, ButterworthQ);
    for (qint64 m = 0; m < n; ++m) {
      g.at(m) = left.at(m);
      emitProgress(5, m / out * 0.5, m);
    }
    lowPass.process(g, left, n);
    for (qint64 m = 0; m < n; ++m) {
      g.at(m) = right.at(m);
      emitProgress(5, 0.5 + m / out * 0.5, m);
    }
    lowPass.process(g, right, n);
  }
  emitProgress(5, 1.0, 0);
  if (storageFailed())
    return OutputUnwritable;

  note(" (4)Outputfile write \n");
  for (qint64 m = 0; m < n; ++m) {
    raw.at(2 * m) = clip(left.at(m));
    raw.at(2 * m + 1) = clip(right.at(m));
    emitProgress(6, m / out * 0.5, m);
  }

  const qint64 bytes = 4 * n;
  // The header's 32-bit fields cannot describe a larger file.
  if (bytes + 44 > qint64(std::numeric_limits<quint32>::max()))
    return OutputUnwritable;
  if (!raw.finish() || storageFailed())
    return OutputUnwritable;
  QFile outFile(output);
  if (!outFile.open(QIODevice::WriteOnly) || !outFile.resize(bytes + 44))
    return OutputUnwritable;
  const QByteArray head = file::wavFileHeaderBytes(quint32(bytes), targetRate, 16, 2);
  if (!outFile.seek(0) || outFile.write(head) != head.size())
    return OutputUnwritable;
  QIODevice *rawFile = raw.device();
  if (!rawFile->seek(0))
    return OutputUnwritable;
  m_buffer.resize(int(BlockBytes));
  qint64 copied = 0;
  for (;;) {
    const qint64 want = qMin(BlockBytes, bytes - copied);
    const qint64 got = want > 0 ? rawFile->read(m_buffer.data(), want) : 0;
    if (got < 0)
      return OutputUnwritable;
    if (got > 0) {
      if (outFile.write(m_buffer.constData(), got) != got)
        return OutputUnwritable;
      copied += got;
    }
    if (got < BlockBytes)
      break;
    emitProgress(6, 0.5 + 0.5 * double(copied) / double(bytes), 0);
  }
  m_buffer.clear();
  m_buffer.squeeze();
  emitProgress(6, 1.0, 0);
  // Data still buffered must reach the file too.
  if (!outFile.flush())
    return OutputUnwritable;
  outFile.close();
  if (outFile.error() != QFileDevice::NoError)
    return OutputUnwritable;
  return Converted;
}

} // namespace audio
} // namespace lorb
} // namespace kiv
