// The data areas of a parameter editor widget: which keyboard area its
// editors edit, moving the keyboard to it, and moving parameter sets
// between the keyboard and the editors.

#include "ped/gui/parametereditorwidget.h"

#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/filechooser.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "ped/gui/parametereditorrootwidget.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/areaswitch/areaswitchinfo.h"
#include "ted/data/container/pscontaineroperations.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "widgets/commandbutton/keyboardhold.h"

#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>

#include <memory>

namespace kiv {
namespace ped {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::comm::BulkBlock;
using kiv::lorb::data::AreaSwitchInfo;
using kiv::lorb::data::DataCategory;
using kiv::lorb::data::KeyboardInfo;
using kiv::lorb::gui::MessageDialog;
using kiv::ted::data::PsDataContainer;
using kiv::ted::gui::EditorWidgetBase;

namespace {
constexpr int PartToneNumId = 228;    // PATCH_PART_TONE_NUM
constexpr int SpecPatchFilterId = 1;  // SPEC_PATCH_FILTER
// Added to a user drum area before it goes to valueForArea(): user drum 3 is looked up as area 23.
constexpr int DrumUserShift = 20;
constexpr int CommunicationFailure = kiv::lorb::comm::CommandErrorCode::CommunicationFailure;

kiv::ted::comm::KeyboardCommunicatorTed *communicator() {
  return kiv::ted::comm::KeyboardCommunicatorTed::instance();
}

// Raises the edit-flag hold and the synchronisation suspension for one
// replacement of parameter sets.
struct ReplaceGuard {
  ReplaceGuard() {
    ParameterEditorWidget::suppressEditFlag();
    kiv::ted::gui::PartsSynchronizer::suspendSynchronization();
  }
  // Ends only the synchronisation suspension. The edit-flag hold taken in the constructor lasts
  // until releaseEditFlag() is called, so code that creates a guard must call that on each path,
  // or the hold outlives the guard.
  ~ReplaceGuard() { kiv::ted::gui::PartsSynchronizer::resumeSynchronization(); }
  void releaseEditFlag() { ParameterEditorWidget::releaseEditFlag(); }
};
} // namespace

// The label is also the key of the snapshots hash, so two areas with the same label would share
// one snapshot. The result is empty when there is no keyboard model.
QString ParameterEditorWidget::areaLabel() const {
  if (currentArea < 0)
    return tr("Not Selected");
  const KeyboardInfo *model = KeyboardInfo::currentOrDefault();
  return model ? model->areaLabel(currentCategory, currentMemType, currentArea) : QString();
}

// Changes only the widget's side; moving the keyboard is left to writeKeyboardArea().
// onSelectData() and reloadKeyboardToPc() call it a second time with the old values to go back
// after a failure.
void ParameterEditorWidget::showArea(Category category, MemType memType, int area) {
  // Looked up before currentCategory is overwritten, since the comparison further down needs the
  // page being left.
  ParameterEditorPage *oldPage = pageOfCategory(currentCategory);
  currentCategory = category;
  currentMemType = memType;
  currentArea = area;
  if (edited)
    setEdited(false);
  else
    clearEdited(false);
  ParameterEditorPage *page = pageOfCategory(category);
  if (page) {
    m_pages->setCurrentWidget(page);
    // The stack's change handler follows the page; the area's category
    // stays the one asked for.
    currentCategory = category;
    renumberContainers(page);
  }
  // Detached windows are touched only when the page really changes; a move between two areas of
  // one category leaves them as they are.
  if (page != oldPage) {
    if (oldPage)
      for (EditorWidgetBase *editor : oldPage->editors)
        editor->setDetachedWindowVisibles(false);
    if (page)
      for (EditorWidgetBase *editor : page->editors)
        editor->setDetachedWindowVisibles(true);
  }
  // Emitted even when the category has no page here, so listeners follow the requested area and
  // not the visible page.
  emit pcCurrentAreaChanged(category, memType, area);
}

// Within the current category a different memory type or area is ignored; only a change of
// category gets through to showArea().
void ParameterEditorWidget::showAreaIfOtherCategory(Category category, MemType memType, int area) {
  if (category != currentCategory)
    showArea(category, memType, area);
}

void ParameterEditorWidget::renumberContainers(ParameterEditorPage *page) {
  if (!page)
    return;
  QHash<int, int> counts;
  // Containers of one category are told apart by their position on the page: three tone containers
  // get +0, +1 and +2, while a drum container between them starts its own count at +0.
  // receivePageImages() and sendPage() address the keyboard's blocks with these numbers.
  for (EditorWidgetBase *editor : page->editors) {
    PsDataContainer *container = editor->psDataContainer();
    if (!container)
      continue;
    const int k = counts.value(container->category, 0);
    counts.insert(container->category, k + 1);
    container->dataNumber += k;
  }
}

// The category comes from the current page's switch description, while memory type and area are
// read from the keyboard. Each output pointer may be null, and outputs are written only on
// success. Failures are already reported here, so callers just return.
bool ParameterEditorWidget::keyboardCurrentArea(int *category, int *memType, int *area) {
  ParameterEditorPage *page = currentPage();
  AreaSwitchInfo *info = page ? page->switchInfo() : nullptr;
  const int dataCategory = info ? info->dataCategory() : PS::NO_CATEGORY;
  if (dataCategory == PS::NO_CATEGORY) {
    MessageDialog::request(MessageDialog::CommunicationError);
    return false;
  }
  int type = 0;
  int number = 0;
  if (!info->readCurrentArea(&type, &number)) {
    MessageDialog::request(MessageDialog::CommunicationError);
    return false;
  }
  if (category)
    *category = dataCategory;
  if (memType)
    *memType = type;
  if (area)
    *area = number;
  return true;
}

// Turns an area counted within its memory type into the value the keyboard's switch parameter
// takes. User areas are first shifted past the presets, by an amount that depends on the category,
// because valueForArea() takes one running index. SPECIAL areas, and calls without a description,
// give 0.
int ParameterEditorWidget::keyboardAreaNumber(Category category, MemType memType, int area,
                                              AreaSwitchInfo *info) {
  if (memType == PS::SPECIAL || !info)
    return 0;
  if (memType == PS::USER) {
    if (category == PS::TONE) {
      const auto *tone = qobject_cast<const kiv::lorb::data::ToneDataCategory *>(
          DataCategory::categoryFromPsCategory(PS::TONE, 0));
      area += tone ? tone->userIndexOffset() : 0;
    } else if (category == PS::DRUM) {
      area += DrumUserShift;
    } else {
      // Categories other than tone and drum are shifted by the number of preset tones, not by a
      // preset count of their own.
      area += PS::categoryInfo(PS::TONE).count[PS::PRESET];
    }
  }
  return info->valueForArea(area);
}

int ParameterEditorWidget::writeKeyboardArea(Category category, MemType memType, int area) {
  ParameterEditorPage *page = pageOfCategory(category);
  // A category without a page here (a drum area found on the keyboard
  // while only the tone page exists) cannot be edited by this widget.
  if (!page)
    return CommunicationFailure;
  // Stays true for the whole exchange with the keyboard. The Reset object below clears it on every
  // return, so new early returns need no extra code.
  writingArea = true;
  struct Reset {
    bool &flag;
    ~Reset() { flag = false; }
  } reset{writingArea};

  // A page that cannot switch areas counts as success: 0 is returned, nothing is written and no
  // signal is emitted.
  AreaSwitchInfo *info = page->switchInfo();
  if (!info || !info->canSwitch())
    return 0;
  const int enabled = communicator()->checkBulkSessionEnabled();
  if (enabled != 0)
    return enabled;
  const int number = keyboardAreaNumber(category, memType, area, info);
  if (info->usesCustomSwitch()) {
    const int error = info->customSwitch(number);
    if (error != 0)
      return error;
  } else {
    kiv::ted::data::keyboardLink()->writeParameters(
        info->switchCategory(), quint16(info->switchParameterId()), number,
        quint16(info->switchIndex()), 0, info->switchBlock(), PS::WORK);
  }
  bool ok = false;
  // The value is read back after both ways of switching. A failed read returns before the signal,
  // so listeners are not told of a move that could not be confirmed.
  const int readBack = kiv::ted::data::keyboardLink()->readParameter(
      info->switchCategory(), quint16(info->switchParameterId()), quint16(info->switchIndex()), 0,
      info->switchBlock(), PS::WORK, &ok);
  if (!ok)
    return CommunicationFailure;
  emit keyboardCurrentAreaChanged(category, memType, area);

  if (category == PS::TONE || category == PS::DRUM || category == PS::LAYERTONE) {
    // Tell the other widgets that this part's tone changed, as a patch
    // change that goes nowhere.
    QObject holder;
    // The container is a child of the local holder and goes away with it at the end of this block,
    // so receivers of the broadcast must not keep the pointer.
    auto *patch = new PsDataContainer(PS::PATCH, &holder);
    patch->unlock();
    // Sending is lowered before the value is set below; in the other order setIntValue() would run
    // with sending still enabled.
    --patch->sendEnable;
    const kiv::lorb::sysex::BlockNumber blocks{quint16(index)};
    const QString key = patch->makeKey(PartToneNumId, blocks, 0);
    kiv::lorb::data::ToneAreaSwitchInfo tones;
    tones.category = category;
    tones.part = index;
    int toneArea = area;
    if (memType != PS::PRESET) {
      const KeyboardInfo *model = KeyboardInfo::currentOrDefault();
      const DataCategory *dataCategory = DataCategory::categoryFromPsCategory(category, 0);
      // The broadcast value uses one index over presets and user areas, with the preset count
      // taken from the current model: with 400 presets, user area 3 becomes 403.
      toneArea += (model && dataCategory) ? model->presetNames(dataCategory).size() : 0;
    }
    patch->setIntValue(tones.valueForArea(toneArea), PartToneNumId, blocks, 0, false);
    if (root)
      root->broadcastPsDataChanged(patch, key);
  }
  // The comparison comes last, so the signal and the tone broadcast have already gone out when a
  // differing value makes this return a failure.
  return readBack != number ? CommunicationFailure : 0;
}

int ParameterEditorWidget::changeKeyboardCurrentArea() {
  return writeKeyboardArea(currentCategory, currentMemType, currentArea);
}

// Requests one block per editor, in page order, from the keyboard's work memory. receivePage()
// matches images to editors by position, so this order must be kept.
QList<QByteArray> ParameterEditorWidget::receivePageImages(ParameterEditorPage *page, int *error) {
  QList<QByteArray> images;
  // Preset to a failure so that a null page or one without editors is reported as an error rather
  // than as an empty success.
  int code = CommunicationFailure;
  if (page && !page->editors.isEmpty()) {
    QList<BulkBlock> requests;
    for (EditorWidgetBase *editor : page->editors) {
      PsDataContainer *container = editor->psDataContainer();
      requests.append(BulkBlock(editor->psCategory(), PS::WORK, container ? container->dataNumber : 0));
    }
    code = 0;
    const QList<BulkBlock> received = communicator()->receivePsDataSync(requests, &code);
    for (const BulkBlock &block : received)
      images.append(block.data);
  }
  if (error)
    *error = code;
  return images;
}

int ParameterEditorWidget::receivePage(ParameterEditorPage *page) {
  int error = 0;
  const QList<QByteArray> images = receivePageImages(page, &error);
  if (error == 0) {
    // All or nothing: with three editors, two images or one empty image among three count as a
    // failure and no editor is changed. Applying them one by one as they came would leave a page
    // mixed from two areas.
    bool complete = page && images.size() == page->editors.size();
    for (const QByteArray &image : images)
      complete = complete && !image.isEmpty();
    if (!complete)
      error = CommunicationFailure;
  }
  if (error == 0)
    for (int i = 0; i < images.size(); ++i)
      applyImage(images.at(i), page->editors.at(i));
  upgradeAdditionalData(page);
  return error;
}

void ParameterEditorWidget::applyImage(const QByteArray &image, EditorWidgetBase *editor) {
  if (!editor || !editor->psDataContainer())
    return;
  ParameterEditorPage *page = pageOfCategory(currentCategory);
  ReplaceGuard guard;
  PsDataContainer *container = editor->psDataContainer();
  // The container object is kept and only its contents are replaced, then it is handed to the
  // editor again. The edit flag is held meanwhile, so that loading values does not count as an
  // edit by the user.
  kiv::ted::data::replaceFromImage(container, image);
  editor->setPsDataContainer(container);
  guard.releaseEditFlag();
  // Undo steps recorded earlier belong to the values just replaced. Synchronisation is still
  // suspended here, until the guard is destroyed at the end of the method.
  clearUndoBuffers();
  if (page && page->dataNameEdit)
    page->dataNameEdit->setEnabled(true);
}

// Collects the page's sets and sends them in one bulk transfer. SPEC editors and editors without a
// container are left out, and a page with nothing left to send counts as success.
bool ParameterEditorWidget::sendPage(ParameterEditorPage *page) {
  if (!page)
    return false;
  QList<kiv::ted::data::BulkSendItem> items;
  for (EditorWidgetBase *editor : page->editors) {
    if (editor->psCategory() == PS::SPEC || !editor->psDataContainer())
      continue;
    // These editors are handled by their own receiveFromKeyboard() and add nothing to the bulk
    // send.
    if (editor->receivesByBulkDump()) {
      editor->receiveFromKeyboard();
      continue;
    }
    PsDataContainer *container = editor->psDataContainer();
    items.append({container, PS::WORK, container->dataNumber});
  }
  if (items.isEmpty())
    return true;
  // Taken before the transfer so that tellTransferFailure() can tell whether a wait was given up
  // during it; reading it afterwards would lose that difference.
  const int gaveUp = communicator()->synchronousWaitsGivenUp();
  const int error = kiv::ted::data::bulkSend(items);
  if (error != 0) {
    kiv::lorb::gui::tellTransferFailure(communicator(), error, gaveUp);
    return false;
  }
  return true;
}

QList<QByteArray> ParameterEditorWidget::pageImages(ParameterEditorPage *page) {
  QList<QByteArray> images;
  if (!page)
    return images;
  for (EditorWidgetBase *editor : page->editors) {
    // The tones are merged before the patch image is built, otherwise the image would miss what
    // was changed in the tone editors.
    if (editor->psCategory() == PS::PATCH)
      mergeTonesIntoPatch();
    images.append(kiv::ted::data::toBulkImage(editor->psDataContainer()));
  }
  return images;
}

void ParameterEditorWidget::storeSnapshot(ParameterEditorPage *page, const QString &label) {
  // An earlier snapshot under the same label is replaced, so there is at most one per label.
  snapshots.insert(label, pageImages(page));
}

int ParameterEditorWidget::removeSnapshot(const QString &label) { return snapshots.remove(label); }

// Matches the container's category, not the editor's psCategory(), and returns the first hit on
// the current page only.
EditorWidgetBase *ParameterEditorWidget::editorOfCategory(Category category) const {
  if (ParameterEditorPage *page = currentPage())
    for (EditorWidgetBase *editor : page->editors)
      if (editor->psDataContainer() && editor->psDataContainer()->category == category)
        return editor;
  return nullptr;
}

bool ParameterEditorWidget::onSelectData(Category category, MemType memType, int area) {
  if (category == PS::MELODY)
    category = PS::TONE;
  if (area < 0)
    return false;
  kiv::lorb::gui::WaitingNotifierWindow wait(nullptr);
  wait.showNow();
  // Label and area are saved before showArea() overwrites them: the label files the edited sets
  // under the area being left, and the old values serve to go back if the keyboard refuses the
  // move.
  const QString oldLabel = areaLabel();
  if (edited)
    storeSnapshot(pageOfCategory(currentCategory), oldLabel);
  const int oldCategory = currentCategory;
  const int oldMemType = currentMemType;
  const int oldArea = currentArea;
  showArea(category, memType, area);
  const QString newLabel = areaLabel();
  int error = writeKeyboardArea(category, memType, area);
  if (error != 0) {
    showArea(oldCategory, oldMemType, oldArea);
    MessageDialog::showCommandError(error, QVariant());
    return false;
  }
  if (!snapshots.contains(newLabel)) {
    // The keyboard has moved by now, so its work memory is read for the new area. A failure here
    // leaves the widget on that area, unlike a failed move, which puts the old one back.
    error = receivePage(pageOfCategory(category));
    if (error != 0) {
      MessageDialog::showCommandError(error, QVariant());
      return false;
    }
    clearEdited(false);
    return true;
  }
  setEdited(false);
  return true;
}

void ParameterEditorWidget::selectDataByKeyboardCurrent() {
  int category = 0;
  int memType = 0;
  int area = 0;
  // Goes through the full selection, so the area just read is also written back to the keyboard
  // before its sets are received.
  if (keyboardCurrentArea(&category, &memType, &area))
    onSelectData(category, memType, area);
}

bool ParameterEditorWidget::reloadKeyboardToPc() {
  int category = 0;
  int memType = 0;
  int area = 0;
  if (!keyboardCurrentArea(&category, &memType, &area))
    return false;
  if (category == PS::MELODY)
    category = PS::TONE;
  const int oldCategory = currentCategory;
  const int oldMemType = currentMemType;
  const int oldArea = currentArea;
  // The area is shown before the sets are read, because applyImage() finds its page through
  // currentCategory and the requests use the containers' renumbered data numbers.
  showArea(category, memType, area);
  const int error = receivePage(pageOfCategory(category));
  if (error != 0) {
    showArea(oldCategory, oldMemType, oldArea);
    MessageDialog::showCommandError(error, QVariant());
    return false;
  }
  // This path does not go through writeKeyboardArea(), which otherwise emits the signal, so it is
  // emitted here, and only when something differs from before.
  if (category != oldCategory || memType != oldMemType || area != oldArea)
    emit keyboardCurrentAreaChanged(category, memType, area);
  bool on = false;
  // The edited state follows the keyboard's own flag. If the flag cannot be read the method
  // returns false, but the new area and its sets stay loaded.
  const int flagError = readEditFlag(index, &on);
  if (flagError != 0) {
    MessageDialog::showCommandError(flagError, QVariant());
    return false;
  }
  if (on)
    setEdited(false);
  else
    clearEdited(false);
  return true;
}

bool ParameterEditorWidget::reloadPcToKeyboard() { return reloadPcToKeyboard(2); }

bool ParameterEditorWidget::reloadPcToKeyboard(int reloadMode) {
  Q_UNUSED(reloadMode)
  // A converted tone's load wait holds every command: the user is told so,
  // and nothing is asked of the keyboard.
  if (kiv::lorb::gui::tellWhenLoadAwaited(communicator()))
    return false;
  const int gaveUp = communicator()->synchronousWaitsGivenUp();
  kiv::lorb::gui::WaitingNotifierWindow wait(nullptr);
  wait.showNow();
  // Without a selected area the first one, 0, is used, so that no negative area reaches
  // writeKeyboardArea().
  if (currentArea < 0)
    showArea(currentCategory, currentMemType, 0);
  const int error = writeKeyboardArea(currentCategory, currentMemType, currentArea);
  if (error != 0) {
    // A read given up behind another task is told as such.
    kiv::lorb::gui::tellTransferFailure(communicator(), error, gaveUp);
    return false;
  }
  const bool result = sendPage(currentPage());
  sendEditFlag(index, true);
  return result;
}

// Discards the edits by selecting the current area again. The snapshot and edited state are put
// aside first and restored if the selection fails.
void ParameterEditorWidget::on_reset_clicked() {
  if (!MessageDialog::confirmResetCurrentData())
    return;
  // Bulk transfers allowed, else the user is told why (also what holds the
  // keyboard), as the package send does.
  if (!kiv::lorb::gui::keyboardTakesBulkTransfer(communicator()))
    return;
  kiv::lorb::gui::WaitingNotifierWindow wait(nullptr);
  wait.showNow();
  const QString label = areaLabel();
  const bool hadSnapshot = snapshots.contains(label);
  const QList<QByteArray> snapshot = snapshots.value(label);
  const bool wasEdited = edited;
  if (!snapshots.isEmpty())
    removeSnapshot(label);
  // Both the snapshot and the edited state must go before onSelectData() runs. With edited still
  // set it would store the unwanted edits under this label again, and a label found in snapshots
  // is not received from the keyboard.
  clearEdited(false);

  bool ok = false;
  bool filterRead = true;
  int patchFilter = 0;
  const kiv::lorb::sysex::BlockNumber none;
  if (currentCategory == PS::PATCH) {
    bool read = false;
    // For patches this parameter is set to 0 during the reload, and its old value is written back
    // afterwards whether or not the reload worked. If the old value cannot be read, the reload is
    // not attempted, as there would be nothing to put back.
    patchFilter = communicator()->readWorkParameter(&read, PS::SPEC, SpecPatchFilterId);
    if (read) {
      kiv::ted::data::keyboardLink()->writeParameters(PS::SPEC, SpecPatchFilterId, 0, 0, 0, none,
                                                      PS::WORK);
    } else {
      MessageDialog::request(MessageDialog::CommunicationError);
      filterRead = false;
    }
  }
  if (filterRead) {
    ok = onSelectData(currentCategory, currentMemType, currentArea);
    if (currentCategory == PS::PATCH)
      kiv::ted::data::keyboardLink()->writeParameters(PS::SPEC, SpecPatchFilterId, patchFilter, 0,
                                                      0, none, PS::WORK);
    emit resetWidgetTabPosition();
    if (ok)
      return;
  }
  if (wasEdited)
    setEdited(false);
  if (hadSnapshot)
    snapshots.insert(label, snapshot);
}

bool ParameterEditorWidget::on_receiveAll_clicked() {
  savedFiles.clear();
  const QString folder = kiv::lorb::etc::Settings::instance()->dataDirectory;
  kiv::lorb::etc::makePathIfMissing(folder);
  ParameterEditorPage *page = currentPage();
  if (!page)
    return false;
  bool allDone = true;
  for (EditorWidgetBase *editor : page->editors) {
    PsDataContainer *container = editor->psDataContainer();
    if (!container)
      continue;
    // A set that could not be read completely is not saved as if it were.
    if (!kiv::ted::data::receiveAllParameters(container, PS::WORK, 0)) {
      MessageDialog::request(MessageDialog::CommunicationError);
      allDone = false;
      continue;
    }
    const QString caption = PS::categoryInfo(container->category).name;
    const QString path =
        kiv::lorb::gui::FileChooser::saveFileName(this, caption, folder, QString());
    // A cancelled name skips only this set: with three sets and the second cancelled, the first
    // and third are still saved and the result is false.
    if (path.isEmpty()) {
      allDone = false;
      continue;
    }
    try {
      container->save(path);
      savedFiles.append(path);
    } catch (int) {
      // The write failed: the old file (if any) is intact; say so instead
      // of counting the set as saved.
      MessageDialog::request(MessageDialog::FileWriteError, QDir::toNativeSeparators(path));
      allDone = false;
    }
  }
  return allDone;
}

bool ParameterEditorWidget::checkDataName() {
  ParameterEditorPage *page = currentPage();
  const DataCategory *dataCategory = DataCategory::categoryFromPsCategory(currentCategory, 0);
  if (!page || !dataCategory)
    return false;
  // Uses the category of the data's own block, or the data category's main one when the index lies
  // outside the list.
  const int ownCategory = dataCategory->psCategories().value(dataCategory->ownBlockIndex(),
                                                             dataCategory->psCategory());
  bool ok = false;
  const QString name = kiv::lorb::comm::KeyboardCommunicator::instance()->readAreaDataSync(
      &ok, ownCategory, index, PS::WORK);
  if (!ok) {
    MessageDialog::request(MessageDialog::CommunicationError);
    return false;
  }
  // Stays empty when the page has no name field, which then matches only a blank name on the
  // keyboard. A field that is not a QLineEdit is read through its "text" property.
  QString shown;
  if (auto *edit = qobject_cast<QLineEdit *>(page->dataNameEdit.data()))
    shown = edit->text();
  else if (page->dataNameEdit)
    shown = page->dataNameEdit->property("text").toString();
  // Surrounding blanks are ignored, so a name padded with spaces equals the same name without
  // them.
  const bool same = name.trimmed() == shown.trimmed();
  if (!same)
    MessageDialog::request(MessageDialog::PianoDataDifferent);
  return same;
}

} // namespace gui
} // namespace ped
} // namespace kiv
