#pragma once
// The program's tone-load wait runs on the communication thread and listens.
// It empties the receive queue when it starts, so a load reported before
// that moment is lost: a test reports the load once this returns true.

#include "lb/source/comm/basekeyboardcommunicator.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/waitloadcompletedcommand.h"

#include <QtTest>

namespace kiv {
namespace emu {

// False when no listening wait runs within `ms`.
inline bool loadWaitListens(const lorb::comm::BaseKeyboardCommunicator &communicator,
                            int ms = 5000) {
  return QTest::qWaitFor(
      [&communicator] {
        const auto *wait = qobject_cast<const lorb::comm::WaitLoadCompletedCommand *>(
            communicator.communicationThread()->currentCommand().data());
        return wait && wait->isListening();
      },
      ms);
}

} // namespace emu
} // namespace kiv
