#pragma once
// The keyboard, emulated on the virtual MIDI backend for tests.
//
// It attaches to one virtual port pair (the program's input, on which it
// answers, and the program's output, to which it listens), answers the
// keyboard search and every IPR with an IPS from its parameter store, and
// stores IPS writes.  Messages are handled on the backend's delivery thread.
//
// Extending it: each command code has one handler (setCommandHandler); the
// IPR and IPS handlers are built in.  Other files of this folder add
// handlers for further commands and observe stored writes (addWriteObserver);
// a handler answers with reply().  Such a part takes its handlers and
// observers off again before it goes (setCommandHandler,
// removeWriteObserver, waitForHandlers): a message being handled on the
// delivery thread may still be running in it until then.

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "platform/virtualmidibackend.h"

namespace kiv {
namespace emu {

// Where one parameter value lives in the keyboard.
struct ParameterKey {
  int category = kiv::lorb::sysex::PS::SYSTEM;
  int memType = kiv::lorb::sysex::PS::WORK;
  int number = 0;
  quint16 blocks[4] = {0, 0, 0, 0}; // element 0 first, as on the wire
  int id = 0;
  int index = 0;

  ParameterKey() = default;
  ParameterKey(int category, int memType, int number, int id, int index,
               QList<quint16> blockList = {});
  // The SYSTEM set lives in work memory, number 0, no blocks.
  static ParameterKey system(int id, int index = 0) {
    return ParameterKey(kiv::lorb::sysex::PS::SYSTEM, kiv::lorb::sysex::PS::WORK, 0, id, index);
  }

  auto tie() const {
    return std::tie(category, memType, number, blocks[0], blocks[1], blocks[2], blocks[3], id,
                    index);
  }
  bool operator<(const ParameterKey &o) const { return tie() < o.tie(); }
  bool operator==(const ParameterKey &o) const { return tie() == o.tie(); }
};

class EmulatedKeyboard {
public:
  // Settings of the built-in system parameters.
  // SYSTEM_MODEL_NAME, 8 characters
  static constexpr int ModelNameId = kiv::lorb::sysex::PS::SystemParameter::ModelName;
  // SYSTEM_VERSION_IROM_RELEASE_VERSION, digits
  static constexpr int FirmwareRevisionId =
      kiv::lorb::sysex::PS::SystemParameter::FirmwareRevision;

  // Faults; all off by default.
  struct Faults {
    bool silent = false;         // answers nothing at all
    int dropReplies = 0;         // drops that many of the next replies
    int replyDelayMs = 0;        // sends every reply that much later
    int corruptReplies = 0;      // flips one bit in that many of the next replies (before F7)
    bool answerWrongParameter = false; // IPR answers name parameter id + 1
  };

  using CommandHandler = std::function<void(EmulatedKeyboard &kbd, const QByteArray &message)>;
  using WriteObserver =
      std::function<void(EmulatedKeyboard &kbd, const ParameterKey &first, const QList<quint32> &values)>;

  // Attaches to an existing pair: `programIn` is the port the program reads
  // (the keyboard's answers go there), `programOut` the port it writes.
  EmulatedKeyboard(std::shared_ptr<kiv::platform::VirtualMidiBackend> backend,
                   std::shared_ptr<kiv::platform::VirtualMidiPort> programIn,
                   std::shared_ptr<kiv::platform::VirtualMidiPort> programOut);
  // Creates an input and an output port named `portName` on the backend.
  EmulatedKeyboard(std::shared_ptr<kiv::platform::VirtualMidiBackend> backend,
                   const QString &portName);
  ~EmulatedKeyboard();

  EmulatedKeyboard(const EmulatedKeyboard &) = delete;
  EmulatedKeyboard &operator=(const EmulatedKeyboard &) = delete;

  std::shared_ptr<kiv::platform::VirtualMidiBackend> backend() const { return m_backend; }
  std::shared_ptr<kiv::platform::VirtualMidiPort> programIn() const { return m_in; }
  std::shared_ptr<kiv::platform::VirtualMidiPort> programOut() const { return m_out; }

  // Parameter store.  A value never written reads as the parameter's
  // default from the schema.
  void setValue(const ParameterKey &key, quint32 value);
  // Stores values at key.index, key.index + 1, ...
  void setValues(const ParameterKey &key, const QList<quint32> &values);
  quint32 value(const ParameterKey &key) const;
  bool hasValue(const ParameterKey &key) const;
  // Forgets every value stored for the category: each reads as its default
  // again, as on a keyboard that never received one.
  void forgetValues(int category);
  // `count` values from key.index on.
  QList<quint32> values(const ParameterKey &key, int count) const;

  // Text parameters: one character code per element, padded with 0.
  void setText(const ParameterKey &key, const QString &text, int elements);
  void setModelName(const QString &name);          // default "RT-9K   "
  void setFirmwareRevision(const QString &digits); // default "35520" (0x8AC0)
  void setFirmwareRevision(quint32 revision);

  void setFaults(const Faults &faults);
  Faults faults() const;
  // Unplugs: both ports leave the backend; nothing is answered any more.
  void unplug();

  // Replaces the handler of a command code (null: the command is ignored).
  // A message being handled may still run the old one: see waitForHandlers.
  void setCommandHandler(int command, CommandHandler handler);
  // Called after each stored IPS write; returns its number for
  // removeWriteObserver.
  int addWriteObserver(WriteObserver observer);
  // Takes the observer off and waits for a message being handled, so that
  // on return it neither runs nor will run again (called from within a
  // handler, it returns at once).
  void removeWriteObserver(int observer);
  // Returns once no message is being handled (at once from within a
  // handler): handlers replaced and observers removed before the call no
  // longer run.
  void waitForHandlers();
  // Sends a message to the program, subject to the faults.
  void reply(const QByteArray &message);

  // Every message received from the program, oldest first.
  QList<QByteArray> receivedMessages() const;
  void clearReceivedMessages();
  // Waits until at least `count` messages were received; false on time-out.
  bool waitForReceived(int count, int timeoutMs = 5000) const;

  // The built-in handlers (public so that a replacing handler can fall back).
  void handleIpr(const QByteArray &message);
  void handleIps(const QByteArray &message);

private:
  void attach();
  void onMessage(const QByteArray &message);
  void sendLater(const QByteArray &message, int delayMs);
  void delayLoop();

  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  std::shared_ptr<kiv::platform::VirtualMidiPort> m_in;
  std::shared_ptr<kiv::platform::VirtualMidiPort> m_out;

  mutable std::recursive_mutex m_mutex;
  mutable std::condition_variable_any m_receivedChanged;
  std::map<ParameterKey, quint32> m_store;
  std::map<int, CommandHandler> m_handlers;
  std::vector<std::pair<int, WriteObserver>> m_observers;
  int m_lastObserver = 0;
  QList<QByteArray> m_received;
  Faults m_faults;
  bool m_unplugged = false;

  // Delayed replies.
  std::mutex m_delayMutex;
  std::condition_variable m_delayWake;
  std::multimap<std::chrono::steady_clock::time_point, QByteArray> m_delayed;
  std::thread m_delayThread;
  bool m_stopping = false;
};

} // namespace emu
} // namespace kiv
