#pragma once
// The program's tone-load wait runs on the communication thread and listens.
// It empties the receive queue when it starts, so a load reported before
// that moment is lost: a test reports the load once this returns true.
//
// A user can load a tone only after the keyboard has taken the program's
// request to expect one (EDITOR_DATA [0] = 0, then EDITOR_COMMAND = 0).  The
// program sends that request before its wait starts, but the keyboard
// handles it on its own delivery thread: a load reported before then would
// be followed by the request, and the keyboard would go on expecting a load
// that already happened.  readyForLoad waits for both.

#include "lb/source/comm/basekeyboardcommunicator.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "tests/emu/emuloadhandshake.h"

#include <QtTest>

namespace kiv {
namespace emu {

// False when no listening wait runs within `ms`.  A wait that was canceled
// or has ended stays the thread's current command for a moment after its
// report: it is not the one listening, and a load reported to it would be
// emptied out by the next wait.
inline bool loadWaitListens(const lorb::comm::BaseKeyboardCommunicator &communicator,
                            int ms = 5000) {
  return QTest::qWaitFor(
      [&communicator] {
        const auto *wait = qobject_cast<const lorb::comm::WaitLoadCompletedCommand *>(
            communicator.communicationThread()->currentCommand().data());
        return wait && wait->isListening() && !wait->isCanceled() && !wait->isFinished();
      },
      ms);
}

// True once the keyboard expects a load and the program's load wait
// listens; false when either does not happen within `ms`.
inline bool readyForLoad(const EmuLoadHandshake &handshake,
                         const lorb::comm::BaseKeyboardCommunicator &communicator, int ms = 5000) {
  if (!QTest::qWaitFor([&handshake] { return handshake.expectingLoad(); }, ms))
    return false;
  return loadWaitListens(communicator, ms);
}

} // namespace emu
} // namespace kiv
