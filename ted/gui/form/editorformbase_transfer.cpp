// The editor form's whole-set transfers with the keyboard: item by item
// with single-parameter messages, or as one bulk transfer of the set's
// byte image, at a memory type and number chosen in PsSelectionDialog.

#include "ted/gui/form/editorformbase.h"

#include "lb/source/comm/bulksendcommand.h"
#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/keyboardinfo.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/pscontaineroperations.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/form/formdialogs.h"
#include "ted/gui/form/psselectiondialog.h"
#include "ted/gui/framework/editorerrorlog.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QTimer>

#include <memory>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

using kiv::lorb::data::KeyboardInfo;
namespace CommandErrorCode = kiv::lorb::comm::CommandErrorCode;

// A model as the user knows it: its name and its firmware revisions.
QString modelText(const KeyboardInfo *model) {
  if (!model)
    return QStringLiteral("none: no keyboard answered as a known model since the editor started");
  const QPair<quint32, quint32> range = model->revisionRange();
  const QString revisions = range.second == 0xFFFFFFFFu
                                ? QStringLiteral("firmware %1 or later").arg(range.first)
                                : QStringLiteral("firmware %1 to %2").arg(range.first).arg(range.second);
  return QStringLiteral("\"%1\", %2").arg(model->modelName().trimmed(), revisions);
}

// Why a user tone was refused with a communication failure: the keyboard
// that answers now is not of the current keyboard model, or did not answer.
QString userToneRefusal() {
  auto *communicator =
      qobject_cast<kiv::lorb::comm::KeyboardCommunicator *>(kiv::ted::data::PsDataContainer::communicator());
  const QString name = communicator ? communicator->readModelNameSync().trimmed() : QString();
  if (name.isEmpty())
    return QStringLiteral("the keyboard did not answer.");
  unsigned revision = 0;
  const KeyboardInfo *answering = communicator->modelOfAnswer(name, &revision);
  const KeyboardInfo *current = KeyboardInfo::current;
  if (answering && answering == current)
    return QStringLiteral("the keyboard did not answer in time.");
  return QStringLiteral("a user tone goes only to a keyboard of the model the editor is connected to (%1), "
                        "and the keyboard answers as \"%2\" with firmware %3. Unplug the keyboard and "
                        "plug it in again to work with it.")
      .arg(modelText(current), name)
      .arg(revision);
}

// What the error code of a failed whole-set bulk transfer means.  Code 1
// stands both for silence and for the keyboard's refusal (RJC).
QString bulkFailureReason(int code, bool userToneSend, bool refused) {
  switch (code) {
  case CommandErrorCode::CommunicationFailure:
    if (refused)
      return QStringLiteral("the keyboard refused the transfer.");
    return userToneSend ? userToneRefusal() : QStringLiteral("the keyboard did not answer.");
  case CommandErrorCode::NoRoomOrReplaceRefused:
    return QStringLiteral("the keyboard has no room for it.");
  case CommandErrorCode::NothingUsable:
    return QStringLiteral("there was nothing to transfer.");
  case CommandErrorCode::HandshakeFailed:
    return QStringLiteral("the keyboard did not take its data, even in shorter pieces.");
  case CommandErrorCode::Canceled:
    return QStringLiteral("the transfer was canceled.");
  case CommandErrorCode::TargetDiffers:
    return QStringLiteral("the keyboard's memory was not as expected.");
  case CommandErrorCode::BulkSessionDisabled:
    return QStringLiteral("bulk dump is disabled on the keyboard.");
  default:
    return QStringLiteral("the transfer ended with error %1.").arg(code);
  }
}

// Why no set of the category goes by bulk dump: its byte image would be
// all zeros whatever the set holds.
QString noByteImageReason(PS::Category category) {
  return QStringLiteral("the layout of the byte image of %1 sets is not known")
      .arg(PS::categoryInfo(category).name);
}

// The keyboard's set a transfer names: "User 5".
QString keyboardSetText(PS::MemType memType, int number) {
  return PS::memTypeName(memType) + QLatin1Char(' ') + QString::number(number);
}

