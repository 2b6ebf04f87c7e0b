/*
 * Formats the device names that notices carry and creates the notice source, from an installed
 * factory or else from udev.
 */
#include "platform/usbnoticesource.h"

#include "platform/udevusbnoticesource.h"

#include <QMutex>
#include <QMutexLocker>

namespace kiv {
namespace platform {

UsbNoticeSource::UsbNoticeSource(QObject *parent) : QObject(parent) {}

UsbNoticeSource::~UsbNoticeSource() = default;

QString UsbNoticeSource::deviceName(quint16 vendorId, quint16 productId, const QString &path) {
  // Ids 0x1a2 and 0x3 with path "/x" give "usb:vid_01a2&pid_0003:/x".
  return QStringLiteral("usb:vid_%1&pid_%2:%3")
      .arg(vendorId, 4, 16, QLatin1Char('0'))
      .arg(productId, 4, 16, QLatin1Char('0'))
      .arg(path);
}

namespace {
QMutex &factoryMutex() {
  static QMutex mutex;
  return mutex;
}
UsbNoticeSourceFactory &factory() {
  static UsbNoticeSourceFactory f;
  return f;
}
} // namespace

UsbNoticeSource *createUsbNoticeSource(QObject *parent) {
  UsbNoticeSourceFactory f;
  {
    QMutexLocker lock(&factoryMutex());
    // The factory is copied under the lock and called after it, so a factory may itself call
    // setUsbNoticeSourceFactory() without deadlock.
    f = factory();
  }
  if (f)
    return f(parent);
  return new UdevUsbNoticeSource(parent);
}

void setUsbNoticeSourceFactory(UsbNoticeSourceFactory f) {
  QMutexLocker lock(&factoryMutex());
  factory() = std::move(f);
}

} // namespace platform
} // namespace kiv
