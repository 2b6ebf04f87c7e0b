// The tone edit delegate against the emulated keyboard: parameter changes in
// each connection mode, Convert, the load handshake (match, wrong file, PS
// number mismatch, cancel, nothing written), Save and reload, the keyboard
// queries, and reading each kind's tone file back into a fresh delegate.

#include "tests/support/testmain.h"

#include "delegatetestutil.h"

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "lb/source/file/wavefileheader.h"
#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "platform/midibackend.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/delegates/drumeditdelegate.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/delegates/timbreeditdelegate.h"
#include "ted/data/delegates/toneeditdelegate.h"
#include "ted/data/tonefile/usertonefilereader.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emuloadhandshake.h"
#include "tests/emu/emusystem.h"
#include "tests/emu/emutoneload.h"
#include "tests/emu/loadwaitlistens.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace kiv::ted::data;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuLoadHandshake;
using kiv::emu::EmuSystem;
using kiv::emu::ParameterKey;
using kiv::ted::comm::KeyboardCommunicatorTed;
namespace PS = kiv::lorb::sysex::PS;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

constexpr quint16 LfoRate = 60; // TONE_TONE_LFO_LFO_RATE, a plain 0-127 item
constexpr int WaitMs = 10000;

// One timbre kind as the editor chooses it.
struct Kind {
  int kind;
  int format; // melody only
};

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestToneEditDelegate : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();

  void liveRoadPerKind_data();
  void liveRoadPerKind();
  void readInstParameters();
  void wrongFileIsReported();
  void psNumberMismatchIsInvalidLoad();
  void nothingWrittenNeverMatches();
  void canceledWaitEmitsNothing();
  void staleReportIsIgnored();
  void handshakeWrites();
  void modeZeroStoresNothing();
  void melodyFormatSwitching();
  void freeWaveMemory_data();
  void freeWaveMemory();
  void prepareKeyboard_data();
  void prepareKeyboard();
  void damagedFileKeepsTheTone_data();
  void damagedFileKeepsTheTone();
  void wrongKindFileIsRefused();

private:
  KeyboardCommunicatorTed *comm() { return KeyboardCommunicatorTed::instance(); }
  // Every write queued before it has reached the keyboard.
  void barrier();
  // Arms the wait and waits until the keyboard listens for the load.
  bool armAndWait(ToneEditDelegate &ted);
  // Waits until the keyboard is armed and the load wait listens.
  bool waitListening();
  // Cancels the wait and waits until the wait command has ended.
  bool cancelAndSettle(ToneEditDelegate &ted);
  std::vector<WaveSource> sourcesFor(const Kind &kind);
  // An editor in offline mode on a kind (with the kind's test sources).
  void offline(ToneEditDelegate &ted, const Kind &kind, bool withSources = true);
  // The user loads a tone file on the keyboard (read with the program's
  // reader, stored in user memory, the load reported).
  kiv::emu::EmuToneLoad loadOnKeyboard(const QString &path);
  QString convert(ToneEditDelegate &ted, const QString &name);

  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  std::unique_ptr<EmulatedKeyboard> m_kbd;
  std::unique_ptr<EmuSystem> m_sys;
  std::unique_ptr<EmuLoadHandshake> m_hs;
  QTemporaryDir m_dir;
  QString m_monoA, m_monoB, m_stereo;
  QByteArray m_monoAPcm;
};

void TestToneEditDelegate::initTestCase() {
  vqInitSchemaResources();
  // The emulated keyboard answers at once: short polls keep the many
  // synchronous reads of a load check fast, a short reply time-out the
  // silent-keyboard cases.
  kiv::lorb::comm::CommTiming::setSyncPollMs(1);
  kiv::lorb::comm::CommTiming::setIdlePollMs(1);
  kiv::lorb::comm::CommTiming::setReplyTimeoutMs(500);
  QVERIFY(m_dir.isValid());
  m_monoA = m_dir.filePath("Kick.wav");
  m_monoB = m_dir.filePath("Snare_002.wav");
  m_stereo = m_dir.filePath("Pad.wav");
  m_monoAPcm = delegatetest::writeWav(m_monoA, 1, 300);
  QVERIFY(!delegatetest::writeWav(m_monoB, 1, 120, 22050, {kiv::lorb::file::WaveLoop{5, 100}})
               .isEmpty());
  QVERIFY(!delegatetest::writeWav(m_stereo, 2, 80).isEmpty());

  m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
  kiv::platform::setMidiBackend(m_backend);
  m_kbd.reset(new EmulatedKeyboard(m_backend, QStringLiteral("QP-N")));
  m_sys.reset(new EmuSystem(*m_kbd));
  m_hs.reset(new EmuLoadHandshake(*m_kbd, *m_sys));
  QVERIFY(comm()->isConnected());
}

