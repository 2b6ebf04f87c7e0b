#pragma once
// What holds the keyboard when a transfer cannot start, told the same way by
// every road that sends to it or reads from it at the user's request (the
// package and backup buttons, the parameter editor's Send and Reset).
//
// After Convert the user tone page queues a wait for the keyboard's load of
// the converted tone file.  That wait has no time-out and holds every
// command queued after it, so a synchronous read behind it is given up
// unsent: the keyboard answers, it was simply never asked.  Such a refusal
// must not be told as "Communication Error".

#include <QString>

namespace kiv {
namespace ted {
namespace comm {
class KeyboardCommunicatorTed;
}
} // namespace ted
namespace lorb {
namespace gui {

// The communication thread runs a wait for the load of a converted tone file
// that was not cancelled.
bool keyboardLoadAwaited(kiv::ted::comm::KeyboardCommunicatorTed *communicator);

// The texts of the two holds: the keyboard waits for the converted tone
// file, or another task held it past the wait of a synchronous read.
QString loadAwaitedText();
// What the progress panel shows while that wait holds long transfers
// queued after it; its Cancel ends the wait.
QString queuedBehindLoadWaitText();
QString keyboardBusyText();

// A refusal that no numbered message explains, shown as the message
// service shows its failures ("Error", OK); nothing while messages are off.
void tellKeyboardRefusal(const QString &text);

// When a load wait holds the keyboard, tells the user so and answers true;
// nothing is asked of the keyboard.
bool tellWhenLoadAwaited(kiv::ted::comm::KeyboardCommunicatorTed *communicator);

// Whether the keyboard takes a bulk transfer now (asked of the keyboard).
// When it does not, the user has been told why and false is returned: a
// load wait (nothing is asked then), bulk transfers switched off on the
// keyboard, a keyboard that did not answer, or a read that never reached
// the keyboard because another task held it.
bool keyboardTakesBulkTransfer(kiv::ted::comm::KeyboardCommunicatorTed *communicator);

// Tells a failed transfer's command error code as the message service
// does, unless a synchronous wait gave up since `gaveUpBefore` (the
// communicator's synchronousWaitsGivenUp() when the transfer began): then
// the keyboard was never asked, and the busy text is told instead.
void tellTransferFailure(kiv::ted::comm::KeyboardCommunicatorTed *communicator, int code,
                         int gaveUpBefore);

} // namespace gui
} // namespace lorb
} // namespace kiv
