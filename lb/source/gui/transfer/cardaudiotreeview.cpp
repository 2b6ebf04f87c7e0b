/*
 * Lists the audio entries of a memory card from its control file, and imports or deletes files. A
 * reload checks the folder and its disk space, loads the control file into a member that the later
 * calls share, and shows the entries the subclass accepts: those with a nonzero rate code in one
 * list, those with zero in the other. Rows are turned back into entries through that same member,
 * so it has to match the rows on screen. Drops queue copy commands, which ask for a reload when
 * they finish; deleting edits a copy of the control file and writes it back.
 */
#include "lb/source/gui/transfer/cardaudiotreeview.h"

#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QStandardItem>
#include <QStandardItemModel>

#include "lb/source/comm/filecopycommand.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/etc/filefunctions.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/smallcontrols.h"
#include "lb/source/gui/transfer/cardaudiofolder.h"
#include "lb/source/gui/transfer/cardguiresources.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {

const char *const ControlFileName = "ORNAKWAV.DIR";
constexpr quint64 MiB = 1024 * 1024;

// One query shared by all the views, built on first use. While it is empty, volumeSpace asks the
// real disk.
file::AbstractFile::DiskSpaceQuery &diskSpaceQuery() {
  static file::AbstractFile::DiskSpaceQuery query;
  return query;
}

QPair<quint64, quint64> volumeSpace(const QDir &folder) {
  const file::AbstractFile::DiskSpaceQuery &query = diskSpaceQuery();
  return query ? query(folder) : etc::diskSpace(folder);
}

// Whole MiB, but 1 for anything above nothing and below one MiB.
int wholeMiB(quint64 bytes) {
  if (bytes == 0)
    return 0;
  // The division truncates: 2.5 MiB gives 2, while 300 KiB gives 0 and is lifted to 1.
  return int(qMax<quint64>(1, bytes / MiB));
}

QStandardItem *alignedItem(const QString &text) {
  auto *item = new QStandardItem(text);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

} // namespace

// ----- CardAudioTreeView

CardAudioTreeView::CardAudioTreeView(QWidget *parent)
    : BaseTreeView(parent), m_cardRoot(QString()) {
  ensureCardGuiResources();
}

// Applies to all card views from their next reload; passing an empty function brings back the real
// disk query.
void CardAudioTreeView::setDiskSpaceQuery(file::AbstractFile::DiskSpaceQuery query) {
  diskSpaceQuery() = std::move(query);
}

QDir CardAudioTreeView::audioFolder(const QString &rootPath) {
  return QDir(QDir(rootPath).absoluteFilePath(cardAudioFolderName));
}

int CardAudioTreeView::loadControlFile(const QString &rootPath) {
  return m_controlFile.load(
      audioFolder(rootPath).absoluteFilePath(QString::fromLatin1(ControlFileName)));
}

// The reference is to the shared member, so the next load changes what the caller sees through it.
const file::CardAudioControlFile &CardAudioTreeView::reloadControlFile() {
  loadControlFile(m_cardRoot.absolutePath());
  return m_controlFile;
}

// Writes the object passed in, which may be an edited copy; m_controlFile is not updated until the
// next load.
file::FileError CardAudioTreeView::saveControlFile(file::CardAudioControlFile &file) {
  return file.saveToFolder(audioFolder(m_cardRoot.absolutePath())
                               .absoluteFilePath(QString::fromLatin1(ControlFileName)));
}

// The row counts only the entries this list shows; it is not the position number displayed in the
// first column.
const file::CardAudioEntry *CardAudioTreeView::entryAtRow(int row) {
  return listsRecordingEntries() ? m_controlFile.freeEntryAt(row) : m_controlFile.usedEntryAt(row);
}

void CardAudioTreeView::reload() { reload(QDir(m_cardRoot)); }

void CardAudioTreeView::reload(const QDir &sdDir) {
  // Has to come before the clear, which removes the rows the state refers to. finishRows restores
  // it after success and failure alike.
  saveViewState();
  itemModel()->clear();
  emit requireAudioSizeReset();

  bool ok = sdDir.exists();
  quint64 freeBytes = 0;
  if (ok) {
    m_cardRoot = sdDir;
    const QPair<quint64, quint64> space = volumeSpace(m_cardRoot);
    // Signed values let the check below catch nonsense: 10 bytes free of a total of 5 gives -5 and
    // fails, where an unsigned difference would wrap to a huge number. A total of 0 fails too.
    const qint64 free = qint64(space.first);
    const qint64 total = qint64(space.second);
    ok = total > 0 && total - free >= 0 && free >= 0;
    freeBytes = space.first;
  }
  // A card root without the audio folder or its control file is no card.
  if (ok)
    ok = loadControlFile(m_cardRoot.absolutePath()) == file::FileOk;

  if (ok)
    showEntries(freeBytes);
  else
    showFailure();
  finishRows();
}

