/*
 * Derives from a WAVEPARAM set's format text how its wave is stored: file suffix, fill before the
 * data and byte order within each pair. forFormat() picks the kind object that gives suffix and
 * fill, and fileName() builds on it, while convertWaveBytes() tests the same text itself. The
 * block functions at the end shift addresses down to 64 MiB block numbers; those taking file
 * positions first add the configured offset.
 */
#include "ted/data/tonefile/wavedatainfo.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/delegates/toneeditorsettings.h"

#include "lb/source/etc/filenamerules.h"

#include <QDir>
#include <QIODevice>

namespace kiv {
namespace ted {
namespace data {

QString waveFormatText(const PsDataContainer &waveParam) {
  const QString key = waveParam.makeKey(4, {}, 0); // WAVEPARAM_WAVE_FORMAT
  const QString v = waveParam.valueForKey(key);
  return v.isEmpty() ? waveParam.defaultValue(key) : v;
}

QString developerFolder(int category) {
  return ToneEditorSettings::setting(ToneEditorSettings::categoryKey(category, ToneEditorSettings::Directory))
      .toString();
}

QString developerSetPath(int category, const QString &name) {
  return QDir(developerFolder(category)).filePath(PsDataContainer::fileName(category, name));
}

QString developerWaveDataPath(const PsDataContainer &waveParam) {
  return QDir(developerFolder(14)).filePath(WaveDataInfo::fileName(waveParam.name, waveFormatText(waveParam)));
}

bool isPlainSetName(const QString &name) {
  // The ".." test matches anywhere, so "a..b" is refused as well.
  if (name.isEmpty() || name.contains(QLatin1String("..")) || !kiv::lorb::etc::isSafeFileName(name))
    return false;
  for (const QChar c : name)
    if (c.category() == QChar::Other_Control)
      return false;
  return true;
}

WaveDataInfo::~WaveDataInfo() = default;

const WaveDataInfo &WaveDataInfo::forFormat(const QString &format) {
  // The kinds hold no data, so all callers can share one object of each, and the returned
  // reference outlives the call.
  static const EdpcmWaveDataInfo edpcm;
  static const LosslessWaveDataInfo lossless;
  static const EtcWaveDataInfo etc;
  if (format.contains(QLatin1String("EDPCM")))
    return edpcm;
  if (format.contains(QLatin1String("Lossless")))
    return lossless;
  return etc;
}

QString WaveDataInfo::fileName(const QString &setName, const QString &format) {
  return setName + forFormat(format).suffix() + QStringLiteral(".wavedata");
}

QString EdpcmWaveDataInfo::suffix() const { return QStringLiteral("_e"); }
qint64 EdpcmWaveDataInfo::pad(QIODevice *) const { return 0; }

QString LosslessWaveDataInfo::suffix() const { return QStringLiteral("_l"); }
qint64 LosslessWaveDataInfo::pad(QIODevice *device) const {
  // Alignment counts from the device's position, without the wave offset: at 1000 the remainder is
  // 488, so 24 bytes lead to 1024. A failed write comes back as -1, which callers have to check.
  const qint64 r = device->pos() % 512;
  if (r == 0)
    return 0;
  return device->write(QByteArray(int(512 - r), char(0xFF)));
}

QString EtcWaveDataInfo::suffix() const { return QString(); }
qint64 EtcWaveDataInfo::pad(QIODevice *) const { return 0; }

QByteArray convertWaveBytes(const QByteArray &bytes, const QString &format, OddByte odd) {
  // "EDPCM" also contains "PCM", so this flag must decide between the two transforms below.
  const bool edpcm = format.contains(QLatin1String("EDPCM"));
  if (!edpcm && !format.contains(QLatin1String("PCM")))
    return bytes;
  const int pairs = bytes.size() / 2;
  // With ZeroWord, 5 bytes give 6: two converted pairs, then the zeros the buffer was filled with.
  const bool zeroWord = odd == OddByte::ZeroWord && (bytes.size() & 1);
  QByteArray out(2 * pairs + (zeroWord ? 2 : 0), '\0');
  const char *in = bytes.constData();
  char *o = out.data();
  for (int i = 0; i < pairs; ++i) {
    const char a = in[2 * i], b = in[2 * i + 1];
    if (edpcm) {
      // The pair 0x12, 0x35 becomes 0x13, 0x34; a second pass restores it.
      o[2 * i] = char((a & 0xFE) | (b & 1));
      o[2 * i + 1] = char((b & 0xFE) | (a & 1));
    } else {
      o[2 * i] = b;
      o[2 * i + 1] = a;
    }
  }
  return out;
}

const QVector<WaveDataBinFile> &waveDataBinFiles() {
  static const QVector<WaveDataBinFile> files{{QStringLiteral("wavedata.bin"), -1}};
  return files;
}

quint32 waveDataOffset() {
  bool ok = false;
  const quint32 v =
      ToneEditorSettings::setting(QStringLiteral("WaveDataOffsetAdr")).toString().trimmed().toUInt(&ok, 16);
  // Text too large for 32 bits fails the conversion too and yields 0.
  return ok ? v : 0;
}

quint32 waveDataOffsetBlock() { return waveDataOffset() >> 26; }

int waveBlockOf(qint64 address) { return int(quint64(address) >> 26); }

bool isInSameWaveBlock(qint64 a, qint64 b) {
  // Held in 64 bits so that adding it cannot wrap at 4 GiB.
  const quint64 offset = waveDataOffset();
  return waveBlockOf(qint64(quint64(a) + offset)) == waveBlockOf(qint64(quint64(b) + offset));
}

qint64 nextWaveBlockPosition(qint64 position) {
  const quint32 offset = waveDataOffset();
  // With offset 0x01000000, position 0x03500000 is address 0x04500000 in block 1; block 2 starts
  // at 0x08000000, so the result is 0x07000000.
  const quint32 block = quint32(waveBlockOf(qint64(quint64(position) + offset)));
  return qint64(quint32((block + 1u) * quint32(WaveBlockSize) - offset));
}

} // namespace data
} // namespace ted
} // namespace kiv
