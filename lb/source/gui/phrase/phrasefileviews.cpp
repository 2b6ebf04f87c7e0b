/*
 * Fills the MIDI and phrase file lists and turns files dropped on the phrase list into work. A
 * drop is split by suffix: MIDI files are queued as conversion commands on the communicator, and
 * the others are copied into the folder. Each command's start, progress and finish come back to
 * the slots named in the wiring, which pass them on as signals; the finish also reports a failure
 * and reloads the list.
 */
#include "lb/source/gui/phrase/phrasefileviews.h"

#include <QFileInfo>
#include <QMimeData>

#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/phraseconvertcommand.h"
#include "lb/source/comm/progresswiring.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/filefunctions.h"
#include "lb/source/etc/settings.h"
#include "lb/source/file/fileiconcache.h"
#include "lb/source/gui/transfer/transferwiring.h"
#include "lb/source/gui/writefailure.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {
const data::DataCategory *phraseCategory() { return data::PhraseDataCategory::instance(); }

// Reload guard: a list that is already reloading ignores a further request
// (each list's reloaded() reloads the other).
class ReloadGuard {
public:
  // m_entered takes the flag's old state before the flag is raised. A nested guard therefore
  // counts as not entered and leaves the flag for the outer one to clear.
  explicit ReloadGuard(bool &flag) : m_flag(flag), m_entered(!flag) { m_flag = true; }
  ~ReloadGuard() {
    if (m_entered)
      m_flag = false;
  }
  bool entered() const { return m_entered; }

private:
  bool &m_flag;
  bool m_entered;
};
} // namespace

// ----- MIDI list

MidiFileTreeView::MidiFileTreeView(QWidget *parent) : PcTreeView(parent) {}

void MidiFileTreeView::reload() {
  ReloadGuard guard(m_reloading);
  if (!guard.entered())
    return;
  // Name filters match regardless of letter case.
  LocalTreeView::reload(
      folder().entryInfoList({QStringLiteral("*.mid")}, QDir::Files, QDir::Unsorted),
      file::midiFileIcon());
  // Emitted while the guard still holds the flag, so a reload requested in answer to this signal
  // is dropped instead of recursing.
  emit reloaded();
}

QPixmap MidiFileTreeView::dragPixmap(const QModelIndexList &) const {
  return iconPixmap(file::midiFileIcon());
}

// ----- Phrase list

PhraseFileTreeView::PhraseFileTreeView(QWidget *parent) : PcTreeView(parent) {
  comm::registerPhraseConvertMetaTypes();
}

// A communicator set on this view takes precedence over the process-wide one.
comm::KeyboardCommunicator *PhraseFileTreeView::converter() const {
  return communicator() ? communicator() : comm::KeyboardCommunicator::instance();
}

void PhraseFileTreeView::reload() {
  ReloadGuard guard(m_reloading);
  if (!guard.entered())
    return;
  LocalTreeView::reload(phraseCategory());
  emit reloaded();
}

void PhraseFileTreeView::handleDrop(const QModelIndex &, const QMimeData *data) {
  // The cast gives null for mime data of another class; the paths are then taken by
  // droppedFilePaths.
  const auto *payload = qobject_cast<const data::MimeData *>(data);
  const QStringList paths = payload ? payload->filePaths : droppedFilePaths(data);
  QStringList midi;
  QStringList ordinary;
  for (const QString &path : paths) {
    // Only the part after the last dot counts, in either letter case, so "song.v2.Mid" is a MIDI
    // file.
    if (QFileInfo(path).suffix().toUpper() == QLatin1String("MID"))
      midi << path;
    else
      ordinary << path;
  }
  if (!ordinary.isEmpty()) {
    copyFilesHere(ordinary);
    reload();
  }
  if (!midi.isEmpty())
    convert(midi);
}

void PhraseFileTreeView::convert(const QStringList &midiPaths) {
  // One copy of the settings serves the whole drop.
  const etc::PhraseConvertSettings settingsCopy = settings()->phraseConvert;
  // SLOT matches by text at run time, so renaming one of these slots or changing its argument
  // types must be repeated here; the compiler will not notice a mismatch.
  const comm::ProgressWiring wiring =
      progressWiring(this, this, SLOT(onStartPhraseConvert(QVariant)),
                     SLOT(onFinishPhraseConvert(QVariant)), SLOT(onProgressPhraseConvert(int, int)));
  const QString extension = phraseCategory()->extension();
  for (const QString &path : midiPaths) {
    const QString name = QFileInfo(path).fileName();
    // The name is cut at its first dot, so "song.v2.mid" gives "song" plus the category's
    // extension.
    const QString base = name.left(name.indexOf(QLatin1Char('.')));
    const QString output = folder().absoluteFilePath(base + extension);
    converter()->enqueuePhraseConvert(path, output, settingsCopy, wiring);
    emit newCommandRegistered();
  }
}

void PhraseFileTreeView::onStartPhraseConvert(QVariant info) {
  emit commandStarted(QStringLiteral("Converting ") + QFileInfo(info.toString()).fileName());
}

void PhraseFileTreeView::onProgressPhraseConvert(int done, int total) {
  emit commandProgress(done, total);
}

void PhraseFileTreeView::onFinishPhraseConvert(QVariant result) {
  comm::PhraseConvertCommandResult r;
  // A result of another type leaves r as default-constructed, and the checks below then work on
  // those defaults.
  if (result.canConvert<comm::PhraseConvertCommandResult>())
    r = result.value<comm::PhraseConvertCommandResult>();
  // A phrase file that could not be written is told with its path and the
  // system's reason; the other failures go the common way.
  if (r.errorCode == comm::CommandErrorCode::FileWrite && !r.writeError.isEmpty())
    tellWriteFailure(r.writeError);
  else if (r.errorCode != comm::CommandErrorCode::NoError)
    emit notifyError(comm::CommandErrorCode::T(r.errorCode), r.detail());
  // Runs after a failure too, and before commandFinished, so that signal's listeners find the list
  // already reloaded.
  reload();
  emit commandFinished(result);
}

QPixmap PhraseFileTreeView::dragPixmap(const QModelIndexList &) const {
  return iconPixmap(phraseCategory()->largeIcon());
}

} // namespace gui
} // namespace lorb
} // namespace kiv
