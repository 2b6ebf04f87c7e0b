// The emulated keyboard itself: reads answer from the store, writes are
// stored and observed, handlers can be replaced, faults apply to replies,
// and a part added to it goes without a message still running into it.

#include "tests/support/testmain.h"

#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"
#include "tests/emu/emubulk.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emuloadhandshake.h"
#include "tests/emu/emusystem.h"

#include <QSignalSpy>

using namespace kiv::lorb;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::ParameterKey;

// Runs the program's own DeviceHandler against an EmulatedKeyboard over a virtual MIDI backend.
// init() builds the three anew for each test and row, and cleanup() takes them down in reverse.
// Tests that need an answer send through exchange() and give the decoder both the request and the
// reply; tests of writes wait until the keyboard has handled the message and then look into its
// store. Handlers and observers run off the test's thread, so what they share with a test is
// atomic or locked.
class TestEmulatedKeyboard : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void readsModelNameAndRevision();
  void writeThenRead();
  void unwrittenValueIsDefault();
  void replacedHandlerAndObserver();
  void faults_data();
  void faults();
  void unplug();
  void partGoesWithAMessageInFlight_data();
  void partGoesWithAMessageInFlight();

private:
  // Sends a message and returns the first answer (empty after `timeoutMs`).
  QByteArray exchange(const QByteArray &message, int timeoutMs = 2000);

  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  std::unique_ptr<EmulatedKeyboard> m_keyboard;
  std::unique_ptr<midi::DeviceHandler> m_handler;
};

// The backend is installed before the handler is made, and the keyboard exists before openByNames
// looks for its ports by the name given to it here.
void TestEmulatedKeyboard::init() {
  m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
  kiv::platform::setMidiBackend(m_backend);
  m_keyboard.reset(new EmulatedKeyboard(m_backend, "Keyboard"));
  m_handler.reset(new midi::DeviceHandler);
  QVERIFY(m_handler->openByNames("Keyboard", "Keyboard"));
}

// QtTest calls this after a failed test too. The handler goes first, while the keyboard and
// backend it talks to still exist.
void TestEmulatedKeyboard::cleanup() {
  m_handler.reset();
  m_keyboard.reset();
  kiv::platform::setMidiBackend(nullptr);
  m_backend.reset();
}

QByteArray TestEmulatedKeyboard::exchange(const QByteArray &message, int timeoutMs) {
  QSignalSpy received(m_handler.get(), &midi::DeviceHandler::received);
  m_handler->send(message);
  // The spy may already hold the answer by now. QSignalSpy::wait counts only signals that come
  // after it is called, so without the first test an early answer would cost the whole timeout and
  // be taken for none.
  if (received.isEmpty() && !received.wait(timeoutMs))
    return QByteArray();
  return m_handler->receive();
}

void TestEmulatedKeyboard::readsModelNameAndRevision() {
  sysex::IPREncoder name(0, 3);
  name.setLength(7);
  sysex::IPSDecoder decoder;
  // The decoder compares an answer with the request it was given; faults() relies on this to see a
  // wrong parameter as error 1.
  decoder.setRequest(name.encoded());
  decoder.decode(exchange(name.encoded()));
  QString text;
  for (quint32 c : decoder.values())
    text += QChar(c);
  // setLength(7) yields eight characters, the five of the name and three blanks, so the length
  // sent is the count less one.
  QCOMPARE(text, QString("RT-9K   "));

  m_keyboard->setFirmwareRevision(0x8ABDu);
  sysex::IPREncoder revision(0, 3);
  revision.setParameterId(EmulatedKeyboard::FirmwareRevisionId);
  revision.setLength(5);
  sysex::IPSDecoder revisionDecoder;
  revisionDecoder.setRequest(revision.encoded());
  revisionDecoder.decode(exchange(revision.encoded()));
  text.clear();
  // Length 5 asks for six values, while 0x8ABD is 35517 with five digits. Zero values are left out
  // so that they do not end up in the text.
  for (quint32 c : revisionDecoder.values())
    if (c)
      text += QChar(c);
  QCOMPARE(text, QString::number(0x8ABD));
}

