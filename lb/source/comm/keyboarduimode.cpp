/*
 * Steers the keyboard's UI mode through SYSTEM parameters in work memory. A query is a pair, a
 * write of 0 to UimModeGet followed by a read of UimMode, and the event's two parameters are
 * written ahead of the first UimEvent. The trace routine makes one such exchange without judging
 * the answer.
 */
#include "lb/source/comm/keyboarduimode.h"

#include <QDebug>

#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/systemparametercommand.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {

constexpr int Attempts = 4;
constexpr int EventsPerAttempt = 3;
constexpr int TargetMode = 2;
constexpr int UimEventValue = 32;

void writeSystem(comm::KeyboardCommunicator *c, int id, int value) {
  c->writeParameters(sysex::PS::SYSTEM, id, value, 0, 0, sysex::BlockNumber(), sysex::PS::WORK);
}

int readSystem(comm::KeyboardCommunicator *c, int id) {
  return c->readParameter(sysex::PS::SYSTEM, id, 0, 0, sysex::BlockNumber(), sysex::PS::WORK);
}

} // namespace

bool returnKeyboardToUimMode2() {
  namespace P = comm::SystemParameter;
  comm::KeyboardCommunicator *c = comm::KeyboardCommunicator::instance();
  if (!c)
    return false;
  for (int attempt = 1; attempt <= Attempts; ++attempt) {
    writeSystem(c, P::UimModeGet, 0);
    if (readSystem(c, P::UimMode) == TargetMode)
      return true;
    for (int i = 0; i < EventsPerAttempt; ++i) {
      // The parameters are written once, before the very first event; the later events rely on the
      // values already set.
      if (attempt == 1 && i == 0) {
        writeSystem(c, P::UimEventParam1, 1);
        writeSystem(c, P::UimEventParam2, 0);
      }
      writeSystem(c, P::UimEvent, UimEventValue);
    }
  }
  // Reached after 4 reads that all differed from 2 and 12 events; the last three events are not
  // followed by another read.
  return false;
}

void traceUimModeAndSendEvent() {
  namespace P = comm::SystemParameter;
  comm::KeyboardCommunicator *c = comm::KeyboardCommunicator::instance();
  if (!c)
    return;
  writeSystem(c, P::UimModeGet, 0);
  qDebug().noquote() << QString::number(readSystem(c, P::UimMode));
  qDebug().noquote() << QString::number(unsigned(readSystem(c, P::UimSelectedModeState)));
  writeSystem(c, P::UimEventParam1, 1);
  writeSystem(c, P::UimEventParam2, 0);
  writeSystem(c, P::UimEvent, UimEventValue);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
