#pragma once
// Base of a MIDI output device.

#include <QByteArray>
#include <QObject>

#include "lb/source/midi/deviceinfo.h"

namespace kiv {
namespace lorb {
namespace midi {

class AbstractOutDevice : public QObject {
  Q_OBJECT
public:
  explicit AbstractOutDevice(const OutDeviceInfo &info, QObject *parent = nullptr);
  ~AbstractOutDevice() override;

  const OutDeviceInfo &info() const { return m_info; }

public slots:
  // Sends the bytes as one whole message when open.  False when they were
  // not handed to the port (closed, or the port has gone).
  virtual bool send(const QByteArray &bytes) = 0;

public:
  virtual bool open() = 0;
  virtual void close() = 0;
  // True when the device may be the keyboard (see AbstractInDevice).
  virtual bool manufacturerIsUnmapped() const = 0;

private:
  OutDeviceInfo m_info;
};

} // namespace midi
} // namespace lorb
} // namespace kiv
