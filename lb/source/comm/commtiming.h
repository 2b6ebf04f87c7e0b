#pragma once
// Every time-out and poll interval of the command layer, in one place.  The
// defaults are the keyboard protocol's values; tests shorten them before they
// create commands or the communicator.  Values are read when a command is
// constructed (time-outs) or on every pass (polls), from any thread.

namespace kiv {
namespace lorb {
namespace comm {

namespace CommTiming {

constexpr int DefaultReplyTimeoutMs = 1500;     // single-parameter reply
constexpr int DefaultHandshakeTimeoutMs = 2500; // bulk-session handshake
constexpr int DefaultIdlePollMs = 5;            // empty queue: sleep per pass
constexpr int DefaultSyncPollMs = 10;           // synchronous caller's poll
// How long a synchronous caller waits for its command to start: longer
// than a few reply time-outs of the commands queued before it.  A command
// that has not started by then waits behind one that does not end.
constexpr int DefaultSyncStartTimeoutMs = 5000;

int replyTimeoutMs();
void setReplyTimeoutMs(int ms);
int handshakeTimeoutMs();
void setHandshakeTimeoutMs(int ms);
int idlePollMs();
void setIdlePollMs(int ms);
int syncPollMs();
void setSyncPollMs(int ms);
int syncStartTimeoutMs();
void setSyncStartTimeoutMs(int ms);
// Puts every value back to its default.
void resetDefaults();

} // namespace CommTiming

} // namespace comm
} // namespace lorb
} // namespace kiv
