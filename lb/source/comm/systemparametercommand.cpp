/*
 * Reads and writes SYSTEM parameters through two encoders that are addressed once in the
 * constructor and then reused. Reads go through readSystemParameter(), and the named readers check
 * its list of values or turn it into text or a number. Reads of the current set depend on the
 * selector writes made before them, so the order of calls matters.
 */
#include "lb/source/comm/systemparametercommand.h"

namespace kiv {
namespace lorb {
namespace comm {

SystemParameterCommand::SystemParameterCommand(midi::DeviceHandler *deviceHandler,
                                               QObject *parent)
    : IndividualParameterCommand(deviceHandler, parent),
      m_readEncoder(sysex::PS::SYSTEM, sysex::PS::WORK),
      m_writeEncoder(sysex::PS::SYSTEM, sysex::PS::WORK) {
  m_readEncoder.setNumber(0);
  m_readEncoder.setBlockNumbers(0, 0, 0, 0);
  m_writeEncoder.setNumber(0);
  m_writeEncoder.setBlockNumbers(sysex::BlockNumber());
  m_writeEncoder.setParameterId(0);
  m_writeEncoder.setIndex(0);
}

// Index, number and block numbers keep the zeros set in the constructor; only the parameter and
// its value change from write to write.
void SystemParameterCommand::writeSystemParameter(int id, int value) {
  m_writeEncoder.setParameterId(quint16(id));
  m_writeEncoder.setValue(value);
  sendIpMessage(m_writeEncoder);
}

void SystemParameterCommand::setPsCategory(int value) {
  writeSystemParameter(SystemParameter::PsCategory, value);
}

void SystemParameterCommand::setPsMemory(int value) {
  writeSystemParameter(SystemParameter::PsMemory, value);
}

void SystemParameterCommand::setPsNumber(int value) {
  writeSystemParameter(SystemParameter::PsNumber, value);
}

QVector<unsigned> SystemParameterCommand::readSystemParameter(int countMinusOne, int id,
                                                              int index) {
  // The length field is the wanted count less one: 0 asks for one value, 7 for eight.
  m_readEncoder.setLength(quint16(countMinusOne));
  m_readEncoder.setParameterId(quint16(id));
  m_readEncoder.setIndex(quint16(index));
  const auto values = sendIprAndReceive(m_readEncoder);
  QVector<unsigned> out;
  out.reserve(values.size());
  for (int v : values)
    out.append(unsigned(v));
  return out;
}

QVector<unsigned> SystemParameterCommand::readCurrentPsExistence() {
  return readSystemParameter(0, SystemParameter::CurrentPsExistence, 0);
}

QString SystemParameterCommand::readModelName() {
  return intListToString(readSystemParameter(7, SystemParameter::ModelName, 0));
}

unsigned SystemParameterCommand::readFirmwareRevision() {
  // Asks for six characters; text such as "000123" gives 123, and text that is not a number gives
  // 0.
  return decimalTextToUnsigned(
      intListToString(readSystemParameter(5, SystemParameter::FirmwareRevision, 0)));
}

QString SystemParameterCommand::readCurrentPsName(bool *ok) {
  if (ok)
    *ok = false;
  const QVector<unsigned> first = readSystemParameter(7, SystemParameter::CurrentPsName, 0);
  // The second half is asked for only after a full first half. A caller must look at ok, since the
  // empty string returned here could also pass for a name.
  if (first.size() != 8)
    return QString();
  const QVector<unsigned> second = readSystemParameter(7, SystemParameter::CurrentPsName, 8);
  if (second.size() != 8)
    return QString();
  if (ok)
    *ok = true;
  return intListToString(first + second);
}

QList<unsigned> SystemParameterCommand::readPsSize(int category, int number, int memType) {
  setPsCategory(category);
  setPsMemory(memType);
  setPsNumber(number);
  const QVector<unsigned> values = readSystemParameter(0, SystemParameter::CurrentPsSize, 0);
  QList<unsigned> out;
  if (!values.isEmpty())
    out.append(values.first());
  return out;
}

CommandErrorCode::T SystemParameterCommand::readBulkSessionEnable() {
  const QVector<unsigned> values = readSystemParameter(0, SystemParameter::BulkSessionEnable, 0);
  if (values.size() != 1)
    return CommandErrorCode::CommunicationFailure;
  // Any single value other than 0 counts as enabled.
  if (values.first() == 0)
    return CommandErrorCode::BulkSessionDisabled;
  return CommandErrorCode::NoError;
}

unsigned decimalTextToUnsigned(const QString &text) {
  bool ok = false;
  const unsigned value = text.toUInt(&ok, 10);
  return ok ? value : 0u;
}

} // namespace comm
} // namespace lorb
} // namespace kiv
