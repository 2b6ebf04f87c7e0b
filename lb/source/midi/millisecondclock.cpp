/*
 * Measures time with a timer started at construction and adds a fixed offset, giving a 32-bit
 * count that wraps.
 */
#include "lb/source/midi/millisecondclock.h"

#include <QThread>

namespace kiv {
namespace lorb {
namespace midi {

MillisecondClock::~MillisecondClock() = default;

SystemMillisecondClock::SystemMillisecondClock(quint32 offset) : m_offset(offset) {
  m_timer.start();
}

quint32 SystemMillisecondClock::now() {
  // Unsigned addition wraps: offset 0xFFFFFFFF reads 1 after 2 ms.
  return quint32(quint64(m_timer.elapsed())) + m_offset;
}

void SystemMillisecondClock::sleep(int ms) {
  QThread::msleep(ulong(ms));
}

} // namespace midi
} // namespace lorb
} // namespace kiv
