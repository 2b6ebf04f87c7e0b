/*
 * Keeps process-wide counts of the bulk commands now running and gives derived commands their
 * shared state handling and outgoing message path. begin() and end() raise and lower the counts
 * under one mutex, so other threads can query them. Once the command is canceled, sendMessage()
 * turns each outgoing message into a reject and freezes the state at Failed.
 */
#include "lb/source/comm/bulkdumpcommand.h"

#include <QMutex>
#include <QMutexLocker>

#include "lb/source/comm/commtiming.h"
#include "lb/source/midi/devicehandler.h"

namespace kiv {
namespace lorb {
namespace comm {

namespace {
QMutex &sessionMutex() {
  static QMutex m;
  return m;
}
quint64 g_sessionCount = 0;
quint64 g_transferCount = 0;
} // namespace

BulkDumpCommand::BulkDumpCommand(midi::DeviceHandler *deviceHandler, int category, int number,
                                 QIODevice *data, QObject *parent)
    : SystemParameterCommand(deviceHandler, parent), m_category(category), m_number(number),
      m_data(data), m_handshakeTimeout(CommTiming::handshakeTimeoutMs()) {}

bool BulkDumpCommand::isAnySessionActive() {
  QMutexLocker lock(&sessionMutex());
  return g_sessionCount != 0;
}

bool BulkDumpCommand::isAnyTransferActive() {
  QMutexLocker lock(&sessionMutex());
  return g_transferCount != 0;
}

void BulkDumpCommand::begin() {
  // Must give the same answer here and in end(), or the transfer count drifts.
  const bool transfer = !onlyClosesSession();
  QMutexLocker lock(&sessionMutex());
  ++g_sessionCount;
  if (transfer)
    ++g_transferCount;
}

void BulkDumpCommand::end() {
  const bool transfer = !onlyClosesSession();
  QMutexLocker lock(&sessionMutex());
  // The count is unsigned: lowering it from 0 would wrap to a huge value and report a session
  // forever.
  if (g_sessionCount != 0)
    --g_sessionCount;
  if (transfer && g_transferCount != 0)
    --g_transferCount;
}

void BulkDumpCommand::setState(int state) {
  if (!m_stateLocked)
    m_state = state;
  m_clock.restart();
  m_failureCount = 0;
}

void BulkDumpCommand::currentTarget(int *category, int *memType, int *number) const {
  // With three items, index 3 is past the end and falls back to the main block.
  if (m_currentItem >= 0 && m_currentItem < m_items.size()) {
    const BulkTransferItem &item = m_items.at(m_currentItem);
    *category = item.category;
    *memType = item.memType;
    *number = item.number;
  } else {
    *category = m_category;
    *memType = m_memType;
    *number = m_number;
  }
}

bool BulkDumpCommand::admitMessage(const sysex::Encoder &) { return true; }

bool BulkDumpCommand::sendMessage(const sysex::Encoder &encoder) {
  // Nothing is sent, yet the answer is true, since false means admitMessage() held the message
  // back.
  if (!deviceHandler())
    return true;
  QByteArray bytes;
  if (isCanceled()) {
    int category = 0, memType = 0, number = 0;
    currentTarget(&category, &memType, &number);
    sysex::RJCEncoder reject(category, memType, quint16(number));
    reject.encode(bytes);
    setErrorCode(CommandErrorCode::Canceled);
    if (!m_stateLocked)
      m_state = Failed;
    m_clock.restart();
    m_failureCount = 0;
    // From here setState() still restarts the clock but can't move the command out of Failed.
    m_stateLocked = true;
  } else {
    if (!admitMessage(encoder))
      return false;
    encoder.encode(bytes);
  }
  deviceHandler()->send(bytes);
  return true;
}

} // namespace comm
} // namespace lorb
} // namespace kiv
