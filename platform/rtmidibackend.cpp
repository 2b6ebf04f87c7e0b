#include "platform/rtmidibackend.h"

#include <QRegularExpression>

#include <QDebug>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QStringList>

#include <rtmidi/RtMidi.h>

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <dlfcn.h>
#include <set>
#include <vector>

namespace kiv {
namespace platform {

namespace {

const char *const ClientName = "velmora-qpn";

void reportRtMidiError(RtMidiError::Type type, const std::string &text, void *) {
  qDebug() << "RtMidi:" << int(type) << QString::fromStdString(text);
}

// ----- the MIDI systems' own messages
//
// RtMidi reports a MIDI system that cannot start while its object is being
// built, before an error callback can be set, straight to the standard
// error stream; the ALSA and JACK libraries print their own complaints
// there too.  So a system is first probed here, with the libraries'
// messages caught: an unavailable one is never handed to RtMidi and is
// reported once per process, in one line of the program's log.

Q_LOGGING_CATEGORY(midiSystemLog, "vq.midi", QtWarningMsg)

// The messages of the library being probed on this thread, else null.
thread_local QStringList *t_probeMessages = nullptr;

// The JACK library's messages outside a probe are details of a working
// system, shown when the category's debug output is switched on.
void jackMessage(const char *text) {
  const QString message = QString::fromLocal8Bit(text).trimmed();
  if (t_probeMessages)
    t_probeMessages->append(message);
  else
    qCDebug(midiSystemLog).noquote() << message;
}

void alsaMessage(const char *file, int line, const char *function, int err, const char *fmt,
                 va_list args) {
  Q_UNUSED(file)
  Q_UNUSED(line)
  Q_UNUSED(function)
  char text[512];
  std::vsnprintf(text, sizeof text, fmt, args);
  QString message = QString::fromLocal8Bit(text).trimmed();
  if (err != 0)
    message += QStringLiteral(": ") + QString::fromLocal8Bit(snd_strerror(err));
  if (t_probeMessages)
    t_probeMessages->append(message);
}

void routeJackMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    jack_set_error_function(&jackMessage);
    jack_set_info_function(&jackMessage);
  });
}

// The ALSA library's per-thread handler setter.  Its header declares it
// outside the C linkage block, so it is looked up by its C name.
snd_local_error_handler_t setLocalAlsaHandler(snd_local_error_handler_t handler) {
  using Setter = snd_local_error_handler_t (*)(snd_local_error_handler_t);
  static const Setter setter =
      reinterpret_cast<Setter>(::dlsym(RTLD_DEFAULT, "snd_lib_error_set_local"));
  return setter ? setter(handler) : nullptr;
}

// Collects the libraries' messages on this thread while it lives; the
// ALSA library's handler is this thread's own meanwhile, so other users
// of that library keep theirs.
class ProbeMessages {
public:
  ProbeMessages()
      : m_outer(t_probeMessages), m_outerAlsa(setLocalAlsaHandler(&alsaMessage)) {
    t_probeMessages = &m_messages;
  }
  ~ProbeMessages() {
    setLocalAlsaHandler(m_outerAlsa);
    t_probeMessages = m_outer;
  }
  QString firstLine() const { return m_messages.isEmpty() ? QString() : m_messages.first(); }

private:
  QStringList *m_outer;
  snd_local_error_handler_t m_outerAlsa;
  QStringList m_messages;
};

bool alsaSequencerAvailable(QString *why) {
  ProbeMessages messages;
  snd_seq_t *sequencer = nullptr;
  const int result = snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
  if (result < 0) {
    *why = messages.firstLine();
    if (why->isEmpty())
      *why = QString::fromLocal8Bit(snd_strerror(result));
    return false;
  }
  snd_seq_close(sequencer);
  return true;
}

bool jackServerRunning(QString *why) {
  ProbeMessages messages;
  jack_status_t status{};
  jack_client_t *client = jack_client_open(ClientName, JackNoStartServer, &status);
  if (!client) {
    *why = QStringLiteral("the JACK server is not running");
    return false;
  }
  jack_client_close(client);
  return true;
}

// A system found unavailable is not probed again for a while: one search
// lists inputs and outputs in a row, and start-up searches twice, and each
// JACK probe starts and joins a thread of that library.
std::atomic<int> g_unavailableRecheckMs{RtMidiBackend::DefaultUnavailableRecheckMs};
std::atomic<int> g_probeCount{0};

std::mutex &verdictMutex() {
  static std::mutex mutex;
  return mutex;
}
// Monotonic milliseconds until which a system counts as unavailable.
std::map<int, qint64> &unavailableUntil() {
  static std::map<int, qint64> until;
  return until;
}
qint64 monotonicMs() {
  static QElapsedTimer clock;
  static std::once_flag started;
  std::call_once(started, [] { clock.start(); });
  return clock.elapsed();
}

