/*
 * Owns the open input and output devices and puts every use of them behind one mutex. The three
 * ways of opening a pair all end in openDevices(), which closes the old pair first and keeps the
 * new one only if both halves open. Sending is spaced by a clock, received messages are pulled
 * from the input's queue, and MIDI thru feeds input back into send(). The mutex is recursive
 * because these methods call one another while holding it.
 */
#include "lb/source/midi/devicehandler.h"

#include "lb/source/midi/indevice.h"
#include "lb/source/midi/outdevice.h"

namespace kiv {
namespace lorb {
namespace midi {

DeviceHandler::DeviceHandler(QObject *parent)
    : QObject(parent), m_clock(std::make_shared<SystemMillisecondClock>()) {}

DeviceHandler::~DeviceHandler() { close(); }

void DeviceHandler::refreshDeviceLists() {
  QMutexLocker lock(&m_mutex);
  m_inList.refresh();
  m_outList.refresh();
}

InDeviceInfoList DeviceHandler::inDeviceInfoList() const {
  QMutexLocker lock(&m_mutex);
  return m_inList;
}

OutDeviceInfoList DeviceHandler::outDeviceInfoList() const {
  QMutexLocker lock(&m_mutex);
  return m_outList;
}

bool DeviceHandler::openDevices(const InDeviceInfo &in, const OutDeviceInfo &out) {
  QMutexLocker lock(&m_mutex);
  close();
  m_in = new InDevice(in, this);
  m_out = new OutDevice(out, this);
  // Both opens are tried whatever the first one gives; close() below then cleans up the two
  // devices together.
  const bool inOpened = m_in->open();
  const bool outOpened = m_out->open();
  if (inOpened && outOpened) {
    // Connected only once both devices are open. A message that came in earlier raises no signal
    // here but still waits in the queue for receive().
    connect(m_in, &AbstractInDevice::received, this, &DeviceHandler::received);
    // The input is a new object, so the remembered thru setting has to be connected again.
    setMidiThru(m_midiThru);
    return true;
  }
  close();
  return false;
}

bool DeviceHandler::searchAndOpen() {
  QMutexLocker lock(&m_mutex);
  close();
  m_inList.refresh();
  m_outList.refresh();
  InDeviceInfo in;
  OutDeviceInfo out;
  // Runs with the mutex held, so other threads' calls that lock it wait until the search ends.
  // When nothing answers, the previous pair stays closed.
  if (!m_searcher.search(m_inList, m_outList, &in, &out))
    return false;
  return openDevices(in, out);
}

bool DeviceHandler::openByNames(const QString &inName, const QString &outName) {
  QMutexLocker lock(&m_mutex);
  close();
  m_inList.refresh();
  m_outList.refresh();
  const InDeviceInfo *in = nullptr;
  for (const InDeviceInfo &info : m_inList)
    if (info.name() == inName) {
      in = &info;
      // Points into m_inList, so the list must not be refreshed before openDevices() has used it.
      break;
    }
  const OutDeviceInfo *out = nullptr;
  for (const OutDeviceInfo &info : m_outList)
    if (info.name() == outName) {
      out = &info;
      break;
    }
  if (!in || !out)
    return false;
  return openDevices(*in, *out);
}

void DeviceHandler::close() {
  QMutexLocker lock(&m_mutex);
  if (m_in) {
    m_in->close();
    disconnect(m_in, &AbstractInDevice::received, this, &DeviceHandler::received);
    delete m_in;
    m_in = nullptr;
  }
  if (m_out) {
    m_out->close();
    delete m_out;
    m_out = nullptr;
  }
}

InDevice *DeviceHandler::inDevice() const {
  QMutexLocker lock(&m_mutex);
  // The pointer is good only until the pair is next closed or reopened, as close() deletes the
  // device.
  return m_in;
}

OutDevice *DeviceHandler::outDevice() const {
  QMutexLocker lock(&m_mutex);
  return m_out;
}

bool DeviceHandler::send(const QByteArray &bytes) {
  QMutexLocker lock(&m_mutex);
  // An empty array (an encoder refused its fields) is no message.
  if (!m_out || bytes.isEmpty())
    return false;
  // The gap is measured from the end of the previous hand-over; the
  // difference of two readings is taken modulo 2^32, so a clock wrap does
  // not lengthen the wait.
  if (m_sendInterval > 0) {
    quint32 now = m_clock->now();
    // With a gap of 20 and a last send at 1000, a call at 1005 sleeps in steps of 1 until the
    // clock reads 1020. The mutex stays locked meanwhile, so sends from other threads queue up
    // behind this one.
    while (quint32(now - m_lastSendTime) < quint32(m_sendInterval)) {
      m_clock->sleep(1);
      now = m_clock->now();
    }
  }
  const bool handedOver = m_out->send(bytes);
  // Read after the send, so time spent inside it does not count towards the gap.
  m_lastSendTime = m_clock->now();
  emit sent(bytes);
  return handedOver;
}

QByteArray DeviceHandler::receive() {
  QMutexLocker lock(&m_mutex);
  return m_in ? m_in->takeMessage() : QByteArray();
}

void DeviceHandler::clearReceiveQueue() {
  QMutexLocker lock(&m_mutex);
  if (m_in)
    m_in->clearQueue();
}

void DeviceHandler::setMidiThru(bool on) {
  QMutexLocker lock(&m_mutex);
  m_midiThru = on;
  if (!m_in)
    return;
  // Dropping the old connection first keeps repeated calls with true from echoing each message
  // twice. The queued connection runs the echo from this object's event loop, not inside the
  // input's emit.
  disconnect(m_in, &AbstractInDevice::midiThru, this, &DeviceHandler::midiThru);
  if (on)
    connect(m_in, &AbstractInDevice::midiThru, this, &DeviceHandler::midiThru,
            Qt::QueuedConnection);
}

void DeviceHandler::setSendInterval(int ms) {
  QMutexLocker lock(&m_mutex);
  m_sendInterval = ms;
}

int DeviceHandler::sendInterval() const {
  QMutexLocker lock(&m_mutex);
  return m_sendInterval;
}

void DeviceHandler::setSearchReplyTimeout(int ms) {
  QMutexLocker lock(&m_mutex);
  m_searcher.setReplyTimeout(ms);
}

int DeviceHandler::searchReplyTimeout() const {
  QMutexLocker lock(&m_mutex);
  return m_searcher.replyTimeout();
}

void DeviceHandler::setClock(std::shared_ptr<MillisecondClock> clock) {
  QMutexLocker lock(&m_mutex);
  m_clock = clock ? std::move(clock) : std::make_shared<SystemMillisecondClock>();
}

void DeviceHandler::midiThru(QByteArray bytes) {
  QMutexLocker lock(&m_mutex);
  // Checked again because an echo queued before thru was switched off can still arrive.
  if (m_midiThru)
    send(bytes);
}

} // namespace midi
} // namespace lorb
} // namespace kiv
