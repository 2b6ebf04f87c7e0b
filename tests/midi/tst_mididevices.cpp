// MIDI input and output devices on the port backends: device lists, the
// receive queue, capping, closing while messages arrive, and the RtMidi
// backend on a machine without a MIDI system.

#include "tests/support/testmain.h"

#include "lb/source/midi/deviceinfo.h"
#include "lb/source/midi/imidiinhandler.h"
#include "lb/source/midi/indevice.h"
#include "lb/source/midi/outdevice.h"
#include "platform/rtmidibackend.h"
#include "platform/virtualmidibackend.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <atomic>

using namespace kiv::lorb::midi;
using kiv::platform::MidiPortInfo;
using kiv::platform::VirtualMidiBackend;

namespace {

// Takes each message as it is queued, on the delivery thread, as the
// keyboard search does.
class TakingHandler : public IMidiInHandler {
public:
  explicit TakingHandler(AbstractInDevice *device) : m_device(device) {}
  void onReceived() override { handle(); }
  void handle() override {
    // Each call takes one message, so the queue ends up empty only if the device notifies its
    // handler once for every message it queues.
    taken << m_device->takeMessage();
  }
  // Filled on the delivery thread without a lock. The test that reads it first waits for the
  // backend to go idle and detaches the handler.
  QList<QByteArray> taken;

private:
  // Borrowed, not owned. The tests declare the device before the handler, so the handler is
  // destroyed first and has to be detached before it leaves scope.
  AbstractInDevice *m_device;
};

} // namespace

class TestMidiDevices : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void stablePortNames_data();
  void stablePortNames();
  void rtMidiCandidates_data();
  void rtMidiCandidates();
  void rtMidiWithoutSequencer();

  void listsFollowTheBackend();
  void receivedSysexIsOneEntry();
  void shortMessagesAreIgnored();
  void longMessagesAreCapped();
  void handlerTakesOnDeliveryThread();
  void sendReachesPortWhole();
  void closedDevicesDoNothing();
  void failedOpenLeavesDeviceClosed();
  void queueSurvivesReopen();
  void closeWhileMessagesArrive();
  void unpluggedPortFailsQuietly();

private:
  // The same object that init() installs for the device lists. Tests use it to add and remove
  // ports and to wait for delivery to finish.
  std::shared_ptr<VirtualMidiBackend> m_backend;
};

void TestMidiDevices::init() {
  // Qt Test calls init() before every test function and every data row, so each starts with a
  // backend that has no ports.
  m_backend = std::make_shared<VirtualMidiBackend>();
  kiv::platform::setMidiBackend(m_backend);
}

void TestMidiDevices::cleanup() {
  // Uninstalls whatever backend is current, which after rtMidiWithoutSequencer() is the RtMidi one
  // and not m_backend.
  kiv::platform::setMidiBackend(nullptr);
  m_backend.reset();
}

void TestMidiDevices::stablePortNames_data() {
  QTest::addColumn<QString>("systemName");
  QTest::addColumn<QString>("name");
  QTest::newRow("ALSA numbers removed") << "QP-N:QP-N MIDI 1 24:0" << "QP-N:QP-N MIDI 1";
  // Same port as the row above with client number 28 instead of 24. Both must give one name, or a
  // replugged keyboard would look like a different device.
  QTest::newRow("other numbers after replug") << "QP-N:QP-N MIDI 1 28:0" << "QP-N:QP-N MIDI 1";
  QTest::newRow("no numbers") << "Keyboard" << "Keyboard";
  // The digit and colon here are not a "client:port" pair at the end of the name, so nothing is
  // removed.
  QTest::newRow("number inside kept") << "Port 2:Out" << "Port 2:Out";
  // First " 130:1" goes, then the rest is cut: "A very long client name" is 23 characters, the
  // colon makes 24 and "A very " makes 31. The blank at the end stays, so trimming must not follow
  // the cut.
  QTest::newRow("cut to 31 characters")
      << "A very long client name:A very long port name 130:1"
      << "A very long client name:A very ";
  QTest::newRow("blanks trimmed") << "  Pad  " << "Pad";
}

void TestMidiDevices::stablePortNames() {
  QFETCH(QString, systemName);
  QFETCH(QString, name);
  QCOMPARE(kiv::platform::stableMidiPortName(systemName), name);
  // By now the result equals the expected name, so this holds both to the length limit.
  QVERIFY(name.size() <= kiv::platform::MidiPortNameMaxLength);
}

