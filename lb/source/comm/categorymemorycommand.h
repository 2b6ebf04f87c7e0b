#pragma once
// Reads how much of a category's user memory is in use.

#include <QMetaType>

#include "lb/source/comm/systemparametercommand.h"

namespace kiv {
namespace lorb {
namespace comm {

struct CategoryMemoryCommandResult {
  CommandErrorCode::T code = CommandErrorCode::T(CommandErrorCode::NoResult);
  int usedSize = 0;
  int totalSize = 0;
  int category = sysex::PS::NO_CATEGORY;
};

// Start information given by the keyboard view and handed back with
// started(QVariant); the command itself does not read it.
struct CategoryMemoryCommandInfo {
  int memoryCategory = 0;
  int areaCount = 0;
};

class CategoryMemoryCommand : public SystemParameterCommand {
public:
  CategoryMemoryCommand(midi::DeviceHandler *deviceHandler, int category,
                        QObject *parent = nullptr);

  int category() const { return m_category; }
  QVariant result() override;

protected:
  void step() override;

private:
  int m_category;
  CategoryMemoryCommandResult m_result;
};

} // namespace comm
} // namespace lorb
} // namespace kiv

Q_DECLARE_METATYPE(kiv::lorb::comm::CategoryMemoryCommandResult)
Q_DECLARE_METATYPE(kiv::lorb::comm::CategoryMemoryCommandInfo)
