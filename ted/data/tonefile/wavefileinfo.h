#pragma once
// Facts about one WAV or AIFF source sample, and its samples as 16-bit mono PCM.

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QtGlobal>

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;

class WaveFileInfo {
public:
  enum Flag {
    InvalidFile = 1,     // unknown container, bad header, not 1 or 2 channels, not 16 bits
    TooLong = 2,         // more than MaxBytesPerChannel bytes per channel
    UnsupportedRate = 4  // a sample rate other than 44,100 Hz
  };
  enum ContainerKind { Wav = 0, Aiff = 1, Unknown = 2 };
  enum ChannelSelector { Left = 0, Right = 1, Mix = 2 };

  // 393,216 16-bit samples per channel.
  static constexpr quint32 MaxBytesPerChannel = 786432;
  static constexpr quint32 SupportedRate = 44100;

  // Reads the file's header at once; every problem ends in flags().
  explicit WaveFileInfo(const QString &path);
  virtual ~WaveFileInfo();

  QString path() const { return m_path; }
  qint32 flags() const { return m_flags; }
  // Usable in a tone file: neither InvalidFile nor TooLong.
  bool isUsable() const { return (m_flags & (InvalidFile | TooLong)) == 0; }
  qint64 fileSize() const { return m_fileSize; }
  quint32 dataLength() const { return m_dataLength; }
  quint32 dataOffset() const { return m_dataOffset; }
  qint32 channels() const { return m_channels; }
  qint32 containerKind() const { return m_containerKind; }
  qint32 sampleRate() const { return m_sampleRate; }

  // Byte count of readPcm's result for a file that holds its whole data:
  // dataLength, halved (rounded down) for two channels.
  quint32 pcmSize() const;

  // The sample data as 16-bit little-endian mono PCM: selector 0 the left
  // channel, 1 the right one, 2 the mix (left + right) >> 1 of a two-channel
  // file.  Never more is read or allocated than the file holds behind the
  // data offset; *ok is false when the file cannot be opened or read.
  QByteArray readPcm(const int &channelSelector, bool *ok = nullptr) const;
  // readPcm, remembering the MD5 of the result for md5().
  QByteArray pcmMd5(const int &channelSelector, bool *ok = nullptr);
  // The MD5 of the PCM last read through pcmMd5, or of the mix when none was.
  QByteArray md5() const;

  // The 16-byte identifier stored in front of a wave in a tone file: the MD5
  // of the PCM, the WAVEPARAM set's data number (u32 LE), the low byte of its
  // WAVEPARAM_ORIGINAL_KEY and the low 16 bits (LE) of its
  // WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT.
  QByteArray waveId(const QSharedPointer<PsDataContainer> &waveParamSet,
                    const int &channelSelector) const;
  // The same identifier over PCM already read.
  static QByteArray waveIdOf(const QByteArray &pcm, quint32 dataNumber, int originalKey,
                             int cent);
  // Reads the two values waveIdOf takes from a WAVEPARAM set.
  static void waveIdValues(const PsDataContainer &waveParamSet, int *originalKey, int *cent);

  bool operator==(const WaveFileInfo &other) const;
  bool operator!=(const WaveFileInfo &other) const { return !(*this == other); }

private:
  QString m_path;
  qint32 m_flags = 0;
  qint64 m_fileSize = 0;
  quint32 m_dataLength = 0;
  quint32 m_dataOffset = 0;
  qint32 m_channels = 1;
  qint32 m_containerKind = Unknown;
  qint32 m_sampleRate = 44100;
  mutable QByteArray m_md5Cache;
};

} // namespace data
} // namespace ted
} // namespace kiv
