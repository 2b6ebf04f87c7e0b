#pragma once
// Base of the commands that talk to the keyboard's memory management through
// SYSTEM parameters (category 0, work memory): three selector writes choose a
// parameter set, then reads report on it.

#include <QList>
#include <QString>
#include <QVector>

#include "lb/source/comm/individualparametercommand.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"

namespace kiv {
namespace lorb {
namespace comm {

namespace SystemParameter = kiv::lorb::sysex::PS::SystemParameter;

class SystemParameterCommand : public IndividualParameterCommand {
public:
  explicit SystemParameterCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);

  // The operations below run on the communication thread inside a step.
  void writeSystemParameter(int id, int value);
  void setPsCategory(int value);
  void setPsMemory(int value);
  void setPsNumber(int value);
  // The values of the keyboard's answer, or an empty list after a failure
  // (which has set code 1 and finished the command).
  QVector<unsigned> readSystemParameter(int countMinusOne, int id, int index);
  QVector<unsigned> readCurrentPsExistence();
  QString readModelName();
  unsigned readFirmwareRevision();
  // The selected set's name, read in two parts of 8 characters.
  QString readCurrentPsName(bool *ok);
  QList<unsigned> readPsSize(int category, int number, int memType);
  // 0 enabled, 12 switched off, 1 no (or no single-value) answer.
  CommandErrorCode::T readBulkSessionEnable();

protected:
  sysex::IPREncoder m_readEncoder;
  sysex::IPSEncoder m_writeEncoder;
};

// Text of decimal digits to an unsigned number; 0 when it is not one.
unsigned decimalTextToUnsigned(const QString &text);

} // namespace comm
} // namespace lorb
} // namespace kiv
