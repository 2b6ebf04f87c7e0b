#pragma once
// The millisecond clock of the MIDI layer: an unsigned 32-bit count that
// wraps around, read to space outgoing messages.  Replaceable for tests.

#include <QElapsedTimer>
#include <QtGlobal>

namespace kiv {
namespace lorb {
namespace midi {

class MillisecondClock {
public:
  virtual ~MillisecondClock();
  // Milliseconds since some fixed point, modulo 2^32.
  virtual quint32 now() = 0;
  // Waits about the given number of milliseconds.
  virtual void sleep(int ms) = 0;
};

// The real clock: a monotonic timer; sleep() really sleeps.
class SystemMillisecondClock : public MillisecondClock {
public:
  // `offset` is added to every reading (lets a test start near the wrap).
  explicit SystemMillisecondClock(quint32 offset = 0);
  quint32 now() override;
  void sleep(int ms) override;

private:
  QElapsedTimer m_timer;
  quint32 m_offset;
};

} // namespace midi
} // namespace lorb
} // namespace kiv
