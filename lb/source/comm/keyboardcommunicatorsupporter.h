#pragma once
// What a synchronous caller waits on for a text or a list of numbers.  The
// slots run on the communication thread; `done` is set only after the value
// is stored.

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>

namespace kiv {
namespace lorb {
namespace comm {

class KeyboardCommunicator;

class KeyboardCommunicatorSupporter : public QObject {
  Q_OBJECT
public:
  explicit KeyboardCommunicatorSupporter(KeyboardCommunicator *communicator = nullptr,
                                         QObject *parent = nullptr);

  KeyboardCommunicator *communicator() const { return m_communicator; }
  bool isDone() const { return m_done.load(); }
  QString text() const;
  QList<unsigned> values() const;
  // Blocks until a slot has run, polling every 10 ms.
  void waitDone() const;

public slots:
  void stringSlot(QString s);
  void IntListSlot(QVariant value);

private:
  KeyboardCommunicator *m_communicator;
  std::atomic<bool> m_done{false};
  mutable QMutex m_mutex;
  QString m_text;
  QList<unsigned> m_values;
};

} // namespace comm
} // namespace lorb
} // namespace kiv
