#pragma once
// The one object through which the program reaches the keyboard's MIDI
// connection: device lists, the open input/output pair, the keyboard search,
// spaced sending, the receive queue and MIDI thru.

#include <QByteArray>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <memory>

#include "lb/source/midi/deviceinfo.h"
#include "lb/source/midi/devicesearcher.h"
#include "lb/source/midi/millisecondclock.h"

namespace kiv {
namespace lorb {
namespace midi {

class InDevice;
class OutDevice;

class DeviceHandler : public QObject {
  Q_OBJECT
public:
  explicit DeviceHandler(QObject *parent = nullptr);
  ~DeviceHandler() override;

  // Re-enumerates the inputs, then the outputs.
  void refreshDeviceLists();
  InDeviceInfoList inDeviceInfoList() const;
  OutDeviceInfoList outDeviceInfoList() const;

  // Closes the open pair and opens the given one; false (pair closed) when
  // either device fails to open.
  bool openDevices(const InDeviceInfo &in, const OutDeviceInfo &out);
  // Refreshes the lists, searches them for the keyboard and opens its pair.
  bool searchAndOpen();
  // Refreshes the lists and opens the first input and the first output whose
  // names equal the given ones exactly.
  bool openByNames(const QString &inName, const QString &outName);
  // Closes and destroys the pair.
  void close();

  // The open devices, or null when the pair is closed.
  InDevice *inDevice() const;
  OutDevice *outDevice() const;

  // Sends one message, no sooner than the send interval after the previous
  // one was handed over.  Nothing happens when the pair is closed or the
  // bytes are empty.  False when the message did not reach the port.
  bool send(const QByteArray &bytes);
  // The oldest queued message of the input; empty when none or closed.
  QByteArray receive();
  // Drops every queued message of the input.
  void clearReceiveQueue();

  void setMidiThru(bool on);
  bool isMidiThru() const { return m_midiThru; }
  // Minimum gap between two sends in milliseconds (0 or less: no wait).
  void setSendInterval(int ms);
  int sendInterval() const;

  // How long each pair has to answer the search request (default 500 ms).
  void setSearchReplyTimeout(int ms);
  int searchReplyTimeout() const;
  // Replaces the millisecond clock (tests); null restores the system clock.
  void setClock(std::shared_ptr<MillisecondClock> clock);

signals:
  void received();
  void sent(QByteArray bytes);

public slots:
  // Echoes the bytes with send() when MIDI thru is on.
  void midiThru(QByteArray bytes);

private:
  void closeLocked();

  bool m_midiThru = false;
  InDeviceInfoList m_inList;
  OutDeviceInfoList m_outList;
  InDevice *m_in = nullptr;
  OutDevice *m_out = nullptr;
  DeviceSearcher m_searcher;
  int m_sendInterval = 0;
  quint32 m_lastSendTime = 0;
  std::shared_ptr<MillisecondClock> m_clock;
  mutable QRecursiveMutex m_mutex;
};

} // namespace midi
} // namespace lorb
} // namespace kiv
