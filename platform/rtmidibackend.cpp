#include "platform/rtmidibackend.h"

#include <QRegularExpression>

#include <QDebug>
#include <QStringList>

#include <rtmidi/RtMidi.h>

#include <vector>

namespace kiv {
namespace platform {

namespace {

const char *const ClientName = "velmora-qpn";

void reportRtMidiError(RtMidiError::Type type, const std::string &text, void *) {
  qDebug() << "RtMidi:" << int(type) << QString::fromStdString(text);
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

RtMidiBackend::RtMidiBackend() = default;
RtMidiBackend::~RtMidiBackend() = default;

int RtMidiBackend::chooseApi(bool input) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<RtMidi::Api> apis;
  RtMidi::getCompiledApi(apis);
  int firstWorking = -1;
  for (RtMidi::Api api : apis) {
    if (api == RtMidi::RTMIDI_DUMMY)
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
