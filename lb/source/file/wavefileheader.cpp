#include "lb/source/file/wavefileheader.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kiv::lorb::file {

namespace {

using PR = WaveFileHeader::ParseResult;

// Reads from an open file; every short read, and every skip or chunk that
// would run past the end of the file, is a format error.
class Reader {
public:
  explicit Reader(QFile &file) : m_file(file), m_size(file.size()) {}

  qint64 pos() const { return m_file.pos(); }
  qint64 size() const { return m_size; }
  qint64 left() const { return m_size - m_file.pos(); }
  bool atEnd() const { return m_file.pos() >= m_size; }

  QByteArray take(qint64 n) {
    if (n < 0 || n > left())
      throw WaveFileHeader::ParseFormatError;
    QByteArray b = m_file.read(n);
    if (b.size() != n)
      throw WaveFileHeader::ParseFormatError;
    return b;
  }
  void skip(qint64 n) {
    if (n < 0 || n > left() || !m_file.seek(m_file.pos() + n))
      throw WaveFileHeader::ParseFormatError;
  }
  // Chunks of an odd size are followed by a zero pad byte, so the next one
  // starts on an even position.  A file that leaves the byte out (the next
  // chunk's id follows at once, and an id never starts with a zero byte)
  // is read as it stands.
  void skipPadByte(quint32 chunkSize) {
    if (!(chunkSize & 1) || atEnd())
      return;
    char pad = 1;
    if (m_file.peek(&pad, 1) == 1 && pad == 0)
      skip(1);
  }
  quint8 u8() { return quint8(take(1).at(0)); }
  quint16 u16le() { return qFromLittleEndian<quint16>(take(2).constData()); }
  quint32 u32le() { return qFromLittleEndian<quint32>(take(4).constData()); }
  quint16 u16be() { return qFromBigEndian<quint16>(take(2).constData()); }
  quint32 u32be() { return qFromBigEndian<quint32>(take(4).constData()); }
  qint16 s16be() { return qint16(u16be()); }

private:
  QFile &m_file;
  qint64 m_size;
};

void fail() { throw WaveFileHeader::ParseFormatError; }

void appendU16(QByteArray &b, quint16 v) {
  char c[2];
  qToLittleEndian(v, c);
  b.append(c, 2);
}

void appendU32(QByteArray &b, quint32 v) {
  char c[4];
  qToLittleEndian(v, c);
  b.append(c, 4);
}

// Largest sample data size that still fits the 32-bit fields.
constexpr quint64 kMax32 = std::numeric_limits<quint32>::max();

// Format codes of a WAV "fmt " chunk.
constexpr quint16 kTagPcm = 1;
constexpr quint16 kTagFloat = 3;
constexpr quint16 kTagExtensible = 0xFFFE;
// Bytes of a WAVE_FORMAT_EXTENSIBLE extension: valid bits (2), channel
// mask (4) and the sub-format GUID (16).
constexpr quint16 kExtensibleFields = 22;
// Bytes 2..15 of every standard sub-format GUID; bytes 0..1 hold the
// format code (little-endian).
constexpr char kSubFormatTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";

} // namespace

WaveFileHeader::~WaveFileHeader() = default;

quint32 WaveFileHeader::dataLength() const { return m_dataLength; }

int WaveFileHeader::rateCode() const {
  if (m_sampleRate == 42819)
    return 1;
  if (m_sampleRate == 44100)
    return 2;
  return -1;
}

bool WaveFileHeader::hasWholeFrames() const {
  const quint32 frameBytes = quint32(m_channels) * ((quint32(m_bitsPerSample) + 7) / 8);
  return frameBytes != 0 && statedFrameBytes() == frameBytes && dataLength() >= frameBytes &&
         m_dataPresent >= dataLength();
}

bool WaveFileHeader::commonCardCompatible() const {
  return m_bitsPerSample == 16 && m_channels == 2 && m_blockAlign == 4 &&
         rateCode() != -1 && hasAcceptableLength();
}

