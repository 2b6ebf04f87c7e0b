#include "ted/data/tonefile/wavefileinfo.h"

#include "lb/source/file/wavefileheader.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/psdatacontainer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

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

inline qint16 sampleAt(const uchar *p, bool bigEndian) {
  return bigEndian ? qint16(quint16(p[0]) << 8 | p[1]) : qint16(quint16(p[1]) << 8 | p[0]);
}

inline void putLE(char *out, qint16 v) {
  out[0] = char(quint16(v) & 0xFF);
  out[1] = char(quint16(v) >> 8);
}

// Reads up to `want` bytes from the current position; the rest stays zero.
// Returns false when the read itself fails.
bool readPadded(QFile &f, char *dst, qint64 want) {
  qint64 got = 0;
  while (got < want) {
    const qint64 n = f.read(dst + got, want - got);
    if (n < 0)
      return false;
    if (n == 0)
      break;
    got += n;
  }
  return true;
}

} // namespace

WaveFileInfo::WaveFileInfo(const QString &path) : m_path(path) {
  const QFileInfo fi(path);
  m_fileSize = fi.exists() ? fi.size() : 0;

  QByteArray head;
  {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
      head = f.read(12);
  }
  const QByteArray tag = fourCC(head, 0);
  const QByteArray form = fourCC(head, 8);
  std::unique_ptr<lorb::file::WaveFileHeader> header;
  if (tag == "FORM") {
    if (form == "AIFF") {
      m_containerKind = Aiff;
      header.reset(new lorb::file::AifFileHeader);
    } else {
      m_flags |= InvalidFile;
    }
  } else if (tag == "RIFF") {
    if (form == "WAVE") {
      m_containerKind = Wav;
      header.reset(new lorb::file::WavFileHeader);
    } else {
      m_flags |= InvalidFile;
    }
  } else {
    m_flags |= InvalidFile;
  }
  if (!header)
    return;

  if (header->parse(fi.absoluteFilePath()) != lorb::file::WaveFileHeader::ParseOk)
    m_flags |= InvalidFile;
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
}

WaveFileInfo::~WaveFileInfo() = default;

quint32 WaveFileInfo::pcmSize() const {
  return m_channels == 2 ? m_dataLength / 2 : m_dataLength;
}

QByteArray WaveFileInfo::readPcm(const int &channelSelector, bool *ok) const {
  if (ok)
    *ok = false;
  const bool mono = m_channels == 0 || m_channels == 1;
  const bool stereo = m_channels == 2;
  if (m_containerKind == Unknown || (!mono && !stereo)) {
    if (ok)
      *ok = true; // nothing to read is not a read failure
    return QByteArray();
  }

  QFile f(m_path);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray();
  // What the file holds behind the data offset bounds every allocation,
  // whatever the header claims.
  const qint64 available = qMax<qint64>(0, f.size() - qint64(m_dataOffset));
  if (!f.seek(qint64(m_dataOffset)) && available > 0)
    return QByteArray();

  QByteArray out;
  if (mono && m_containerKind == Wav) {
    // Already 16-bit little-endian: the bytes as they are.
    const qint64 want = qMin<qint64>(m_dataLength, available);
    out.resize(int(want));
    qint64 got = 0;
    while (got < want) {
      const qint64 n = f.read(out.data() + got, want - got);
      if (n < 0)
        return QByteArray();
      if (n == 0)
        break;
      got += n;
    }
    out.truncate(int(got));
  } else if (mono) {
    // AIFF: big-endian samples until the result holds the data length.
    const qint64 target = qMin<qint64>(m_dataLength, available);
    const qint64 samples = (target + 1) / 2;
    QByteArray raw(int(samples * 2), '\0');
    if (!readPadded(f, raw.data(), raw.size()))
      return QByteArray();
    out.resize(raw.size());
    const uchar *src = reinterpret_cast<const uchar *>(raw.constData());
    char *dst = out.data();
    for (qint64 s = 0; s < samples; ++s)
      putLE(dst + 2 * s, sampleAt(src + 2 * s, true));
  } else {
    // Two channels: one value per sample pair until the result holds half
    // the data length.
    const bool big = m_containerKind == Aiff;
    const qint64 target = qMin<qint64>(m_dataLength / 2, available / 2);
    const qint64 pairs = (target + 1) / 2;
    QByteArray raw(int(pairs * 4), '\0');
    if (!readPadded(f, raw.data(), raw.size()))
      return QByteArray();
    out.resize(int(pairs * 2));
    const uchar *src = reinterpret_cast<const uchar *>(raw.constData());
    char *dst = out.data();
    for (qint64 s = 0; s < pairs; ++s) {
      const qint32 l = sampleAt(src + 4 * s, big);
      const qint32 r = sampleAt(src + 4 * s + 2, big);
      qint16 v = 0;
      if (channelSelector == Left)
        v = qint16(l);
      else if (channelSelector == Right)
        v = qint16(r);
      else if (channelSelector == Mix)
        v = qint16((l + r) >> 1);
      putLE(dst + 2 * s, v);
    }
  }
  if (ok)
    *ok = true;
  return out;
}

QByteArray WaveFileInfo::pcmMd5(const int &channelSelector, bool *ok) {
  const QByteArray pcm = readPcm(channelSelector, ok);
  m_md5Cache = QCryptographicHash::hash(pcm, QCryptographicHash::Md5);
  return pcm;
}

QByteArray WaveFileInfo::md5() const {
  if (m_md5Cache.isEmpty())
    m_md5Cache = QCryptographicHash::hash(readPcm(Mix), QCryptographicHash::Md5);
  return m_md5Cache;
}

bool WaveFileInfo::operator==(const WaveFileInfo &other) const { return md5() == other.md5(); }

QByteArray WaveFileInfo::waveIdOf(const QByteArray &pcm, quint32 dataNumber, int originalKey,
                                  int cent) {
  QCryptographicHash h(QCryptographicHash::Md5);
  h.addData(pcm);
  char tail[7];
  for (int b = 0; b < 4; ++b)
    tail[b] = char((dataNumber >> (8 * b)) & 0xFF);
  tail[4] = char(originalKey & 0xFF);
  tail[5] = char(cent & 0xFF);
  tail[6] = char((cent >> 8) & 0xFF);
  h.addData(tail, 7);
  return h.result();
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