// Why a bulk receive failed, for the user.  The keyboard's answer that it
// holds no set there comes with the code of silence and is told apart.
QString bulkReceiveFailureReason(int code, PS::MemType memType, int number) {
  auto *communicator = kiv::ted::data::PsDataContainer::communicator();
  if (code == CommandErrorCode::CommunicationFailure && communicator->lastPsReceiveFoundNoSet())
    return QStringLiteral("the keyboard holds no set at %1.").arg(keyboardSetText(memType, number));
  return bulkFailureReason(code, false, communicator->lastPsTransferRefused());
}

const QString kNoSet = QStringLiteral("//NA");
// How many items a message names before it only counts the rest.
constexpr int kNamedItems = 8;

} // namespace

QString EditorFormBase::transferredSetText() const {
  const QString name = currentPsName();
  return QStringLiteral("%1 set%2").arg(PS::categoryInfo(category()).name,
                                       name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name));
}

bool EditorFormBase::transferRowHoldsSet(const QString &command, bool sending) {
  const QString name = currentPsName();
  const QString list = QStringLiteral("%1 %2 list")
                           .arg(PS::categoryInfo(category()).name, PS::memTypeName(currentMemType()));
  QString why;
  if (currentRow() < 0 || name.isEmpty())
    why = QStringLiteral("the %1 has no current row").arg(list);
  else if (name == kNoSet || !isAcceptablePsName(name))
    why = QStringLiteral("the current row of the %1 holds no set (\"%2\")").arg(list, name);
  if (!why.isEmpty()) {
    warn(QStringLiteral("warning"),
         QStringLiteral("\"%1\" was not run: %2, so nothing is sent to or received from the keyboard. "
                        "\"Create New File\" or \"Import Existing File\" puts a set in the row.")
             .arg(command, why));
    return false;
  }
  // A set that did not load leaves the form with its backup values: sent,
  // they would replace the keyboard's set.  Received, the set fills the
  // row's unsaved buffer like any other change.
  if (sending && editorWidget && !editorWidget->isEnabled()) {
    warn(QStringLiteral("warning"),
         QStringLiteral("\"%1\" was not run: the set \"%2\" of the current row of the %3 did not load, "
                        "so the form holds none of its values, and nothing is sent to the keyboard.")
             .arg(command, name, list));
    return false;
  }
  return true;
}

QString EditorFormBase::unlistedNamesText(const QList<QPair<QString, QString>> &items) {
  QStringList named;
  for (int i = 0; i < items.size() && i < kNamedItems; ++i)
    named << QStringLiteral("%1 holds \"%2\"").arg(items.at(i).first, items.at(i).second);
  QString text = named.join(QStringLiteral("; "));
  if (items.size() > kNamedItems)
    text += QStringLiteral("; and %1 more").arg(items.size() - kNamedItems);
  return text;
}

void EditorFormBase::noteValueNotSent(const QString &key, const QString &text) {
  const auto *container = qobject_cast<const PsDataContainer *>(sender());
  if (!container)
    container = psData;
  const QString set = QStringLiteral("%1 set \"%2\"")
                          .arg(PS::categoryInfo(container->category).name, container->name);
  const QString target = keyboardSetText(MemType(container->memoryType), container->dataNumber);
  const bool first = valuesNotSent.isEmpty();
  auto &items = valuesNotSent[qMakePair(set, target)];
  const auto item = qMakePair(key, text);
  if (!items.contains(item))
    items.append(item);
  // Told once the change (a paste, an undo: several items) is done.
  if (first && !holdNotSentMessage)
    QTimer::singleShot(0, this, [this] { tellValuesNotSent(); });
}

void EditorFormBase::tellValuesNotSent() {
  if (holdNotSentMessage)
    return;
  const auto sets = valuesNotSent;
  valuesNotSent.clear();
  for (auto it = sets.constBegin(); it != sets.constEnd(); ++it)
    warn(QStringLiteral("Send Error"),
         QStringLiteral("%1 item(s) of the %2 were not sent to %3 of the keyboard, which keeps its own values "
                        "for them: their values are names that no present list gives (%4). They can be sent "
                        "once their lists are there.")
             .arg(it.value().size())
             .arg(it.key().first, it.key().second, unlistedNamesText(it.value())));
}

