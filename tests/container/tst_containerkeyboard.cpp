// The container against the emulated keyboard: live edits arrive as IPS
// writes at the container's address, reads come back through IPR, a silent
// keyboard leaves values alone, and a whole set goes out as one bulk send.

#include "tests/support/testmain.h"

#include "ted/data/container/pscontaineroperations.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/dsp/dspalgorithmlist.h"

#include "lb/source/comm/basekeyboardcommunicator.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psnames.h"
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

  // The words of the keyboard's memories that the roads below must leave
  // alone: word 0 and word 5 of each DSP RAM (VARAM by its high half), of
  // the first FIR filter and of the resonator's first quantity.
  static QList<int> memoryDataItems() { return {59, 61, 63, 65, 67, 69, 71, 157, 138}; }
  QStringList memoryChanges() const {
    QStringList changed;
    for (int item : memoryDataItems())
      for (const QPair<quint32, quint32> &word : {qMakePair(0u, 0x77u), qMakePair(5u, 0x66u)})
        if (m_sys->memoryWord(item, word.first) != word.second)
          changed << QStringLiteral("item %1 word %2 holds %3")
                         .arg(item)
                         .arg(word.first)
                         .arg(m_sys->memoryWord(item, word.first), 0, 16);
    return changed;
  }
  // Waits until every message queued to the keyboard before this call has
  // reached it: a marker write behind them arrives last.
  void awaitKeyboardTraffic() {
    const ParameterKey key(PS::MELODY, PS::USER, 0, 1, 0);
    m_kbd->setValue(key, 0);
    keyboardLink()->writeParameters(PS::MELODY, 1, 1, 0, 0, {}, PS::USER);
    QTRY_COMPARE(m_kbd->value(key), 1u);
  }

  // The address and data items of the keyboard's memories are registers:
  // sent on its own, a data item writes a word.  A set may hold them (a
  // RAM monitor's Write leaves them in the set, and its file keeps them),
  // but no road that sends the set or its keys sends them: the words stay
  // as the keyboard holds them, and the set keeps its values.
  void registersAreLeftOutOfEverySend_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("written");
    for (const char *road : {"send all", "send each key", "send each value", "paste each value",
                             "remove each key"})
      for (bool written : {false, true})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
            road, written ? "set holding a DRAM Write" : "set without RAM items")))
            << QString(road) << written;
  }
  void registersAreLeftOutOfEverySend() {
    QFETCH(QString, road);
    QFETCH(bool, written);
    for (int item : memoryDataItems()) {
      m_sys->setMemoryWord(item, 0, 0x77);
      m_sys->setMemoryWord(item, 5, 0x66);
    }
    PsDataContainer c(PS::SYSTEM);
    c.unlock();
    c.setMemory(PS::WORK, 0);
    c.values.insert("|SYSTEM_PANEL_VOLUME|0", "100");
    if (written) {
      c.values.insert("|SYSTEM_DSP_DRAM_ADRS|0", "5");
      c.values.insert("|SYSTEM_DSP_DRAM_DATA|0", "171");
      c.values.insert("|SYSTEM_DSP_VARAM_ADRS|0", "5");
      c.values.insert("|SYSTEM_DSP_VARAM_DATA_H|0", "171");
      c.values.insert("|SYSTEM_FIR_ADRS|0", "5");
      c.values.insert("|SYSTEM_FIR_DATA|0", "171");
      c.values.insert("|SYSTEM_RESO_KEY|0", "5");
      c.values.insert("|SYSTEM_RESO_DAMPER_ENVELOPE_CURRENT|0", "171");
    }
    const QString data = "|SYSTEM_DSP_DRAM_DATA|0";
    const QString dataBefore = c.valueForKey(data);
    const QStringList keys = parameterKeys(PS::SYSTEM);
    m_kbd->clearReceivedMessages();
    if (road == "send all") {
      sendAllParameters(&c);
    } else {
      for (const QString &key : keys) {
        if (road == "send each key")
          c.sendKey(key);
        else if (road == "send each value")
          c.sendValueForKey(c.valueForKey(key), key);
        else if (road == "paste each value")
          c.setValueForKey(c.valueForKey(key), key);
        else
          c.removeKey(key);
      }
    }
    awaitKeyboardTraffic();
    QCOMPARE(memoryChanges(), QStringList());
    // The other items went out (besides the marker write that was awaited).
    QVERIFY(count(kIps) > 1);
    if (road != "remove each key")
      QCOMPARE(c.valueForKey(data), dataBefore);
  }

  // The register write is the one road that writes a word: the address
  // selects it, the data item stores it; the set keeps both.
  void registerWriteWritesTheWord() {
    m_sys->setMemoryWord(65, 5, 0x66);
    PsDataContainer c(PS::SYSTEM);
    c.unlock();
    c.setMemory(PS::WORK, 0);
    c.writeRegister(64, 5);
    c.writeRegister(65, 0xAB);
    awaitKeyboardTraffic();
    QCOMPARE(m_sys->memoryWord(65, 5), 0xABu);
    QCOMPARE(c.valueForKey("|SYSTEM_DSP_DRAM_ADRS|0"), QString("5"));
    QCOMPARE(c.valueForKey("|SYSTEM_DSP_DRAM_DATA|0"), QString("171"));
  }

  // The items that make the keyboard act or that it only reports are no
  // values of a set either: a SYSTEM set may hold them (its file keeps
  // them), but no road that sends the set or its keys writes one.  After
  // the send the keyboard's bulk sessions are still on (a bulk dump goes
  // through), no sequence is deleted, nothing is stored to flash, no event
  // is injected and the model keeps its name.
  void commandsAreLeftOutOfEverySend_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("written");
    for (const char *road : {"send all", "send each key", "send each value", "paste each value",
                             "remove each key"})
      for (bool written : {false, true})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
            road, written ? "set holding acting values" : "set holding defaults")))
            << QString(road) << written;
  }
  void commandsAreLeftOutOfEverySend() {
    namespace SP = PS::SystemParameter;
    QFETCH(QString, road);
    QFETCH(bool, written);
    PsDataContainer c(PS::SYSTEM);
    c.unlock();
    c.setMemory(PS::WORK, 0);
    c.values.insert("|SYSTEM_PANEL_VOLUME|0", "100");
    if (written) {
      // A set received from a keyboard whose bulk sessions were off, or
      // made by hand: each command item holds a value that acts.
      c.values.insert("|SYSTEM_BULK_SESSION_ENABLE|0", "0");
      c.values.insert("|SYSTEM_DELETE_SEQ|0", "1");
      c.values.insert("|SYSTEM_DELETE_ML|0", "1");
      c.values.insert("|SYSTEM_MEMORIZE_FLASH|0", "1");
      c.values.insert("|SYSTEM_UIM_EVENT|0", "32");
      c.values.insert("|SYSTEM_FUNCTION_CALL_EXEC|0", "1");
      c.values.insert("|SYSTEM_MODEL_NAME|0", "88");
      c.values.insert("|SYSTEM_EDITOR_COMMAND|0", "4");
    }
    const ParameterKey modelName = ParameterKey::system(SP::ModelName);
    const QList<quint32> nameBefore = m_kbd->values(modelName, 8);
    const PsDataContainer::ValueMap valuesBefore = c.values;
    m_sys->setBulkSessionEnabled(1);
    m_sys->clearSystemWrites();
    const QStringList keys = parameterKeys(PS::SYSTEM);
    if (road == "send all") {
      sendAllParameters(&c);
    } else {
      for (const QString &key : keys) {
        if (road == "send each key")
          c.sendKey(key);
        else if (road == "send each value")
          c.sendValueForKey(c.valueForKey(key), key);
        else if (road == "paste each value")
          c.setValueForKey(c.valueForKey(key), key);
        else
          c.removeKey(key);
      }
    }
    awaitKeyboardTraffic();
    QStringList commands;
    bool otherItemsWent = false;
    for (const QPair<int, quint32> &w : m_sys->systemWrites()) {
      if (SP::isKeyboardCommand(PS::SYSTEM, w.first))
        commands << QStringLiteral("%1=%2").arg(PS::parameterName(PS::SYSTEM, w.first)).arg(w.second);
      otherItemsWent = otherItemsWent || w.first == 129; // SYSTEM_PANEL_VOLUME
    }
    commands.removeDuplicates();
    QVERIFY2(commands.isEmpty(), qPrintable(QStringLiteral("%1 command item(s) written, among them %2")
                                                .arg(commands.size())
                                                .arg(commands.filter(QRegularExpression(
                                                    "MODEL_NAME|DELETE|MEMORIZE|BULK_SESSION|UIM_EVENT="))
                                                         .join(", "))));
    QVERIFY(otherItemsWent);
    QCOMPARE(m_kbd->value(ParameterKey::system(SP::BulkSessionEnable)), 1u);
    QCOMPARE(m_kbd->values(modelName, 8), nameBefore);
    // The set keeps what it held (a removal leaves it without the keys).
    if (road != "remove each key")
      for (auto it = valuesBefore.constBegin(); it != valuesBefore.constEnd(); ++it)
        QCOMPARE(c.values.value(it.key()), it.value());
    // The keyboard still takes bulk dumps.
    PsDataContainer wave(PS::WAVEDATA);
    wave.values.insert("|WAVEDATA_INFO_SIZE|0", "256");
    QCOMPARE(bulkSendOne(&wave, PS::USER, 6, {}), 0);
  }

  // A DSP block received item by item (a tone's, a DSP setting's) enters
  // the set as a bulk-received or loaded one does: each long entry holds
  // what its parameter's long fader holds under the block's algorithm.
  // The set's last word on the key is that number (the form buffers it and
  // the screen shows it), and nothing is written back to the keyboard.
  void receivedDspLongEntriesEnterInTheirRange_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<int>("entry");
    QTest::addColumn<quint32>("onKeyboard");
    QTest::addColumn<QString>("expected");
    const int tone = PS::TONE, dsp = PS::DSP;
    // Rotary: PhaserDepth 2000..7FFFF.  Flanger: Polarity 80001 alone.
    // Compressor: Threshold 0..7FFFF.
    QTest::newRow("tone, Rotary PhaserDepth 0") << tone << "Rotary" << 0 << 0u << "8192";
    QTest::newRow("tone, Rotary PhaserDepth in range") << tone << "Rotary" << 0 << 8193u << "8193";
    QTest::newRow("tone, Flanger Polarity 0") << tone << "Flanger" << 2 << 0u << "524289";
    QTest::newRow("DSP setting, Compressor Threshold above") << dsp << "Compressor" << 2 << 1048575u << "524287";
    QTest::newRow("DSP setting, Drive Rotary PhaserDepth 0") << dsp << "Drive Rotary" << 0 << 0u << "8192";
  }
  void receivedDspLongEntriesEnterInTheirRange() {
    QFETCH(int, category);
    QFETCH(QString, algorithm);
    QFETCH(int, entry);
    QFETCH(quint32, onKeyboard);
    QFETCH(QString, expected);
    const auto cat = static_cast<PS::Category>(category);
    const QString block = cat == PS::TONE ? "TONE_TONE_DSP_" : "DSP_DSP_";
    // The algorithm is held by its display name, a name of the list the
    // DSP screens register.
    DspAlgorithmList algorithms;
    algorithms.fill();
    QStringList names;
    QList<int> ids;
    for (const DspAlgorithm &a : algorithms) {
      names << a.displayName;
      ids << a.id;
    }
    PsItemStringTable::registerList(PS::TONE, "TONE_TONE_DSP_ALGORITHM", names, ids);
    PsItemStringTable::registerList(PS::DSP, "DSP_DSP_ALGORITHM", names, ids);
    const DspAlgorithm *a = algorithms.findByDisplayName(algorithm);
    QVERIFY(a);
    int algorithmId = 0;
    int longId = 0;
    QVERIFY(PS::findParameterId(cat, block + "ALGORITHM", &algorithmId));
    QVERIFY(PS::findParameterId(cat, block + "PARAMETER16", &longId));
    constexpr int number = 6;
    m_kbd->setValue(ParameterKey(cat, PS::USER, number, algorithmId, 0), quint32(a->id));
    for (int j = 0; j < a->parameters16.size(); ++j)
      m_kbd->setValue(ParameterKey(cat, PS::USER, number, longId, j),
                      j == entry ? onKeyboard : quint32(a->parameters16.at(j).defaultValue));
    m_kbd->clearReceivedMessages();

    PsDataContainer c(cat);
    c.unlock();
    c.setMemory(PS::USER, number);
    const QString key = c.makeKey(longId, {}, uint(entry));
    QStringList announced;
    connect(&c, QOverload<PsDataContainer *, QString>::of(&PsDataContainer::changed), this,
            [&](PsDataContainer *, const QString &changed) {
              if (changed == key)
                announced << c.values.value(key);
            });
    QVERIFY(receiveAllParameters(&c, PS::USER, number));
    QCOMPARE(c.value(algorithmId, {}, 0), algorithm);
    QCOMPARE(c.values.value(key), expected);
    QVERIFY(!announced.isEmpty());
    QCOMPARE(announced.last(), expected);
    QCOMPARE(count(kIps), 0);
    QCOMPARE(m_kbd->value(ParameterKey(cat, PS::USER, number, longId, entry)), onKeyboard);
    // The bulk road brings the keyboard's numbers into range whole: the
    // same block.
    PsDataContainer bulk(cat);
    bulk.values = c.values;
    bulk.values.insert(key, QString::number(onKeyboard));
    bulk.bringValuesIntoRange();
    QCOMPARE(bulk.values, c.values);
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
