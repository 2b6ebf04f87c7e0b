#pragma once
// A MIDI output device on the platform's MIDI backend.

#include <QRecursiveMutex>

#include <memory>

#include "lb/source/midi/abstractoutdevice.h"

namespace kiv {
namespace lorb {
namespace midi {

class OutDevice : public AbstractOutDevice {
  Q_OBJECT
public:
  explicit OutDevice(const OutDeviceInfo &info, QObject *parent = nullptr);
  ~OutDevice() override;

public slots:
  bool send(const QByteArray &bytes) override;

public:
  bool open() override;
  void close() override;
  bool manufacturerIsUnmapped() const override;
  bool isOpen() const;

private:
  std::unique_ptr<kiv::platform::MidiOutPort> m_port;
  mutable QRecursiveMutex m_deviceMutex;
  bool m_open = false;
};

} // namespace midi
} // namespace lorb
} // namespace kiv