bool WaveFileHeader::commonAcceptableLength() const {
  // Without a frame size or rate the length cannot be known: not acceptable.
  if (m_blockAlign == 0 || m_sampleRate == 0)
    return false;
  return (dataLength() / m_blockAlign) / m_sampleRate <= 5999;
}

// ---------------------------------------------------------------- WAV

WaveFileHeader::ParseResult WavFileHeader::parse(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return ParseOpenError;
  ParseResult result = ParseFormatError;
  try {
    Reader r(file);
    if (r.take(4) != "RIFF")
      fail();
    const quint32 riffSize = r.u32le();
    if (quint64(riffSize) + 8 > quint64(r.size()))
      fail();
    if (r.take(4) != "WAVE")
      fail();

    bool haveFormat = false, haveData = false, haveLoops = false;
    bool done = false;
    do {
      const QByteArray id = r.take(4);
      const quint32 size = r.u32le();
      // Every chunk must lie inside the file.
      if (qint64(size) > r.left())
        fail();
      if (id == "fmt ") {
        if (size < 16 || size == 17)
          fail();
        const quint16 tag = r.u16le();
        m_channels = r.u16le();
        if (m_channels == 0)
          fail();
        m_sampleRate = r.u32le();
        if (m_sampleRate == 0)
          fail();
        const quint32 byteRate = r.u32le();
        m_blockAlign = r.u16le();
        if (m_blockAlign == 0)
          fail();
        m_bitsPerSample = r.u16le();
        if (m_bitsPerSample == 0)
          fail();
        m_formatTag = tag;
        m_extensible = tag == kTagExtensible;
        if (size != 16) {
          const quint16 extension = r.u16le();
          if (quint64(size) != 18 + quint64(extension))
            fail();
          if (m_extensible) {
            // Valid bits per sample and channel mask (both leave the
            // samples where plain PCM has them), then the sub-format.
            if (extension < kExtensibleFields)
              fail();
            r.skip(6);
            const QByteArray subFormat = r.take(16);
            m_formatTag = subFormat.mid(2) == QByteArray(kSubFormatTail, sizeof kSubFormatTail - 1)
                              ? qFromLittleEndian<quint16>(subFormat.constData())
                              : kTagExtensible;
            r.skip(extension - kExtensibleFields);
          } else {
            r.skip(extension);
          }
        } else if (m_extensible) {
          fail(); // the layout is named in the extension
        }
        m_encoding = m_formatTag == kTagPcm     ? IntegerPcm
                     : m_formatTag == kTagFloat ? FloatingPoint
                                                : OtherEncoding;
        // Coded samples have block sizes and byte rates of their own.
        if (m_encoding != OtherEncoding && quint64(m_blockAlign) * m_sampleRate != byteRate)
          fail();
        haveFormat = true;
      } else if (id == "data") {
        const quint64 offset = quint64(r.pos());
        if (offset + size > kMax32 + 1)
          fail();
        m_dataLength = size;
        m_dataOffset = quint32(offset);
        m_dataEnd = quint32(offset + size - 1);
        m_dataPresent = size; // the chunk lies inside the file
        r.skip(size);
        haveData = true;
      } else if (id == "smpl") {
        if (size < 36)
          fail();
        r.skip(28);
        const quint32 count = r.u32le();
        const quint32 samplerData = r.u32le();
        if (quint64(samplerData) + 24 * quint64(count) + 36 != size)
          fail();
        m_loops.clear();
        for (quint32 i = 0; i < count; ++i) {
          r.skip(8); // cue point id and type
          WaveLoop loop;
          loop.start = qint32(r.u32le());
          loop.end = qint32(r.u32le());
          m_loops.append(loop);
          r.skip(8); // fraction and play count
        }
        r.skip(samplerData);
        if (haveFormat && haveData) {
          done = true;
          break;
        }
        haveLoops = true;
      } else {
        r.skip(size);
      }
      r.skipPadByte(size);
      if (haveFormat && haveData && haveLoops)
        break;
    } while (r.pos() < qint64(riffSize) && !r.atEnd());
    if (done || (haveFormat && haveData)) {
      // Every chunk was read; the samples are taken when they are PCM in a
      // layout this reader is told to take.
      m_readWhole = true;
      const bool taken = m_encoding == IntegerPcm && (!m_extensible || m_takesExtensiblePcm);
      result = taken ? ParseOk : ParseFormatError;
    }
  } catch (ParseResult e) {
    result = e;
  } catch (...) {
    result = ParseFormatError;
  }
  file.close();
  return result;
}

