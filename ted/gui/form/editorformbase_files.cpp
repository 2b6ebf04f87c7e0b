// The editor form's parameter-set files: where they live, loading the
// selected sets, the unsaved buffer of changed sets, and the commands of
// the "File" and "&Edit" menus that create, import, copy, save and reset.

#include "ted/gui/form/editorformbase.h"
#include "ui_editorformbase.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/gui/filechooser.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/writefailure.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/dialogs/unsavedfilecheckform.h"
#include "ted/gui/form/formdialogs.h"
#include "ted/gui/form/formresources.h"
#include "ted/gui/framework/editorerrorlog.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/undobuffer.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTemporaryFile>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::data::ToneEditorSettings;

namespace {
const QString kPlaceholder = QStringLiteral("//NA");
QString unsavedBufferFolder;

QByteArray digestOf(const QByteArray &bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// The whole content of a file whose digest is `digest`; false when it
// cannot be read or holds anything else.
bool readHolding(const QString &path, const QByteArray &digest, QByteArray *bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  *bytes = f.readAll();
  return f.error() == QFileDevice::NoError && digestOf(*bytes) == digest;
}
} // namespace

QString EditorFormBase::setUnsavedBufferFolder(const QString &folder) {
  QString former = folder;
  unsavedBufferFolder.swap(former);
  return former;
}

int EditorFormBase::memTypeOfName(const QString &name) {
  const QString lower = name.toLower();
  for (int t = PS::PRESET; t <= PS::DWL; ++t)
    if (PS::memTypeName(t).toLower() == lower)
      return t;
  return PS::NO_MEMTYPE;
}

EditorFormBase::MemType EditorFormBase::currentMemType() const {
  return memTypeOfName(ui->memTypeComboBox->currentText());
}

bool EditorFormBase::isAcceptablePsName(const QString &baseName) {
  if (baseName.isEmpty() || baseName == QLatin1String(".") || baseName.contains(QLatin1String("..")) ||
      baseName.contains(QLatin1Char('/')) || baseName.contains(QLatin1Char('\\')))
    return false;
  for (const QChar c : baseName)
    if (c.category() == QChar::Other_Control)
      return false;
  return true;
}

QString EditorFormBase::psDirectory() const {
  return formSetting(ToneEditorSettings::categoryKey(category(), ToneEditorSettings::Directory))
      .toString();
}

QString EditorFormBase::psFilePath(const QString &baseName) const {
  return QDir(psDirectory()).absoluteFilePath(PsDataContainer::fileName(category(), baseName));
}

QString EditorFormBase::askNewPsName(const QString &title) {
  for (;;) {
    bool ok = false;
    const QString name = FormDialogs::askText(this, title, QStringLiteral("File Name"), &ok);
    if (!ok || name.isEmpty())
      return QString();
    if (!isAcceptablePsName(name)) {
      warn(QStringLiteral("warning"), name + QStringLiteral(" is not a valid file name."));
      continue;
    }
    // A set with unsaved changes exists even when its file is gone: a new
    // file of its name would drop those changes unasked.
    if (QFile::exists(psFilePath(name)) || hasUnsavedChanges(name)) {
      warn(QStringLiteral("warning"), name + QStringLiteral(" is already exists."));
      continue;
    }
    return name;
  }
}

QString EditorFormBase::askPsFilePath(const QString &caption) {
  const QString lower = PS::categoryInfo(category()).name.toLower();
  return kiv::lorb::gui::FileChooser::openFileName(
      this, caption, psDirectory(), QStringLiteral("ps files (*.%1);;all files (*.*)").arg(lower));
}

// ------------------------------------------------------------------ loading

bool EditorFormBase::loadPsFile(const QString &baseName, PsDataContainer *container) {
  // The container's values are replaced: a change of them still held back
  // goes to its buffer first.
  writeHeldBufferChanges();
  if (baseName == kPlaceholder || !isAcceptablePsName(baseName))
    return false;
  const auto buffered = unsavedBuffer.constFind(baseName);
  const bool fromBuffer = buffered != unsavedBuffer.constEnd();
  const QString path = fromBuffer ? buffered.value()->fileName() : psFilePath(baseName);
  QByteArray held;
  if (fromBuffer && !readUnsavedBuffer(baseName, &held)) {
    // The temporary file lost the changes (removed or cut short): its
    // content is no set, and shown or saved it would pass for one.  The
    // entry stays, so the row stays marked and nothing replaces the file.
    container->restoreBackup(false);
    if (container == psData)
      warnUnreadableBuffer(baseName);
    return false;
  }
  try {
    container->load(path, baseName, currentMemType(), currentRow());
    if (container == psData)
      noteShownSet(baseName);
    // The temporary file of a set's unsaved changes is no name the user
    // knows: the set is named by its row.
    tellCorrectedValues(fromBuffer ? QStringLiteral("Set \"%1\" (unsaved changes)").arg(baseName)
                                   : QDir::toNativeSeparators(path),
                        container);
    // Values brought into range are no longer what the file holds: the set
    // is changed (its row marked, named by the close question), and its
    // buffer holds them, so a save writes them over the old ones.
    if (!container->correctedOnLoad.isEmpty())
      setPsDataToUnsavedBuffer(baseName, container);
    return true;
  } catch (...) {
    container->restoreBackup(false);
    logEditorError(PS::categoryInfo(category()).name, QStringLiteral("File Not Found: ") + path);
    return false;
  }
}

void EditorFormBase::takeLoadedSet() { loadedSetDigest = digestOf(psData->fileText()); }

void EditorFormBase::noteShownSet(const QString &baseName) {
  // The values as the set's file or buffer brought them, in the order of
  // their keys (the container's), whatever the order of the file's lines:
  // what the screen added when it showed the set is not part of them.
  const QByteArray digest = loadedSetDigest;
  const auto known = shownSetDigest.constFind(baseName);
  if (known != shownSetDigest.constEnd() && known.value() != digest)
    forgetUndoHistory();
  shownSetDigest.insert(baseName, digest);
}

void EditorFormBase::forgetUndoHistory() {
  if (editorWidget)
    editorWidget->clearUndoBuffer();
}

bool EditorFormBase::loadPsFile() {
  const bool ok = loadPsFile(currentPsName(), psData);
  if (editorWidget)
    editorWidget->setEnabled(ok);
  return ok;
}

bool EditorFormBase::shownChangeBuffered() {
  if (unbufferedPsName.isEmpty())
    return true;
  if (writeUnsavedBuffer(unbufferedPsName, psData)) {
    unbufferedPsName.clear();
    return true;
  }
  warnUnbuffered(unbufferedPsName);
  return false;
}

void EditorFormBase::loadSelectedPsFiles() {
  // The set psData holds is left: what the user is in the middle of ends
  // in it first.
  settleEditing();
  // The shown set holds a change its buffer lacks: try once more before
  // the set is replaced, and keep its row when that fails too.
  if (!shownChangeBuffered()) {
    QTreeWidgetItem *item = ui->psTreeWidget->topLevelItem(loadedRow);
    if (item && item->text(1) == unbufferedPsName) {
      const QSignalBlocker blocker(ui->psTreeWidget);
      ui->psTreeWidget->setCurrentItem(item);
      return;
    }
    // The row is gone (another list was loaded): nothing to stay on.
    unbufferedPsName.clear();
  }
  writeHeldBufferChanges();
  psData->linkedContainers.clear();
  linkedPsData.clear();
  loadPsFile();
  loadedRow = currentRow();
  const QString current = currentPsName();
  loadedPsName = current;
  for (QTreeWidgetItem *item : ui->psTreeWidget->selectedItems()) {
    const QString name = item->text(1);
    if (name == current)
      continue;
    QSharedPointer<PsDataContainer> linked(new PsDataContainer(category()));
    if (!loadPsFile(name, linked.data()))
      continue;
    // Its number is its own row's, where a paste into it sends it.
    linked->setMemory(linked->memoryType, ui->psTreeWidget->indexOfTopLevelItem(item));
    linkedPsData.append(linked);
    connect(linked.data(), SIGNAL(changed(QString)), this, SLOT(setPsDataToUnsavedBuffer(QString)));
    psData->linkedContainers.append(linked.data());
  }
}

void EditorFormBase::followCurrentRow() {
  if (currentRow() == loadedRow && currentPsName() == loadedPsName)
    return;
  loadSelectedPsFiles();
}

void EditorFormBase::tellCorrectedValues(const QString &source, const PsDataContainer *container) {
  const QStringList &keys = container->correctedOnLoad;
  if (keys.isEmpty() || toldCorrectedFiles.contains(source))
    return;
  toldCorrectedFiles.insert(source);
  warn(QStringLiteral("warning"),
       QStringLiteral("%1 holds %2 value(s) outside their items' ranges or not numbers (the first: %3); "
                      "they were brought into range and are shown, sent and saved so.")
           .arg(source)
           .arg(keys.size())
           .arg(keys.first()));
}

void EditorFormBase::setPsDataToWidget() {
  if (editorWidget)
    editorWidget->setPsDataContainer(psData);
}

// ---------------------------------------------------------- unsaved buffer

void EditorFormBase::setPsDataToUnsavedBuffer(const QString &baseName, PsDataContainer *container) {
  // A placeholder or an empty row names no file, so it keeps no buffer.
  if (!isAcceptablePsName(baseName) || baseName == kPlaceholder || !container)
    return;
  const bool written = writeUnsavedBuffer(baseName, container);
  if (container != psData)
    return;
  if (written) {
    if (unbufferedPsName == baseName)
      unbufferedPsName.clear();
  } else if (unbufferedPsName != baseName) {
    // Told once per set; leaving its row tries again and tells again.
    unbufferedPsName = baseName;
    warnUnbuffered(baseName);
  }
}

bool EditorFormBase::writeUnsavedBuffer(const QString &baseName, PsDataContainer *container) {
  if (!isAcceptablePsName(baseName) || baseName == kPlaceholder || !container)
    return false;
  const QString categoryName = PS::categoryInfo(category()).name;
  QSharedPointer<QTemporaryFile> tmp = unsavedBuffer.value(baseName);
  const bool fresh = tmp.isNull();
  if (fresh) {
    tmp.reset(unsavedBufferFolder.isEmpty()
                  ? new QTemporaryFile
                  : new QTemporaryFile(QDir(unsavedBufferFolder).filePath(QStringLiteral("qt_temp.XXXXXX"))));
    if (!tmp->open()) {
      unbufferedReason = tmp->errorString();
      logEditorError(categoryName, QStringLiteral("Unsaved Buffer Not Written: ") + baseName + QStringLiteral(": ") +
                                       unbufferedReason);
      return false;
    }
    tmp->close();
  }
  // Written whole or not at all, then read back: a full folder keeps the
  // former content of an entry, and a new entry (an empty file) is dropped.
  const QByteArray text = container->fileText();
  const QByteArray digest = digestOf(text);
  QString error;
  QByteArray back;
  if (!kiv::lorb::etc::writeFileChecked(tmp->fileName(), text, &error) ||
      !readHolding(tmp->fileName(), digest, &back)) {
    unbufferedReason = error.isEmpty()
                           ? QStringLiteral("%1 did not read back as written").arg(tmp->fileName())
                           : error;
    logEditorError(categoryName, QStringLiteral("Unsaved Buffer Not Written: ") + baseName +
                                     QStringLiteral(": ") + unbufferedReason);
    return false;
  }
  unsavedBufferDigest.insert(baseName, digest);
  // What the form holds for the set now, the shown one or another selected
  // set a paste changed (that change is in the set's own history).
  shownSetDigest.insert(baseName, digest);
  if (fresh) {
    unsavedBuffer.insert(baseName, tmp);
    ui->psTreeWidget->setItemHighlightedByName(baseName, true);
  }
  return true;
}

bool EditorFormBase::readUnsavedBuffer(const QString &baseName, QByteArray *bytes) const {
  const QSharedPointer<QTemporaryFile> tmp = unsavedBuffer.value(baseName);
  return tmp && readHolding(tmp->fileName(), unsavedBufferDigest.value(baseName), bytes);
}

void EditorFormBase::warnUnreadableBuffer(const QString &baseName) {
  const QString path = unsavedBuffer.value(baseName) ? unsavedBuffer.value(baseName)->fileName() : QString();
  logEditorError(PS::categoryInfo(category()).name, QStringLiteral("Unsaved Buffer Not Readable: ") + path);
  warn(QStringLiteral("warning"),
       QStringLiteral("The changes of \"%1\" could not be read back from the temporary file %2. "
                      "The set's file is left as it is; \"Reset Current Data\" shows it again.")
           .arg(baseName, QDir::toNativeSeparators(path)));
}

void EditorFormBase::warnUnbuffered(const QString &baseName) {
  warn(QStringLiteral("warning"),
       QStringLiteral("The changes of \"%1\" could not be kept in a temporary file (folder %2)%3\n"
                      "Save the set, or make room in that folder, before choosing another row.")
           .arg(baseName,
                QDir::toNativeSeparators(unsavedBufferFolder.isEmpty() ? QDir::tempPath() : unsavedBufferFolder),
                unbufferedReason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + unbufferedReason));
}

void EditorFormBase::setPsDataToUnsavedBuffer(const QString &baseName) {
  auto *container = qobject_cast<PsDataContainer *>(sender());
  bufferChange(baseName, container ? container : psData);
}

void EditorFormBase::setPsDataToUnsavedBuffer() {
  if (bufferingDeferred) {
    deferredBufferWrite = true;
    return;
  }
  bufferChange(currentPsName(), psData);
}

void EditorFormBase::bufferChange(const QString &baseName, PsDataContainer *container) {
  // Each key an action writes reports a change: the buffer, a synced file
  // replaced whole, is written once, when the action ends, which is soon
  // enough for nothing of it to be lost if the program ends after it.
  if (!UserActions::isUnderway()) {
    setPsDataToUnsavedBuffer(baseName, container);
    return;
  }
  for (const auto &held : qAsConst(heldBufferChanges))
    if (held.first == baseName && held.second == container)
      return;
  heldBufferChanges.append(qMakePair(baseName, QPointer<PsDataContainer>(container)));
}

void EditorFormBase::writeHeldBufferChanges() {
  while (!heldBufferChanges.isEmpty()) {
    const auto held = heldBufferChanges.takeFirst();
    if (held.second)
      setPsDataToUnsavedBuffer(held.first, held.second.data());
  }
}

void EditorFormBase::discardUnsavedBuffer(const QString &baseName) {
  // A change held back for the set is what is dropped or saved now.
  for (int i = heldBufferChanges.size() - 1; i >= 0; --i)
    if (heldBufferChanges.at(i).first == baseName)
      heldBufferChanges.removeAt(i);
  if (!unsavedBuffer.isEmpty())
    unsavedBuffer.remove(baseName);
  unsavedBufferDigest.remove(baseName);
  ui->psTreeWidget->setItemHighlightedByName(baseName, false);
  // Saved or reset: the shown values no longer differ from the set's file.
  if (unbufferedPsName == baseName)
    unbufferedPsName.clear();
}

bool EditorFormBase::commitUnsavedBuffer(const QString &baseName) {
  const auto entry = unsavedBuffer.constFind(baseName);
  if (entry == unsavedBuffer.constEnd())
    return true;
  if (!isAcceptablePsName(baseName))
    return false;
  QByteArray bytes;
  if (!readUnsavedBuffer(baseName, &bytes)) {
    // What the file would get is not the set: the file stays as it is.
    warnUnreadableBuffer(baseName);
    return false;
  }
  // On failure the buffer stays: nothing of the set is lost.
  return writeSetFile(baseName, bytes);
}

bool EditorFormBase::writeSetFile(const QString &baseName, const QByteArray &text) {
  const QString path = psFilePath(baseName);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QString error;
  if (!kiv::lorb::etc::writeFileChecked(path, text, &error)) {
    logEditorError(PS::categoryInfo(category()).name, error);
    // Shown at once (the GUI thread), so the reason comes before whatever
    // the command asks next.
    kiv::lorb::gui::tellWriteFailure(error);
    return false;
  }
  discardUnsavedBuffer(baseName);
  return true;
}

QStringList EditorFormBase::unsavedPsNames() const { return unsavedBuffer.keys(); }

bool EditorFormBase::hasUnsavedChanges(const QString &baseName) const {
  return unsavedBuffer.contains(baseName) || unbufferedPsName == baseName;
}

bool EditorFormBase::askDiscardingChanges(const QString &question, const QStringList &baseNames) {
  kiv::lorb::gui::MessageBoxSpec spec;
  spec.icon = QMessageBox::Question;
  spec.title = QStringLiteral("warning");
  spec.text = question;
  for (const QString &name : baseNames)
    if (hasUnsavedChanges(name))
      spec.text += QStringLiteral("\n%1 has unsaved changes; Yes discards them.").arg(name);
  spec.buttons = {QMessageBox::Yes, QMessageBox::No};
  spec.defaultButton = QMessageBox::No;
  return kiv::lorb::gui::MessageDialog::presenter()->present(spec) == QMessageBox::Yes;
}

QString EditorFormBase::setLeavingListFor(const QString &baseName) const {
  const QString current = currentPsName();
  // The row that already names the set is selected instead, and a set
  // that another row names too stays listed there.
  if (currentRow() < 0 || baseName == current || psList.names.contains(baseName) ||
      psList.names.count(current) > 1)
    return QString();
  return current;
}

bool EditorFormBase::currentSetMayLeaveList(const QString &baseName) {
  const QString leaving = setLeavingListFor(baseName);
  // Its changes could only be reached through the question at close.
  return leaving.isEmpty() || !hasUnsavedChanges(leaving) ||
         askDiscardingChanges(QStringLiteral("Replace %1 with %2 in the list?").arg(leaving, baseName),
                              {leaving});
}

void EditorFormBase::putSetInList(const QString &baseName) {
  const QString leaving = setLeavingListFor(baseName);
  if (!leaving.isEmpty())
    discardUnsavedBuffer(leaving);
  showSetInList(baseName);
}

// ----------------------------------------------------------------- commands

bool EditorFormBase::savePsFile(const QString &baseName) {
  return !baseName.isEmpty() && savePsFileAs(baseName) == baseName;
}

QString EditorFormBase::savePsFileAs(const QString &baseName) {
  if (!isAcceptablePsName(baseName) || baseName == kPlaceholder)
    return QString();
  // The file is written whole or not at all; the buffer stays until then.
  // After the reason is shown another name is asked for, until one is
  // written or the question is cancelled.
  for (QString name = baseName; !name.isEmpty(); name = askNewPsName(QStringLiteral("Save As ..."))) {
    if (writeSetFile(name, psData->fileText()))
      return name;
  }
  return QString();
}

// Only a set the screen shows can be saved: a row that did not load (its
// file missing, its unsaved buffer unreadable) holds the backup values,
// which would replace the set's file.
bool EditorFormBase::shownSetLoaded() {
  if (!editorWidget || editorWidget->isEnabled())
    return true;
  const QString name = currentPsName();
  if (isAcceptablePsName(name) && name != kPlaceholder)
    warn(QStringLiteral("warning"),
         QStringLiteral("\"%1\" is not loaded: nothing is saved.").arg(name));
  return false;
}

void EditorFormBase::saveOverwritePsFile() {
  if (!currentRowTakesNewSet() || !shownSetLoaded())
    return;
  const QString name = currentPsName();
  // The file now holds what the form holds, also what the screen added when
  // it showed the set: shown again from the file, the set keeps its undo
  // history.
  if (savePsFile(name) && psData->name == name)
    shownSetDigest.insert(name, digestOf(psData->fileText()));
}

void EditorFormBase::saveToOtherPsFile() {
  if (!currentRowTakesNewSet() || !shownSetLoaded())
    return;
  const QString name = askNewPsName(QStringLiteral("Save As ..."));
  if (!name.isEmpty())
    savePsFileAs(name);
}

void EditorFormBase::replaceCurrentPsListEntry(const QString &baseName) {
  const int row = currentRow();
  if (row < 0 || row >= psList.names.size())
    return;
  psList.names[row] = baseName;
  try {
    psList.save(currentPsListPath());
  } catch (...) {
    // The set's file is in the folder, but the reload below shows the list
    // file without the name: the user is told.
    logEditorError(PS::categoryInfo(category()).name,
                   QStringLiteral("PsList Not Written: ") + currentPsListPath());
    warn(QStringLiteral("warning"),
         QStringLiteral("PsList Not Written: ") + QDir::toNativeSeparators(currentPsListPath()));
  }
  reloadPsList();
  ui->psTreeWidget->setCurrentItem(ui->psTreeWidget->topLevelItem(row));
}

void EditorFormBase::showSetInList(const QString &baseName) {
  // A second row of the same name would show one set twice and hide the
  // entry it replaced.
  const int listed = psList.names.indexOf(baseName);
  if (listed >= 0 && listed != currentRow())
    selectPsFile(listed);
  else
    replaceCurrentPsListEntry(baseName);
}

void EditorFormBase::createPsFile() {
  if (!currentRowTakesNewSet())
    return;
  const QString name = askNewPsName(QStringLiteral("Input New Ps Name"));
  if (name.isEmpty() || !currentSetMayLeaveList(name))
    return;
  const PsDataContainer::ValueMap shown = psData->values;
  psData->restoreBackup(false);
  // The name the file was written under in the end (another one when the
  // first could not be written) is the one the list gets.
  const QString written = savePsFileAs(name);
  // Written under another name than the one asked for, the set may take
  // the entry of a set that was not asked about.
  if (written.isEmpty() ||
      (written != name && setLeavingListFor(written) != setLeavingListFor(name) &&
       !currentSetMayLeaveList(written))) {
    // No file listed: the list keeps its entry, and the container the set
    // the screen shows (an edit would otherwise buffer a set that lost
    // every other value).
    psData->values = shown;
    return;
  }
  putSetInList(written);
}

void EditorFormBase::importPsFile() {
  if (currentRowTakesNewSet())
    importPsFile(askPsFilePath(QStringLiteral("Select Import File")));
}

void EditorFormBase::importPsFile(const QString &filePath) {
  if (filePath.isEmpty() || currentRow() < 0)
    return;
  const QString name = QFileInfo(filePath).completeBaseName();
  if (!isAcceptablePsName(name)) {
    warn(QStringLiteral("warning"), name + QStringLiteral(" is not a valid file name."));
    return;
  }
  QByteArray bytes;
  if (!readChosenPsFile(filePath, &bytes))
    return;
  // The set becomes one of the category folder's files, so the list entry
  // loads it from there.
  const QString target = psFilePath(name);
  const bool copied = QFileInfo(target).absoluteFilePath() != QFileInfo(filePath).absoluteFilePath();
  // A set of that name with unsaved changes would load from its buffer,
  // and its next save would write those changes over the import: the
  // import replaces them, so the question names them.
  if (((copied && QFile::exists(target)) || hasUnsavedChanges(name)) &&
      !askDiscardingChanges(name + QStringLiteral(" is already exists. Replace it?"), {name}))
    return;
  if (!currentSetMayLeaveList(name))
    return;
  if (copied) {
    try {
      writeWholeFile(target, bytes);
    } catch (const QString &error) {
      warn(QStringLiteral("warning"), error);
      return;
    }
  }
  discardUnsavedBuffer(name);
  putSetInList(name);
}

void EditorFormBase::copyFromPsFile() {
  if (currentRowTakesNewSet())
    copyFromPsFile(askPsFilePath(QStringLiteral("Select Copy-Source File")));
}

void EditorFormBase::copyFromPsFile(const QString &filePath) {
  const QString name = currentPsName();
  if (filePath.isEmpty() || name == kPlaceholder || !isAcceptablePsName(name))
    return;
  // A file that is no set of this category would replace every value of
  // the current set.
  QByteArray bytes;
  if (!readChosenPsFile(filePath, &bytes))
    return;
  try {
    psData->load(filePath, name, currentMemType(), currentRow());
  } catch (...) {
    return;
  }
  forgetUndoHistory();
  tellCorrectedValues(QDir::toNativeSeparators(filePath), psData);
  setPsDataToUnsavedBuffer(name, psData);
}

bool EditorFormBase::readChosenPsFile(const QString &filePath, QByteArray *bytes) {
  QFile source(filePath);
  if (!source.open(QIODevice::ReadOnly)) {
    warn(QStringLiteral("warning"), QStringLiteral("%1 can't be read: %2")
                                        .arg(QDir::toNativeSeparators(filePath), source.errorString()));
    return false;
  }
  *bytes = source.readAll();
  source.close();
  // A set is text of "key<TAB>value" lines; an empty file is the set of
  // defaults.  A file with lines but no key of this category is another
  // category's set or no set at all.
  bool anyLine = false;
  for (const QByteArray &line : bytes->split('\n')) {
    if (line.trimmed().isEmpty())
      continue;
    anyLine = true;
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() == 2 && psData->hasItemId(QString::fromLocal8Bit(fields.at(0))))
      return true;
  }
  if (!anyLine)
    return true;
  warn(QStringLiteral("warning"), QStringLiteral("%1 is not a parameter-set file of %2.")
                                      .arg(QDir::toNativeSeparators(filePath),
                                           PS::categoryInfo(category()).name));
  return false;
}