void TestEmulatedKeyboard::writeThenRead() {
  // A parameter inside blocks of a tone category: take any of width 7.
  int id = -1;
  const auto &info = sysex::PS::categoryInfo(sysex::PS::MELODY);
  // The position in the attribute table serves as the parameter id. The loop ends at the first
  // match; an id still at -1 means there was none and fails the check below.
  for (int i = 0; i < info.attributeCount && id < 0; ++i)
    if (info.attributes[i].bitWidth == 7)
      id = i;
  QVERIFY(id >= 0);
  sysex::IPSEncoder write(sysex::PS::MELODY, 1);
  write.setNumber(12);
  write.setBlockNumbers(sysex::BlockNumber{2});
  write.setParameterId(quint16(id));
  write.setIndex(0);
  write.setValues({33, 44});
  m_handler->send(write.encoded());
  // No answer is awaited for this write, so the test waits for receipt and then for an idle
  // backend before it reads the store.
  QVERIFY(m_keyboard->waitForReceived(1));
  QVERIFY(m_backend->waitIdle());
  const ParameterKey key(sysex::PS::MELODY, 1, 12, id, 0, {2});
  QCOMPARE(m_keyboard->values(key, 2), (QList<quint32>{33, 44}));
  // The same key with another block must hold nothing. hasValue is asked because value() would
  // give a default for a key never written.
  ParameterKey otherBlock = key;
  otherBlock.blocks[0] = 3;
  QVERIFY(!m_keyboard->hasValue(otherBlock));

  sysex::IPREncoder read(sysex::PS::MELODY, 1);
  read.setNumber(12);
  read.setBlockNumbers(2, 0, 0, 0);
  read.setParameterId(quint16(id));
  // Index 1 picks the second of the two values written from index 0, so the answer is 44 alone.
  read.setIndex(1);
  sysex::IPSDecoder decoder;
  decoder.setRequest(read.encoded());
  decoder.decode(exchange(read.encoded()));
  QCOMPARE(decoder.values(), QList<quint32>{44});
}

// The expected value comes from the parameter table, so the test holds whatever default the table
// gives.
void TestEmulatedKeyboard::unwrittenValueIsDefault() {
  const ParameterKey key = ParameterKey::system(183); // SYSTEM_BULK_SESSION_ENABLE
  QCOMPARE(m_keyboard->value(key), PsGetParameterAttrib(0, 183).defaultValue);
}

void TestEmulatedKeyboard::replacedHandlerAndObserver() {
  // Both callbacks refer to locals of this test and stay installed until cleanup() destroys the
  // keyboard, so the messages must be handled before the test returns.
  std::atomic<int> sbs{0};
  m_keyboard->setCommandHandler(sysex::SBS, [&](EmulatedKeyboard &kbd, const QByteArray &) {
    ++sbs;
    kbd.reply(sysex::ACKEncoder(3, 1, 0).encoded());
  });
  QList<int> observed;
  std::mutex mutex;
  m_keyboard->addWriteObserver([&](EmulatedKeyboard &, const ParameterKey &k, const QList<quint32> &) {
    std::lock_guard<std::mutex> lock(mutex);
    observed << k.id;
  });
  const QByteArray answer = exchange(sysex::SBSEncoder(3).encoded());
  QCOMPARE(sbs.load(), 1);
  QCOMPARE(sysex::Decoder::commandOf(answer), int(sysex::ACK));

  sysex::IPSEncoder write(0, 3);
  write.setParameterId(206); // SYSTEM_EDITOR_COMMAND
  write.setValue(1);
  m_handler->send(write.encoded());
  // The session start was the first message received, so the write is the second.
  QVERIFY(m_keyboard->waitForReceived(2));
  QVERIFY(m_backend->waitIdle());
  std::lock_guard<std::mutex> lock(mutex);
  // The session start is no parameter write and must not appear here.
  QCOMPARE(observed, QList<int>{206});
}

void TestEmulatedKeyboard::faults_data() {
  QTest::addColumn<int>("fault");
  QTest::addColumn<bool>("answers");
  QTest::addColumn<int>("errorCode"); // of decoding the answer, 0 = fine
  QTest::newRow("none") << 0 << true << 0;
  QTest::newRow("silent") << 1 << false << 0;
  QTest::newRow("drop one reply") << 2 << false << 0;
  QTest::newRow("corrupt one reply") << 3 << true << 0;
  QTest::newRow("delay") << 4 << true << 0;
  QTest::newRow("wrong parameter") << 5 << true << 1;
}

