// Area switch information against the emulated keyboard, through the
// process-wide communicator: decoding tone numbers, the tone kind that
// decides a tone switch's data category, the current area read back, the
// setting switch that never asks the keyboard, and the stage-setting
// selection by MIDI messages.

#include <QtTest>

#include <mutex>

#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "tests/emu/emufixture.h"
#include "tests/support/testmain.h"
#include "ted/data/areaswitch/areaswitchinfo.h"

using namespace kiv::lorb::data;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::ParameterKey;
namespace PS = kiv::lorb::sysex::PS;

class TestAreaSwitchInfo : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture m_fx;
  // Writes of the additional MIDI receive flag, in order.
  const ParameterKey m_rx{PS::SPEC, PS::WORK, 0, 72, 0};
  QList<quint32> m_rxWrites;
  std::mutex m_rxMutex;
  QList<quint32> rxWrites() {
    std::lock_guard<std::mutex> lock(m_rxMutex);
    return m_rxWrites;
  }

  void silent(bool on) {
    EmulatedKeyboard::Faults f;
    f.silent = on;
    m_fx.kbd->setFaults(f);
  }

  // Channel messages the keyboard received (no SysEx).
  QList<QByteArray> midiReceived() const {
    QList<QByteArray> out;
    for (const QByteArray &m : m_fx.kbd->receivedMessages())
      if (!m.startsWith(char(0xF0)))
        out << m;
    return out;
  }