bool EditorFormBase::askKeyboardSet(MemType *memType, int *number) {
  std::unique_ptr<PsSelectionDialog> dialog(new PsSelectionDialog(category(), this));
  if (FormDialogs::exec(dialog.get()) != QDialog::Accepted)
    return false;
  *memType = dialog->selectedMemType;
  *number = dialog->selectedNumber;
  return true;
}

void EditorFormBase::sendAllParameters() {
  if (!transferRowHoldsSet(QStringLiteral("Send All Parameters"), true))
    return;
  // Writes that do not reach the keyboard are told once all of them have
  // run: how many, of which set, where to, and why.
  kiv::ted::data::PsKeyboardLink *link = kiv::ted::data::keyboardLink();
  const quint64 failedBefore = link->failedWriteCount();
  // Items whose names no present list gives are left out (the keyboard
  // keeps its values) and told in one message after the set.
  holdNotSentMessage = true;
  kiv::ted::data::sendAllParameters(psData);
  holdNotSentMessage = false;
  tellValuesNotSent();
  const QString set = transferredSetText();
  const QString target = keyboardSetText(MemType(psData->memoryType), psData->dataNumber);
  link->afterQueuedWrites(this, [this, link, failedBefore, set, target] {
    const quint64 failed = link->failedWriteCount() - failedBefore;
    if (failed == 0)
      return;
    logEditorError(QString(), QStringLiteral("Send Error"));
    warn(QStringLiteral("Send Error"),
         QStringLiteral("%1 parameter(s) of the %2 were not sent to %3 of the keyboard: %4")
             .arg(failed)
             .arg(set, target, link->writeFailure()));
  });
}

bool EditorFormBase::refuseBulkWithoutByteImage(BulkUse use) {
  if (kiv::ted::data::hasByteImage(category()))
    return false;
  const QString why = noByteImageReason(category());
  switch (use) {
  case BulkUse::Send:
    warn(QStringLiteral("Bulk Send Error"),
         QStringLiteral("%1 was not sent by bulk dump: %2, and a bulk dump would fill the keyboard's set "
                        "with zeros. \"Send All Parameters\" sends it item by item.")
             .arg(transferredSetText(), why));
    break;
  case BulkUse::Receive:
    warn(QStringLiteral("Bulk Receive Error"),
         QStringLiteral("%1 was not received by bulk dump: %2, and a bulk dump would change nothing. "
                        "\"Receive All Parameters\" receives it item by item. The set is left as it was.")
             .arg(transferredSetText(), why));
    break;
  case BulkUse::UserDataToSource:
    warn(QStringLiteral("Bulk Receive Error"),
         QStringLiteral("The user sets were not received by bulk dump, and no C source was written: %1.")
             .arg(why));
    break;
  }
  return true;
}

void EditorFormBase::sendAllParametersByBulkDump() {
  if (!transferRowHoldsSet(QStringLiteral("Send All Parameters (by Bulk Dump)"), true) ||
      refuseBulkWithoutByteImage(BulkUse::Send))
    return;
  // A bulk dump replaces the keyboard's whole set: an item whose name no
  // present list gives would go as its default.  Item by item, those items
  // are left as the keyboard holds them.
  const QList<QPair<QString, QString>> unlisted = kiv::ted::data::unlistedNames(psData);
  if (!unlisted.isEmpty()) {
    warn(QStringLiteral("Bulk Send Error"),
         QStringLiteral("%1 was not sent by bulk dump: %2 item(s) hold names that no present list gives (%3), "
                        "and a bulk dump would put other values in their place on the keyboard. \"Send All "
                        "Parameters\" sends the other items and leaves these as the keyboard holds them; "
                        "all can be sent once their lists are there.")
             .arg(transferredSetText(), QString::number(unlisted.size()), unlistedNamesText(unlisted)));
    return;
  }
  MemType memType = PS::PRESET;
  int number = 0;
  if (!askKeyboardSet(&memType, &number))
    return;
  // The keyboard's refusal or silence is not taken for a sent set: the
  // user is told which set was not sent, where to, and why.
  const int code = kiv::ted::data::bulkSendOne(psData, memType, number);
  if (code == CommandErrorCode::NoError)
    return;
  logEditorError(QString(), QStringLiteral("Bulk Send Error"));
  const bool userTone = kiv::lorb::comm::BulkSendCommand::isUserToneBlock(category(), memType);
  warn(QStringLiteral("Bulk Send Error"),
       QStringLiteral("%1 was not sent to %2 of the keyboard: %3")
           .arg(transferredSetText(), keyboardSetText(memType, number),
                bulkFailureReason(code, userTone, kiv::ted::data::keyboardLink()->lastBulkTransferRefused())));
}

