#pragma once
// USB arrival and removal notices, our own layer over the operating system.
//
// A notice source reports each USB device that arrives or goes away with a
// device name that holds "vid_XXXX&pid_YYYY" (four lower-case hexadecimal
// digits each) built from the device's vendor and product ids, so callers
// match a device by that text.  The real source is a libudev monitor read on
// the thread that created it; tests install a fake.  When udev is not
// available the source is inactive and simply reports nothing.

#include <QObject>
#include <QString>

#include <functional>

namespace kiv {
namespace platform {

class UsbNoticeSource : public QObject {
  Q_OBJECT
public:
  explicit UsbNoticeSource(QObject *parent = nullptr);
  ~UsbNoticeSource() override;

  // Whether notices can arrive at all.
  virtual bool isActive() const = 0;

  // "usb:vid_XXXX&pid_YYYY:" followed by the device's own path.
  static QString deviceName(quint16 vendorId, quint16 productId, const QString &path);

signals:
  void arrived(const QString &deviceName);
  void removed(const QString &deviceName);
};

// A source driven by hand (tests): always active.
class FakeUsbNoticeSource : public UsbNoticeSource {
  Q_OBJECT
public:
  using UsbNoticeSource::UsbNoticeSource;
  bool isActive() const override { return true; }
  void emitArrival(const QString &deviceName) { emit arrived(deviceName); }
  void emitRemoval(const QString &deviceName) { emit removed(deviceName); }
};

// Creates the process-wide kind of source with the given parent: the udev
// monitor unless a factory was installed.
UsbNoticeSource *createUsbNoticeSource(QObject *parent);
// Installs a factory for every later source (tests); an empty function
// restores the udev monitor.
using UsbNoticeSourceFactory = std::function<UsbNoticeSource *(QObject *parent)>;
void setUsbNoticeSourceFactory(UsbNoticeSourceFactory factory);

} // namespace platform
} // namespace kiv
