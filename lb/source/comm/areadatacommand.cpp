/*
 * Asks the keyboard about one area through a chain of reads: existence, then name, then size. A
 * read that fails ends the command at once with a communication failure, and result() packs
 * whatever had been stored by then together with the code.
 */
#include "lb/source/comm/areadatacommand.h"

namespace kiv {
namespace lorb {
namespace comm {

AreaDataCommand::AreaDataCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : SystemParameterCommand(deviceHandler, parent) {}

void AreaDataCommand::step() {
  if (!isDeviceReady())
    return;
  setPsMemory(m_memType);
  setPsCategory(m_category);
  setPsNumber(m_number);
  const QVector<unsigned> existence = readCurrentPsExistence();
  // Exactly one value is expected; an empty or longer reply counts as a failed read.
  if (existence.size() != 1) {
    setErrorCode(CommandErrorCode::CommunicationFailure);
    finish();
    return;
  }
  m_exists = existence.first() != 0;
  // An empty area is a success: code 0, with name and size left at their defaults.
  if (!m_exists) {
    setErrorCode(CommandErrorCode::NoError);
    finish();
    return;
  }
  bool ok = false;
  const QString name = readCurrentPsName(&ok);
  if (!ok) {
    setErrorCode(CommandErrorCode::CommunicationFailure);
    finish();
    return;
  }
  m_name = name;
  const QVector<unsigned> size = readSystemParameter(0, SystemParameter::CurrentPsSize, 0);
  if (size.size() != 1) {
    setErrorCode(CommandErrorCode::CommunicationFailure);
    finish();
    return;
  }
  m_size = int(size.first());
  setErrorCode(CommandErrorCode::NoError);
  finish();
}

QVariant AreaDataCommand::result() {
  AreaData data;
  data.code = errorCode();
  data.category = m_category;
  data.number = m_number;
  data.exists = m_exists;
  data.name = m_name;
  data.size = m_size;
  return QVariant::fromValue(data);
}

} // namespace comm
} // namespace lorb
} // namespace kiv
