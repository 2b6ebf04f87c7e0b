/*
 * Runs its sub-commands one after another inside its own single step and returns their results as
 * a list in the same order.
 */
#include "lb/source/comm/complexcommand.h"

namespace kiv {
namespace lorb {
namespace comm {

ComplexCommand::ComplexCommand(QObject *parent) : AbstractCommand(nullptr, parent) {}

void ComplexCommand::addCommand(AbstractCommand *command) {
  if (!command)
    return;
  // As a child, the sub-command is deleted with this object.
  command->setParent(this);
  m_commands.append(command);
}

void ComplexCommand::step() {
  for (AbstractCommand *command : qAsConst(m_commands))
    command->execute();
  finish();
}

QVariant ComplexCommand::result() {
  QVariantList list;
  for (AbstractCommand *command : qAsConst(m_commands))
    list.append(command->result());
  return list;
}

} // namespace comm
} // namespace lorb
} // namespace kiv
