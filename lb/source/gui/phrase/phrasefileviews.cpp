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

namespace kiv {
namespace lorb {
namespace gui {

namespace {
constexpr int DragIconSize = 24;

QPixmap iconPixmap(const QIcon &icon) {
  return icon.pixmap(QSize(DragIconSize, DragIconSize), QIcon::Normal, QIcon::Off);
}

const data::DataCategory *phraseCategory() { return data::PhraseDataCategory::instance(); }

// Reload guard: a list that is already reloading ignores a further request
// (each list's reloaded() reloads the other).
class ReloadGuard {
public:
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

MidiFileTreeView::MidiFileTreeView(QWidget *parent) : PhraseFolderView(parent) {}

void MidiFileTreeView::reload() {
  ReloadGuard guard(m_reloading);
  if (!guard.entered())
    return;
  // Name filters match regardless of letter case.
  showFiles(folder().entryInfoList({QStringLiteral("*.mid")}, QDir::Files, QDir::Unsorted),
            file::midiFileIcon());
  emit reloaded();
}

void MidiFileTreeView::handleDrop(const QMimeData *) {
  // The MIDI list takes no drops: MIDI files go onto the phrase list.
}

QPixmap MidiFileTreeView::dragPixmap() const { return iconPixmap(file::midiFileIcon()); }

// ----- Phrase list

PhraseFileTreeView::PhraseFileTreeView(QWidget *parent) : PhraseFolderView(parent) {
  comm::registerPhraseConvertMetaTypes();
}

void PhraseFileTreeView::setCommunicator(comm::KeyboardCommunicator *communicator) {
  m_communicator = communicator;
}

comm::KeyboardCommunicator *PhraseFileTreeView::communicator() const {
  return m_communicator ? m_communicator.data() : comm::KeyboardCommunicator::instance();
}

void PhraseFileTreeView::setCancelSource(QObject *source, const char *signal) {
  m_canceler = source;
  m_cancelSignal = signal;
}

void PhraseFileTreeView::setSuspendSource(QObject *source, const char *signal) {
  m_suspender = source;
  m_suspendSignal = signal;
}

void PhraseFileTreeView::reload() {
  ReloadGuard guard(m_reloading);
  if (!guard.entered())
    return;
  const data::DataCategory *category = phraseCategory();
  showFiles(folder().entryInfoList(category->nameFilters(), QDir::Files, QDir::Unsorted),
            category->itemIcon(0));
  emit reloaded();
}

bool PhraseFileTreeView::isAcceptableSuffix(const QString &suffix) {
  static const QStringList acceptable = [] {
    QStringList list;
    if (const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault()) {
      for (const data::AreaTableRow &row : model->areaTable()) {
        if (row.category)
          list << row.category->extensions();
      }
    }
    list << QStringLiteral(".QPK") << QStringLiteral(".MID");
    for (QString &s : list)
      s = s.toUpper();
    return list;
  }();
  return acceptable.contains(suffix.toUpper());
}

void PhraseFileTreeView::handleDrop(const QMimeData *data) {
  QStringList midi;
  QFileInfoList ordinary;
  for (const QString &path : droppedFilePaths(data)) {
    const QFileInfo info(path);
    if (info.suffix().toUpper() == QLatin1String("MID"))
      midi << path;
    else if (isAcceptableSuffix(QLatin1Char('.') + info.suffix()))
      ordinary << info;
  }
  if (!ordinary.isEmpty()) {
    etc::copyFilesToDirectory(ordinary, folder());
    reload();
  }
  if (!midi.isEmpty())
    convert(midi);
}

void PhraseFileTreeView::convert(const QStringList &midiPaths) {
  // One copy of the settings serves the whole drop.
  const etc::PhraseConvertSettings settingsCopy = settings()->phraseConvert;
  comm::ProgressWiring wiring;
  wiring.receiver = this;
  wiring.startedSlot = SLOT(onStartPhraseConvert(QVariant));
  wiring.finishedSlot = SLOT(onFinishPhraseConvert(QVariant));
  wiring.progressSlot = SLOT(onProgressPhraseConvert(int, int));
  wiring.canceler = m_canceler;
  wiring.cancelSignal = m_cancelSignal;
  wiring.suspender = m_suspender;
  wiring.suspendSignal = m_suspendSignal;
  const QString extension = phraseCategory()->extension();
  for (const QString &path : midiPaths) {
    const QString name = QFileInfo(path).fileName();
    const QString base = name.left(name.indexOf(QLatin1Char('.')));
    const QString output = folder().absoluteFilePath(base + extension);
    communicator()->enqueuePhraseConvert(path, output, settingsCopy, wiring);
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
  if (result.canConvert<comm::PhraseConvertCommandResult>())
    r = result.value<comm::PhraseConvertCommandResult>();
  if (r.errorCode != comm::CommandErrorCode::NoError)
    emit notifyError(comm::CommandErrorCode::T(r.errorCode), r.fileName);
  reload();
  emit commandFinished(result);
}

QPixmap PhraseFileTreeView::dragPixmap() const { return iconPixmap(phraseCategory()->largeIcon()); }

} // namespace gui
} // namespace lorb
} // namespace kiv