void TestToneEditDelegate::cleanupTestCase() {
  delete kiv::lorb::comm::KeyboardCommunicator::instance();
  m_hs.reset();
  m_sys.reset();
  m_kbd.reset();
  kiv::platform::setMidiBackend(nullptr);
  kiv::lorb::comm::CommTiming::resetDefaults();
}

void TestToneEditDelegate::init() {
  EmulatedKeyboard::Faults none;
  m_kbd->setFaults(none);
}

void TestToneEditDelegate::barrier() {
  bool ok = false;
  comm()->readParameter(PS::SYSTEM, 0, 0, 0, BN(), PS::WORK, &ok);
  QVERIFY(ok);
}

bool TestToneEditDelegate::armAndWait(ToneEditDelegate &ted) {
  ted.requestLoad();
  return waitListening();
}

bool TestToneEditDelegate::waitListening() {
  return kiv::emu::readyForLoad(*m_hs, *comm(), WaitMs);
}

bool TestToneEditDelegate::cancelAndSettle(ToneEditDelegate &ted) {
  QSignalSpy report(comm(), &KeyboardCommunicatorTed::loadCompleted);
  ted.cancelLoadWait();
  if (ted.isWaiting() || !report.wait(WaitMs))
    return false;
  return QTest::qWaitFor([this] { return !m_hs->expectingLoad(); }, WaitMs);
}

std::vector<WaveSource> TestToneEditDelegate::sourcesFor(const Kind &kind) {
  std::vector<WaveSource> list;
  if (kind.kind == ToneEditDelegate::Melody && kind.format == 2) {
    auto pad = delegatetest::source(m_stereo, 0, 0, 0);
    auto kick = delegatetest::source(m_monoA, 1, 1, 0);
    kick.setVelocityLow = 64;
    pad.setVelocityHigh = 63;
    list = {pad, kick};
  } else if (kind.kind == ToneEditDelegate::Melody) {
    auto a = delegatetest::source(m_monoA, 0, 0, 0);
    a.keyHigh = 59;
    auto b = delegatetest::source(m_monoB, 1, 0, 1);
    b.keyLow = 60;
    b.originalKey = 72;
    b.cent = 12;
    auto c = delegatetest::source(m_monoB, 1, 1, 0);
    c.setVelocityLow = 100;
    c.ampOffset = 90;
    c.originalKey = 72; // wave 1 is b's: one original key and cent per wave
    c.cent = 12;
    list = {a, b, c};
  } else if (kind.kind == ToneEditDelegate::Drum) {
    auto a = delegatetest::source(m_monoA, 0);
    a.drumKey = 36;
    auto b = delegatetest::source(m_monoB, 1);
    b.drumKey = 38;
    b.originalKey = 50;
    list = {a, b};
  } else {
    auto a = delegatetest::source(m_monoA, 0, 1, 0);
    auto b = delegatetest::source(m_monoB, 1, 1, 3);
    b.keyLow = 40;
    auto c = delegatetest::source(m_monoB, 2, 4, 0);
    list = {a, b, c};
  }
  return list;
}

void TestToneEditDelegate::offline(ToneEditDelegate &ted, const Kind &kind, bool withSources) {
  ted.setConnectionMode(ToneEditDelegate::Offline);
  if (kind.kind == ToneEditDelegate::Melody)
    ted.setMelodyFormat(kind.format);
  ted.setTimbreKind(kind.kind);
  if (withSources)
    ted.setWaveSources(sourcesFor(kind));
}

kiv::emu::EmuToneLoad TestToneEditDelegate::loadOnKeyboard(const QString &path) {
  return kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, path);
}

QString TestToneEditDelegate::convert(ToneEditDelegate &ted, const QString &name) {
  const QString path = m_dir.filePath(name);
  if (ted.writeToneFile(path) != 0)
    return QString();
  return ted.timbreDelegate()->writer()->outputPath();
}

