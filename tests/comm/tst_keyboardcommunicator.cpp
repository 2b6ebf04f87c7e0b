// The keyboard communicator against the emulated keyboard: queued writes,
// synchronous reads, identification reads, the bulk-session switch, the
// wait for the keyboard's load (and its cancel racing the load report),
// suspension, MIDI messages, the system-parameter commands, series end and
// reject, and shutdown.

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <ctime>
#include <memory>

#include "lb/source/comm/areadatacommand.h"
#include "lb/source/comm/categorymemorycommand.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/modelnamecommand.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/indevice.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/sysex/encoder.h"
#include "ted/comm/iprexecutecommand.h"
#include "ted/comm/ipsexecutecommand.h"
#include "platform/virtualmidibackend.h"
#include "tests/emu/emufixture.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"
#include "tests/emu/threadhold.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb::comm;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuSystem;
using kiv::emu::ParameterKey;
using kiv::lorb::sysex::BlockNumber;
using LoadResult = WaitLoadCompletedCommand::LoadResult;
using kiv::ted::comm::KeyboardCommunicatorTed;

namespace {

constexpr int ReplyTimeoutMs = 300;

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

qint64 processCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Receives finished(QString) of a model-name command on the GUI thread.
class NameReceiver : public QObject {
  Q_OBJECT
public:
  QStringList names;
  QList<QThread *> threads;
public slots:
  void nameSlot(QString name) {
    names << name;
    threads << QThread::currentThread();
  }
};

// Holds the communication thread while it is suspended.
class PausingCommand : public AbstractCommand {
  Q_OBJECT
public:
  PausingCommand() : AbstractCommand(nullptr) {}
  QSemaphore entered;
  QVariant result() override { return QVariant(); }

protected:
  void step() override {
    entered.release();
    while (isSuspended())
      QThread::msleep(5);
    finish();
  }
  bool clearQueueBeforeStart() const override { return false; }
};

} // namespace

class TestKeyboardCommunicator : public QObject {
  Q_OBJECT

private:
  kiv::emu::EmuFixture m_fx;

  // Messages the keyboard received whose command byte is `code`.
  QList<QByteArray> received(int code) const {
    QList<QByteArray> out;
    for (const QByteArray &m : m_fx.kbd->receivedMessages())
      if (m.size() > 6 && quint8(m.at(0)) == 0xF0 && quint8(m.at(5)) == code)
        out << m;
    return out;
  }

  // Waits until the communication thread runs a command of the given type.
  template <typename T> bool waitRunning(int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      if (qobject_cast<T *>(m_fx.comm->communicationThread()->currentCommand().data()))
        return true;
      QThread::msleep(2);
    }
    return false;
  }

  // Runs a command through the queue and waits for its result.
  QVariant runCommand(AbstractCommand *command, int priority = 3) {
    QVariant result;
    QSemaphore done;
    connect(command, qOverload<QVariant>(&AbstractCommand::finished), command,
            [&](const QVariant &v) {
              result = v;
              done.release();
            },
            Qt::DirectConnection);
    m_fx.comm->enqueue(CommandPtr(command), priority);
    if (!done.tryAcquire(1, 10000))
      qWarning("command did not finish");
    return result;
  }

