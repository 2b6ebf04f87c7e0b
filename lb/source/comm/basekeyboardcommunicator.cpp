#include "lb/source/comm/basekeyboardcommunicator.h"

#include <QMutex>
#include <QMutexLocker>

#include "lb/source/comm/communicationthread.h"
#include "lb/source/midi/devicehandler.h"

namespace kiv {
namespace lorb {
namespace comm {

namespace {
QMutex &setupMutex() {
  static QMutex m;
  return m;
}
BaseKeyboardCommunicator::DeviceHandlerSetup &setupHook() {
  static BaseKeyboardCommunicator::DeviceHandlerSetup hook;
  return hook;
}
} // namespace

void BaseKeyboardCommunicator::setDeviceHandlerSetup(DeviceHandlerSetup setup) {
  QMutexLocker lock(&setupMutex());
  setupHook() = std::move(setup);
}

BaseKeyboardCommunicator::BaseKeyboardCommunicator(QObject *parent) : QObject(parent) {
  m_deviceHandler = new midi::DeviceHandler(nullptr);
  DeviceHandlerSetup setup;
  {
    QMutexLocker lock(&setupMutex());
    setup = setupHook();
  }
  if (setup)
    setup(m_deviceHandler);
  m_connected = m_deviceHandler->searchAndOpen();
  m_thread = new CommunicationThread(nullptr);
  m_thread->start(QThread::InheritPriority);
}

BaseKeyboardCommunicator::~BaseKeyboardCommunicator() { shutdown(); }

void BaseKeyboardCommunicator::shutdown() {
  if (m_thread) {
    m_thread->requestStop();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
  }
  if (m_deviceHandler) {
    m_deviceHandler->close();
    delete m_deviceHandler;
    m_deviceHandler = nullptr;
  }
}

CommandQueue &BaseKeyboardCommunicator::queue() { return m_thread->queue(); }

void BaseKeyboardCommunicator::disconnectDevice() {
  m_deviceHandler->close();
  m_connected = false;
}

bool BaseKeyboardCommunicator::reconnect() {
  queue().clearAll();
  m_connected = m_deviceHandler->searchAndOpen();
  return m_connected;
}

bool BaseKeyboardCommunicator::reconnectByNames(const QString &inName, const QString &outName) {
  queue().clearAll();
  m_connected = m_deviceHandler->openByNames(inName, outName);
  return m_connected;
}

void BaseKeyboardCommunicator::connectCancel(AbstractCommand *command) {
  if (!command)
    return;
  connect(command, &AbstractCommand::cancelRequested, this,
          &BaseKeyboardCommunicator::cancelRequestedFromCommand, Qt::DirectConnection);
  connect(this, &BaseKeyboardCommunicator::cancelRequestedFromCommand, command,
          &AbstractCommand::cancel, Qt::DirectConnection);
}

bool BaseKeyboardCommunicator::enqueue(const CommandPtr &command, int priority) {
  return queue().enqueue(command, priority);
}

} // namespace comm
} // namespace lorb
} // namespace kiv
