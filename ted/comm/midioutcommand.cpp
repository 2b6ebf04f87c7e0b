/*
 * Hands the stored bytes to the device handler in a single step and then finishes, even when there
 * is no handler to send them.
 */
#include "ted/comm/midioutcommand.h"

#include "lb/source/midi/devicehandler.h"

namespace kiv {
namespace ted {
namespace comm {

MidiOutCommand::MidiOutCommand(kiv::lorb::midi::DeviceHandler *deviceHandler,
                               const QByteArray &bytes, QObject *parent)
    : AbstractCommand(deviceHandler, parent), m_bytes(bytes) {}

void MidiOutCommand::step() {
  if (deviceHandler())
    deviceHandler()->send(m_bytes);
  finish();
}

} // namespace comm
} // namespace ted
} // namespace kiv