private slots:
  void initTestCase() {
    kiv::emu::EmuFixture::Options options;
    options.replyTimeoutMs = ReplyTimeoutMs;
    m_fx.install(options);
    QVERIFY(m_fx.createCommunicator());
  }

  void cleanupTestCase() {
    m_fx.uninstall();
  }

  void init() {
    m_fx.kbd->setFaults(EmulatedKeyboard::Faults());
    m_fx.sys->setReadFilter({});
    if (!m_fx.comm->isConnected())
      QVERIFY(m_fx.comm->reconnect());
    m_fx.kbd->clearReceivedMessages();
    m_fx.sys->clearSystemWrites();
    m_fx.sys->clearSystemReads();
  }

  // Writes of one priority reach the keyboard in the order they were
  // queued, before a read queued after them.
  void writesArriveInOrderBeforeRead() {
    for (int v = 1; v <= 20; ++v)
      m_fx.comm->writeParameters(0, 199, v, 0, 0, BlockNumber(), 3);
    bool ok = false;
    QCOMPARE(m_fx.comm->readParameter(0, 199, 0, 0, BlockNumber(), 3, &ok), 20);
    QVERIFY(ok);
    QList<quint32> seen;
    for (const auto &w : m_fx.sys->systemWrites())
      if (w.first == 199)
        seen << w.second;
    QCOMPARE(seen.size(), 20);
    for (int i = 0; i < 20; ++i)
      QCOMPARE(int(seen.at(i)), i + 1);
  }

  void writeWithBlocksAndValues() {
    m_fx.comm->writeParametersToBlocks(5, 3, {11, 12}, 0, 7, BlockNumber{2}, 1);
    const ParameterKey key(5, 1, 7, 3, 0, {2});
    QTRY_COMPARE(m_fx.kbd->values(key, 2), QList<quint32>({11, 12}));
  }

  // A read with an answer gives the value; without one, 0 and ok false,
  // after the command has run (not at once).
  void readWithAndWithoutAnswer() {
    m_fx.kbd->setValue(ParameterKey::system(207), 0x1234);
    bool ok = false;
    QCOMPARE(m_fx.comm->readParameter(0, 207, 0, 0, BlockNumber(), 3, &ok), 0x1234);
    QVERIFY(ok);
    QCOMPARE(m_fx.comm->readWorkParameter(&ok, 0, 207), 0x1234);
    QVERIFY(ok);

    EmulatedKeyboard::Faults faults;
    faults.silent = true;
    m_fx.kbd->setFaults(faults);
    QElapsedTimer t;
    t.start();
    ok = true;
    QCOMPARE(m_fx.comm->readParameter(0, 207, 0, 0, BlockNumber(), 3, &ok), 0);
    QVERIFY(!ok);
    QVERIFY(t.elapsed() >= ReplyTimeoutMs);
    QVERIFY(m_fx.comm->readParameterValues(0, 0, 0, 7, 0, BlockNumber(), 3).isEmpty());
  }

  void readSeveralValues() {
    m_fx.kbd->setValues(ParameterKey(5, 1, 3, 10, 2), {7, 8, 9});
    const auto values = m_fx.comm->readParameterValues(5, 10, 2, 2, 3, BlockNumber(), 1);
    QCOMPARE(values, QVector<int>({7, 8, 9}));
  }

  // Faults of the answer: late, with another id, damaged.
  void readFaults_data() {
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("wrongId");
    QTest::addColumn<int>("drop");
    QTest::newRow("late reply") << ReplyTimeoutMs + 200 << false << 0;
    QTest::newRow("wrong id") << 0 << true << 0;
    QTest::newRow("dropped") << 0 << false << 1;
  }
  void readFaults() {
    QFETCH(int, delay);
    QFETCH(bool, wrongId);
    QFETCH(int, drop);
    m_fx.kbd->setValue(ParameterKey::system(207), 77);
    EmulatedKeyboard::Faults faults;
    faults.replyDelayMs = delay;
    faults.answerWrongParameter = wrongId;
    faults.dropReplies = drop;
    m_fx.kbd->setFaults(faults);
    bool ok = true;
    QElapsedTimer t;
    t.start();
    QCOMPARE(m_fx.comm->readParameter(0, 207, 0, 0, BlockNumber(), 3, &ok), 0);
    QVERIFY(!ok);
    QVERIFY(t.elapsed() >= ReplyTimeoutMs);
    QVERIFY(t.elapsed() < ReplyTimeoutMs + 1000);
    // A late reply stays in the receive queue; the next read empties the
    // queue first and gets its own answer.
    m_fx.kbd->setFaults(EmulatedKeyboard::Faults());
    if (delay)
      QTRY_COMPARE(m_fx.comm->deviceHandler()->inDevice()->queuedCount(), 1);
    QCOMPARE(m_fx.comm->readParameter(0, 207, 0, 0, BlockNumber(), 3, &ok), 77);
    QVERIFY(ok);
  }

  // An unrelated answer arriving before the reply is consumed; the match
  // is still accepted.
  void unrelatedMessageBeforeReply() {
    m_fx.kbd->setValue(ParameterKey::system(207), 5);
    EmuSystem *sys = m_fx.sys.get();
    m_fx.sys->setReadFilter([sys](int id, int) {
      if (id == 207)
        sys->sendNotice(206, 9);
      return true;
    });
    bool ok = false;
    QCOMPARE(m_fx.comm->readParameter(0, 207, 0, 0, BlockNumber(), 3, &ok), 5);
    QVERIFY(ok);
  }

  void modelName_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << QString("ABC") << QString("ABC");
    QTest::newRow("eight") << QString("QPN-7000") << QString("QPN-7000");
    QTest::newRow("blanks kept") << QString("QP-N    ") << QString("QP-N    ");
  }
  void modelName() {
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    m_fx.kbd->setModelName(stored);
    QCOMPARE(m_fx.comm->readModelNameSync(), expected);

    NameReceiver receiver;
    m_fx.comm->enqueueModelNameRead(&receiver, SLOT(nameSlot(QString)), Qt::QueuedConnection);
    QTRY_COMPARE(receiver.names, QStringList({expected}));
    QCOMPARE(receiver.threads.first(), QThread::currentThread());
  }

  void modelNameWithoutAnswer() {
    EmulatedKeyboard::Faults faults;
    faults.silent = true;
    m_fx.kbd->setFaults(faults);
    QCOMPARE(m_fx.comm->readModelNameSync(), QString());
    m_fx.comm->disconnectDevice();
    NameReceiver receiver;
    m_fx.comm->enqueueModelNameRead(&receiver, SLOT(nameSlot(QString)), Qt::QueuedConnection);
    QTRY_COMPARE(receiver.names, QStringList({QString()}));
  }

  void firmwareRevision_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<uint>("expected");
    QTest::newRow("000110") << QString("000110") << false << 110u;
    QTest::newRow("not a number") << QString("1A0000") << false << 0u;
    QTest::newRow("no reply") << QString("000110") << true << 0u;
  }
  void firmwareRevision() {
    QFETCH(QString, digits);
    QFETCH(bool, silent);
    QFETCH(uint, expected);
    m_fx.kbd->setFirmwareRevision(digits);
    EmulatedKeyboard::Faults faults;
    faults.silent = silent;
    m_fx.kbd->setFaults(faults);
    QCOMPARE(m_fx.comm->readFirmwareVersion(), unsigned(expected));
  }

  void bulkSessionEnabled_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("expected");
    QTest::newRow("enabled") << 1 << false << 0;
    QTest::newRow("two counts as enabled") << 2 << false << 0;
    QTest::newRow("disabled") << 0 << false << 12;
    QTest::newRow("no reply") << 1 << true << 1;
  }
  void bulkSessionEnabled() {
    QFETCH(int, value);
    QFETCH(bool, silent);
    QFETCH(int, expected);
    m_fx.sys->setBulkSessionEnabled(quint32(value));
    EmulatedKeyboard::Faults faults;
    faults.silent = silent;
    m_fx.kbd->setFaults(faults);
    QCOMPARE(m_fx.comm->checkBulkSessionEnabled(), expected);
    m_fx.sys->setBulkSessionEnabled(1);
  }

  // Suspended reads return at once without queueing; the revision read
  // passes.
  void suspension() {
    QCOMPARE(m_fx.comm->resume(), 0);
    QCOMPARE(m_fx.comm->resume(), 0);
    m_fx.comm->suspend();
    m_fx.comm->suspend();
    QCOMPARE(m_fx.comm->resume(), 1);
    QVERIFY(m_fx.comm->isSuspended());
    m_fx.kbd->clearReceivedMessages();
    bool ok = true;
    QCOMPARE(m_fx.comm->readParameter(0, 207, 0, 0, BlockNumber(), 3, &ok), 0);
    QVERIFY(!ok);
    QVERIFY(m_fx.comm->readParameterValues(0, 207, 0, 0, 0, BlockNumber(), 3).isEmpty());
    QCOMPARE(m_fx.comm->checkBulkSessionEnabled(), 1);
    QVERIFY(received(0).isEmpty());
    m_fx.kbd->setFirmwareRevision(QString("000120"));
    QCOMPARE(m_fx.comm->readFirmwareVersion(), 120u);
    QCOMPARE(m_fx.comm->resume(), 0);
    QVERIFY(!m_fx.comm->isSuspended());
  }

  void midiMessages_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("args");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cc clamped") << 0 << QList<int>{3, 200, -5, 64} << hex("b37f40");
    QTest::newRow("cc channel and value") << 0 << QList<int>{-1, 7, 300, 0} << hex("b0077f");
    QTest::newRow("pitch bend") << 1 << QList<int>{20, 64, 0} << hex("ef0040");
    QTest::newRow("pitch bend centre") << 1 << QList<int>{0, -1, 5} << hex("e00040");
    QTest::newRow("reset expression") << 2 << QList<int>{0, 11} << hex("b00b7f");
    QTest::newRow("reset damper") << 2 << QList<int>{1, 64} << hex("b14000");
    QTest::newRow("reset volume: nothing") << 2 << QList<int>{0, 7} << QByteArray();
    QTest::newRow("expression fallback") << 3 << QList<int>{2, -3} << hex("b20b7f");
    QTest::newRow("all sound off") << 4 << QList<int>{4} << hex("b47800");
  }
  void midiMessages() {
    QFETCH(int, kind);
    QFETCH(QList<int>, args);
    QFETCH(QByteArray, bytes);
    switch (kind) {
    case 0:
      m_fx.comm->sendControlChange(args[0], args[1], args[2], args[3]);
      break;
    case 1:
      m_fx.comm->sendPitchBend(args[0], args[1], args[2]);
      break;
    case 2:
      m_fx.comm->resetController(args[0], args[1]);
      break;
    case 3:
      m_fx.comm->sendExpression(args[0], args[1]);
      break;
    case 4:
      m_fx.comm->sendAllSoundOff(args[0]);
      break;
    }
    m_fx.comm->sendMidiMessage(hex("f8"));
    QVERIFY(m_fx.kbd->waitForReceived(bytes.isEmpty() ? 1 : 2));
    const QList<QByteArray> all = m_fx.kbd->receivedMessages();
    QCOMPARE(all.last(), hex("f8"));
    if (bytes.isEmpty())
      QCOMPARE(all.size(), 1);
    else
      QCOMPARE(all.first(), bytes);
  }

  // The keyboard's load notice ends the wait with Completed; other
  // messages before it are dropped.
  void loadNoticeEndsWait() {
    QSignalSpy spy(m_fx.comm.get(), &KeyboardCommunicatorTed::loadCompleted);
    m_fx.comm->enqueueWaitLoadCompleted();
    QVERIFY(waitRunning<WaitLoadCompletedCommand>());
    m_fx.sys->sendNotice(206, 2);   // another value
    m_fx.sys->sendNotice(207, 3);   // another parameter
    m_fx.kbd->reply(hex("f07d17027f0a000300" "00f7")); // an ACK-like message
    QTest::qWait(60);
    QCOMPARE(spy.count(), 0);
    m_fx.sys->loadToneFile(0xCAFE);
    QVERIFY(spy.wait(3000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<LoadResult>(), WaitLoadCompletedCommand::Completed);
    bool ok = false;
    QCOMPARE(m_fx.comm->readParameter(0, 207, 0, 0, BlockNumber(), 3, &ok), 0xCAFE);
  }

  // While nothing arrives the wait sleeps between its looks at the queue:
  // a 400 ms wait costs the process far less than 400 ms of CPU time.
  void loadWaitDoesNotSpin() {
    QSignalSpy spy(m_fx.comm.get(), &KeyboardCommunicatorTed::loadCompleted);
    m_fx.comm->enqueueWaitLoadCompleted();
    QVERIFY(waitRunning<WaitLoadCompletedCommand>());
    const qint64 before = processCpuMs();
    QThread::msleep(400);
    const qint64 used = processCpuMs() - before;
    QVERIFY2(used < 200, qPrintable(QString("%1 ms of CPU").arg(used)));
    m_fx.comm->cancelWaitLoadCompleted();
    QVERIFY(spy.wait(3000));
  }

  // Cancel while the wait runs: Canceled, once, on the GUI thread, within
  // a few milliseconds.
  void cancelRunningWait() {
    QSignalSpy spy(m_fx.comm.get(), &KeyboardCommunicatorTed::loadCompleted);
    QThread *thread = nullptr;
    connect(m_fx.comm.get(), &KeyboardCommunicatorTed::loadCompleted, this,
            [&thread] { thread = QThread::currentThread(); });
    m_fx.comm->enqueueWaitLoadCompleted();
    QVERIFY(waitRunning<WaitLoadCompletedCommand>());
    QElapsedTimer t;
    t.start();
    m_fx.comm->cancelWaitLoadCompleted();
    QVERIFY(spy.wait(3000));
    QVERIFY(t.elapsed() < 500);
    QTest::qWait(30);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<LoadResult>(), WaitLoadCompletedCommand::Canceled);
    QCOMPARE(thread, QThread::currentThread());
    disconnect(m_fx.comm.get(), &KeyboardCommunicatorTed::loadCompleted, this, nullptr);
  }

  // A wait canceled, and a new one armed before the first one's report is
  // delivered: each report names its own wait, and the new wait can still
  // be canceled.
  void reportsBelongToTheirWait() {
    QSignalSpy spy(m_fx.comm.get(), &KeyboardCommunicatorTed::loadCompleted);
    QList<quint64> reported;
    connect(m_fx.comm.get(), &KeyboardCommunicatorTed::loadCompleted, this,
            [&reported, this] { reported << m_fx.comm->reportedLoadWait(); });
    const quint64 first = m_fx.comm->enqueueWaitLoadCompleted();
    QVERIFY(waitRunning<WaitLoadCompletedCommand>());
    m_fx.comm->cancelWaitLoadCompleted();
    const quint64 second = m_fx.comm->enqueueWaitLoadCompleted();
    QVERIFY(second != first);
    QVERIFY(spy.wait(3000));
    QCOMPARE(reported, QList<quint64>{first});
    QVERIFY(waitRunning<WaitLoadCompletedCommand>());
    m_fx.comm->cancelWaitLoadCompleted();
    QVERIFY(spy.count() == 2 || spy.wait(3000));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).first().value<LoadResult>(), WaitLoadCompletedCommand::Canceled);
    QCOMPARE(reported, (QList<quint64>{first, second}));
    disconnect(m_fx.comm.get(), &KeyboardCommunicatorTed::loadCompleted, this, nullptr);
  }

  // A cancel as the load report ends the wait: the GUI thread cancels
  // without pause while the keyboard's report ends the wait and the
  // communication thread deletes the command, many rounds.  No cancel may
  // reach a command being deleted, and each wait reports once, either way.
  void cancelAsTheReportArrives() {
    for (int round = 0; round < 200; ++round) {
      QSignalSpy spy(m_fx.comm.get(), &KeyboardCommunicatorTed::loadCompleted);
      m_fx.comm->enqueueWaitLoadCompleted();
      QVERIFY(waitRunning<WaitLoadCompletedCommand>());
      m_fx.sys->loadToneFile(0xC0DE);
      QElapsedTimer t;
      t.start();
      while (spy.isEmpty() && t.elapsed() < 3000) {
        m_fx.comm->cancelWaitLoadCompleted();
        QCoreApplication::processEvents();
      }
      QCOMPARE(spy.count(), 1);
      QTest::qWait(1);
      QCOMPARE(spy.count(), 1);
      // When the cancel won, the keyboard's report may still be on its way
      // and would end the next round's wait as soon as it starts: a read
      // answered after the report makes sure it has arrived, and the next
      // wait drops it with the rest of the receive queue.
      bool ok = false;
      m_fx.comm->readParameter(0, 207, 0, 0, BlockNumber(), 3, &ok);
      QVERIFY(ok);
    }
  }

  // A wait canceled before the thread takes it still reports, code 5, and
  // never waits.
  void cancelQueuedWait() {
    auto *wait = new WaitLoadCompletedCommand(m_fx.comm->deviceHandler());
    CommandPtr pointer(wait);
    wait->cancel();
    QVariant result;
    QSignalSpy started(wait, &AbstractCommand::started);
    wait->execute();
    QCOMPARE(started.count(), 1);
    QCOMPARE(int(wait->errorCode()), 5);
    QCOMPARE(wait->result().value<LoadResult>(), WaitLoadCompletedCommand::Canceled);

    QSignalSpy spy(m_fx.comm.get(), &KeyboardCommunicatorTed::loadCompleted);
    kiv::emu::ThreadHold hold(*m_fx.comm);
    QVERIFY(hold.waitHolding());
    m_fx.comm->enqueueWaitLoadCompleted();
    m_fx.comm->cancelWaitLoadCompleted();
    hold.release();
    QVERIFY(spy.wait(3000));
    QCOMPARE(spy.first().first().value<LoadResult>(), WaitLoadCompletedCommand::Canceled);
  }

  // No device: the template ends the wait with code 1 and result Canceled;
  // devices lost between the template's test and the step give Failed.
  void waitWithoutDevice() {
    m_fx.comm->disconnectDevice();
    QSignalSpy spy(m_fx.comm.get(), &KeyboardCommunicatorTed::loadCompleted);
    m_fx.comm->enqueueWaitLoadCompleted();
    QVERIFY(spy.wait(3000));
    QCOMPARE(spy.first().first().value<LoadResult>(), WaitLoadCompletedCommand::Canceled);
  }

  // Every end a single-parameter command can reach: 0, 1 (no device, no
  // answer), 5 (canceled).
  void errorCodes_data() {
    QTest::addColumn<int>("situation");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("valuesExpected");
    QTest::newRow("answered") << 0 << 0 << true;
    QTest::newRow("no answer") << 1 << 1 << false;
    QTest::newRow("no device") << 2 << 1 << false;
    QTest::newRow("canceled") << 3 << 5 << false;
  }
  void errorCodes() {
    QFETCH(int, situation);
    QFETCH(int, code);
    QFETCH(bool, valuesExpected);
    if (situation == 1) {
      EmulatedKeyboard::Faults faults;
      faults.silent = true;
      m_fx.kbd->setFaults(faults);
    } else if (situation == 2) {
      m_fx.comm->disconnectDevice();
    }
    kiv::lorb::sysex::IPREncoder encoder(0, 3);
    encoder.setParameterId(207);
    auto *read = new kiv::ted::comm::IprExecuteCommand(m_fx.comm->deviceHandler(), encoder);
    QSignalSpy cancelRequested(read, &AbstractCommand::cancelRequested);
    if (situation == 3)
      read->cancel();
    const QVariant result = runCommand(read);
    QCOMPARE(result.value<kiv::ted::comm::IprExecuteCommandResult>().isEmpty(), !valuesExpected);
    QCOMPARE(cancelRequested.count(), code == 0 ? 0 : 1);
  }

  // A request the encoder refuses ends its command at once with code 1:
  // nothing goes out, and a read takes no stray parameter reply that
  // arrives meanwhile for its answer.
  void refusedRequestEndsAtOnce_data() {
    QTest::addColumn<bool>("read");
    QTest::newRow("read of more values than a reply holds") << true;
    QTest::newRow("write without a value") << false;
  }
  void refusedRequestEndsAtOnce() {
    QFETCH(bool, read);
    // A parameter reply that nobody asked for comes 50 ms from now.
    EmulatedKeyboard::Faults faults;
    faults.replyDelayMs = 50;
    m_fx.kbd->setFaults(faults);
    kiv::lorb::sysex::IPSEncoder stray(0, 3);
    stray.setParameterId(207);
    stray.setValue(0x55);
    m_fx.kbd->reply(stray.encoded());

    AbstractCommand *command = nullptr;
    if (read) {
      kiv::lorb::sysex::IPREncoder encoder(0, 3);
      encoder.setParameterId(207);
      encoder.setLength(4000);
      QVERIFY(encoder.encoded().isEmpty());
      command = new kiv::ted::comm::IprExecuteCommand(m_fx.comm->deviceHandler(), encoder);
    } else {
      kiv::lorb::sysex::IPSEncoder encoder(0, 3);
      encoder.setParameterId(207);
      QVERIFY(encoder.encoded().isEmpty());
      command = new kiv::ted::comm::IpsExecuteCommand(m_fx.comm->deviceHandler(), encoder);
    }
    QAtomicInt code(-1);
    connect(command, qOverload<QVariant>(&AbstractCommand::finished), command,
            [command, &code](const QVariant &) { code.storeRelease(int(command->errorCode())); },
            Qt::DirectConnection);
    const QVariant result = runCommand(command);
    QCOMPARE(code.loadAcquire(), 1);
    if (read)
      QVERIFY(result.value<kiv::ted::comm::IprExecuteCommandResult>().isEmpty());
    // Nothing reached the keyboard.
    QVERIFY(m_fx.kbd->receivedMessages().isEmpty());
    QTRY_COMPARE(m_fx.comm->deviceHandler()->inDevice()->queuedCount(), 1);
  }

  void areaData_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("shortName");
    QTest::addColumn<int>("code");
    QTest::newRow("empty area") << false << false << 0;
    QTest::newRow("with data") << true << false << 0;
    QTest::newRow("name read fails") << true << true << 1;
  }
  void areaData() {
    QFETCH(bool, present);
    QFETCH(bool, shortName);
    QFETCH(int, code);
    m_fx.sys->removeArea(35, 1, 4);
    if (present)
      m_fx.sys->setArea(35, 1, 4, 1234, QStringLiteral("My Phrase"));
    if (shortName)
      m_fx.sys->setReadFilter([](int id, int index) { return !(id == 177 && index == 8); });
    auto *command = new AreaDataCommand(m_fx.comm->deviceHandler());
    command->setCategory(35);
    command->setNumber(4);
    const AreaData data = runCommand(command).value<AreaData>();
    QCOMPARE(int(data.code), code);
    QCOMPARE(data.category, 35);
    QCOMPARE(data.number, 4);
    QCOMPARE(data.exists, present);
    QCOMPARE(data.name, present && !shortName ? QStringLiteral("My Phrase") : QString());
    QCOMPARE(data.size, present && !shortName ? 1234 : 0);
    // Selection order: memory, category, number.
    QList<int> selectors;
    for (const auto &w : m_fx.sys->systemWrites())
      selectors << w.first;
    QCOMPARE(selectors, QList<int>({168, 167, 169}));
    if (!present)
      QCOMPARE(m_fx.sys->systemReads(), QList<int>({175}));
  }

  void categoryMemory_data() {
    QTest::addColumn<qint64>("freeOverride");
    QTest::addColumn<int>("used");
    QTest::newRow("computed") << qint64(-1) << 3000;
    QTest::newRow("free above total") << qint64(12000) << -2000;
  }
  void categoryMemory() {
    QFETCH(qint64, freeOverride);
    QFETCH(int, used);
    m_fx.sys->setCategoryMemory(36, 10000);
    m_fx.sys->setArea(36, 1, 0, 1000, "a");
    m_fx.sys->setArea(36, 1, 1, 2000, "b");
    m_fx.sys->setFreeSizeOverride(36, freeOverride);
    auto *command = new CategoryMemoryCommand(m_fx.comm->deviceHandler(), 36);
    const auto result = runCommand(command).value<CategoryMemoryCommandResult>();
    QCOMPARE(int(result.code), 0);
    QCOMPARE(result.totalSize, 10000);
    QCOMPARE(result.usedSize, used);
    QCOMPARE(result.category, 36);
    m_fx.sys->setFreeSizeOverride(36, -1);

    m_fx.comm->disconnectDevice();
    auto *offline = new CategoryMemoryCommand(m_fx.comm->deviceHandler(), 36);
    QCOMPARE(int(runCommand(offline).value<CategoryMemoryCommandResult>().code), 1);
  }

  // EBS memory type chosen by category when 5, kept otherwise; reject is
  // EXI, a pause, RJC with memory type 1.
  void seriesEndAndReject() {
    int withUser = -1, withoutUser = -1;
    for (const auto &info : kiv::lorb::sysex::PS::allCategoryInfos()) {
      if (info.category > 64)
        continue;
      if (withUser < 0 && info.count[kiv::lorb::sysex::PS::USER] != 0)
        withUser = info.category;
      if (withoutUser < 0 && info.count[kiv::lorb::sysex::PS::USER] == 0)
        withoutUser = info.category;
    }
    QVERIFY(withUser >= 0 && withoutUser >= 0);
    m_fx.comm->enqueueMultipleBulkSendEnd(withUser, 3, 5);
    m_fx.comm->enqueueMultipleBulkSendEnd(withoutUser, 2, 5);
    m_fx.comm->enqueueMultipleBulkSendEnd(withUser, 1, 4);
    QVERIFY(m_fx.kbd->waitForReceived(3));
    const QList<QByteArray> ebs = received(14);
    QCOMPARE(ebs.size(), 3);
    QCOMPARE(ebs.at(0), kiv::lorb::sysex::EBSEncoder(withUser, 1, 3).encoded());
    QCOMPARE(ebs.at(1), kiv::lorb::sysex::EBSEncoder(withoutUser, 3, 2).encoded());
    QCOMPARE(ebs.at(2), kiv::lorb::sysex::EBSEncoder(withUser, 4, 1).encoded());

    m_fx.kbd->clearReceivedMessages();
    QVERIFY(m_fx.comm->enqueueReject(65, 0));
    QElapsedTimer t;
    t.start();
    QVERIFY(m_fx.kbd->waitForReceived(1));
    QVERIFY(m_fx.kbd->waitForReceived(2));
    QVERIFY(t.elapsed() >= 90);
    const QList<QByteArray> all = m_fx.kbd->receivedMessages();
    QCOMPARE(all.at(0), kiv::lorb::sysex::EXIEncoder().encoded());
    QCOMPARE(all.at(1), kiv::lorb::sysex::RJCEncoder(65, 1, 0).encoded());

    m_fx.comm->disconnectDevice();
    QVERIFY(m_fx.comm->enqueueReject(3, 1));
  }

  // Priority 0 runs before writes already queued at 3.
  void seriesEndOvertakesQueuedWrites() {
    kiv::emu::ThreadHold hold(*m_fx.comm);
    QVERIFY(hold.waitHolding());
    m_fx.comm->writeParameters(0, 201, 1, 0, 0, BlockNumber(), 3);
    m_fx.comm->enqueueMultipleBulkSendEnd(35, 0, 1);
    hold.release();
    QVERIFY(m_fx.kbd->waitForReceived(2));
    const QList<QByteArray> all = m_fx.kbd->receivedMessages();
    QCOMPARE(quint8(all.at(0).at(5)), quint8(14));
    QCOMPARE(quint8(all.at(1).at(5)), quint8(1));
  }

  // The destructor ends a running load wait and a suspended command, and
  // does not hang.
  void destructorDoesNotHang_data() {
    QTest::addColumn<bool>("suspended");
    QTest::addColumn<bool>("directWait");
    QTest::newRow("load wait") << false << false;
    QTest::newRow("suspended command") << true << false;
    // A load wait queued without the communicator's cancel signal.
    QTest::newRow("load wait queued directly") << false << true;
  }
  void destructorDoesNotHang() {
    QFETCH(bool, suspended);
    QFETCH(bool, directWait);
    auto comm = std::make_unique<KeyboardCommunicatorTed>();
    QVERIFY(comm->isConnected());
    PausingCommand *pausing = nullptr;
    if (suspended) {
      pausing = new PausingCommand;
      pausing->setSuspended(true);
      CommandPtr p(pausing);
      comm->enqueue(p, 3);
      QVERIFY(pausing->entered.tryAcquire(1, 3000));
    } else {
      if (directWait)
        comm->enqueue(CommandPtr(new WaitLoadCompletedCommand(comm->deviceHandler())), 3);
      else
        comm->enqueueWaitLoadCompleted();
      QElapsedTimer t;
      t.start();
      while (!comm->communicationThread()->currentCommand() && t.elapsed() < 3000)
        QThread::msleep(2);
      QVERIFY(comm->communicationThread()->currentCommand());
    }
    comm->enqueueWait(5000, 4);
    QElapsedTimer t;
    t.start();
    comm.reset();
    QVERIFY(t.elapsed() < 2000);
  }
};

VQ_TEST_MAIN_CORE(TestKeyboardCommunicator)
#include "tst_keyboardcommunicator.moc"
