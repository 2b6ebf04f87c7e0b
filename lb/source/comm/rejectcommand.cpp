/*
 * Sends both messages in one step with a blocking sleep between them, looks at no answer of its
 * own and finishes, so the caller gets no result.
 */
#include "lb/source/comm/rejectcommand.h"

#include <QThread>

namespace kiv {
namespace lorb {
namespace comm {

RejectCommand::RejectCommand(midi::DeviceHandler *deviceHandler, int category, int number,
                             QObject *parent)
    : BulkDumpCommand(deviceHandler, category, number, nullptr, parent) {}

void RejectCommand::step() {
  sendMessage(sysex::EXIEncoder());
  QThread::msleep(PauseMs);
  sendMessage(sysex::RJCEncoder(m_category, sysex::PS::USER, quint16(m_number)));
  finish();
}

} // namespace comm
} // namespace lorb
} // namespace kiv
