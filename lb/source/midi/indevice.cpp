#include "lb/source/midi/indevice.h"

namespace kiv {
namespace lorb {
namespace midi {

InDevice::InDevice(const InDeviceInfo &info, QObject *parent) : AbstractInDevice(info, parent) {}

InDevice::~InDevice() { close(); }

bool InDevice::open() {
  QMutexLocker lock(&m_deviceMutex);
  close();
  auto backend = info().backend();
  if (!backend)
    return false;
  m_port = backend->createInPort(info().port());
  if (!m_port || !m_port->open([this](const QByteArray &m) { onPortMessage(m); })) {
    close();
    m_port.reset();
    return false;
  }
  return true;
}

void InDevice::close() {
  QMutexLocker lock(&m_deviceMutex);
  if (!m_port)
    return;
  m_closing = true;
  // Waits for a delivery in progress; that delivery sees the closing flag
  // and returns without waiting for the device mutex held here.
  m_port->close();
  m_port.reset();
  m_closing = false;
}

bool InDevice::manufacturerIsUnmapped() const { return info().isCandidate(); }

bool InDevice::isOpen() const {
  QMutexLocker lock(&m_deviceMutex);
  return m_port && m_port->isOpen();
}

void InDevice::onPortMessage(const QByteArray &message) {
  // Only system-exclusive messages matter; channel and real-time messages
  // are ignored without taking any lock.
  if (m_closing || message.isEmpty() || quint8(message.at(0)) != 0xF0)
    return;
  // Never block on the device mutex: close() may hold it while it waits for
  // this delivery to end.
  while (!m_deviceMutex.tryLock(1)) {
    if (m_closing)
      return;
  }
  // Messages longer than the receive buffer are cut to it.
  const QByteArray bytes = message.left(ReceiveBufferSize);
  pushMessage(bytes);
  emit midiThru(bytes);
  m_deviceMutex.unlock();
}

} // namespace midi
} // namespace lorb
} // namespace kiv
