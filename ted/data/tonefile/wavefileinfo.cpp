#include "ted/data/tonefile/wavefileinfo.h"

#include "lb/source/file/wavefileheader.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/psdatacontainer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace kiv {
namespace ted {
namespace data {

namespace {

// Bytes 0..3 or 8..11 of the file as ASCII, up to the first zero byte.
QByteArray fourCC(const QByteArray &head, int at) {
  QByteArray t = head.mid(at, 4);
  const int z = t.indexOf('\0');
  if (z >= 0)
    t.truncate(z);
  return t;
}

// A reason as a line of its own: its first letter in upper case.
QString capitalised(QString reason) {
  if (!reason.isEmpty())
    reason[0] = reason.at(0).toUpper();
  return reason;
}

inline qint16 sampleAt(const uchar *p, bool bigEndian) {
  return bigEndian ? qint16(quint16(p[0]) << 8 | p[1]) : qint16(quint16(p[1]) << 8 | p[0]);
}

inline void putLE(char *out, qint16 v) {
  out[0] = char(quint16(v) & 0xFF);
  out[1] = char(quint16(v) >> 8);
}

} // namespace

WaveFileInfo::WaveFileInfo(const QString &path) : m_path(path) {
  const QFileInfo fi(path);
  m_exists = fi.exists();
  m_fileSize = m_exists ? fi.size() : 0;

  QByteArray head;
  {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
      head = f.read(12);
    else if (m_exists)
      m_readError = f.errorString();
  }
  const QByteArray tag = fourCC(head, 0);
  const QByteArray form = fourCC(head, 8);
  if (tag == "FORM" && form == "AIFF")
    m_containerKind = Aiff;
  else if (tag == "RIFF" && form == "WAVE")
    m_containerKind = Wav;
  m_aiffC = tag == "FORM" && form == "AIFC";
  const std::unique_ptr<lorb::file::WaveFileHeader> header = sampleHeader(m_containerKind);
  if (!header) {
    m_flags |= InvalidFile;
    return;
  }

  // The samples are read only on the frame grid the header gives and from
  // data the file holds: the check every reader of sample files applies.
  const bool parsed = header->parse(fi.absoluteFilePath()) == lorb::file::WaveFileHeader::ParseOk;
  m_headerRead = header->isReadWhole();
  m_wholeFrames = header->hasWholeFrames();
  m_encoding = header->sampleEncoding();
  m_formatTag = header->formatTag();
  if (!parsed || !m_wholeFrames)
    m_flags |= InvalidFile;
  m_bitsPerSample = header->bitsPerSample();
  m_channels = header->channels();
  if (m_channels != 1 && m_channels != 2)
    m_flags |= InvalidFile;
  m_dataLength = header->dataLength();
  const quint32 perChannel = m_channels == 2 ? m_dataLength / 2 : m_dataLength;
  if (perChannel > MaxBytesPerChannel)
    m_flags |= TooLong;
  if (header->bitsPerSample() != 16)
    m_flags |= InvalidFile;
  m_dataOffset = header->dataOffset();
  m_sampleRate = qint32(header->sampleRate());
  if (header->sampleRate() != SupportedRate)
    m_flags |= UnsupportedRate;
  // The tone keeps the rate in a 16-bit item: a rate it cannot hold would
  // be stored cut and play at a wrong pitch.
  if (header->sampleRate() == 0 || header->sampleRate() > MaxStoredRate)
    m_flags |= InvalidFile;
}

WaveFileInfo::~WaveFileInfo() = default;

std::unique_ptr<lorb::file::WaveFileHeader> WaveFileInfo::sampleHeader(int containerKind) {
  if (containerKind == Aiff)
    return std::make_unique<lorb::file::AifFileHeader>();
  if (containerKind != Wav)
    return nullptr;
  // Its samples are read as plain PCM's are: the layout changes only how
  // the format is named.
  auto wav = std::make_unique<lorb::file::WavFileHeader>();
  wav->setTakesExtensiblePcm(true);
  return wav;
}

QStringList WaveFileInfo::refusalReasons() const {
  using Header = lorb::file::WaveFileHeader;
  QStringList reasons;
  if (!(m_flags & InvalidFile) || !m_exists || !m_readError.isEmpty())
    return reasons;
  // Samples of another container are not read, whatever they hold.
  if (m_containerKind == Unknown)
    return {m_aiffC ? QStringLiteral("an AIFF-C file, which is not read; a tone takes samples "
                                     "from WAV and AIFF files only")
                    : QStringLiteral("the file is not a WAV or AIFF sample")};
  const QString damaged = QStringLiteral("the file is damaged or cut short");
  // What was read of a header that broke off is nothing sure.
  if (!m_headerRead)
    return {damaged};
  if (m_encoding == Header::FloatingPoint)
    reasons << QStringLiteral("floating-point samples of %1 bits, a tone holds 16-bit integer "
                              "samples only")
                   .arg(m_bitsPerSample);
  else if (m_encoding == Header::OtherEncoding)
    reasons << QStringLiteral("samples in a layout that is not read (WAV format 0x%1), a tone "
                              "holds 16-bit PCM samples only")
                   .arg(QString::number(m_formatTag, 16).rightJustified(4, QLatin1Char('0')).toUpper());
  // The rate as the header gives it (kept in the signed field unchanged).
  const quint32 rate = quint32(m_sampleRate);
  if (rate > MaxStoredRate)
    reasons << QStringLiteral("sampling rate %1 Hz is above %2 Hz, the highest a tone can hold")
                   .arg(rate)
                   .arg(MaxStoredRate);
  if (m_encoding == Header::IntegerPcm && m_bitsPerSample != 16)
    reasons << QStringLiteral("sample size %1 bits, a tone holds 16-bit samples only")
                   .arg(m_bitsPerSample);
  if (m_channels != 1 && m_channels != 2)
    reasons << QStringLiteral("%1 channels, a tone holds mono or stereo samples only")
                   .arg(m_channels);
  // Coded samples have frames of their own, which are not looked at.
  if (m_encoding != Header::OtherEncoding && !m_wholeFrames)
    reasons << damaged;
  return reasons;
}

QString WaveFileInfo::refusalText() const {
  const QString name = QFileInfo(m_path).fileName();
  if (!m_exists)
    return QStringLiteral("Waveform files does not exist.\n") + name;
  if (!m_readError.isEmpty())
    return QStringLiteral("File Read Error\n") + name + QLatin1Char('\n') + capitalised(m_readError);
  if (m_flags & InvalidFile) {
    QString text = QStringLiteral("File Format Error\n") + name;
    for (const QString &reason : refusalReasons())
      text += QLatin1Char('\n') + capitalised(reason);
    return text;
  }
  if (m_flags & TooLong)
    return QStringLiteral("File Too Large\n") + name;
  return QString();
}

QString WaveFileInfo::refusalReason() const {
  return refusalReasons().join(QStringLiteral("; "));
}

quint32 WaveFileInfo::pcmSize() const {
  return m_channels == 2 ? m_dataLength / 2 : m_dataLength;
}

QByteArray WaveFileInfo::readPcm(const int &channelSelector, bool *ok) const {
  if (ok)
    *ok = false;
  PcmReader reader(*this, channelSelector);
  if (!reader.open())
    return QByteArray();
  QByteArray out(int(reader.size()), Qt::Uninitialized);
  qint64 got = 0;
  for (;;) {
    const qint64 n = reader.read(out.data() + got, out.size() - got);
    if (n < 0)
      return QByteArray();
    if (n == 0)
      break;
    got += n;
  }
  out.truncate(int(got));
  if (ok)
    *ok = true;
  return out;
}

// ------------------------------------------------------------- PcmReader

PcmReader::PcmReader(const WaveFileInfo &info, int channelSelector)
    : m_path(info.path()), m_selector(channelSelector) {
  const qint32 channels = info.channels();
  if (info.containerKind() == WaveFileInfo::Unknown)
    m_kind = Nothing;
  else if (channels == 0 || channels == 1)
    m_kind = info.containerKind() == WaveFileInfo::Wav ? Plain : SwapMono;
  else if (channels == 2)
    m_kind = Pairs;
  m_bigEndian = info.containerKind() == WaveFileInfo::Aiff;
  m_declared = channels == 2 ? qint64(info.dataLength()) / 2 : qint64(info.dataLength());
  m_offset = qint64(info.dataOffset());
}

PcmReader::~PcmReader() = default;

bool PcmReader::open() {
  m_size = m_done = 0;
  m_fileEnded = false;
  if (m_kind == Nothing)
    return true; // nothing to read is not a read failure
  // Checked before any size is worked out or anything allocated.
  if (m_declared > qint64(WaveFileInfo::MaxBytesPerChannel))
    return false;
  m_file.reset(new QFile(m_path));
  if (!m_file->open(QIODevice::ReadOnly))
    return false;
  // What the file holds behind the data offset bounds every size, whatever
  // the header claims.
  const qint64 available = qMax<qint64>(0, m_file->size() - m_offset);
  if (!m_file->seek(m_offset) && available > 0)
    return false;
  switch (m_kind) {
  case Plain:
    m_size = qMin(m_declared, available);
    break;
  case SwapMono:
    // Whole big-endian samples, the last one padded with zero.
    m_size = (qMin(m_declared, available) + 1) / 2 * 2;
    break;
  case Pairs:
    // One value per sample pair; a pair the file ends inside reads as zeros.
    m_size = (qMin(m_declared, available / 2) + 1) / 2 * 2;
    break;
  case Nothing:
    break;
  }
  return true;
}

qint64 PcmReader::read(char *out, qint64 maxBytes) {
  if (m_kind == Nothing || !m_file)
    return 0;
  qint64 want = qMin(maxBytes, m_size - m_done);
  if (m_kind != Plain)
    want &= ~qint64(1); // whole output samples (the size is even here)
  if (want <= 0)
    return 0;
  if (m_kind == Plain) {
    qint64 got = 0;
    while (got < want && !m_fileEnded) {
      const qint64 n = m_file->read(out + got, want - got);
      if (n < 0)
        return -1;
      if (n == 0)
        m_fileEnded = true;
      got += n;
    }
    m_done += got;
    return got;
  }
  // Raw bytes behind the output: 2 per output byte pair for one channel, 4
  // for two; what the file no longer holds stays zero.
  const qint64 rawBytes = m_kind == Pairs ? want * 2 : want;
  if (m_raw.size() < rawBytes)
    m_raw.resize(int(rawBytes));
  char *raw = m_raw.data();
  qint64 got = 0;
  while (got < rawBytes && !m_fileEnded) {
    const qint64 n = m_file->read(raw + got, rawBytes - got);
    if (n < 0)
      return -1;
    if (n == 0)
      m_fileEnded = true;
    got += n;
  }
  std::memset(raw + got, 0, size_t(rawBytes - got));
  const uchar *src = reinterpret_cast<const uchar *>(raw);
  const qint64 samples = want / 2;
  if (m_kind == SwapMono) {
    for (qint64 s = 0; s < samples; ++s)
      putLE(out + 2 * s, sampleAt(src + 2 * s, true));
  } else {
    for (qint64 s = 0; s < samples; ++s) {
      const qint32 l = sampleAt(src + 4 * s, m_bigEndian);
      const qint32 r = sampleAt(src + 4 * s + 2, m_bigEndian);
      qint16 v = 0;
      if (m_selector == WaveFileInfo::Left)
        v = qint16(l);
      else if (m_selector == WaveFileInfo::Right)
        v = qint16(r);
      else if (m_selector == WaveFileInfo::Mix)
        v = qint16((l + r) >> 1);
      putLE(out + 2 * s, v);
    }
  }
  m_done += want;
  return want;
}

QByteArray WaveFileInfo::pcmMd5(const int &channelSelector, bool *ok) {
  bool read = false;
  const QByteArray pcm = readPcm(channelSelector, &read);
  m_md5Cache = read ? QCryptographicHash::hash(pcm, QCryptographicHash::Md5) : QByteArray();
  if (ok)
    *ok = read;
  return pcm;
}

QByteArray WaveFileInfo::md5() const {
  if (m_md5Cache.isEmpty()) {
    bool ok = false;
    const QByteArray pcm = readPcm(Mix, &ok);
    if (ok)
      m_md5Cache = QCryptographicHash::hash(pcm, QCryptographicHash::Md5);
  }
  return m_md5Cache;
}

bool WaveFileInfo::operator==(const WaveFileInfo &other) const {
  const QByteArray mine = md5();
  return !mine.isEmpty() && mine == other.md5();
}

QByteArray WaveFileInfo::waveIdOf(const QByteArray &pcm, quint32 dataNumber, int originalKey,
                                  int cent) {
  QCryptographicHash h(QCryptographicHash::Md5);
  h.addData(pcm);
  h.addData(waveIdTail(dataNumber, originalKey, cent));
  return h.result();
}

QByteArray WaveFileInfo::waveIdTail(quint32 dataNumber, int originalKey, int cent) {
  char tail[7];
  for (int b = 0; b < 4; ++b)
    tail[b] = char((dataNumber >> (8 * b)) & 0xFF);
  tail[4] = char(originalKey & 0xFF);
  tail[5] = char(cent & 0xFF);
  tail[6] = char((cent >> 8) & 0xFF);
  return QByteArray(tail, 7);
}

void WaveFileInfo::waveIdValues(const PsDataContainer &waveParamSet, int *originalKey, int *cent) {
  namespace PS = kiv::lorb::sysex::PS;
  static const int keyId = PS::parameterId(PS::WAVEPARAM, QStringLiteral("WAVEPARAM_ORIGINAL_KEY"));
  static const int centId =
      PS::parameterId(PS::WAVEPARAM, QStringLiteral("WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT"));
  *originalKey = waveParamSet.intValue(keyId, {}, 0);
  *cent = waveParamSet.intValue(centId, {}, 0);
}

QByteArray WaveFileInfo::waveId(const QSharedPointer<PsDataContainer> &waveParamSet,
                                const int &channelSelector) const {
  int key = 0, cent = 0;
  quint32 number = 0;
  if (waveParamSet) {
    waveIdValues(*waveParamSet, &key, &cent);
    number = quint32(waveParamSet->dataNumber);
  }
  return waveIdOf(readPcm(channelSelector), number, key, cent);
}

} // namespace data
} // namespace ted
} // namespace kiv
