/*
 * Sleeps on the thread that runs the step, then finishes.
 */
#include "ted/comm/waitcommand.h"

#include <QThread>

namespace kiv {
namespace ted {
namespace comm {

WaitCommand::WaitCommand(int milliseconds, QObject *parent)
    : AbstractCommand(nullptr, parent), m_delay(milliseconds) {}

void WaitCommand::step() {
  // Keeps a negative delay from turning into a huge unsigned one.
  if (m_delay > 0)
    QThread::msleep(unsigned(m_delay));
  finish();
}

} // namespace comm
} // namespace ted
} // namespace kiv
