#pragma once
// Finds the keyboard among the MIDI input/output pairs: every candidate pair
// is sent the model-name request and the first pair whose input answers with
// a well-formed parameter message is the keyboard.

#include <QRecursiveMutex>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "lb/source/midi/deviceinfo.h"
#include "lb/source/midi/imidiinhandler.h"

namespace kiv {
namespace lorb {
namespace midi {

class AbstractInDevice;
class AbstractOutDevice;

class DeviceSearcher : public IMidiInHandler {
public:
  // How long one pair has to answer, in milliseconds.
  static constexpr int DefaultReplyTimeoutMs = 500;

  DeviceSearcher();
  ~DeviceSearcher() override;

  // Tries the pairs output by output, for each output every input (only
  // candidate devices).  True when a pair answered; then *in and *out hold
  // its descriptions.  Leaves every device it made closed and destroyed.
  bool search(const InDeviceInfoList &inList, const OutDeviceInfoList &outList,
              InDeviceInfo *in, OutDeviceInfo *out);
  // Opens the pair, sends the model-name request and waits for an answer;
  // closes both devices again.  True when the pair answered in time.
  bool tryPair(AbstractInDevice *in, AbstractOutDevice *out);

  void setReplyTimeout(int ms) { m_replyTimeoutMs = ms; }
  int replyTimeout() const { return m_replyTimeoutMs; }

  void onReceived() override;
  void handle() override;

private:
  AbstractInDevice *m_trying = nullptr;
  std::atomic<bool> m_found{false};
  QRecursiveMutex m_mutex;
  int m_replyTimeoutMs = DefaultReplyTimeoutMs;
  // Wakes the waiting search as soon as the found flag is set.
  std::mutex m_waitMutex;
  std::condition_variable m_waitCondition;
};

} // namespace midi
} // namespace lorb
} // namespace kiv
