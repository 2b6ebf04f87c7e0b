// The command template, the priority queue, the communication thread and
// the cancel relay, with scripted commands (no keyboard).

#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "lb/source/comm/abstractcommand.h"
#include "lb/source/comm/basekeyboardcommunicator.h"
#include "lb/source/comm/commandqueue.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/complexcommand.h"
#include "lb/source/comm/individualparametercommand.h"
#include "lb/source/midi/devicehandler.h"
#include "platform/virtualmidibackend.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/midi/sysex/encoder.h"
#include "ted/comm/iprexecutecommand.h"
#include "ted/comm/ipsexecutecommand.h"
#include "ted/comm/midioutcommand.h"
#include "ted/comm/waitcommand.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb::comm;

namespace {

// Thread-safe record of what the commands did.
class Log {
public:
  void add(const QString &s) {
    QMutexLocker lock(&m_mutex);
    m_lines << s;
  }
  QStringList lines() const {
    QMutexLocker lock(&m_mutex);
    return m_lines;
  }

private:
  mutable QMutex m_mutex;
  QStringList m_lines;
};

class ProbeCommand : public AbstractCommand {
  Q_OBJECT
public:
  ProbeCommand(const QString &name, Log *log, kiv::lorb::midi::DeviceHandler *dh = nullptr)
      : AbstractCommand(dh), m_name(name), m_log(log) {
    connect(this, &AbstractCommand::started, this, [this] { m_log->add(m_name + ":started"); },
            Qt::DirectConnection);
    connect(this, qOverload<QString>(&AbstractCommand::finished), this,
            [this](const QString &s) { m_log->add(m_name + ":finished(QString " + s + ")"); },
            Qt::DirectConnection);
    connect(this, qOverload<QVariant>(&AbstractCommand::finished), this,
            [this](const QVariant &) { m_log->add(m_name + ":finished"); }, Qt::DirectConnection);
  }
  ~ProbeCommand() override { m_log->add(m_name + ":deleted"); }

  std::function<void(ProbeCommand *)> onStep;
  QVariant value;
  int steps = 0;

  QVariant result() override { return value; }
  using AbstractCommand::finish;

protected:
  void step() override {
    ++steps;
    m_log->add(m_name + ":step");
    if (onStep)
      onStep(this);
    else
      finish();
  }
  bool clearQueueBeforeStart() const override { return false; }

private:
  QString m_name;
  Log *m_log;
};

// A command that holds the thread until the test opens its gate.
ProbeCommand *gateCommand(const QString &name, Log *log, QSemaphore *entered, QSemaphore *gate) {
  auto *c = new ProbeCommand(name, log);
  c->onStep = [entered, gate](ProbeCommand *self) {
    entered->release();
    gate->acquire();
    self->finish();
  };
  return c;
}

int indexOf(const QStringList &lines, const QString &s) { return lines.indexOf(s); }

// A command whose cancel() takes its time: it tells the test when it is in
// there and returns when the test lets it.  After the wait it touches only
// what it copied before, so a command deleted meanwhile shows in the log
// without a crash.
class SlowCancelCommand : public ProbeCommand {
  Q_OBJECT
public:
  SlowCancelCommand(const QString &name, Log *log, QSemaphore *inCancel, QSemaphore *leave)
      : ProbeCommand(name, log), m_name(name), m_log(log), m_in(inCancel), m_leave(leave) {}

public slots:
  void cancel() override {
    AbstractCommand::cancel();
    Log *log = m_log;
    const QString name = m_name;
    QSemaphore *leave = m_leave;
    m_in->release();
    leave->tryAcquire(1, 3000);
    log->add(name + ":cancel returned");
  }

private:
  QString m_name;
  Log *m_log;
  QSemaphore *m_in;
  QSemaphore *m_leave;
};

} // namespace

class TestCommandThread : public QObject {
  Q_OBJECT

private:
  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  std::unique_ptr<BaseKeyboardCommunicator> m_comm;

  bool waitFor(const Log &log, const QString &line, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      if (log.lines().contains(line))
        return true;
      QThread::msleep(2);
    }
    return false;
  }

