#pragma once
// Base of the commands that talk to the keyboard's memory management through
// SYSTEM parameters (category 0, work memory): three selector writes choose a
// parameter set, then reads report on it.

#include <QList>
#include <QString>
#include <QVector>

#include "lb/source/comm/individualparametercommand.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"

namespace kiv {
namespace lorb {
namespace comm {

namespace SystemParameter {
constexpr int ModelName = 0;
constexpr int FirmwareRevision = 2;        // SYSTEM_VERSION_IROM_RELEASE_VERSION
constexpr int MemAddress = 48;
constexpr int MemWordData = 51;
constexpr int PsCategory = 167;
constexpr int PsMemory = 168;
constexpr int PsNumber = 169;
constexpr int CurrentPsExistence = 175;
constexpr int CurrentPsSize = 176;
constexpr int CurrentPsName = 177;
constexpr int AreaSize = 179;
constexpr int AvailableSize = 180;
constexpr int FreeSize = 181;
constexpr int BulkSessionEnable = 183;
constexpr int UimMode = 195;
constexpr int UimModeGet = 196;
constexpr int UimSelectedModeState = 197;
constexpr int UimEvent = 198;
constexpr int UimEventParam1 = 199;
constexpr int UimEventParam2 = 200;
constexpr int UimCurrentZone = 201;
constexpr int UimRenewArpeggio = 202;
constexpr int EditorCommand = 206;
constexpr int EditorData = 207;
} // namespace SystemParameter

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
