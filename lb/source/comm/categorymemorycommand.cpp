/*
 * Works out how much of a category's user area is in use by reading the area's size and its free
 * size from the keyboard and subtracting. step() fills the result record and result() wraps a copy
 * of it in a QVariant.
 */
#include "lb/source/comm/categorymemorycommand.h"

namespace kiv {
namespace lorb {
namespace comm {

CategoryMemoryCommand::CategoryMemoryCommand(midi::DeviceHandler *deviceHandler, int category,
                                             QObject *parent)
    : SystemParameterCommand(deviceHandler, parent), m_category(category) {}

void CategoryMemoryCommand::step() {
  if (!isDeviceReady()) {
    m_result.code = CommandErrorCode::CommunicationFailure;
    return;
  }
  m_result = CategoryMemoryCommandResult();
  // Failure is the preset code, so a failed first read needs no branch of its own and leaves both
  // sizes at 0.
  m_result.code = CommandErrorCode::CommunicationFailure;
  m_result.category = m_category;
  setPsMemory(sysex::PS::USER);
  setPsCategory(m_category);
  const QVector<unsigned> area = readSystemParameter(0, SystemParameter::AreaSize, 0);
  if (!area.isEmpty()) {
    m_result.totalSize = int(area.first());
    const QVector<unsigned> free = readSystemParameter(0, SystemParameter::FreeSize, 0);
    if (free.isEmpty()) {
      m_result.usedSize = 0;
      m_result.code = CommandErrorCode::CommunicationFailure;
    } else {
      m_result.code = CommandErrorCode::NoError;
      // An area of 1000 with 300 free gives 700 in use.
      m_result.usedSize = int(quint32(m_result.totalSize) - free.first());
    }
  }
  if (!isFinished())
    finish();
}

QVariant CategoryMemoryCommand::result() {
  CategoryMemoryCommandResult r = m_result;
  // Ended before its step (canceled, or no device): the command's own code.
  if (r.code == CommandErrorCode::NoResult && errorCode() != CommandErrorCode::NoError) {
    r.code = errorCode();
    r.category = m_category;
  }
  return QVariant::fromValue(r);
}

} // namespace comm
} // namespace lorb
} // namespace kiv
