#pragma once
// Wave data already converted to one of the keyboard's storage formats, one
// "<set name><suffix>.wavedata" file per WAVEPARAM set.  The set's
// WAVEPARAM_WAVE_FORMAT text chooses the kind: "EDPCM" first, then
// "Lossless", else the plain kind (case-sensitive substring tests).  Also
// the arithmetic of the keyboard's 64 MiB wave blocks.

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

class QIODevice;

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;

// The WAVEPARAM_WAVE_FORMAT text of a WAVEPARAM set (no blocks, index 0),
// its default when the set holds none.
QString waveFormatText(const PsDataContainer &waveParam);

// The category's "Directory" tone-editor setting.
QString developerFolder(int category);
// That folder joined with a set's file name ("<name>.<category>").
QString developerSetPath(int category, const QString &name);
// The wave-data file of a WAVEPARAM set, in the WAVEPARAM "Directory".
QString developerWaveDataPath(const PsDataContainer &waveParam);
// A name that may stand as a file name inside a folder: not empty, no path
// separator, no "..", no control character, nothing the file system refuses.
bool isPlainSetName(const QString &name);

class WaveDataInfo {
public:
  virtual ~WaveDataInfo();
  // Appended to a set's name to form its wave-data file name.
  virtual QString suffix() const = 0;
  // Writes the fill the format needs before a wave at the device's
  // position; the number of bytes written.
  virtual qint64 pad(QIODevice *device) const = 0;

  // The kind for a WAVEPARAM_WAVE_FORMAT text.
  static const WaveDataInfo &forFormat(const QString &format);
  // The wave-data file name of a set: name + suffix + ".wavedata".
  static QString fileName(const QString &setName, const QString &format);
};

class EdpcmWaveDataInfo : public WaveDataInfo {
public:
  QString suffix() const override;
  qint64 pad(QIODevice *device) const override;
};

// Lossless data starts on a 512-byte boundary: 0xFF up to it.
class LosslessWaveDataInfo : public WaveDataInfo {
public:
  QString suffix() const override;
  qint64 pad(QIODevice *device) const override;
};

class EtcWaveDataInfo : public WaveDataInfo {
public:
  QString suffix() const override;
  qint64 pad(QIODevice *device) const override;
};

// How a conversion treats a trailing odd byte.
enum class OddByte { Drop, ZeroWord };
// The wave bytes as the keyboard stores them: for a format containing
// "EDPCM" bit 0 of the two bytes of every pair change places; else for one
// containing "PCM" the two bytes of every pair change places; else the
// bytes are copied.  A trailing odd byte is dropped (Drop) or read as a
// word of value 0 (ZeroWord); an untransformed copy keeps it.
QByteArray convertWaveBytes(const QByteArray &bytes, const QString &format, OddByte odd);

// The files the wave-data export fills in turn; a capacity of -1 (compared
// unsigned) is no limit, and the last file always has none.
struct WaveDataBinFile {
  QString name;
  qint64 capacity;
};
const QVector<WaveDataBinFile> &waveDataBinFiles();

// Size of one wave block of the keyboard's wave address space.
constexpr qint64 WaveBlockSize = qint64(1) << 26;

// The address at which "wavedata.bin" is placed in the keyboard's wave
// memory: the tone-editor setting "WaveDataOffsetAdr" read as hexadecimal,
// 0 when missing or not a number.  Read afresh on every call.
quint32 waveDataOffset();
quint32 waveDataOffsetBlock();
int waveBlockOf(qint64 address);
// Whether a and b, both shifted by the offset, lie in one block.
bool isInSameWaveBlock(qint64 a, qint64 b);
// The file position at which the wave block after the one holding
// `position` (shifted by the offset) begins.
qint64 nextWaveBlockPosition(qint64 position);

} // namespace data
} // namespace ted
} // namespace kiv