void TestToneEditDelegate::liveRoadPerKind_data() {
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<int>("category"); // a kind-specific category the test edits
  QTest::addColumn<int>("id");
  QTest::addColumn<BN>("blocks");
  QTest::addColumn<bool>("sentToWork"); // the delegate's own send reaches WORK 0 too
  // MELODY_VOLUME, DRUM_DRUM_INSTRUMENTS_PAN, LAYERTONE_LAYERTONE_OSC_REVERB_SEND
  QTest::newRow("mono melody") << Kind{0, 1} << int(PS::MELODY) << 0 << BN() << false;
  QTest::newRow("stereo melody") << Kind{0, 2} << int(PS::MELODY) << 0 << BN() << false;
  QTest::newRow("drum") << Kind{1, 0} << int(PS::DRUM) << 10 << BN{36} << true;
  QTest::newRow("Tessel Layer") << Kind{2, 0} << int(PS::LAYERTONE) << 9 << BN{1} << true;
}

void TestToneEditDelegate::liveRoadPerKind() {
  QFETCH(Kind, kind);
  QFETCH(int, category);
  QFETCH(int, id);
  QFETCH(BN, blocks);
  QFETCH(bool, sentToWork);
  const QList<quint16> blockList(blocks.begin(), blocks.end());

  ToneEditDelegate ted;
  ted.setConnectionMode(ToneEditDelegate::Offline);
  ted.setMelodyFormat(kind.format);
  ted.setTimbreKind(kind.kind);
  QVERIFY(ted.timbreDelegate());
  QCOMPARE(ted.timbreDelegate()->timbreKind(), kind.kind);
  ted.setWaveSources(sourcesFor(kind));
  const std::vector<WaveSource> placed = ted.waveSources();

  // Offline: stored, nothing sent.
  const ParameterKey workTone(PS::TONE, PS::WORK, 0, LfoRate, 0);
  m_kbd->setValue(workTone, 1);
  ted.setParameterValue(11, PS::TONE, 0, LfoRate);
  barrier();
  int out = 0;
  QVERIFY(ted.getParameterValue(out, PS::TONE, 0, LfoRate, false));
  QCOMPARE(out, 11);
  QCOMPARE(m_kbd->value(workTone), 1u);

  // Convert: a file the reader accepts.
  const QString file = convert(ted, QStringLiteral("Tone %1").arg(QTest::currentDataTag()));
  QVERIFY(!file.isEmpty());
  QVERIFY(ted.timbreDelegate()->hasWrittenToneFile());
  auto reader = kiv::lorb::file::createQpnFile(ted.timbreDelegate()->kindCategory());
  QCOMPARE(int(reader->load(file)), 0);

  // The handshake: armed, the user loads the file, live editing follows.
  QVERIFY(armAndWait(ted));
  QCOMPARE(ted.isWaiting(), 1);
  QCOMPARE(m_hs->expectedKind(), kind.kind);
  // While waiting a change is stored only.
  ted.setConnectionMode(ToneEditDelegate::Live);
  ted.setParameterValue(12, PS::TONE, 0, LfoRate);
  ted.setParameter(4, category, 0, quint16(id), blocks);
  QVERIFY(!ted.isLiveEditing());
  QVERIFY(!ted.systemValue(4).ok);
  // (The load wait holds the line: nothing may queue up behind it.)
  QCOMPARE(KeyboardCommunicatorTed::instance()->queue().totalCount(), 0);
  QCOMPARE(m_kbd->value(workTone), 1u);
  QSignalSpy completed(&ted, &ToneEditDelegate::loadCompleted);
  QSignalSpy unmatched(&ted, &ToneEditDelegate::loadedFileUnmatched);
  QSignalSpy invalid(&ted, &ToneEditDelegate::loadInvalid);
  const kiv::emu::EmuToneLoad load = loadOnKeyboard(file);
  QCOMPARE(load.result, 0);
  QCOMPARE(load.psCategory, ted.timbreDelegate()->kindCategory());
  QCOMPARE(load.crc, ted.timbreDelegate()->lastBodyCrc());
  QVERIFY(completed.wait(WaitMs));
  QCOMPARE(unmatched.count(), 0);
  QCOMPARE(invalid.count(), 0);
  QCOMPARE(ted.isWaiting(), 0);
  QVERIFY(ted.isLiveEditing());
  // The keyboard loaded the file, which holds neither change; live, it
  // holds what the sets hold, so both are sent now.
  barrier();
  QCOMPARE(m_kbd->value(workTone), 12u);
  QCOMPARE(m_kbd->value(ParameterKey(PS::TONE, PS::USER, 0, LfoRate, 0)), 12u);
  QCOMPARE(m_kbd->value(ParameterKey(category, PS::USER, 0, id, 0, blockList)), 4u);
  QCOMPARE(m_kbd->hasValue(ParameterKey(category, PS::WORK, 0, id, 0, blockList)), sentToWork);

  // Every set now points at the keyboard's copy.
  const auto delegate = ted.timbreDelegate();
  for (const auto &entry : delegate->parameterSets())
    for (const auto &set : entry.second)
      QCOMPARE(set->memoryType, int(PS::USER));
  QCOMPARE(delegate->toneNumber(), 0);

  // Live: the set's own address and (TONE and the kind's own) the WORK set.
  ted.setParameterValue(13, PS::TONE, 0, LfoRate);
  ted.setParameter(5, category, 0, quint16(id), blocks);
  barrier();
  QCOMPARE(m_kbd->value(workTone), 13u);
  QCOMPARE(m_kbd->value(ParameterKey(PS::TONE, PS::USER, 0, LfoRate, 0)), 13u);
  QCOMPARE(m_kbd->value(ParameterKey(category, PS::USER, 0, id, 0, blockList)), 5u);
  QCOMPARE(m_kbd->hasValue(ParameterKey(category, PS::WORK, 0, id, 0, blockList)), sentToWork);
  QVERIFY(ted.getParameterValue(out, PS::TONE, 0, LfoRate, true));
  QCOMPARE(out, 13);

  // Save: the file is written again and the keyboard told to reload it.
  const QString again = convert(ted, QStringLiteral("Tone %1").arg(QTest::currentDataTag()));
  QCOMPARE(again, file);
  ted.loadWrittenTone();
  barrier();
  QCOMPARE(m_hs->reloadRequests().last(), PS::categoryInfo(PS::TONE).first[PS::USER]);

  // A fresh delegate reads the file back.
  ToneEditDelegate fresh;
  fresh.setConnectionMode(ToneEditDelegate::Offline);
  fresh.setTimbreKind(kind.kind);
  if (kind.kind == ToneEditDelegate::Melody) {
    QCOMPARE(fresh.melodyFormatOfFile(file), kind.format);
    fresh.setMelodyFormat(fresh.melodyFormatOfFile(file));
  }
  QCOMPARE(fresh.loadToneFile(file), 0);
  QCOMPARE(fresh.melodyFormat(), kind.kind == 0 ? kind.format : 1);
  QVERIFY(fresh.getParameterValue(out, PS::TONE, 0, LfoRate, false));
  QCOMPARE(out, 13);
  QVERIFY(fresh.getParameter(out, category, 0, quint16(id), blocks, false));
  QCOMPARE(out, 5);
  const std::vector<WaveSource> back = fresh.waveSources();
  QCOMPARE(back.size(), placed.size());
  for (size_t i = 0; i < back.size(); ++i) {
    QVERIFY2(back[i] == placed[i], qPrintable(QString("source %1").arg(i)));
    QCOMPARE(back[i].name(), placed[i].name());
    // A stereo file's records find each other again; a mono file's stay single.
    QCOMPARE(back[i].channels, placed[i].channels);
    // Each source now plays its exported WAV file, whose header fits its data.
    QVERIFY(QFileInfo::exists(back[i].path()));
    QVERIFY(back[i].path().contains(QStringLiteral(".temp_wav")));
    kiv::lorb::file::WavFileHeader header;
    QCOMPARE(int(header.parse(back[i].path())), 0);
    QCOMPARE(qint64(header.dataOffset() + header.dataLength()), QFileInfo(back[i].path()).size());
    QCOMPARE(int(header.channels()), kind.format == 2 && back[i].channels == 2 ? 2 : 1);
  }
  if (kind.kind == ToneEditDelegate::Melody && kind.format == 2) {
    // Stored: the pad's left and right records, paired again, and the
    // kick's two records, which share one wave and stay single.
    const auto stored = fresh.timbreDelegate()->storedSources();
    QCOMPARE(stored.size(), size_t(4));
    for (const WaveSource &s : stored)
      QCOMPARE(s.channels, s.name() == placed[0].name() ? 2 : 1);
  }
  if (kind.kind != ToneEditDelegate::Melody || kind.format == 1) {
    // The exported first wave holds the source's samples.
    QFile wav(back[0].path());
    QVERIFY(wav.open(QIODevice::ReadOnly));
    QVERIFY(wav.readAll().endsWith(m_monoAPcm));
  }
}