// Whether RtMidi may be handed this MIDI system; an unavailable one is
// reported the first time only.
bool apiAvailable(int api) {
  if (api != RtMidi::LINUX_ALSA && api != RtMidi::UNIX_JACK)
    return true;
  {
    std::lock_guard<std::mutex> lock(verdictMutex());
    const auto known = unavailableUntil().find(api);
    if (known != unavailableUntil().end() && monotonicMs() < known->second)
      return false;
  }
  routeJackMessages();
  ++g_probeCount;
  QString why;
  bool available = true;
  if (api == RtMidi::LINUX_ALSA)
    available = alsaSequencerAvailable(&why);
  else
    available = jackServerRunning(&why);
  std::lock_guard<std::mutex> lock(verdictMutex());
  if (available) {
    unavailableUntil().erase(api);
    return true;
  }
  unavailableUntil()[api] = monotonicMs() + qMax(0, g_unavailableRecheckMs.load());
  static std::set<int> reported;
  if (reported.insert(api).second)
    qCWarning(midiSystemLog).noquote() << QStringLiteral("%1 MIDI is not available (%2); its ports are not listed")
                                .arg(QString::fromStdString(RtMidi::getApiDisplayName(RtMidi::Api(api))), why);
  return false;
}

QStringList portNames(RtMidi &midi) {
  QStringList names;
  const unsigned int count = midi.getPortCount();
  for (unsigned int i = 0; i < count; ++i)
    names << QString::fromStdString(midi.getPortName(i));
  return names;
}

template <class T> std::unique_ptr<T> makeRtMidi(int api) {
  std::unique_ptr<T> midi(new T(RtMidi::Api(api), ClientName));
  midi->setErrorCallback(&reportRtMidiError, nullptr);
  return midi;
}

// Finds the port by its full name; the list may have changed since it was read.
int findPort(RtMidi &midi, const MidiPortInfo &info) {
  const QStringList names = portNames(midi);
  if (info.index >= 0 && info.index < names.size() && names.at(info.index) == info.systemName)
    return info.index;
  return names.indexOf(info.systemName);
}

class RtMidiInPort : public MidiInPort {
public:
  RtMidiInPort(const MidiPortInfo &info, int api) : m_info(info), m_api(api) {}
  ~RtMidiInPort() override { close(); }

  bool open(Callback callback) override {
    close();
    if (m_api < 0)
      return false;
    try {
      auto midi = makeRtMidi<RtMidiIn>(m_api);
      const int index = findPort(*midi, m_info);
      if (index < 0)
        return false;
      m_callback = std::move(callback);
      midi->ignoreTypes(false, true, true);
      midi->setCallback(&RtMidiInPort::deliver, this);
      midi->openPort(unsigned(index), "in");
      if (!midi->isPortOpen())
        return false;
      m_midi = std::move(midi);
      return true;
    } catch (const std::exception &e) {
      qDebug() << "MIDI input open failed:" << e.what();
    } catch (...) {
      qDebug() << "MIDI input open failed";
    }
    return false;
  }

  void close() override {
    if (!m_midi)
      return;
    try {
      m_midi->closePort(); // joins the input thread: no callback runs after this
    } catch (...) {
    }
    try {
      m_midi.reset();
    } catch (...) {
    }
    m_midi.reset();
  }

  bool isOpen() const override { return m_midi != nullptr; }

private:
  static void deliver(double, std::vector<unsigned char> *message, void *user) {
    if (!message || message->empty())
      return;
    auto *self = static_cast<RtMidiInPort *>(user);
    if (self->m_callback)
      self->m_callback(QByteArray(reinterpret_cast<const char *>(message->data()),
                                  int(message->size())));
  }

  MidiPortInfo m_info;
  int m_api;
  Callback m_callback;
  std::unique_ptr<RtMidiIn> m_midi;
};

class RtMidiOutPort : public MidiOutPort {
public:
  RtMidiOutPort(const MidiPortInfo &info, int api) : m_info(info), m_api(api) {}
  ~RtMidiOutPort() override { close(); }

  bool open() override {
    close();
    if (m_api < 0)
      return false;
    try {
      auto midi = makeRtMidi<RtMidiOut>(m_api);
      const int index = findPort(*midi, m_info);
      if (index < 0)
        return false;
      midi->openPort(unsigned(index), "out");
      if (!midi->isPortOpen())
        return false;
      m_midi = std::move(midi);
      return true;
    } catch (const std::exception &e) {
      qDebug() << "MIDI output open failed:" << e.what();
    } catch (...) {
      qDebug() << "MIDI output open failed";
    }
    return false;
  }

