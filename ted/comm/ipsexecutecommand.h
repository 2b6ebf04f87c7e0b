#pragma once
// Writes one parameter to the keyboard (one IPS message); nothing waits for
// an answer.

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

} // namespace comm
} // namespace ted
} // namespace kiv
