#pragma once
// Turns a WAV file into another WAV file that differs in one property: bit
// depth, channel count, sample rate or level.  The card-audio copy chains
// the steps to reach 16-bit stereo at 44,100 Hz; the recorded-audio export
// resamples and levels.
//
// Every operation reads and writes whole files through paged byte arrays,
// so long recordings never have to fit in memory; it reports progress by
// signal, sleeps while suspended and stops when canceled.  The operations
// run on the communication thread; the flags are set from the thread that
// asks for a pause or a cancel.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdio>
#include <random>

#include "lb/source/etc/pagedfilearray.h"

namespace kiv {
namespace lorb {
namespace file {
class WaveFileHeader;
}
namespace audio {

class WaveConverter : public QObject {
  Q_OBJECT
public:
  enum Result {
    Converted = 0,
    NothingToDo = 1,     // the input already has the property (no samples written)
    Canceled = 2,
    InputNotWav = 3,     // the header cannot be read, or its block size disagrees with its
                         // channels and sample size, or the data holds no whole frame
    InputUnopenable = 4, // the input cannot be opened (for reading and writing) or read
    OutputUnopenable = 5, // the output cannot be opened or written
    Unsupported = 6,     // bit depth other than 8, 16, 24, 32, no channels, a block size
                         // or byte rate the header cannot hold, a rate the rate converter
                         // refuses
  };

  // Progress, suspend and cancel are looked at each time the input position
  // reaches a multiple of this many bytes.
  static constexpr qint64 ReportBytes = 1048576;
  static constexpr int SuspendPollMs = 100;
  // Largest level raise of normalizeForExport.
  static constexpr double MaxExportGain = 3.5;

  explicit WaveConverter(QObject *parent = nullptr);
  ~WaveConverter() override;

  int convertBitDepth(const QString &input, const QString &output, int targetBits);
  int convertChannels(const QString &input, const QString &output);
  // Resamples a 16-bit stereo input (8 taps); throws the command error 5
  // (int) when canceled during the conversion.
  int convertSamplingRate(const QString &input, const QString &output, quint32 targetRate);
  int normalizeForExport(const QString &input, const QString &output);

  // Seeds the dither's generator with the millisecond part of the time.
  void seedRandom();
  // progress(double) to the receiver's slot, direct connection.
  void connectProgress(QObject *receiver, const char *slot);

  // The signals that cancel and pause a running rate conversion.
  void setCancelSource(QObject *sender, const QByteArray &signal);
  void setSuspendSource(QObject *sender, const QByteArray &signal);

  void setCanceled(bool canceled) { m_canceled.store(canceled); }
  bool isCanceled() const { return m_canceled.load(); }
  bool isSuspended() const { return m_suspended.load(); }

  // A header's ParseResult 0, 1, 2 as 0, 3, 4; any other value as 2.
  static int convertParseResult(int parseResult);
  // Bytes of one sample of the given width.
  static int bytesPerSample(int bits) { return (bits + 7) / 8; }

  // n bytes at the position, little-endian; 8-bit data as unsigned around
  // 128, other widths as two's complement of that many bits.
  static qint64 readSample(etc::PagedFileArray<char> &array, qint64 position, int bytes,
                           int bits);
  // The value truncated toward zero (plus 128 for 8 bits), its low n bytes
  // stored little-endian.
  static void writeSample(etc::PagedFileArray<char> &array, qint64 position, double value,
                          int bytes, int bits);

signals:
  void progress(double fraction);

public slots:
  void suspendChangeRequired(bool suspended) { m_suspended.store(suspended); }

private:
  // Emits progress, waits while suspended; false when canceled.
  bool reportAndContinue(double fraction);
  double ditherNoise();

  std::atomic<bool> m_canceled{false};
  QPointer<QObject> m_cancelSender;
  QByteArray m_cancelSignal;
  std::atomic<bool> m_suspended{false};
  QPointer<QObject> m_suspendSender;
  QByteArray m_suspendSignal;
  std::minstd_rand m_random;
};

// A small WAV writer over the C standard I/O functions.
class CWaveWriter {
public:
  struct Format {
    quint32 sampleRate = 0;
    quint32 channels = 0;
    quint32 bitsPerSample = 0;
    quint32 frames = 0;
  };

  CWaveWriter() = default;
  virtual ~CWaveWriter();
  CWaveWriter(const CWaveWriter &) = delete;
  CWaveWriter &operator=(const CWaveWriter &) = delete;

  bool open(const QString &path);
  // The 44-byte RIFF/WAVE header of the format; false (nothing written)
  // when a field cannot hold its value.
  bool writeHeader(const Format &format);
  bool write(const char *bytes, size_t length);
  // False when what was written could not all reach the file.
  bool close();

private:
  std::FILE *m_file = nullptr;
};

} // namespace audio
} // namespace lorb
} // namespace kiv
