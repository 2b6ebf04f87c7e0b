/*
 * Carries one text or one number list from a slot to a caller blocked in waitDone(). The mutex
 * guards the value, the atomic flag announces it, and the caller then picks it up with text() or
 * values(). The flag is never cleared, so an instance serves a single exchange.
 */
#include "lb/source/comm/keyboardcommunicatorsupporter.h"

#include <QMutexLocker>
#include <QThread>

#include "lb/source/comm/commtiming.h"

namespace kiv {
namespace lorb {
namespace comm {

KeyboardCommunicatorSupporter::KeyboardCommunicatorSupporter(KeyboardCommunicator *communicator,
                                                             QObject *parent)
    : QObject(parent), m_communicator(communicator) {}

QString KeyboardCommunicatorSupporter::text() const {
  QMutexLocker lock(&m_mutex);
  return m_text;
}

QList<unsigned> KeyboardCommunicatorSupporter::values() const {
  QMutexLocker lock(&m_mutex);
  return m_values;
}

void KeyboardCommunicatorSupporter::waitDone() const {
  // There is no timeout: the loop ends only when one of the slots has run on another thread.
  while (!m_done.load())
    QThread::msleep(unsigned(CommTiming::syncPollMs()));
}

void KeyboardCommunicatorSupporter::stringSlot(QString s) {
  {
    QMutexLocker lock(&m_mutex);
    m_text = s;
  }
  m_done.store(true);
}

void KeyboardCommunicatorSupporter::IntListSlot(QVariant value) {
  // Stays empty when the value is neither kind of list; the flag is still set, so the waiter is
  // released.
  QList<unsigned> list;
  if (value.userType() == qMetaTypeId<QList<unsigned>>())
    list = value.value<QList<unsigned>>();
  else if (value.canConvert<QVariantList>()) {
    const QVariantList items = value.toList();
    for (const QVariant &item : items)
      list.append(item.toUInt());
  }
  {
    QMutexLocker lock(&m_mutex);
    m_values = list;
  }
  m_done.store(true);
}

} // namespace comm
} // namespace lorb
} // namespace kiv