void EditorFormBase::resetCurrentData() {
  const QString name = currentPsName();
  discardUnsavedBuffer(name);
  const bool loaded = loadPsFile(name, psData);
  if (editorWidget) {
    editorWidget->setEnabled(loaded);
    editorWidget->reloadFromPsData();
  }
}

void EditorFormBase::reloadListItems() {
  // The list file may have been changed outside: a set it no longer names
  // leaves the list, and its unsaved changes could only be reached through
  // the question at close.
  kiv::ted::data::PsList reread;
  try {
    reread.load(currentPsListPath());
  } catch (...) {
    // An unreadable file lists no set.
  }
  QStringList leaving;
  for (const QString &name : psList.names)
    if (hasUnsavedChanges(name) && !reread.names.contains(name) && !leaving.contains(name))
      leaving << name;
  // No keeps the list as shown; the controls' value lists are still read.
  if (leaving.isEmpty() ||
      askDiscardingChanges(QStringLiteral("Reload the list? Its file no longer names %1.")
                               .arg(leaving.join(QStringLiteral(", "))),
                           leaving)) {
    for (const QString &name : leaving)
      discardUnsavedBuffer(name);
    reloadPsList();
  }
  if (editorWidget)
    editorWidget->reloadListItems();
}

// ------------------------------------------------------------------ closing

bool EditorFormBase::saveUnsavedSetsBeforeClose() {
  QStringList names = unsavedPsNames();
  if (!unbufferedPsName.isEmpty() && !names.contains(unbufferedPsName))
    names << unbufferedPsName;
  if (names.isEmpty())
    return true;
  names.sort();
  QList<UnsavedFileCheckForm::File> files;
  for (const QString &name : names)
    files << UnsavedFileCheckForm::File(name, unsigned(category()));
  UnsavedFileCheckForm dialog(this);
  dialog.setFiles(files);
  // Every set starts ticked: OK as shown loses nothing.
  for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
    box->setChecked(true);
  if (FormDialogs::exec(&dialog) != QDialog::Accepted)
    return false;
  for (const UnsavedFileCheckForm::File &file : dialog.checkedFiles()) {
    // The shown set may hold a change its buffer could not take.
    const bool saved = file.first == unbufferedPsName ? writeSetFile(file.first, psData->fileText())
                                                      : commitUnsavedBuffer(file.first);
    if (!saved)
      return false; // told why; the form stays open with what is left
  }
  return true;
}

} // namespace gui
} // namespace ted
} // namespace kiv
