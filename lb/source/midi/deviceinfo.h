#pragma once
// Descriptions and lists of the MIDI input and output devices.

#include <QList>
#include <QString>

#include <memory>

#include "platform/midibackend.h"

// A device description: something with a name.
class IDeviceInfo {
public:
  virtual QString name() const = 0;
  virtual ~IDeviceInfo();
};

namespace kiv {
namespace lorb {
namespace midi {

// One device as enumerated: its number in the enumeration, the port facts
// and the backend it belongs to.  A value; copied into each device object
// made from it.
class DeviceInfoBase : public IDeviceInfo {
public:
  DeviceInfoBase() = default;
  DeviceInfoBase(quint32 deviceId, const kiv::platform::MidiPortInfo &port,
                 std::shared_ptr<kiv::platform::MidiBackend> backend);
  QString name() const override;
  quint32 deviceId() const { return m_deviceId; }
  const kiv::platform::MidiPortInfo &port() const { return m_port; }
  std::shared_ptr<kiv::platform::MidiBackend> backend() const { return m_backend; }
  // True when the port may be the keyboard (see MidiPortInfo::candidate).
  bool isCandidate() const { return m_port.candidate; }

private:
  quint32 m_deviceId = 0;
  kiv::platform::MidiPortInfo m_port;
  std::shared_ptr<kiv::platform::MidiBackend> m_backend;
};

class InDeviceInfo : public DeviceInfoBase {
public:
  using DeviceInfoBase::DeviceInfoBase;
};

class OutDeviceInfo : public DeviceInfoBase {
public:
  using DeviceInfoBase::DeviceInfoBase;
};

class IDeviceInfoList {
public:
  virtual void refresh() = 0;
  virtual ~IDeviceInfoList();
};

// The input devices in the backend's order.
class InDeviceInfoList : public QList<InDeviceInfo>, public IDeviceInfoList {
public:
  // Empties the list and enumerates the inputs of the current backend.
  void refresh() override;
};

// The output devices in the backend's order.
class OutDeviceInfoList : public QList<OutDeviceInfo>, public IDeviceInfoList {
public:
  void refresh() override;
};

} // namespace midi
} // namespace lorb
} // namespace kiv
