#pragma once
// Reads the model name that the keyboard reports (SYSTEM_MODEL_NAME, up to
// 8 characters, not trimmed).  Its result is a text, so finished(QString)
// carries the name, empty when nothing was read.

#include "lb/source/comm/systemparametercommand.h"

namespace kiv {
namespace lorb {
namespace comm {

class ModelNameCommand : public SystemParameterCommand {
  Q_OBJECT
public:
  explicit ModelNameCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);

  QString name() const { return m_name; }
  QVariant result() override { return QVariant(m_name); }

protected:
  void step() override;

private:
  QString m_name;
};

} // namespace comm
} // namespace lorb
} // namespace kiv
