#include "ted/comm/finishwaiter.h"

#include <QMutexLocker>
#include <QThread>

#include "lb/source/comm/commtiming.h"

namespace kiv {
namespace ted {
namespace comm {

FinishWaiter::FinishWaiter(QObject *parent) : QObject(parent) {}

void FinishWaiter::finishSlot(QVariant value) {
  QMutexLocker lock(&m_mutex);
  m_result = value;
  m_done = true;
}

bool FinishWaiter::isDone() const {
  QMutexLocker lock(&m_mutex);
  return m_done;
}

QVariant FinishWaiter::result() const {
  QMutexLocker lock(&m_mutex);
  return m_result;
}

void FinishWaiter::waitFinish() {
  for (;;) {
    {
      QMutexLocker lock(&m_mutex);
      if (m_done)
        return;
    }
    QThread::msleep(unsigned(kiv::lorb::comm::CommTiming::syncPollMs()));
  }
}

} // namespace comm
} // namespace ted
} // namespace kiv