private slots:
  void initTestCase() {
    m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
    kiv::platform::setMidiBackend(m_backend);
    m_comm = std::make_unique<BaseKeyboardCommunicator>();
    QVERIFY(!m_comm->isConnected());
  }

  void cleanupTestCase() {
    m_comm.reset();
    kiv::platform::setMidiBackend(nullptr);
  }

  // Priority 0 is served first, first in first out within one priority.
  void priorityOrderAndFifo() {
    Log log;
    QSemaphore entered, gate;
    m_comm->enqueue(CommandPtr(gateCommand("gate", &log, &entered, &gate)), 3);
    QVERIFY(entered.tryAcquire(1, 3000));
    const QList<QPair<QString, int>> order = {{"a3", 3}, {"b3", 3}, {"c0", 0}, {"d4", 4},
                                              {"e1", 1}, {"f3", 3}, {"g0", 0}};
    for (const auto &o : order)
      QVERIFY(m_comm->enqueue(CommandPtr(new ProbeCommand(o.first, &log)), o.second));
    QCOMPARE(m_comm->queue().firstNonEmptyPriority(), 0);
    gate.release();
    QVERIFY(waitFor(log, "d4:deleted"));
    QStringList steps;
    for (const QString &l : log.lines())
      if (l.endsWith(":step"))
        steps << l.section(':', 0, 0);
    QCOMPARE(steps, QStringList({"gate", "c0", "g0", "e1", "a3", "b3", "f3", "d4"}));
  }

  // clearAll drops the queued commands without a signal and never touches
  // the running one.
  void clearAllLeavesRunningCommand() {
    Log log;
    QSemaphore entered, gate;
    m_comm->enqueue(CommandPtr(gateCommand("run", &log, &entered, &gate)), 3);
    QVERIFY(entered.tryAcquire(1, 3000));
    for (int p = 0; p < 5; ++p)
      m_comm->enqueue(CommandPtr(new ProbeCommand(QString("q%1").arg(p), &log)), p);
    m_comm->queue().clearAll();
    QCOMPARE(m_comm->queue().totalCount(), 0);
    gate.release();
    QVERIFY(waitFor(log, "run:deleted"));
    const QStringList lines = log.lines();
    for (int p = 0; p < 5; ++p) {
      QVERIFY(lines.contains(QString("q%1:deleted").arg(p)));
      QVERIFY(!lines.contains(QString("q%1:started").arg(p)));
      QVERIFY(!lines.contains(QString("q%1:finished").arg(p)));
    }
    QVERIFY(lines.contains("run:finished"));
    QVERIFY(indexOf(lines, "q0:deleted") < indexOf(lines, "run:finished"));
  }

  void clearOnePriority() {
    Log log; // outlives the queue, whose commands log their deletion
    CommandQueue queue;
    for (int p = 0; p < 5; ++p)
      queue.enqueue(CommandPtr(new ProbeCommand(QString::number(p), &log)), p);
    queue.clear(3);
    QCOMPARE(queue.count(3), 0);
    for (int p : {0, 1, 2, 4})
      QCOMPARE(queue.count(p), 1);
    queue.clear(7);
    QCOMPARE(queue.totalCount(), 4);
    QVERIFY(log.lines().contains("3:deleted"));
  }

  // A caller takes back only the commands it picks; the others keep their
  // order, and other priorities are untouched.
  void removeSomeOfOnePriority() {
    Log log;
    CommandQueue queue;
    QList<CommandPtr> mine;
    for (const char *name : {"a", "mine1", "b", "mine2", "c"}) {
      CommandPtr c(new ProbeCommand(name, &log));
      c->setObjectName(name);
      if (QByteArray(name).startsWith("mine"))
        mine << c;
      queue.enqueue(c, 3);
    }
    CommandPtr other(new ProbeCommand("other", &log));
    other->setObjectName("other");
    queue.enqueue(other, 4);
    other.reset();
    const auto isMine = [&mine](const CommandPtr &c) { return mine.contains(c); };
    QCOMPARE(queue.removeIf(3, isMine), 2);
    QCOMPARE(queue.removeIf(9, isMine), 0);
    mine.clear();
    QVERIFY(log.lines().contains("mine1:deleted"));
    QVERIFY(log.lines().contains("mine2:deleted"));
    QCOMPARE(queue.count(3), 3);
    QCOMPARE(queue.count(4), 1);
    QStringList order;
    while (CommandPtr c = queue.takeNext())
      order << c->objectName();
    QCOMPARE(order, QStringList({"a", "b", "c", "other"}));
  }

  void enqueueRefusesBadPriority_data() {
    QTest::addColumn<int>("priority");
    QTest::newRow("5") << 5;
    QTest::newRow("-1") << -1;
  }
  void enqueueRefusesBadPriority() {
    QFETCH(int, priority);
    Log log; // outlives the queue, whose commands log their deletion
    CommandQueue queue;
    QVERIFY(!queue.enqueue(CommandPtr(new ProbeCommand("bad", &log)), priority));
    QCOMPARE(log.lines(), QStringList({"bad:deleted"}));
    QCOMPARE(queue.firstNonEmptyPriority(), -1);
    QVERIFY(queue.enqueue(CommandPtr(new ProbeCommand("good", &log)), 3));
    QCOMPARE(queue.firstNonEmptyPriority(), 3);
    QVERIFY(queue.takeNext());
    QVERIFY(!queue.takeNext());
  }

  // A text result gives finished(QString) before finished(QVariant).
  void textResultSignalOrder() {
    Log log;
    auto *c = new ProbeCommand("t", &log);
    c->value = QStringLiteral("ABC");
    CommandPtr p(c);
    c->execute();
    QCOMPARE(log.lines(), QStringList({"t:started", "t:step", "t:finished(QString ABC)",
                                       "t:finished"}));
    auto *n = new ProbeCommand("n", &log);
    n->value = 7;
    CommandPtr q(n);
    n->execute();
    QVERIFY(!log.lines().contains("n:finished(QString 7)"));
    QVERIFY(log.lines().contains("n:finished"));
  }

  // Canceled while queued: the template still runs, without a step.
  void canceledWhileQueued() {
    Log log;
    auto *c = new ProbeCommand("c", &log);
    CommandPtr p(c);
    QSignalSpy finished(c, SIGNAL(finished(QVariant)));
    c->cancel();
    c->execute();
    QCOMPARE(c->steps, 0);
    QCOMPARE(int(c->errorCode()), 5);
    QCOMPARE(finished.count(), 1);
    QVERIFY(log.lines().contains("c:started"));
  }

  // A command with a device handler but no open devices ends with code 1
  // before its first step and still reports; one without handler runs.
  void noDeviceGivesCode1() {
    Log log;
    auto *c = new ProbeCommand("d", &log, m_comm->deviceHandler());
    CommandPtr p(c);
    QSignalSpy cancelRequested(c, SIGNAL(cancelRequested()));
    c->execute();
    QCOMPARE(c->steps, 0);
    QCOMPARE(int(c->errorCode()), 1);
    QCOMPARE(cancelRequested.count(), 1);
    QVERIFY(log.lines().contains("d:started"));
    QVERIFY(log.lines().contains("d:finished"));

    auto *free = new ProbeCommand("free", &log);
    CommandPtr q(free);
    free->execute();
    QCOMPARE(free->steps, 1);
    QCOMPARE(int(free->errorCode()), 0);
  }

  // A failing command keeps its own code; the relay cancels the others.
  void cancelRelay() {
    Log log;
    QSemaphore entered, gate;
    m_comm->enqueue(CommandPtr(gateCommand("hold", &log, &entered, &gate)), 3);
    QVERIFY(entered.tryAcquire(1, 3000));

    auto *failing = new ProbeCommand("fail", &log);
    failing->onStep = [](ProbeCommand *self) {
      self->setErrorCode(4);
      self->finish();
    };
    auto *other1 = new ProbeCommand("o1", &log);
    auto *other2 = new ProbeCommand("o2", &log);
    QList<QVariant> codes;
    QMutex codesMutex;
    QSignalSpy cancelRequested(failing, SIGNAL(cancelRequested()));
    QAtomicInt failingCode(-1), o1Code(-1), o2Code(-1);
    const CommandPtr failingPtr(failing), other1Ptr(other1), other2Ptr(other2);
    for (auto pair : {qMakePair(failing, &failingCode), qMakePair(other1, &o1Code),
                      qMakePair(other2, &o2Code)}) {
      ProbeCommand *cmd = pair.first;
      QAtomicInt *code = pair.second;
      connect(cmd, qOverload<QVariant>(&AbstractCommand::finished), cmd,
              [cmd, code](const QVariant &) { code->storeRelease(int(cmd->errorCode())); },
              Qt::DirectConnection);
    }
    for (const CommandPtr &wired : {failingPtr, other1Ptr, other2Ptr})
      m_comm->connectCancel(wired);
    m_comm->enqueue(failingPtr, 3);
    m_comm->enqueue(other1Ptr, 3);
    m_comm->enqueue(other2Ptr, 4);
    gate.release();
    QVERIFY(waitFor(log, "o2:finished"));
    QCOMPARE(failingCode.loadAcquire(), 4);
    QCOMPARE(o1Code.loadAcquire(), 5);
    QCOMPARE(o2Code.loadAcquire(), 5);
    QCOMPARE(cancelRequested.count(), 1);
    QVERIFY(!log.lines().contains("o1:step"));
    QVERIFY(!log.lines().contains("o2:step"));
  }

  // Named transfers that the keyboard's absence ends are told to the
  // message service, which names them in its "Communication Error" box: the
  // one that could not reach the keyboard (code 1, or 4 after repeated
  // handshakes), those the relay canceled because of it, and those a
  // reconnection drops from the queue.  Nothing is told for a failure of
  // another kind, for the user's cancel, or for unnamed work.
  void lostTransfersAreTold_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("named");
    const QStringList both{QStringLiteral("Sending \"A\" to Phrase 001"),
                           QStringLiteral("Receiving from Phrase Area 003")};
    QTest::newRow("keyboard not reached") << "code 1" << both;
    QTest::newRow("handshake failed") << "code 4" << both;
    QTest::newRow("file format") << "code 3" << QStringList();
    QTest::newRow("user's cancel") << "cancel" << QStringList();
    QTest::newRow("dropped by a reconnection") << "reconnect" << both;
    QTest::newRow("dropped after the user's cancel") << "cancel, reconnect" << QStringList{both.first()};
  }
  void lostTransfersAreTold() {
    QFETCH(QString, end);
    QFETCH(QStringList, named);
    using kiv::lorb::gui::MessageDialog;
    auto boxes = std::make_shared<kiv::lorb::gui::RecordingMessagePresenter>();
    MessageDialog::createInstance();
    MessageDialog::setPresenter(boxes);
    MessageDialog::setEnabled(true);
    const auto restore = qScopeGuard([] {
      QCoreApplication::sendPostedEvents();
      MessageDialog::setEnabled(false);
      MessageDialog::setPresenter(nullptr);
    });
    Log log;
    QSemaphore entered, gate;
    m_comm->enqueue(CommandPtr(gateCommand("hold", &log, &entered, &gate)), 3);
    QVERIFY(entered.tryAcquire(1, 3000));
    auto *first = new ProbeCommand("a", &log);
    first->setTransferName(QStringLiteral("Sending \"A\" to Phrase 001"));
    if (end.startsWith(QLatin1String("code "))) {
      const int code = end.mid(5).toInt();
      first->onStep = [code](ProbeCommand *self) {
        self->setErrorCode(code);
        self->finish();
      };
    }
    auto *second = new ProbeCommand("b", &log);
    second->setTransferName(QStringLiteral("Receiving from Phrase Area 003"));
    auto *unnamed = new ProbeCommand("c", &log);
    for (AbstractCommand *command : QList<AbstractCommand *>{first, second, unnamed}) {
      const CommandPtr pointer(command);
      m_comm->connectCancel(pointer);
      m_comm->enqueue(pointer, 3);
    }
    if (end.contains(QLatin1String("cancel")))
      second->cancel();
    if (end.contains(QLatin1String("reconnect"))) {
      m_comm->reconnect();
      QCOMPARE(m_comm->queue().totalCount(), 0);
    }
    gate.release();
    QVERIFY(waitFor(log, "hold:deleted"));
    QVERIFY(waitFor(log, "a:deleted") && waitFor(log, "b:deleted") && waitFor(log, "c:deleted"));
    // The results reach this thread, and the box is asked for after them.
    for (int hop = 0; hop < 3; ++hop)
      QCoreApplication::sendPostedEvents();
    // All were told before the box opened: one box names them all.
    QCOMPARE(boxes->shown.size(), named.isEmpty() ? 0 : 1);
    QStringList told;
    for (const auto &box : boxes->shown) {
      QStringList lines = box.text.split(QLatin1Char('\n'));
      QCOMPARE(lines.takeFirst(), QStringLiteral("Communication Error"));
      told << lines;
    }
    QCOMPARE(told, named);
  }

  // The relay cancels a queued command while this thread clears the queue:
  // the command goes only after its cancel() has returned.
  void clearDuringCancelRelay() {
    Log log;
    QSemaphore entered, gate, inCancel, leaveCancel;
    m_comm->enqueue(CommandPtr(gateCommand("hold", &log, &entered, &gate)), 3);
    QVERIFY(entered.tryAcquire(1, 3000));

    CommandPtr failing(new ProbeCommand("fail", &log));
    static_cast<ProbeCommand *>(failing.data())->onStep = [](ProbeCommand *self) {
      self->setErrorCode(4);
      self->finish();
    };
    CommandPtr slow(new SlowCancelCommand("slow", &log, &inCancel, &leaveCancel));
    m_comm->connectCancel(failing);
    m_comm->connectCancel(slow);
    m_comm->enqueue(failing, 3);
    m_comm->enqueue(slow, 4);
    failing.reset();
    slow.reset();
    gate.release();
    // The relay is inside the queued command's cancel(); the page changes.
    QVERIFY(inCancel.tryAcquire(1, 3000));
    m_comm->queue().clearAll();
    leaveCancel.release();
    QVERIFY(waitFor(log, "slow:cancel returned"));
    QVERIFY(waitFor(log, "slow:deleted"));
    const QStringList lines = log.lines();
    QVERIFY2(indexOf(lines, "slow:cancel returned") < indexOf(lines, "slow:deleted"),
             qPrintable(lines.join(", ")));
    QVERIFY(!lines.contains("slow:step"));
  }

  // A running command sees suspend, resume and cancel set from this thread.
  void suspendResumeAndCancelRunning() {
    Log log;
    std::atomic<int> workSteps{0};
    std::atomic<bool> paused{false};
    auto *c = new ProbeCommand("long", &log);
    c->onStep = [&](ProbeCommand *self) {
      if (self->isCanceled()) {
        self->finish();
        return;
      }
      paused = self->isSuspended();
      if (!paused)
        ++workSteps;
      QThread::msleep(2);
    };
    QAtomicInt code(-1);
    connect(c, qOverload<QVariant>(&AbstractCommand::finished), c,
            [c, &code](const QVariant &) { code.storeRelease(int(c->errorCode())); },
            Qt::DirectConnection);
    m_comm->enqueue(CommandPtr(c), 4);
    QTRY_VERIFY(workSteps > 3);
    c->setSuspended(true);
    QTRY_VERIFY(paused.load());
    const int frozen = workSteps;
    QTest::qWait(30);
    QCOMPARE(workSteps.load(), frozen);
    c->setSuspended(false);
    QTRY_VERIFY(workSteps > frozen);
    c->cancel();
    QVERIFY(waitFor(log, "long:deleted"));
    QCOMPARE(code.loadAcquire(), 5);
  }

  void cancelAfterFailureGivesCode5() {
    Log log;
    auto *c = new ProbeCommand("f", &log);
    CommandPtr p(c);
    c->onStep = [](ProbeCommand *self) {
      self->setErrorCode(1);
      self->finish();
    };
    c->execute();
    QCOMPARE(int(c->errorCode()), 1);
    c->cancel();
    QCOMPARE(int(c->errorCode()), 5);
    QVERIFY(c->isCanceled());
    c->cancel();
    QCOMPARE(int(c->errorCode()), 5);
  }

  // The sub-commands report inside the complex command's own signals.
  void complexCommand() {
    Log log;
    auto *complex = new ComplexCommand;
    CommandPtr p(complex);
    auto *a = new ProbeCommand("a", &log);
    a->value = 1;
    auto *b = new ProbeCommand("b", &log);
    b->value = 2;
    complex->addCommand(a);
    complex->addCommand(b);
    connect(complex, &AbstractCommand::started, this, [&log] { log.add("complex:started"); },
            Qt::DirectConnection);
    QVariant result;
    connect(complex, qOverload<QVariant>(&AbstractCommand::finished), this,
            [&log, &result](const QVariant &v) {
              log.add("complex:finished");
              result = v;
            },
            Qt::DirectConnection);
    complex->execute();
    QCOMPARE(log.lines(), QStringList({"complex:started", "a:started", "a:step", "a:finished",
                                       "b:started", "b:step", "b:finished", "complex:finished"}));
    QCOMPARE(result.toList(), QVariantList({1, 2}));
    QCOMPARE(a->parent(), complex);
  }

  // A wait holds the thread for its time even without a keyboard.
  void waitCommandWithoutKeyboard() {
    auto *wait = new kiv::ted::comm::WaitCommand(120);
    CommandPtr p(wait);
    QElapsedTimer t;
    t.start();
    wait->execute();
    QVERIFY(t.elapsed() >= 115);
    QCOMPARE(int(wait->errorCode()), 0);
  }

  // Texts read one character code per element end at the first 0.
  void intListToText_data() {
    QTest::addColumn<QVector<int>>("codes");
    QTest::addColumn<QString>("text");
    QTest::newRow("stops at 0") << QVector<int>{65, 66, 0, 67} << QString("AB");
    QTest::newRow("empty") << QVector<int>{} << QString();
    QTest::newRow("no 0") << QVector<int>{0x51, 0x50, 0x2D, 0x4E} << QString("QP-N");
    QTest::newRow("leading 0") << QVector<int>{0, 65} << QString();
  }
  void intListToText() {
    QFETCH(QVector<int>, codes);
    QFETCH(QString, text);
    QCOMPARE(intListToString(codes), text);
  }

  // Stopping the thread between two commands leaves the queued ones alone
  // until the thread object goes.
  void stopBetweenCommands() {
    Log log;
    QSemaphore entered, gate;
    auto thread = std::make_unique<CommunicationThread>();
    thread->start();
    thread->queue().enqueue(CommandPtr(gateCommand("first", &log, &entered, &gate)), 3);
    QVERIFY(entered.tryAcquire(1, 3000));
    thread->queue().enqueue(CommandPtr(new ProbeCommand("second", &log)), 3);
    QVERIFY(thread->currentCommand());
    thread->requestStop();
    gate.release();
    QVERIFY(thread->wait(3000));
    QVERIFY(log.lines().contains("first:finished"));
    QVERIFY(!log.lines().contains("second:started"));
    thread.reset();
    QVERIFY(log.lines().contains("second:deleted"));
  }

  // A command taken off the queue still counts at its priority until it
  // ends: at its start (before any session of it opens) it is no longer
  // queued but is counted; a finished() receiver sees it gone.
  void takenCommandCountsUntilItEnds() {
    Log log;
    QSemaphore entered, gate;
    auto thread = std::make_unique<CommunicationThread>();
    CommandQueue &queue = thread->queue();
    std::atomic<int> atStart{-1}, queuedAtStart{-1}, atFinish{-1}, otherAtStart{-1};
    auto *c = gateCommand("heavy", &log, &entered, &gate);
    connect(c, &AbstractCommand::started, c, [&] {
      queuedAtStart = queue.count(4);
      atStart = queue.countIncludingTaken(4);
      otherAtStart = queue.countIncludingTaken(3);
    }, Qt::DirectConnection);
    connect(c, qOverload<QVariant>(&AbstractCommand::finished), c,
            [&] { atFinish = queue.countIncludingTaken(4); }, Qt::DirectConnection);
    queue.enqueue(CommandPtr(c), 4);
    QCOMPARE(queue.countIncludingTaken(4), 1);
    thread->start();
    QVERIFY(entered.tryAcquire(1, 30000));
    QCOMPARE(queuedAtStart.load(), 0);
    QCOMPARE(atStart.load(), 1);
    QCOMPARE(otherAtStart.load(), 0);
    QCOMPARE(queue.countIncludingTaken(4), 1);
    gate.release();
    QVERIFY(waitFor(log, "heavy:deleted", 30000));
    QCOMPARE(atFinish.load(), 0);
    QCOMPARE(queue.countIncludingTaken(4), 0);
  }

  // While a scope lives, what its own thread queues belongs to a user
  // action; scopes nest, and another thread's commands stay unmarked.
  void userActionScopeMarksWhatItsThreadQueues() {
    Log log;
    QSemaphore entered, gate;
    m_comm->enqueue(CommandPtr(gateCommand("hold", &log, &entered, &gate)), 0);
    QVERIFY(entered.tryAcquire(1, 3000));
    QMap<QString, CommandPtr> commands;
    for (const char *name : {"before", "inner", "nested", "afterNested", "otherThread", "after"})
      commands.insert(name, CommandPtr(new ProbeCommand(name, &log)));
    m_comm->enqueue(commands["before"], 3);
    {
      const BaseKeyboardCommunicator::UserActionScope scope;
      m_comm->enqueue(commands["inner"], 3);
      {
        const BaseKeyboardCommunicator::UserActionScope nested;
        m_comm->enqueue(commands["nested"], 3);
      }
      m_comm->enqueue(commands["afterNested"], 3);
      std::thread other([&] { m_comm->enqueue(commands["otherThread"], 3); });
      other.join();
    }
    m_comm->enqueue(commands["after"], 3);
    QStringList marked;
    for (auto it = commands.cbegin(); it != commands.cend(); ++it)
      if (it.value()->isUserAction())
        marked << it.key();
    QCOMPARE(marked, QStringList({"afterNested", "inner", "nested"}));
    m_comm->queue().clearAll();
    gate.release();
    QVERIFY(waitFor(log, "hold:deleted"));
  }

  // A page change drops what a page asked of the keyboard for itself and
  // keeps the parameter-set writes and whatever belongs to a user action,
  // in their order.
  void pageChangeKeepsUserActions_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("userAction");
    QTest::addColumn<bool>("kept");
    for (const char *kind : {"tone write", "system write", "read", "load wait", "midi out", "wait"}) {
      const bool parameterSetWrite = QByteArray(kind) == "tone write";
      QTest::addRow("%s", kind) << QString::fromLatin1(kind) << false << parameterSetWrite;
      QTest::addRow("%s of a user action", kind) << QString::fromLatin1(kind) << true << true;
    }
  }

  void pageChangeKeepsUserActions() {
    QFETCH(QString, kind);
    QFETCH(bool, userAction);
    QFETCH(bool, kept);
    namespace PS = kiv::lorb::sysex::PS;
    using namespace kiv::ted::comm;
    const auto write = [](int category) {
      return CommandPtr(new IpsExecuteCommand(nullptr, kiv::lorb::sysex::IPSEncoder(category, PS::WORK)));
    };
    CommandPtr command;
    if (kind == "tone write")
      command = write(PS::TONE);
    else if (kind == "system write")
      command = write(PS::SYSTEM);
    else if (kind == "read")
      command = CommandPtr(new IprExecuteCommand(nullptr, kiv::lorb::sysex::IPREncoder(PS::SYSTEM, PS::WORK)));
    else if (kind == "load wait")
      command = CommandPtr(new WaitLoadCompletedCommand(nullptr));
    else if (kind == "midi out")
      command = CommandPtr(new MidiOutCommand(nullptr, QByteArray("\x90\x3c\x40", 3)));
    else
      command = CommandPtr(new WaitCommand(5));
    command->setUserAction(userAction);
    command->setObjectName("it");
    CommandQueue queue;
    for (const char *name : {"first", "it", "last"}) {
      CommandPtr c = QByteArray(name) == "it" ? command : write(PS::TONE);
      c->setObjectName(name);
      queue.enqueue(c, 3);
    }
    // A poll of a page at another priority goes as well.
    queue.enqueue(write(PS::SYSTEM), 0);
    QCOMPARE(dropQueuedPageCommands(queue), kept ? 1 : 2);
    QStringList order;
    while (CommandPtr c = queue.takeNext())
      order << c->objectName();
    QCOMPARE(order, kept ? QStringList({"first", "it", "last"}) : QStringList({"first", "last"}));
  }
};

VQ_TEST_MAIN_CORE(TestCommandThread)
#include "tst_commandthread.moc"
