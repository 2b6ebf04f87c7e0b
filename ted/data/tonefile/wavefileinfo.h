#pragma once
// Facts about one WAV or AIFF source sample, and its samples as 16-bit mono PCM.

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QFile;

namespace kiv {
namespace lorb {
namespace file {
class WaveFileHeader;
}
} // namespace lorb
namespace ted {
namespace data {

class PsDataContainer;

class WaveFileInfo {
public:
  enum Flag {
    InvalidFile = 1,     // unknown container, bad header, not 1 or 2 channels, not 16 bits,
                         // a sample rate WAVEPARAM_SAMPLING_RATE cannot hold (0 or above
                         // 65,535 Hz), or frames the header check refuses
                         // (lorb::file::WaveFileHeader::hasWholeFrames)
    TooLong = 2,         // more than MaxBytesPerChannel bytes per channel
    UnsupportedRate = 4  // a sample rate other than 44,100 Hz
  };
  enum ContainerKind { Wav = 0, Aiff = 1, Unknown = 2 };
  enum ChannelSelector { Left = 0, Right = 1, Mix = 2 };

  // 393,216 16-bit samples per channel.
  static constexpr quint32 MaxBytesPerChannel = 786432;
  static constexpr quint32 SupportedRate = 44100;
  // The highest rate a WAVEPARAM set can hold (a 16-bit item).
  static constexpr quint32 MaxStoredRate = 65535;

  // Reads the file's header at once; every problem ends in flags().
  explicit WaveFileInfo(const QString &path);
  virtual ~WaveFileInfo();

  QString path() const { return m_path; }
  qint32 flags() const { return m_flags; }
  // Usable in a tone file: neither InvalidFile nor TooLong.
  bool isUsable() const { return (m_flags & (InvalidFile | TooLong)) == 0; }
  // What the user is told when the file is refused: for a file that is not
  // there "Waveform files does not exist." and its name; for one that is
  // there but cannot be read "File Read Error", its name and the system's
  // reason (readError); else "File Format Error" and the file's name (and,
  // each on a line of its own, the reasons of refusalReason(), when there
  // are any), or "File Too Large" and the file's name; empty for a usable
  // file.
  QString refusalText() const;
  // Why a refused WAV or AIFF file cannot be used, reasons joined by "; ".
  // For a header read whole: what it holds that a tone cannot (samples that
  // are not integers, or in a layout that is not read; a sampling rate
  // above MaxStoredRate; a sample size other than 16 bits; a channel count
  // other than 1 or 2) and, when its frames do not add up, that the file is
  // damaged or cut short.  For a header that could not be read whole, only
  // that the file is damaged or cut short: what was read before it broke
  // is nothing sure.  For a file that is neither WAV nor AIFF, that it is
  // an AIFF-C file, which is not read, or that it is no sample.  Empty for
  // a usable file, one that is too long only, and one that is gone or
  // cannot be read.
  QString refusalReason() const;
  // The file is there (a file that is gone is refused too).
  bool exists() const { return m_exists; }
  // The system's reason why a file that is there could not be opened for
  // reading ("Permission denied"); empty when it could.
  QString readError() const { return m_readError; }

  // A new, empty header reader for a file of the container kind (null for
  // Unknown), set up as every reader of source samples needs it: a WAV
  // file in the extensible layout whose samples are plain PCM is taken.
  static std::unique_ptr<lorb::file::WaveFileHeader> sampleHeader(int containerKind);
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
  // data offset; *ok is false when the file cannot be opened or read, or
  // when its header declares more than MaxBytesPerChannel per channel (such
  // a file is refused before anything is allocated).
  QByteArray readPcm(const int &channelSelector, bool *ok = nullptr) const;
  // readPcm, remembering the MD5 of the result for md5().
  QByteArray pcmMd5(const int &channelSelector, bool *ok = nullptr);
  // The MD5 of the PCM last read through pcmMd5, or of the mix when none was;
  // empty when the samples cannot be read.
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
  // The 7 bytes hashed after the PCM for the identifier.
  static QByteArray waveIdTail(quint32 dataNumber, int originalKey, int cent);
  // Reads the two values waveIdOf takes from a WAVEPARAM set.
  static void waveIdValues(const PsDataContainer &waveParamSet, int *originalKey, int *cent);

  // Same samples (the MD5 of their mix); a file whose samples cannot be read
  // equals no other.
  bool operator==(const WaveFileInfo &other) const;
  bool operator!=(const WaveFileInfo &other) const { return !(*this == other); }

private:
  // The reasons refusalReason() joins, each starting in lower case.
  QStringList refusalReasons() const;

  QString m_path;
  qint32 m_flags = 0;
  qint64 m_fileSize = 0;
  quint32 m_dataLength = 0;
  quint32 m_dataOffset = 0;
  qint32 m_channels = 1;
  qint32 m_containerKind = Unknown;
  qint32 m_sampleRate = 44100;
  bool m_exists = false;
  // "FORM" ... "AIFC": an AIFF-C file, not read.
  bool m_aiffC = false;
  QString m_readError;
  // The header was read whole: its encoding, sample size, channel count and
  // rate are facts of the file, which a refusal may name.
  bool m_headerRead = false;
  // Its frames add up (lorb::file::WaveFileHeader::hasWholeFrames).
  bool m_wholeFrames = false;
  int m_encoding = 0; // lorb::file::WaveFileHeader::SampleEncoding
  quint16 m_formatTag = 1;
  quint16 m_bitsPerSample = 16;
  mutable QByteArray m_md5Cache;
};

// Reads the samples of one file as readPcm yields them, piece by piece, so
// a caller can work on cache-sized pieces without holding the raw samples.
// Not a QObject; one reader serves one thread at a time.
class PcmReader {
public:
  PcmReader(const WaveFileInfo &info, int channelSelector);
  ~PcmReader();
  PcmReader(const PcmReader &) = delete;
  PcmReader &operator=(const PcmReader &) = delete;

  // Opens the file at its data; false when it cannot be opened or the
  // header declares more than MaxBytesPerChannel per channel.
  bool open();
  // Bytes the whole read yields, as far as the file holds them at open.
  qint64 size() const { return m_size; }
  // Writes up to maxBytes (even, at least 4) of the PCM to out; answers the
  // bytes written, 0 at the end, -1 when reading failed.
  qint64 read(char *out, qint64 maxBytes);

private:
  enum Path { Nothing, Plain, SwapMono, Pairs };
  QString m_path;
  Path m_kind = Nothing;
  bool m_bigEndian = false;
  int m_selector = 2;
  qint64 m_declared = 0; // data length per channel as the header gives it
  qint64 m_offset = 0;
  qint64 m_size = 0;
  qint64 m_done = 0;
  bool m_fileEnded = false;
  std::unique_ptr<QFile> m_file;
  QByteArray m_raw;
};

} // namespace data
} // namespace ted
} // namespace kiv