void TestToneEditDelegate::readInstParameters() {
  ToneEditDelegate ted;
  ted.setConnectionMode(ToneEditDelegate::Live);
  ted.setTimbreKind(ToneEditDelegate::Drum);
  ted.setWaveSources(sourcesFor(Kind{1, 0}));
  ted.setParameter(21, PS::DRUM, 0, 10, BN{38});
  const QString file = convert(ted, QStringLiteral("Instruments"));
  QVERIFY(!file.isEmpty());
  // The keyboard's load report reaches no one here: no wait is armed.
  QCOMPARE(loadOnKeyboard(file).result, 0);
  QSignalSpy got(&ted, &ToneEditDelegate::instParametersGot);
  QVERIFY(ted.readInstParameters());
  QCOMPARE(got.count(), 128);
  QCOMPARE(got.at(127).at(0).toInt(), 127);
  QVERIFY(ted.drumKeyInUse(36));
  QVERIFY(ted.drumKeyInUse(38));
  const auto drum = std::dynamic_pointer_cast<DrumEditDelegate>(ted.timbreDelegate());
  QVERIFY(drum);
  QCOMPARE(drum->extraParameterSet()->intValue(10, BN{38}, 0), 21);

  // The keyboard's current tone is a melody: nothing read, nothing emitted.
  m_kbd->setValue(ParameterKey(PS::TONE, PS::USER, 0, psid::ToneKeyOnTimbreType, 0), 0);
  got.clear();
  drum->extraParameterSet()->setIntValue(5, 10, BN{38}, 0, false);
  QVERIFY(!ted.readInstParameters());
  QCOMPARE(got.count(), 0);
  QCOMPARE(drum->extraParameterSet()->intValue(10, BN{38}, 0), 5);
}

