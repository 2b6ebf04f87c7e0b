/*
 * Keeps the current keyboard model in step with the keyboard that answers. Start-up and the
 * arrival timer both end in adoptConnectedModel(), which sets the shared KeyboardInfo::current and
 * emits modelAdopted(). Without a communicator, no MIDI device is opened or read.
 */
#include "app/shell/editorconnection.h"

#include "app/shell/mainwindow.h"
#include "lb/source/comm/bulkdumpcommand.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/devicenotifyregister.h"
#include "ted/data/container/devutilities.h"

namespace kiv {
namespace lorb {
namespace gui {

EditorKeyboardConnection::EditorKeyboardConnection(comm::KeyboardCommunicator *communicator,
                                                   QObject *parent)
    : QObject(parent), m_communicator(communicator) {
  // Notices that come within the delay restart this timer, so a burst ends in one reconnect.
  m_arrivalTimer.setSingleShot(true);
  connect(&m_arrivalTimer, &QTimer::timeout, this, &EditorKeyboardConnection::reconnect);
  auto *notices = new etc::DeviceNotifyRegister(this);
  connect(notices, &etc::DeviceNotifyRegister::deviceArrived, this,
          &EditorKeyboardConnection::handleArrival);
}

EditorKeyboardConnection::~EditorKeyboardConnection() = default;

void EditorKeyboardConnection::start() {
  if (!m_communicator)
    return;
  if (!m_communicator->isConnected())
    ted::data::openMidiDevicesFromSettings();
  adoptConnectedModel();
}

const data::KeyboardInfo *EditorKeyboardConnection::adoptConnectedModel() {
  if (!m_communicator)
    return nullptr;
  const data::KeyboardInfo *model = m_communicator->readConnectedModel();
  if (!model)
    return nullptr;
  // Set before the signal, so that directly connected slots already see the new model.
  data::KeyboardInfo::current = model;
  emit modelAdopted();
  return model;
}

void EditorKeyboardConnection::handleArrival(const QString &deviceName) {
  // The same delay as the main window's: the keyboard needs a moment
  // before its MIDI ports answer.
  if (etc::isKeyboardDeviceNotice(deviceName))
    m_arrivalTimer.start(MainWindow::connectionTiming().arrivalDelay);
}

void EditorKeyboardConnection::reconnect() {
  if (!m_communicator)
    return;
  if (m_communicator->heavyCommandCount() > 0 || comm::BulkDumpCommand::isAnySessionActive()) {
    // Re-arming the single-shot timer repeats this check until no heavy command or bulk dump
    // session is left.
    m_arrivalTimer.start(MainWindow::connectionTiming().arrivalDelay);
    return;
  }
  if (!m_communicator->reconnect())
    ted::data::openMidiDevicesFromSettings();
  // Runs after either way of opening; if no model is read, the previous one stays current.
  adoptConnectedModel();
}

} // namespace gui
} // namespace lorb
} // namespace kiv
