#pragma once
// Audio between the computer and the keyboard's memory card, as long
// commands of the communication thread.
//
// WaveFileCopyToSdCommand converts a WAV file into the card's format (16-bit
// stereo at 44,100 Hz), writes it into the card's audio folder under a short
// generated name and records it in the folder's control file.
// RecordedAudioExportCommand takes a recording from the card, converts it to
// 44,100 Hz, raises its level and writes it as a ".WAV" file into a folder of
// the computer.
//
// Both run the conversions on temporary files that the command owns, report
// one combined progress from 0 to 100 by progress2(), can be paused and
// canceled at any stage, and leave no half-written destination behind.  A
// card copy that fails before its final copy leaves the card folder as it
// was; one that fails after it removes its card file again.

#include <QDir>
#include <QString>
#include <QTemporaryFile>

#include <memory>
#include <vector>

#include "lb/source/audio/waveconverter.h"
#include "lb/source/comm/filecopycommand.h"
#include "lb/source/file/abstractfile.h"

namespace kiv {
namespace lorb {
namespace file {
class WavFileHeader;
class CardAudioControlFile;
} // namespace file
namespace comm {

class WaveFileCopyToSdCommand : public FileCopyCommand {
  Q_OBJECT
public:
  static constexpr int TemporaryFileCount = 10;
  // The control file holds at most this many entries after a copy.
  static constexpr int MaxControlEntries = 999;
  static constexpr quint32 CardRate = 44100;
  static constexpr qint64 CanonicalBlockBytes = 1024;

  // Stages of a run; each chooses a progress range.
  enum Phase {
    FirstCopy = 0,
    CheckingRecording = 1,
    BitDepth = 2,
    Channels = 3,
    SamplingRate = 4,
    ExportGain = 5,
    ConversionsDone = 6,
    FinalCopy = 7
  };

  // usedEntryIndex: the used entry of the control file that the copy
  // replaces, -1 to append one.
  WaveFileCopyToSdCommand(const QString &sourcePath, const QDir &cardFolder, int usedEntryIndex,
                          quint64 maxBytes, QObject *parent = nullptr);
  ~WaveFileCopyToSdCommand() override;

  // The free-space query of the target folder and the temporary folder
  // (kiv::lorb::etc::diskSpace unless replaced, e.g. by tests; an empty
  // query restores it).
  static void setDiskSpaceQuery(file::AbstractFile::DiskSpaceQuery query);

  audio::WaveConverter &converter() { return m_converter; }
  QString cardFileName() const { return m_cardFileName; }
  int phase() const { return m_phase; }
  // The name of the command's index-th temporary file (empty before it was used).
  QString temporaryFileName(int index) const { return m_temporaryFiles.at(size_t(index))->fileName(); }

signals:
  // The combined progress; total is always 100.
  void progress2(int done, int total);

public slots:
  void cancel() override;
  virtual void relayConvertProgressInfo(double current);

protected:
  void step() override;

  virtual void convertSource();
  virtual void copyToDestination();
  virtual void registerCopy(const file::WavFileHeader &header);
  virtual QDir targetFolder() const { return m_cardFolder; }
  virtual bool usesControlFile() const { return true; }
  // The most the conversions of a source with this header hold in the
  // temporary folder at one time.
  virtual quint64 temporaryBytesNeeded(const file::WavFileHeader &header) const;

  // Emits progress2 for the fraction of the running stage with the range
  // of the phase; false when the phase has none.
  bool emitStageProgress(double current, int base, int span);

  // The steps the conversions are made of; each gives the file the next
  // stage reads (its input when there was nothing to do).
  QString convertChannelsStep(const QString &input, int temporary);
  QString convertBitDepthStep(const QString &input, int temporary);
  QString convertRateStep(const QString &input, int temporary);
  QString applyExportGainStep(const QString &input, int temporary);
  // The name of a temporary file (opened once so that it has one).
  QString temporaryName(int index);
  void removeTemporary(int index);

  static void parseHeaderOrThrow(const QString &path, file::WavFileHeader &header);
  static void throwForConverterResult(int result);
  // The 44-byte header and the sample data of source, nothing else.
  void writeCanonicalWave(const QString &source, int temporary);
  void loadControlFile(file::CardAudioControlFile &controlFile) const;
  void controlFileHasRoom() const;
  QString controlFilePath() const;

  std::vector<std::unique_ptr<QTemporaryFile>> m_temporaryFiles;
  QDir m_cardFolder;
  QString m_cardFileName;
  int m_usedEntryIndex;
  QString m_givenSourcePath;
  audio::WaveConverter m_converter;
  int m_phase = FirstCopy;

private:
  template <typename Operation>
  QString runStep(int phase, const QString &input, int temporary, Operation operation);
  int m_lastProgress = -1;
};

class RecordedAudioExportCommand : public WaveFileCopyToSdCommand {
  Q_OBJECT
public:
  RecordedAudioExportCommand(const QString &sourcePath, const QString &exportName,
                             const QDir &exportFolder, quint64 maxBytes);

  static constexpr qint64 CopyBlockBytes = 1024;
  // The final copy reports every this many blocks (4 MiB).
  static constexpr qint64 BlocksPerProgress = 4096;

public slots:
  void relayConvertProgressInfo(double current) override;

protected:
  void convertSource() override;
  void copyToDestination() override;
  void registerCopy(const file::WavFileHeader &) override {}
  QDir targetFolder() const override { return m_exportFolder; }
  quint64 temporaryBytesNeeded(const file::WavFileHeader &header) const override;
  bool usesControlFile() const override { return false; }

private:
  QString m_exportName;
  QDir m_exportFolder;
};

} // namespace comm
} // namespace lorb
} // namespace kiv