void TestToneEditDelegate::wrongFileIsReported() {
  ToneEditDelegate ted;
  offline(ted, Kind{1, 0});
  const QString file = convert(ted, QStringLiteral("Wrong"));
  QVERIFY(!file.isEmpty());
  // Another drum tone, one value apart, written by another editor.
  ToneEditDelegate another;
  offline(another, Kind{1, 0});
  another.setParameterValue(12, PS::TONE, 0, LfoRate);
  const QString other = convert(another, QStringLiteral("Other"));
  QVERIFY(!other.isEmpty());
  QVERIFY(armAndWait(ted));
  QSignalSpy unmatched(&ted, &ToneEditDelegate::loadedFileUnmatched);
  QSignalSpy completed(&ted, &ToneEditDelegate::loadCompleted);
  QCOMPARE(loadOnKeyboard(other).result, 0);
  QVERIFY(unmatched.wait(WaitMs));
  QCOMPARE(completed.count(), 0);
  // The wait is armed again at once.
  QCOMPARE(ted.isWaiting(), 1);
  QVERIFY(QTest::qWaitFor([this] { return m_hs->expectingLoad(); }, WaitMs));

  // The right file now completes the same wait.
  QVERIFY(armAndWait(ted)); // already armed: nothing new is queued
  QCOMPARE(loadOnKeyboard(file).result, 0);
  QVERIFY(completed.wait(WaitMs));
  QCOMPARE(unmatched.count(), 1);
  QCOMPARE(completed.count(), 1);
  QCOMPARE(ted.isWaiting(), 0);
}

void TestToneEditDelegate::psNumberMismatchIsInvalidLoad() {
  ToneEditDelegate ted;
  offline(ted, Kind{0, 1}, false);
  ted.setWaveSources({delegatetest::source(m_monoA, 0)});
  const QString file = convert(ted, QStringLiteral("Invalid"));
  QVERIFY(!file.isEmpty());
  QVERIFY(armAndWait(ted));
  QSignalSpy invalid(&ted, &ToneEditDelegate::loadInvalid);
  QSignalSpy completed(&ted, &ToneEditDelegate::loadCompleted);
  QCOMPARE(loadOnKeyboard(file).result, 0);
  // The keyboard's melody names a second user SPLIT set the tone does not
  // have.  The report is handled on this thread, so the change is in place
  // before the delegate reads the keyboard's numbers.
  m_kbd->setValue(ParameterKey(PS::MELODY, PS::USER, 0, psid::MelodySplitsNumber, 0, {1}),
                  quint32(TimbreEditDelegate::firstUserNumber(PS::SPLIT) + 1));
  QVERIFY(invalid.wait(WaitMs));
  QCOMPARE(completed.count(), 0);
  QCOMPARE(ted.isWaiting(), 1);
  QVERIFY(QTest::qWaitFor([this] { return m_hs->expectingLoad(); }, WaitMs));
  QVERIFY(cancelAndSettle(ted));
}

