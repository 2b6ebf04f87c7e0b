#pragma once
// Reads whether one keyboard area holds data, and its name and size.

#include <QMetaType>
#include <QString>

#include "lb/source/comm/systemparametercommand.h"

namespace kiv {
namespace lorb {
namespace comm {

struct AreaData {
  CommandErrorCode::T code = CommandErrorCode::T(CommandErrorCode::NoResult);
  int category = 0;
  int number = 0;
  bool exists = false;
  QString name;   // empty when the area is empty
  int size = 0;   // 0 when the area is empty
};

class AreaDataCommand : public SystemParameterCommand {
  Q_OBJECT
public:
  explicit AreaDataCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);

  void setCategory(int category) { m_category = category; }
  void setNumber(int number) { m_number = number; }
  void setMemType(int memType) { m_memType = memType; }
  int category() const { return m_category; }
  int number() const { return m_number; }
  int memType() const { return m_memType; }

  QVariant result() override;

protected:
  void step() override;

private:
  int m_category = 0;
  int m_number = 0;
  int m_memType = 1;
  bool m_exists = false;
  QString m_name;
  int m_size = 0;
};

} // namespace comm
} // namespace lorb
} // namespace kiv

Q_DECLARE_METATYPE(kiv::lorb::comm::AreaData)
