#pragma once
// The set-up shared by the tests that talk to the emulated keyboard through
// a communicator: the virtual MIDI backend installed for the process, short
// time-outs, the keyboard with its SYSTEM parameters (and, when asked, its
// bulk sessions) on one port pair, and a communicator connected to it.
//
// Header only: the tests that use it link the command library themselves.

#include <QString>

#include <memory>

#include "lb/source/comm/basekeyboardcommunicator.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/midi/devicehandler.h"
#include "platform/midibackend.h"
#include "platform/virtualmidibackend.h"
#include "tests/emu/emubulk.h"
#include "tests/emu/emupatchrules.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"

namespace kiv {
namespace emu {

class EmuFixture {
public:
  // Name of the keyboard's port pair.
  static QString portName() { return QStringLiteral("QP-N Keyboard"); }

  // Time-outs for answers the keyboard gives: the program's own values.  On
  // a busy machine an answer may come late; with these it is still awaited
  // instead of being taken for a lost one and asked for again, and they cost
  // nothing when it comes in time.  A test that waits for an answer that
  // never comes (a dropped reply, an unplugged keyboard) sets a short
  // time-out for that wait alone.
  static constexpr int AnsweredReplyMs = kiv::lorb::comm::CommTiming::DefaultReplyTimeoutMs;
  static constexpr int AnsweredHandshakeMs =
      kiv::lorb::comm::CommTiming::DefaultHandshakeTimeoutMs;
  static constexpr int AnsweredSearchMs = kiv::lorb::comm::CommTiming::DefaultReplyTimeoutMs;

  struct Options {
    int replyTimeoutMs = 300;     // single-parameter reply
    int handshakeTimeoutMs = -1;  // bulk handshake; negative keeps the default
    int searchReplyTimeoutMs = 300;
    bool bulkSessions = false;    // add the keyboard's bulk-session side
  };

  // Options with the time-outs above, for a test whose keyboard answers.
  static Options answeredOptions(bool bulkSessions = false) {
    Options options;
    options.replyTimeoutMs = AnsweredReplyMs;
    options.handshakeTimeoutMs = AnsweredHandshakeMs;
    options.searchReplyTimeoutMs = AnsweredSearchMs;
    options.bulkSessions = bulkSessions;
    return options;
  }

  std::shared_ptr<kiv::platform::VirtualMidiBackend> backend;
  std::unique_ptr<EmulatedKeyboard> kbd;
  std::unique_ptr<EmuSystem> sys;
  std::unique_ptr<EmuPatchRules> patchRules; // what the keyboard works out itself in a stage setting
  std::unique_ptr<EmuBulk> bulk; // only with Options::bulkSessions
  std::unique_ptr<kiv::lorb::comm::KeyboardCommunicator> comm;

  EmuFixture() = default;
  // Whatever the test left installed goes in uninstall()'s order, never in
  // the members' reverse order (which would free the keyboard's parts while
  // the keyboard still handles messages).
  ~EmuFixture() { uninstall(); }
  EmuFixture(const EmuFixture &) = delete;
  EmuFixture &operator=(const EmuFixture &) = delete;

  // Shortens the time-outs, installs the virtual backend for the process
  // and plugs the keyboard in.  No communicator yet.
  void install(const Options &options) {
    m_options = options;
    kiv::lorb::comm::CommTiming::setReplyTimeoutMs(options.replyTimeoutMs);
    if (options.handshakeTimeoutMs >= 0)
      kiv::lorb::comm::CommTiming::setHandshakeTimeoutMs(options.handshakeTimeoutMs);
    const int search = options.searchReplyTimeoutMs;
    kiv::lorb::comm::BaseKeyboardCommunicator::setDeviceHandlerSetup(
        [search](kiv::lorb::midi::DeviceHandler *h) { h->setSearchReplyTimeout(search); });
    backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
    kiv::platform::setMidiBackend(backend);
    m_installed = true;
    plugKeyboard();
  }

  // A keyboard freshly plugged in (a previous one is unplugged first).
  void plugKeyboard() {
    detachKeyboard();
    bulk.reset();
    patchRules.reset();
    sys.reset();
    kbd.reset();
    kbd = std::make_unique<EmulatedKeyboard>(backend, portName());
    sys = std::make_unique<EmuSystem>(*kbd);
    patchRules = std::make_unique<EmuPatchRules>(*kbd);
    if (m_options.bulkSessions)
      bulk = std::make_unique<EmuBulk>(*kbd, *sys);
  }

  // A communicator of its own (not the process-wide one); its construction
  // searches for the keyboard.  Whether it found it.
  bool createCommunicator() {
    comm = std::make_unique<kiv::lorb::comm::KeyboardCommunicator>();
    return comm->isConnected();
  }

  // Undoes install() (nothing when not installed): the communicator first,
  // then the keyboard, taken off its port before its parts go, then the
  // process-wide settings and the backend (its delivery thread ends with
  // its last owner).
  void uninstall() {
    comm.reset();
    detachKeyboard();
    bulk.reset();
    patchRules.reset();
    sys.reset();
    kbd.reset();
    if (!m_installed)
      return;
    m_installed = false;
    kiv::platform::setMidiBackend(nullptr);
    kiv::lorb::comm::BaseKeyboardCommunicator::setDeviceHandlerSetup({});
    kiv::lorb::comm::CommTiming::resetDefaults();
    backend.reset();
  }

private:
  // Stops deliveries to the keyboard, waiting for one in progress, before
  // the parts that its handlers call go: a message still on its way must
  // not reach a deleted part.
  void detachKeyboard() {
    if (kbd && kbd->programOut())
      kbd->programOut()->setListener(nullptr);
  }

  Options m_options;
  bool m_installed = false;
};

} // namespace emu
} // namespace kiv
