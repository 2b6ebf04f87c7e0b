/*
 * Polls the device handler in one long step that ends on the load notice, on cancel or on missing
 * devices. The result and the listening flag are atomics, so other threads can read them while the
 * step runs. Each exit stores the result before it calls finish().
 */
#include "lb/source/comm/waitloadcompletedcommand.h"

#include <QThread>

#include "lb/source/comm/commmetatypes.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"

namespace kiv {
namespace lorb {
namespace comm {

WaitLoadCompletedCommand::WaitLoadCompletedCommand(midi::DeviceHandler *deviceHandler,
                                                   QObject *parent)
    : AbstractCommand(deviceHandler, parent) {
  registerCommMetaTypes();
}

void WaitLoadCompletedCommand::step() {
  if (!devicesOpen()) {
    setErrorCode(CommandErrorCode::CommunicationFailure);
    m_loadResult.store(Failed);
    finish();
    return;
  }
  // The queue is emptied before the flag is raised; the other way round, a notice sent on seeing
  // the flag could be thrown away.
  deviceHandler()->clearReceiveQueue();
  m_listening.store(true);
  for (;;) {
    if (isCanceled()) {
      m_loadResult.store(Canceled);
      finish();
      return;
    }
    const QByteArray message = deviceHandler()->receive();
    if (message.isEmpty()) {
      // Nothing received: a short sleep keeps the wait from spinning a
      // core; the cancel flag is still seen within about a millisecond.
      QThread::msleep(1);
      continue;
    }
    sysex::IPSDecoder decoder;
    try {
      decoder.decode(message);
    } catch (...) {
      // A message that does not decode is skipped, so other traffic cannot end the wait.
      QThread::msleep(1);
      continue;
    }
    const auto values = decoder.values();
    if (decoder.category() == sysex::PS::SYSTEM && decoder.parameterId() == NoticeParameterId &&
        !values.isEmpty() && int(values.first()) == NoticeValue) {
      m_loadResult.store(Completed);
      finish();
      return;
    }
    QThread::msleep(1);
  }
}

QVariant WaitLoadCompletedCommand::result() {
  return QVariant::fromValue(LoadResult(m_loadResult.load()));
}

} // namespace comm
} // namespace lorb
} // namespace kiv
