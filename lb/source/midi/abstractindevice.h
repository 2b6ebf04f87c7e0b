#pragma once
// Base of a MIDI input device: the description, the receive queue and the
// input handler.

#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <QRecursiveMutex>

#include "lb/source/midi/deviceinfo.h"

namespace kiv {
namespace lorb {
namespace midi {

class IMidiInHandler;

class AbstractInDevice : public QObject {
  Q_OBJECT
public:
  explicit AbstractInDevice(const InDeviceInfo &info, QObject *parent = nullptr);
  ~AbstractInDevice() override;

  virtual bool open() = 0;
  virtual void close() = 0;
  // True when the device may be the keyboard (its port is not one of the
  // system's own through or announce ports); the keyboard search tries only
  // such devices.
  virtual bool manufacturerIsUnmapped() const = 0;

  const InDeviceInfo &info() const { return m_info; }

  // Removes and returns the oldest queued message; empty when none.
  QByteArray takeMessage();
  // Drops every queued message.
  void clearQueue();
  // Number of queued messages.
  int queuedCount() const;
  // Sets (or with null clears) the handler, under the handler mutex.
  void setMidiInHandler(IMidiInHandler *handler);
  // Queues a received message and notifies: the handler's onReceived (under
  // the handler mutex, the queue mutex still held), then received().  An
  // empty message is ignored.
  void pushMessage(const QByteArray &bytes);

signals:
  void received();
  void midiThru(QByteArray bytes);

private:
  InDeviceInfo m_info;
  QQueue<QByteArray> m_queue;
  mutable QRecursiveMutex m_queueMutex;
  QRecursiveMutex m_handlerMutex;
  IMidiInHandler *m_handler = nullptr;
};

} // namespace midi
} // namespace lorb
} // namespace kiv
