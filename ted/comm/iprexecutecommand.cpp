/*
 * Runs one parameter read as a queued command: step() sends the request, stores the values that
 * come back and only then calls finish(), so result() has them ready when the command ends.
 */
#include "ted/comm/iprexecutecommand.h"

namespace kiv {
namespace ted {
namespace comm {

IprExecuteCommand::IprExecuteCommand(kiv::lorb::midi::DeviceHandler *deviceHandler,
                                     const kiv::lorb::sysex::IPREncoder &encoder,
                                     QObject *parent)
    : IndividualParameterCommand(deviceHandler, parent), m_encoder(encoder) {}

void IprExecuteCommand::cancel() { IndividualParameterCommand::cancel(); }

void IprExecuteCommand::step() {
  m_values = sendIprAndReceive(m_encoder);
  finish();
}

QVariant IprExecuteCommand::result() { return QVariant::fromValue(m_values); }

} // namespace comm
} // namespace ted
} // namespace kiv
