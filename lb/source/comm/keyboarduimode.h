#pragma once
// Routines that bring the keyboard's user interface into a known mode
// through the SYSTEM UIM parameters.  They use the process-wide keyboard
// communicator and block on its reads, so they must not run on the
// communication thread.

namespace kiv {
namespace lorb {
namespace gui {

// Asks for the UI mode and, while it is not 2, sends the UI event 32 three
// times and asks again; at most four attempts.  True as soon as the keyboard
// reports mode 2.
bool returnKeyboardToUimMode2();

// One exchange: writes the mode and its selected state to the debug output
// and sends the UI event once.
void traceUimModeAndSendEvent();

} // namespace gui
} // namespace lorb
} // namespace kiv