// Each row turns on one fault by its number. Rows without an answer wait 150 ms instead of 2 s,
// and the 50 ms delay lies well within the longer limit.
void TestEmulatedKeyboard::faults() {
  QFETCH(int, fault);
  QFETCH(bool, answers);
  QFETCH(int, errorCode);
  EmulatedKeyboard::Faults f;
  f.silent = fault == 1;
  f.dropReplies = fault == 2 ? 1 : 0;
  f.corruptReplies = fault == 3 ? 1 : 0;
  f.replyDelayMs = fault == 4 ? 50 : 0;
  f.answerWrongParameter = fault == 5;
  m_keyboard->setFaults(f);
  sysex::IPREncoder request(0, 3);
  request.setLength(7);
  const QByteArray answer = exchange(request.encoded(), answers ? 2000 : 150);
  QCOMPARE(!answer.isEmpty(), answers);
  if (!answers)
    return;
  sysex::IPSDecoder decoder;
  decoder.setRequest(request.encoded());
  // Stays 0 when decode() does not throw, which is how a row states that the answer is fine.
  int code = 0;
  try {
    decoder.decode(answer);
  } catch (const sysex::msg_error &e) {
    code = e.code;
  }
  QCOMPARE(code, errorCode);
  // The name ends in a blank, so the flipped bit turns 32 into 33. Decoding reports no error for
  // it.
  if (fault == 3) // the last value byte has one bit flipped
    QCOMPARE(decoder.values().last(), quint32(' ' ^ 1));
  // The count of 1 is used up by the first reply, so the same request is answered again.
  if (fault == 2 || fault == 3) // only one reply affected
    QVERIFY(!exchange(request.encoded()).isEmpty());
}

void TestEmulatedKeyboard::unplug() {
  m_keyboard->unplug();
  sysex::IPREncoder request(0, 3);
  QVERIFY(exchange(request.encoded(), 150).isEmpty());
  // The lists are read again first, so that the checks below see the ports as they are after
  // unplugging.
  m_handler->refreshDeviceLists();
  QVERIFY(m_handler->inDeviceInfoList().isEmpty());
  QVERIFY(!m_handler->openByNames("Keyboard", "Keyboard"));
}

void TestEmulatedKeyboard::partGoesWithAMessageInFlight_data() {
  QTest::addColumn<QString>("part");
  QTest::addColumn<QByteArray>("message");
  sysex::IPSEncoder uimEvent(0, 3);
  uimEvent.setParameterId(kiv::lorb::sysex::PS::SystemParameter::UimEvent);
  uimEvent.setValue(32);
  sysex::IPREncoder areaSize(0, 3);
  areaSize.setParameterId(kiv::lorb::sysex::PS::SystemParameter::AreaSize);
  sysex::IPSEncoder editorCommand(0, 3);
  editorCommand.setParameterId(kiv::lorb::sysex::PS::SystemParameter::EditorCommand);
  editorCommand.setValue(0);
  QTest::newRow("system, its write observer") << "system" << uimEvent.encoded();
  QTest::newRow("system, its read handler") << "system" << areaSize.encoded();
  QTest::newRow("load handshake, its write observer") << "handshake" << editorCommand.encoded();
  QTest::newRow("bulk sessions, their handler") << "bulk" << sysex::SBSEncoder(3).encoded();
}

// A message held on its way into the keyboard while one of its parts goes:
// the part's destructor returns only once that message was handled, so
// nothing of it runs in a freed part (which AddressSanitizer reports as a
// heap-use-after-free, and which otherwise passes or fails by chance).
void TestEmulatedKeyboard::partGoesWithAMessageInFlight() {
  QFETCH(QString, part);
  QFETCH(QByteArray, message);
  // Every row needs the system part, since the other two are built on it. Declared first, it is
  // also destroyed last.
  auto system = std::make_unique<kiv::emu::EmuSystem>(*m_keyboard);
  std::unique_ptr<kiv::emu::EmuLoadHandshake> handshake;
  std::unique_ptr<kiv::emu::EmuBulk> bulk;
  if (part == "handshake")
    handshake = std::make_unique<kiv::emu::EmuLoadHandshake>(*m_keyboard, *system);
  if (part == "bulk")
    bulk = std::make_unique<kiv::emu::EmuBulk>(*m_keyboard, *system);

  // The hold applies to the next delivery, so it has to be taken before the message is sent.
  const auto hold = m_keyboard->programOut()->holdNextDelivery();
  m_handler->send(message);
  QVERIFY(hold->waitHeld());
  if (part == "handshake")
    handshake.reset();
  else if (part == "bulk")
    bulk.reset();
  else
    system.reset();
  QVERIFY2(!hold->isHeld(), "the part went while a message to it was still on its way");
  // The message was handled once and not dropped to let the part go.
  QCOMPARE(m_keyboard->receivedMessages(), QList<QByteArray>{message});
}

VQ_TEST_MAIN_CORE(TestEmulatedKeyboard)
#include "tst_emulatedkeyboard.moc"
