// Bulk transfers against the emulated keyboard, end to end through the
// communicator: round trips of every data category, the order of the
// session's messages, piece splitting and halving after ERR, lost and
// damaged answers, the handshake time-out, cancel, the replace question with
// keep-alives, progress order, keyboard rejects and unplugging, answers of
// other devices on the port, the checks before a session starts, the
// parameter-set transfers of the tone editor, the end of a series and the
// data-size reads.

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

#include <QTemporaryDir>

#include "lb/source/comm/areadatacommand.h"
#include "lb/source/comm/bulkreceivecommand.h"
#include "lb/source/comm/categorymemorycommand.h"
#include "lb/source/comm/filecopycommand.h"
#include "lb/source/comm/bulksendcommand.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/datareplaceuserconfirmchecker.h"
#include "lb/source/comm/datasizesgetcommand.h"
#include "lb/source/comm/genericchecker.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/sysex/encoder.h"
#include "platform/virtualmidibackend.h"
#include "tests/emu/emubulk.h"
#include "tests/emu/emufixture.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"
#include "tests/emu/threadhold.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb::comm;
using kiv::emu::EmuBulk;
using kiv::emu::EmuBulkFault;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuSystem;
using kiv::emu::ParameterKey;

Q_DECLARE_METATYPE(QList<kiv::emu::EmuBulkFault>)

namespace {

// Every answer the emulated keyboard gives is awaited with the program's own
// time-outs (see EmuFixture), so that a busy machine answering late does not
// turn into a retry.  Only a wait for an answer that is not coming (one the
// keyboard keeps back on purpose, or a read of a silent keyboard) is short.
constexpr int AnsweredReplyMs = kiv::emu::EmuFixture::AnsweredReplyMs;
constexpr int AnsweredHandshakeMs = kiv::emu::EmuFixture::AnsweredHandshakeMs;
constexpr int UnansweredReplyMs = 300;
constexpr int UnansweredHandshakeMs = 400;
// How long a test waits for a transfer to end: long enough for the largest
// one on a busy machine; a wait ends as soon as the transfer does.
constexpr int WaitMs = 60000;

QByteArray randomBytes(int size, quint32 seed) {
  QRandomGenerator rng(seed);
  QByteArray out(size, '\0');
  for (int i = 0; i < size; ++i)
    out[i] = char(rng.bounded(256));
  return out;
}

QByteArray resourceBytes(const QString &path) {
  vqInitCommResources();
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Receives a command's signals on the GUI thread and notes their order.
class Receiver : public QObject {
  Q_OBJECT
public:
  QStringList events;
  QList<QPair<int, int>> progressValues;
  QVariant startInfo;
  QVariant result;
  int finishedCount = 0;
  bool cancelAfterBytes = false;
  int cancelAt = 0;
  bool suspendAfterBytes = false;
  int suspendAt = 0;

signals:
  void cancelNow();
  void suspendNow(bool on);

public slots:
  void onStarted(QVariant info) {
    events << QStringLiteral("started");
    startInfo = info;
  }
  void onProgress(int done, int total) {
    events << QStringLiteral("progress");
    progressValues << qMakePair(done, total);
    if (cancelAfterBytes && done >= cancelAt) {
      cancelAfterBytes = false;
      emit cancelNow();
    }
    if (suspendAfterBytes && done >= suspendAt) {
      suspendAfterBytes = false;
      emit suspendNow(true);
    }
  }
  void onFinished(QVariant value) {
    events << QStringLiteral("finished");
    result = value;
    ++finishedCount;
  }

public:
  ProgressWiring wiring() {
    ProgressWiring w;
    w.receiver = this;
    w.startedSlot = SLOT(onStarted(QVariant));
    w.finishedSlot = SLOT(onFinished(QVariant));
    w.progressSlot = SLOT(onProgress(int, int));
    w.canceler = this;
    w.cancelSignal = SIGNAL(cancelNow());
    w.suspender = this;
    w.suspendSignal = SIGNAL(suspendNow(bool));
    return w;
  }
  BulkSendCommandResult sendResult() const { return result.value<BulkSendCommandResult>(); }
  BulkReceiveCommandResult receiveResult() const {
    return result.value<BulkReceiveCommandResult>();
  }
};

// Asks for a while, keeping the session alive every 10 ms, then answers.
// It asks for a keep-alive as many times as that while takes on time, also
// when a busy machine lets it sleep longer.
class SlowChecker : public kiv::lorb::etc::GenericChecker {
  Q_OBJECT
public:
  SlowChecker(bool answer, int ms) : m_answer(answer), m_ms(ms) {}
  int asked = 0;
  QVariant question;
  bool check(QVariant value) override {
    ++asked;
    question = value;
    QElapsedTimer t;
    t.start();
    for (int keepAlives = 0; t.elapsed() < m_ms || keepAlives < m_ms / 10; ++keepAlives) {
      emit waitRequired();
      QThread::msleep(10);
    }
    return m_answer;
  }

private:
  bool m_answer;
  int m_ms;
};

} // namespace

class TestBulkTransfer : public QObject {
  Q_OBJECT

private:
  kiv::emu::EmuFixture m_fx;
  kiv::lorb::etc::AlwaysYesChecker m_yes;

  // The HBS data lengths the keyboard received for one set.
  QList<int> hbsLengths(const QString &key) const {
    QList<int> out;
    const QString prefix = QStringLiteral("HBS ") + key + QLatin1Char(' ');
    for (const QString &line : m_fx.bulk->trace())
      if (line.startsWith(prefix))
        out << line.mid(prefix.size()).toInt();
    return out;
  }
  // The computer's bulk messages, without the keyboard's.
  QStringList computerTrace() const {
    QStringList out;
    for (const QString &line : m_fx.bulk->trace())
      if (!line.startsWith(QLatin1String("kb ")))
        out << line;
    return out;
  }
  int countOf(const QString &line) const { return computerTrace().count(line); }

  // Every keyboard answer 2 ms late, so that a transfer lasts long enough
  // to be interrupted.
  void slowKeyboard() {
    EmulatedKeyboard::Faults faults;
    faults.replyDelayMs = 2;
    m_fx.kbd->setFaults(faults);
  }

  // A session answer the keyboard keeps back on purpose (dropped, lost,
  // late, unplugged instead) is waited for briefly; as soon as the keyboard
  // answers again, the running command waits long again.
  void shortWaitsForKeptBackAnswers() {
    CommunicationThread *thread = m_fx.comm->communicationThread();
    m_fx.bulk->setAnswerObserver([thread](bool answered) {
      const CommandPtr running = thread->currentCommand();
      if (auto *bulk = qobject_cast<BulkDumpCommand *>(running.data()))
        bulk->setHandshakeTimeout(answered ? AnsweredHandshakeMs : UnansweredHandshakeMs);
    });
  }

  // The last messages a command sends (its closing EXI or RJC) reach the
  // keyboard on the backend's delivery thread, maybe a moment after the
  // command's result has arrived here: the trace is read once they have.
  void waitForDelivery() {
    if (!m_fx.backend->waitIdle(WaitMs))
      qWarning("the virtual MIDI backend did not become idle");
  }

  BulkSendCommandResult send(const QList<BulkBlock> &blocks, Receiver &r,
                             kiv::lorb::etc::GenericChecker *checker = nullptr,
                             const BulkTargetCheck &check = BulkTargetCheck(),
                             const QString &lcd = QStringLiteral(":/lcd/loading.lcd")) {
    m_fx.comm->enqueueBulkSend(blocks, QStringLiteral("Sending"), checker ? checker : &m_yes, check,
                            lcd, r.wiring());
    if (!QTest::qWaitFor([&] { return r.finishedCount > 0; }, WaitMs))
      qWarning("send did not finish");
    waitForDelivery();
    return r.sendResult();
  }
  BulkReceiveCommandResult receive(const QList<BulkBlock> &blocks, Receiver &r,
                                   const BulkTargetCheck &check = BulkTargetCheck()) {
    m_fx.comm->enqueueBulkReceive(blocks, QStringLiteral("Receiving"), check, r.wiring());
    if (!QTest::qWaitFor([&] { return r.finishedCount > 0; }, WaitMs))
      qWarning("receive did not finish");
    waitForDelivery();
    return r.receiveResult();
  }

private slots:
  void initTestCase() {
    kiv::emu::EmuFixture::Options options;
    options.replyTimeoutMs = AnsweredReplyMs;
    options.handshakeTimeoutMs = AnsweredHandshakeMs;
    options.searchReplyTimeoutMs = kiv::emu::EmuFixture::AnsweredSearchMs;
    options.bulkSessions = true;
    m_fx.install(options);
    QVERIFY(m_fx.createCommunicator());
    // The emulated keyboard reports a model that keeps the auto power-off.
    kiv::lorb::data::KeyboardInfo::current = kiv::lorb::data::KeyboardInfo::find("RT-9K", 35520);
    QVERIFY(kiv::lorb::data::KeyboardInfo::current.load());
    QVERIFY(!kiv::lorb::data::KeyboardInfo::current.load()->swapsApoModeAtSessionStart());
  }