void CardAudioTreeView::showEntries(quint64 freeBytes) {
  setEnabled(true);
  emit cardLoadSucceeded();
  QStandardItemModel *model = itemModel();
  quint64 sum = 0;
  // Counts all entries, listed or not. With rate codes 5, 0, 5 the nonzero list shows positions 1
  // and 3 in rows 0 and 1, and the other list shows position 2.
  int position = 1;
  for (const file::CardAudioEntry &entry : m_controlFile.entries()) {
    if (isListedEntry(entry)) {
      // Going through quint32 keeps a length with its top bit set positive, even if the field is
      // signed: 0x80000000 counts as 2 GiB instead of being sign-extended.
      const quint64 size = quint32(entry.dataLength);
      auto *title = new QStandardItem(entryIcon(entry), entry.title);
      model->appendRow({alignedItem(QString::number(position)), title,
                        alignedItem(sizeText(size))});
      sum += size;
    }
    ++position;
  }
  // The total is what this list holds plus what is free, not the size of the card. Rounding comes
  // after adding: 1.5 MiB listed and 0.5 MiB free report a total of 2 and a current size of 1.
  emit notifyAudioSizeTotal(wholeMiB(sum + freeBytes));
  emit notifyAudioSizeCurrent(wholeMiB(sum));

  if (model->rowCount() == 0) {
    QList<QStandardItem *> row{new QStandardItem(QStringLiteral("-")),
                               new QStandardItem(tr("No Data")),
                               new QStandardItem(QStringLiteral("-"))};
    // Not selectable, so the placeholder can't be dragged or deleted as if it were an entry.
    for (QStandardItem *item : row)
      item->setSelectable(false);
    model->appendRow(row);
  }
  applyColumnSelectability(model);
}

void CardAudioTreeView::showFailure() {
  emit cardLoadFailed();
  setEnabled(false);
  // The blank row gives the cleared model its three columns and the first item that finishRows
  // looks for.
  itemModel()->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
}

void CardAudioTreeView::finishRows() {
  QStandardItemModel *model = itemModel();
  if (QStandardItem *first = model->item(0, 0))
    first->setSizeHint(iconSize());
  setHeaderLabels({tr("File"), tr("Data Name"), tr("Size")});
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setSectionResizeMode(1, QHeaderView::Stretch);
  header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  restoreViewState();
}

QString megabyteSizeText(quint64 bytes) {
  // Rounds as wholeMiB does, but stays in 64 bits. 5 GiB gives 5120, shown as "5,120 MB" where the
  // system locale groups digits with commas.
  const quint64 mib = bytes == 0 ? 0 : qMax<quint64>(1, bytes / MiB);
  return QLocale::system().toString(qulonglong(mib)) + QStringLiteral(" MB");
}

QString CardAudioTreeView::sizeText(quint64 bytes) const { return megabyteSizeText(bytes); }

data::MimeData *CardAudioTreeView::createMimeData(const QModelIndexList &indexes) {
  QList<file::CardAudioEntry> entries;
  QStringList paths;
  bool deletable = true;
  const QDir folder = audioFolder(m_cardRoot.absolutePath());
  for (const QModelIndex &index : indexes) {
    // A selected row can bring one index per column; taking column 0 alone adds each entry once.
    if (index.column() != 0)
      continue;
    const file::CardAudioEntry *entry = entryAtRow(index.row());
    if (!entry)
      continue;
    if (entry->rateCode == 0) {
      // An empty recording slot has nothing to drag; a recording with data
      // may be copied but must not be thrown away.
      if (entry->dataLength == 0)
        continue;
      // One such entry marks the whole payload, including the other entries dragged with it.
      deletable = false;
    }
    entries << *entry;
    paths << folder.absoluteFilePath(entry->fileName());
  }
  // Null tells the caller that there is nothing to drag.
  if (paths.isEmpty())
    return nullptr;
  auto *payload = new data::MimeData(this);
  payload->cardAudioEntries = entries;
  payload->filePaths = paths;
  payload->deletable = deletable;
  return payload;
}

QPixmap CardAudioTreeView::dragPixmap(const QModelIndexList &) const {
  return scaledPixmap(entryIcon(file::CardAudioEntry()).pixmap(24, 24), 1.0);
}

void CardAudioTreeView::resizeEvent(QResizeEvent *event) {
  BaseTreeView::resizeEvent(event);
  emit resized();
}

// ----- CardAudioPlayOnlyTreeView

CardAudioPlayOnlyTreeView::CardAudioPlayOnlyTreeView(QWidget *parent) : CardAudioTreeView(parent) {
  // A drop anywhere on the list imports; rows do not matter.
  rowDrop = false;
}

bool CardAudioPlayOnlyTreeView::isListedEntry(const file::CardAudioEntry &entry) const {
  return entry.rateCode != 0;
}

