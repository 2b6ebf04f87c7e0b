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

bool isParameterSetWrite(const kiv::lorb::comm::CommandPtr &command) {
  const auto *write = qobject_cast<const IpsExecuteCommand *>(command.data());
  return write && write->encoder().category() != kiv::lorb::sysex::PS::SYSTEM;
}

int dropQueuedPageCommands(kiv::lorb::comm::CommandQueue &queue) {
  int dropped = 0;
  for (unsigned p = 0; p < unsigned(kiv::lorb::comm::CommandQueue::PriorityCount); ++p)
    dropped += queue.removeIf(p, [](const kiv::lorb::comm::CommandPtr &command) {
      return !command->isUserAction() && !isParameterSetWrite(command);
    });
  return dropped;
}

} // namespace comm
} // namespace ted
} // namespace kiv
