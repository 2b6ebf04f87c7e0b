/*
 * Hands received messages from the delivering thread to their reader through a queue.
 * pushMessage() stores a message before it tells the handler and then emits the signal, so either
 * can fetch it with takeMessage(). Separate mutexes guard the queue and the handler pointer.
 */
#include "lb/source/midi/abstractindevice.h"

#include "lb/source/midi/imidiinhandler.h"

namespace kiv {
namespace lorb {
namespace midi {

AbstractInDevice::AbstractInDevice(const InDeviceInfo &info, QObject *parent)
    : QObject(parent), m_info(info) {}

AbstractInDevice::~AbstractInDevice() = default;

QByteArray AbstractInDevice::takeMessage() {
  QMutexLocker lock(&m_queueMutex);
  if (m_queue.isEmpty())
    return QByteArray();
  return m_queue.dequeue();
}

void AbstractInDevice::clearQueue() {
  QMutexLocker lock(&m_queueMutex);
  m_queue.clear();
}

int AbstractInDevice::queuedCount() const {
  QMutexLocker lock(&m_queueMutex);
  return m_queue.size();
}

void AbstractInDevice::setMidiInHandler(IMidiInHandler *handler) {
  // Waits for an onReceived() running on another thread, so the old handler is not called once
  // this returns.
  QMutexLocker lock(&m_handlerMutex);
  m_handler = handler;
}

void AbstractInDevice::pushMessage(const QByteArray &bytes) {
  if (bytes.isEmpty())
    return;
  // Recursive, so the handler can call takeMessage() from inside onReceived().
  QMutexLocker lock(&m_queueMutex);
  m_queue.enqueue(bytes);
  {
    QMutexLocker handlerLock(&m_handlerMutex);
    if (m_handler)
      m_handler->onReceived();
  }
  emit received();
}

} // namespace midi
} // namespace lorb
} // namespace kiv
