/*
 * Carries out the request-and-reply exchange of a single parameter: encode, empty the receive
 * queue, send, then poll until the decoder accepts a message or the reply time-out passes. A
 * refused request, closed devices or a missing reply end the command with a communication failure.
 * An empty list from the exchange can therefore mean that the command is already finished, and a
 * subclass has to check that before it goes on.
 */
#include "lb/source/comm/individualparametercommand.h"

#include <QElapsedTimer>
#include <QThread>

#include "lb/source/comm/commmetatypes.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"

namespace kiv {
namespace lorb {
namespace comm {

IndividualParameterCommand::IndividualParameterCommand(midi::DeviceHandler *deviceHandler,
                                                       QObject *parent)
    : AbstractCommand(deviceHandler, parent) {
  registerCommMetaTypes();
}

bool IndividualParameterCommand::sendIpMessage(const sysex::Encoder &encoder) {
  if (!deviceHandler())
    return false;
  QByteArray bytes;
  if (!encoder.encode(bytes)) {
    // A request the codec refuses cannot reach the keyboard: a failure.
    setErrorCode(CommandErrorCode::CommunicationFailure);
    finish();
    return false;
  }
  return deviceHandler()->send(bytes);
}

ted::comm::IprExecuteCommandResult
IndividualParameterCommand::sendIprAndReceive(const sysex::IPREncoder &encoder) {
  if (!devicesOpen()) {
    setErrorCode(CommandErrorCode::CommunicationFailure);
    finish();
    return {};
  }
  QByteArray request;
  if (!encoder.encode(request)) {
    // Refused by the codec: nothing is sent, and no reply can be its answer.
    setErrorCode(CommandErrorCode::CommunicationFailure);
    finish();
    return {};
  }
  // Emptied before the send, so that a late reply to an earlier request with the same header is
  // not taken for the answer to this one.
  deviceHandler()->clearReceiveQueue();
  deviceHandler()->send(request);
  return receiveIpsReply(request);
}

ted::comm::IprExecuteCommandResult
IndividualParameterCommand::receiveIpsReply(const QByteArray &request) {
  QElapsedTimer timer;
  timer.start();
  sysex::IPSDecoder decoder;
  if (!request.isEmpty())
    decoder.setRequest(request);
  for (;;) {
    // A missing handler counts as no message, so the loop still ends through the time-out.
    const QByteArray message = deviceHandler() ? deviceHandler()->receive() : QByteArray();
    if (!message.isEmpty()) {
      try {
        decoder.decode(message);
        ted::comm::IprExecuteCommandResult values;
        const auto decoded = decoder.values();
        values.reserve(decoded.size());
        for (auto v : decoded)
          values.append(int(v));
        return values;
      } catch (...) {
        // Not the awaited answer: dropped, the wait goes on.
      }
    }
    // Checked on each pass, whether or not a message came in, so a stream of unrelated messages
    // cannot prolong the wait.
    if (timer.elapsed() > replyTimeout()) {
      setErrorCode(CommandErrorCode::CommunicationFailure);
      finish();
      return {};
    }
    QThread::msleep(1);
  }
}

bool IndividualParameterCommand::isDeviceReady() {
  if (devicesOpen())
    return true;
  setErrorCode(CommandErrorCode::CommunicationFailure);
  finish();
  return false;
}

QString intListToString(const QVector<int> &codes) {
  QString text;
  for (int c : codes) {
    // The codes 72, 105, 0, 120 give "Hi": the 0 ends the text and what follows is ignored.
    if (c == 0)
      break;
    text.append(QChar(ushort(c)));
  }
  return text;
}

QString intListToString(const QVector<unsigned> &codes) {
  QString text;
  for (unsigned c : codes) {
    if (c == 0)
      break;
    text.append(QChar(ushort(c)));
  }
  return text;
}

} // namespace comm
} // namespace lorb
} // namespace kiv
