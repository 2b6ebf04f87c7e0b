/*
 * Holds the one MIDI backend the process shares, creating the RtMidi one on first request, and
 * shortens system port names to their stable part. A mutex guards both fetching and replacing;
 * callers holding the old shared pointer keep that backend alive.
 */
#include "platform/midibackend.h"

#include "platform/rtmidibackend.h"

#include <QRegularExpression>

#include <mutex>

namespace kiv {
namespace platform {

MidiInPort::~MidiInPort() = default;
MidiOutPort::~MidiOutPort() = default;
MidiBackend::~MidiBackend() = default;

namespace {

std::mutex &backendMutex() {
  static std::mutex m;
  return m;
}

// Returns a reference to the shared slot, so backendMutex must be held while using it.
std::shared_ptr<MidiBackend> &installedBackend() {
  static std::shared_ptr<MidiBackend> backend;
  return backend;
}

} // namespace

std::shared_ptr<MidiBackend> midiBackend() {
  std::lock_guard<std::mutex> lock(backendMutex());
  auto &backend = installedBackend();
  if (!backend)
    backend = std::make_shared<RtMidiBackend>();
  return backend;
}

void setMidiBackend(std::shared_ptr<MidiBackend> backend) {
  std::lock_guard<std::mutex> lock(backendMutex());
  installedBackend() = std::move(backend);
}

QString stableMidiPortName(const QString &systemName) {
  static const QRegularExpression trailingNumbers(QStringLiteral("\\s+\\d+:\\d+\\s*$"));
  QString name = systemName;
  name.remove(trailingNumbers);
  return name.trimmed().left(MidiPortNameMaxLength);
}

} // namespace platform
} // namespace kiv
