#pragma once
// MIDI ports of the operating system through RtMidi (ALSA or JACK on Linux).
// Every RtMidi failure, including a missing ALSA sequencer, is caught here:
// the port lists are then empty and opening fails; nothing is thrown.

#include <mutex>

#include "platform/midibackend.h"

namespace kiv {
namespace platform {

class RtMidiBackend : public MidiBackend {
public:
  RtMidiBackend();
  ~RtMidiBackend() override;

  QVector<MidiPortInfo> inputPorts() override;
  QVector<MidiPortInfo> outputPorts() override;
  std::unique_ptr<MidiInPort> createInPort(const MidiPortInfo &info) override;
  std::unique_ptr<MidiOutPort> createOutPort(const MidiPortInfo &info) override;

  // False for the system's own ports that can never be the keyboard: the
  // ALSA through ports and the system client (timer, announce).
  static bool isCandidateName(const QString &systemName);
  // Port facts for a list of full RtMidi port names, in that order.
  static QVector<MidiPortInfo> describePorts(const QStringList &systemNames);

  // How long a MIDI system (ALSA sequencer, JACK server) found unavailable
  // is taken as such before it is probed again; setting it forgets the
  // verdicts so far.  A system that was available is probed every time.
  static constexpr int DefaultUnavailableRecheckMs = 1000;
  static void setUnavailableRecheckMs(int ms);
  static int unavailableRecheckMs();
  // Probes of the MIDI systems made in this process (for tests).
  static int systemProbeCount();

private:
  // The RtMidi API used for ports: the first compiled one that lists ports,
  // else the first one that starts at all; -1 when none starts.
  int chooseApi(bool input);

  std::mutex m_mutex;
  int m_inApi = -1;
  int m_outApi = -1;
};

} // namespace platform
} // namespace kiv
