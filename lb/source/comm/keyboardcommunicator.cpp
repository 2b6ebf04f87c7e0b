/*
 * Creates the shared communicator on demand and identifies the connected keyboard. Identification
 * takes two blocking steps: the model name is read through a queued command and, if the name is
 * known, the firmware revision follows; both together select the model description. Creating the
 * communicator also installs the probe through which the parameter schema asks the keyboard for
 * its tone layout, and the destructor removes it under the same mutex.
 */
#include "lb/source/comm/keyboardcommunicator.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPointer>
#include <QRecursiveMutex>

#include "lb/source/comm/keyboardcommunicatorsupporter.h"
#include "lb/source/comm/modelnamecommand.h"
#include "lb/source/comm/systemparametercommand.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/midi/ps/ps.h"

namespace kiv {
namespace lorb {
namespace comm {

namespace {

QRecursiveMutex &instanceMutex() {
  static QRecursiveMutex mutex;
  return mutex;
}

// The QPointer turns null when the communicator is destroyed, for example by its parent, so
// instance() then makes a new one instead of returning a dangling address.
QPointer<KeyboardCommunicator> &instancePointer() {
  static QPointer<KeyboardCommunicator> pointer;
  return pointer;
}

// The TONE layout switch of the schema asks the keyboard which layout it
// uses: write SYSTEM_EDITOR_COMMAND = 4, read SYSTEM_EDITOR_DATA back.
bool probeToneLayout(quint32 *value) {
  KeyboardCommunicator *communicator = KeyboardCommunicator::instance();
  if (!communicator)
    return false;
  // The write has to come first: the read below fetches the keyboard's answer to it.
  communicator->writeParameters(sysex::PS::SYSTEM, SystemParameter::EditorCommand, 4, 0, 0,
                                sysex::BlockNumber(), sysex::PS::WORK);
  bool ok = false;
  const int read = communicator->readParameter(sysex::PS::SYSTEM, SystemParameter::EditorData, 0, 0,
                                               sysex::BlockNumber(), sysex::PS::WORK, &ok);
  if (ok && value)
    *value = quint32(read);
  return ok;
}

} // namespace

KeyboardCommunicator *KeyboardCommunicator::instance() {
  QMutexLocker lock(&instanceMutex());
  QPointer<KeyboardCommunicator> &pointer = instancePointer();
  if (!pointer) {
    pointer = new KeyboardCommunicator(QCoreApplication::instance());
    sysex::PS::setToneLayoutProbe(&probeToneLayout);
  }
  return pointer.data();
}

KeyboardCommunicator::KeyboardCommunicator(QObject *parent) : KeyboardCommunicatorTed(parent) {}

KeyboardCommunicator::~KeyboardCommunicator() {
  QMutexLocker lock(&instanceMutex());
  // A QPointer is cleared in the QObject destructor, which runs after this one, so the shared
  // communicator still finds itself here. Destroying a second communicator leaves the probe of the
  // shared one in place.
  if (instancePointer().data() == this || instancePointer().isNull())
    sysex::PS::setToneLayoutProbe(sysex::PS::ToneLayoutProbe());
}

unsigned KeyboardCommunicator::readFirmwareVersion() {
  setRevisionReadActive(true);
  // Elements 0 to 5 hold one character code each, which are joined to text and read as a decimal
  // number.
  const ted::comm::IprExecuteCommandResult values =
      readParameterValues(sysex::PS::SYSTEM, SystemParameter::FirmwareRevision, 0, 5, 0,
                          sysex::BlockNumber(), sysex::PS::WORK);
  setRevisionReadActive(false);
  return decimalTextToUnsigned(intListToString(values));
}

void KeyboardCommunicator::enqueueModelNameRead(QObject *receiver, const char *slot,
                                                Qt::ConnectionType type) {
  auto *command = new ModelNameCommand(deviceHandler());
  CommandPtr pointer(command);
  if (receiver && slot)
    QObject::connect(command, SIGNAL(finished(QString)), receiver, slot, type);
  enqueue(pointer, 1);
}

QString KeyboardCommunicator::readModelNameSync() {
  auto *supporter = new KeyboardCommunicatorSupporter(this);
  // Direct delivery runs the slot on the communication thread, so the answer does not depend on
  // the event loop of the thread that waits.
  enqueueModelNameRead(supporter, SLOT(stringSlot(QString)), Qt::DirectConnection);
  supporter->waitDone();
  const QString text = supporter->text();
  delete supporter;
  return text;
}

const data::KeyboardInfo *KeyboardCommunicator::modelOfAnswer(const QString &name,
                                                             unsigned *revision) {
  if (revision)
    *revision = 0;
  const QString trimmed = name.trimmed();
  // Unknown names end here, before the blocking revision read, with the revision already set to 0.
  if (trimmed.isEmpty() || !data::KeyboardInfo::isKnownModel(trimmed))
    return nullptr;
  const unsigned read = readFirmwareVersion();
  if (revision)
    *revision = read;
  return data::KeyboardInfo::find(trimmed, read);
}

const data::KeyboardInfo *KeyboardCommunicator::readConnectedModel() {
  return modelOfAnswer(readModelNameSync());
}

} // namespace comm
} // namespace lorb
} // namespace kiv
