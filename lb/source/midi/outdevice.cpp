#include "lb/source/midi/outdevice.h"

namespace kiv {
namespace lorb {
namespace midi {

OutDevice::OutDevice(const OutDeviceInfo &info, QObject *parent) : AbstractOutDevice(info, parent) {}

OutDevice::~OutDevice() { close(); }

bool OutDevice::open() {
  QMutexLocker lock(&m_deviceMutex);
  close();
  auto backend = info().backend();
  if (!backend)
    return false;
  m_port = backend->createOutPort(info().port());
  if (!m_port || !m_port->open()) {
    close();
    m_port.reset();
    return false;
  }
  m_open = true;
  return true;
}

void OutDevice::close() {
  QMutexLocker lock(&m_deviceMutex);
  if (!m_port)
    return;
  // The backend copies each message when it is handed over, so nothing is
  // left in flight that could outlive the port.
  m_port->close();
  m_port.reset();
  m_open = false;
}

bool OutDevice::send(const QByteArray &bytes) {
  QMutexLocker lock(&m_deviceMutex);
  if (!m_open || !m_port || bytes.isEmpty())
    return false;
  return m_port->send(bytes);
}

bool OutDevice::manufacturerIsUnmapped() const { return info().isCandidate(); }

bool OutDevice::isOpen() const {
  QMutexLocker lock(&m_deviceMutex);
  return m_open;
}

} // namespace midi
} // namespace lorb
} // namespace kiv
