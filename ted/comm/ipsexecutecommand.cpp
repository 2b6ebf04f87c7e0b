#include "ted/comm/ipsexecutecommand.h"

namespace kiv {
namespace ted {
namespace comm {

IpsExecuteCommand::IpsExecuteCommand(kiv::lorb::midi::DeviceHandler *deviceHandler,
                                     const kiv::lorb::sysex::IPSEncoder &encoder,
                                     QObject *parent)
    : IndividualParameterCommand(deviceHandler, parent), m_encoder(encoder) {}

void IpsExecuteCommand::step() {
  // A write that does not reach the keyboard's port (the keyboard was
  // unplugged, the pair closed) fails, so its sender can tell the user.
  namespace CommandErrorCode = kiv::lorb::comm::CommandErrorCode;
  if (!sendIpMessage(m_encoder)) {
    if (errorCode() == CommandErrorCode::NoError) {
      setErrorCode(CommandErrorCode::CommunicationFailure);
      m_failure = QStringLiteral("the keyboard's MIDI port did not take them "
                                 "(the keyboard may have been disconnected).");
    } else {
      m_failure = QStringLiteral("a value cannot be put into a parameter message.");
    }
  }
  finish();
}

QString IpsExecuteCommand::failure() const {
  if (!m_failure.isEmpty() || errorCode() == kiv::lorb::comm::CommandErrorCode::NoError)
    return m_failure;
  // Failed before its step: the pair was closed.
  return QStringLiteral("the keyboard's MIDI ports are not open.");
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