void TestMidiDevices::rtMidiCandidates_data() {
  QTest::addColumn<QString>("systemName");
  QTest::addColumn<bool>("candidate");
  // ALSA's through port hands back what is sent to it, so a search there would only meet its own
  // requests.
  QTest::newRow("through port") << "Midi Through:Midi Through Port-0 14:0" << false;
  QTest::newRow("announce") << "System:Announce 0:1" << false;
  QTest::newRow("timer") << "System:Timer 0:0" << false;
  QTest::newRow("keyboard") << "QP-N:QP-N MIDI 1 24:0" << true;
  QTest::newRow("other synth") << "USB Synth:USB Synth MIDI 1 20:0" << true;
  // JACK names its hardware ports "system:...": they are searched.
  QTest::newRow("jack capture") << "system:midi_capture_1" << true;
  QTest::newRow("jack playback") << "system:midi_playback_2" << true;
  // Only the ALSA system client itself (client 0) is left out.
  QTest::newRow("system client, other port name") << "System:Port 3 0:3" << false;
  // Client number 28 decides here, not the word System: the same client name with number 0 is
  // refused in the row above.
  QTest::newRow("client named System elsewhere") << "System:System MIDI 1 28:0" << true;
}

void TestMidiDevices::rtMidiCandidates() {
  QFETCH(QString, systemName);
  QFETCH(bool, candidate);
  QCOMPARE(kiv::platform::RtMidiBackend::isCandidateName(systemName), candidate);
  const auto ports = kiv::platform::RtMidiBackend::describePorts({systemName});
  // A port that is no candidate is still described. It is only flagged, so the count is 1 for
  // every row.
  QCOMPARE(ports.size(), 1);
  QCOMPARE(ports.at(0).candidate, candidate);
  QCOMPARE(ports.at(0).systemName, systemName);
  QCOMPARE(ports.at(0).name, kiv::platform::stableMidiPortName(systemName));
}

void TestMidiDevices::rtMidiWithoutSequencer() {
  auto rtmidi = std::make_shared<kiv::platform::RtMidiBackend>();
  kiv::platform::setMidiBackend(rtmidi);
  InDeviceInfoList inputs;
  OutDeviceInfoList outputs;
  // The results are checked only at the end of the test, because a machine with a sequencer may
  // really have ports.
  inputs.refresh();
  outputs.refresh();
  // A port that does not exist cannot be opened; no exception escapes.
  MidiPortInfo ghost;
  ghost.name = ghost.systemName = "No such port";
  InDevice in(InDeviceInfo(0, ghost, rtmidi));
  OutDevice out(OutDeviceInfo(0, ghost, rtmidi));
  QVERIFY(!in.open());
  QVERIFY(!out.open());
  // The open has just failed, so this send and the two closes below run on devices without a port
  // and must simply return.
  out.send(QByteArray::fromHex("f001f7"));
  in.close();
  out.close();
  // Checked this late so that the steps with the missing port run on every machine. Only the empty
  // lists depend on there being no sequencer.
  if (QFileInfo::exists("/dev/snd/seq"))
    QSKIP("this machine has an ALSA sequencer; the lists may hold ports");
  QVERIFY(inputs.isEmpty());
  QVERIFY(outputs.isEmpty());
}

void TestMidiDevices::listsFollowTheBackend() {
  InDeviceInfoList inputs;
  OutDeviceInfoList outputs;
  inputs.refresh();
  outputs.refresh();
  QVERIFY(inputs.isEmpty() && outputs.isEmpty());

  m_backend->addInput("In A");
  // The second argument clears the candidate flag. The port is still listed, and the flag shows up
  // below as manufacturerIsUnmapped() being false.
  m_backend->addInput("Through", false);
  // Listed below as "Out A", so the virtual backend also has to drop the ALSA numbers from its
  // port names.
  m_backend->addOutput("Out A 20:0");
  inputs.refresh();
  outputs.refresh();
  QCOMPARE(inputs.size(), 2);
  QCOMPARE(inputs.at(0).name(), QString("In A"));
  QCOMPARE(inputs.at(1).name(), QString("Through"));
  // The id is the position in the refreshed list: the second input has id 1.
  QCOMPARE(inputs.at(1).deviceId(), 1u);
  QVERIFY(InDevice(inputs.at(0)).manufacturerIsUnmapped());
  QVERIFY(!InDevice(inputs.at(1)).manufacturerIsUnmapped());
  QCOMPARE(outputs.size(), 1);
  QCOMPARE(outputs.at(0).name(), QString("Out A"));
  // Reads the name through the base class, which must give the same answer as the concrete list
  // entry.
  const IDeviceInfo &asInterface = outputs.at(0);
  QCOMPARE(asInterface.name(), QString("Out A"));
}

