#include "lb/source/audio/samplingformatconverter.h"

#include <QFile>
#include <QFileDevice>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "lb/source/audio/conversionabort.h"
#include "lb/source/etc/checkedfilewriter.h"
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

void BiquadLowPass::run(const double *in, double *out, qint64 count, State &state) const {
  const double nb0 = b0 / a0, nb1 = b1 / a0, nb2 = b2 / a0, na1 = a1 / a0, na2 = a2 / a0;
  double x1 = state.x1, x2 = state.x2, y1 = state.y1, y2 = state.y2;
  for (qint64 i = 0; i < count; ++i) {
    const double x = in[i];
    const double y = nb0 * x + nb1 * x1 + nb2 * x2 - na1 * y1 - na2 * y2;
    out[i] = y;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
  }
  state = {x1, x2, y1, y2};
}

void BiquadLowPass::process(RealArray &in, RealArray &out, qint64 count,
                            const std::function<void(qint64)> &report) const {
  constexpr qint64 Run = SamplingFormatConverter::ReportEvery;
  std::vector<double> buffer(size_t(qMin(count, Run)));
  State state;
  for (qint64 first = 0; first < count; first += Run) {
    if (report)
      report(first);
    const qint64 n = qMin(Run, count - first);
    // A failed read or write leaves the arrays failed(), which the owner asks.
    in.read(first, buffer.data(), n);
    run(buffer.data(), buffer.data(), n, state);
    out.write(first, buffer.data(), n);
  }
}

// ---------------------------------------------------------------- Lagrange

LagrangeWeights::LagrangeWeights(int taps) : m_taps(qBound(0, taps, 64)) {
  // i! x (taps - 1 - i)!, built up from both ends.
  double factorial[64];
  factorial[0] = 1.0;
  for (int k = 1; k < m_taps; ++k)
    factorial[k] = factorial[k - 1] * k;
  for (int i = 0; i < m_taps; ++i) {
    m_node[i] = i + 1 - taps * 0.5;
    m_sign[i] = ((taps - 1 - i) % 2 == 0) ? 1.0 : -1.0;
    m_factorials[i] = factorial[i] * factorial[m_taps - 1 - i];
  }
}

void LagrangeWeights::weights(int denominator, int numerator, double *weights) const {
  const double d = double(numerator) / double(denominator);
  double product = 1.0;
  for (int k = 0; k < m_taps; ++k)
    product *= d - m_node[k];
  for (int i = 0; i < m_taps; ++i)
    weights[i] = m_sign[i] * product / (m_factorials[i] * (d - m_node[i]));
}

