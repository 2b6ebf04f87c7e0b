#pragma once
// Base of the commands that carry single-parameter messages: sending one
// message, and the request-and-reply exchange of a parameter read.

#include <QByteArray>
#include <QString>
#include <QVector>

#include "lb/source/comm/abstractcommand.h"
#include "ted/comm/iprexecutecommandresult.h"

namespace kiv {
namespace lorb {
namespace sysex {
class Encoder;
class IPREncoder;
} // namespace sysex
namespace comm {

class IndividualParameterCommand : public AbstractCommand {
  Q_OBJECT
public:
  explicit IndividualParameterCommand(midi::DeviceHandler *deviceHandler,
                                      QObject *parent = nullptr);

protected:
  bool clearQueueBeforeStart() const override { return true; }

  // Encodes the message and sends it; no reply is awaited.  A message the
  // encoder refuses is not sent: code 1 and finish().  True when the
  // message reached the MIDI port.
  bool sendIpMessage(const sysex::Encoder &encoder);
  // Empties the receive queue, sends the request and waits for the matching
  // reply.  On failure (the encoder refuses the request, or no reply) sets
  // code 1, finishes the command and returns an empty list.
  ted::comm::IprExecuteCommandResult sendIprAndReceive(const sysex::IPREncoder &encoder);
  // Waits for the parameter reply that echoes the request's header (any
  // parameter reply when the request is empty), examining at most one
  // received message per millisecond; other messages are consumed.  Sets
  // code 1 and finishes the command after the reply time-out.
  ted::comm::IprExecuteCommandResult receiveIpsReply(const QByteArray &request);
  // True when both devices are open; else code 1, finish(), false.
  bool isDeviceReady();
};

// Turns a parameter read of one character code per element into text: every
// code up to the first 0 (or the end) becomes one UTF-16 unit.
QString intListToString(const QVector<int> &codes);
QString intListToString(const QVector<unsigned> &codes);

} // namespace comm
} // namespace lorb
} // namespace kiv
