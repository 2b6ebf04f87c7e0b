#pragma once
// MIDI port layer of our own: the device classes of the MIDI layer talk to
// a backend through these interfaces only.  Two backends exist: RtMidi for
// real ports (rtmidibackend.h) and in-process virtual ports for tests
// (virtualmidibackend.h).
//
// A backend lists its input and output ports, opens and closes them, sends
// one whole message at a time and delivers every received message whole on a
// thread of its own.  Ports are identified by name, never by list index.

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace kiv {
namespace platform {

// Longest port name kept (longer names are cut), so names stored in the
// settings stay comparable whatever the backend reports.
constexpr int MidiPortNameMaxLength = 31;

// One port as seen at enumeration time.
struct MidiPortInfo {
  QString name;       // stable name, at most MidiPortNameMaxLength characters
  QString systemName; // the backend's full name, used to find the port again
  int index = -1;     // position in the enumeration it came from
  // True when the port may be the keyboard; false for the system's own
  // ports (through and announce ports) that no search should try.
  bool candidate = true;
};

// An input port.  The callback runs on a backend thread, once per received
// message, with the whole message.  After close() returns no callback runs
// any more and none is running.
class MidiInPort {
public:
  using Callback = std::function<void(const QByteArray &)>;
  virtual ~MidiInPort();
  virtual bool open(Callback callback) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
};

// An output port.  send() hands over one whole message; it never blocks on
// the receiver.
class MidiOutPort {
public:
  virtual ~MidiOutPort();
  virtual bool open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual bool send(const QByteArray &message) = 0;
};

class MidiBackend {
public:
  virtual ~MidiBackend();
  // Current ports; empty when the MIDI system is unavailable.  Never throws.
  virtual QVector<MidiPortInfo> inputPorts() = 0;
  virtual QVector<MidiPortInfo> outputPorts() = 0;
  // A closed port object for a listed port; never null.
  virtual std::unique_ptr<MidiInPort> createInPort(const MidiPortInfo &info) = 0;
  virtual std::unique_ptr<MidiOutPort> createOutPort(const MidiPortInfo &info) = 0;
};

// The process-wide backend: RtMidi unless another one was installed.
std::shared_ptr<MidiBackend> midiBackend();
// Installs a backend for the whole process (tests install the virtual one);
// null restores the default.
void setMidiBackend(std::shared_ptr<MidiBackend> backend);

// The stable part of a port name: trailing " client:port" numbers removed,
// surrounding blanks trimmed, cut to MidiPortNameMaxLength characters.
QString stableMidiPortName(const QString &systemName);

} // namespace platform
} // namespace kiv