  void cleanupTestCase() {
    m_fx.bulk->setAnswerObserver(nullptr);
    waitForDelivery();
    m_fx.uninstall();
  }

  void init() {
    if (!m_fx.comm->isConnected() || !m_fx.kbd->programIn() ||
        !m_fx.backend->input(kiv::emu::EmuFixture::portName())) {
      m_fx.plugKeyboard();
      QVERIFY(m_fx.comm->reconnect());
    }
    CommTiming::setReplyTimeoutMs(AnsweredReplyMs);
    CommTiming::setHandshakeTimeoutMs(AnsweredHandshakeMs);
    // Whatever the previous test left on its way reaches the keyboard
    // before the trace is cleared.
    waitForDelivery();
    m_fx.bulk->clearFaults();
    m_fx.bulk->setMessageObserver(nullptr);
    m_fx.bulk->setForeignAnswer(QByteArray());
    m_fx.bulk->setSentSizeSkew(0);
    m_fx.bulk->setBlockLength(128);
    m_fx.kbd->setFaults(EmulatedKeyboard::Faults());
    m_fx.sys->setBulkSessionEnabled(1);
    shortWaitsForKeptBackAnswers();
    m_fx.bulk->clearTrace();
  }

  // ----- round trips -------------------------------------------------------

  void roundTrip_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("memType");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("size");
    QTest::newRow("stage setting") << 2 << 1 << 4 << 1200;
    QTest::newRow("melody tone") << 5 << 1 << 3 << 153;
    QTest::newRow("drum tone") << 6 << 1 << 0 << 21272;
    QTest::newRow("layer tone") << 9 << 1 << 7 << 3000;
    QTest::newRow("arpeggio") << 34 << 1 << 1 << 304;
    QTest::newRow("phrase") << 35 << 1 << 99 << 8191;
    QTest::newRow("song") << 36 << 1 << 2 << 1;
    QTest::newRow("spec setting") << 42 << 1 << 0 << 152;
    QTest::newRow("dsp setting") << 16 << 1 << 5 << 7;
  }
  void roundTrip() {
    QFETCH(int, category);
    QFETCH(int, memType);
    QFETCH(int, number);
    QFETCH(int, size);
    m_fx.bulk->removeArea(category, memType, number);
    const QByteArray data = randomBytes(size, quint32(category * 1000 + size));

    Receiver s;
    QCOMPARE(int(send({BulkBlock(category, memType, number, data)}, s).code), 0);
    QCOMPARE(m_fx.bulk->areaData(category, memType, number), data);
    QVERIFY(!m_fx.bulk->isSessionOpen());

    m_fx.bulk->setArea(category, memType, number, m_fx.bulk->areaData(category, memType, number),
                    QStringLiteral("Item %1").arg(number));
    Receiver r;
    const BulkReceiveCommandResult got = receive({BulkBlock(category, memType, number)}, r);
    QCOMPARE(int(got.code), 0);
    QVERIFY(got.completed);
    QCOMPARE(got.category, category);
    QCOMPARE(got.memType, memType);
    QCOMPARE(got.number, number);
    QCOMPARE(got.name, QStringLiteral("Item %1").arg(number));
    QCOMPARE(got.data, data);
    QVERIFY(!m_fx.bulk->isSessionOpen());
  }

  // ----- the session's messages --------------------------------------------

  // The display images exist at their sizes: three status images of 385
  // bytes and 71 progress images each for loading and saving of 280 bytes.
  void displayImages() {
    for (const char *name : {"loading", "saving", "deleting"})
      QCOMPARE(resourceBytes(QStringLiteral(":/lcd/%1.lcd").arg(QLatin1String(name))).size(), 385);
    for (const char *kind : {"load", "save"})
      for (int step = 0; step <= 70; ++step)
        QCOMPARE(resourceBytes(QStringLiteral(":/lcd/all_%1_%2.lcd")
                                   .arg(QLatin1String(kind))
                                   .arg(step))
                     .size(),
                 280);
    QVERIFY(resourceBytes(QStringLiteral(":/lcd/all_load_71.lcd")).isEmpty());
  }

  void sendIntoEmptyAreaMessageOrder() {
    m_fx.bulk->removeArea(5, 1, 20);
    const int sessions = m_fx.bulk->sessionCount();
    const QByteArray image = resourceBytes(QStringLiteral(":/lcd/loading.lcd"));
    QCOMPARE(image.size(), 385);
    Receiver r;
    QCOMPARE(int(send({BulkBlock(5, 1, 20, randomBytes(200, 1))}, r).code), 0);
    QCOMPARE(computerTrace(),
             QStringList({"SBS 3", "HBS 40/3/0 152", "HBS 40/3/0 152", "HBS 40/3/0 81",
                          "ESS 40/3/0", "HBS 5/1/20 152", "HBS 5/1/20 48", "ESS 5/1/20", "EXI"}));
    QCOMPARE(m_fx.bulk->lastDisplayImage(), image);
    QCOMPARE(m_fx.bulk->sessionCount(), sessions + 1);
  }

