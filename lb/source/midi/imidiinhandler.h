#pragma once

namespace kiv {
namespace lorb {
namespace midi {

// Notified by an input device each time it has queued a message.  The device
// does not own its handler.
class IMidiInHandler {
public:
  virtual ~IMidiInHandler() = default;
  // Called on the input's delivery thread while the device holds its device,
  // queue and handler mutexes.
  virtual void onReceived() = 0;
  // The implementation's own processing.
  virtual void handle() = 0;
};

} // namespace midi
} // namespace lorb
} // namespace kiv
