#pragma once
// Writes one parameter to the keyboard (one IPS message); nothing waits for
// an answer.

#include "lb/source/comm/commandqueue.h"
#include "lb/source/comm/individualparametercommand.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"

namespace kiv {
namespace ted {
namespace comm {

class IpsExecuteCommand : public kiv::lorb::comm::IndividualParameterCommand {
  Q_OBJECT
public:
  IpsExecuteCommand(kiv::lorb::midi::DeviceHandler *deviceHandler,
                    const kiv::lorb::sysex::IPSEncoder &encoder, QObject *parent = nullptr);

  const kiv::lorb::sysex::IPSEncoder &encoder() const { return m_encoder; }

  QVariant result() override { return QVariant(); }
  // Why the write failed; empty while it has not.
  QString failure() const;

protected:
  void step() override;

private:
  kiv::lorb::sysex::IPSEncoder m_encoder;
  QString m_failure;
};

// A write of an item of a parameter set (any category but SYSTEM, whose
// items select and command rather than hold what an editor shows).
bool isParameterSetWrite(const kiv::lorb::comm::CommandPtr &command);

// Drops the queued commands a page asked for only for itself (polls,
// previews), which nobody needs once another page shows.  Kept in their
// places: the parameter-set writes, which carry what the editors show, and
// every command of an action the user started (AbstractCommand::
// isUserAction: a save's reload request, a relocate's release, a convert's
// load request and load wait), so the keyboard ends up with what the user
// was told happened.  Returns how many commands were dropped.  The running
// command is not touched.
int dropQueuedPageCommands(kiv::lorb::comm::CommandQueue &queue);

} // namespace comm
} // namespace ted
} // namespace kiv
