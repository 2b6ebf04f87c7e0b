#pragma once
// What a synchronous caller waits on: the command's finished(QVariant) is
// connected directly to finishSlot, which runs on the communication thread;
// waitFinish polls on the caller's thread without processing events.

#include <QObject>
#include <QRecursiveMutex>
#include <QVariant>

namespace kiv {
namespace ted {
namespace comm {

class FinishWaiter : public QObject {
  Q_OBJECT
public:
  explicit FinishWaiter(QObject *parent = nullptr);

  // Blocks until finishSlot has run, polling every 10 ms.  No time-out: the
  // command it waits for always ends by itself.
  void waitFinish();
  bool isDone() const;
  QVariant result() const;

public slots:
  void finishSlot(QVariant value);

private:
  QVariant m_result;
  bool m_done = false;
  mutable QRecursiveMutex m_mutex;
};

} // namespace comm
} // namespace ted
} // namespace kiv
