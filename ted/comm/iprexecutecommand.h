#pragma once
// Reads one parameter from the keyboard: sends the IPR request and waits for
// the matching IPS reply.

#include "lb/source/comm/individualparametercommand.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"
#include "ted/comm/iprexecutecommandresult.h"

namespace kiv {
namespace ted {
namespace comm {

class IprExecuteCommand : public kiv::lorb::comm::IndividualParameterCommand {
  Q_OBJECT
public:
  IprExecuteCommand(kiv::lorb::midi::DeviceHandler *deviceHandler,
                    const kiv::lorb::sysex::IPREncoder &encoder, QObject *parent = nullptr);

  const kiv::lorb::sysex::IPREncoder &encoder() const { return m_encoder; }
  IprExecuteCommandResult values() const { return m_values; }

  QVariant result() override;

public slots:
  void cancel() override;

protected:
  void step() override;

private:
  kiv::lorb::sysex::IPREncoder m_encoder;
  IprExecuteCommandResult m_values;
};

} // namespace comm
} // namespace ted
} // namespace kiv