  void close() override {
    if (!m_midi)
      return;
    try {
      m_midi->closePort();
    } catch (...) {
    }
    m_midi.reset();
  }

  bool isOpen() const override { return m_midi != nullptr; }

  bool send(const QByteArray &message) override {
    if (!m_midi || message.isEmpty())
      return false;
    try {
      m_midi->sendMessage(reinterpret_cast<const unsigned char *>(message.constData()),
                          size_t(message.size()));
      return true;
    } catch (...) {
      return false;
    }
  }

private:
  MidiPortInfo m_info;
  int m_api;
  std::unique_ptr<RtMidiOut> m_midi;
};

template <class T> QVector<MidiPortInfo> listPorts(int api) {
  if (api < 0)
    return {};
  try {
    auto midi = makeRtMidi<T>(api);
    return RtMidiBackend::describePorts(portNames(*midi));
  } catch (const std::exception &e) {
    qDebug() << "MIDI port list unavailable:" << e.what();
  } catch (...) {
    qDebug() << "MIDI port list unavailable";
  }
  return {};
}

} // namespace

void RtMidiBackend::setUnavailableRecheckMs(int ms) {
  g_unavailableRecheckMs.store(ms);
  std::lock_guard<std::mutex> lock(verdictMutex());
  unavailableUntil().clear();
}

int RtMidiBackend::unavailableRecheckMs() { return g_unavailableRecheckMs.load(); }

int RtMidiBackend::systemProbeCount() { return g_probeCount.load(); }

RtMidiBackend::RtMidiBackend() = default;
RtMidiBackend::~RtMidiBackend() = default;

int RtMidiBackend::chooseApi(bool input) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<RtMidi::Api> apis;
  RtMidi::getCompiledApi(apis);
  int firstWorking = -1;
  for (RtMidi::Api api : apis) {
    if (api == RtMidi::RTMIDI_DUMMY || !apiAvailable(api))
      continue;
    try {
      unsigned int count = 0;
      if (input)
        count = makeRtMidi<RtMidiIn>(api)->getPortCount();
      else
        count = makeRtMidi<RtMidiOut>(api)->getPortCount();
      if (firstWorking < 0)
        firstWorking = api;
      if (count > 0) {
        (input ? m_inApi : m_outApi) = api;
        return api;
      }
    } catch (...) {
      // This MIDI system is not available here; try the next one.
    }
  }
  (input ? m_inApi : m_outApi) = firstWorking;
  return firstWorking;
}

QVector<MidiPortInfo> RtMidiBackend::inputPorts() {
  return listPorts<RtMidiIn>(chooseApi(true));
}

QVector<MidiPortInfo> RtMidiBackend::outputPorts() {
  return listPorts<RtMidiOut>(chooseApi(false));
}

std::unique_ptr<MidiInPort> RtMidiBackend::createInPort(const MidiPortInfo &info) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return std::make_unique<RtMidiInPort>(info, m_inApi);
}

std::unique_ptr<MidiOutPort> RtMidiBackend::createOutPort(const MidiPortInfo &info) {
  std::lock_guard<std::mutex> lock(m_mutex);
  return std::make_unique<RtMidiOutPort>(info, m_outApi);
}

bool RtMidiBackend::isCandidateName(const QString &systemName) {
  const QString name = systemName.trimmed();
  if (name.startsWith(QLatin1String("Midi Through"), Qt::CaseInsensitive))
    return false;
  // ALSA's own system client (client 0: its timer and announce ports) is
  // never a keyboard.  Other ports whose names begin with "system" are, for
  // example JACK's hardware ports ("system:midi_capture_1"): matched by case
  // and client number only.
  static const QRegularExpression clientAndPort(QStringLiteral("\\s(\\d+):\\d+$"));
  const QRegularExpressionMatch numbers = clientAndPort.match(name);
  if (numbers.hasMatch())
    return numbers.captured(1).toInt() != 0;
  return !(name.startsWith(QLatin1String("System:Timer")) ||
           name.startsWith(QLatin1String("System:Announce")) ||
           name.startsWith(QLatin1String("System Timer")) ||
           name.startsWith(QLatin1String("System Announce")));
}

QVector<MidiPortInfo> RtMidiBackend::describePorts(const QStringList &systemNames) {
  QVector<MidiPortInfo> ports;
  for (int i = 0; i < systemNames.size(); ++i) {
    MidiPortInfo port;
    port.systemName = systemNames.at(i);
    port.name = stableMidiPortName(port.systemName);
    port.index = i;
    port.candidate = isCandidateName(port.systemName);
    ports << port;
  }
  return ports;
}

} // namespace platform
} // namespace kiv