private slots:
  void initTestCase() {
    kiv::emu::EmuFixture::Options options;
    options.replyTimeoutMs = 200;
    m_fx.install(options);
    QVERIFY(kiv::lorb::comm::KeyboardCommunicator::instance()->isConnected());
    KeyboardInfo::current = KeyboardInfo::find("RT-9K", 35520);
    QVERIFY(KeyboardInfo::current.load()->hasAdditionalSpec());
    PerformanceAreaSwitchInfo::setWaits(1, 1);
    m_fx.kbd->addWriteObserver([this](EmulatedKeyboard &, const ParameterKey &k, const QList<quint32> &v) {
      std::lock_guard<std::mutex> lock(m_rxMutex); // the delivery thread writes
      if (k == m_rx)
        m_rxWrites << v.value(0);
    });
  }
  void init() {
    silent(false);
    m_fx.sys->setUimMode(2);
  }

  void decodeToneNumbers() {
    const KeyboardInfo *model = KeyboardInfo::current;
    ToneAreaSwitchInfo tone;
    int memType = -1;
    int number = -1;
    tone.decodeValue(1169, &memType, &number);
    QCOMPARE(memType, int(PS::PRESET));
    QCOMPARE(number, model->indexOfTone(1169));
    // The first user tone: its index in the category's list, less the
    // category's offset of user tones.
    int category = 0;
    bool preset = true;
    splitToneNumberForEditor(1170, &category, &preset, &number);
    QVERIFY(!preset);
    const auto *tc = qobject_cast<const ToneDataCategory *>(DataCategory::categoryFromPsCategory(category));
    QVERIFY(tc);
    QCOMPARE(number, model->indexOfTone(1170) - tc->userIndexOffset());
    tone.decodeValue(1170, &memType, &number);
    QCOMPARE(memType, int(PS::USER));
    QCOMPARE(number, model->indexOfTone(1170) - tc->userIndexOffset());

    // The other direction: an area of the editor's category is its tone number.
    tone.category = PS::DRUM;
    QCOMPARE(tone.valueForArea(30), model->toneNumberFor(DrumDataCategory::instance(), 30, PS::TONE));
    QCOMPARE(tone.switchBlock(), kiv::lorb::sysex::BlockNumber{0});
    tone.part = 3;
    QCOMPARE(tone.switchBlock(), kiv::lorb::sysex::BlockNumber{3});
  }

  void toneKindDecidesCategory_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("category");
    QTest::newRow("0") << 0 << 5;
    QTest::newRow("1") << 1 << 5;
    QTest::newRow("drum") << 2 << 6;
    QTest::newRow("3") << 3 << 5;
    QTest::newRow("4") << 4 << 5;
    QTest::newRow("Tessel Layer") << 5 << 9;
    QTest::newRow("unknown kind") << 6 << 65;
    QTest::newRow("no answer") << -1 << 65;
  }
  void toneKindDecidesCategory() {
    QFETCH(int, kind);
    QFETCH(int, category);
    ToneAreaSwitchInfo tone;
    tone.part = 2;
    if (kind < 0)
      silent(true);
    else
      m_fx.kbd->setValue(ParameterKey(PS::TONE, PS::WORK, 2, 1, 0), quint32(kind));
    QCOMPARE(tone.dataCategory(), category);
  }

  void currentArea() {
    ToneAreaSwitchInfo tone;
    tone.part = 1;
    m_fx.kbd->setValue(ParameterKey(PS::PATCH, PS::WORK, 0, 228, 0, {1}), 12);
    int memType = -1;
    int number = -1;
    QVERIFY(tone.readCurrentArea(&memType, &number));
    QCOMPARE(memType, int(PS::PRESET));
    QCOMPARE(number, KeyboardInfo::current.load()->indexOfTone(12));
    silent(true);
    QCOMPARE(tone.readSwitchValue(), -1);
    QVERIFY(!tone.readCurrentArea(&memType, &number));

    // A setting switch answers work memory 0 without asking the keyboard.
    m_fx.kbd->clearReceivedMessages();
    SettingAreaSwitchInfo setting;
    QVERIFY(setting.readCurrentArea(&memType, &number));
    QCOMPARE(memType, int(PS::WORK));
    QCOMPARE(number, 0);
    QVERIFY(!setting.canSwitch());
    QCOMPARE(setting.switchCategory(), 65);
    QVERIFY(m_fx.kbd->receivedMessages().isEmpty());
  }

  // The stage setting is selected by bank select and program change, or by
  // NRPN when the keyboard's program changes select patches; the additional
  // MIDI receive flag is off around the messages and restored after.
  void performanceSelect_data() {
    QTest::addColumn<int>("pcEnable");
    QTest::addColumn<QList<QByteArray>>("messages");
    QTest::newRow("program change") << 0
                                    << QList<QByteArray>{QByteArray("\xB3\x00\x70", 3),
                                                         QByteArray("\xB3\x20\x00", 3),
                                                         QByteArray("\xC3\x2A", 2)};
    QTest::newRow("NRPN") << 1
                          << QList<QByteArray>{QByteArray("\xB3\x63\x24", 3), QByteArray("\xB3\x62\x00", 3),
                                               QByteArray("\xB3\x06\x40", 3), QByteArray("\xB3\x26\x2A", 3),
                                               QByteArray("\xB3\x65\x7F", 3), QByteArray("\xB3\x64\x7F", 3)};
  }
  void performanceSelect() {
    QFETCH(int, pcEnable);
    QFETCH(QList<QByteArray>, messages);
    m_fx.kbd->setValue(ParameterKey(PS::SPEC, PS::WORK, 0, 48, 0), quint32(pcEnable));
    m_fx.kbd->setValue(ParameterKey(PS::SPEC, PS::WORK, 0, 53, 0), 0x13); // low four bits: 3
    m_fx.kbd->setValue(m_rx, 1);
    {
      std::lock_guard<std::mutex> lock(m_rxMutex);
      m_rxWrites.clear();
    }
    m_fx.kbd->clearReceivedMessages();
    PerformanceAreaSwitchInfo performance;
    QVERIFY(performance.usesCustomSwitch());
    QCOMPARE(performance.customSwitch(0x12A), 0); // only the low eight bits travel
    QTRY_COMPARE(rxWrites().size(), 2);
    QCOMPARE(rxWrites(), (QList<quint32>{0, 1}));
    QCOMPARE(midiReceived(), messages);
  }

  void performanceSelectFails() {
    PerformanceAreaSwitchInfo performance;
    silent(true);
    QCOMPARE(performance.customSwitch(1), 1);
    silent(false);
    // The keyboard never reaches UI mode 2.
    m_fx.sys->setUimMode(0);
    m_fx.sys->setUimModeAfterEvents(0);
    m_fx.kbd->clearReceivedMessages();
    QCOMPARE(performance.customSwitch(1), 1);
    QVERIFY(midiReceived().isEmpty());
  }

  void cleanupTestCase() { m_fx.uninstall(); }
};

VQ_TEST_MAIN(TestAreaSwitchInfo)
#include "tst_areaswitchinfo.moc"