void TestToneEditDelegate::nothingWrittenNeverMatches() {
  ToneEditDelegate ted;
  offline(ted, Kind{2, 0}, false);
  QVERIFY(armAndWait(ted));
  QSignalSpy unmatched(&ted, &ToneEditDelegate::loadedFileUnmatched);
  // A fresh writer's checksum is 0; a keyboard reporting 0 is no match.
  m_hs->reportLoad(0);
  QVERIFY(unmatched.wait(WaitMs));
  QCOMPARE(ted.isWaiting(), 1);
  QVERIFY(cancelAndSettle(ted));
}

void TestToneEditDelegate::canceledWaitEmitsNothing() {
  ToneEditDelegate ted;
  offline(ted, Kind{1, 0}, false);
  QSignalSpy completed(&ted, &ToneEditDelegate::loadCompleted);
  QSignalSpy unmatched(&ted, &ToneEditDelegate::loadedFileUnmatched);
  QSignalSpy invalid(&ted, &ToneEditDelegate::loadInvalid);
  QSignalSpy report(comm(), &KeyboardCommunicatorTed::loadCompleted);
  QVERIFY(armAndWait(ted));
  ted.cancelLoadWait();
  QCOMPARE(ted.isWaiting(), 0);
  QVERIFY(report.wait(WaitMs)); // the canceled command ends
  QVERIFY(QTest::qWaitFor([this] { return !m_hs->expectingLoad(); }, WaitMs));
  QCOMPARE(completed.count() + unmatched.count() + invalid.count(), 0);
  // The keyboard's later load report reaches no one.
  barrier();
  QCOMPARE(completed.count() + unmatched.count() + invalid.count(), 0);
}

// Canceled and armed again before the first wait's report is delivered:
// that report belongs to the old wait and changes nothing; the new wait
// hears the keyboard's load and can still be canceled.
void TestToneEditDelegate::staleReportIsIgnored() {
  ToneEditDelegate ted;
  offline(ted, Kind{2, 0}, false);
  QVERIFY(armAndWait(ted));
  QSignalSpy report(comm(), &KeyboardCommunicatorTed::loadCompleted);
  QSignalSpy unmatched(&ted, &ToneEditDelegate::loadedFileUnmatched);
  ted.cancelLoadWait();
  ted.requestLoad();
  QCOMPARE(ted.isWaiting(), 1);
  QVERIFY(report.wait(WaitMs)); // the first wait's Canceled
  QCOMPARE(ted.isWaiting(), 1);
  QVERIFY(waitListening());
  m_hs->reportLoad(0); // no tone written: heard, and no match
  QVERIFY(unmatched.wait(WaitMs));
  QCOMPARE(ted.isWaiting(), 1);
  QVERIFY(cancelAndSettle(ted));
}

void TestToneEditDelegate::handshakeWrites() {
  namespace SP = PS::SystemParameter;
  using Writes = QList<QPair<int, quint32>>;
  ToneEditDelegate ted;
  offline(ted, Kind{2, 0}, false);
  // Writes still queued by earlier cases reach the keyboard before the count
  // starts.
  barrier();
  m_sys->clearSystemWrites();
  // Armed twice: one pair of writes (EDITOR_DATA [0] = 0, [1] = kind, then
  // EDITOR_COMMAND = 0).  (No read may wait here: the wait command holds
  // the keyboard until it ends.)
  QVERIFY(armAndWait(ted));
  ted.requestLoad();
  QCOMPARE(ted.isWaiting(), 1);
  QCOMPARE(m_hs->expectedKind(), int(ToneEditDelegate::TesselLayer));
  // Canceled: EDITOR_DATA [0] = 1, then EDITOR_COMMAND = 0; a second arming
  // would have queued its writes behind the wait and shown up here too.
  QVERIFY(cancelAndSettle(ted));
  barrier();
  QCOMPARE(m_sys->systemWrites(), (Writes{{SP::EditorData, 0},
                                          {SP::EditorCommand, 0},
                                          {SP::EditorData, 1},
                                          {SP::EditorCommand, 0}}));
  // Save of a tone the keyboard holds: EDITOR_DATA [0] = 0, [1] = the tone's
  // number, then EDITOR_COMMAND = 1.
  m_sys->clearSystemWrites();
  ted.loadWrittenTone();
  barrier();
  QCOMPARE(m_sys->systemWrites(), (Writes{{SP::EditorData, 0}, {SP::EditorCommand, 1}}));
  QCOMPARE(m_hs->reloadRequests().last(), PS::categoryInfo(PS::TONE).first[PS::USER]);
}