bool WavFileHeader::isCardCompatible() const { return commonCardCompatible(); }

bool WavFileHeader::hasAcceptableLength() const { return commonAcceptableLength(); }

QByteArray WavFileHeader::toHeaderBytes() const {
  return wavFileHeaderBytes(dataLength(), m_sampleRate, m_bitsPerSample, m_channels);
}

// ---------------------------------------------------------------- AIFF

namespace {

// The fields of an 80-bit extended number as stored (big-endian): the sign
// bit, a 15-bit exponent with a bias of 16383 and a 64-bit significand whose
// top bit is the integer bit (the bit a double leaves implied).
struct Extended {
  bool negative = false;
  int biasedExponent = 0;
  quint64 significand = 0;
};

constexpr int kExtendedBias = 16383;
constexpr int kExtendedSpecial = 0x7FFF; // infinity and NaN
constexpr int kSignificandBits = 64;

Extended splitExtended(const unsigned char b[10]) {
  Extended x;
  const quint16 head = qFromBigEndian<quint16>(b);
  x.negative = (head & 0x8000) != 0;
  x.biasedExponent = head & 0x7FFF;
  x.significand = qFromBigEndian<quint64>(b + 2);
  return x;
}

// significand x 2^power rounded once to the nearest double, a tie to the
// even neighbour; infinity when it rounds past the largest double.
double nearestDouble(quint64 significand, int power) {
  if (significand == 0)
    return 0.0;
  // Weight of the highest set bit, and the spacing of the doubles there:
  // 53 significant bits, never finer than the smallest subnormal step.
  int top = kSignificandBits - 1;
  while (!(significand >> top))
    --top;
  const int topWeight = power + top;
  const int step = std::max(topWeight - (std::numeric_limits<double>::digits - 1),
                            std::numeric_limits<double>::min_exponent - std::numeric_limits<double>::digits);
  const int dropped = step - power; // low bits below the spacing
  if (dropped <= 0)
    return std::ldexp(double(significand), power); // exact
  if (dropped > kSignificandBits)
    return 0.0; // less than half the smallest step
  const quint64 kept = dropped == kSignificandBits ? 0 : significand >> dropped;
  const quint64 rest = dropped == kSignificandBits ? significand
                                                   : significand & ((quint64(1) << dropped) - 1);
  const quint64 half = quint64(1) << (dropped - 1);
  const bool up = rest > half || (rest == half && (kept & 1));
  // At most 54 bits: exact as a double; ldexp gives infinity past the range.
  return std::ldexp(double(kept + (up ? 1 : 0)), step);
}

} // namespace

double ieeeExtendedToDouble(const unsigned char bytes[10]) {
  const Extended x = splitExtended(bytes);
  double magnitude;
  if (x.biasedExponent == kExtendedSpecial) {
    // Infinity and NaN keep the reading +/-32767 they have always had
    // here; the AIFF reader refuses them by the exponent.
    magnitude = 32767.0;
  } else {
    // value = significand x 2^(exponent - 63).  The stated integer bit is
    // taken as it is; exponent 0 (zero and the denormals) has the scale of
    // exponent 1.
    const int exponent = std::max(x.biasedExponent, 1) - kExtendedBias;
    magnitude = nearestDouble(x.significand, exponent - (kSignificandBits - 1));
  }
  return x.negative ? -magnitude : magnitude;
}

