/*
 * Lists wave files in a PC folder and copies audio entries from card lists into it. A drop is
 * split into entries, and each entry's rate code selects a copy method that the concrete lists map
 * to a plain file copy or a recorded-audio export. Both routes first check the file's header,
 * which also yields the number of bytes to copy, and then queue a command on the communicator.
 * When the command ends, the finish slot removes a failed copy, reports the result and asks for a
 * reload.
 */
#include "lb/source/gui/transfer/wavefiletreeview.h"

#include <QFile>
#include <QFileInfo>

#include "lb/source/comm/filecopycommand.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/file/fileiconcache.h"
#include "lb/source/file/wavefileheader.h"
#include "lb/source/gui/transfer/cardaudiofolder.h"
#include "lb/source/gui/transfer/cardaudiotreeview.h"
#include "lb/source/gui/transfer/cardguiresources.h"

namespace kiv {
namespace lorb {
namespace gui {

// ----- AbstractWaveFileTreeView

AbstractWaveFileTreeView::AbstractWaveFileTreeView(QWidget *parent) : PcTreeView(parent) {
  ensureCardGuiResources();
}

// Reports failure by throwing a CommandErrorCode, so callers need a try block; checkOrReport
// provides it. A file that cannot be opened gives FileRead, while a bad or unsuitable header gives
// NothingUsable.
qint64 AbstractWaveFileTreeView::checkCardWaveFile(const QString &path) {
  file::WavFileHeader header;
  switch (header.parse(path)) {
  case file::WaveFileHeader::ParseOk:
    break;
  case file::WaveFileHeader::ParseOpenError:
    throw comm::CommandErrorCode::FileRead;
  default:
    throw comm::CommandErrorCode::NothingUsable;
  }
  // The returned count runs from the start of the file to the end of the samples. With samples
  // starting at byte 44 and 176400 bytes long, it is 176444.
  if (!header.hasWholeFrames() || !header.isCardCompatible())
    throw comm::CommandErrorCode::NothingUsable;
  // Chunks after the samples stay on the card.
  return qint64(header.dataOffset()) + qint64(header.dataLength());
}

QString AbstractWaveFileTreeView::exportTitle(const file::CardAudioEntry &entry) {
  return tr("Exporting ") + QLatin1Char('"') + entry.title.trimmed() + QLatin1Char('"');
}

// Turns the exception into signals, so the start methods only need to test a bool. On failure
// byteCount keeps the caller's value and nothing may be queued.
bool AbstractWaveFileTreeView::checkOrReport(const QString &path, qint64 &byteCount) {
  try {
    byteCount = checkCardWaveFile(path);
    return true;
  } catch (comm::CommandErrorCode::T code) {
    emit notifyError(code, QString());
    emit allReloadRequired();
    return false;
  }
}

// Needs a communicator; handleDrop makes sure of one before it gets here. The work is only queued,
// and its outcome arrives later in onFinishFileCopyCommand.
void AbstractWaveFileTreeView::startFileCopy(const QString &path, const file::CardAudioEntry &entry,
                                             const QString &suffix, const QString &title) {
  qint64 byteCount = 0;
  if (!checkOrReport(path, byteCount))
    return;
  // The command gives the copy a name of its own when the entry's name is
  // taken, so nothing in the data folder is replaced.
  communicator()->enqueueFileCopy(
      path, entry.name, suffix, folder(), byteCount, title, this, SIGNAL(commandStarted(QVariant)),
      SLOT(onFinishFileCopyCommand(QVariant)), SIGNAL(commandProgress(int, int)),
      cancelSource.sender, cancelSource.signal.constData(), suspendSource.sender,
      suspendSource.signal.constData());
  // Emitted only once the command is in the queue; a file that fails the check never gets this
  // far.
  emit newCommandRegistered();
}

// Takes no suffix, unlike startFileCopy, and finishes in a slot of its own.
void AbstractWaveFileTreeView::startRecordedAudioExport(const QString &path,
                                                        const file::CardAudioEntry &entry,
                                                        const QString &title) {
  qint64 byteCount = 0;
  if (!checkOrReport(path, byteCount))
    return;
  communicator()->enqueueRecordedAudioExport(
      path, entry.name, folder(), byteCount, title, this, SIGNAL(commandStarted(QVariant)),
      SLOT(onFinishFileAudioExportCommand(QVariant)), SIGNAL(commandProgress(int, int)),
      cancelSource.sender, cancelSource.signal.constData(), suspendSource.sender,
      suspendSource.signal.constData());
  emit newCommandRegistered();
}

// The result is unpacked as a FileCopyCommandResult, so the export command has to deliver that
// type as well.
void AbstractWaveFileTreeView::onFinishFileAudioExportCommand(QVariant result) {
  onFinishFileCopyCommand(result);
}

// The partial file is removed before the reload is requested, so that the refreshed list does not
// show it.
void AbstractWaveFileTreeView::onFinishFileCopyCommand(QVariant result) {
  const comm::FileCopyCommandResult r = result.value<comm::FileCopyCommandResult>();
  // No partial copy stays in the data folder.
  if (r.errorCode != comm::CommandErrorCode::NoError && !r.destinationPath.isEmpty() &&
      QFileInfo(r.destinationPath).isFile())
    QFile::remove(r.destinationPath);
  // Sent after success too, with NoError as the code, so receivers must expect that value.
  emit notifyError(comm::CommandErrorCode::T(r.errorCode), QString());
  emit commandFinished(result);
  emit allReloadRequired();
}

void AbstractWaveFileTreeView::handleDrop(const QModelIndex &index, const QMimeData *data) {
  const auto *payload = qobject_cast<const data::MimeData *>(data);
  if (!payload) {
    // Files from other programs: the PC folder list copies the WAV files in.
    PcTreeView::handleDrop(index, data);
    return;
  }
  // Only the card lists' payloads carry entries beside their files.
  const int count = payload->filePaths.size();
  // Paths and entries are paired by index below, so their counts must match. Payloads without
  // entries are ignored here.
  if (count == 0 || count != payload->cardAudioEntries.size() || !communicator())
    return;
  for (int i = 0; i < count; ++i) {
    const QString &path = payload->filePaths.at(i);
    const file::CardAudioEntry &entry = payload->cardAudioEntries.at(i);
    // Each entry is checked and queued separately, so one that fails its check does not stop the
    // rest. Entries with another rate code are skipped without a message.
    switch (entry.rateCode) {
    case 0:
      copyRecordedEntry(path, entry);
      break;
    case 1:
      copy42819Entry(path, entry);
      break;
    case 2:
      copy44100Entry(path, entry);
      break;
    default:
      break;
    }
  }
}

QString AbstractWaveFileTreeView::sizeText(quint64 bytes) const { return megabyteSizeText(bytes); }

QPixmap AbstractWaveFileTreeView::dragPixmap(const QModelIndexList &) const {
  return iconPixmap(fileIcon());
}

// The suffix is expected with its leading dot: ".wav" and ".Wav" match, "wav" does not.
bool AbstractWaveFileTreeView::isAcceptableSuffix(const QString &suffix) const {
  return suffix.toUpper() == QLatin1String(".WAV");
}

void AbstractWaveFileTreeView::reload() {
  const QDir dir = folder();
  QFileInfoList files = dir.entryInfoList(nameFilters(), QDir::Files, QDir::Unsorted);
  // In a card's own audio folder only the files its control file does not
  // know are listed.
  if (dir.dirName() == cardAudioFolderName) {
    const QString controlPath = dir.absoluteFilePath(QStringLiteral("ORNAKWAV.DIR"));
    file::CardAudioControlFile control;
    // If the control file is missing or cannot be loaded, nothing is filtered out and the whole
    // folder is listed.
    if (QFileInfo::exists(controlPath) && control.load(controlPath) == file::FileOk) {
      for (const file::CardAudioEntry &entry : control.entries()) {
        const QString known = entry.fileName();
        // Runs backwards so that removing an element does not shift those still to be visited.
        for (int i = files.size() - 1; i >= 0; --i) {
          if (files.at(i).fileName() == known)
            files.removeAt(i);
        }
      }
    }
  }
  LocalTreeView::reload(files, fileIcon());
}

// The signal goes out whether or not anything was moved to the trash.
void AbstractWaveFileTreeView::sendToTrash() {
  PcTreeView::sendToTrash();
  emit allReloadRequired();
}

// ----- WaveFileTreeView

WaveFileTreeView::WaveFileTreeView(QWidget *parent) : AbstractWaveFileTreeView(parent) {}

QStringList WaveFileTreeView::nameFilters() const { return {QStringLiteral("*.wav")}; }

QIcon WaveFileTreeView::fileIcon() const { return file::wavFileIcon(); }

void WaveFileTreeView::copyRecordedEntry(const QString &path, const file::CardAudioEntry &entry) {
  startRecordedAudioExport(path, entry, exportTitle(entry));
}

// The file's bytes are copied as they are up to the end of the samples, under the entry's name
// with this suffix.
void WaveFileTreeView::copy44100Entry(const QString &path, const file::CardAudioEntry &entry) {
  startFileCopy(path, entry, QStringLiteral(".wav"), exportTitle(entry));
}

// ----- Wv7FileTreeView

Wv7FileTreeView::Wv7FileTreeView(QWidget *parent) : AbstractWaveFileTreeView(parent) {}

QStringList Wv7FileTreeView::nameFilters() const { return {QStringLiteral("*.wv7")}; }

QIcon Wv7FileTreeView::fileIcon() const { return QIcon(QStringLiteral(":/images/tonewave.png")); }

// Recorded audio is not exported in this list but copied as a file, and the command gets an empty
// title.
void Wv7FileTreeView::copyRecordedEntry(const QString &path, const file::CardAudioEntry &entry) {
  startFileCopy(path, entry, QStringLiteral(".wv7"), QString());
}

// Rate codes 0 and 1 therefore end in the same plain copy with the .wv7 suffix.
void Wv7FileTreeView::copy42819Entry(const QString &path, const file::CardAudioEntry &entry) {
  copyRecordedEntry(path, entry);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
