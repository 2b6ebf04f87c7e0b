#pragma once
// The real USB notice source: a libudev monitor of subsystem "usb", device
// type "usb_device", read through a QSocketNotifier on the creating thread.

#include "platform/usbnoticesource.h"

struct udev;
struct udev_monitor;
struct udev_device;
class QSocketNotifier;

namespace kiv {
namespace platform {

class UdevUsbNoticeSource : public UsbNoticeSource {
  Q_OBJECT
public:
  explicit UdevUsbNoticeSource(QObject *parent = nullptr);
  ~UdevUsbNoticeSource() override;

  bool isActive() const override { return m_notifier != nullptr; }

  // The device name of a udev device, from its vendor and product ids
  // (properties ID_VENDOR_ID/ID_MODEL_ID, else PRODUCT "vid/pid/bcd", which
  // a removal event still carries); empty when neither is there.
  static QString nameOf(udev_device *device);

private:
  void readNotice();

  udev *m_udev = nullptr;
  udev_monitor *m_monitor = nullptr;
  QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
} // namespace kiv