WaveFileHeader::ParseResult AifFileHeader::parse(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return ParseOpenError;
  ParseResult result = ParseFormatError;
  try {
    Reader r(file);
    if (r.take(4) != "FORM")
      fail();
    r.u32be(); // form size, not checked
    if (r.take(4) != "AIFF")
      fail();
    bool haveCommon = false;
    while (!r.atEnd()) {
      const QByteArray id = r.take(4);
      const quint32 size = r.u32be();
      if (qint64(size) > r.left()) {
        // Sample data cut short is an error; any other chunk running past
        // the end simply ends the file.
        if (id == "SSND")
          fail();
        if (id != "COMM" && id != "MARK" && id != "INST")
          break;
      }
      if (id == "COMM") {
        m_channels = r.u16be();
        const quint32 frames = r.u32be();
        m_bitsPerSample = r.u16be();
        const quint64 perChannel = m_bitsPerSample == 16 ? 2 * quint64(frames) : frames;
        m_dataLength = quint32(qMin(perChannel, kMax32));
        const QByteArray rateBytes = r.take(10);
        const auto *ext = reinterpret_cast<const unsigned char *>(rateBytes.constData());
        if (m_channels == 0 || m_bitsPerSample == 0)
          fail();
        if (perChannel * m_channels > kMax32)
          fail();
        const double rate = ieeeExtendedToDouble(ext);
        // Infinity, NaN and rates that do not fit the 32-bit field are not
        // sample rates.
        if (splitExtended(ext).biasedExponent == kExtendedSpecial || !std::isfinite(rate) ||
            rate < 1.0 || rate >= 4294967296.0)
          fail();
        m_sampleRate = quint32(qint64(rate));
        haveCommon = true;
      } else if (id == "MARK") {
        m_markers.clear();
        const quint16 count = r.u16be();
        for (quint16 i = 0; i < count; ++i) {
          Marker m;
          m.id = r.s16be();
          m.position = r.u32be();
          const quint8 n = r.u8();
          QByteArray text = r.take((n % 2 == 0) ? n + 1 : n);
          const int zero = text.indexOf('\0');
          if (zero >= 0)
            text.truncate(zero);
          m.name = QString::fromLatin1(text);
          m_markers.append(m);
        }
      } else if (id == "INST") {
        const QByteArray inst = r.take(20);
        const char *p = inst.constData();
        m_baseNote = qint8(p[0]);
        m_detune = qint8(p[1]);
        m_lowNote = qint8(p[2]);
        m_highNote = qint8(p[3]);
        m_lowVelocity = qint8(p[4]);
        m_highVelocity = qint8(p[5]);
        m_gain = qFromBigEndian<qint16>(p + 6);
        m_sustainLoop.playMode = qFromBigEndian<qint16>(p + 8);
        m_sustainLoop.beginLoop = qFromBigEndian<qint16>(p + 10);
        m_sustainLoop.endLoop = qFromBigEndian<qint16>(p + 12);
        m_releaseLoop.playMode = qFromBigEndian<qint16>(p + 14);
        m_releaseLoop.beginLoop = qFromBigEndian<qint16>(p + 16);
        m_releaseLoop.endLoop = qFromBigEndian<qint16>(p + 18);
      } else if (id == "SSND") {
        if (size < 8)
          fail();
        const quint32 offset = r.u32be();
        r.u32be(); // block size, not used
        if (quint64(offset) > quint64(size) - 8)
          fail();
        const quint64 start = quint64(r.pos()) + offset;
        if (start > kMax32)
          fail();
        m_dataOffset = quint32(start);
        m_dataPresent = quint64(size) - 8 - offset;
        r.skip(qint64(size) - 8);
      } else {
        r.skip(size);
      }
      r.skipPadByte(size);
    }
    // Without a "COMM" chunk nothing about the samples is known.
    result = haveCommon ? ParseOk : ParseFormatError;
    m_readWhole = haveCommon;
  } catch (ParseResult e) {
    result = e;
  } catch (...) {
    result = ParseFormatError;
  }
  file.close();
  deriveLoops();
  return result;
}

