// The editor form's whole-set transfers with the keyboard: item by item
// with single-parameter messages, or as one bulk transfer of the set's
// byte image, at a memory type and number chosen in PsSelectionDialog.

#include "ted/gui/form/editorformbase.h"

#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/pscontaineroperations.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/form/formdialogs.h"
#include "ted/gui/form/psselectiondialog.h"
#include "ted/gui/framework/editorerrorlog.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <memory>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

bool EditorFormBase::askKeyboardSet(MemType *memType, int *number) {
  std::unique_ptr<PsSelectionDialog> dialog(new PsSelectionDialog(category(), this));
  if (FormDialogs::exec(dialog.get()) != QDialog::Accepted)
    return false;
  *memType = dialog->selectedMemType;
  *number = dialog->selectedNumber;
  return true;
}

void EditorFormBase::sendAllParameters() { kiv::ted::data::sendAllParameters(psData); }

void EditorFormBase::sendAllParametersByBulkDump() {
  MemType memType = PS::PRESET;
  int number = 0;
  if (!askKeyboardSet(&memType, &number))
    return;
  // The keyboard's refusal or silence is not taken for a sent set.
  if (kiv::ted::data::bulkSendOne(psData, memType, number) != 0)
    logEditorError(QString(), QStringLiteral("Bulk Send Error"));
}

void EditorFormBase::receiveAllParameters() {
  MemType memType = PS::PRESET;
  int number = 0;
  if (!askKeyboardSet(&memType, &number))
    return;
  // Every received item that differs changes the container; the set goes
  // to its unsaved buffer once, after the last item.
  const PsDataContainer::ValueMap before = psData->values;
  bufferingDeferred = true;
  deferredBufferWrite = false;
  const bool complete = kiv::ted::data::receiveAllParameters(psData, memType, number);
  bufferingDeferred = false;
  if (!complete) {
    // A set of which only the first items arrived is neither the keyboard's
    // nor the file's: the set stays as it was.
    psData->values = before;
    logEditorError(QString(), QStringLiteral("Receive Error"));
  } else if (deferredBufferWrite) {
    setPsDataToUnsavedBuffer();
  }
  if (editorWidget)
    editorWidget->setPsDataContainer(psData);
}

QMap<QString, QString> EditorFormBase::receiveAllParametersByBulkDump(PS::Category category,
                                                                      int psNumber,
                                                                      PS::MemType memType) {
  const QByteArray image =
      PsDataContainer::communicator()->receivePsData(nullptr, category, psNumber, memType);
  // A set shorter than the category's image would read its missing items
  // as 0: it is no set of the keyboard.
  const int size = kiv::ted::data::psStructSize(category);
  if (image.isEmpty() || (size > 0 && image.size() < size)) {
    logEditorError(QString(), QStringLiteral("Bulk Receive Error"));
    return {};
  }
  QObject owner;
  auto *received = new PsDataContainer(category, &owner);
  received->unlock();
  // Some items are named by other items of the set (a TONE timbre number by
  // its timbre type, which follows it in the image): the names are given
  // again once every item is stored, so each reads the set's own items and
  // not the defaults of those not yet decoded.
  const auto pairs = kiv::ted::data::PsStructCodec::decode(category, image);
  for (int pass = 0; pass < 2; ++pass)
    for (const auto &pair : pairs)
      received->values.insert(pair.first, received->valueStringForKey(pair.first, pair.second));
  // The keyboard's values enter in their items' ranges, as loaded ones do.
  received->bringValuesIntoRange();
  return received->values;
}

void EditorFormBase::receiveAllParametersByBulkDump() {
  MemType memType = PS::PRESET;
  int number = 0;
  if (!askKeyboardSet(&memType, &number))
    return;
  const QMap<QString, QString> values = receiveAllParametersByBulkDump(category(), number, memType);
  if (values.isEmpty())
    return;
  psData->values = values;
  if (editorWidget)
    editorWidget->setPsDataContainer(psData);
  // Kept in the set's unsaved buffer like any other change, so choosing
  // another row does not lose it.
  setPsDataToUnsavedBuffer(currentPsName(), psData);
}

} // namespace gui
} // namespace ted
} // namespace kiv
