#pragma once
// Holds the communication thread for a fixed time.  Needs no keyboard.

#include "lb/source/comm/abstractcommand.h"

namespace kiv {
namespace ted {
namespace comm {

class WaitCommand : public kiv::lorb::comm::AbstractCommand {
  Q_OBJECT
public:
  explicit WaitCommand(int milliseconds, QObject *parent = nullptr);

  int delay() const { return m_delay; }

  QVariant result() override { return QVariant(); }

protected:
  void step() override;
  bool clearQueueBeforeStart() const override { return false; }

private:
  int m_delay;
};

} // namespace comm
} // namespace ted
} // namespace kiv
