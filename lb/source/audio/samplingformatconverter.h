#pragma once
// Resamples a 16-bit stereo WAV file to another rate: a second-order
// low-pass before the interpolation when the rate goes down, Lagrange
// interpolation of every output sample from the input samples around it, a
// second-order low-pass after it when the rate goes up, and clipping to 16
// bits.  Every intermediate signal lives in paged arrays over temporary
// files, so a recording of any length converts in a fixed amount of memory.
//
// The conversion runs on the communication thread; cancel() and
// suspendChangeRequired() arrive directly from the requesting thread and only
// set flags, read at the report points (every 65,536 samples of a loop).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

#include "lb/source/etc/pagedfilearray.h"

namespace kiv {
namespace lorb {
namespace audio {

// The low-pass of the audio-EQ cookbook, run in direct form I.
struct BiquadLowPass {
  double a0 = 0, a1 = 0, a2 = 0, b0 = 0, b1 = 0, b2 = 0;

  // What the filter remembers between two runs of one signal.
  struct State {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };

  void reset() { a0 = a1 = a2 = b0 = b1 = b2 = 0; }
  void design(double sampleRate, double cutoff, double q);
  // out[i] for i < count from in[i] (which may be the same), going on from
  // state and leaving it for the next run.
  void run(const double *in, double *out, qint64 count, State &state) const;
  // out[i] for i < count from in[i]; the filter state starts at zero on
  // every call.  in and out may be the same array.  The signal is worked
  // on in runs of SamplingFormatConverter::ReportEvery samples; report is
  // called with the first index of each run before it.
  void process(etc::PagedFileArray<double> &in, etc::PagedFileArray<double> &out, qint64 count,
               const std::function<void(qint64)> &report = {}) const;
};

// The taps weights of Lagrange interpolation at the fraction
// numerator / denominator between node 0 and node 1 of the nodes
// k + 1 - taps / 2 (k = 0 .. taps - 1).  The fraction must lie strictly
// between 0 and 1.
QVector<double> lagrangeCoefficients(int taps, int denominator, int numerator);
// The same into weights[0 .. taps - 1], without allocating.
void lagrangeCoefficients(int taps, int denominator, int numerator, double *weights);

// The weights for one number of taps, with what does not depend on the
// fraction worked out once; gives exactly lagrangeCoefficients' values.
class LagrangeWeights {
public:
  explicit LagrangeWeights(int taps);
  void weights(int denominator, int numerator, double *weights) const;

private:
  int m_taps;
  double m_node[64];
  double m_sign[64];
  double m_factorials[64]; // i! x (taps - 1 - i)!
};

class SamplingFormatConverter : public QObject {
  Q_OBJECT
public:
  // Bytes moved per block between the files and the raw samples.
  static constexpr qint64 BlockBytes = 1048576;
  // Loops report progress (and look at suspend and cancel) every this many samples.
  static constexpr qint64 ReportEvery = 65536;
  static constexpr int SuspendPollMs = 100;
  static constexpr double ButterworthQ = 0.7071067811865475;

  // Sample rates the converter takes, on either side.  The work and the
  // output grow with the ratio of the rates, so a header claiming a rate
  // far outside what recordings use (1 Hz would turn a few kilobytes into
  // a gigabyte) is refused as a format error instead of being worked on.
  static constexpr quint32 MinRate = 4000;
  static constexpr quint32 MaxRate = 384000;
  static bool acceptsRate(quint32 rate) { return rate >= MinRate && rate <= MaxRate; }

  // OutputUnwritable also stands for working storage in the temporary
  // folder that cannot be created, sized or written.
  enum Result { Converted = 0, FormatError = 3, InputUnreadable = 4, OutputUnwritable = 5 };

  explicit SamplingFormatConverter(QObject *parent = nullptr);

  // Converts input (16-bit stereo) into output at targetRate, interpolating
  // from taps input frames.  A Result; throws the command error 5 (int)
  // when canceled.  A rate on either side that acceptsRate() refuses is a
  // format error.
  int convert(const QString &input, const QString &output, int taps, quint32 targetRate);

  // What a conversion of the given input frames makes: at most this many
  // output frames, and at most this many bytes of working storage in the
  // temporary folder (besides the output file).
  static qint64 outputFramesAtMost(qint64 frames, quint32 rate, quint32 targetRate);
  static qint64 workingBytes(qint64 frames, quint32 rate, quint32 targetRate, int taps);

signals:
  void progress(double fraction);

public slots:
  void cancel() { m_canceled.store(true); }
  void suspendChangeRequired(bool suspended) { m_suspended.store(suspended); }

private:
  void emitProgress(int phase, double fraction, qint64 counter);

  std::atomic<bool> m_canceled{false};
  std::atomic<bool> m_suspended{false};
  QByteArray m_buffer;
};

} // namespace audio
} // namespace lorb
} // namespace kiv