void TestToneEditDelegate::modeZeroStoresNothing() {
  ToneEditDelegate ted;
  int out = -1;
  QVERIFY(!ted.getParameterValue(out, PS::TONE, 0, LfoRate, false)); // no delegate yet
  QCOMPARE(ted.writeToneFile(m_dir.filePath("none")), 3);
  QCOMPARE(ted.loadToneFile(m_dir.filePath("none")), 2);
  QCOMPARE(ted.requiredMemorySize(sourcesFor(Kind{1, 0})), 0);
  ted.setTimbreKind(ToneEditDelegate::Drum);
  ted.setParameterValue(99, PS::TONE, 0, LfoRate);
  QVERIFY(ted.getParameterValue(out, PS::TONE, 0, LfoRate, false));
  QCOMPARE(out, 64);
  QVERIFY(!ted.systemValue(4).ok);
  QVERIFY(!ted.freeWaveMemory().ok);
}

void TestToneEditDelegate::melodyFormatSwitching() {
  ToneEditDelegate ted;
  QCOMPARE(ted.storedMelodyFormat(), 2);
  ted.setTimbreKind(ToneEditDelegate::Melody);
  QCOMPARE(ted.melodyFormat(), 2);
  ted.setMelodyFormat(1);
  QCOMPARE(ted.melodyFormat(), 1);
  ted.setTimbreKind(ToneEditDelegate::Drum);
  auto drum = ted.timbreDelegate();
  ted.setMelodyFormat(2); // not melody: nothing, not even the store
  QCOMPARE(ted.timbreDelegate(), drum);
  QCOMPARE(ted.storedMelodyFormat(), 1);
  QCOMPARE(ted.melodyFormat(), 1);
  ted.setTimbreKind(ToneEditDelegate::Melody);
  QCOMPARE(ted.melodyFormat(), 1);
  auto mono = ted.timbreDelegate();
  ted.setMelodyFormat(7); // no such format: the mono delegate stays
  QCOMPARE(ted.timbreDelegate(), mono);
  QCOMPARE(ted.melodyFormatOfFile(m_dir.filePath("missing.qtn")), 1);
}

void TestToneEditDelegate::freeWaveMemory_data() {
  QTest::addColumn<quint32>("total");
  QTest::addColumn<quint32>("used");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<int>("free");
  QTest::newRow("room left") << 0x10000000u << 1000u << true << 0x10000000 - 1000;
  QTest::newRow("used exceeds total") << 500u << 900u << true << 0;
  QTest::newRow("no answer") << 500u << 100u << false << 0;
}

void TestToneEditDelegate::freeWaveMemory() {
  QFETCH(quint32, total);
  QFETCH(quint32, used);
  QFETCH(bool, ok);
  QFETCH(int, free);
  m_hs->setWaveMemory(total, used, 4000000);
  ToneEditDelegate ted;
  ted.setConnectionMode(ToneEditDelegate::Offline);
  if (!ok) {
    EmulatedKeyboard::Faults faults;
    faults.silent = true;
    m_kbd->setFaults(faults);
  }
  const ToneEditDelegate::SystemAnswer answer = ted.freeWaveMemory();
  QCOMPARE(answer.ok, ok);
  QCOMPARE(answer.value, free);
  if (ok) {
    const ToneEditDelegate::SystemAnswer capacity = ted.waveMemoryValue6();
    QVERIFY(capacity.ok);
    QCOMPARE(capacity.value, 4000000);
  }
  m_kbd->setFaults(EmulatedKeyboard::Faults());
  m_hs->setWaveMemory(EmuLoadHandshake::DefaultWaveMemory, 0, EmuLoadHandshake::DefaultWaveMemory);
}

