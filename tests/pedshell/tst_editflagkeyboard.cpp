// A change on the start page's editor tells the keyboard that the tone was
// edited: SYSTEM_UIM_TONE_EDIT_FLAG of part 0 becomes 1 on the emulated
// keyboard, next to the changed parameter itself.

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/keyboardinfo.h"
#include "ped/gui/parametereditorrootwidget.h"
#include "platform/midibackend.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"

using namespace fwtest;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuSystem;
using kiv::emu::ParameterKey;
using kiv::lorb::data::KeyboardInfo;
using kiv::ped::gui::ParameterEditorRootWidget;

// One emulated keyboard lives through the whole run. The test edits a part in a real shell editor
// and reads the outcome from the keyboard's stored parameters, so shell, communicator and virtual
// MIDI backend are all exercised together.
class TestEditFlagKeyboard : public QObject {
  Q_OBJECT
  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  // m_sys is built on a reference to this object, so cleanupTestCase resets m_sys first.
  std::unique_ptr<EmulatedKeyboard> m_kbd;
  std::unique_ptr<EmuSystem> m_sys;

private slots:
  void initTestCase() {
    kiv::lorb::comm::CommTiming::setSyncPollMs(1);
    kiv::lorb::comm::CommTiming::setIdlePollMs(1);
    m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
    kiv::platform::setMidiBackend(m_backend);
    m_kbd.reset(new EmulatedKeyboard(m_backend, QStringLiteral("QP-N")));
    m_sys.reset(new EmuSystem(*m_kbd));
    QVERIFY(kiv::ted::comm::KeyboardCommunicatorTed::instance()->isConnected());
  }

  void cleanupTestCase() {
    // The factory lambda captures a local of the test by reference; clearing it keeps a later
    // shell from calling into a finished stack frame.
    ParameterEditorRootWidget::setEditorFactory({});
    // The communicator goes while the emulated keyboard and the backend it talks through still
    // exist.
    delete kiv::lorb::comm::KeyboardCommunicator::instance();
    m_sys.reset();
    m_kbd.reset();
    kiv::platform::setMidiBackend(nullptr);
    kiv::lorb::comm::CommTiming::resetDefaults();
    KeyboardInfo::current = nullptr;
  }

  void editReachesTheKeyboardWithTheEditFlag() {
    // The keyboard's firmware revision (0x8AC0) is that of a model with
    // edit flags.
    KeyboardInfo::current = KeyboardInfo::find(QStringLiteral("RT-9K"), 0x8AC0);
    QVERIFY(KeyboardInfo::current.load() && KeyboardInfo::current.load()->hasEditFlags());
    TestNumberPart *part = nullptr;
    ParameterEditorRootWidget::setEditorFactory([&part] {
      auto *editor = new TestEditor(PS::TONE);
      editor->setup = [&part](TestEditor *e) {
        part = new TestNumberPart(e);
        e->registerParts(part, 3, BN(), 0);
      };
      return editor;
    });
    ParameterEditorRootWidget root;
    root.initializeEditors();
    // part is filled only by the setup callback, so this also shows that start-up ran the
    // factory's editor.
    QVERIFY(part);
    // Start-up alone must not write the flag; otherwise the later check would not prove that the
    // edit caused it.
    QVERIFY(!m_kbd->hasValue(ParameterKey::system(203, 0)));
    part->setValue(55);
    // The write arrives asynchronously, hence the polling.
    QTRY_VERIFY(m_kbd->hasValue(ParameterKey::system(203, 0)));
    QCOMPARE(m_kbd->value(ParameterKey::system(203, 0)), 1u);
    QTRY_COMPARE(m_kbd->value(ParameterKey(PS::TONE, PS::WORK, 0, 3, 0)), 55u);
    // The index of item 203 is the part: an edit of part 0 leaves part 1 unwritten.
    QVERIFY(!m_kbd->hasValue(ParameterKey::system(203, 1)));
  }
};

VQ_TEST_MAIN(TestEditFlagKeyboard)
#include "tst_editflagkeyboard.moc"
