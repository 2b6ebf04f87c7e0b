/*
 * Measures a range of user areas by aiming the inherited system-parameter read at one area number
 * after another; a reversed range gives an empty list without any read.
 */
#include "lb/source/comm/datasizesgetcommand.h"

#include "lb/source/comm/commmetatypes.h"

namespace kiv {
namespace lorb {
namespace comm {

DataSizesGetCommand::DataSizesGetCommand(midi::DeviceHandler *deviceHandler, int psCategory,
                                         unsigned firstNumber, unsigned lastNumber)
    : SystemParameterCommand(deviceHandler, nullptr), m_psCategory(psCategory),
      m_firstNumber(firstNumber), m_lastNumber(lastNumber) {
  registerCommMetaTypes();
}

QVariant DataSizesGetCommand::result() { return QVariant::fromValue(m_sizes); }

void DataSizesGetCommand::step() {
  if (!isDeviceReady())
    return;
  setPsMemory(sysex::PS::USER);
  setPsCategory(m_psCategory);
  if (m_firstNumber <= m_lastNumber) {
    // The last number is tested before the increment, so a range ending at the largest unsigned
    // value cannot wrap to 0 and run on.
    for (unsigned n = m_firstNumber;; ++n) {
      setPsNumber(int(n));
      const QVector<unsigned> values = readSystemParameter(0, SystemParameter::CurrentPsSize, 0);
      if (values.isEmpty()) {
        m_sizes.clear();
        break;
      }
      m_sizes.append(values.first());
      if (n == m_lastNumber)
        break;
    }
  }
  // The guard keeps finish() from running twice when a failed read has already ended the command.
  if (!isFinished())
    finish();
}

} // namespace comm
} // namespace lorb
} // namespace kiv
