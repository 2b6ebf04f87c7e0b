#include "lb/source/audio/waveconverter.h"

#include <QFile>
#include <QThread>
#include <QTime>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <memory>

#include "lb/source/audio/conversionabort.h"
#include "lb/source/audio/samplingformatconverter.h"
#include "lb/source/file/wavefileheader.h"

namespace kiv {
namespace lorb {
namespace audio {

namespace {

using ByteArray = etc::PagedFileArray<char>;

bool supportedBits(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// The block size and byte rate of a header we write are 16- and 32-bit
// fields: a format they cannot hold is not written at all.
bool formatFits(quint32 rate, int bits, int channels) {
  const quint64 block = quint64(channels) * quint64(WaveConverter::bytesPerSample(bits));
  return block <= std::numeric_limits<quint16>::max() &&
         quint64(rate) * block <= std::numeric_limits<quint32>::max();
}

// Parses a conversion's input: Converted when it is a WAV file the
// conversions can take (WaveFileHeader::hasWholeFrames), else the result to
// stop with; a file of any other shape is refused as not a readable WAV.
int parseInput(file::WavFileHeader &header, const QString &path) {
  const int parsed = WaveConverter::convertParseResult(header.parse(path));
  if (parsed == WaveConverter::Converted && !header.hasWholeFrames())
    return WaveConverter::InputNotWav;
  return parsed;
}

// The input and output of one conversion, open for reading and writing, the
// output sized and headed, with a paged byte array over each.  Windows are
// written back and the files closed when it goes.
class FilePair {
public:
  // A WaveConverter result: 0 when both files are open.
  int open(const QString &input, const QString &output) {
    m_in.setFileName(input);
    m_out.setFileName(output);
    if (!m_in.open(QIODevice::ReadWrite))
      return WaveConverter::InputUnopenable;
    if (!m_out.open(QIODevice::ReadWrite)) {
      m_in.close();
      return WaveConverter::OutputUnopenable;
    }
    m_inArray = std::make_unique<ByteArray>(&m_in);
    m_outArray = std::make_unique<ByteArray>(&m_out);
    return WaveConverter::Converted;
  }

  // Sizes the output for its header and data and writes the header; throws
  // the write error when the file cannot take that size.  The file is sized
  // without its blocks being written: every later write is checked
  // (failed(), finish()) so that a volume running out of room is noticed.
  void writeHeader(const QByteArray &header, quint64 dataLength) {
    const quint64 size = quint64(header.size()) + dataLength;
    if (size > std::numeric_limits<quint32>::max() || !m_out.resize(qint64(size)) ||
        !m_out.seek(0) || m_out.write(header) != header.size())
      throw int(ThrownWriteFailed);
  }

  ByteArray &in() { return *m_inArray; }
  ByteArray &out() { return *m_outArray; }

  // A read or write went wrong so far: the WaveConverter result to stop
  // with, or Converted.
  int failure() const {
    if (m_inArray && m_inArray->failed())
      return WaveConverter::InputUnopenable;
    if (m_outArray && m_outArray->failed())
      return WaveConverter::OutputUnopenable;
    return WaveConverter::Converted;
  }

  // Writes everything back and closes both files: Converted when every
  // write reached the output, else the result to stop with.
  int finish() {
    if (m_outArray)
      m_outArray->finish();
    const int result = failure();
    close();
    if (result == WaveConverter::Converted && m_out.error() != QFileDevice::NoError)
      return WaveConverter::OutputUnopenable;
    return result;
  }

  void close() {
    m_inArray.reset();
    m_outArray.reset();
    m_in.close();
    m_out.close();
  }
  ~FilePair() { close(); }

private:
  QFile m_in;
  QFile m_out;
  std::unique_ptr<ByteArray> m_inArray;
  std::unique_ptr<ByteArray> m_outArray;
};

// Tells when the walk has reached the next multiple of the report step.
class Checkpoints {
public:
  explicit Checkpoints(qint64 start)
      : m_next(((start + WaveConverter::ReportBytes - 1) / WaveConverter::ReportBytes) *
               WaveConverter::ReportBytes) {}
  bool reached(qint64 position) {
    if (position < m_next)
      return false;
    while (m_next <= position)
      m_next += WaveConverter::ReportBytes;
    return true;
  }

private:
  qint64 m_next;
};

} // namespace

WaveConverter::WaveConverter(QObject *parent) : QObject(parent) {}

WaveConverter::~WaveConverter() = default;

int WaveConverter::convertParseResult(int parseResult) {
  switch (parseResult) {
  case 0:
    return Converted;
  case 1:
    return InputNotWav;
  case 2:
    return InputUnopenable;
  default:
    return Canceled;
  }
}

void WaveConverter::seedRandom() { m_random.seed(unsigned(QTime::currentTime().msec()) + 1u); }

void WaveConverter::connectProgress(QObject *receiver, const char *slot) {
  connect(this, SIGNAL(progress(double)), receiver, slot, Qt::DirectConnection);
}

void WaveConverter::setCancelSource(QObject *sender, const QByteArray &signal) {
  m_cancelSender = sender;
  m_cancelSignal = signal;
}

void WaveConverter::setSuspendSource(QObject *sender, const QByteArray &signal) {
  m_suspendSender = sender;
  m_suspendSignal = signal;
}

qint64 WaveConverter::readSample(ByteArray &array, qint64 position, int bytes, int bits) {
  quint64 value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= quint64(quint8(array.value(position + i))) << (8 * i);
  if (bits == 8)
    return qint64(value) - 128;
  if (bits > 0 && bits < 64 && (value >> (bits - 1)) & 1u)
    return qint64(value) - (qint64(1) << bits);
  return qint64(value);
}

void WaveConverter::writeSample(ByteArray &array, qint64 position, double value, int bytes,
                                int bits) {
  qint64 v = qint64(std::trunc(value));
  if (bits == 8)
    v += 128;
  const quint64 u = quint64(v);
  for (int i = 0; i < bytes; ++i)
    array.at(position + i) = char((u >> (8 * i)) & 0xFF);
}

double WaveConverter::ditherNoise() {
  // A pseudo-random integer from 0 to 32767, as a value from -0.5 to 0.5.
  const int r = int(m_random() % 32768u);
  return double(r) / 32767.0 - 0.5;
}

bool WaveConverter::reportAndContinue(double fraction) {
  emit progress(fraction);
  while (m_suspended.load())
    QThread::msleep(SuspendPollMs);
  return !m_canceled.load();
}

int WaveConverter::convertBitDepth(const QString &input, const QString &output, int targetBits) {
  file::WavFileHeader header;
  const int parsed = parseInput(header, input);
  if (parsed != Converted)
    return parsed;
  const int sourceBits = header.bitsPerSample();
  if (targetBits == sourceBits)
    return NothingToDo;
  if (!supportedBits(sourceBits) || !supportedBits(targetBits) || header.channels() == 0 ||
      header.blockAlign() == 0 ||
      !formatFits(header.sampleRate(), targetBits, header.channels()))
    return Unsupported;

  FilePair files;
  const int opened = files.open(input, output);
  if (opened != Converted)
    return opened;
  const int inStep = bytesPerSample(sourceBits);
  const int outStep = bytesPerSample(targetBits);
  const quint64 length =
      quint64(header.dataLength() / header.blockAlign()) * quint64(outStep) * header.channels();
  files.writeHeader(file::wavFileHeaderBytes(quint32(length), header.sampleRate(),
                                             quint16(targetBits), header.channels()),
                    length);

  const qint64 end = qint64(header.dataEnd()) + 1;
  const double total = double(end);
  const double up = std::ldexp(1.0, qMax(0, targetBits - sourceBits));
  const int down = qMax(0, sourceBits - targetBits);
  Checkpoints marks(header.dataOffset());
  qint64 out = 44;
  for (qint64 pos = header.dataOffset(); pos < end; pos += inStep, out += outStep) {
    if (marks.reached(pos)) {
      if (!reportAndContinue(pos / total))
        return Canceled;
      if (const int failed = files.failure())
        return failed;
    }
    const qint64 v = readSample(files.in(), pos, inStep, sourceBits);
    double x;
    if (sourceBits < targetBits)
      x = double(v) * up;
    else
      x = double(v >> down) + ditherNoise();
    const double y = qBound(-2147483648.0, x + 0.5, 2147483647.0);
    writeSample(files.out(), out, y, outStep, targetBits);
  }
  if (const int failed = files.finish())
    return failed;
  emit progress(1.0);
  return Converted;
}

int WaveConverter::convertChannels(const QString &input, const QString &output) {
  file::WavFileHeader header;
  const int parsed = parseInput(header, input);
  if (parsed != Converted)
    return parsed;
  if (header.channels() == 0 || header.blockAlign() == 0)
    return Unsupported;
  if (header.channels() == 2)
    return NothingToDo;
  if (!formatFits(header.sampleRate(), header.bitsPerSample(), 2))
    return Unsupported;

  FilePair files;
  const int opened = files.open(input, output);
  if (opened != Converted)
    return opened;
  const int step = bytesPerSample(header.bitsPerSample());
  const int channels = header.channels();
  const quint64 length = quint64(step) * quint64(header.dataLength() / header.blockAlign()) * 2;
  files.writeHeader(file::wavFileHeaderBytes(quint32(length), header.sampleRate(),
                                             header.bitsPerSample(), 2),
                    length);

  const qint64 end = qint64(header.dataEnd()) + 1;
  const double total = double(end);
  Checkpoints marks(header.dataOffset());
  qint64 out = 44;
  int channel = 0;
  for (qint64 pos = header.dataOffset(); pos < end; pos += step) {
    if (marks.reached(pos)) {
      if (!reportAndContinue(pos / total))
        return Canceled;
      if (const int failed = files.failure())
        return failed;
    }
    // Mono: each sample becomes left and right; more channels: the first
    // two of every frame are kept.
    if (channels == 1) {
      for (int copy = 0; copy < 2; ++copy)
        for (int i = 0; i < step; ++i)
          files.out().at(out++) = files.in().value(pos + i);
    } else if (channel < 2) {
      for (int i = 0; i < step; ++i)
        files.out().at(out++) = files.in().value(pos + i);
    }
    channel = (channel + 1) % channels;
  }
  if (const int failed = files.finish())
    return failed;
  emit progress(1.0);
  return Converted;
}

int WaveConverter::convertSamplingRate(const QString &input, const QString &output,
                                       quint32 targetRate) {
  file::WavFileHeader header;
  const int parsed = parseInput(header, input);
  if (parsed != Converted)
    return parsed;
  if (header.sampleRate() == targetRate)
    return NothingToDo;
  if (!SamplingFormatConverter::acceptsRate(header.sampleRate()) ||
      !SamplingFormatConverter::acceptsRate(targetRate))
    return Unsupported;

  auto converter = std::make_unique<SamplingFormatConverter>();
  connect(converter.get(), &SamplingFormatConverter::progress, this, &WaveConverter::progress,
          Qt::DirectConnection);
  if (m_cancelSender && !m_cancelSignal.isEmpty())
    connect(m_cancelSender, m_cancelSignal.constData(), converter.get(), SLOT(cancel()),
            Qt::DirectConnection);
  if (m_suspendSender && !m_suspendSignal.isEmpty())
    connect(m_suspendSender, m_suspendSignal.constData(), converter.get(),
            SLOT(suspendChangeRequired(bool)), Qt::DirectConnection);
  return converter->convert(input, output, 8, targetRate);
}

int WaveConverter::normalizeForExport(const QString &input, const QString &output) {
  file::WavFileHeader header;
  const int parsed = parseInput(header, input);
  if (parsed != Converted)
    return parsed;
  const int bits = header.bitsPerSample();
  if (!supportedBits(bits) || header.channels() == 0)
    return Unsupported;

  FilePair files;
  const int opened = files.open(input, output);
  if (opened != Converted)
    return opened;
  files.writeHeader(header.toHeaderBytes(), header.dataLength());

  const int step = bytesPerSample(bits);
  const qint64 full = (qint64(1) << (bits - 1)) - 1;
  const qint64 begin = header.dataOffset();
  const qint64 end = qint64(header.dataEnd()) + 1;
  const double total = double(end);

  qint64 peak = 0;
  Checkpoints firstMarks(begin);
  for (qint64 pos = begin; pos < end; pos += step) {
    if (firstMarks.reached(pos)) {
      if (!reportAndContinue(pos * 0.5 / total))
        return Canceled;
      if (const int failed = files.failure())
        return failed;
    }
    const qint64 v = qAbs(readSample(files.in(), pos, step, bits));
    // Data that reach the negative limit are left as they are.
    if (v > full)
      return NothingToDo;
    peak = qMax(peak, v);
  }
  // Samples that could not be read are no reason to leave the level alone.
  if (const int failed = files.failure())
    return failed;
  if (peak == 0)
    return NothingToDo;
  const double gain = qMin(double(full) / double(peak), MaxExportGain);

  Checkpoints secondMarks(begin);
  for (qint64 pos = begin; pos < end; pos += step) {
    if (secondMarks.reached(pos)) {
      if (!reportAndContinue(0.5 + pos * 0.5 / total))
        return Canceled;
      if (const int failed = files.failure())
        return failed;
    }
    const qint64 v = readSample(files.in(), pos, step, bits);
    writeSample(files.out(), 44 + (pos - begin), double(v) * gain, step, bits);
  }
  if (const int failed = files.finish())
    return failed;
  emit progress(1.0);
  return Converted;
}

// ---------------------------------------------------------------- CWaveWriter

CWaveWriter::~CWaveWriter() { close(); }

bool CWaveWriter::open(const QString &path) {
  close();
  m_file = std::fopen(QFile::encodeName(path).constData(), "wb");
  return m_file != nullptr;
}

bool CWaveWriter::writeHeader(const Format &f) {
  if (!m_file)
    return false;
  // Every field must hold its value: a wrapped length or byte rate would
  // describe another file.
  const quint64 wideDataLength = quint64(f.channels) * f.frames * (f.bitsPerSample / 8);
  const quint64 wideByteRate = quint64(f.channels) * f.sampleRate * f.bitsPerSample / 8;
  const quint64 wideBlockAlign = quint64(f.bitsPerSample) * f.channels / 8;
  if (wideDataLength + 36 > std::numeric_limits<quint32>::max() ||
      wideByteRate > std::numeric_limits<quint32>::max() ||
      wideBlockAlign > std::numeric_limits<quint16>::max() || f.channels > 0xFFFF ||
      f.bitsPerSample > 0xFFFF)
    return false;
  const quint32 dataLength = quint32(wideDataLength);
  const quint32 byteRate = quint32(wideByteRate);
  const quint16 blockAlign = quint16(wideBlockAlign);
  char h[44];
  memcpy(h, "RIFF", 4);
  qToLittleEndian<quint32>(dataLength + 36, h + 4);
  memcpy(h + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint32>(16, h + 16);
  qToLittleEndian<quint16>(1, h + 20);
  qToLittleEndian<quint16>(quint16(f.channels), h + 22);
  qToLittleEndian<quint32>(f.sampleRate, h + 24);
  qToLittleEndian<quint32>(byteRate, h + 28);
  qToLittleEndian<quint16>(blockAlign, h + 32);
  qToLittleEndian<quint16>(quint16(f.bitsPerSample), h + 34);
  memcpy(h + 36, "data", 4);
  qToLittleEndian<quint32>(dataLength, h + 40);
  return std::fwrite(h, 1, 44, m_file) == 44;
}

bool CWaveWriter::write(const char *bytes, size_t length) {
  return m_file && std::fwrite(bytes, 1, length, m_file) == length;
}

bool CWaveWriter::close() {
  const bool ok = !m_file || std::fclose(m_file) == 0;
  m_file = nullptr;
  return ok;
}

} // namespace audio
} // namespace lorb
} // namespace kiv
