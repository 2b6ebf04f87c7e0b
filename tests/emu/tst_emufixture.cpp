// The fixture of the tests that talk to the emulated keyboard: whatever a
// test leaves installed goes in an order in which no message still on its
// way reaches a part of the keyboard that is already gone.  Its keyboard
// loads a stage setting's effect presets when it takes an effect type, and
// works out a zone's part bend range from the zone's bend range.

#include "tests/support/testmain.h"

#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/ps/effecttypepresets.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "lb/source/midi/sysex/encoder.h"
#include "tests/emu/emufixture.h"

#include <QSemaphore>

using namespace kiv::lorb;
using kiv::emu::EmuFixture;

class TestEmuFixture : public QObject {
  Q_OBJECT

private slots:
  void goesWithAMessageInFlight_data();
  void goesWithAMessageInFlight();
  void effectTypeLoadsItsPresets_data();
  void effectTypeLoadsItsPresets();
  void zoneBendRangeMakesThePartBendRange();
};

void TestEmuFixture::goesWithAMessageInFlight_data() {
  QTest::addColumn<QByteArray>("message");
  sysex::IPSEncoder uimEvent(0, 3);
  uimEvent.setParameterId(sysex::PS::SystemParameter::UimEvent);
  uimEvent.setValue(32);
  QTest::newRow("a SYSTEM write") << uimEvent.encoded();
  QTest::newRow("a bulk session start") << sysex::SBSEncoder(3).encoded();
}

// The fixture is destroyed without uninstall(), the program's ports still
// open and a message held on its way into the keyboard (a write the system
// part observes, or a message of the bulk part).  The message is handled
// before the parts go, and the process-wide set-up is undone.
void TestEmuFixture::goesWithAMessageInFlight() {
  QFETCH(QByteArray, message);
  auto fixture = std::make_unique<EmuFixture>();
  EmuFixture::Options options;
  options.bulkSessions = true;
  fixture->install(options);
  const std::shared_ptr<kiv::platform::MidiBackend> backend = fixture->backend;
  midi::DeviceHandler program;
  QVERIFY(program.openByNames(EmuFixture::portName(), EmuFixture::portName()));

  const auto hold = fixture->kbd->programOut()->holdNextDelivery();
  program.send(message);
  QVERIFY(hold->waitHeld());
  fixture.reset();
  QVERIFY(!hold->isHeld());
  QVERIFY(kiv::platform::midiBackend() != backend);
}

void TestEmuFixture::effectTypeLoadsItsPresets_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<bool>("chorus");
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("loads");
  QTest::newRow("chorus type 3") << int(sysex::PS::PATCH) << true << 3 << true;
  QTest::newRow("chorus type 15") << int(sysex::PS::PATCH) << true << 15 << true;
  QTest::newRow("reverb type 17") << int(sysex::PS::PATCH) << false << 17 << true;
  QTest::newRow("chorus type 16, no row") << int(sysex::PS::PATCH) << true << 16 << false;
  QTest::newRow("reverb type 20, no row") << int(sysex::PS::PATCH) << false << 20 << false;
  QTest::newRow("the type's id in another category") << int(sysex::PS::TONE) << true << 3 << false;
}

// A chorus or reverb type written to a stage setting makes the keyboard
// hold that type's preset values in the effect's items of the same set,
// and nothing else changes.
void TestEmuFixture::effectTypeLoadsItsPresets() {
  QFETCH(int, category);
  QFETCH(bool, chorus);
  QFETCH(int, type);
  QFETCH(bool, loads);
  const sysex::PS::EffectTypePresets &presets =
      chorus ? sysex::PS::chorusTypePresets() : sysex::PS::reverbTypePresets();
  EmuFixture fixture;
  fixture.install({});
  midi::DeviceHandler program;
  QVERIFY(program.openByNames(EmuFixture::portName(), EmuFixture::portName()));
  // Set 5 of the user memory is written; set 4 beside it holds the same.
  const auto at = [&](int number, int id) { return kiv::emu::ParameterKey(category, 1, number, id, 0); };
  for (int i = 0; i < presets.columns; ++i)
    for (int number : {4, 5})
      fixture.kbd->setValue(at(number, presets.items[i]), 33);
  QSemaphore handled;
  const int observer = fixture.kbd->addWriteObserver(
      [&](kiv::emu::EmulatedKeyboard &, const kiv::emu::ParameterKey &, const QList<quint32> &) { handled.release(); });

  sysex::IPSEncoder write(sysex::PS::Category(category), 1);
  write.setNumber(5);
  write.setParameterId(quint16(presets.typeItem));
  write.setValue(type);
  program.send(write.encoded());
  QVERIFY(handled.tryAcquire(1, 5000));
  fixture.kbd->removeWriteObserver(observer);

  QCOMPARE(fixture.kbd->value(at(5, presets.typeItem)), quint32(type));
  for (int i = 0; i < presets.columns; ++i) {
    QCOMPARE(fixture.kbd->value(at(5, presets.items[i])), quint32(loads ? presets.row(type)[i] : 33));
    QCOMPARE(fixture.kbd->value(at(4, presets.items[i])), 33u);
  }
}

// A zone's bend range down or up written to a stage setting makes the
// keyboard hold the larger of the zone's two as the bend range of the part
// of the zone's number (an end never written reads as its default, 2);
// other zones, parts and sets keep theirs.
void TestEmuFixture::zoneBendRangeMakesThePartBendRange() {
  EmuFixture fixture;
  fixture.install({});
  midi::DeviceHandler program;
  QVERIFY(program.openByNames(EmuFixture::portName(), EmuFixture::portName()));
  const auto at = [](int number, int id, quint16 zone) {
    return kiv::emu::ParameterKey(sysex::PS::PATCH, 1, number, id, 0, {zone});
  };
  fixture.kbd->setValue(at(5, 240, 2), 9);
  fixture.kbd->setValue(at(4, 240, 1), 9);
  QSemaphore handled;
  const int observer = fixture.kbd->addWriteObserver(
      [&](kiv::emu::EmulatedKeyboard &, const kiv::emu::ParameterKey &, const QList<quint32> &) { handled.release(); });
  const auto write = [&](int id, int value) {
    sysex::IPSEncoder encoder(sysex::PS::PATCH, 1);
    encoder.setNumber(5);
    encoder.setParameterId(quint16(id));
    encoder.setBlockNumbers(sysex::BlockNumber{1});
    encoder.setValue(value);
    program.send(encoder.encoded());
    return handled.tryAcquire(1, 5000);
  };
  QVERIFY(write(291, 12));
  QCOMPARE(fixture.kbd->value(at(5, 240, 1)), 12u);
  QVERIFY(write(290, 3));
  QCOMPARE(fixture.kbd->value(at(5, 240, 1)), 12u);
  QVERIFY(write(291, 1));
  QCOMPARE(fixture.kbd->value(at(5, 240, 1)), 3u);
  QVERIFY(write(290, 0));
  QCOMPARE(fixture.kbd->value(at(5, 240, 1)), 1u);
  fixture.kbd->removeWriteObserver(observer);
  QCOMPARE(fixture.kbd->value(at(5, 240, 2)), 9u);
  QCOMPARE(fixture.kbd->value(at(4, 240, 1)), 9u);
  QCOMPARE(fixture.kbd->value(at(5, 240, 0)), 2u);
}

VQ_TEST_MAIN_CORE(TestEmuFixture)
#include "tst_emufixture.moc"
