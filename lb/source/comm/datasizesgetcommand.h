#pragma once
// Reads the size of the data held in each user area of one category, from
// a first to a last area number.  The result is one size per area in area
// order, or an empty list when any read failed.

#include <QList>
#include <QVariant>

#include "lb/source/comm/systemparametercommand.h"

namespace kiv {
namespace lorb {
namespace comm {

class DataSizesGetCommand : public SystemParameterCommand {
public:
  DataSizesGetCommand(midi::DeviceHandler *deviceHandler, int psCategory, unsigned firstNumber,
                      unsigned lastNumber);

  // QVariant of the meta-type "QList<unsigned>".
  QVariant result() override;
  QList<unsigned> sizes() const { return m_sizes; }

protected:
  void step() override;

private:
  int m_psCategory;
  unsigned m_firstNumber;
  unsigned m_lastNumber;
  QList<unsigned> m_sizes;
};

} // namespace comm
} // namespace lorb
} // namespace kiv
