/*
 * Sends one closing message for a category and number, then finishes in the same step without
 * waiting for a reply. The base class gets a null pointer because there is no data to send.
 */
#include "lb/source/comm/multiplebulksendendcommand.h"

#include "lb/source/midi/ps/ps.h"

namespace kiv {
namespace lorb {
namespace comm {

MultipleBulkSendEndCommand::MultipleBulkSendEndCommand(midi::DeviceHandler *deviceHandler,
                                                       int category, int number,
                                                       QObject *parent)
    : BulkDumpCommand(deviceHandler, category, number, nullptr, parent) {
  m_memType = sysex::PS::NO_MEMTYPE;
}

void MultipleBulkSendEndCommand::step() {
  int memType = m_memType;
  // Resolved when the step runs, so a memory type set after construction is used as it is.
  if (memType == sysex::PS::NO_MEMTYPE) {
    const auto &info = sysex::PS::categoryInfo(m_category);
    memType = info.count[sysex::PS::USER] != 0 ? sysex::PS::USER : sysex::PS::WORK;
  }
  sendMessage(sysex::EBSEncoder(m_category, memType, quint16(m_number)));
  finish();
}

} // namespace comm
} // namespace lorb
} // namespace kiv
