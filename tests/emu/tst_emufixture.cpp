// The fixture of the tests that talk to the emulated keyboard: whatever a
// test leaves installed goes in an order in which no message still on its
// way reaches a part of the keyboard that is already gone.

#include "tests/support/testmain.h"

#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "lb/source/midi/sysex/encoder.h"
#include "tests/emu/emufixture.h"

using namespace kiv::lorb;
using kiv::emu::EmuFixture;

class TestEmuFixture : public QObject {
  Q_OBJECT

private slots:
  void goesWithAMessageInFlight_data();
  void goesWithAMessageInFlight();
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

VQ_TEST_MAIN_CORE(TestEmuFixture)
#include "tst_emufixture.moc"