void lagrangeCoefficients(int taps, int denominator, int numerator, double *weights) {
  LagrangeWeights(taps).weights(denominator, numerator, weights);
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
  // raw: 2 x S 16-bit samples; L, K: S reals; I, J: S + taps reals.
  return 4 * s + 2 * 8 * s + 2 * 8 * (s + taps);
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
  // What it would write from a file of any other shape would not read back.
  if (!header.hasWholeFrames())
    return FormatError;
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

  // Every working array must exist at its full size: a file
  // that could not be sized (or later written) would read back as zeros.
  SampleArray raw;
  RealArray left, right, paddedLeft, paddedRight;
  const auto storageFailed = [&] {
    return raw.failed() || left.failed() || right.failed() || paddedLeft.failed() ||
           paddedRight.failed();
  };
  raw.openTemporary(2 * storage);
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

  // Every phase walks its signals in runs of ReportEvery samples through
  // buffers of its own; the arithmetic on each sample is the same as one
  // sample at a time.
  const qint64 block = ReportEvery;
  std::vector<qint16> rawBlock(static_cast<size_t>(2 * block));
  std::vector<double> leftBlock(static_cast<size_t>(block));
  std::vector<double> rightBlock(static_cast<size_t>(block));

  // Channel split, band-limited first when the rate goes down.
  const double f = double(frames);
  {
    BiquadLowPass lowPass;
    const bool bandLimit = ratio > 1.0;
    if (bandLimit)
      lowPass.design(r, targetRate * 0.5, ButterworthQ);
    for (int channel = 0; channel < 2; ++channel) {
      RealArray &target = channel == 0 ? left : right;
      BiquadLowPass::State state;
      for (qint64 k0 = 0; k0 < frames; k0 += block) {
        emitProgress(2, 0.5 * channel + k0 / f * 0.5, k0);
        const qint64 count = qMin(block, frames - k0);
        if (!raw.read(2 * k0, rawBlock.data(), 2 * count))
          return OutputUnwritable;
        for (qint64 k = 0; k < count; ++k)
          leftBlock[size_t(k)] = rawBlock[size_t(2 * k + channel)];
        if (bandLimit)
          lowPass.run(leftBlock.data(), leftBlock.data(), count, state);
        if (!target.write(k0, leftBlock.data(), count))
          return OutputUnwritable;
      }
    }
  }
  emitProgress(2, 1.0, 0);
  if (storageFailed())
    return OutputUnwritable;

  // Padding: half the taps of zeros on each side, values in single precision.
  const int half = taps / 2;
  {
    const std::vector<double> zeros(size_t(half), 0.0);
    paddedLeft.write(0, zeros.data(), half);
    paddedRight.write(0, zeros.data(), half);
    for (qint64 j0 = 0; j0 < frames; j0 += block) {
      emitProgress(3, j0 / f, j0);
      const qint64 count = qMin(block, frames - j0);
      if (!left.read(j0, leftBlock.data(), count) || !right.read(j0, rightBlock.data(), count))
        return OutputUnwritable;
      for (qint64 j = 0; j < count; ++j) {
        leftBlock[size_t(j)] = double(float(leftBlock[size_t(j)]));
        rightBlock[size_t(j)] = double(float(rightBlock[size_t(j)]));
      }
      paddedLeft.write(j0 + half, leftBlock.data(), count);
      paddedRight.write(j0 + half, rightBlock.data(), count);
    }
    paddedLeft.write(frames + half, zeros.data(), half);
    paddedRight.write(frames + half, zeros.data(), half);
  }
  emitProgress(3, 1.0, 0);
  if (storageFailed())
    return OutputUnwritable;

  // Interpolation: output frame n stands at input frame n x ratio.  The
  // padded input is held in a run that moves forward with the position.
  note(" (3)Interpolation \n");
  // The weights depend on the fraction alone, which takes at most 65,535
  // values: each is worked out once, when it first occurs.
  const LagrangeWeights lagrange(taps);
  std::vector<double> weightTable(static_cast<size_t>(65535 * taps));
  std::vector<bool> weightKnown(65535, false);
  const qint64 paddedLength = frames + 2 * half;
  const qint64 span = block + taps;
  std::vector<double> inLeft(static_cast<size_t>(span));
  std::vector<double> inRight(static_cast<size_t>(span));
  qint64 inFirst = 0;
  qint64 inEnd = 0; // inLeft[0] is I[inFirst]; elements up to inEnd are held
  qint64 outFirst = 0;
  double position = taps * 0.5;
  qint64 n = 0;
  const auto writeOutput = [&]() {
    const qint64 count = n - outFirst;
    const bool ok = count == 0 || (left.write(outFirst, leftBlock.data(), count) &&
                                   right.write(outFirst, rightBlock.data(), count));
    outFirst = n;
    return ok;
  };
  for (;;) {
    const qint64 h = qint64(position);
    // The storage bound only matters if rounding ever made one frame more
    // than the expected count.
    if (h - half >= frames || n >= storage)
      break;
    const qint64 first = h + 1 - half;
    if (h + half >= inEnd) {
      inFirst = qMin(first, h);
      inEnd = qMin(paddedLength, inFirst + span);
      if (!paddedLeft.read(inFirst, inLeft.data(), inEnd - inFirst) ||
          !paddedRight.read(inFirst, inRight.data(), inEnd - inFirst))
        return OutputUnwritable;
    }
    const int fraction = int((position - double(h)) * 65535.0);
    const size_t slot = size_t(n - outFirst);
    if (fraction == 0) {
      leftBlock[slot] = inLeft[size_t(h - inFirst)];
      rightBlock[slot] = inRight[size_t(h - inFirst)];
    } else {
      double *weights = weightTable.data() + size_t(fraction) * size_t(taps);
      if (!weightKnown[size_t(fraction)]) {
        lagrange.weights(65535, fraction, weights);
        weightKnown[size_t(fraction)] = true;
      }
      const double *l = inLeft.data() + (first - inFirst);
      const double *rr = inRight.data() + (first - inFirst);
      double sumLeft = 0.0, sumRight = 0.0;
      for (int i = 0; i < taps; ++i)
        sumLeft += weights[i] * l[i];
      for (int i = 0; i < taps; ++i)
        sumRight += weights[i] * rr[i];
      leftBlock[slot] = sumLeft;
      rightBlock[slot] = sumRight;
    }
    ++n;
    position += ratio;
    if (n % block == 0) {
      if (!writeOutput())
        return OutputUnwritable;
      emitProgress(4, (position - half) / f, n);
    }
  }
  if (!writeOutput())
    return OutputUnwritable;
  noteNumber("   output sample number = ", n);
  emitProgress(4, 1.0, 0);
  if (storageFailed())
    return OutputUnwritable;

  // Band limit after the interpolation when the rate goes up, in place.
  note(" (3.5)lpf 2 \n");
  const double out = double(n);
  if (targetRate > r) {
    BiquadLowPass lowPass;
    lowPass.design(targetRate, r * 0.5, ButterworthQ);
    lowPass.process(left, left, n, [&](qint64 m) { emitProgress(5, m / out * 0.5, m); });
    lowPass.process(right, right, n,
                    [&](qint64 m) { emitProgress(5, 0.5 + m / out * 0.5, m); });
  }
  emitProgress(5, 1.0, 0);
  if (storageFailed())
    return OutputUnwritable;

  note(" (4)Outputfile write \n");
  for (qint64 m0 = 0; m0 < n; m0 += block) {
    emitProgress(6, m0 / out * 0.5, m0);
    const qint64 count = qMin(block, n - m0);
    if (!left.read(m0, leftBlock.data(), count) || !right.read(m0, rightBlock.data(), count))
      return OutputUnwritable;
    for (qint64 m = 0; m < count; ++m) {
      rawBlock[size_t(2 * m)] = clip(leftBlock[size_t(m)]);
      rawBlock[size_t(2 * m + 1)] = clip(rightBlock[size_t(m)]);
    }
    if (!raw.write(2 * m0, rawBlock.data(), 2 * count))
      return OutputUnwritable;
  }

  const qint64 bytes = 4 * n;
  // The header's 32-bit fields cannot describe a larger file.
  if (bytes + 44 > qint64(std::numeric_limits<quint32>::max()))
    return OutputUnwritable;
  if (!raw.finish() || storageFailed())
    return OutputUnwritable;
  // The output replaces an earlier file only once it is complete.  It is
  // sized first, so a volume without room for it fails before the copy.
  etc::CheckedFileWriter outFile(output);
  outFile.setNoMoreOpenThan(input);
  if (!outFile.open())
    return OutputUnwritable;
  auto *sized = qobject_cast<QFileDevice *>(outFile.device());
  if (!sized || !sized->resize(bytes + 44))
    return OutputUnwritable;
  const QByteArray head = file::wavFileHeaderBytes(quint32(bytes), targetRate, 16, 2);
  if (!outFile.device()->seek(0) || !outFile.write(head))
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
      if (!outFile.write(m_buffer.constData(), got))
        return OutputUnwritable;
      copied += got;
    }
    if (got < BlockBytes)
      break;
    emitProgress(6, 0.5 + 0.5 * double(copied) / double(bytes), 0);
  }
  m_buffer.clear();
  m_buffer.squeeze();
  // Data still buffered must reach the file too; only then is the end
  // reported.
  if (!outFile.commit())
    return OutputUnwritable;
  emitProgress(6, 1.0, 0);
  return Converted;
}

} // namespace audio
} // namespace lorb
} // namespace kiv
