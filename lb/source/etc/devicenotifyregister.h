#pragma once

#include <QObject>
#include <QString>

namespace kiv {
namespace platform {
class UsbNoticeSource;
}
namespace lorb {
namespace etc {

// The main window's registration for USB arrival and removal notices.  It
// owns a notice source of the platform layer for its whole life (the udev
// monitor, or the fake a test installed) and passes every notice on with
// the device name.  Destroying it ends the notices.
class DeviceNotifyRegister : public QObject {
  Q_OBJECT
public:
  explicit DeviceNotifyRegister(QObject *parent);
  ~DeviceNotifyRegister() override;

  // Whether notices can arrive (false without udev).
  bool registered = false;

  platform::UsbNoticeSource *source() const { return m_source; }

signals:
  void deviceArrived(const QString &deviceName);
  void deviceRemoved(const QString &deviceName);

private:
  platform::UsbNoticeSource *m_source = nullptr;
};

// The keyboard's USB vendor and product identifier text, "vid_0b5e&pid_2a71".
QString keyboardUsbIdText();
// Whether a notice's device name names the keyboard: it holds the identifier
// text anywhere, in any letter case.
bool isKeyboardDeviceNotice(const QString &deviceName);

} // namespace etc
} // namespace lorb
} // namespace kiv