void TestMidiDevices::receivedSysexIsOneEntry() {
  auto port = m_backend->addInput("In");
  InDeviceInfoList inputs;
  inputs.refresh();
  InDevice device(inputs.at(0));
  // A signal spy records on the thread that emits, so its counts are read only after waitIdle().
  QSignalSpy received(&device, &AbstractInDevice::received);
  QSignalSpy thru(&device, &AbstractInDevice::midiThru);
  QVERIFY(device.open());
  // The hex text is 11 bytes long and the cut drops the closing F7. The device must queue the
  // remaining ten bytes as one entry without waiting for an end byte.
  const QByteArray message = QByteArray::fromHex("f07d17027f0102030405f7").left(10);
  port->inject(message);
  QVERIFY(m_backend->waitIdle());
  QCOMPARE(received.count(), 1);
  QCOMPARE(thru.count(), 1);
  QCOMPARE(thru.at(0).at(0).toByteArray(), message);
  QCOMPARE(device.queuedCount(), 1);
  QCOMPARE(device.takeMessage(), message);
  // Taking from an empty queue gives an empty array; it neither blocks nor fails.
  QVERIFY(device.takeMessage().isEmpty());
  device.close();
}

void TestMidiDevices::shortMessagesAreIgnored() {
  auto port = m_backend->addInput("In");
  InDeviceInfoList inputs;
  inputs.refresh();
  InDevice device(inputs.at(0));
  QSignalSpy received(&device, &AbstractInDevice::received);
  QVERIFY(device.open());
  // Neither this nor the clock byte below starts with F0. They must not be queued and must not
  // raise received() either.
  port->inject(QByteArray::fromHex("903c64")); // note-on
  port->inject(QByteArray::fromHex("f8"));     // clock
  QVERIFY(m_backend->waitIdle());
  QCOMPARE(received.count(), 0);
  QCOMPARE(device.queuedCount(), 0);
}

void TestMidiDevices::longMessagesAreCapped() {
  auto port = m_backend->addInput("In");
  InDeviceInfoList inputs;
  inputs.refresh();
  InDevice device(inputs.at(0));
  QVERIFY(device.open());
  // The fill bytes differ, 0x11 here and 0x22 in the second message, so a leftover of the first
  // would show up in the second comparison.
  QByteArray big(1000, 0x11);
  big[0] = char(0xF0);
  big[999] = char(0xF7);
  port->inject(big);
  QByteArray exact(256, 0x22);
  exact[0] = char(0xF0);
  exact[255] = char(0xF7);
  port->inject(exact);
  QVERIFY(m_backend->waitIdle());
  // Bytes beyond the cap are dropped, not queued as another entry: the very next take already
  // returns the second message, whole with its F7.
  QCOMPARE(device.takeMessage(), big.left(InDevice::ReceiveBufferSize));
  QCOMPARE(device.takeMessage(), exact);
}

void TestMidiDevices::handlerTakesOnDeliveryThread() {
  auto port = m_backend->addInput("In");
  InDeviceInfoList inputs;
  inputs.refresh();
  InDevice device(inputs.at(0));
  TakingHandler handler(&device);
  // Set before open() so that the first message already finds the handler.
  device.setMidiInHandler(&handler);
  QVERIFY(device.open());
  port->inject(QByteArray::fromHex("f001f7"));
  QVERIFY(m_backend->waitIdle());
  // Ends the handler's part before its list is read here and before it is destroyed ahead of the
  // device.
  device.setMidiInHandler(nullptr);
  QCOMPARE(handler.taken, QList<QByteArray>{QByteArray::fromHex("f001f7")});
  QCOMPARE(device.queuedCount(), 0);
}

void TestMidiDevices::sendReachesPortWhole() {
  auto port = m_backend->addOutput("Out");
  QList<QByteArray> heard;
  std::mutex mutex;
  port->setListener([&](const QByteArray &m) {
    // The listener may run on another thread than the test, so both sides take the mutex before
    // touching the list.
    std::lock_guard<std::mutex> lock(mutex);
    heard << m;
  });
  OutDeviceInfoList outputs;
  outputs.refresh();
  OutDevice device(outputs.at(0));
  QVERIFY(device.open());
  device.send(QByteArray::fromHex("903c64"));
  // 192 bytes without F0 or F7. send() must pass on any block as it stands, neither split nor
  // joined with the note-on before it.
  QByteArray block(192, 0x01);
  device.send(block);
  QVERIFY(m_backend->waitIdle());
  std::lock_guard<std::mutex> lock(mutex);
  QCOMPARE(heard, QList<QByteArray>() << QByteArray::fromHex("903c64") << block);
}

