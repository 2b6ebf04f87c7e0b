/*
 * Writes a small melody tone file with the real writer, has an emulated keyboard load it over a
 * virtual MIDI backend, and checks the outcome from both ends: the returned load record and the
 * values the keyboard then holds. A device handler opened on the same backend plays the host and
 * waits for the load notice. Each test gets a new backend, keyboard, system, handshake and
 * handler, built in that order and released in reverse, while the temporary folder is shared. The
 * second test flips one bit and expects a refusal, no notice and no stored checksum.
 */
#include "tests/support/testmain.h"

#include "tests/emu/emutoneload.h"
#include "tests/emu/emusystem.h"
#include "tests/tonefile/tonefiletestutil.h"

#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/sysex/decoder.h"
#include "platform/virtualmidibackend.h"
#include "ted/data/tonefile/userwavetonewriters.h"
#include "ted/data/tonefile/wavecipher.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace tftest;
using namespace kiv::ted::data;
using kiv::emu::EmuLoadHandshake;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuSystem;
using kiv::emu::ParameterKey;

// The emulated keyboard loads a written tone file through the reader and
// reports the load with the file's body checksum.
class TestEmuToneLoad : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;
  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  std::unique_ptr<EmulatedKeyboard> m_keyboard;
  std::unique_ptr<EmuSystem> m_system;
  std::unique_ptr<EmuLoadHandshake> m_handshake;
  std::unique_ptr<kiv::lorb::midi::DeviceHandler> m_handler;

  // Gives four parameter sets and one 700-byte wave to the writer and returns the path it wrote.
  // The checksum is read after generate, because it belongs to the finished body.
  QString writeMelody(quint32 *crc, SetPtr *melody) {
    const QByteArray wave = pcm(700, 21);
    makeWav(tmp.filePath("Organ_001.wav"), wave);
    UserWaveToneGenerator::SetMap sets;
    sets[PS::TONE] = {makeSet(PS::TONE)};
    *melody = makeSet(PS::MELODY);
    (*melody)->setIntValue(3, PS::parameterId(PS::MELODY, "MELODY_MELODY_SPLITS_NUMBER"), {2}, 0,
                           false);
    sets[PS::MELODY] = {*melody};
    sets[PS::SPLIT] = {makeSet(PS::SPLIT)};
    sets[PS::WAVEPARAM] = {makeSet(PS::WAVEPARAM)};
    WaveSource s;
    s.setPath(tmp.filePath("Organ_001.wav"), 0);
    UserWaveQtnGenerator g;
    g.setParameterSets(sets);
    g.setWaveSources({s});
    g.generate(tmp.filePath("Organ"));
    *crc = g.bodyCrc();
    return g.outputPath();
  }

  // The next load notice (IPS of SYSTEM 206 with value 3) from the keyboard.
  bool noticeArrives(int timeoutMs) {
    // The spy counts only signals emitted after it exists, so the notice has to be delivered while
    // wait runs the event loop.
    QSignalSpy spy(m_handler.get(), &kiv::lorb::midi::DeviceHandler::received);
    if (spy.isEmpty() && !spy.wait(timeoutMs))
      return false;
    kiv::lorb::sysex::IPSDecoder d;
    d.decode(m_handler->receive());
    return d.category() == 0 && d.parameterId() == 206 && !d.values().isEmpty() &&
           d.values().first() == 3u;
  }

private slots:
  void initTestCase() {
    QVERIFY(tmp.isValid());
    WaveCipherKey::setCurrent(WaveCipherKey::builtIn());
  }
  void init() {
    m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
    kiv::platform::setMidiBackend(m_backend);
    m_keyboard.reset(new EmulatedKeyboard(m_backend, "Keyboard"));
    m_system.reset(new EmuSystem(*m_keyboard));
    m_handshake.reset(new EmuLoadHandshake(*m_keyboard, *m_system));
    m_handler.reset(new kiv::lorb::midi::DeviceHandler);
    QVERIFY(m_handler->openByNames("Keyboard", "Keyboard"));
  }
  void cleanup() {
    m_handler.reset();
    m_handshake.reset();
    m_system.reset();
    m_keyboard.reset();
    kiv::platform::setMidiBackend(nullptr);
    m_backend.reset();
  }

  void loadsWrittenFile() {
    quint32 crc = 0;
    SetPtr melody;
    const QString path = writeMelody(&crc, &melody);
    const kiv::emu::EmuToneLoad load = kiv::emu::emuLoadToneFile(*m_keyboard, *m_handshake, path);
    QCOMPARE(load.result, 0);
    QCOMPARE(load.psCategory, int(PS::MELODY));
    QCOMPARE(load.crc, crc);
    QCOMPARE(load.sets.size(), 4);
    QCOMPARE(load.waves, (QList<QByteArray>{pcm(700, 21)}));
    QCOMPARE(load.sourceLines, QStringList{"Organ/M"});
    QVERIFY(noticeArrives(2000));
    QCOMPARE(m_keyboard->values(ParameterKey::system(207, 9), 1), QList<quint32>{crc});
    // Split number 3 in block 2 is below the user range, so the writer does not renumber it and
    // the keyboard must hold the same 3.
    const int item = PS::parameterId(PS::MELODY, "MELODY_MELODY_SPLITS_NUMBER");
    QCOMPARE(m_keyboard->values(ParameterKey(PS::MELODY, PS::USER, 0, item, 0, {2}), 1),
             QList<quint32>{3u});
  }

  void refusesDamagedFile() {
    quint32 crc = 0;
    SetPtr melody;
    QByteArray f = readAll(writeMelody(&crc, &melody));
    // Five directory entries put the body at 24 + 5 * 8 = 64, and the TONE image fills bytes 64 to
    // 479, so byte 200 is under the checksum.
    f[200] = char(f[200] ^ 0x40);
    QVERIFY(writeAll(tmp.filePath("damaged.qtn"), f));
    const kiv::emu::EmuToneLoad load =
        kiv::emu::emuLoadToneFile(*m_keyboard, *m_handshake, tmp.filePath("damaged.qtn"));
    QCOMPARE(load.result, 3);
    QVERIFY(!noticeArrives(100));
    // init made this keyboard new, so no checksum of an earlier load can be left in it.
    QVERIFY(!m_keyboard->hasValue(ParameterKey::system(207, 9)));
  }
};

VQ_TEST_MAIN_CORE(TestEmuToneLoad)
#include "tst_emutoneload.moc"
