#include "ted/comm/ipsexecutecommand.h"

namespace kiv {
namespace ted {
namespace comm {

IpsExecuteCommand::IpsExecuteCommand(kiv::lorb::midi::DeviceHandler *deviceHandler,
                                     const kiv::lorb::sysex::IPSEncoder &encoder,
                                     QObject *parent)
    : IndividualParameterCommand(deviceHandler, parent), m_encoder(encoder) {}

void IpsExecuteCommand::step() {
  sendIpMessage(m_encoder);
  finish();
}

} // namespace comm
} // namespace ted
} // namespace kiv
