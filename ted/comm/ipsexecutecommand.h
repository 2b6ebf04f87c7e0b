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

protected:
  void step() override;

private:
  kiv::lorb::sysex::IPSEncoder m_encoder;
};

// A write of an item of a parameter set (any category but SYSTEM, whose
// items select and command rather than hold what an editor shows).
bool isParameterSetWrite(const kiv::lorb::comm::CommandPtr &command);

// Drops every queued command except the parameter-set writes, which keep
// their places: they carry what the editors show, and the keyboard must
// end up with it even when nobody looks at that editor any more.  Returns
// how many commands were dropped.  The running command is not touched.
int dropQueuedExceptParameterSetWrites(kiv::lorb::comm::CommandQueue &queue);

} // namespace comm
} // namespace ted
} // namespace kiv
