#pragma once
// Sends raw MIDI bytes (a channel message or any other message) once.

#include <QByteArray>

#include "lb/source/comm/abstractcommand.h"

namespace kiv {
namespace ted {
namespace comm {

class MidiOutCommand : public kiv::lorb::comm::AbstractCommand {
  Q_OBJECT
public:
  MidiOutCommand(kiv::lorb::midi::DeviceHandler *deviceHandler, const QByteArray &bytes,
                 QObject *parent = nullptr);

  QByteArray bytes() const { return m_bytes; }

  QVariant result() override { return QVariant(); }

protected:
  void step() override;
  bool clearQueueBeforeStart() const override { return false; }

private:
  QByteArray m_bytes;
};

} // namespace comm
} // namespace ted
} // namespace kiv
