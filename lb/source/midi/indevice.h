#pragma once
// A MIDI input device on the platform's MIDI backend.

#include <QRecursiveMutex>

#include <atomic>
#include <memory>

#include "lb/source/midi/abstractindevice.h"

namespace kiv {
namespace lorb {
namespace midi {

class InDevice : public AbstractInDevice {
  Q_OBJECT
public:
  // Largest received message kept: longer ones are cut to this size (and
  // then fail to decode, as they lack their end byte).
  static constexpr int ReceiveBufferSize = 256;

  explicit InDevice(const InDeviceInfo &info, QObject *parent = nullptr);
  ~InDevice() override;

  // Opens the device (closing it first when open); false on failure, the
  // device then being closed.
  bool open() override;
  // Closes the device if open.  After it returns no message is delivered.
  void close() override;
  bool manufacturerIsUnmapped() const override;
  bool isOpen() const;

private:
  // Runs on the backend's delivery thread for each received message.
  void onPortMessage(const QByteArray &message);

  std::unique_ptr<kiv::platform::MidiInPort> m_port;
  mutable QRecursiveMutex m_deviceMutex;
  std::atomic<bool> m_closing{false};
};

} // namespace midi
} // namespace lorb
} // namespace kiv
