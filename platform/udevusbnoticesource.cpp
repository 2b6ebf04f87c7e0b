/*
 * Turns udev's USB events into arrived() and removed() signals. The constructor builds a udev
 * context, a monitor limited to whole USB devices and a notifier on the monitor's descriptor; each
 * activation runs readNotice(), which names the device through nameOf(). A setup step that fails
 * returns early with m_notifier null, so the source stays inactive.
 */
#include "platform/udevusbnoticesource.h"

#include <QSocketNotifier>
#include <QStringList>

#include <libudev.h>

namespace kiv {
namespace platform {

namespace {

QString udevProperty(udev_device *device, const char *key) {
  const char *value = udev_device_get_property_value(device, key);
  return value ? QString::fromLatin1(value) : QString();
}

bool parseHexId(const QString &text, quint16 *id) {
  bool ok = false;
  // Empty or non-hexadecimal text fails, and so does "12345", which exceeds 16 bits; *id is then
  // left as it was.
  const uint value = text.toUInt(&ok, 16);
  if (!ok || value > 0xFFFF)
    return false;
  *id = quint16(value);
  return true;
}

} // namespace

UdevUsbNoticeSource::UdevUsbNoticeSource(QObject *parent) : UsbNoticeSource(parent) {
  m_udev = udev_new();
  if (!m_udev)
    return;
  // "udev" selects events sent after the udev rules have run, so the properties they set can be
  // read.
  m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
  if (!m_monitor)
    return;
  if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", "usb_device") < 0 ||
      udev_monitor_enable_receiving(m_monitor) < 0)
    return;
  const int fd = udev_monitor_get_fd(m_monitor);
  if (fd < 0)
    return;
  m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, [this] { readNotice(); });
}

UdevUsbNoticeSource::~UdevUsbNoticeSource() {
  // The notifier must go before the monitor, which owns the descriptor it watches.
  delete m_notifier;
  if (m_monitor)
    udev_monitor_unref(m_monitor);
  if (m_udev)
    udev_unref(m_udev);
}

QString UdevUsbNoticeSource::nameOf(udev_device *device) {
  quint16 vendor = 0;
  quint16 product = 0;
  bool ok = parseHexId(udevProperty(device, "ID_VENDOR_ID"), &vendor) &&
            parseHexId(udevProperty(device, "ID_MODEL_ID"), &product);
  if (!ok) {
    // The ids here may lack leading zeros: "1a2/3/100" gives 0x01a2 and 0x0003.
    const QStringList parts = udevProperty(device, "PRODUCT").split(QLatin1Char('/'));
    ok = parts.size() >= 2 && parseHexId(parts.at(0), &vendor) && parseHexId(parts.at(1), &product);
  }
  if (!ok)
    return QString();
  const char *path = udev_device_get_devpath(device);
  return deviceName(vendor, product, path ? QString::fromLocal8Bit(path) : QString());
}

void UdevUsbNoticeSource::readNotice() {
  udev_device *device = udev_monitor_receive_device(m_monitor);
  if (!device)
    return;
  const char *action = udev_device_get_action(device);
  const QString name = nameOf(device);
  udev_device_unref(device);
  if (!action || name.isEmpty())
    return;
  if (qstrcmp(action, "add") == 0)
    emit arrived(name);
  else if (qstrcmp(action, "remove") == 0)
    emit removed(name);
}

} // namespace platform
} // namespace kiv
