// The device handler: spaced sending on an injectable clock, opening by
// names, MIDI thru, and the keyboard search over virtual port pairs with the
// emulated keyboard.

#include "tests/support/testmain.h"

#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/indevice.h"
#include "lb/source/midi/outdevice.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"
#include "platform/virtualmidibackend.h"
#include "tests/emu/emulatedkeyboard.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace kiv::lorb::midi;
using kiv::emu::EmulatedKeyboard;
using kiv::platform::VirtualMidiBackend;

namespace {

// A clock that only moves when asked to, or when the handler sleeps.
class FakeClock : public MillisecondClock {
public:
  // A test can start the clock just below the 32-bit limit to exercise wrap-around.
  explicit FakeClock(quint32 start) : time(start) {}
  quint32 now() override { return time; }
  void sleep(int ms) override {
    // Unsigned addition wraps modulo 2^32, so a sleep of 20 from 0xFFFFFFFF ends at 19 and no
    // overflow check is needed.
    time += quint32(ms);
    slept += ms;
  }
  quint32 time;
  // Sum of the requested sleeps, kept apart from time because tests also move time by hand, and
  // that must not count as waiting.
  int slept = 0;
};

// Each candidate pair that stays silent costs a search this long, so it is kept small. Tests where
// an answer is expected to end the wait use 2000 instead.
constexpr int ShortReply = 60; // search window used by these tests, ms

// Keeps the log order and drops entries such as closes. The prefix also matches "open failed", so
// a failed attempt would show up in the result.
QStringList opens(const QStringList &log) {
  QStringList out;
  for (const QString &line : log)
    if (line.startsWith(QLatin1String("open")))
      out << line;
  return out;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so no ports or
// log entries carry over. A slot ending in _data supplies the rows for the slot of the same name.
class TestDeviceHandler : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void sendIntervalOnFakeClock_data();
  void sendIntervalOnFakeClock();
  void sendIntervalOnRealClock();
  void sendWithoutPairEmitsNothing();

  void searchFindsKeyboardAmongSeveralPairs();
  void searchTriesPairsOutputByOutput();
  void firstAnsweringPairWins();
  void searchFailsWhenKeyboardIsSilent();
  void searchWithoutCandidates_data();
  void searchWithoutCandidates();
  void answerForOtherParameterCountsAsFound();
  void unopenableInputIsSkipped();
  void lateAnswerIsNotFound();

  void openByNames_data();
  void openByNames();
  void receiveAndClearQueue();
  void midiThru();

private:
  std::shared_ptr<VirtualMidiBackend> m_backend;
};

void TestDeviceHandler::init() {
  m_backend = std::make_shared<VirtualMidiBackend>();
  // The backend is installed globally while m_backend keeps a reference, so tests can add ports
  // and read the log behind the handler's back.
  kiv::platform::setMidiBackend(m_backend);
}

void TestDeviceHandler::cleanup() {
  kiv::platform::setMidiBackend(nullptr);
  m_backend.reset();
}

void TestDeviceHandler::sendIntervalOnFakeClock_data() {
  QTest::addColumn<quint32>("start");
  QTest::addColumn<int>("interval");
  QTest::addColumn<int>("advance"); // clock moves between the two sends
  QTest::addColumn<int>("slept");
  QTest::newRow("interval 0 never waits") << 1000u << 0 << 0 << 0;
  // A negative interval must behave like 0. Converted to unsigned it would become a wait of about
  // 49 days.
  QTest::newRow("negative interval never waits") << 1000u << -5 << 0 << 0;
  QTest::newRow("back to back waits the interval") << 1000u << 20 << 0 << 20;
  QTest::newRow("partly elapsed waits the rest") << 1000u << 20 << 8 << 12;
  QTest::newRow("elapsed does not wait") << 1000u << 20 << 25 << 0;
  // The clock goes from 0xFFFFFFF0 to 14. The unsigned difference is still 30, more than 20, so
  // nothing is left to wait.
  QTest::newRow("wrap, elapsed") << 0xFFFFFFF0u << 20 << 30 << 0;
  // From 0xFFFFFFFA the clock moves 10 to reach 4, which leaves 20 - 10 = 10 to sleep.
  QTest::newRow("wrap, partly elapsed") << 0xFFFFFFFAu << 20 << 10 << 10;
  // Here the sleep itself carries the clock over the limit, from 0xFFFFFFFF to 19.
  QTest::newRow("at the wrap") << 0xFFFFFFFFu << 20 << 0 << 20;
}

void TestDeviceHandler::sendIntervalOnFakeClock() {
  QFETCH(quint32, start);
  QFETCH(int, interval);
  QFETCH(int, advance);
  QFETCH(int, slept);
  auto in = m_backend->addInput("Port");
  auto out = m_backend->addOutput("Port");
  DeviceHandler handler;
  auto clock = std::make_shared<FakeClock>(start);
  // The clock is shared with the handler, so the test can move it between sends and read how long
  // the handler slept.
  handler.setClock(clock);
  handler.setSendInterval(interval);
  QVERIFY(handler.openByNames("Port", "Port"));
  QSignalSpy sent(&handler, &DeviceHandler::sent);
  handler.send(QByteArray::fromHex("f001f7"));
  // The first message has no predecessor to keep a distance from, so it goes out without waiting,
  // whatever the start time.
  QCOMPARE(clock->slept, 0);
  clock->time += quint32(advance);
  handler.send(QByteArray::fromHex("f002f7"));
  QCOMPARE(clock->slept, slept);
  // No event loop runs here, so both signals must have been emitted by the time send() returned.
  QCOMPARE(sent.count(), 2);
  QCOMPARE(out->sentMessages(),
           QList<QByteArray>() << QByteArray::fromHex("f001f7") << QByteArray::fromHex("f002f7"));
  handler.close();
}

void TestDeviceHandler::sendIntervalOnRealClock() {
  m_backend->addInput("Port");
  auto out = m_backend->addOutput("Port");
  DeviceHandler handler;
  handler.setSendInterval(20);
  QVERIFY(handler.openByNames("Port", "Port"));
  handler.send(QByteArray::fromHex("f001f7"));
  QElapsedTimer timer;
  timer.start();
  handler.send(QByteArray::fromHex("f002f7"));
  // The timer starts after the first send has returned, slightly later than the moment the handler
  // counts from, and it reports whole milliseconds. Hence 19 rather than 20.
  QVERIFY2(timer.elapsed() >= 19, qPrintable(QString::number(timer.elapsed())));
  QCOMPARE(out->sentMessages().size(), 2);
}

void TestDeviceHandler::sendWithoutPairEmitsNothing() {
  DeviceHandler handler;
  QSignalSpy sent(&handler, &DeviceHandler::sent);
  handler.send(QByteArray::fromHex("f001f7"));
  QCOMPARE(sent.count(), 0);
  QVERIFY(handler.receive().isEmpty());
  handler.clearReceiveQueue();
  QVERIFY(!handler.inDevice() && !handler.outDevice());

  // With a pair open, an empty array (a refused encoding) is not sent.
  m_backend->addInput("Port");
  auto out = m_backend->addOutput("Port");
  QVERIFY(handler.openByNames("Port", "Port"));
  handler.send(QByteArray());
  QCOMPARE(sent.count(), 0);
  QVERIFY(out->sentMessages().isEmpty());
}

void TestDeviceHandler::searchFindsKeyboardAmongSeveralPairs() {
  m_backend->addInput("Synth A");
  m_backend->addOutput("Synth A");
  // The keyboard is added between two silent devices, so neither the first nor the last port of
  // the list is the right answer.
  EmulatedKeyboard keyboard(m_backend, "Keyboard");
  m_backend->addInput("Synth B");
  m_backend->addOutput("Synth B");

  DeviceHandler handler;
  handler.setSearchReplyTimeout(ShortReply);
  QVERIFY(handler.searchAndOpen());
  QVERIFY(handler.inDevice() && handler.outDevice());
  QCOMPARE(handler.inDevice()->info().name(), QString("Keyboard"));
  QCOMPARE(handler.outDevice()->info().name(), QString("Keyboard"));
  QCOMPARE(handler.inDeviceInfoList().size(), 3);

  // The open pair talks to the keyboard: read the model name.
  QSignalSpy received(&handler, &DeviceHandler::received);
  kiv::lorb::sysex::IPREncoder request(0, 3);
  // The length is one less than the number of values: 7 asks for the 8 characters checked below.
  request.setLength(7);
  handler.send(request.encoded());
  QVERIFY(received.wait(2000));
  kiv::lorb::sysex::IPSDecoder decoder;
  // The decoder gets the request before the reply, so that it can interpret the reply against what
  // was asked.
  decoder.setRequest(request.encoded());
  decoder.decode(handler.receive());
  QCOMPARE(decoder.values().size(), 8);
  QString name;
  for (quint32 c : decoder.values())
    name += QChar(c);
  QCOMPARE(name, QString("RT-9K   "));
  handler.close();
  QVERIFY(!handler.inDevice());
  QVERIFY(!keyboard.programIn()->isOpen() && !keyboard.programOut()->isOpen());
}

void TestDeviceHandler::searchTriesPairsOutputByOutput() {
  m_backend->addInput("In 1");
  auto in2 = m_backend->addInput("In 2");
  m_backend->addOutput("Out 1");
  auto out2 = m_backend->addOutput("Out 2");
  // This keyboard sits on ports the test has already added, which fixes the port order and makes
  // its pair the last of the four to be tried.
  EmulatedKeyboard keyboard(m_backend, in2, out2);

  DeviceHandler handler;
  handler.setSearchReplyTimeout(ShortReply);
  QVERIFY(handler.searchAndOpen());
  // The outputs form the outer loop and the inputs the inner one, and within a pair the input is
  // opened before the output.
  const QStringList expected = {
      "open in In 1", "open out Out 1", "open in In 2", "open out Out 1",
      "open in In 1", "open out Out 2", "open in In 2", "open out Out 2",
      // the pair that answered, opened for use
      "open in In 2", "open out Out 2"};
  QCOMPARE(opens(m_backend->eventLog()), expected);
}

void TestDeviceHandler::firstAnsweringPairWins() {
  EmulatedKeyboard first(m_backend, "First");
  EmulatedKeyboard second(m_backend, "Second");
  DeviceHandler handler;
  handler.setSearchReplyTimeout(2000); // an answer ends the wait at once
  QElapsedTimer timer;
  timer.start();
  QVERIFY(handler.searchAndOpen());
  // Well below the 2000 ms reply timeout, so a search that sat out its full wait would fail here.
  QVERIFY(timer.elapsed() < 1500);
  QCOMPARE(handler.inDevice()->info().name(), QString("First"));
  // An open count of 0 shows that the search stopped at the first answer instead of probing
  // further.
  QCOMPARE(second.programIn()->openCount(), 0);
  QCOMPARE(second.programOut()->openCount(), 0);
}

void TestDeviceHandler::searchFailsWhenKeyboardIsSilent() {
  EmulatedKeyboard keyboard(m_backend, "Keyboard");
  EmulatedKeyboard::Faults faults;
  faults.silent = true;
  keyboard.setFaults(faults);
  m_backend->addInput("Other");

  DeviceHandler handler;
  handler.setSearchReplyTimeout(ShortReply);
  QElapsedTimer timer;
  timer.start();
  QVERIFY(!handler.searchAndOpen());
  // Two inputs and one output make two pairs, so at least 2 * 60 = 120 ms pass. The 5 ms are slack
  // for timer rounding.
  QVERIFY(timer.elapsed() >= 2 * ShortReply - 5); // two candidate pairs waited for
  QVERIFY(!handler.inDevice() && !handler.outDevice());
  QVERIFY(!keyboard.programIn()->isOpen() && !keyboard.programOut()->isOpen());
  QVERIFY(keyboard.waitForReceived(2)); // the request went out to each pair
}

void TestDeviceHandler::searchWithoutCandidates_data() {
  QTest::addColumn<bool>("ports");
  QTest::newRow("no MIDI devices") << false;
  QTest::newRow("only non-candidate devices") << true;
}

void TestDeviceHandler::searchWithoutCandidates() {
  QFETCH(bool, ports);
  // Held by pointer because one row needs no ports at all, while in the other the keyboard must
  // outlive the search.
  std::unique_ptr<EmulatedKeyboard> keyboard;
  if (ports) {
    keyboard.reset(new EmulatedKeyboard(m_backend, "Keyboard"));
    keyboard->programIn()->setCandidate(false);
    keyboard->programOut()->setCandidate(false);
    m_backend->addOutput("Through", false);
  }
  DeviceHandler handler;
  QVERIFY(!handler.searchAndOpen());
  QVERIFY(m_backend->eventLog().isEmpty()); // no pair was tried
  // Ports left out of the search are still listed, so the keyboard's input is counted.
  QCOMPARE(handler.inDeviceInfoList().size(), ports ? 1 : 0);
}

void TestDeviceHandler::answerForOtherParameterCountsAsFound() {
  EmulatedKeyboard keyboard(m_backend, "Keyboard");
  EmulatedKeyboard::Faults faults;
  faults.answerWrongParameter = true;
  keyboard.setFaults(faults);
  DeviceHandler handler;
  handler.setSearchReplyTimeout(2000);
  QVERIFY(handler.searchAndOpen());
}

void TestDeviceHandler::unopenableInputIsSkipped() {
  auto badIn = m_backend->addInput("Broken");
  badIn->setOpenFails(true);
  EmulatedKeyboard keyboard(m_backend, "Keyboard");
  DeviceHandler handler;
  handler.setSearchReplyTimeout(ShortReply);
  QVERIFY(handler.searchAndOpen());
  const QStringList log = m_backend->eventLog();
  // Broken input first: its output was not opened for it.
  QCOMPARE(log.value(0), QString("open failed in Broken"));
  QCOMPARE(log.value(1), QString("open in Keyboard"));
  QCOMPARE(log.value(2), QString("open out Keyboard"));
}

void TestDeviceHandler::lateAnswerIsNotFound() {
  EmulatedKeyboard keyboard(m_backend, "Keyboard");
  EmulatedKeyboard::Faults faults;
  // The answer comes after 180 ms against a wait of 60 ms. With a single pair there is no later
  // wait that could pick it up.
  faults.replyDelayMs = 3 * ShortReply;
  keyboard.setFaults(faults);
  DeviceHandler handler;
  handler.setSearchReplyTimeout(ShortReply);
  QVERIFY(!handler.searchAndOpen());
  QVERIFY(!handler.inDevice());
}

void TestDeviceHandler::openByNames_data() {
  QTest::addColumn<QString>("inName");
  QTest::addColumn<QString>("outName");
  QTest::addColumn<bool>("opened");
  QTest::newRow("exact names") << "Keyboard" << "Keyboard" << true;
  QTest::newRow("letter case differs") << "keyboard" << "KEYBOARD" << false;
  QTest::newRow("unknown output") << "Keyboard" << "Nothing" << false;
  QTest::newRow("unknown input") << "Nothing" << "Keyboard" << false;
  // The two names are looked up independently, so input and output may belong to different
  // devices.
  QTest::newRow("mixed pair") << "Other" << "Keyboard" << true;
}

void TestDeviceHandler::openByNames() {
  QFETCH(QString, inName);
  QFETCH(QString, outName);
  QFETCH(bool, opened);
  EmulatedKeyboard keyboard(m_backend, "Keyboard");
  m_backend->addInput("Other");
  DeviceHandler handler;
  QVERIFY(handler.openByNames("Keyboard", "Keyboard")); // an old pair is closed first
  // A failed call leaves no pair open: the earlier pair is not kept, and a port whose partner is
  // missing does not stay open.
  QCOMPARE(handler.openByNames(inName, outName), opened);
  QCOMPARE(handler.inDevice() != nullptr, opened);
  QCOMPARE(handler.outDevice() != nullptr, opened);
  if (!opened)
    QVERIFY(!keyboard.programIn()->isOpen() && !keyboard.programOut()->isOpen());
}

void TestDeviceHandler::receiveAndClearQueue() {
  auto in = m_backend->addInput("Port");
  m_backend->addOutput("Port");
  DeviceHandler handler;
  QVERIFY(handler.openByNames("Port", "Port"));
  QSignalSpy received(&handler, &DeviceHandler::received);
  in->inject(QByteArray::fromHex("f001f7"));
  in->inject(QByteArray::fromHex("f002f7"));
  QTRY_COMPARE(received.count(), 2);
  // Messages come out oldest first, one per call.
  QCOMPARE(handler.receive(), QByteArray::fromHex("f001f7"));
  in->inject(QByteArray::fromHex("f003f7"));
  QTRY_COMPARE(received.count(), 3);
  // Two messages are queued here, f002f7 and f003f7, and both must go. An empty queue then makes
  // receive() return an empty array.
  handler.clearReceiveQueue();
  QVERIFY(handler.receive().isEmpty());
}

void TestDeviceHandler::midiThru() {
  auto in = m_backend->addInput("Port");
  auto out = m_backend->addOutput("Port");
  DeviceHandler handler;
  handler.setMidiThru(true); // survives opening
  QVERIFY(handler.openByNames("Port", "Port"));
  QSignalSpy sent(&handler, &DeviceHandler::sent);
  in->inject(QByteArray::fromHex("f00102f7"));
  // Forwarded messages are reported through sent() just like those passed to send().
  QTRY_COMPARE(sent.count(), 1);
  QCOMPARE(out->sentMessages(), QList<QByteArray>{QByteArray::fromHex("f00102f7")});

  handler.setMidiThru(false);
  QSignalSpy received(&handler, &DeviceHandler::received);
  in->inject(QByteArray::fromHex("f00304f7"));
  // Wait until the message has reached the handler. Otherwise the checks below could pass merely
  // because nothing had been processed yet.
  QVERIFY(received.wait(2000));
  // Lets a forward that is still queued happen now, so that it would be counted.
  QCoreApplication::processEvents();
  QCOMPARE(sent.count(), 1);
  QCOMPARE(out->sentMessages().size(), 1);
}

VQ_TEST_MAIN_CORE(TestDeviceHandler)
#include "tst_devicehandler.moc"
