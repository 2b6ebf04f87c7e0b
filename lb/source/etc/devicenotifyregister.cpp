/*
 * Relays USB arrival and removal notices from a platform source as Qt signals, and matches device
 * names against the keyboard's identifier.
 */
#include "lb/source/etc/devicenotifyregister.h"

#include "platform/usbnoticesource.h"

namespace kiv {
namespace lorb {
namespace etc {

DeviceNotifyRegister::DeviceNotifyRegister(QObject *parent) : QObject(parent) {
  m_source = platform::createUsbNoticeSource(this);
  // Without a source, registered stays false and source() returns null.
  if (!m_source)
    return;
  registered = m_source->isActive();
  connect(m_source, &platform::UsbNoticeSource::arrived, this, &DeviceNotifyRegister::deviceArrived);
  connect(m_source, &platform::UsbNoticeSource::removed, this, &DeviceNotifyRegister::deviceRemoved);
}

DeviceNotifyRegister::~DeviceNotifyRegister() = default;

QString keyboardUsbIdText() { return QStringLiteral("vid_0b5e&pid_2a71"); }

bool isKeyboardDeviceNotice(const QString &deviceName) {
  // For example, "usb#VID_0B5E&PID_2A71#1" matches, while an empty name does not.
  return deviceName.contains(keyboardUsbIdText(), Qt::CaseInsensitive);
}

} // namespace etc
} // namespace lorb
} // namespace kiv
