#pragma once
// Format facts of WAV (RIFF/WAVE) and AIFF sample files, read without
// reading the samples, and the RIFF/WAVE headers of the WAV files we write.
//
// A header is created empty, parsed once and then read.  After a failed
// parse its fields hold what was read up to the failure.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace kiv::lorb::file {

// One loop of a sample, positions in sample frames.
struct WaveLoop {
  qint32 start = 0;
  qint32 end = 0;
  bool operator==(const WaveLoop &o) const { return start == o.start && end == o.end; }
};

class WaveFileHeader {
public:
  enum ParseResult {
    ParseOk = 0,          // the header was read
    ParseFormatError = 1, // the file breaks a rule, or reading failed
    ParseOpenError = 2    // the file cannot be opened for reading
  };
  // How the samples are stored, as the format chunk says.
  enum SampleEncoding {
    IntegerPcm = 0,    // signed (unsigned for 8 bits) integers, the only encoding read
    FloatingPoint = 1, // IEEE floating-point numbers
    OtherEncoding = 2  // compressed or otherwise coded samples
  };

  WaveFileHeader() = default;
  virtual ~WaveFileHeader();

  virtual ParseResult parse(const QString &path) = 0;
  // 16-bit stereo, 4 bytes per frame, a card rate and less than 6000 s.
  virtual bool isCardCompatible() const = 0;
  // Sample data lasts less than 6000 whole seconds.
  virtual bool hasAcceptableLength() const = 0;
  virtual QByteArray toHeaderBytes() const = 0;
  // Byte count of the sample data (all channels).
  virtual quint32 dataLength() const;

  // 1 for 42819 Hz, 2 for 44100 Hz, -1 for any other rate.
  int rateCode() const;

  // The check every reader of sample files applies after a parse: the
  // block size is the one the channels and the sample size make (an AIFF
  // file states none: its frames are that size), the data holds at least
  // one whole frame, and the file holds every byte of sample data the
  // header declares.  A file of any other shape is not read: its samples
  // would be read on a wrong frame grid, or past its data, and what the
  // conversions would write from it does not read back as a WAV file.
  bool hasWholeFrames() const;

  // The header was read to its end by its rules: the parse gave ParseOk, or
  // refused nothing but a layout of the samples it does not take (see
  // sampleEncoding and WavFileHeader::setTakesExtensiblePcm).  The format
  // facts of such a header are the file's own; after any other failure they
  // are only what was read before it.
  bool isReadWhole() const { return m_readWhole; }
  SampleEncoding sampleEncoding() const { return m_encoding; }
  // The format code of the samples: 1 PCM, 3 floating-point, ... (for a
  // WAVE_FORMAT_EXTENSIBLE file the code its sub-format names, or 0xFFFE
  // when the sub-format is not one of the standard codes).
  quint16 formatTag() const { return m_formatTag; }

  quint32 rawDataLength() const { return m_dataLength; }
  quint32 sampleRate() const { return m_sampleRate; }
  quint32 dataOffset() const { return m_dataOffset; }
  quint32 dataEnd() const { return m_dataEnd; }
  quint16 bitsPerSample() const { return m_bitsPerSample; }
  quint16 blockAlign() const { return m_blockAlign; }
  quint16 channels() const { return m_channels; }
  QList<WaveLoop> loops() const { return m_loops; }

protected:
  // The block size the file states; an AIFF file states none.
  virtual quint32 statedFrameBytes() const { return m_blockAlign; }
  bool commonCardCompatible() const;
  bool commonAcceptableLength() const;

  quint32 m_dataLength = 0;
  quint32 m_sampleRate = 0;
  quint32 m_dataOffset = 0;
  quint32 m_dataEnd = 0;
  quint16 m_bitsPerSample = 0;
  quint16 m_blockAlign = 0;
  quint16 m_channels = 0;
  // Bytes of sample data the file holds in its data chunk.
  quint64 m_dataPresent = 0;
  QList<WaveLoop> m_loops;
  bool m_readWhole = false;
  SampleEncoding m_encoding = IntegerPcm;
  quint16 m_formatTag = 1;
};

class WavFileHeader : public WaveFileHeader {
public:
  // Only plain PCM (format tag 1) gives ParseOk, unless extensible PCM is
  // taken too: a WAVE_FORMAT_EXTENSIBLE file whose sub-format is PCM holds
  // its samples as plain PCM does.  A reader that writes the samples as
  // they are (the card copy) keeps the default, so it never passes that
  // layout on; readers that convert the samples may take it.
  void setTakesExtensiblePcm(bool on) { m_takesExtensiblePcm = on; }
  bool isExtensible() const { return m_extensible; }

  ParseResult parse(const QString &path) override;
  bool isCardCompatible() const override;
  bool hasAcceptableLength() const override;
  QByteArray toHeaderBytes() const override;

private:
  bool m_takesExtensiblePcm = false;
  bool m_extensible = false;
};

class AifFileHeader : public WaveFileHeader {
public:
  struct Marker {
    qint16 id = 0;
    quint32 position = 0;
    QString name;
  };
  struct Loop {
    qint16 playMode = 0;
    qint16 beginLoop = 0; // marker id
    qint16 endLoop = 0;   // marker id
  };

  ParseResult parse(const QString &path) override;
  bool isCardCompatible() const override;
  bool hasAcceptableLength() const override;
  QByteArray toHeaderBytes() const override;
  // channels x the per-channel byte count of the "COMM" chunk.
  quint32 dataLength() const override;

  QList<Marker> markers() const { return m_markers; }
  qint8 baseNote() const { return m_baseNote; }
  qint8 detune() const { return m_detune; }
  qint8 lowNote() const { return m_lowNote; }
  qint8 highNote() const { return m_highNote; }
  qint8 lowVelocity() const { return m_lowVelocity; }
  qint8 highVelocity() const { return m_highVelocity; }
  qint16 gain() const { return m_gain; }
  Loop sustainLoop() const { return m_sustainLoop; }
  Loop releaseLoop() const { return m_releaseLoop; }

protected:
  quint32 statedFrameBytes() const override;

private:
  void deriveLoops();

  QList<Marker> m_markers;
  qint8 m_baseNote = 64;
  qint8 m_detune = 0;
  qint8 m_lowNote = 0;
  qint8 m_highNote = 127;
  qint8 m_lowVelocity = 0;
  qint8 m_highVelocity = 127;
  qint16 m_gain = 0;
  Loop m_sustainLoop;
  Loop m_releaseLoop;
};

// The 80-bit IEEE extended number of an AIFF "COMM" chunk as the nearest
// double (a tie to the even one; infinity past the double range).
// Exponent 0x7FFF (infinity and NaN) reads as +/-32767.
double ieeeExtendedToDouble(const unsigned char bytes[10]);

// "RIFF", total length - 8, "WAVE".
QByteArray wavRiffHeader(quint32 totalFileLength);
// The 44-byte header of a PCM WAV file.
QByteArray wavFileHeaderBytes(quint32 dataLength, quint32 sampleRate,
                              quint16 bitsPerSample, quint16 channels);
// The 44-byte header without loops, else 88 + 24 x n bytes with a "smpl"
// chunk between "fmt " and "data".
QByteArray wavFileHeaderWithLoops(quint32 dataLength, quint32 sampleRate,
                                  quint16 bitsPerSample, quint16 channels,
                                  const QList<WaveLoop> &loops);

} // namespace kiv::lorb::file
