/*
 * Converts a WAV file through a chain of temporary files, copies the result to a card folder and
 * enters it in the control file there; a derived command uses the same frame to export a recording
 * to a folder. step() makes the checks and then runs convertSource(), copyToDestination() and
 * registerCopy() in that order. convertSource() moves m_sourcePath on to the converted file, and
 * m_phase tells the progress relay which part of the bar the running stage owns. Failures travel
 * as thrown int codes up to step(), which deletes the written file and sets the error code.
 */
#include "lb/source/comm/wavefilecopytosdcommand.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <mutex>
#include <new>

#include "lb/source/audio/conversionabort.h"
#include "lb/source/audio/samplingformatconverter.h"
#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/filefunctions.h"
#include "lb/source/etc/fileprotection.h"
#include "lb/source/file/cardaudiocontrolfile.h"
#include "lb/source/file/filenamerules.h"
#include "lb/source/file/fileutilities.h"
#include "lb/source/file/wavefileheader.h"
#include "lb/source/gui/messagedialog.h"

namespace kiv {
namespace lorb {
namespace comm {

// step() takes a caught int for a command error code as it stands, so codes thrown by the audio
// code must have the same numbers.
static_assert(int(audio::ThrownCanceled) == int(CommandErrorCode::Canceled),
              "a canceled conversion throws the command's cancel code");
static_assert(int(audio::ThrownWriteFailed) == int(CommandErrorCode::FileWrite),
              "a conversion that cannot size its output throws the file-write code");

namespace {

const char *const ControlFileName = "ORNAKWAV.DIR";

// Guards the query below, which all commands share.
std::mutex &queryMutex() {
  static std::mutex mutex;
  return mutex;
}

// An empty query means that the real free space of the volume is asked for.
file::AbstractFile::DiskSpaceQuery &queryFunction() {
  static file::AbstractFile::DiskSpaceQuery query;
  return query;
}

// Bytes free for us on the volume of folder.
quint64 freeBytes(const QDir &folder) {
  file::AbstractFile::DiskSpaceQuery query;
  {
    // The query is copied under the lock and called after it is released, so a slow query holds up
    // nobody and one that calls setDiskSpaceQuery() cannot deadlock.
    std::lock_guard<std::mutex> lock(queryMutex());
    query = queryFunction();
  }
  return (query ? query(folder) : etc::diskSpace(folder)).first;
}

// A WAV file of the given frames of 16-bit stereo, header included.
quint64 stereo16Bytes(quint64 frames) { return 44 + 4 * frames; }

// What the rate conversion to the card's rate holds in the temporary
// folder besides its input: the working storage and the output.
quint64 rateConversionBytes(quint64 frames, quint32 rate) {
  using audio::SamplingFormatConverter;
  // A file already at the card's rate needs no storage for this step.
  if (rate == WaveFileCopyToSdCommand::CardRate)
    return 0;
  return quint64(SamplingFormatConverter::workingBytes(qint64(frames), rate,
                                                       WaveFileCopyToSdCommand::CardRate, 8)) +
         stereo16Bytes(quint64(SamplingFormatConverter::outputFramesAtMost(
             qint64(frames), rate, WaveFileCopyToSdCommand::CardRate)));
}

// Deletes a file this command wrote, lifting its protection first.
void removeWritten(const QString &path) {
  if (path.isEmpty())
    return;
  etc::unhideAndUnprotectFile(path);
  QFile::remove(path);
}

} // namespace

// ---------------------------------------------------------------- card copy

WaveFileCopyToSdCommand::WaveFileCopyToSdCommand(const QString &sourcePath,
                                                 const QDir &cardFolder, int usedEntryIndex,
                                                 quint64 maxBytes, QObject *parent)
    : FileCopyCommand(sourcePath, QString(), QString(), QDir(QString()), maxBytes),
      m_cardFolder(cardFolder), m_usedEntryIndex(usedEntryIndex) {
  // The base class is built without a parent, so it is set here.
  setParent(parent);
  m_converter.seedRandom();
  m_converter.connectProgress(this, SLOT(relayConvertProgressInfo(double)));
  // These objects have no file on disk yet; temporaryName() creates it by opening one. What is
  // still there when the command is destroyed goes with its object.
  for (int i = 0; i < TemporaryFileCount; ++i)
    m_temporaryFiles.push_back(std::make_unique<QTemporaryFile>());
  // The plain copies report by this signal, the converter through the slot connected above, and
  // both end in the same relay. The connection is direct so that m_phase is read while the
  // reporting stage is still running.
  connect(this, &FileCopyCommand::progressByDouble, this,
          &WaveFileCopyToSdCommand::relayConvertProgressInfo, Qt::DirectConnection);
}

WaveFileCopyToSdCommand::~WaveFileCopyToSdCommand() = default;

void WaveFileCopyToSdCommand::setDiskSpaceQuery(file::AbstractFile::DiskSpaceQuery query) {
  // The new query serves every command that asks for free space from now on.
  std::lock_guard<std::mutex> lock(queryMutex());
  queryFunction() = std::move(query);
}

quint64 WaveFileCopyToSdCommand::temporaryBytesNeeded(const file::WavFileHeader &h) const {
  // T0 (the canonical copy) lives until the channel step has made T1, T1
  // until the bit-depth step has made T2; the rate step then needs its
  // input, its working storage and its output at once.
  const quint64 frames = h.blockAlign() == 0 ? 0 : h.dataLength() / h.blockAlign();
  const quint64 canonical = 44 + quint64(h.dataLength());
  const quint64 bytes = quint64(audio::WaveConverter::bytesPerSample(h.bitsPerSample()));
  // A size of 0 stands for a step that writes nothing; its input is then carried on as the input
  // of the next step.
  const quint64 twoChannels = h.channels() == 2 ? 0 : 44 + frames * 2 * bytes;
  const quint64 sixteenBits = h.bitsPerSample() == 16 ? 0 : stereo16Bytes(frames);
  const quint64 afterChannels = twoChannels ? twoChannels : canonical;
  const quint64 afterBits = sixteenBits ? sixteenBits : afterChannels;
  // The peak is needed, not the sum, because used files are deleted on the way. For 48,000 mono
  // frames of 3 bytes, T0 takes 144,044 bytes, T1 288,044 and T2 192,044: the channel step holds
  // 432,088 at once and the bit-depth step 480,088, and the rate step is compared with these.
  return qMax(qMax(canonical + twoChannels, afterChannels + sixteenBits),
              afterBits + rateConversionBytes(frames, h.sampleRate()));
}

// Both flags are needed: the copy loops here ask isCanceled(), while the converter is told through
// a flag of its own.
void WaveFileCopyToSdCommand::cancel() {
  AbstractCommand::cancel();
  m_converter.setCanceled(true);
}

bool WaveFileCopyToSdCommand::emitStageProgress(double current, int base, int span) {
  // current is the share of the stage that is done: half of the rate step, with base 35 and span
  // 50, gives 60.
  const int value = int(base + current * span);
  // The copies report every block; the bar only needs each new value.
  if (value != m_lastProgress) {
    m_lastProgress = value;
    emit progress2(value, 100);
  }
  return true;
}

// The ranges join without gaps, from 0 to 100, so the bar does not fall back when the phase
// changes. A step with nothing to do leaves a jump. A change to one range must be matched in its
// neighbours.
void WaveFileCopyToSdCommand::relayConvertProgressInfo(double current) {
  switch (m_phase) {
  case FirstCopy:
    emitStageProgress(current, 0, 10);
    break;
  case Channels:
    emitStageProgress(current, 10, 10);
    break;
  case BitDepth:
    emitStageProgress(current, 20, 15);
    break;
  case SamplingRate:
    emitStageProgress(current, 35, 50);
    break;
  case FinalCopy:
    emitStageProgress(current, 85, 15);
    break;
  default:
    qDebug() << "ineffective phase: WaveFileCopyToSdCommand::relayConvertProgressInfo";
  }
}

// Returns only when the header can be used. A file that cannot be opened gets another code than
// one that is no usable WAV file.
void WaveFileCopyToSdCommand::parseHeaderOrThrow(const QString &path,
                                                 file::WavFileHeader &header) {
  switch (header.parse(path)) {
  case file::WaveFileHeader::ParseOk:
    // A file whose frames the conversions cannot take is refused as they
    // refuse it, before anything is converted.
    if (!header.hasWholeFrames())
      throw int(CommandErrorCode::NothingUsable);
    return;
  case file::WaveFileHeader::ParseOpenError:
    throw int(CommandErrorCode::FileRead);
  default:
    throw int(CommandErrorCode::NothingUsable);
  }
}

// Returns for success and also for NothingToDo, which is no failure; runStep() looks at that value
// afterwards.
void WaveFileCopyToSdCommand::throwForConverterResult(int result) {
  switch (result) {
  case audio::WaveConverter::Canceled:
    throw int(CommandErrorCode::Canceled);
  case audio::WaveConverter::InputNotWav:
  case audio::WaveConverter::Unsupported:
    throw int(CommandErrorCode::NothingUsable);
  case audio::WaveConverter::InputUnopenable:
    throw int(CommandErrorCode::FileRead);
  case audio::WaveConverter::OutputUnopenable:
    throw int(CommandErrorCode::FileWrite);
  default:
    return;
  }
}

// Opening creates the file and so fixes a name that nobody else gets; it is closed again because
// the conversions open their output by path.
QString WaveFileCopyToSdCommand::temporaryName(int index) {
  QTemporaryFile &file = *m_temporaryFiles.at(size_t(index));
  if (!file.open())
    throw int(CommandErrorCode::FileWrite);
  const QString name = file.fileName();
  file.close();
  return name;
}

// Deletes the file at once instead of at the end of the command; temporaryBytesNeeded() counts on
// that space being free again. A file already gone is no error.
void WaveFileCopyToSdCommand::removeTemporary(int index) {
  QFile::remove(m_temporaryFiles.at(size_t(index))->fileName());
}

// Returns the path the next step must read: the temporary file when the operation wrote it, or the
// input itself when there was nothing to do. Callers compare the returned path to learn which it
// was. The phase is set first so that progress falls into the right range.
template <typename Operation>
QString WaveFileCopyToSdCommand::runStep(int phase, const QString &input, int temporary,
                                         Operation operation) {
  m_phase = phase;
  const QString output = temporaryName(temporary);
  const int result = operation(input, output);
  throwForConverterResult(result);
  return result == audio::WaveConverter::NothingToDo ? input : output;
}

QString WaveFileCopyToSdCommand::convertChannelsStep(const QString &input, int temporary) {
  return runStep(Channels, input, temporary, [this](const QString &in, const QString &out) {
    return m_converter.convertChannels(in, out);
  });
}

QString WaveFileCopyToSdCommand::convertBitDepthStep(const QString &input, int temporary) {
  return runStep(BitDepth, input, temporary, [this](const QString &in, const QString &out) {
    return m_converter.convertBitDepth(in, out, 16);
  });
}

QString WaveFileCopyToSdCommand::convertRateStep(const QString &input, int temporary) {
  return runStep(SamplingRate, input, temporary, [this](const QString &in, const QString &out) {
    return m_converter.convertSamplingRate(in, out, CardRate);
  });
}

// The relay of the card copy has no range for this phase; that of the export gives it 75 to 95.
QString WaveFileCopyToSdCommand::applyExportGainStep(const QString &input, int temporary) {
  return runStep(ExportGain, input, temporary, [this](const QString &in, const QString &out) {
    return m_converter.normalizeForExport(in, out);
  });
}

// Writes a new header followed by the samples alone, so other chunks of the source are left behind
// and the later steps get a plain layout.
void WaveFileCopyToSdCommand::writeCanonicalWave(const QString &source, int temporary) {
  file::WavFileHeader header;
  parseHeaderOrThrow(source, header);
  QTemporaryFile &out = *m_temporaryFiles.at(size_t(temporary));
  QFile in(source);
  if (!out.open())
    throw int(CommandErrorCode::FileWrite);
  if (!in.open(QIODevice::ReadOnly)) {
    out.close();
    throw int(CommandErrorCode::FileRead);
  }
  try {
    const QByteArray head = file::wavFileHeaderBytes(header.dataLength(), header.sampleRate(),
                                                     header.bitsPerSample(), header.channels());
    // The resize cuts off whatever an earlier use of the same temporary file left behind the
    // header.
    if (!out.seek(0) || out.write(head) != head.size() || !out.resize(head.size()))
      throw int(CommandErrorCode::FileWrite);
    if (!in.seek(header.dataOffset()))
      throw int(CommandErrorCode::FileRead);
    // dataEnd() is the position of the last sample byte, hence the 1: samples from 44 to 143 are
    // 100 bytes.
    qint64 remaining = qint64(header.dataEnd()) + 1 - qint64(header.dataOffset());
    const double length = double(header.dataLength());
    char buffer[CanonicalBlockBytes];
    while (remaining > 0) {
      const qint64 want = qMin(remaining, CanonicalBlockBytes);
      // A short read means the file holds fewer samples than its header says, and counts as a read
      // failure.
      if (in.read(buffer, want) != want)
        throw int(CommandErrorCode::FileRead);
      if (out.write(buffer, want) != want)
        throw int(CommandErrorCode::FileWrite);
      remaining -= want;
      // Progress and cancel are looked at after full blocks only; a shorter last block goes
      // straight on to the flush.
      if (want == CanonicalBlockBytes) {
        emit progressByDouble(length > 0 ? double(out.pos()) / length : 1.0);
        if (isCanceled())
          throw int(CommandErrorCode::Canceled);
      }
    }
    // What is still buffered must reach the file as well.
    if (!out.flush())
      throw int(CommandErrorCode::FileWrite);
    emit progressByDouble(1.0);
  } catch (...) {
    out.close();
    in.close();
    throw;
  }
  out.close();
  in.close();
}

void WaveFileCopyToSdCommand::convertSource() {
  m_phase = FirstCopy;
  writeCanonicalWave(m_sourcePath, 0);
  const QString canonical = m_temporaryFiles.at(0)->fileName();
  // The result is T1 only when the channel step wrote it. Otherwise it is still T0, which must
  // then stay, as the next step reads it.
  const QString a = convertChannelsStep(canonical, 1);
  if (a == m_temporaryFiles.at(1)->fileName())
    removeTemporary(0);
  const QString b = convertBitDepthStep(a, 2);
  if (b == m_temporaryFiles.at(2)->fileName()) {
    // T2 replaces both earlier files. T0 may be gone already, which does no harm.
    removeTemporary(0);
    removeTemporary(1);
  }
  // From here on m_sourcePath can name a temporary file; whatever concerns the user's own file
  // must use m_givenSourcePath.
  m_sourcePath = convertRateStep(b, 3);
  m_phase = ConversionsDone;
}

QString WaveFileCopyToSdCommand::controlFilePath() const {
  return m_cardFolder.absoluteFilePath(QLatin1String(ControlFileName));
}

// File errors are turned into command codes before they are thrown, since step() reads any int as
// a command code.
void WaveFileCopyToSdCommand::loadControlFile(file::CardAudioControlFile &controlFile) const {
  const file::FileError error = controlFile.loadFromFolder(controlFilePath());
  if (error != file::FileOk)
    throw int(gui::commandErrorForFileError(error));
}

void WaveFileCopyToSdCommand::controlFileHasRoom() const {
  if (!usesControlFile())
    return;
  // Loaded here just to count its entries before the long conversion starts; registerCopy() loads
  // the file afresh.
  file::CardAudioControlFile controlFile(file::CardAudioTrailer::init(255, 255));
  loadControlFile(controlFile);
  if (controlFile.entries().size() >= MaxControlEntries)
    throw int(CommandErrorCode::FileWrite);
}

void WaveFileCopyToSdCommand::copyToDestination() {
  m_cardFileName = file::randomFileName(m_cardFolder, QStringLiteral("WV7"), false,
                                        QStringLiteral("_"));
  if (m_cardFileName.isEmpty())
    throw int(CommandErrorCode::FileWrite);
  // Set before the copy starts, so that step() can delete a file left half written.
  m_destinationPath = m_cardFolder.absoluteFilePath(m_cardFileName);
  // The card's file is made from the user's sample, whichever conversion
  // step it comes out of.
  const int code = copyFile(m_sourcePath, m_destinationPath, m_maxBytes, Permissions::NewFile,
                            m_givenSourcePath);
  if (code != CommandErrorCode::NoError)
    throw code;
  // Only the finished copy is protected; removeWritten() has to lift this again before it can
  // delete the file.
  etc::hideAndProtectFile(m_destinationPath);
}

// Runs after the file has been copied, so the control file is not saved with the name of a file
// still to be written.
void WaveFileCopyToSdCommand::registerCopy(const file::WavFileHeader &header) {
  file::CardAudioControlFile controlFile(file::CardAudioTrailer::init(255, 255));
  loadControlFile(controlFile);

  // The title comes from the user's file up to its first dot, so "take.2.wav" gives "take". It is
  // padded with spaces or cut to exactly MaxTitle characters before it is made unique among the
  // entries.
  QString title = file::replaceUnprintableCharacters(QFileInfo(m_givenSourcePath).baseName());
  title = title.leftJustified(file::CardAudioEntry::MaxTitle, QLatin1Char(' '), true);
  title = controlFile.uniqueTitle(title);

  const QFileInfo card(m_cardFileName);
  file::CardAudioEntry entry;
  entry.name = card.completeBaseName();
  entry.extension = card.suffix();
  entry.rateCode = header.rateCode();
  entry.dataLength = qint32(header.dataLength());
  // Whole seconds, rounded down: 441,000 bytes at 4 bytes a frame and 44,100 Hz are 2.5 seconds
  // and give 2. The test keeps both divisions from dividing by zero.
  entry.duration = (header.blockAlign() == 0 || header.sampleRate() == 0)
                       ? 0
                       : qint32(header.dataLength() / header.blockAlign() / header.sampleRate());
  entry.title = title;

  // Replacing: the control file names the new file before the old one goes,
  // so a failed save leaves the card as it was.
  const file::CardAudioEntry *replaced = controlFile.usedEntryAt(m_usedEntryIndex);
  // A copy, because the entry is replaced in the control file while the old file's name is still
  // needed for the deletion after the save.
  file::CardAudioEntry old;
  const bool replacing = replaced != nullptr;
  if (replacing) {
    old = *replaced;
    controlFile.replaceEntry(m_usedEntryIndex, entry);
  } else {
    controlFile.appendEntry(entry);
  }
  const file::FileError saved = controlFile.saveToFolder(controlFilePath());
  if (saved != file::FileOk)
    throw int(gui::commandErrorForFileError(saved));
  if (replacing)
    file::CardAudioControlFile::removeEntryFile(m_cardFolder, old);
}

// The inner try turns everything that is not an int into the file-copy code, so the outer one has
// a single type to handle. finish() is reached on success and on failure alike.
void WaveFileCopyToSdCommand::step() {
  try {
    try {
      QFile source(m_sourcePath);
      if (!source.open(QIODevice::ReadOnly))
        throw int(CommandErrorCode::FileRead);
      source.close();

      // Creating a file is the test of whether the target folder can be written to; the probe is
      // deleted at once and takes no room from the copy.
      QTemporaryFile probe(targetFolder().absoluteFilePath(QStringLiteral("qt_temp.XXXXXX")));
      if (!probe.open())
        throw int(CommandErrorCode::FileWrite);
      probe.close();
      probe.remove();

      controlFileHasRoom();

      file::WavFileHeader header;
      parseHeaderOrThrow(m_sourcePath, header);
      if (!header.hasAcceptableLength())
        throw int(CommandErrorCode::NothingUsable);
      // A rate the rate converter cannot sensibly take is refused before
      // anything is converted.
      if (header.sampleRate() != CardRate &&
          !audio::SamplingFormatConverter::acceptsRate(header.sampleRate()))
        throw int(CommandErrorCode::NothingUsable);
      // Kept because convertSource() changes m_sourcePath, while the title and the permissions of
      // the copy still come from this file.
      m_givenSourcePath = m_sourcePath;

      // Four bytes for every frame of the result; a source at a lower rate
      // grows by the rate conversion, so the count is taken at 44,100 Hz.
      const quint64 frames = header.dataLength() / header.blockAlign();
      const quint64 rate = header.sampleRate();
      // Rounded up with one frame to spare: 22,050 frames at 22,050 Hz give 44,101, so 176,448
      // bytes are asked for. At a higher rate the frames only become fewer, and the source's own
      // count is enough.
      const quint64 outFrames =
          rate < CardRate ? (frames * CardRate + rate - 1) / rate + 1 : frames + 1;
      if (freeBytes(targetFolder()) < stereo16Bytes(outFrames))
        throw int(CommandErrorCode::FileWrite);
      // The conversions' files in the temporary folder: checked before the
      // first of them is written, not when the folder has run full.
      if (freeBytes(QDir::temp()) < temporaryBytesNeeded(header))
        throw int(CommandErrorCode::FileWrite);

      convertSource();

      // The result is read back from the file itself; this header also supplies the rate, length
      // and duration of the control file's entry.
      file::WavFileHeader converted;
      parseHeaderOrThrow(m_sourcePath, converted);
      if (!converted.isCardCompatible())
        throw int(CommandErrorCode::NothingUsable);

      m_phase = FinalCopy;
      copyToDestination();
      registerCopy(converted);
      setErrorCode(CommandErrorCode::NoError);
    } catch (const std::bad_alloc &) {
      throw int(CommandErrorCode::FileCopy);
    } catch (int) {
      throw;
    } catch (...) {
      throw int(CommandErrorCode::FileCopy);
    }
  } catch (int code) {
    // Also reached when only the registering failed: the copy is then complete, but no saved entry
    // may name it, so it has to go.
    removeWritten(m_destinationPath);
    setErrorCode(code);
  }
  finish();
}

// ---------------------------------------------------------------- export

RecordedAudioExportCommand::RecordedAudioExportCommand(const QString &sourcePath,
                                                       const QString &exportName,
                                                       const QDir &exportFolder,
                                                       quint64 maxBytes)
    : WaveFileCopyToSdCommand(sourcePath, QDir(QString()), -1, maxBytes, nullptr),
      m_exportName(exportName), m_exportFolder(exportFolder) {}

// The export has no channel or bit-depth stage, so its ranges differ: 5, 70, 20 and 5 make up the
// 100.
void RecordedAudioExportCommand::relayConvertProgressInfo(double current) {
  switch (m_phase) {
  case FirstCopy:
    emitStageProgress(current, 0, 5);
    break;
  case SamplingRate:
    emitStageProgress(current, 5, 70);
    break;
  case ExportGain:
    emitStageProgress(current, 75, 20);
    break;
  case FinalCopy:
    emitStageProgress(current, 95, 5);
    break;
  default:
    qDebug() << "ineffective phase: RecordedAudioExportCommand::relayConvertProgressInfo";
  }
}

quint64 RecordedAudioExportCommand::temporaryBytesNeeded(const file::WavFileHeader &h) const {
  // The copy of the recording, then the rate step's storage and output
  // beside it; the copy goes before the level step writes its output.
  const quint64 frames = h.blockAlign() == 0 ? 0 : h.dataLength() / h.blockAlign();
  const quint64 copy = quint64(h.dataEnd()) + 1;
  const quint64 rated = h.sampleRate() == CardRate
                            ? copy
                            : stereo16Bytes(quint64(audio::SamplingFormatConverter::outputFramesAtMost(
                                  qint64(frames), h.sampleRate(), CardRate)));
  // The level step holds its input and an output counted at the same size, hence twice. A copy of
  // 1,000,044 bytes already at the card's rate needs 2,000,088.
  return qMax(copy + rateConversionBytes(frames, h.sampleRate()), 2 * rated);
}

void RecordedAudioExportCommand::convertSource() {
  m_phase = CheckingRecording;
  file::WavFileHeader header;
  parseHeaderOrThrow(m_sourcePath, header);
  const QString copy = temporaryName(0);
  m_phase = FirstCopy;
  // The recording from its first byte to the end of its samples.
  const quint64 copied = quint64(header.dataEnd()) + 1;
  const int code = copyFile(m_sourcePath, copy, copied);
  if (code != CommandErrorCode::NoError)
    throw code;
  // Chunks after the samples are left behind: the RIFF size must say so,
  // or the copy would not read as a WAV file any more.
  QFile riff(copy);
  char size[4];
  // The RIFF size leaves out the 8 bytes of the tag and of the size itself, and stands at offset
  // 4: a copy of 1,044 bytes gets 1,036.
  qToLittleEndian<quint32>(quint32(copied - 8), size);
  if (!riff.open(QIODevice::ReadWrite) || !riff.seek(4) || riff.write(size, 4) != 4 ||
      !riff.flush())
    throw int(CommandErrorCode::FileWrite);
  riff.close();
  const QString a = convertRateStep(copy, 1);
  // An unchanged path means the rate step wrote nothing and the copy is still the input of the
  // level step.
  if (a != copy)
    removeTemporary(0);
  m_sourcePath = applyExportGainStep(a, 2);
  m_phase = ConversionsDone;
}

void RecordedAudioExportCommand::copyToDestination() {
  QString name = file::validFileName(m_exportName).trimmed();
  // A name with nothing left after trimming is replaced by what validFileName() makes of an empty
  // one.
  if (name.isEmpty())
    name = file::validFileName(QString());
  m_destinationPath = file::uniqueFileName(m_exportFolder, name, QStringLiteral(".WAV"), true);
  if (m_destinationPath.isEmpty())
    throw int(CommandErrorCode::FileWrite);
  QFile in(m_sourcePath);
  // The export is made from the recording: no more open than it.
  etc::CheckedFileWriter out(m_destinationPath);
  out.setNoMoreOpenThan(m_givenSourcePath);
  if (!in.open(QIODevice::ReadOnly))
    throw int(CommandErrorCode::FileRead);
  if (!out.open())
    throw int(CommandErrorCode::FileWrite);
  try {
    const double size = double(in.size());
    char buffer[CopyBlockBytes];
    qint64 copied = 0;
    qint64 blocks = 0;
    for (;;) {
      // Less than a full block marks the end of the file. When the size is an exact multiple of
      // the block, one more read returns 0 bytes and ends the loop without a write.
      const qint64 got = in.read(buffer, CopyBlockBytes);
      if (got < 0)
        throw int(CommandErrorCode::FileRead);
      if (got > 0 && !out.write(buffer, got))
        throw int(CommandErrorCode::FileWrite);
      copied += got;
      if (got < CopyBlockBytes)
        break;
      // Reports after the first full block and then after every BlocksPerProgress further ones,
      // while cancel is looked at after each full block.
      if (blocks++ % BlocksPerProgress == 0)
        emit progressByDouble(size > 0 ? double(copied) / size : 1.0);
      if (isCanceled())
        throw int(CommandErrorCode::Canceled);
    }
    emit progressByDouble(1.0);
    // The export counts as written only once the commit succeeds; a failure here takes the same
    // way out as a failed write.
    if (!out.commit())
      throw int(CommandErrorCode::FileWrite);
  } catch (...) {
    // The input is closed and the writer canceled before the file under the chosen name is
    // deleted, so no partial export stays behind. The code then goes on to step().
    in.close();
    out.cancel();
    QFile::remove(m_destinationPath);
    throw;
  }
  in.close();
}

} // namespace comm
} // namespace lorb
} // namespace kiv