  // The data go in pieces of at most 152 bytes.  A keyboard on a busy
  // machine may answer after the computer stopped waiting: the computer asks
  // again (ERR 0), the late answer and the repeated one both arrive, and the
  // pieces still go out as they would have.
  void pieceSplitting_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("pieces");
    QTest::addColumn<int>("lateAt"); // the answer that comes late; -1 none
    QTest::newRow("304") << 304 << QList<int>{152, 152} << -1;
    QTest::newRow("153") << 153 << QList<int>{152, 1} << -1;
    QTest::newRow("152") << 152 << QList<int>{152} << -1;
    QTest::newRow("1") << 1 << QList<int>{1} << -1;
    QTest::newRow("153, late answer to the session start")
        << 153 << QList<int>{152, 1} << int(EmuBulkFault::AtSbs);
    QTest::newRow("304, late answer to the first piece")
        << 304 << QList<int>{152, 152} << int(EmuBulkFault::AtHbs);
  }
  void pieceSplitting() {
    QFETCH(int, size);
    QFETCH(QList<int>, pieces);
    QFETCH(int, lateAt);
    if (lateAt >= 0) {
      EmuBulkFault late;
      late.kind = EmuBulkFault::Late;
      late.at = EmuBulkFault::Trigger(lateAt);
      late.index = 0;
      m_fx.bulk->addFault(late);
    }
    const QByteArray data = randomBytes(size, 2);
    Receiver r;
    QCOMPARE(int(send({BulkBlock(35, 1, 3, data)}, r, nullptr, BulkTargetCheck(), QString()).code),
             0);
    QCOMPARE(hbsLengths("35/1/3"), pieces);
    QCOMPARE(m_fx.bulk->areaData(35, 1, 3), data);
    // Without a display image the first piece the keyboard gets is the
    // data's, whatever was asked again before it.
    const QStringList trace = computerTrace();
    QStringList blocks;
    for (const QString &line : trace)
      if (line.startsWith(QLatin1String("HBS ")))
        blocks << line;
    QCOMPARE(blocks.value(0), QStringLiteral("HBS 35/1/3 %1").arg(pieces.first()));
    QCOMPARE(trace.count(QStringLiteral("SBS 3")), 1);
    if (lateAt >= 0)
      QVERIFY2(trace.contains(QStringLiteral("ERR 0")), qPrintable(trace.join(QLatin1String(", "))));
  }

  // The keyboard refuses a piece four times: 152, 76, 38, 32, then 32 again;
  // the shorter length stays for the rest of the transfer and the data
  // arrive whole.
  void halvingAfterErr() {
    const QByteArray data = randomBytes(400, 3);
    EmuBulkFault refuse;
    refuse.kind = EmuBulkFault::RefuseBlock;
    refuse.at = EmuBulkFault::AtHbs;
    refuse.index = 0;
    refuse.times = 4;
    m_fx.bulk->addFault(refuse);
    Receiver r;
    QCOMPARE(int(send({BulkBlock(35, 1, 4, data)}, r, nullptr, BulkTargetCheck(), QString()).code),
             0);
    const QList<int> lengths = hbsLengths("35/1/4");
    QCOMPARE(lengths.mid(0, 5), (QList<int>{152, 76, 38, 32, 32}));
    for (int l : lengths.mid(4))
      QVERIFY(l <= 32);
    QCOMPARE(m_fx.bulk->areaData(35, 1, 4), data);
    QCOMPARE(computerTrace().count(QStringLiteral("EXI")), 1);
  }

  // A lost acknowledgement is asked for again with ERR 0, a damaged block
  // of the keyboard with ERR 2; the transfer goes on and the data arrive
  // whole and once.
  void lostAndDamagedAnswers_data() {
    QTest::addColumn<bool>("sending");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("err");
    QTest::newRow("send, lost ACK") << true << int(EmuBulkFault::DropReply) << "ERR 0";
    QTest::newRow("receive, lost block") << false << int(EmuBulkFault::DropReply) << "ERR 0";
    QTest::newRow("receive, damaged block") << false << int(EmuBulkFault::CorruptCrc) << "ERR 2";
  }
  void lostAndDamagedAnswers() {
    QFETCH(bool, sending);
    QFETCH(int, kind);
    QFETCH(QString, err);
    const QByteArray data = randomBytes(700, 4);
    EmuBulkFault fault;
    fault.kind = EmuBulkFault::Kind(kind);
    fault.at = EmuBulkFault::AtHbs;
    // Past the display image's three pieces, so that the receive's own
    // session is hit.
    fault.index = sending ? 2 : 4;
    fault.times = 2;
    if (sending) {
      m_fx.bulk->addFault(fault);
      Receiver r;
      QCOMPARE(
          int(send({BulkBlock(36, 1, 1, data)}, r, nullptr, BulkTargetCheck(), QString()).code),
          0);
      QCOMPARE(m_fx.bulk->areaData(36, 1, 1), data);
    } else {
      m_fx.bulk->setArea(36, 1, 1, data, QStringLiteral("Song"));
      m_fx.bulk->clearTrace();
      m_fx.bulk->addFault(fault);
      Receiver r;
      const BulkReceiveCommandResult got = receive({BulkBlock(36, 1, 1)}, r);
      QCOMPARE(int(got.code), 0);
      QCOMPARE(got.data, data);
    }
    // Two ERR 0 for the two dropped answers; the short wait for them may
    // also ask again for an answer that a busy machine delivered late.
    if (fault.kind == EmuBulkFault::DropReply)
      QVERIFY2(countOf(err) >= 2, qPrintable(computerTrace().join(QLatin1String(", "))));
    else
      QCOMPARE(countOf(err), 2);
  }

  // No answer at all: ERR 0 three times, then RJC and code 4; the keyboard
  // holds no session afterwards.
  void handshakeTimeoutEndsWithCode4_data() {
    QTest::addColumn<bool>("sending");
    QTest::newRow("send") << true;
    QTest::newRow("receive") << false;
  }
  void handshakeTimeoutEndsWithCode4() {
    QFETCH(bool, sending);
    EmuBulkFault silent;
    silent.kind = EmuBulkFault::DropReply;
    silent.at = EmuBulkFault::AtSbs;
    silent.times = -1;
    QElapsedTimer t;
    t.start();
    int code = -1;
    if (sending) {
      m_fx.bulk->addFault(silent);
      Receiver r;
      code = send({BulkBlock(35, 1, 5, randomBytes(100, 5))}, r).code;
      QVERIFY(!m_fx.bulk->hasArea(35, 1, 5));
    } else {
      m_fx.bulk->setArea(35, 1, 5, randomBytes(100, 5));
      m_fx.bulk->addFault(silent);
      Receiver r;
      const BulkReceiveCommandResult got = receive({BulkBlock(35, 1, 5)}, r);
      code = got.code;
      QVERIFY(!got.completed);
      QVERIFY(got.data.isEmpty());
    }
    QCOMPARE(code, 4);
    QCOMPARE(countOf(QStringLiteral("ERR 0")), 3);
    QVERIFY(computerTrace().last().startsWith(QLatin1String("RJC")));
    QVERIFY(t.elapsed() >= 4 * UnansweredHandshakeMs);
    QVERIFY(!m_fx.bulk->isSessionOpen());
    m_fx.bulk->removeArea(35, 1, 5);
  }

  // ----- cancel --------------------------------------------------------------

  void cancelMidTransfer_data() {
    QTest::addColumn<bool>("sending");
    QTest::newRow("send") << true;
    QTest::newRow("receive") << false;
  }
  void cancelMidTransfer() {
    QFETCH(bool, sending);
    const QByteArray old = randomBytes(30, 6);
    const QByteArray data = randomBytes(20000, 7);
    slowKeyboard();
    Receiver r;
    r.cancelAfterBytes = true;
    r.cancelAt = 3000;
    if (sending) {
      m_fx.bulk->setArea(6, 1, 2, old, QStringLiteral("Old"));
      QCOMPARE(int(send({BulkBlock(6, 1, 2, data)}, r).code), 5);
      // The keyboard kept what it had.
      QCOMPARE(m_fx.bulk->areaData(6, 1, 2), old);
    } else {
      m_fx.bulk->setArea(6, 1, 2, data, QStringLiteral("Big"));
      const BulkReceiveCommandResult got = receive({BulkBlock(6, 1, 2)}, r);
      QCOMPARE(int(got.code), 5);
      QVERIFY(!got.completed);
      QVERIFY(got.data.isEmpty());
    }
    QVERIFY(computerTrace().last().startsWith(QLatin1String("RJC 6/1/2")));
    QVERIFY(!m_fx.bulk->isSessionOpen());
    QVERIFY(r.progressValues.last().first < data.size());
  }

  // Two transfers wired into the cancel relay: when the first fails, the
  // second ends with code 5 without a message to the keyboard.
  void failureCancelsTheQueuedTransfer() {
    EmuBulkFault silent;
    silent.kind = EmuBulkFault::DropReply;
    silent.at = EmuBulkFault::AtSbs;
    silent.times = -1;
    m_fx.bulk->addFault(silent);
    Receiver first, second;
    m_fx.comm->enqueueBulkSend({BulkBlock(35, 1, 8, randomBytes(10, 8))}, "A", &m_yes,
                            BulkTargetCheck(), QString(), first.wiring());
    m_fx.comm->enqueueBulkSend({BulkBlock(35, 1, 9, randomBytes(10, 9))}, "B", &m_yes,
                            BulkTargetCheck(), QString(), second.wiring());
    QTRY_VERIFY_WITH_TIMEOUT(second.finishedCount == 1, WaitMs);
    QCOMPARE(int(first.sendResult().code), 4);
    QCOMPARE(int(second.sendResult().code), 5);
    QCOMPARE(second.events, QStringList({"started", "finished"}));
    QCOMPARE(countOf(QStringLiteral("SBS 3")), 1);
  }

  // ----- the replace question -------------------------------------------------

  void replaceQuestionKeepsSessionAlive() {
    m_fx.bulk->setArea(5, 1, 30, randomBytes(50, 10), QStringLiteral("Old"));
    m_fx.bulk->clearTrace();
    SlowChecker checker(true, 300);
    const QByteArray data = randomBytes(500, 11);
    Receiver r;
    QCOMPARE(int(send({BulkBlock(5, 1, 30, data)}, r, &checker).code), 0);
    QCOMPARE(checker.asked, 1);
    const BulkSendCommandResult asked = checker.question.value<BulkSendCommandResult>();
    QCOMPARE(int(asked.code), 13);
    QCOMPARE(asked.category, 5);
    QCOMPARE(asked.memType, 1);
    QCOMPARE(asked.number, 30);
    const QStringList trace = computerTrace();
    const int sbs = trace.indexOf(QStringLiteral("SBS 3"));
    QVERIFY(sbs >= 10);
    for (int i = 0; i < sbs; ++i)
      QCOMPARE(trace.at(i), QStringLiteral("EXI"));
    QCOMPARE(m_fx.bulk->areaData(5, 1, 30), data);
  }

  // The user's replace question stays open for many keep-alive intervals
  // with a send interval (Out Wait) longer than the poll interval.  Every
  // keep-alive goes out on the asking thread, one at a time: none is sent
  // by the window's thread, none waits to be sent when the user answers,
  // and the answer ends the wait at once.
  void replaceQuestionOpenLongLeavesNoBacklog() {
    namespace gui = kiv::lorb::gui;
    constexpr int OutWaitMs = 20;
    constexpr int KeepAlivesWhileOpen = 40;
    if (!gui::MessageDialog::instance())
      gui::MessageDialog::createInstance();
    gui::MessageDialog::setEnabled(true);
    gui::MessageDialog::setReplacePollInterval(10);
    kiv::lorb::midi::DeviceHandler *handler = m_fx.comm->deviceHandler();
    handler->setSendInterval(OutWaitMs);
    auto presenter = std::make_shared<gui::RecordingMessagePresenter>();
    const std::shared_ptr<gui::MessagePresenter> previous =
        gui::MessageDialog::setPresenter(presenter);
    const auto restore = qScopeGuard([&] {
      handler->setSendInterval(0);
      // The other tests run with every message switched off.
      gui::MessageDialog::setEnabled(false);
      gui::MessageDialog::setPresenter(previous);
    });

    const QByteArray old = randomBytes(60, 40);
    m_fx.bulk->setArea(35, 1, 3, old, QStringLiteral("Old"));
    m_fx.bulk->clearTrace();

    // Keep-alives asked for (the question's polls) and sent, and those sent
    // by this, the window's, thread.
    std::atomic<int> asked{0}, sent{0}, sentByWindow{0};
    const QByteArray exi = kiv::lorb::sysex::EXIEncoder().encoded();
    QThread *window = QThread::currentThread();
    const QMetaObject::Connection polls =
        connect(gui::MessageDialog::instance(), &gui::MessageDialog::waitRequired, this,
                [&] { ++asked; }, Qt::DirectConnection);
    const QMetaObject::Connection sends = connect(
        handler, &kiv::lorb::midi::DeviceHandler::sent, this,
        [&](const QByteArray &bytes) {
          if (bytes != exi)
            return;
          ++sent;
          if (QThread::currentThread() == window)
            ++sentByWindow;
        },
        Qt::DirectConnection);
    int askedAtAnswer = -1, sentAtAnswer = -1;
    bool openLongEnough = false;
    presenter->handler = [&](const gui::MessageBoxSpec &) {
      openLongEnough = QTest::qWaitFor([&] { return sent >= KeepAlivesWhileOpen; }, WaitMs);
      askedAtAnswer = asked;
      sentAtAnswer = sent;
      return QMessageBox::No;
    };

    gui::DataReplaceUserConfirmChecker checker;
    Receiver r;
    const BulkSendCommandResult result = send({BulkBlock(35, 1, 3, randomBytes(90, 41))}, r,
                                              &checker);
    disconnect(polls);
    disconnect(sends);
    QCOMPARE(presenter->shown.size(), 1);
    QVERIFY(openLongEnough);
    QVERIFY2(askedAtAnswer - sentAtAnswer <= 1,
             qPrintable(QStringLiteral("%1 keep-alives asked for, %2 sent when the user answered")
                            .arg(askedAtAnswer)
                            .arg(sentAtAnswer)));
    QVERIFY2(sentByWindow == 0,
             qPrintable(QStringLiteral("%1 of %2 keep-alives sent by the window's thread")
                            .arg(sentByWindow.load())
                            .arg(sent.load())));
    // The answer is taken at once: at most one more poll after it.
    QVERIFY2(asked - askedAtAnswer <= 1,
             qPrintable(QStringLiteral("%1 keep-alives asked for after the answer")
                            .arg(asked - askedAtAnswer)));
    QCOMPARE(int(result.code), 2);
    QCOMPARE(countOf(QStringLiteral("SBS 3")), 0);
    QCOMPARE(m_fx.bulk->areaData(35, 1, 3), old);
  }

  void replaceRefused() {
    const QByteArray old = randomBytes(50, 12);
    m_fx.bulk->setArea(5, 1, 31, old, QStringLiteral("Old"));
    m_fx.bulk->clearTrace();
    SlowChecker checker(false, 0);
    Receiver r;
    const BulkSendCommandResult result = send({BulkBlock(5, 1, 31, randomBytes(80, 13))}, r,
                                              &checker);
    QCOMPARE(int(result.code), 2);
    QCOMPARE(result.category, 5);
    QCOMPARE(result.memType, 1);
    QCOMPARE(result.number, 31);
    QCOMPARE(countOf(QStringLiteral("SBS 3")), 0);
    QCOMPARE(m_fx.bulk->areaData(5, 1, 31), old);
  }

  // A cancel while the user is asked takes effect at the first message
  // after the answer: an RJC naming the display image instead of the SBS.
  void cancelDuringQuestion() {
    m_fx.bulk->setArea(5, 1, 32, randomBytes(50, 14), QStringLiteral("Old"));
    m_fx.bulk->clearTrace();
    SlowChecker checker(true, 300);
    Receiver r;
    m_fx.comm->enqueueBulkSend({BulkBlock(5, 1, 32, randomBytes(80, 15))}, "C", &checker,
                            BulkTargetCheck(), QStringLiteral(":/lcd/loading.lcd"), r.wiring());
    QTRY_VERIFY_WITH_TIMEOUT(checker.asked == 1, WaitMs);
    emit r.cancelNow();
    QTRY_VERIFY_WITH_TIMEOUT(r.finishedCount == 1, WaitMs);
    waitForDelivery();
    QCOMPARE(int(r.sendResult().code), 5);
    QCOMPARE(countOf(QStringLiteral("SBS 3")), 0);
    QVERIFY(computerTrace().contains(QStringLiteral("RJC 40/3/0")));
  }

  // ----- progress --------------------------------------------------------------

  void progressSignalsInOrder() {
    m_fx.bulk->removeArea(34, 1, 6);
    const QByteArray data = randomBytes(1000, 16);
    Receiver r;
    QCOMPARE(int(send({BulkBlock(34, 1, 6, data)}, r).code), 0);
    QCOMPARE(r.events.first(), QStringLiteral("started"));
    QCOMPARE(r.events.last(), QStringLiteral("finished"));
    QCOMPARE(r.events.count(QStringLiteral("finished")), 1);
    // One progress per piece: 3 image pieces and 7 data pieces.
    QCOMPARE(r.progressValues.size(), 10);
    int previous = 0;
    for (const auto &p : r.progressValues) {
      QVERIFY(p.first > previous);
      QCOMPARE(p.second, 1000);
      previous = p.first;
    }
    // The image counts in the bytes done, not in the total.
    QCOMPARE(r.progressValues.last().first, 1000 + 385);
    const BulkSendCommandInfo info = r.startInfo.value<BulkSendCommandInfo>();
    QCOMPARE(info.title, QStringLiteral("Sending"));
    QCOMPARE(info.category, 34);
    QCOMPARE(info.number, 6);

    m_fx.bulk->setArea(34, 1, 6, data, QStringLiteral("Arp"));
    Receiver in;
    QCOMPARE(int(receive({BulkBlock(34, 1, 6)}, in).code), 0);
    QCOMPARE(in.startInfo.toString(), QStringLiteral("Receiving"));
    QCOMPARE(in.events.first(), QStringLiteral("started"));
    QCOMPARE(in.events.last(), QStringLiteral("finished"));
    QCOMPARE(in.progressValues.last(), qMakePair(1000 + 385, 1000));
  }

  // ----- failures from the keyboard ------------------------------------------

  void keyboardRejectMidTransfer_data() {
    QTest::addColumn<bool>("sending");
    QTest::newRow("send") << true;
    QTest::newRow("receive") << false;
  }
  void keyboardRejectMidTransfer() {
    QFETCH(bool, sending);
    const QByteArray old = randomBytes(40, 17);
    const QByteArray data = randomBytes(2000, 18);
    EmuBulkFault reject;
    reject.kind = EmuBulkFault::Reject;
    reject.at = EmuBulkFault::AtHbs;
    reject.index = 5;
    Receiver r;
    if (sending) {
      m_fx.bulk->setArea(9, 1, 3, old, QStringLiteral("Old"));
      m_fx.bulk->addFault(reject);
      QCOMPARE(int(send({BulkBlock(9, 1, 3, data)}, r).code), 1);
      QCOMPARE(m_fx.bulk->areaData(9, 1, 3), old);
    } else {
      m_fx.bulk->setArea(9, 1, 3, data, QStringLiteral("Layer"));
      m_fx.bulk->addFault(reject);
      const BulkReceiveCommandResult got = receive({BulkBlock(9, 1, 3)}, r);
      QCOMPARE(int(got.code), 1);
      QVERIFY(!got.completed);
      QVERIFY(got.data.isEmpty());
    }
    QVERIFY(!m_fx.bulk->isSessionOpen());
  }

  // More bytes than the keyboard announced are refused; fewer are a
  // failure at the end of the set.  Neither gives data.
  void receivedSizeMustMatchReported_data() {
    QTest::addColumn<int>("skew");
    QTest::newRow("one byte more") << 1;
    QTest::newRow("a block more") << 300;
    QTest::newRow("one byte less") << -1;
    QTest::newRow("half") << -250;
  }
  void receivedSizeMustMatchReported() {
    QFETCH(int, skew);
    m_fx.bulk->setArea(2, 1, 7, randomBytes(500, 19), QStringLiteral("Stage"));
    m_fx.bulk->setArea(2, 1, 8, randomBytes(100, 20), QStringLiteral("Next"));
    m_fx.bulk->setSentSizeSkew(skew);
    Receiver r;
    const BulkReceiveCommandResult got = receive({BulkBlock(2, 1, 7), BulkBlock(2, 1, 8)}, r);
    QCOMPARE(int(got.code), 1);
    QVERIFY(!got.completed);
    QVERIFY(got.data.isEmpty());
    QVERIFY(got.blocks.isEmpty());
    QVERIFY(computerTrace().last().startsWith(QLatin1String("RJC 2/1/7")));
    QVERIFY(r.progressValues.isEmpty() || r.progressValues.last().first <= 385 + 500);
  }

  // ----- checks before the session -------------------------------------------------

  void nothingToSendButTheImageFails() {
    Receiver r;
    QCOMPARE(int(send({BulkBlock(35, 1, 10, QByteArray())}, r).code), 3);
    QCOMPARE(countOf(QStringLiteral("SBS 3")), 0);
    Receiver r2;
    QCOMPARE(int(send({BulkBlock(65, 1, 10, randomBytes(10, 21))}, r2).code), 3);
    QCOMPARE(countOf(QStringLiteral("SBS 3")), 0);
  }

  void sessionDisabled() {
    m_fx.sys->setBulkSessionEnabled(0);
    Receiver r;
    QCOMPARE(int(send({BulkBlock(35, 1, 11, randomBytes(10, 22))}, r).code), 12);
    m_fx.bulk->setArea(35, 1, 11, randomBytes(10, 22));
    Receiver in;
    QCOMPARE(int(receive({BulkBlock(35, 1, 11)}, in).code), 12);
    QVERIFY(m_fx.bulk->trace().isEmpty());
  }

  void targetCheck_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("code");
    QTest::newRow("as expected") << true << "Phrase A" << 64 << 0;
    QTest::newRow("other name") << true << "Phrase B" << 64 << 8;
    QTest::newRow("other size") << true << "Phrase A" << 65 << 8;
    QTest::newRow("expected empty") << false << "" << 0 << 8;
  }
  void targetCheck() {
    QFETCH(bool, exists);
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(int, code);
    m_fx.bulk->setArea(35, 1, 12, randomBytes(64, 23), QStringLiteral("Phrase A"));
    BulkTargetCheck check;
    check.verifyTarget = true;
    check.expectedExistence = exists;
    check.expectedName = name;
    check.expectedSize = size;
    Receiver r;
    QCOMPARE(int(send({BulkBlock(35, 1, 12, randomBytes(64, 24))}, r, nullptr, check).code), code);
    Receiver in;
    QCOMPARE(int(receive({BulkBlock(35, 1, 12)}, in, check).code), code);
  }

  void noRoom() {
    m_fx.bulk->removeArea(36, 1, 13);
    m_fx.bulk->removeArea(36, 1, 1);
    m_fx.bulk->removeArea(36, 1, 2);
    m_fx.sys->setCategoryMemory(36, 100);
    Receiver r;
    QCOMPARE(int(send({BulkBlock(36, 1, 13, randomBytes(101, 25))}, r).code), 2);
    QVERIFY(!m_fx.bulk->hasArea(36, 1, 13));
    Receiver ok;
    QCOMPARE(int(send({BulkBlock(36, 1, 13, randomBytes(100, 25))}, ok).code), 0);
    m_fx.sys->setCategoryMemory(36, 1u << 20);
  }

  void receiveOfEmptyAreaFails() {
    m_fx.bulk->removeArea(35, 1, 14);
    Receiver r;
    const BulkReceiveCommandResult got = receive({BulkBlock(35, 1, 14)}, r);
    QCOMPARE(int(got.code), 1);
    QCOMPARE(countOf(QStringLiteral("SBS 2")), 0);
  }

  // Blocks go in list order, whatever block is the command's own; a
  // receive opens one session for the image and one per set.
  void severalBlocksInListOrder() {
    const QByteArray a = randomBytes(200, 26), b = randomBytes(10, 27), c = randomBytes(400, 28);
    Receiver r;
    QCOMPARE(int(send({BulkBlock(5, 1, 40, a), BulkBlock(6, 1, 41, b), BulkBlock(9, 1, 42, c)}, r)
                     .code),
             0);
    QStringList ends;
    for (const QString &line : computerTrace())
      if (line.startsWith(QLatin1String("ESS")))
        ends << line;
    QCOMPARE(ends, QStringList({"ESS 40/3/0", "ESS 5/1/40", "ESS 6/1/41", "ESS 9/1/42"}));
    m_fx.bulk->clearTrace();
    Receiver in;
    const BulkReceiveCommandResult got =
        receive({BulkBlock(5, 1, 40), BulkBlock(6, 1, 41), BulkBlock(9, 1, 42)}, in);
    QCOMPARE(int(got.code), 0);
    QCOMPARE(got.data, c);
    QCOMPARE(got.blocks.size(), 2);
    QCOMPARE(got.blocks.at(0), BulkBlock(5, 1, 40, a));
    QCOMPARE(got.blocks.at(1), BulkBlock(6, 1, 41, b));
    QCOMPARE(computerTrace().count(QStringLiteral("SBS 3")), 1);
    QCOMPARE(computerTrace().count(QStringLiteral("SBS 2")), 3);
    QCOMPARE(computerTrace().count(QStringLiteral("EXI")), 1);
  }

  // A user tone goes only to a keyboard of the current model.
  void userToneNeedsTheCurrentModel() {
    m_fx.bulk->removeArea(3, 1, 60);
    m_fx.kbd->setModelName(QStringLiteral("RT-770G"));
    Receiver other;
    const int refused = send({BulkBlock(3, 1, 60, randomBytes(90, 42))}, other).code;
    m_fx.kbd->setModelName(QStringLiteral("RT-9K   "));
    QCOMPARE(refused, 1);
    QCOMPARE(countOf(QStringLiteral("SBS 3")), 0);
    Receiver same;
    QCOMPARE(int(send({BulkBlock(3, 1, 60, randomBytes(90, 42))}, same).code), 0);
  }

  // A patch received from work memory renews no arpeggio; a set the
  // keyboard reports as empty is not asked for and comes back empty.
  void receivePatchFromWorkAndEmptySet() {
    const QByteArray patch = randomBytes(300, 43);
    m_fx.bulk->setArea(2, 3, 0, patch, QStringLiteral("Work"));
    m_fx.bulk->setArea(34, 3, 0, QByteArray(), QString());
    m_fx.sys->clearSystemWrites();
    Receiver r;
    const BulkReceiveCommandResult got = receive({BulkBlock(34, 3, 0), BulkBlock(2, 3, 0)}, r);
    QCOMPARE(int(got.code), 0);
    QCOMPARE(got.data, patch);
    QCOMPARE(got.blocks, (QList<BulkBlock>{BulkBlock(34, 3, 0, QByteArray())}));
    QVERIFY(!computerTrace().contains(QStringLiteral("HBR 34/3/0")));
    bool renewed = false;
    for (const auto &w : m_fx.sys->systemWrites())
      if (w.first == 202 && w.second == 0)
        renewed = true;
    QVERIFY(renewed);
  }

  // The keyboard's session stays open while a send is paused, with an EXI
  // every 256 ms, and the send completes after it is resumed.
  void suspendedSendKeepsSessionAlive() {
    const QByteArray data = randomBytes(6000, 29);
    slowKeyboard();
    Receiver r;
    r.suspendAfterBytes = true;
    r.suspendAt = 1;
    m_fx.comm->enqueueBulkSend({BulkBlock(35, 1, 15, data)}, "P", &m_yes, BulkTargetCheck(),
                            QString(), r.wiring());
    QTRY_VERIFY_WITH_TIMEOUT(!r.progressValues.isEmpty(), WaitMs);
    const int exisBefore = m_fx.bulk->exiCount();
    // Awaited rather than counted after a fixed time: a loaded machine may
    // run the keep-alive timer late, never wrongly.
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.bulk->exiCount() - exisBefore >= 2, WaitMs);
    QVERIFY(r.finishedCount == 0);
    emit r.suspendNow(false);
    QTRY_VERIFY_WITH_TIMEOUT(r.finishedCount == 1, WaitMs);
    QCOMPARE(int(r.sendResult().code), 0);
    QCOMPARE(m_fx.bulk->areaData(35, 1, 15), data);
  }

  // A model that swaps the auto power-off writes it off around the SBS and
  // back afterwards.
  void apoSwapAroundSessionStart() {
    const auto *saved = kiv::lorb::data::KeyboardInfo::current.load();
    const auto *swapping = kiv::lorb::data::KeyboardInfo::find("RT-9K", 1);
    QVERIFY(swapping && swapping->swapsApoModeAtSessionStart());
    kiv::lorb::data::KeyboardInfo::current = swapping;
    m_fx.kbd->setValue(ParameterKey(42, 3, 0, 18, 0), 1);
    m_fx.kbd->setValue(ParameterKey(42, 3, 0, 19, 0), 0);
    m_fx.kbd->clearReceivedMessages();
    Receiver r;
    const int code = send({BulkBlock(35, 1, 16, randomBytes(10, 30))}, r).code;
    kiv::lorb::data::KeyboardInfo::current = saved;
    QCOMPARE(code, 0);
    // IPS 42/18 = 0 before the SBS, = 1 after it.
    QList<int> order;
    for (const QByteArray &m : m_fx.kbd->receivedMessages()) {
      const int command = quint8(m.at(5));
      if (command == 8)
        order << -1;
      else if (command == 1 && quint8(m.at(6)) == 42 && m.at(18) == 18)
        order << int(quint8(m.at(24)));
    }
    QCOMPARE(order, (QList<int>{0, -1, 1}));
  }

  // ----- the tone editor's parameter-set transfers -------------------------------

  void parameterSetTransfers() {
    const QByteArray a = randomBytes(100, 31), b = randomBytes(300, 32), c = randomBytes(5, 33);
    const QList<BulkBlock> blocks{BulkBlock(5, 3, 0, a), BulkBlock(14, 3, 1, b),
                                  BulkBlock(15, 3, 2, c)};
    const int ends = m_fx.bulk->seriesEnds().size();
    QCOMPARE(m_fx.comm->sendPsDataSync(blocks, {}), 0);
    QCOMPARE(m_fx.bulk->areaData(5, 3, 0), a);
    QCOMPARE(m_fx.bulk->areaData(14, 3, 1), b);
    QCOMPARE(m_fx.bulk->areaData(15, 3, 2), c);
    QTRY_COMPARE(m_fx.bulk->seriesEnds().size(), ends + 1);
    QCOMPARE(m_fx.bulk->seriesEnds().last(), (kiv::emu::EmuAreaKey{5, 3, 0}));

    int error = -1;
    const QList<BulkBlock> got =
        m_fx.comm->receivePsDataSync({BulkBlock(5, 3, 0), BulkBlock(14, 3, 1), BulkBlock(15, 3, 2)},
                                  &error);
    QCOMPARE(error, 0);
    QCOMPARE(got, blocks);
    QCOMPARE(m_fx.comm->receivePsData(&error, 14, 1, 3), b);
    QCOMPARE(m_fx.comm->sendPsData(5, randomBytes(20, 34), 0, 3), 0);
    QTRY_COMPARE(m_fx.bulk->seriesEnds().size(), ends + 4);
  }

  void parameterSetReceiveFailure() {
    m_fx.bulk->removeArea(5, 3, 9);
    const int ends = m_fx.bulk->seriesEnds().size();
    int error = -1;
    QVERIFY(m_fx.comm->receivePsDataSync({BulkBlock(5, 3, 9)}, &error).isEmpty());
    QCOMPARE(error, 1);
    // The series is closed all the same.
    QTRY_COMPARE(m_fx.bulk->seriesEnds().size(), ends + 1);
  }

  // ----- the end of a series ------------------------------------------------------

  void seriesEndOnlyWhenIdle() {
    const int before = m_fx.bulk->seriesEnds().size();
    Receiver r;
    // The thread is held, so the send is surely still queued when asked
    // (else a fast send could have ended already).
    kiv::emu::ThreadHold hold(*m_fx.comm);
    QVERIFY(hold.waitHolding());
    m_fx.comm->enqueueBulkSend({BulkBlock(35, 1, 17, randomBytes(3000, 35))}, "S", &m_yes,
                            BulkTargetCheck(), QString(), r.wiring());
    QVERIFY(!m_fx.comm->enqueueMultipleBulkSendEndIfIdle(35, 17));
    hold.release();
    QTRY_VERIFY_WITH_TIMEOUT(r.finishedCount == 1, WaitMs);
    QTRY_VERIFY(!BulkDumpCommand::isAnySessionActive());
    QVERIFY(m_fx.comm->enqueueMultipleBulkSendEndIfIdle(35, 17));
    QTRY_COMPARE(m_fx.bulk->seriesEnds().size(), before + 1);
    QCOMPARE(m_fx.bulk->seriesEnds().last(), (kiv::emu::EmuAreaKey{35, 1, 17}));
  }

  // ----- data sizes -----------------------------------------------------------------

  void dataSizes() {
    const auto *phrase = kiv::lorb::data::PhraseDataCategory::instance();
    const auto *model = kiv::lorb::data::KeyboardInfo::current.load();
    const int first = model->firstAreaNumber(phrase);
    const int last = model->lastAreaNumber(phrase);
    QVERIFY(last >= first);
    m_fx.bulk->setArea(35, 1, first, randomBytes(11, 36));
    m_fx.bulk->setArea(35, 1, last, randomBytes(22, 37));
    const QList<unsigned> sizes = m_fx.comm->readDataSizesSync(35);
    QCOMPARE(sizes.size(), last - first + 1);
    QCOMPARE(sizes.first(), 11u);
    QCOMPARE(sizes.last(), 22u);
    // No data category: nothing is queued and nothing is waited for.
    QVERIFY(m_fx.comm->readDataSizesSync(0).isEmpty());
  }

  void dataSizesFailOrEmpty() {
    // first above last: no read, code 0.
    auto *none = new DataSizesGetCommand(m_fx.comm->deviceHandler(), 35, 5, 4);
    CommandPtr pointer(none);
    QSignalSpy spy(none, qOverload<QVariant>(&AbstractCommand::finished));
    m_fx.comm->enqueue(pointer, 3);
    QTRY_COMPARE(spy.count(), 1);
    QVERIFY(spy.at(0).at(0).value<QList<unsigned>>().isEmpty());
    QCOMPARE(int(none->errorCode()), 0);

    // A read without answer: an empty list and code 1.
    EmulatedKeyboard::Faults faults;
    faults.silent = true;
    m_fx.kbd->setFaults(faults);
    CommTiming::setReplyTimeoutMs(UnansweredReplyMs);
    auto *silent = new DataSizesGetCommand(m_fx.comm->deviceHandler(), 35, 0, 3);
    CommandPtr pointer2(silent);
    QSignalSpy spy2(silent, qOverload<QVariant>(&AbstractCommand::finished));
    m_fx.comm->enqueue(pointer2, 3);
    QTRY_COMPARE_WITH_TIMEOUT(spy2.count(), 1, WaitMs);
    QVERIFY(spy2.at(0).at(0).value<QList<unsigned>>().isEmpty());
    QCOMPARE(int(silent->errorCode()), 1);
  }

  // ----- the other factories ---------------------------------------------------

  void fileCopyFactory() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray content = randomBytes(5000, 40);
    QFile source(dir.filePath(QStringLiteral("in.wav")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(content);
    source.close();
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    Receiver r;
    QSignalSpy heavy(m_fx.comm.get(), &BaseKeyboardCommunicator::newHeavyCommandRegistered);
    m_fx.comm->enqueueFileCopy(source.fileName(), QStringLiteral("copy"), QStringLiteral(".wav"),
                            QDir(dir.filePath(QStringLiteral("out"))), 4000,
                            QStringLiteral("Copying"), &r, SLOT(onStarted(QVariant)),
                            SLOT(onFinished(QVariant)), SLOT(onProgress(int, int)), &r,
                            SIGNAL(cancelNow()), &r, SIGNAL(suspendNow(bool)));
    QCOMPARE(heavy.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(r.finishedCount == 1, WaitMs);
    const FileCopyCommandResult result = r.result.value<FileCopyCommandResult>();
    QCOMPARE(result.errorCode, 0);
    QCOMPARE(QFileInfo(result.destinationPath).fileName(), QStringLiteral("copy.wav"));
    QFile copy(result.destinationPath);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), content.left(4000));
    QCOMPARE(r.startInfo.toString(), QStringLiteral("Copying"));
    QCOMPARE(r.events.first(), QStringLiteral("started"));
    QCOMPARE(r.events.last(), QStringLiteral("finished"));
    QCOMPARE(r.progressValues.last(), qMakePair(4000, 4000));
  }

  void areaAndMemoryReads() {
    m_fx.bulk->setArea(35, 1, 21, randomBytes(77, 41), QStringLiteral("Phrase 21"));
    m_fx.bulk->removeArea(35, 1, 22);
    bool ok = false;
    QCOMPARE(m_fx.comm->readAreaDataSync(&ok, 35, 21, 1), QStringLiteral("Phrase 21"));
    QVERIFY(ok);
    ok = false;
    QCOMPARE(m_fx.comm->readAreaDataSync(&ok, 35, 22, 1), QString());
    QVERIFY(ok);

    Receiver area;
    m_fx.comm->enqueueAreaDataRead(35, 21, 1, &area, SLOT(onFinished(QVariant)), 3,
                                Qt::AutoConnection);
    QTRY_VERIFY_WITH_TIMEOUT(area.finishedCount == 1, WaitMs);
    const AreaData data = area.result.value<AreaData>();
    QCOMPARE(int(data.code), 0);
    QVERIFY(data.exists);
    QCOMPARE(data.size, 77);

    Receiver memory;
    CategoryMemoryCommandInfo info;
    info.memoryCategory = 4;
    info.areaCount = 100;
    m_fx.sys->setCategoryMemory(35, 50000);
    m_fx.comm->enqueueCategoryMemoryRead(35, QVariant::fromValue(info), &memory,
                                      SLOT(onFinished(QVariant)));
    QTRY_VERIFY_WITH_TIMEOUT(memory.finishedCount == 1, WaitMs);
    const CategoryMemoryCommandResult used = memory.result.value<CategoryMemoryCommandResult>();
    QCOMPARE(int(used.code), 0);
    QCOMPARE(used.totalSize, 50000);
    QVERIFY(used.usedSize >= 77);
    m_fx.sys->setCategoryMemory(35, 1u << 20);
  }

  // ----- hostile keyboards -----------------------------------------------------------

  // A keyboard that refuses every piece: the piece shrinks to the floor, and
  // the third refusal there ends the send with RJC and code 4 instead of
  // resending for ever; the blocking parameter-set send returns the same.
  void everyPieceRefused() {
    m_fx.bulk->removeArea(35, 1, 23);
    EmuBulkFault refuse;
    refuse.kind = EmuBulkFault::RefuseBlock;
    refuse.at = EmuBulkFault::AtAnyHbs;
    refuse.index = 0;
    refuse.times = -1;
    m_fx.bulk->addFault(refuse);
    Receiver r;
    QCOMPARE(int(send({BulkBlock(35, 1, 23, randomBytes(300, 50))}, r, nullptr, BulkTargetCheck(),
                      QString())
                     .code),
             4);
    QCOMPARE(hbsLengths("35/1/23"), (QList<int>{152, 76, 38, 32, 32, 32}));
    QCOMPARE(computerTrace().last(), QStringLiteral("RJC 35/1/23"));
    QVERIFY(!m_fx.bulk->hasArea(35, 1, 23));
    QVERIFY(!m_fx.bulk->isSessionOpen());

    QCOMPARE(m_fx.comm->sendPsDataSync({BulkBlock(5, 3, 0, randomBytes(200, 51))}, {}), 4);
  }

  // Stale or extra answers never turn into a success with wrong data: the
  // receive queue is emptied before each SBS, HBS and ESS, and an item that
  // needed an ERR is read back for its size.  A lost piece or ESS answered
  // by the previous ACK ends with code 4; an extra ACK or ERR that arrives
  // before the next message is dropped and the send completes.
  void staleAnswersNeverReportSuccess_data() {
    QTest::addColumn<QList<EmuBulkFault>>("faults");
    QTest::addColumn<bool>("mustFail");
    const auto fault = [](EmuBulkFault::Kind kind, EmuBulkFault::Trigger at, int index) {
      EmuBulkFault f;
      f.kind = kind;
      f.at = at;
      f.index = index;
      return f;
    };
    QTest::newRow("duplicated ACK, then a refusal")
        << QList<EmuBulkFault>{fault(EmuBulkFault::Duplicate, EmuBulkFault::AtHbs, 0),
                               fault(EmuBulkFault::RefuseBlock, EmuBulkFault::AtHbs, 1)}
        << false;
    QTest::newRow("stray ERR after the session start")
        << QList<EmuBulkFault>{fault(EmuBulkFault::StrayErr, EmuBulkFault::AtSbs, 0)} << false;
    QTest::newRow("stray ERR after a piece")
        << QList<EmuBulkFault>{fault(EmuBulkFault::StrayErr, EmuBulkFault::AtHbs, 0)} << false;
    QTest::newRow("lost piece, previous ACK again")
        << QList<EmuBulkFault>{fault(EmuBulkFault::Lose, EmuBulkFault::AtHbs, 1)} << true;
    QTest::newRow("lost ESS, previous ACK again")
        << QList<EmuBulkFault>{fault(EmuBulkFault::Lose, EmuBulkFault::AtEss, 0)} << true;
  }
  void staleAnswersNeverReportSuccess() {
    QFETCH(QList<EmuBulkFault>, faults);
    QFETCH(bool, mustFail);
    m_fx.bulk->removeArea(35, 1, 25);
    for (const EmuBulkFault &f : faults)
      m_fx.bulk->addFault(f);
    const QByteArray data = randomBytes(300, 52);
    Receiver r;
    const int code =
        send({BulkBlock(35, 1, 25, data)}, r, nullptr, BulkTargetCheck(), QString()).code;
    const QByteArray held = m_fx.bulk->areaData(35, 1, 25);
    QVERIFY2(code == 0 || code == 4, qPrintable(QString::number(code)));
    if (code == 0)
      QCOMPARE(held.size(), data.size());
    QCOMPARE(code == 0, held == data);
    if (mustFail)
      QCOMPARE(code, 4);
    if (code == 4)
      QVERIFY(computerTrace().last().startsWith(QLatin1String("RJC 35/1/25")));
    QVERIFY(!m_fx.bulk->isSessionOpen());
  }

  // Only messages of the keyboard's frame answer a session.  Another device
  // on the port answers every message with an ACK-coded message of its own
  // frame, before the keyboard.  A session start that never reached the
  // keyboard is not taken as acknowledged: no block goes out, the send
  // fails and nothing is committed.  With the keyboard answering too, the
  // send completes as if the other device were not there.
  void foreignFrameAnswersAreIgnored_data() {
    QTest::addColumn<QByteArray>("foreign");
    QTest::addColumn<bool>("sbsLost");
    const QByteArray otherMaker = QByteArray::fromHex("f04317027f0a00030000f7");
    QTest::newRow("another maker, SBS lost") << otherMaker << true;
    QTest::newRow("another device of the maker, SBS lost")
        << QByteArray::fromHex("f07d18027f0a00030000f7") << true;
    QTest::newRow("another model, SBS lost") << QByteArray::fromHex("f07d17037f0a00030000f7") << true;
    QTest::newRow("another maker, the keyboard answers too") << otherMaker << false;
  }
  void foreignFrameAnswersAreIgnored() {
    QFETCH(QByteArray, foreign);
    QFETCH(bool, sbsLost);
    m_fx.bulk->removeArea(35, 1, 27);
    if (sbsLost) {
      EmuBulkFault lost;
      lost.kind = EmuBulkFault::Lose;
      lost.at = EmuBulkFault::AtSbs;
      m_fx.bulk->addFault(lost);
    }
    m_fx.bulk->setForeignAnswer(foreign);
    const QByteArray data = randomBytes(300, 60);
    Receiver r;
    const int code = send({BulkBlock(35, 1, 27, data)}, r).code;
    m_fx.bulk->setForeignAnswer(QByteArray());
    if (sbsLost) {
      QCOMPARE(code, 4);
      for (const QString &line : computerTrace())
        QVERIFY2(!line.startsWith(QLatin1String("HBS")), qPrintable(computerTrace().join(", ")));
      QVERIFY(!m_fx.bulk->hasArea(35, 1, 27));
    } else {
      QCOMPARE(code, 0);
      QCOMPARE(m_fx.bulk->areaData(35, 1, 27), data);
    }
    QVERIFY(!m_fx.bulk->isSessionOpen());
  }

  // The keyboard ends the session on its own while a send is paused: its
  // RJC waits among the answers that the next message would drop as stale.
  // The send ends with code 1 and sends nothing more but keep-alives.
  void keyboardRejectWhilePausedEndsTheSend() {
    m_fx.bulk->removeArea(35, 1, 28);
    const QByteArray data = randomBytes(6000, 61);
    slowKeyboard();
    Receiver r;
    r.suspendAfterBytes = true;
    r.suspendAt = 1;
    m_fx.comm->enqueueBulkSend({BulkBlock(35, 1, 28, data)}, "P", &m_yes, BulkTargetCheck(), QString(),
                               r.wiring());
    QTRY_VERIFY_WITH_TIMEOUT(!r.progressValues.isEmpty(), WaitMs);
    // Paused once the keep-alives come.
    const int exis = m_fx.bulk->exiCount();
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.bulk->exiCount() > exis, WaitMs);
    const int traceAt = m_fx.bulk->trace().size();
    m_fx.bulk->abortSession();
    // Two more keep-alives: the reject has long reached the computer.
    const int exisAfter = m_fx.bulk->exiCount();
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.bulk->exiCount() >= exisAfter + 2, WaitMs);
    QCOMPARE(r.finishedCount, 0);
    emit r.suspendNow(false);
    QTRY_VERIFY_WITH_TIMEOUT(r.finishedCount == 1, WaitMs);
    waitForDelivery();
    QCOMPARE(int(r.sendResult().code), 1);
    const QStringList after = m_fx.bulk->trace().mid(traceAt);
    QVERIFY2(after.contains(QLatin1String("kb RJC 35/1/28")), qPrintable(after.join(", ")));
    for (const QString &line : after)
      QVERIFY2(line == QLatin1String("EXI") || line.startsWith(QLatin1String("kb ")),
               qPrintable(after.join(", ")));
    QVERIFY(!m_fx.bulk->hasArea(35, 1, 28));
  }

  // A send paused right after the display image holds the session open with
  // EXI keep-alives between the two items, and completes when resumed.
  void sendSuspendedAfterTheDisplayImage() {
    m_fx.bulk->removeArea(35, 1, 26);
    const QByteArray data = randomBytes(1000, 53);
    // Paused as the image's ESS arrives, before the keyboard answers it:
    // the next message, the data's first piece, waits.
    m_fx.bulk->setMessageObserver([this](const QString &line, bool handled) {
      if (!handled && line == QLatin1String("ESS 40/3/0"))
        if (CommandPtr running = m_fx.comm->communicationThread()->currentCommand())
          running->setSuspended(true);
    });
    const int exisBefore = m_fx.bulk->exiCount();
    Receiver r;
    m_fx.comm->enqueueBulkSend({BulkBlock(35, 1, 26, data)}, "P", &m_yes, BulkTargetCheck(),
                               QStringLiteral(":/lcd/loading.lcd"), r.wiring());
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.bulk->exiCount() >= exisBefore + 2, WaitMs);
    QCOMPARE(r.finishedCount, 0);
    m_fx.bulk->setMessageObserver(nullptr);
    m_fx.bulk->setForeignAnswer(QByteArray());
    CommandPtr running = m_fx.comm->communicationThread()->currentCommand();
    QVERIFY(running);
    running->setSuspended(false);
    running.reset();
    QTRY_VERIFY_WITH_TIMEOUT(r.finishedCount == 1, WaitMs);
    waitForDelivery();
    QCOMPARE(int(r.sendResult().code), 0);
    QCOMPARE(m_fx.bulk->areaData(35, 1, 26), data);
    const QStringList trace = computerTrace();
    const int imageEnd = trace.indexOf(QStringLiteral("ESS 40/3/0"));
    QVERIFY(imageEnd >= 0);
    QCOMPARE(trace.value(imageEnd + 1), QStringLiteral("EXI"));
    QVERIFY(!m_fx.bulk->isSessionOpen());
  }

  // A receive of which every set is reported as 0 bytes has nothing to
  // transfer: code 3 and no session, as on the send side.
  void receiveOfNothingTransferable() {
    m_fx.bulk->setArea(34, 3, 1, QByteArray(), QStringLiteral("Empty"));
    m_fx.bulk->setArea(2, 3, 1, QByteArray(), QStringLiteral("Empty too"));
    Receiver r;
    const BulkReceiveCommandResult got = receive({BulkBlock(34, 3, 1), BulkBlock(2, 3, 1)}, r);
    QCOMPARE(int(got.code), 3);
    QVERIFY(!got.completed);
    QVERIFY(got.blocks.isEmpty());
    QCOMPARE(countOf(QStringLiteral("SBS 3")) + countOf(QStringLiteral("SBS 2")), 0);
    int error = -1;
    QVERIFY(m_fx.comm->receivePsDataSync({BulkBlock(34, 3, 1)}, &error).isEmpty());
    QCOMPARE(error, 3);
  }

  // Blocks that carry no data are no progress: each is a failed reception
  // (ERR 1), and the fourth ends the receive with RJC and code 4; the
  // blocking parameter-set receive returns the same.
  void emptyBlocksAreNoProgress() {
    m_fx.bulk->setArea(35, 1, 24, randomBytes(500, 54), QStringLiteral("P"));
    m_fx.bulk->clearTrace();
    EmuBulkFault empty;
    empty.kind = EmuBulkFault::EmptyBlock;
    empty.at = EmuBulkFault::AtAnyHbs;
    empty.index = 0;
    empty.times = -1;
    m_fx.bulk->addFault(empty);
    Receiver r;
    const BulkReceiveCommandResult got = receive({BulkBlock(35, 1, 24)}, r);
    QCOMPARE(int(got.code), 4);
    QVERIFY(!got.completed);
    QVERIFY(got.data.isEmpty());
    QCOMPARE(countOf(QStringLiteral("ERR 1")), 3);
    QVERIFY(computerTrace().last().startsWith(QLatin1String("RJC 35/1/24")));
    QVERIFY(!m_fx.bulk->isSessionOpen());

    int error = -1;
    QVERIFY(m_fx.comm->receivePsDataSync({BulkBlock(35, 1, 24)}, &error).isEmpty());
    QCOMPARE(error, 4);
  }

  // The auto-power-off read between two items of a receive fails: the
  // command ends with code 1 and closes the keyboard's open session with RJC.
  void receiveClosesSessionWhenApoReadFails() {
    const auto *saved = kiv::lorb::data::KeyboardInfo::current.load();
    const auto *swapping = kiv::lorb::data::KeyboardInfo::find("RT-9K", 1);
    QVERIFY(swapping && swapping->swapsApoModeAtSessionStart());
    kiv::lorb::data::KeyboardInfo::current = swapping;
    m_fx.bulk->setArea(35, 1, 27, randomBytes(200, 55), QStringLiteral("P"));
    m_fx.bulk->clearTrace();
    // Once it has answered the display image's ESS the keyboard goes silent,
    // and the receive waits for its next read only briefly.
    EmulatedKeyboard *kbd = m_fx.kbd.get();
    CommunicationThread *thread = m_fx.comm->communicationThread();
    m_fx.bulk->setMessageObserver([kbd, thread](const QString &line, bool handled) {
      if (handled && line == QLatin1String("ESS 40/3/0")) {
        EmulatedKeyboard::Faults silent;
        silent.silent = true;
        kbd->setFaults(silent);
        if (CommandPtr running = thread->currentCommand())
          running->setReplyTimeout(UnansweredReplyMs);
      }
    });
    Receiver r;
    const BulkReceiveCommandResult got = receive({BulkBlock(35, 1, 27)}, r);
    m_fx.bulk->setMessageObserver(nullptr);
    m_fx.bulk->setForeignAnswer(QByteArray());
    m_fx.kbd->setFaults(EmulatedKeyboard::Faults());
    kiv::lorb::data::KeyboardInfo::current = saved;
    QCOMPARE(int(got.code), 1);
    QVERIFY(!got.completed);
    // The reject is sent before the command ends; the keyboard takes it in
    // on its own thread, maybe a moment after the result arrived here.
    QTRY_VERIFY_WITH_TIMEOUT(computerTrace().last().startsWith(QLatin1String("RJC")), WaitMs);
    QVERIFY(!m_fx.bulk->isSessionOpen());
    QCOMPARE(computerTrace().count(QStringLiteral("SBS 2")), 0);
  }

  // ----- unplugging (last: the keyboard is plugged in again afterwards) -------------

  void unplugMidTransfer_data() {
    QTest::addColumn<bool>("sending");
    QTest::newRow("send") << true;
    QTest::newRow("receive") << false;
  }
  void unplugMidTransfer() {
    QFETCH(bool, sending);
    const QByteArray old = randomBytes(40, 38);
    const QByteArray data = randomBytes(2000, 39);
    EmuBulkFault unplug;
    unplug.kind = EmuBulkFault::Unplug;
    unplug.at = EmuBulkFault::AtHbs;
    unplug.index = 6;
    Receiver r;
    if (sending) {
      m_fx.bulk->setArea(5, 1, 50, old, QStringLiteral("Old"));
      m_fx.bulk->addFault(unplug);
      const int code = send({BulkBlock(5, 1, 50, data)}, r).code;
      QVERIFY(code != 0);
      QCOMPARE(m_fx.bulk->areaData(5, 1, 50), old);
    } else {
      m_fx.bulk->setArea(5, 1, 50, data, QStringLiteral("Tone"));
      m_fx.bulk->addFault(unplug);
      const BulkReceiveCommandResult got = receive({BulkBlock(5, 1, 50)}, r);
      QVERIFY(got.code != 0);
      QVERIFY(!got.completed);
      QVERIFY(got.data.isEmpty());
    }
    QVERIFY(!m_fx.backend->input(kiv::emu::EmuFixture::portName()));
    CommTiming::setReplyTimeoutMs(UnansweredReplyMs);
    bool ok = true;
    QVERIFY(m_fx.comm->readAreaDataSync(&ok, 5, 50, 1).isEmpty());
    QVERIFY(!ok);
    // Plug in again for whatever follows.
    m_fx.plugKeyboard();
    QVERIFY(m_fx.comm->reconnect());
  }
};

VQ_TEST_MAIN_CORE(TestBulkTransfer)
#include "tst_bulktransfer.moc"
