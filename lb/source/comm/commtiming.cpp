/*
 * Holds the command layer's five intervals in atomics, so threads can read and set them without a
 * lock. Each setter raises a value that is too low to its minimum before storing it.
 */
#include "lb/source/comm/commtiming.h"

#include <atomic>

namespace kiv {
namespace lorb {
namespace comm {
namespace CommTiming {

namespace {
std::atomic<int> g_reply{DefaultReplyTimeoutMs};
std::atomic<int> g_handshake{DefaultHandshakeTimeoutMs};
std::atomic<int> g_idle{DefaultIdlePollMs};
std::atomic<int> g_sync{DefaultSyncPollMs};
std::atomic<int> g_syncStart{DefaultSyncStartTimeoutMs};

// Time-outs may be 0, but polls are at least 1, so setIdlePollMs(0) stores 1: with 0 an empty
// queue would keep the communication thread spinning.
int atLeast(int value, int minimum) { return value < minimum ? minimum : value; }
} // namespace

int replyTimeoutMs() { return g_reply.load(); }
void setReplyTimeoutMs(int ms) { g_reply.store(atLeast(ms, 0)); }
int handshakeTimeoutMs() { return g_handshake.load(); }
void setHandshakeTimeoutMs(int ms) { g_handshake.store(atLeast(ms, 0)); }
int idlePollMs() { return g_idle.load(); }
void setIdlePollMs(int ms) { g_idle.store(atLeast(ms, 1)); }
int syncPollMs() { return g_sync.load(); }
void setSyncPollMs(int ms) { g_sync.store(atLeast(ms, 1)); }
int syncStartTimeoutMs() { return g_syncStart.load(); }
void setSyncStartTimeoutMs(int ms) { g_syncStart.store(atLeast(ms, 0)); }

void resetDefaults() {
  // These are separate stores, so a concurrent reader may see some values reset and others not
  // yet.
  g_reply.store(DefaultReplyTimeoutMs);
  g_handshake.store(DefaultHandshakeTimeoutMs);
  g_idle.store(DefaultIdlePollMs);
  g_sync.store(DefaultSyncPollMs);
  g_syncStart.store(DefaultSyncStartTimeoutMs);
}

} // namespace CommTiming
} // namespace comm
} // namespace lorb
} // namespace kiv
