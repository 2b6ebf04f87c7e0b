#pragma once
// Runs a list of commands as one: each sub-command's whole template, in the
// order added.  A sub-command's failure does not stop the others.

#include <QList>

#include "lb/source/comm/abstractcommand.h"

namespace kiv {
namespace lorb {
namespace comm {

class ComplexCommand : public AbstractCommand {
  Q_OBJECT
public:
  explicit ComplexCommand(QObject *parent = nullptr);

  // Makes the command a child of this one and appends it.
  void addCommand(AbstractCommand *command);
  QList<AbstractCommand *> commands() const { return m_commands; }

  QVariant result() override;

protected:
  void step() override;
  bool clearQueueBeforeStart() const override { return false; }

private:
  QList<AbstractCommand *> m_commands;
};

} // namespace comm
} // namespace lorb
} // namespace kiv
