/*
 * Turns the ports reported by the MIDI backend into lists of device descriptions. Each refresh()
 * asks for the current backend and rebuilds its list from nothing. Every description shares
 * ownership of that backend, so it stays alive as long as one of them does.
 */
#include "lb/source/midi/deviceinfo.h"

IDeviceInfo::~IDeviceInfo() = default;

namespace kiv {
namespace lorb {
namespace midi {

DeviceInfoBase::DeviceInfoBase(quint32 deviceId, const kiv::platform::MidiPortInfo &port,
                               std::shared_ptr<kiv::platform::MidiBackend> backend)
    : m_deviceId(deviceId), m_port(port), m_backend(std::move(backend)) {}

QString DeviceInfoBase::name() const { return m_port.name; }

IDeviceInfoList::~IDeviceInfoList() = default;

void InDeviceInfoList::refresh() {
  clear();
  auto backend = kiv::platform::midiBackend();
  const auto ports = backend->inputPorts();
  // Ids are positions: three ports get 0, 1 and 2, and a later refresh may give a port another id.
  for (int i = 0; i < ports.size(); ++i)
    append(InDeviceInfo(quint32(i), ports.at(i), backend));
}

void OutDeviceInfoList::refresh() {
  clear();
  auto backend = kiv::platform::midiBackend();
  const auto ports = backend->outputPorts();
  for (int i = 0; i < ports.size(); ++i)
    append(OutDeviceInfo(quint32(i), ports.at(i), backend));
}

} // namespace midi
} // namespace lorb
} // namespace kiv
