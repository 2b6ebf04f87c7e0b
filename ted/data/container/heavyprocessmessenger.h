#pragma once
// Relay between a long job and the window that shows its progress: the job
// emits progress fractions, the window passes a confirmed cancel back.

#include <QObject>

namespace kiv {
namespace ted {
namespace data {

class HeavyProcessMessenger : public QObject {
  Q_OBJECT
public:
  explicit HeavyProcessMessenger(QObject *parent = nullptr) : QObject(parent) {}

  // Set only by cancel(); a relayed cancelSignal() alone does not set it.
  bool cancelled = false;

public slots:
  void cancel() {
    cancelled = true;
    emit cancelSignal();
  }
  void reset() { cancelled = false; }

signals:
  void progressSignal(double fraction);
  void cancelSignal();
};

} // namespace data
} // namespace ted
} // namespace kiv
