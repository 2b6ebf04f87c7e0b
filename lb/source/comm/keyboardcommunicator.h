#pragma once
// The process-wide keyboard communicator: the tone editor's operations plus
// the model-name and firmware-revision reads of the connection check.

#include <QObject>

#include "ted/comm/keyboardcommunicatorted.h"

namespace kiv {
namespace lorb {
namespace comm {

class KeyboardCommunicator : public kiv::ted::comm::KeyboardCommunicatorTed {
  Q_OBJECT
public:
  // The single communicator, created on the first call (of this or of
  // KeyboardCommunicatorTed::instance) with the application object as
  // parent.  Its construction searches for the keyboard and starts the
  // communication thread.  Tests install the MIDI backend, the time-outs and
  // the device-handler setup before the first call.
  static KeyboardCommunicator *instance();

  explicit KeyboardCommunicator(QObject *parent = nullptr);
  ~KeyboardCommunicator() override;

  // Blocking read of the firmware revision (six digits); 0 when nothing
  // was read or the text is not a decimal number.  Passes a suspension.
  unsigned readFirmwareVersion();
  // Queues a model-name read at priority 1 whose finished(QString) goes to
  // the receiver's slot (a SLOT() signature) with the given connection type.
  void enqueueModelNameRead(QObject *receiver, const char *slot, Qt::ConnectionType type);
  // Blocking model-name read; empty when the keyboard did not answer.
  QString readModelNameSync();
};

} // namespace comm
} // namespace lorb
} // namespace kiv