void TestToneEditDelegate::prepareKeyboard_data() {
  QTest::addColumn<int>("maxNumber"); // -1: no answer
  QTest::addColumn<bool>("supported");
  QTest::newRow("no answer") << -1 << true;
  QTest::newRow("0") << 0 << false;
  QTest::newRow("1") << 1 << false;
  QTest::newRow("2") << 2 << true;
}

void TestToneEditDelegate::prepareKeyboard() {
  QFETCH(int, maxNumber);
  QFETCH(bool, supported);
  ToneEditDelegate ted;
  if (maxNumber < 0) {
    EmulatedKeyboard::Faults faults;
    faults.silent = true;
    m_kbd->setFaults(faults);
  } else {
    m_hs->setMaxLayerToneNumber(quint32(maxNumber));
  }
  m_sys->clearSystemWrites();
  QCOMPARE(ted.prepareKeyboard(), supported);
  m_kbd->setFaults(EmulatedKeyboard::Faults());
  if (maxNumber >= 0) {
    const auto writes = m_sys->systemWrites();
    QVERIFY(writes.contains(qMakePair(int(PS::SystemParameter::PsCategory), quint32(PS::LAYERTONE))));
    QVERIFY(writes.contains(qMakePair(int(PS::SystemParameter::PsMemory), quint32(PS::USER))));
  }
}

void TestToneEditDelegate::damagedFileKeepsTheTone_data() {
  QTest::addColumn<QString>("damage");
  QTest::newRow("no source lines") << "trailer";
  QTest::newRow("split names a missing set") << "split";
  QTest::newRow("version byte") << "version";
  QTest::newRow("body byte") << "body";
}

void TestToneEditDelegate::damagedFileKeepsTheTone() {
  QFETCH(QString, damage);
  // A melody file written with one extra reference the file cannot back.
  ToneEditDelegate writer;
  offline(writer, Kind{0, 1}, false);
  writer.setWaveSources({delegatetest::source(m_monoA, 0), delegatetest::source(m_monoB, 1, 1)});
  const QString file = convert(writer, QStringLiteral("Damaged %1").arg(damage));
  QVERIFY(!file.isEmpty());
  QFile f(file);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QByteArray bytes = f.readAll();
  if (damage == QLatin1String("trailer")) {
    const int cut = bytes.indexOf("Kick");
    QVERIFY(cut > 0);
    bytes.truncate(cut);
  } else if (damage == QLatin1String("version")) {
    bytes[0] = 2;
  } else if (damage == QLatin1String("body")) {
    bytes[100] = char(bytes[100] ^ 0x40);
  } else {
    // Write the file again without the second SPLIT set: MELODY row 1 still
    // names it.
    writer.timbreDelegate()->sets(PS::SPLIT).removeLast();
    f.close();
    QCOMPARE(writer.timbreDelegate()->writeToneFile(file), 0);
    QVERIFY(f.open(QIODevice::ReadWrite));
    bytes = f.readAll();
  }
  f.resize(0);
  f.write(bytes);
  f.close();

  ToneEditDelegate ted;
  offline(ted, Kind{0, 1}, false);
  ted.setWaveSources({delegatetest::source(m_monoB, 0, 2, 5)});
  ted.setParameterValue(33, PS::TONE, 0, LfoRate);
  const auto before = ted.waveSources();
  const int splits = ted.timbreDelegate()->sets(PS::SPLIT).size();
  QCOMPARE(ted.loadToneFile(file), damage == QLatin1String("version") ? 1 : 2);
  int out = 0;
  QVERIFY(ted.getParameterValue(out, PS::TONE, 0, LfoRate, false));
  QCOMPARE(out, 33);
  QCOMPARE(ted.timbreDelegate()->sets(PS::SPLIT).size(), splits);
  QCOMPARE(ted.waveSources().size(), before.size());
  QVERIFY(ted.waveSources().front() == before.front());
  QCOMPARE(ted.waveSources().front().path(), before.front().path());
}

void TestToneEditDelegate::wrongKindFileIsRefused() {
  ToneEditDelegate drum;
  offline(drum, Kind{1, 0});
  const QString file = convert(drum, QStringLiteral("Kit"));
  QVERIFY(!file.isEmpty());
  ToneEditDelegate melody;
  melody.setTimbreKind(ToneEditDelegate::Melody);
  QCOMPARE(melody.loadToneFile(file), 2);
  QCOMPARE(melody.melodyFormatOfFile(file), 1);
}

VQ_TEST_MAIN_CORE(TestToneEditDelegate)
#include "tst_toneeditdelegate.moc"
