// The container against the emulated keyboard: live edits arrive as IPS
// writes at the container's address, reads come back through IPR, a silent
// keyboard leaves values alone, and a whole set goes out as one bulk send.

#include "tests/support/testmain.h"

#include "ted/data/container/pscontaineroperations.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"

#include "lb/source/comm/basekeyboardcommunicator.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/ps/ps.h"
#include "platform/virtualmidibackend.h"
#include "tests/emu/emubulk.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"
#include "ted/comm/keyboardcommunicatorted.h"

#include <memory>

using namespace kiv::ted::data;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::ParameterKey;
namespace PS = kiv::lorb::sysex::PS;
namespace comm = kiv::lorb::comm;

namespace {
constexpr int kIps = 1;
constexpr int kIpr = 0;
} // namespace

class TstContainerKeyboard : public QObject {
  Q_OBJECT

  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  std::unique_ptr<EmulatedKeyboard> m_kbd;
  std::unique_ptr<kiv::emu::EmuSystem> m_sys;
  std::unique_ptr<kiv::emu::EmuBulk> m_bulk;

  int count(int code) const {
    int n = 0;
    for (const QByteArray &m : m_kbd->receivedMessages())
      n += m.size() > 6 && quint8(m.at(5)) == code;
    return n;
  }

private slots:
  void initTestCase() {
    comm::CommTiming::setReplyTimeoutMs(200);
    comm::BaseKeyboardCommunicator::setDeviceHandlerSetup(
        [](kiv::lorb::midi::DeviceHandler *h) { h->setSearchReplyTimeout(300); });
    m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
    kiv::platform::setMidiBackend(m_backend);
    m_kbd = std::make_unique<EmulatedKeyboard>(m_backend, "QP-N Keyboard");
    m_sys = std::make_unique<kiv::emu::EmuSystem>(*m_kbd);
    m_bulk = std::make_unique<kiv::emu::EmuBulk>(*m_kbd, *m_sys);
    QVERIFY(PsDataContainer::communicator());
    QVERIFY(PsDataContainer::communicator()->isConnected());
  }

  void cleanupTestCase() {
    delete PsDataContainer::communicator();
    m_bulk.reset();
    m_sys.reset();
    m_kbd.reset();
    kiv::platform::setMidiBackend(nullptr);
    comm::BaseKeyboardCommunicator::setDeviceHandlerSetup({});
    comm::CommTiming::resetDefaults();
  }

  void init() {
    m_kbd->setFaults(EmulatedKeyboard::Faults());
    m_kbd->clearReceivedMessages();
  }

  void editsArriveAsIps() {
    PsDataContainer c(PS::MELODY);
    c.unlock();
    c.setMemory(PS::USER, 5);
    c.setValue("3", 4, {2}, 0, true); // MELODY_MELODY_SPLITS_NUMBER of split 2
    const ParameterKey key(PS::MELODY, PS::USER, 5, 4, 0, {2});
    QTRY_VERIFY(m_kbd->hasValue(key));
    QCOMPARE(m_kbd->value(key), 3u);
    QCOMPARE(count(kIps), 1);

    // A named value goes out as its number; the same text again, again.
    PsDataContainer w(PS::WAVEPARAM);
    w.unlock();
    w.setMemory(PS::DWL, 7);
    w.setValueForKey("PCM", "|WAVEPARAM_WAVE_FORMAT|0");
    w.setValueForKey("PCM", "|WAVEPARAM_WAVE_FORMAT|0");
    const ParameterKey format(PS::WAVEPARAM, PS::DWL, 7, 4, 0);
    QTRY_COMPARE(count(kIps), 3);
    QCOMPARE(m_kbd->value(format), 3u);

    // Nothing goes out while sends are held back.
    w.sendEnable = -1;
    w.setValueForKey("Store", "|WAVEPARAM_WAVE_FORMAT|0");
    w.sendEnable = 0;
    c.setValue("5", 4, {2}, 0, true);
    QTRY_COMPARE(m_kbd->value(key), 5u);
    QCOMPARE(count(kIps), 4);
    QCOMPARE(m_kbd->value(format), 3u);
  }

  void readsComeBack() {
    const ParameterKey key(PS::WAVEDATA, PS::PRESET, 9, 1, 0);
    m_kbd->setValue(key, 4096);
    PsDataContainer c(PS::WAVEDATA);
    c.unlock();
    QVERIFY(c.receiveKey("|WAVEDATA_INFO_SIZE|0", PS::PRESET, 9));
    QCOMPARE(c.valueForKey("|WAVEDATA_INFO_SIZE|0"), QString("4096"));
    QCOMPARE(count(kIpr), 1);
    QCOMPARE(count(kIps), 0); // not written back

    // A silent keyboard: the value stays, and a whole-set read stops.
    EmulatedKeyboard::Faults silent;
    silent.silent = true;
    m_kbd->setFaults(silent);
    QVERIFY(!c.receiveKey("|WAVEDATA_INFO_SIZE|0", PS::PRESET, 9));
    QCOMPARE(c.valueForKey("|WAVEDATA_INFO_SIZE|0"), QString("4096"));
    m_kbd->clearReceivedMessages();
    QVERIFY(!receiveAllParameters(&c, PS::PRESET, 9));
    QCOMPARE(count(kIpr), 1);
  }

  void sendAllArrives() {
    PsDataContainer c(PS::WAVEDATA);
    c.setMemory(PS::USER, 3);
    c.values.insert("|WAVEDATA_INFO_ADDRESS|0", "1193046"); // 0x123456: 0..16777215
    c.values.insert("|WAVEDATA_INFO_SIZE|0", "256");
    sendAllParameters(&c);
    QTRY_COMPARE(count(kIps), 2);
    QCOMPARE(m_kbd->value(ParameterKey(PS::WAVEDATA, PS::USER, 3, 0, 0)), 1193046u);
    QCOMPARE(m_kbd->value(ParameterKey(PS::WAVEDATA, PS::USER, 3, 1, 0)), 256u);
  }

  void bulkSendArrives() {
    PsDataContainer c(PS::WAVEDATA);
    c.values.insert("|WAVEDATA_INFO_ADDRESS|0", "1193046"); // 0x123456: 0..16777215
    c.values.insert("|WAVEDATA_INFO_SIZE|0", "256");
    QCOMPARE(bulkSendOne(&c, PS::USER, 4, {}), 0);
    QCOMPARE(m_bulk->areaData(PS::WAVEDATA, PS::USER, 4),
             QByteArray::fromHex("5634120000010000"));
  }
};

VQ_TEST_MAIN(TstContainerKeyboard)
#include "tst_containerkeyboard.moc"