QIcon CardAudioPlayOnlyTreeView::entryIcon(const file::CardAudioEntry &) const {
  return QIcon(QStringLiteral(":/images/wv7.png"));
}

void CardAudioPlayOnlyTreeView::handleDrop(const QModelIndex &, const QMimeData *data) {
  // Only the program's own payload is read; for other data the cast gives null and nothing is
  // queued.
  const auto *payload = qobject_cast<const data::MimeData *>(data);
  if (!payload || !communicator)
    return;
  const QDir folder = audioFolder(cardRoot().absolutePath());
  for (const QString &path : payload->filePaths) {
    const QString title =
        tr("Importing ") + QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"');
    // Each file gets its own command. The signals and slot are named as strings, so renaming one
    // of them still compiles but breaks the connection at run time.
    communicator->enqueueWaveFileCopyToSd(
        path, folder, -1, -1, title, this, SIGNAL(commandStarted(QVariant)),
        SLOT(onFinishCommand(QVariant)), SIGNAL(commandProgress(int, int)), cancelSource.sender,
        cancelSource.signal.constData(), suspendSource.sender, suspendSource.signal.constData());
    emit newCommandRegistered();
  }
}

void CardAudioPlayOnlyTreeView::onFinishCommand(QVariant result) {
  // A result of another type is dropped without a message, a reload or commandFinished.
  if (!result.canConvert<comm::FileCopyCommandResult>())
    return;
  const comm::FileCopyCommandResult r = result.value<comm::FileCopyCommandResult>();
  MessageDialog::showCommandError(r.errorCode, QVariant(QFileInfo(r.sourcePath).fileName()));
  // Requested after a failed copy as well, and before the result is passed on.
  emit allReloadRequired();
  emit commandFinished(result);
}

void CardAudioPlayOnlyTreeView::sendToTrash() {
  const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes()
                                                    : QModelIndexList();
  if (selected.isEmpty())
    return;
  // The rows stand for the entries of the last reload.  When the control
  // file cannot be read again now, nothing is deleted and nothing written:
  // whatever the failed read left would otherwise replace the card's file.
  if (loadControlFile(cardRoot().absolutePath()) != file::FileOk) {
    MessageDialog::request(MessageDialog::FileReadError);
    emit allReloadRequired();
    return;
  }
  const QDir folder = audioFolder(cardRoot().absolutePath());
  // The edits go to a copy; the member keeps what was just loaded until the next reload.
  file::CardAudioControlFile control = controlFile();
  bool failed = false;
  for (const QModelIndex &index : selected) {
    if (index.column() != 0)
      continue;
    // The entry stays in the list, so the later rows keep their meaning.
    if (!control.removeUsedEntryFile(folder, index.row())) {
      failed = true;
      break;
    }
  }
  // Runs after a failed removal too, so that the files deleted before it are still reflected in
  // the saved control file.
  control.dropMissingEntries(folder);
  const file::FileError saved = saveControlFile(control);
  // Only one message appears: a failed removal takes precedence over a failed save.
  if (failed)
    MessageDialog::request(MessageDialog::FileWriteError);
  else if (saved != file::FileOk)
    MessageDialog::showFileError(saved, QVariant());
  emit allReloadRequired();
}

// ----- CardAudioRecordableTreeView

CardAudioRecordableTreeView::CardAudioRecordableTreeView(QWidget *parent)
    : CardAudioTreeView(parent) {
  fixHeight();
}

// The exact opposite of the play-only test, so an entry appears in one of the two lists and never
// in both.
bool CardAudioRecordableTreeView::isListedEntry(const file::CardAudioEntry &entry) const {
  return entry.rateCode == 0;
}

QIcon CardAudioRecordableTreeView::entryIcon(const file::CardAudioEntry &) const {
  return QIcon(QStringLiteral(":/images/wv7.png"));
}

void CardAudioRecordableTreeView::reload(const QDir &sdDir) {
  CardAudioTreeView::reload(sdDir);
  // The height is derived from the first row, which the reload has just replaced.
  fixHeight();
}

void CardAudioRecordableTreeView::reload() {
  CardAudioTreeView::reload();
  fixHeight();
}

void CardAudioRecordableTreeView::changeEvent(QEvent *event) {
  CardAudioTreeView::changeEvent(event);
  // A new font can change the header and row heights that the fixed height was computed from.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
    fixHeight();
}

void CardAudioRecordableTreeView::fixHeight() {
  const int row = model() ? rowHeight(model()->index(0, 0)) : 0;
  // Room for the header, five rows and a margin of 10: a header of 24 and rows of 30 give 24 + 150
  // + 10 = 184. Equal minimum and maximum keep layouts from stretching the list, so further
  // entries have to be scrolled to.
  const int height = header()->height() + 5 * row + 10;
  setMinimumHeight(height);
  setMaximumHeight(height);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