void EditorFormBase::receiveAllParameters() {
  if (!transferRowHoldsSet(QStringLiteral("Receive All Parameters"), false))
    return;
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
    // nor the file's: the set stays as it was, and the user is told.
    psData->values = before;
    logEditorError(QString(), QStringLiteral("Receive Error"));
    warn(QStringLiteral("Receive Error"),
         QStringLiteral("%1 of the keyboard was not received into the %2: the keyboard stopped answering. "
                        "The set is left as it was.")
             .arg(keyboardSetText(memType, number), transferredSetText()));
  } else if (deferredBufferWrite) {
    forgetUndoHistory();
    setPsDataToUnsavedBuffer();
  }
  if (editorWidget)
    editorWidget->setPsDataContainer(psData);
}

QMap<QString, QString> EditorFormBase::receiveAllParametersByBulkDump(PS::Category category,
                                                                      int psNumber,
                                                                      PS::MemType memType) {
  return receiveBulkValues(category, psNumber, memType, nullptr);
}

QMap<QString, QString> EditorFormBase::receiveBulkValues(PS::Category category, int psNumber,
                                                         PS::MemType memType, QString *failure) {
  // Such a set would be received as nothing: no transfer is made for it.
  if (!kiv::ted::data::hasByteImage(category)) {
    if (failure)
      *failure = noByteImageReason(category) + QLatin1Char('.');
    return {};
  }
  int code = CommandErrorCode::NoResult;
  const QByteArray image =
      PsDataContainer::communicator()->receivePsData(&code, category, psNumber, memType);
  // A set shorter than the category's image would read its missing items
  // as 0: it is no set of the keyboard.
  const int size = kiv::ted::data::psStructSize(category);
  if (image.isEmpty() || (size > 0 && image.size() < size)) {
    logEditorError(QString(), QStringLiteral("Bulk Receive Error"));
    if (failure) {
      if (code != CommandErrorCode::NoError)
        *failure = bulkReceiveFailureReason(code, memType, psNumber);
      else if (image.isEmpty())
        *failure = QStringLiteral("the keyboard sent no data.");
      else
        *failure = QStringLiteral("the keyboard sent %1 bytes, and the set has %2.").arg(image.size()).arg(size);
    }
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
  if (!transferRowHoldsSet(QStringLiteral("Receive All Parameters (by Bulk Dump)"), false) ||
      refuseBulkWithoutByteImage(BulkUse::Receive))
    return;
  MemType memType = PS::PRESET;
  int number = 0;
  if (!askKeyboardSet(&memType, &number))
    return;
  QString failure;
  const QMap<QString, QString> values = receiveBulkValues(category(), number, memType, &failure);
  if (values.isEmpty()) {
    if (!failure.isEmpty())
      warn(QStringLiteral("Bulk Receive Error"),
           QStringLiteral("%1 of the keyboard was not received into the %2: %3 The set is left as it was.")
               .arg(keyboardSetText(memType, number), transferredSetText(), failure));
    return;
  }
  psData->values = values;
  forgetUndoHistory();
  if (editorWidget)
    editorWidget->setPsDataContainer(psData);
  // Kept in the set's unsaved buffer like any other change, so choosing
  // another row does not lose it.
  setPsDataToUnsavedBuffer(currentPsName(), psData);
}

} // namespace gui
} // namespace ted
} // namespace kiv
