#include "lb/source/comm/abstractcommand.h"

#include "lb/source/comm/commtiming.h"
#include "lb/source/midi/devicehandler.h"

namespace kiv {
namespace lorb {
namespace comm {

AbstractCommand::AbstractCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : QObject(parent), m_deviceHandler(deviceHandler),
      m_replyTimeout(CommTiming::replyTimeoutMs()) {
  qRegisterMetaType<QVariant>("QVariant");
}

AbstractCommand::~AbstractCommand() = default;

bool AbstractCommand::devicesOpen() const {
  return m_deviceHandler && m_deviceHandler->inDevice() && m_deviceHandler->outDevice();
}

void AbstractCommand::execute() {
  if (isCanceled())
    finish();
  if (clearQueueBeforeStart() && m_deviceHandler)
    m_deviceHandler->clearReceiveQueue();
  if (m_deviceHandler && !devicesOpen()) {
    m_errorCode.store(CommandErrorCode::CommunicationFailure);
    finish();
  }
  emit started(startInfo());
  begin();
  while (!m_finished.load())
    step();
  end();
  emit ended();
  if (result().userType() == QMetaType::QString)
    emit finished(result().toString());
  emit finished(result());
}

void AbstractCommand::finish() {
  const int code = m_errorCode.load();
  m_finished.store(true);
  if (code != CommandErrorCode::NoError && !m_cancelRequestSent && stopsOthersOnError()) {
    // A failing read has already finished the command when its step
    // finishes it again; the relay is asked once.
    m_cancelRequestSent = true;
    const bool canceled = m_canceled.load();
    emit cancelRequested();
    // The cancel relay reaches this command too; it keeps its own code.
    m_errorCode.store(code);
    m_canceled.store(canceled);
  }
}

QVariant AbstractCommand::startInfo() const { return m_info; }

bool AbstractCommand::isCanceled() const { return m_canceled.load(); }

void AbstractCommand::begin() {}

void AbstractCommand::end() {}

void AbstractCommand::cancel() {
  if (m_canceled.load() && m_errorCode.load() == CommandErrorCode::Canceled)
    return;
  m_errorCode.store(CommandErrorCode::Canceled);
  m_canceled.store(true);
}

void AbstractCommand::setSuspended(bool b) { m_suspended.store(b); }

bool AbstractCommand::isConnectionFailure(int code) {
  return code == CommandErrorCode::CommunicationFailure || code == CommandErrorCode::HandshakeFailed;
}

bool AbstractCommand::endedByLostConnection() const {
  // A command the user canceled ends with code 1 as well when it finds no
  // device: the user's cancel, not the connection, is why it did not run.
  if (isCanceledOnPurpose())
    return false;
  const int code = m_errorCode.load();
  return isConnectionFailure(code) ||
         (code == CommandErrorCode::Canceled && m_canceledForLostConnection.load());
}

void AbstractCommand::cancelForLostConnection() {
  if (!m_canceled.load())
    m_canceledForLostConnection.store(true);
  cancel();
}

bool AbstractCommand::isCanceledOnPurpose() const {
  return m_canceled.load() && !m_canceledForLostConnection.load();
}

QString AbstractCommand::takeLostTransferName() {
  if (m_transferName.isEmpty() || m_lostTransferTold.exchange(true))
    return QString();
  return m_transferName;
}

} // namespace comm
} // namespace lorb
} // namespace kiv
