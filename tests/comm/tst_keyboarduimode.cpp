// The process-wide communicator (created by whichever instance() comes
// first) and the keyboard UI-mode routines, against the emulated keyboard.

#include <QtTest>

#include <memory>

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/keyboarduimode.h"
#include "lb/source/midi/devicehandler.h"
#include "platform/virtualmidibackend.h"
#include "tests/emu/emufixture.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuSystem;
using Writes = QList<QPair<int, quint32>>;

Q_DECLARE_METATYPE(Writes)

namespace {
Writes w(std::initializer_list<QPair<int, quint32>> list) { return Writes(list); }
QPair<int, quint32> p(int id, quint32 v) { return qMakePair(id, v); }

// When no attempt succeeds there are four: the first sends six writes, the only ones to touch
// items 199 and 200, and attempts 2 to 4 send four each, so 6 + 3 * 4 = 18.
Writes fullRunWithoutSuccess() {
  Writes out = w({p(196, 0), p(199, 1), p(200, 0), p(198, 32), p(198, 32), p(198, 32)});
  for (int attempt = 2; attempt <= 4; ++attempt)
    out << p(196, 0) << p(198, 32) << p(198, 32) << p(198, 32);
  return out;
}
} // namespace

class TestKeyboardUiMode : public QObject {
  Q_OBJECT

private:
  kiv::emu::EmuFixture m_fx;

private slots:
  void initTestCase() {
    kiv::emu::EmuFixture::Options options;
    options.replyTimeoutMs = 200;
    m_fx.install(options);
  }

  // The tone editor's instance() made first still gives the full class, and
  // both calls give the same object, parented to the application.
  void firstInstanceIsFullCommunicator() {
    // Qt Test runs slots in declaration order, so this stays ahead of the tests below that call
    // comm::KeyboardCommunicator::instance(); otherwise theirs would be the earlier call.
    kiv::ted::comm::KeyboardCommunicatorTed *ted = kiv::ted::comm::KeyboardCommunicatorTed::instance();
    QVERIFY(ted);
    QVERIFY(qobject_cast<comm::KeyboardCommunicator *>(ted));
    QCOMPARE(static_cast<kiv::ted::comm::KeyboardCommunicatorTed *>(
                 comm::KeyboardCommunicator::instance()),
             ted);
    QCOMPARE(ted->parent(), QCoreApplication::instance());
    QVERIFY(ted->isConnected());
  }

  // eventsNeeded is how many writes to item 198 bring the emulated keyboard to mode 2; 0 leaves it
  // in startMode. With 3, the first attempt's events are just enough, so the second attempt writes
  // 196 again, finds mode 2 and stops after two reads. The silent row starts in mode 2 yet uses up
  // all four attempts, since a mode that cannot be read does not count as reached.
  void returnToMode2_data() {
    QTest::addColumn<int>("startMode");
    QTest::addColumn<int>("eventsNeeded");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("reads");
    QTest::addColumn<Writes>("writes");
    QTest::newRow("already in mode 2") << 2 << 0 << false << true << 1 << w({p(196, 0)});
    QTest::newRow("after the first events")
        << 0 << 3 << false << true << 2
        << w({p(196, 0), p(199, 1), p(200, 0), p(198, 32), p(198, 32), p(198, 32), p(196, 0)});
    QTest::newRow("never") << 1 << 0 << false << false << 4 << fullRunWithoutSuccess();
    QTest::newRow("no answer") << 2 << 0 << true << false << 4 << fullRunWithoutSuccess();
  }
  void returnToMode2() {
    QFETCH(int, startMode);
    QFETCH(int, eventsNeeded);
    QFETCH(bool, silent);
    QFETCH(bool, expected);
    QFETCH(int, reads);
    QFETCH(Writes, writes);
    m_fx.sys->setUimMode(startMode);
    m_fx.sys->setUimModeAfterEvents(eventsNeeded, 2);
    EmulatedKeyboard::Faults faults;
    faults.silent = silent;
    m_fx.kbd->setFaults(faults);
    // Cleared after the setup, so the lists hold just what the call and the flushing read below
    // cause.
    m_fx.sys->clearSystemWrites();
    m_fx.sys->clearSystemReads();

    QCOMPARE(gui::returnKeyboardToUimMode2(), expected);

    // The last events are not followed by a read; flush them with one.
    comm::KeyboardCommunicator::instance()->readParameter(0, 0, 0, 0, {}, 3);
    // Counting item 195 alone leaves out the flushing read, which asks for item 0.
    QCOMPARE(m_fx.sys->systemReads().count(195), reads);
    QCOMPARE(m_fx.sys->systemWrites(), writes);
    // Lets the keyboard answer again for traceWritesModeAndState(), which sets no faults itself.
    m_fx.kbd->setFaults(EmulatedKeyboard::Faults());
  }

  void traceWritesModeAndState() {
    m_fx.sys->setUimMode(2);
    m_fx.kbd->setValue(kiv::emu::ParameterKey::system(197), 5);
    m_fx.sys->clearSystemWrites();
    m_fx.sys->clearSystemReads();
    // Qt Test fails a test whose ignored message never arrives, so these lines also check that the
    // mode (2) and the value of item 197 (5) are printed.
    QTest::ignoreMessage(QtDebugMsg, "2");
    QTest::ignoreMessage(QtDebugMsg, "5");
    gui::traceUimModeAndSendEvent();
    comm::KeyboardCommunicator::instance()->readParameter(0, 0, 0, 0, {}, 3);
    QCOMPARE(m_fx.sys->systemWrites(), w({p(196, 0), p(199, 1), p(200, 0), p(198, 32)}));
    // The closing 0 is the flushing read, not part of the trace.
    QCOMPARE(m_fx.sys->systemReads(), QList<int>({195, 197, 0}));
  }
};

VQ_TEST_MAIN_CORE(TestKeyboardUiMode)
#include "tst_keyboarduimode.moc"
