/*
 * Translates list state into the plain structures that communicator commands take. One function
 * collects the signals and slots linking a command to its list, the other copies what the list
 * last showed of an area.
 */
#include "lb/source/gui/transfer/transferwiring.h"

namespace kiv {
namespace lorb {
namespace gui {

comm::ProgressWiring progressWiring(const BaseTreeView *view, QObject *receiver,
                                    const char *startedSlot, const char *finishedSlot,
                                    const char *progressSlot) {
  comm::ProgressWiring wiring;
  wiring.receiver = receiver;
  wiring.startedSlot = startedSlot ? QByteArray(startedSlot) : QByteArray();
  wiring.finishedSlot = finishedSlot ? QByteArray(finishedSlot) : QByteArray();
  wiring.progressSlot = progressSlot ? QByteArray(progressSlot) : QByteArray();
  if (view) {
    // Without a view these four fields keep their default values, so the wiring names no source
    // for cancelling or suspending.
    wiring.canceler = view->cancelSignalSource().sender.data();
    wiring.cancelSignal = view->cancelSignalSource().signal;
    wiring.suspender = view->suspendSignalSource().sender.data();
    wiring.suspendSignal = view->suspendSignalSource().signal;
  }
  return wiring;
}

comm::BulkTargetCheck targetCheck(const data::AreaItem &item) {
  comm::BulkTargetCheck check;
  // The remaining fields are filled in even when this flag is false.
  check.verifyTarget = item.checkable;
  check.expectedExistence = item.hasData;
  check.expectedName = item.name;
  check.expectedSize = item.size;
  return check;
}

} // namespace gui
} // namespace lorb
} // namespace kiv