void AifFileHeader::deriveLoops() {
  auto position = [this](qint16 id, quint32 *out) {
    for (const Marker &m : qAsConst(m_markers)) {
      if (m.id == id) {
        *out = m.position;
        return true;
      }
    }
    return false;
  };
  for (const Loop &l : {m_sustainLoop, m_releaseLoop}) {
    if (l.beginLoop == 0 || l.endLoop == 0)
      continue;
    quint32 begin = 0, end = 0;
    // A loop naming a marker that "MARK" does not hold is left out.
    if (!position(l.beginLoop, &begin) || !position(l.endLoop, &end))
      continue;
    m_loops.append(WaveLoop{qint32(begin), qint32(end)});
  }
}

bool AifFileHeader::isCardCompatible() const { return commonCardCompatible(); }

bool AifFileHeader::hasAcceptableLength() const { return commonAcceptableLength(); }

QByteArray AifFileHeader::toHeaderBytes() const { return QByteArray(); }

quint32 AifFileHeader::dataLength() const { return quint32(m_channels) * m_dataLength; }

quint32 AifFileHeader::statedFrameBytes() const {
  return quint32(m_channels) * ((quint32(m_bitsPerSample) + 7) / 8);
}

// ---------------------------------------------------------------- writers

QByteArray wavRiffHeader(quint32 totalFileLength) {
  QByteArray b("RIFF");
  appendU32(b, totalFileLength - 8);
  b.append("WAVE");
  return b;
}

namespace {

QByteArray fmtChunk(quint32 sampleRate, quint16 bitsPerSample, quint16 channels) {
  const quint32 bytesPerSample = (bitsPerSample + 7) / 8;
  QByteArray b("fmt ");
  appendU32(b, 16);
  appendU16(b, 1);
  appendU16(b, channels);
  appendU32(b, sampleRate);
  appendU32(b, quint32(quint64(sampleRate) * channels * bytesPerSample));
  appendU16(b, quint16(bytesPerSample * channels));
  appendU16(b, bitsPerSample);
  return b;
}

} // namespace

QByteArray wavFileHeaderBytes(quint32 dataLength, quint32 sampleRate, quint16 bitsPerSample,
                              quint16 channels) {
  QByteArray b = wavRiffHeader(dataLength + 44);
  b.append(fmtChunk(sampleRate, bitsPerSample, channels));
  b.append("data");
  appendU32(b, dataLength);
  return b;
}

QByteArray wavFileHeaderWithLoops(quint32 dataLength, quint32 sampleRate, quint16 bitsPerSample,
                                  quint16 channels, const QList<WaveLoop> &loops) {
  if (loops.isEmpty())
    return wavFileHeaderBytes(dataLength, sampleRate, bitsPerSample, channels);
  const quint32 n = quint32(loops.size());
  QByteArray b = wavRiffHeader(dataLength + 88 + 24 * n);
  b.append(fmtChunk(sampleRate, bitsPerSample, channels));
  b.append("smpl");
  appendU32(b, 36 + 24 * n);
  for (int i = 0; i < 7; ++i)
    appendU32(b, 0);
  appendU32(b, n);
  appendU32(b, 0);
  for (quint32 i = 0; i < n; ++i) {
    // The cue id is the first four bytes of "Lp <index>".
    QByteArray id = QStringLiteral("Lp %1").arg(i).toLatin1().left(4);
    b.append(id);
    appendU32(b, 0);
    appendU32(b, quint32(loops.at(int(i)).start));
    appendU32(b, quint32(loops.at(int(i)).end));
    appendU32(b, 0);
    appendU32(b, 0);
  }
  b.append("data");
  appendU32(b, dataLength);
  return b;
}

} // namespace kiv::lorb::file