void TestMidiDevices::closedDevicesDoNothing() {
  auto inPort = m_backend->addInput("In");
  auto outPort = m_backend->addOutput("Out");
  InDeviceInfoList inputs;
  OutDeviceInfoList outputs;
  inputs.refresh();
  outputs.refresh();
  InDevice in(inputs.at(0));
  OutDevice out(outputs.at(0));
  // Closing devices that were not opened, then sending and receiving on them, must leave the queue
  // and the port's sent list empty.
  in.close();
  out.close();
  out.send(QByteArray::fromHex("f001f7"));
  inPort->inject(QByteArray::fromHex("f001f7"));
  QVERIFY(m_backend->waitIdle());
  QCOMPARE(in.queuedCount(), 0);
  QVERIFY(outPort->sentMessages().isEmpty());
  QVERIFY(!in.isOpen() && !out.isOpen());
  // Opening an open device reopens it.
  QVERIFY(out.open());
  // The port's open count of 2 below shows that the second call really opens the port again
  // instead of returning early.
  QVERIFY(out.open());
  QCOMPARE(outPort->openCount(), 2);
  QVERIFY(outPort->isOpen());
}

void TestMidiDevices::failedOpenLeavesDeviceClosed() {
  auto inPort = m_backend->addInput("In");
  auto outPort = m_backend->addOutput("Out");
  inPort->setOpenFails(true);
  outPort->setOpenFails(true);
  InDeviceInfoList inputs;
  OutDeviceInfoList outputs;
  inputs.refresh();
  outputs.refresh();
  InDevice in(inputs.at(0));
  OutDevice out(outputs.at(0));
  QVERIFY(!in.open());
  QVERIFY(!out.open());
  QVERIFY(!in.isOpen() && !out.isOpen());
  // A failed open must not stick: the same device object opens as soon as its port allows it,
  // without a new listing.
  inPort->setOpenFails(false);
  QVERIFY(in.open());
}

void TestMidiDevices::queueSurvivesReopen() {
  auto port = m_backend->addInput("In");
  InDeviceInfoList inputs;
  inputs.refresh();
  InDevice device(inputs.at(0));
  QVERIFY(device.open());
  port->inject(QByteArray::fromHex("f001f7"));
  // Without this wait close() could come before the message is queued, and the take below would
  // find nothing.
  QVERIFY(m_backend->waitIdle());
  device.close();
  QVERIFY(device.open());
  // The queue belongs to the device object and not to one opening of the port, so close() must not
  // empty it.
  QCOMPARE(device.takeMessage(), QByteArray::fromHex("f001f7"));
  device.clearQueue();
  QCOMPARE(device.queuedCount(), 0);
}

void TestMidiDevices::closeWhileMessagesArrive() {
  auto port = m_backend->addInput("In");
  InDeviceInfoList inputs;
  inputs.refresh();
  InDevice device(inputs.at(0));
  TakingHandler handler(&device);
  // There is no waitIdle() inside the loop, so detaching and closing can meet a delivery in
  // progress. How many messages the handler gets depends on timing and is not checked; the loop
  // only has to finish without a crash or a deadlock.
  for (int round = 0; round < 50; ++round) {
    QVERIFY(device.open());
    device.setMidiInHandler(&handler);
    for (int i = 0; i < 20; ++i)
      port->inject(QByteArray::fromHex("f07d17027f01f7"));
    device.setMidiInHandler(nullptr);
    device.close();
  }
  QVERIFY(m_backend->waitIdle());
  QVERIFY(!device.isOpen());
}

void TestMidiDevices::unpluggedPortFailsQuietly() {
  auto inPort = m_backend->addInput("In");
  auto outPort = m_backend->addOutput("Out");
  InDeviceInfoList inputs;
  OutDeviceInfoList outputs;
  inputs.refresh();
  outputs.refresh();
  InDevice in(inputs.at(0));
  OutDevice out(outputs.at(0));
  QVERIFY(in.open() && out.open());
  // The ports vanish while both devices are open. Receiving, sending and closing afterwards must
  // do nothing, without an error reaching the caller.
  m_backend->removePort(inPort);
  m_backend->removePort(outPort);
  inPort->inject(QByteArray::fromHex("f001f7"));
  out.send(QByteArray::fromHex("f001f7"));
  QVERIFY(m_backend->waitIdle());
  QCOMPARE(in.queuedCount(), 0);
  in.close();
  out.close();
  // The device still holds the port info from before the removal, so opening must fail until a new
  // listing offers a port.
  QVERIFY(!in.open());
  inputs.refresh();
  QVERIFY(inputs.isEmpty());
}

VQ_TEST_MAIN_CORE(TestMidiDevices)
#include "tst_mididevices.moc"
