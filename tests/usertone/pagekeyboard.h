#pragma once
// The emulated keyboard the user tone page tests drive the page against:
// fast communication timings, a preview player that plays nothing, the
// page's questions answered from a list, and a keyboard that reports the
// load of a converted tone.  Installed once per test program.

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "tests/emu/emuloadhandshake.h"
#include "tests/emu/emusystem.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/loadwaitlistens.h"

#include <QMessageBox>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace usertonetest {

class SilentPlayer : public kiv::ted::gui::PreviewPlayer {
public:
  bool isAvailable() const override { return true; }
  QMediaPlayer::State state() const override { return QMediaPlayer::StoppedState; }
  void play(const QUrl &) override {}
  void stop() override {}
  void clearMedia() override {}
};

class PageKeyboard {
public:
  std::shared_ptr<kiv::platform::VirtualMidiBackend> backend;
  std::unique_ptr<kiv::emu::EmulatedKeyboard> kbd;
  std::unique_ptr<kiv::emu::EmuSystem> sys;
  std::unique_ptr<kiv::emu::EmuLoadHandshake> hs;
  // The page's questions, and the answers given in turn (No once none is
  // left).
  QStringList questions;
  QList<QMessageBox::StandardButton> answers;

  // True when the page's communicator found the keyboard.
  bool install() {
    namespace CommTiming = kiv::lorb::comm::CommTiming;
    CommTiming::setSyncPollMs(1);
    CommTiming::setIdlePollMs(1);
    CommTiming::setReplyTimeoutMs(500);
    kiv::ted::gui::PreviewPlayer::setFactory([] { return std::make_unique<SilentPlayer>(); });
    kiv::ted::gui::ToneEditorWidgetForPublish::setAsker([this](QWidget *, const QString &text) {
      questions << text;
      return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
    });
    backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
    kiv::platform::setMidiBackend(backend);
    kbd.reset(new kiv::emu::EmulatedKeyboard(backend, QStringLiteral("QP-N")));
    sys.reset(new kiv::emu::EmuSystem(*kbd));
    hs.reset(new kiv::emu::EmuLoadHandshake(*kbd, *sys));
    return kiv::ted::comm::KeyboardCommunicatorTed::instance()->isConnected();
  }

  void uninstall() {
    kiv::ted::gui::PreviewPlayer::setFactory({});
    kiv::ted::gui::ToneEditorWidgetForPublish::setAsker({});
    delete kiv::lorb::comm::KeyboardCommunicator::instance();
    hs.reset();
    sys.reset();
    kbd.reset();
    kiv::platform::setMidiBackend(nullptr);
    kiv::lorb::comm::CommTiming::resetDefaults();
  }

  bool waitArmed(int waitMs);
};

// The page has told the keyboard to expect the file, and its load wait
// listens.
inline bool waitArmed(kiv::emu::EmuLoadHandshake &hs, int waitMs) {
  return kiv::emu::readyForLoad(hs, *kiv::ted::comm::KeyboardCommunicatorTed::instance(), waitMs);
}

inline bool PageKeyboard::waitArmed(int waitMs) { return usertonetest::waitArmed(*hs, waitMs); }

} // namespace usertonetest
