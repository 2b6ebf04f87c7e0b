// The timbre edit delegates without a keyboard: templates, parameter routing,
// DSP algorithm change, tone name, rebuilding the sets from placed samples,
// memory formulas, drum key copy and reset, Tessel Layer ordinals, stereo
// mirroring, source lines, number maps and keyboard number handling.

#include "tests/support/testmain.h"

#include "delegatetestutil.h"

#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/psnames.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "lb/source/midi/sysex/crc32.h"
#include "lb/source/midi/ps/psattrib.h"
#include "ted/data/delegates/drumeditdelegate.h"
#include "ted/data/delegates/melodyeditdelegate.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/delegates/stereomelodyeditdelegate.h"
#include "ted/data/delegates/tessellayereditdelegate.h"
#include "ted/data/delegates/toneeditdelegate.h"
#include "ted/data/tonefile/userwavetonewriters.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace kiv::ted::data;
using delegatetest::RecordingLink;
namespace PS = kiv::lorb::sysex::PS;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

// A missing set gives -999999, a number the tests do not expect, so a comparison fails instead of
// reading past the list. Position must not be negative.
int value(TimbreEditDelegate &d, int category, int position, int id, const BN &blocks = BN(),
          int index = 0) {
  const auto &list = d.sets(category);
  if (position >= list.size())
    return -999999;
  return list.at(position)->intValue(id, blocks, uint(index));
}

// A drum writer that keeps what it was given instead of writing.
class CapturingDrumWriter : public UserWaveQdrGenerator {
public:
  // Runs when the delegate writes its tone file, so captured holds exactly the sets handed to the
  // writer and no file appears on disk.
  void generate(const QString &) override { captured = m_sets; }
  SetMap captured;
};

// A melody tone file made by hand: header, directory, body, trailer.
QByteArray toneFile(const QList<QPair<int, QByteArray>> &entries, const QByteArray &trailer) {
  // The header takes 24 bytes: one byte, seven characters and four 32-bit numbers. The directory
  // follows with 8 bytes per entry, so with one entry the body starts at byte 32.
  QByteArray directory, body;
  auto u32 = [](quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b.data()));
    return b;
  };
  for (const auto &e : entries) {
    directory += u32(quint32(e.first)) + u32(quint32(e.second.size()));
    body += e.second;
  }
  QByteArray file;
  file += char(1);
  file += "QTNFK7A";
  // The checksum covers the body alone and is computed from whatever entries are passed. A file
  // with bad content therefore still has a matching checksum, and its refusal comes from the
  // content itself.
  file += u32(1) + u32(kiv::lorb::sysex::crc32(body)) + u32(2) + u32(quint32(entries.size()));
  return file + directory + body + trailer;
}

// Builds the bulk bytes of one set, starting from the container's initial values. Each pair is an
// item id and then its value; setIntValue takes them the other way round. The same block address
// serves all pairs, so items with different block levels need separate calls.
QByteArray image(int category, const QList<QPair<int, int>> &values = {},
                 const BN &blocks = BN()) {
  PsDataContainer set(category);
  set.unlock();
  for (const auto &v : values)
    set.setIntValue(v.second, v.first, blocks, 0, false);
  return toBulkImage(&set);
}

} // namespace

// Qt Test runs initTestCase first and then the other slots in the order declared, calling a slot
// once per row of its _data function. The three WAV files are shared by the slots and must stay
// unchanged, while each slot builds its own delegates.
class TestTimbreDelegates : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();

  void itemIds_data();
  void itemIds();
  void templates();
  void newDelegateSets();
  void newTonesHaveAnAudibleAmpEnvelope();

  void dspAlgorithmChange_data();
  void dspAlgorithmChange();
  void dspChangeIsSentTwice();
  void toneName();
  void sendRoutingPerKind_data();
  void sendRoutingPerKind();

  void melodyOneSample();
  void melodyRowsWithGaps();
  void melodyBlockIndexOf();
  void requiredMemorySize_data();
  void requiredMemorySize();
  void validWaveBytesCountsEachWaveOnce();
  void waveParamOfSourceWithoutLoops();
  void waveParamOfSourceWithLoops();
  void emptySourceListKeepsSets();

  void stereoPanAndDco();
  void stereoMirror();
  void stereoMirrorWaveParam();

  void stereoExportHeaderMatchesData();
  void monoExport();
  void freeWaveFilePath();

  void drumRebuild();
  void copyDrumKey_data();
  void copyDrumKey();
  void resetDrumSet();
  void drumFileMergesKit();
  void drumKeyInUse();
  void cutDrumExtraKeepsTheKit();

  void tesselLayerOrdinals();
  void tesselLayerBlockIndexOf();
  void keyboardOwnReferencesGiveNoSource_data();
  void keyboardOwnReferencesGiveNoSource();

  void hostileMelodyFile_data();
  void hostileMelodyFile();

  void readSourceList_data();
  void readSourceList();
  void buildNumberMap();
  void applyPsNumbersMismatch();
  void resolveWithSilentKeyboard();
  void workFolderIsPerUser();
  void safeFileStem_data();
  void safeFileStem();

private:
  // The folder and the files in it go away with the test object, so the paths below are valid for
  // the whole run.
  QTemporaryDir m_dir;
  QString m_mono;    // 100 frames, mono
  QString m_stereo;  // 50 frames, stereo
  QString m_looped;  // 200 frames, two loops
};

void TestTimbreDelegates::initTestCase() {
  vqInitSchemaResources();
  QVERIFY(m_dir.isValid());
  m_mono = m_dir.filePath("Mono_001.wav");
  m_stereo = m_dir.filePath("Stereo.wav");
  m_looped = m_dir.filePath("Looped.wav");
  QVERIFY(!delegatetest::writeWav(m_mono, 1, 100).isEmpty());
  QVERIFY(!delegatetest::writeWav(m_stereo, 2, 50).isEmpty());
  // The rate differs from writeWav's default, which shows that it is read from the file. Loops 0
  // and 1 are the ones waveParamOfSourceWithLoops expects in the set; the third must not displace
  // them.
  QVERIFY(!delegatetest::writeWav(m_looped, 1, 200, 32000,
                                  {kiv::lorb::file::WaveLoop{10, 90},
                                   kiv::lorb::file::WaveLoop{20, 150},
                                   kiv::lorb::file::WaveLoop{30, 40}})
               .isEmpty());
}

void TestTimbreDelegates::itemIds_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("name");
  // The item name is both the row's tag and the expected value, so a failing row tells which
  // constant has moved.
  auto row = [](int c, int id, const char *n) { QTest::newRow(n) << c << id << QString(n); };
  row(PS::SYSTEM, PS::SystemParameter::PsCategory, "SYSTEM_PS_CATEGORY");
  row(PS::SYSTEM, PS::SystemParameter::PsMemory, "SYSTEM_PS_MEMORY");
  row(PS::SYSTEM, PS::SystemParameter::MaxPsNumber, "SYSTEM_MAX_PS_NUMBER");
  row(PS::SYSTEM, PS::SystemParameter::EditorCommand, "SYSTEM_EDITOR_COMMAND");
  row(PS::SYSTEM, PS::SystemParameter::EditorData, "SYSTEM_EDITOR_DATA");
  row(PS::PATCH, psid::PatchPartToneNum, "PATCH_PART_TONE_NUM");
  row(PS::TONE, psid::ToneName, "TONE_TONE_NAME");
  row(PS::TONE, psid::ToneKeyOnTimbreType, "TONE_TONE_KEYON_TIMBRE_TYPE");
  row(PS::TONE, psid::ToneKeyOnTimbreNum, "TONE_TONE_KEYON_TIMBRE_NUM");
  row(PS::TONE, psid::ToneKeyOffTimbreNum, "TONE_TONE_KEYOFF_TIMBRE_NUM");
  row(PS::TONE, psid::ToneLineSelect, "TONE_TONE_LINE_SELECT");
  row(PS::TONE, psid::ToneLfoVibWave, "TONE_TONE_LFO_VIB_WAVE");
  row(PS::TONE, psid::ToneLfoLfoWave, "TONE_TONE_LFO_LFO_WAVE");
  row(PS::TONE, psid::ToneDspAlgorithm, "TONE_TONE_DSP_ALGORITHM");
  row(PS::TONE, psid::ToneDspParameter7, "TONE_TONE_DSP_PARAMETER7");
  row(PS::TONE, psid::ToneDspParameter16, "TONE_TONE_DSP_PARAMETER16");
  row(PS::TONE, psid::ToneAdditionalBankMsb, "TONE_TONE_ADDITIONAL_BANK_MSB");
  row(PS::TONE, psid::ToneAdditionalBankLsb, "TONE_TONE_ADDITIONAL_BANK_LSB");
  row(PS::TONE, psid::ToneAdditionalProgChange, "TONE_TONE_ADDITIONAL_PROG_CHANGE");
  row(PS::MELODY, psid::MelodyDcoNumber, "MELODY_DCO_NUMBER");
  row(PS::MELODY, psid::MelodySplitsNumber, "MELODY_MELODY_SPLITS_NUMBER");
  row(PS::MELODY, psid::MelodySplitsVelocityLow, "MELODY_MELODY_SPLITS_VELOCITY_RANGE_LOW");
  row(PS::MELODY, psid::MelodySplitsVelocityHigh, "MELODY_MELODY_SPLITS_VELOCITY_RANGE_HIGH");
  row(PS::MELODY, psid::MelodySplitsKeyLow, "MELODY_MELODY_SPLITS_KEY_RANGE_LOW");
  row(PS::MELODY, psid::MelodySplitsKeyHigh, "MELODY_MELODY_SPLITS_KEY_RANGE_HIGH");
  row(PS::DRUM, psid::DrumInstrumentsVolume, "DRUM_DRUM_INSTRUMENTS_VOLUME");
  row(PS::DRUM, psid::DrumInstrumentsSplitsNumber, "DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER");
  // These ids are written as bare numbers, as are some in the tests below. A shift in the order of
  // the DRUM items would show here first.
  row(PS::DRUM, 15, "DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER");
  row(PS::DRUM, 16, "DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL");
  row(PS::DRUM, 28, "DRUM_DRUM_INSTRUMENTS_ADDITIONAL_RESERVED_0");
  row(PS::DRUM, 34, "DRUM_DRUM_INSTRUMENTS_SPLITS_LFO_SELECT");
  row(PS::LAYERTONE, psid::LayerToneOscSplitNumber, "LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER");
  row(PS::LAYERTONE, psid::LayerToneOscKeyLow, "LAYERTONE_LAYERTONE_OSC_KEY_RANGE_LOW");
  row(PS::LAYERTONE, psid::LayerToneOscVelocityHigh,
      "LAYERTONE_LAYERTONE_OSC_VELOCITY_RANGE_HIGH");
  row(PS::SPLIT, psid::SplitPan, "SPLIT_PAN");
  row(PS::SPLIT, psid::SplitWaveSplitsKeyLow, "SPLIT_WAVE_SPLITS_KEY_LOW");
  row(PS::SPLIT, psid::SplitWaveSplitsKeyHigh, "SPLIT_WAVE_SPLITS_KEY_HIGH");
  row(PS::SPLIT, psid::SplitWaveSplitsWaveNumber, "SPLIT_WAVE_SPLITS_WAVE_NUMBER");
  row(PS::SPLIT, psid::SplitWaveSplitsAmpOffset, "SPLIT_WAVE_SPLITS_AMP_OFFSET");
  row(PS::INST, psid::InstWaveNumber, "INST_WAVE_NUMBER");
  row(PS::WAVEPARAM, psid::WaveParamSamplingRate, "WAVEPARAM_SAMPLING_RATE");
  row(PS::WAVEPARAM, psid::WaveParamPitchKeyCent, "WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT");
  row(PS::WAVEPARAM, psid::WaveParamLoopTuneLevel, "WAVEPARAM_LOOP_TUNE_LEVEL");
  row(PS::WAVEPARAM, psid::WaveParamLoopTuneRate, "WAVEPARAM_LOOP_TUNE_RATE");
  row(PS::WAVEPARAM, psid::WaveParamWaveFormat, "WAVEPARAM_WAVE_FORMAT");
  row(PS::WAVEPARAM, psid::WaveParamNormalizationValue, "WAVEPARAM_NORMALIZATION_VALUE");
  row(PS::WAVEPARAM, psid::WaveParamOriginalKey, "WAVEPARAM_ORIGINAL_KEY");
  row(PS::WAVEPARAM, psid::WaveParamStartPointsPoint, "WAVEPARAM_START_POINTS_POINT");
  row(PS::WAVEPARAM, psid::WaveParamLoopPointsTop, "WAVEPARAM_LOOP_POINTS_TOP");
  row(PS::WAVEPARAM, psid::WaveParamLoopPointsEnd, "WAVEPARAM_LOOP_POINTS_END");
}

void TestTimbreDelegates::itemIds() {
  QFETCH(int, category);
  QFETCH(int, id);
  QFETCH(QString, name);
  // The id is turned back into a name through the parameter table, so a constant that slips to a
  // neighbouring item yields another name and fails.
  QCOMPARE(PS::parameterName(category, id), name);
}

void TestTimbreDelegates::templates() {
  struct T {
    const char *path;
    int category;
  };
  for (const T &t : {T{":/bintemp/Tone.bin", PS::TONE}, T{":/bintemp/Melody.bin", PS::MELODY},
                     T{":/bintemp/Split.bin", PS::SPLIT}, T{":/bintemp/Inst.bin", PS::INST},
                     T{":/bintemp/Drum.bin", PS::DRUM},
                     T{":/bintemp/TesselLayer.bin", PS::LAYERTONE}}) {
    // The registration outlasts this delegate: the templates opened after the loop, with no
    // delegate alive, depend on it too.
    MelodyEditDelegate init(std::make_shared<UserWaveQtnGenerator>()); // registers resources
    QFile f(QString::fromLatin1(t.path));
    QVERIFY2(f.open(QIODevice::ReadOnly), t.path);
    // The whole file is fed to replaceFromImage below, so its length has to equal the size of the
    // category's structure exactly.
    QCOMPARE(f.size(), qint64(psStructSize(t.category)));
  }
  PsDataContainer tone(PS::TONE);
  tone.unlock();
  QFile f(":/bintemp/Tone.bin");
  QVERIFY(f.open(QIODevice::ReadOnly));
  replaceFromImage(&tone, f.readAll());
  // These are the template's raw values. A new delegate changes some of them: newDelegateSets
  // expects another key-on number and a vibrato wave of 0 in place of 15.
  QCOMPARE(tone.intValue(psid::ToneKeyOnTimbreNum, BN(), 0), 730);
  QCOMPARE(tone.intValue(psid::ToneKeyOffTimbreNum, BN(), 0), 730);
  QCOMPARE(tone.intValue(psid::ToneKeyOnTimbreType, BN(), 0), 0);
  QCOMPARE(tone.intValue(psid::ToneLfoVibWave, BN(), 0), 15);
  QCOMPARE(tone.intValue(psid::ToneLfoLfoWave, BN(), 0), 15);

  PsDataContainer melody(PS::MELODY);
  melody.unlock();
  QFile m(":/bintemp/Melody.bin");
  QVERIFY(m.open(QIODevice::ReadOnly));
  replaceFromImage(&melody, m.readAll());
  QCOMPARE(melody.intValue(psid::MelodySplitsNumber, BN{0}, 0), 1670);
  // Number 0 marks the rows that name no split. melodyRowsWithGaps relies on it when it expects a
  // row without a sample to hold 0.
  for (quint16 r = 1; r < 8; ++r)
    QCOMPARE(melody.intValue(psid::MelodySplitsNumber, BN{r}, 0), 0);
  QCOMPARE(melody.intValue(psid::MelodySplitsKeyHigh, BN{7}, 0), 127);
  QCOMPARE(melody.intValue(psid::MelodySplitsVelocityHigh, BN{3}, 0), 127);
  QCOMPARE(melody.intValue(psid::MelodyDcoNumber, BN(), 0), 0);

  PsDataContainer split(PS::SPLIT);
  split.unlock();
  QFile s(":/bintemp/Split.bin");
  QVERIFY(s.open(QIODevice::ReadOnly));
  replaceFromImage(&split, s.readAll());
  // Wave splits 0, 7 and 15 are the first, one in the middle and the last of the sixteen. Their
  // amp offset of 128 is also what a placed sample gets by default, as melodyOneSample shows.
  for (quint16 w : {0, 7, 15}) {
    QCOMPARE(split.intValue(psid::SplitWaveSplitsWaveNumber, BN{w}, 0), 0);
    QCOMPARE(split.intValue(psid::SplitWaveSplitsKeyLow, BN{w}, 0), 0);
    QCOMPARE(split.intValue(psid::SplitWaveSplitsKeyHigh, BN{w}, 0), 127);
    QCOMPARE(split.intValue(psid::SplitWaveSplitsAmpOffset, BN{w}, 0), 128);
  }
  QCOMPARE(split.intValue(psid::SplitPan, BN(), 0), 64);
  QCOMPARE(split.intValue(PS::parameterId(PS::SPLIT, "SPLIT_VOLUME"), BN(), 0), 127);
}

void TestTimbreDelegates::newDelegateSets() {
  MelodyEditDelegate mono(std::make_shared<UserWaveQtnGenerator>());
  QCOMPARE(mono.sets(PS::TONE).size(), 1);
  QCOMPARE(mono.sets(PS::MELODY).size(), 1);
  // Building the delegate replaces the template's key-on number 730 with the first user number of
  // MELODY.
  QCOMPARE(value(mono, PS::TONE, 0, psid::ToneKeyOnTimbreNum),
           TimbreEditDelegate::firstUserNumber(PS::MELODY));
  QCOMPARE(value(mono, PS::TONE, 0, psid::ToneLfoVibWave), 0);
  // The key-off number is not touched by construction and still holds the template's value.
  QCOMPARE(value(mono, PS::TONE, 0, psid::ToneKeyOffTimbreNum), 730);
  QCOMPARE(value(mono, PS::MELODY, 0, psid::MelodyDcoNumber), 0);
  QVERIFY(!mono.sets(PS::TONE).first()->isLocked());

  DrumEditDelegate drum(std::make_shared<UserWaveQdrGenerator>());
  // The key-on type tells the kinds apart: 0 in the melody template, 2 for drum and 5 for Tessel
  // Layer.
  QCOMPARE(value(drum, PS::TONE, 0, psid::ToneKeyOnTimbreType), 2);
  QCOMPARE(value(drum, PS::TONE, 0, psid::ToneKeyOnTimbreNum),
           TimbreEditDelegate::firstUserNumber(PS::DRUM));
  QCOMPARE(value(drum, PS::DRUM, 0, psid::DrumInstrumentsVolume, BN{36}), 127);
  // A drum delegate holds a second kit beside its DRUM set. It starts at the same volume, which is
  // why drumFileMergesKit expects 127 for a key nobody has set.
  QCOMPARE(drum.extraParameterSet()->intValue(psid::DrumInstrumentsVolume, BN{0}, 0), 127);

  TesselLayerEditDelegate layer(std::make_shared<UserWaveQltGenerator>());
  QCOMPARE(value(layer, PS::TONE, 0, psid::ToneKeyOnTimbreType), 5);
  QCOMPARE(value(layer, PS::TONE, 0, psid::ToneKeyOnTimbreNum),
           TimbreEditDelegate::firstUserNumber(PS::LAYERTONE));
  QCOMPARE(layer.sets(PS::LAYERTONE).size(), 1);
  QCOMPARE(layer.sets(PS::SPLIT).size(), 0);
}

void TestTimbreDelegates::newTonesHaveAnAudibleAmpEnvelope() {
  // A new tone sounds with a wave on it: its amp envelope holds a level
  // while the key is down and falls to 0 after it.  The melody and drum
  // templates leave the wave's own envelope as it is (every amp offset at
  // its centre); the Tessel Layer template's envelopes are absolute, and
  // every layer's has the melody template's shape: full level from the
  // start through the three decays, then a release to 0.
  const int toneLevel = PS::parameterId(PS::TONE, "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL");
  const int toneRate = PS::parameterId(PS::TONE, "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE");
  MelodyEditDelegate melody(std::make_shared<UserWaveQtnGenerator>());
  // The centre is 128 for a level offset and 512 for a rate offset, checked at the seven envelope
  // points.
  for (quint16 point = 0; point < 7; ++point) {
    QCOMPARE(value(melody, PS::TONE, 0, toneLevel, BN{point}), 128);
    QCOMPARE(value(melody, PS::TONE, 0, toneRate, BN{point}), 512);
  }
  QVERIFY(value(melody, PS::TONE, 0, PS::parameterId(PS::TONE, "TONE_TONE_LEVEL")) > 0);

  DrumEditDelegate drum(std::make_shared<UserWaveQdrGenerator>());
  for (const char *name :
       {"DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_INIT_LEVEL", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_TIME",
        "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_LEVEL", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_TIME",
        "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_LEVEL"}) {
    const int id = PS::parameterId(PS::DRUM, name);
    // A plain comparison would report two numbers without the item; passing the name tells which
    // of the five envelope items is off.
    for (quint16 key = 0; key < 128; ++key)
      QVERIFY2(value(drum, PS::DRUM, 0, id, BN{key}) == 128, name);
  }
  for (quint16 key = 0; key < 128; ++key)
    QCOMPARE(value(drum, PS::DRUM, 0, psid::DrumInstrumentsVolume, BN{key}), 127);

  TesselLayerEditDelegate layer(std::make_shared<UserWaveQltGenerator>());
  const int level = PS::parameterId(PS::LAYERTONE, "LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL");
  const int time = PS::parameterId(PS::LAYERTONE, "LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME");
  const int volume = PS::parameterId(PS::LAYERTONE, "LAYERTONE_LAYERTONE_OSC_AMP_VOLUME");
  // The block address is the layer and then the envelope corner. Corners 0 to 4 hold 127, corner 5
  // lies strictly between 127 and 0, and corner 6 is 0.
  for (quint16 l = 0; l < 6; ++l) {
    QVERIFY(value(layer, PS::LAYERTONE, 0, volume, BN{l}) > 0);
    for (quint16 corner = 0; corner <= 4; ++corner)
      QCOMPARE(value(layer, PS::LAYERTONE, 0, level, BN{l, corner}), 127);
    const int release1 = value(layer, PS::LAYERTONE, 0, level, BN{l, 5});
    QVERIFY(release1 > 0 && release1 < 127);
    QCOMPARE(value(layer, PS::LAYERTONE, 0, level, BN{l, 6}), 0);
    // The release takes time, so its corners do not sit on one another.
    QVERIFY(value(layer, PS::LAYERTONE, 0, time, BN{l, 5}) > 0);
    QVERIFY(value(layer, PS::LAYERTONE, 0, time, BN{l, 6}) > 0);
  }
}

void TestTimbreDelegates::dspAlgorithmChange_data() {
  QTest::addColumn<int>("algorithm");
  DspAlgorithmList list;
  // The rows come from the algorithm list itself, so an algorithm added to it is tested without a
  // change here.
  list.fill();
  for (const DspAlgorithm &a : list)
    QTest::newRow(qPrintable(a.displayName)) << a.id;
  // For an id that is not in the list the change still goes through: the id is stored, the line is
  // switched on and the parameters become 0.
  QTest::newRow("unknown id") << 99;
}

void TestTimbreDelegates::dspAlgorithmChange() {
  QFETCH(int, algorithm);
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  // The value 5 in the 32 slots makes the clearing visible. For an algorithm with ten such
  // parameters, slots 10 to 31 have to fall from 5 to 0, not just keep what they held.
  for (int i = 0; i < 32; ++i)
    d.sets(PS::TONE).first()->setIntValue(5, psid::ToneDspParameter7, BN(), uint(i), false);
  d.setParameter(algorithm, PS::TONE, 0, psid::ToneDspAlgorithm);
  QCOMPARE(value(d, PS::TONE, 0, psid::ToneDspAlgorithm), algorithm);
  // The line is off for the algorithm throughId names and on for the others, the unknown id 99
  // included.
  QCOMPARE(value(d, PS::TONE, 0, psid::ToneLineSelect), algorithm == d.throughId() ? 0 : 1);
  DspAlgorithmList list;
  list.fill();
  const DspAlgorithm *a = list.findById(algorithm);
  for (int i = 0; i < 32; ++i) {
    // The null test comes first because findById finds nothing for id 99; slots past the
    // algorithm's own parameters are expected to be 0.
    const int expected = a && i < a->parameters7.size() ? a->parameters7.at(i).defaultValue : 0;
    QCOMPARE(value(d, PS::TONE, 0, psid::ToneDspParameter7, BN(), i), expected);
  }
  for (int i = 0; i < 16; ++i) {
    const int expected = a && i < a->parameters16.size() ? a->parameters16.at(i).defaultValue : 0;
    QCOMPARE(value(d, PS::TONE, 0, psid::ToneDspParameter16, BN(), i), expected);
  }
}

void TestTimbreDelegates::dspChangeIsSentTwice() {
  // Declared before the delegate, so it is destroyed after it and stays registered for the
  // delegate's whole life.
  RecordingLink link;
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  d.setSendImmediately(true);
  d.setParameter(3, PS::TONE, 0, psid::ToneDspAlgorithm);
  // The set's own address and the WORK tone are both TONE, WORK, 0 before a load.
  QCOMPARE(link.writesOf(PS::TONE, psid::ToneDspAlgorithm).size(), 2);
  // Changing the algorithm also sets the line select, and this goes out to the same two addresses
  // as the algorithm.
  const auto lines = link.writesOf(PS::TONE, psid::ToneLineSelect);
  QCOMPARE(lines.size(), 2);
  QCOMPARE(lines.first().value, 3 == d.throughId() ? 0 : 1);
  // The new default parameters are stored in the TONE set but not sent one by one.
  QVERIFY(link.writesOf(PS::TONE, psid::ToneDspParameter7).isEmpty());

  link.writes.clear();
  d.setSendImmediately(false);
  // With immediate sending switched off the same call changes the set alone.
  d.setParameter(0, PS::TONE, 0, psid::ToneDspAlgorithm);
  QVERIFY(link.writes.isEmpty());
}

void TestTimbreDelegates::toneName() {
  RecordingLink link;
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  d.setToneNameChars(QStringLiteral("Piano"));
  const QByteArray expected("Piano");
  // The name fills sixteen slots, one character code each; slots past the end of the text hold 0.
  for (int i = 0; i < 16; ++i)
    QCOMPARE(value(d, PS::TONE, 0, psid::ToneName, BN(), i), i < 5 ? int(expected.at(i)) : 0);
  QVERIFY(link.writes.isEmpty());
  d.setSendImmediately(true);
  d.setToneNameChars(QStringLiteral("Ab"));
  // The name goes out only at the set's own address, one write per character.
  QCOMPARE(link.writesOf(PS::TONE, psid::ToneName).size(), 16);
  // Slot 2 held the "a" of "Piano". The shorter name has to clear it, or the tone would read
  // "Abano".
  QCOMPARE(value(d, PS::TONE, 0, psid::ToneName, BN(), 2), 0);
}

void TestTimbreDelegates::sendRoutingPerKind_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("category");
  QTest::addColumn<int>("id");
  QTest::addColumn<int>("expectedWrites"); // set address + the delegate's own send
  QTest::newRow("melody TONE") << 0 << int(PS::TONE) << 60 << 2;
  QTest::newRow("melody MELODY") << 0 << int(PS::MELODY) << 2 << 1;
  QTest::newRow("drum DRUM") << 1 << int(PS::DRUM) << 10 << 2;
  QTest::newRow("drum INST") << 1 << int(PS::INST) << 2 << 1;
  QTest::newRow("layer LAYERTONE") << 2 << int(PS::LAYERTONE) << 10 << 2;
  QTest::newRow("layer SPLIT") << 2 << int(PS::SPLIT) << 25 << 1;
  QTest::newRow("layer WAVEPARAM") << 2 << int(PS::WAVEPARAM) << 6 << 1;
}

// Each kind repeats the writes of certain categories to the WORK tone: the rows show it for TONE
// in a melody, DRUM in a drum kit and LAYERTONE in a Tessel Layer tone. The other rows expect a
// single write, to the address of the set itself.
void TestTimbreDelegates::sendRoutingPerKind() {
  QFETCH(int, kind);
  QFETCH(int, category);
  QFETCH(int, id);
  QFETCH(int, expectedWrites);
  std::unique_ptr<TimbreEditDelegate> d;
  if (kind == 0)
    d.reset(new MelodyEditDelegate(std::make_shared<UserWaveQtnGenerator>()));
  else if (kind == 1)
    d.reset(new DrumEditDelegate(std::make_shared<UserWaveQdrGenerator>()));
  else
    d.reset(new TesselLayerEditDelegate(std::make_shared<UserWaveQltGenerator>()));
  // A new delegate lacks some of the sets addressed here; a new Tessel Layer tone, for instance,
  // has no SPLIT set. Placing a sample creates them, so first() below has something to return.
  d->setWaveSources({delegatetest::source(m_mono, 0, 1, 2)});
  // Give the set an address other than WORK 0 so the two writes differ.
  d->sets(category).first()->setMemory(PS::USER, 5);
  // The link is made after the sample is placed and the address is changed, so writes holds
  // nothing but what setParameter sends.
  RecordingLink link;
  d->setSendImmediately(true);
  // Block 0 of each of the item's block levels: an address it has.
  BN blocks;
  for (int level = 0; level < PsGetParameterAttrib(category, id).blockCounts.size(); ++level)
    blocks.append(0);
  d->setParameter(1, category, 0, quint16(id), blocks, 0);
  const auto writes = link.writesOf(category, id);
  QCOMPARE(writes.size(), expectedWrites);
  // The order counts as well: the set's own address, USER 5, comes first and the WORK address
  // second.
  QCOMPARE(writes.first().memoryType, int(PS::USER));
  QCOMPARE(writes.first().number, 5);
  if (expectedWrites == 2) {
    QCOMPARE(writes.last().memoryType, int(PS::WORK));
    QCOMPARE(writes.last().number, 0);
    QCOMPARE(writes.last().blocks, blocks);
  }
  QCOMPARE(value(*d, category, 0, id, blocks), 1);
}

void TestTimbreDelegates::melodyOneSample() {
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  d.setWaveSources({delegatetest::source(m_mono, 0)});
  const int firstSplit = TimbreEditDelegate::firstUserNumber(PS::SPLIT);
  const int firstWave = TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM);
  QCOMPARE(d.sets(PS::SPLIT).size(), 1);
  QCOMPARE(d.sets(PS::SPLIT).first()->dataNumber, 0);
  QCOMPARE(value(d, PS::MELODY, 0, psid::MelodySplitsKeyLow, BN{0}), 0);
  QCOMPARE(value(d, PS::MELODY, 0, psid::MelodySplitsKeyHigh, BN{0}), 127);
  QCOMPARE(value(d, PS::MELODY, 0, psid::MelodySplitsVelocityHigh, BN{0}), 127);
  // The MELODY row names the split by its user number, whereas the SPLIT set itself is numbered
  // from 0.
  QCOMPARE(value(d, PS::MELODY, 0, psid::MelodySplitsNumber, BN{0}), firstSplit);
  QCOMPARE(value(d, PS::SPLIT, 0, psid::SplitWaveSplitsAmpOffset, BN{0}), 128);
  QCOMPARE(value(d, PS::SPLIT, 0, psid::SplitWaveSplitsWaveNumber, BN{0}), firstWave);
  QCOMPARE(d.sets(PS::WAVEPARAM).size(), 1);
  // Unlike the SPLIT set, the WAVEPARAM set carries the full user number as its data number.
  QCOMPARE(d.sets(PS::WAVEPARAM).first()->dataNumber, firstWave);
}

void TestTimbreDelegates::melodyRowsWithGaps() {
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  const int firstSplit = TimbreEditDelegate::firstUserNumber(PS::SPLIT);
  auto a = delegatetest::source(m_mono, 0, 0, 0);
  auto b = delegatetest::source(m_mono, 1, 3, 4);
  // Two different ranges: setKeyLow ends up in the MELODY row, while keyHigh and ampOffset go to
  // the wave split inside the SPLIT set. Mixing them up would put 40 or 90 in the wrong place
  // below.
  b.setKeyLow = 40;
  b.keyHigh = 90;
  b.ampOffset = 100;
  d.setWaveSources({a, b});
  // The number of SPLIT sets follows the highest row used, not the number of samples: rows 0 and 3
  // give four sets, so that set n belongs to row n.
  QCOMPARE(d.sets(PS::SPLIT).size(), 4);
  QCOMPARE(value(d, PS::MELODY, 0, psid::MelodySplitsNumber, BN{3}), firstSplit + 3);
  QCOMPARE(value(d, PS::MELODY, 0, psid::MelodySplitsKeyLow, BN{3}), 40);
  // Rows without a source keep what they held (the template's 0).
  QCOMPARE(value(d, PS::MELODY, 0, psid::MelodySplitsNumber, BN{1}), 0);
  QCOMPARE(value(d, PS::SPLIT, 3, psid::SplitWaveSplitsKeyHigh, BN{4}), 90);
  QCOMPARE(value(d, PS::SPLIT, 3, psid::SplitWaveSplitsAmpOffset, BN{4}), 100);
  // The SPLIT set made for an unused row names no wave.
  QCOMPARE(value(d, PS::SPLIT, 1, psid::SplitWaveSplitsWaveNumber, BN{0}), 0);

  // A one-row placement after it leaves rows 1 to 3 naming their old splits.
  d.setWaveSources({a});
  QCOMPARE(d.sets(PS::SPLIT).size(), 1);
  QCOMPARE(value(d, PS::MELODY, 0, psid::MelodySplitsNumber, BN{3}), firstSplit + 3);
}

void TestTimbreDelegates::melodyBlockIndexOf() {
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  d.setWaveSources({delegatetest::source(m_mono, 0, 0, 0), delegatetest::source(m_mono, 1, 0, 1),
                    delegatetest::source(m_mono, 2, 1, 3)});
  // A wave's block index is row * 16 + column. Wave 2 sits in row 1, column 3, which gives 16 + 3
  // = 19; for a SPLIT set the index is its own position.
  QCOMPARE(d.blockIndexOf(PS::WAVEPARAM, 2), quint16(19));
  QCOMPARE(d.blockIndexOf(PS::SPLIT, 2), quint16(2));
  // 0xFFFF says that no source plays the wave, so callers have to test for it before using the
  // result as an index.
  QCOMPARE(d.blockIndexOf(PS::WAVEPARAM, 7), quint16(0xFFFF));
  int out = 0;
  // A keyboard read of a set whose keyboard number is unknown fails.
  QVERIFY(!d.getParameter(out, PS::WAVEPARAM, 2, psid::WaveParamOriginalKey, BN(), 0, true));
}

void TestTimbreDelegates::requiredMemorySize_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("sources");
  // The fixed part in bytes. The test adds 200 for each sample, so the row with three drums
  // expects 21688 + 918 + 600 = 23206.
  QTest::addColumn<int>("expectedWithoutWaves");
  // mono: 416 + 70 + 188 + 546 per wave/row; drum: 21688 + 306 n; layer: 964 + 734 w.
  QTest::newRow("melody empty") << 0 << 0 << 0;
  QTest::newRow("melody one") << 0 << 1 << 416 + 70 + 188 + 546;
  // A one-channel file in a stereo melody: a left and a right row, one wave.
  QTest::newRow("stereo one") << 3 << 1 << 416 + 70 + 188 + 2 * 546;
  QTest::newRow("drum empty") << 1 << 0 << 0;
  QTest::newRow("drum three") << 1 << 3 << 21688 + 918;
  QTest::newRow("layer three") << 2 << 3 << 964 + 3 * 734;
}

void TestTimbreDelegates::requiredMemorySize() {
  QFETCH(int, kind);
  QFETCH(int, sources);
  QFETCH(int, expectedWithoutWaves);
  std::unique_ptr<TimbreEditDelegate> d;
  if (kind == 0)
    d.reset(new MelodyEditDelegate(std::make_shared<UserWaveQtnGenerator>()));
  else if (kind == 3)
    d.reset(new StereoMelodyEditDelegate(std::make_shared<UserWaveStereoQtnGenerator>()));
  else if (kind == 1)
    d.reset(new DrumEditDelegate(std::make_shared<UserWaveQdrGenerator>()));
  else
    d.reset(new TesselLayerEditDelegate(std::make_shared<UserWaveQltGenerator>()));
  std::vector<WaveSource> list;
  // The samples share row 0 and differ in column and wave index. This keeps the row count at one
  // while the number of waves grows.
  for (int i = 0; i < sources; ++i)
    list.push_back(delegatetest::source(m_mono, i, 0, i));
  // Each mono file holds 200 PCM bytes; equal wave indices count once.
  QCOMPARE(d->requiredMemorySize(list), sources ? expectedWithoutWaves + 200 * sources : 0);
}

void TestTimbreDelegates::validWaveBytesCountsEachWaveOnce() {
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  const QString invalid = m_dir.filePath("broken.wav");
  QFile f(invalid);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("not a sample");
  f.close();
  // Wave 0 is placed twice and counts once with 200 bytes. The stereo file counts one channel, 50
  // frames of 2 bytes, and the file that is no sample adds nothing.
  std::vector<WaveSource> list = {delegatetest::source(m_mono, 0),
                                  delegatetest::source(m_mono, 0, 1),
                                  delegatetest::source(m_stereo, 1),
                                  delegatetest::source(invalid, 2)};
  QCOMPARE(d.validWaveBytes(list), 200 + 100);
  // Ties the literal used below to its parts: 1220 bytes of sets and 100000 bytes of samples.
  QCOMPARE(416 + 70 + 188 + 546 + 100000, 101220);
  // One sample of 100,000 wave bytes in row 0, wave 0, and the same wave in
  // rows 0 and 3: four SPLIT sets are counted, the wave once.
  const QString big = m_dir.filePath("big.wav");
  // 50000 mono frames of 2 bytes each. The sample values wrap at this length, but the test needs
  // the size alone.
  QCOMPARE(delegatetest::writeWav(big, 1, 50000).size(), 100000);
  QCOMPARE(d.requiredMemorySize({delegatetest::source(big, 0)}), 101220);
  // Using row 3 as well adds three SPLIT sets, for rows 1 to 3, and no wave bytes: 101220 + 1638 =
  // 102858.
  QCOMPARE(d.requiredMemorySize({delegatetest::source(big, 0), delegatetest::source(big, 0, 3)}),
           101220 + 3 * 546);
}

void TestTimbreDelegates::waveParamOfSourceWithoutLoops() {
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  auto s = delegatetest::source(m_stereo, 0);
  // Above the highest key on purpose; the set is expected to hold 127, so the value is limited and
  // not cut to seven bits, which would give 72.
  s.originalKey = 200;
  s.cent = 33;
  d.appendWaveParamSet(s, 2100, 0);
  QCOMPARE(d.sets(PS::WAVEPARAM).size(), 1);
  const auto set = d.sets(PS::WAVEPARAM).first();
  QCOMPARE(set->dataNumber, 2100);
  QCOMPARE(set->intValue(psid::WaveParamOriginalKey, BN(), 0), 127);
  QCOMPARE(set->intValue(psid::WaveParamPitchKeyCent, BN(), 0), 33);
  QCOMPARE(set->intValue(psid::WaveParamNormalizationValue, BN(), 0), 32);
  QCOMPARE(set->intValue(psid::WaveParamWaveFormat, BN(), 0), 3);
  QCOMPARE(set->intValue(psid::WaveParamSamplingRate, BN(), 0), 44100);
  for (quint16 b : {0, 3})
    QCOMPARE(set->intValue(psid::WaveParamStartPointsPoint, BN{b}, 0), 1);
  for (quint16 b : {0, 1}) {
    QCOMPARE(set->intValue(psid::WaveParamLoopTuneLevel, BN{b}, 0), 8192);
    // Without a loop in the file both loop points stand on the last frame, 49 of 50 frames counted
    // from 0.
    QCOMPARE(set->intValue(psid::WaveParamLoopPointsTop, BN{b}, 0), 49);
    QCOMPARE(set->intValue(psid::WaveParamLoopPointsEnd, BN{b}, 0), 49);
  }
  // A second call for the same index changes nothing.
  d.appendWaveParamSet(delegatetest::source(m_mono, 0), 2100, 0);
  QCOMPARE(d.sets(PS::WAVEPARAM).size(), 1);
  // The mono file has 100 frames, so a set rebuilt from it would show 99 here.
  QCOMPARE(set->intValue(psid::WaveParamLoopPointsTop, BN{0}, 0), 49);
  // A file that is no sample gets no set.
  d.appendWaveParamSet(delegatetest::source(m_dir.filePath("missing.wav"), 1), 2100, 1);
  QCOMPARE(d.sets(PS::WAVEPARAM).size(), 1);
}

void TestTimbreDelegates::waveParamOfSourceWithLoops() {
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  // With loops in the file their start and end are taken over in file order, instead of the last
  // frame used for a file without any.
  d.appendWaveParamSet(delegatetest::source(m_looped, 0), 2100, 0);
  const auto set = d.sets(PS::WAVEPARAM).first();
  QCOMPARE(set->intValue(psid::WaveParamSamplingRate, BN(), 0), 32000);
  QCOMPARE(set->intValue(psid::WaveParamLoopPointsTop, BN{0}, 0), 10);
  QCOMPARE(set->intValue(psid::WaveParamLoopPointsEnd, BN{0}, 0), 90);
  QCOMPARE(set->intValue(psid::WaveParamLoopPointsTop, BN{1}, 0), 20);
  QCOMPARE(set->intValue(psid::WaveParamLoopPointsEnd, BN{1}, 0), 150);
}

void TestTimbreDelegates::emptySourceListKeepsSets() {
  TesselLayerEditDelegate d(std::make_shared<UserWaveQltGenerator>());
  d.setWaveSources({delegatetest::source(m_mono, 0, 2, 0)});
  const int before = value(d, PS::LAYERTONE, 0, psid::LayerToneOscSplitNumber, BN{2});
  // An empty list clears the sources but does not trigger a rebuild: the layer goes on naming its
  // split and the SPLIT set stays.
  d.setWaveSources({});
  QCOMPARE(value(d, PS::LAYERTONE, 0, psid::LayerToneOscSplitNumber, BN{2}), before);
  QCOMPARE(d.sets(PS::SPLIT).size(), 1);
  QVERIFY(d.waveSources().empty());
}

void TestTimbreDelegates::stereoPanAndDco() {
  StereoMelodyEditDelegate d(std::make_shared<UserWaveStereoQtnGenerator>());
  // This sets a stereo melody apart from a plain one, whose new MELODY set holds 0 here.
  QCOMPARE(value(d, PS::MELODY, 0, psid::MelodyDcoNumber), 1);
  const int firstWave = TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM);
  d.setWaveSources({delegatetest::source(m_stereo, 0)});
  // One displayed sample makes two SPLIT sets, the left one panned to 0 and the right one to 127.
  // The two channels become two waves with consecutive numbers.
  QCOMPARE(d.sets(PS::SPLIT).size(), 2);
  QCOMPARE(value(d, PS::SPLIT, 0, psid::SplitPan), 0);
  QCOMPARE(value(d, PS::SPLIT, 1, psid::SplitPan), 127);
  QCOMPARE(value(d, PS::SPLIT, 0, psid::SplitWaveSplitsWaveNumber, BN{0}), firstWave);
  QCOMPARE(value(d, PS::SPLIT, 1, psid::SplitWaveSplitsWaveNumber, BN{0}), firstWave + 1);
  QCOMPARE(value(d, PS::MELODY, 0, psid::MelodySplitsKeyHigh, BN{1}),
           value(d, PS::MELODY, 0, psid::MelodySplitsKeyHigh, BN{0}));
  QCOMPARE(d.sets(PS::WAVEPARAM).size(), 2);
  // This list holds what was placed, so the second wave of a two-channel file does not show up as
  // a source of its own.
  QCOMPARE(d.waveSources().size(), size_t(1));

  // A mono file: both rows name the one wave.
  d.setWaveSources({delegatetest::source(m_mono, 0)});
  QCOMPARE(d.sets(PS::WAVEPARAM).size(), 1);
  QCOMPARE(value(d, PS::SPLIT, 1, psid::SplitWaveSplitsWaveNumber, BN{0}), firstWave);
}

void TestTimbreDelegates::stereoMirror() {
  StereoMelodyEditDelegate d(std::make_shared<UserWaveStereoQtnGenerator>());
  d.setWaveSources({delegatetest::source(m_stereo, 0, 0), delegatetest::source(m_stereo, 1, 1)});
  // The left rows come first, 0 and 1, and then the right rows, 2 and 3. With two rows per half
  // the partner of row n is n + 2.
  QCOMPARE(d.sets(PS::SPLIT).size(), 4);
  // A write to left row 1 must also reach row 3 and must leave row 2, the partner of row 0, at its
  // 128.
  d.setParameter(100, PS::SPLIT, 1, psid::SplitWaveSplitsAmpOffset, BN{3});
  QCOMPARE(value(d, PS::SPLIT, 1, psid::SplitWaveSplitsAmpOffset, BN{3}), 100);
  QCOMPARE(value(d, PS::SPLIT, 3, psid::SplitWaveSplitsAmpOffset, BN{3}), 100);
  QCOMPARE(value(d, PS::SPLIT, 2, psid::SplitWaveSplitsAmpOffset, BN{3}), 128);
  // Not a mirrored item: only the addressed row.
  d.setParameter(90, PS::SPLIT, 1, 33, BN{3});
  QCOMPARE(value(d, PS::SPLIT, 1, 33, BN{3}), 90);
  QVERIFY(value(d, PS::SPLIT, 3, 33, BN{3}) != 90);
  // A right-half row has no partner and reaches nothing past the list.
  d.setParameter(77, PS::SPLIT, 3, psid::SplitWaveSplitsAmpOffset, BN{0});
  QCOMPARE(value(d, PS::SPLIT, 3, psid::SplitWaveSplitsAmpOffset, BN{0}), 77);
}

void TestTimbreDelegates::stereoMirrorWaveParam() {
  StereoMelodyEditDelegate d(std::make_shared<UserWaveStereoQtnGenerator>());
  d.setWaveSources({delegatetest::source(m_stereo, 0)}); // waves 0 (left) and 1 (right)
  // For wave parameters the partner is found through the source that plays the wave, so the right
  // channel's set takes the same original key.
  d.setParameter(70, PS::WAVEPARAM, 0, psid::WaveParamOriginalKey);
  QCOMPARE(value(d, PS::WAVEPARAM, 0, psid::WaveParamOriginalKey), 70);
  QCOMPARE(value(d, PS::WAVEPARAM, 1, psid::WaveParamOriginalKey), 70);
  // No source has wave index 5: only the addressed set (none here) changes.
  d.setParameter(71, PS::WAVEPARAM, 5, psid::WaveParamOriginalKey);
  QCOMPARE(value(d, PS::WAVEPARAM, 1, psid::WaveParamOriginalKey), 70);
}

void TestTimbreDelegates::stereoExportHeaderMatchesData() {
  StereoMelodyEditDelegate d(std::make_shared<UserWaveStereoQtnGenerator>());
  d.setWaveSources({delegatetest::source(m_stereo, 0)}); // left wave 0, right wave 1
  // The low byte counts the samples and the high byte marks the side, 0x10 for left and 0x20 for
  // right. Swapped or shifted samples therefore show up in the bytes. The lengths differ on
  // purpose: 20 bytes against 8.
  QByteArray left, right;
  for (int i = 0; i < 10; ++i)
    left.append(char(i + 1)).append(char(0x10));
  for (int i = 0; i < 4; ++i)
    right.append(char(i + 100)).append(char(0x20));
  // The entries hold bare samples here, without the 16-byte id that stands before them in a tone
  // file.
  d.exportWaves({{PS::WAVEDATA, left}, {PS::WAVEDATA, right}});
  const QStringList files = d.exportedWaveFiles();
  QCOMPARE(files.size(), 2);
  // Every sample of the record's own wave, each beside one of its partner's
  // (0 once the partner has ended): the header counts exactly those bytes.
  struct Expect {
    int file;
    int frames;
  };
  // Each file is as long as its own record's wave: 10 frames of 4 bytes make 40 bytes and 4 frames
  // make 16.
  for (const Expect &e : {Expect{0, 10}, Expect{1, 4}}) {
    kiv::lorb::file::WavFileHeader header;
    QCOMPARE(int(header.parse(files.at(e.file))), 0);
    QCOMPARE(int(header.channels()), 2);
    QCOMPARE(header.dataLength(), quint32(e.frames * 4));
    // The data has to end where the file ends. This also makes it valid to take the last 40 bytes
    // as the samples below.
    QCOMPARE(qint64(header.dataOffset() + header.dataLength()), QFileInfo(files.at(e.file)).size());
  }
  QFile f(files.at(0));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const QByteArray data = bytes.right(40);
  QCOMPARE(data.mid(0, 2), left.mid(0, 2));
  QCOMPARE(data.mid(2, 2), right.mid(0, 2));
  // The last frame, number 9, starts at byte 36. It holds the left sample at byte 18 and a zero,
  // as the right wave ended after frame 3.
  QCOMPARE(data.mid(36, 2), left.mid(18, 2));
  QCOMPARE(data.mid(38, 2), QByteArray(2, '\0'));
  // Both records play file 001.
  for (const WaveSource &s : d.storedSources())
    QCOMPARE(s.path(), files.at(0));
}

void TestTimbreDelegates::monoExport() {
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  d.setWaveSources({delegatetest::source(m_mono, 0)});
  const QByteArray pcm(60, '\x05');
  // A second wave no source plays is passed over.
  d.exportWaves({{PS::TONE, QByteArray(416, '\0')}, {PS::WAVEDATA, pcm}, {PS::WAVEDATA, pcm}});
  const QStringList files = d.exportedWaveFiles();
  QCOMPARE(files.size(), 2);
  // The wave that is not exported keeps an empty entry, so a position in the list still equals the
  // wave's index.
  QVERIFY(files.at(1).isEmpty());
  // The name is the source's name without its old number, "Mono", plus the wave's number from 1
  // with three digits.
  QCOMPARE(QFileInfo(files.at(0)).fileName(), QStringLiteral("Mono_001.wav"));
  QCOMPARE(QFileInfo(files.at(0)).size(), qint64(44 + 60)); // no loop: no "smpl" chunk
  QCOMPARE(d.storedSources().front().path(), files.at(0));
  QCOMPARE(d.storedSources().front().name(), QStringLiteral("Mono"));
  QCOMPARE(d.storedSources().front().channels, 1);
}

void TestTimbreDelegates::freeWaveFilePath() {
  QTemporaryDir dir;
  const QDir folder(dir.path());
  // With no file in the way the plain name is returned; the call only proposes a path, and the
  // loop below creates the files.
  QCOMPARE(TimbreEditDelegate::freeWaveFilePath(folder, "X", 1), folder.filePath("X_001.wav"));
  for (const char *taken : {"X_001.wav", "X_001-2.wav"}) {
    QFile f(folder.filePath(taken));
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  // The suffix starts at 2 and rises until a name is free, so the two taken names lead to "-3".
  QCOMPARE(TimbreEditDelegate::freeWaveFilePath(folder, "X", 1), folder.filePath("X_001-3.wav"));
  // Files taken under number 1 do not affect number 12, whose plain name is free.
  QCOMPARE(TimbreEditDelegate::freeWaveFilePath(folder, "X", 12), folder.filePath("X_012.wav"));
}

void TestTimbreDelegates::drumRebuild() {
  DrumEditDelegate d(std::make_shared<UserWaveQdrGenerator>());
  // Both sources have wave index 7. A drum kit still gets one INST and one WAVEPARAM set per key,
  // numbered by position: the second instrument plays the first user wave number plus 1, not plus
  // 7.
  auto a = delegatetest::source(m_mono, 7);
  a.drumKey = 36;
  auto b = delegatetest::source(m_mono, 7);
  b.drumKey = 38;
  d.setWaveSources({a, b});
  const int firstInst = TimbreEditDelegate::firstUserNumber(PS::INST);
  const int firstWave = TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM);
  QCOMPARE(d.sets(PS::INST).size(), 2);
  QCOMPARE(d.sets(PS::WAVEPARAM).size(), 2);
  QCOMPARE(value(d, PS::DRUM, 0, psid::DrumInstrumentsSplitsNumber, BN{36, 0}), firstInst);
  QCOMPARE(value(d, PS::DRUM, 0, psid::DrumInstrumentsSplitsNumber, BN{38, 0}), firstInst + 1);
  QCOMPARE(value(d, PS::INST, 1, psid::InstWaveNumber), firstWave + 1);
}

void TestTimbreDelegates::copyDrumKey_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("to");
  QTest::addColumn<int>("count");
  QTest::addColumn<QList<int>>("changedKeys");
  // A count outside 1 to 128 is refused as a whole and not cut down, so no key changes.
  QTest::newRow("count 0") << 10 << 20 << 0 << QList<int>();
  QTest::newRow("count 129") << 10 << 20 << 129 << QList<int>();
  QTest::newRow("one key") << 10 << 20 << 1 << QList<int>{20};
  // Keys 10 to 19 are asked for from key 120 on, but only eight keys are left, so keys 10 to 17
  // arrive and the last two are dropped.
  QTest::newRow("clipped at key 127")
      << 10 << 120 << 10 << QList<int>{120, 121, 122, 123, 124, 125, 126, 127};
}

void TestTimbreDelegates::copyDrumKey() {
  QFETCH(int, from);
  QFETCH(int, to);
  QFETCH(int, count);
  QFETCH(QList<int>, changedKeys);
  DrumEditDelegate d(std::make_shared<UserWaveQdrGenerator>());
  const auto kit = d.sets(PS::DRUM).first();
  // Three items with different block addresses are filled with numbers derived from the key, so a
  // key that holds another key's data can be told from one left alone.
  for (int k = 0; k < 128; ++k) {
    kit->setIntValue(k % 100, psid::DrumInstrumentsVolume, BN{quint16(k)}, 0, false);
    kit->setIntValue(k % 16, 33, BN{quint16(k), 5}, 0, false);
    kit->setIntValue(k % 50, 17, BN{quint16(k), 2}, 0, false);
  }
  RecordingLink link;
  d.copyDrumKey(quint8(from), quint8(to), quint32(count));
  QVERIFY(link.writes.isEmpty());
  for (int k = 0; k < 128; ++k) {
    // The position in the list is the distance from the first target key. In the clipped row key
    // 122 is at position 2 and must hold what key 12 held; a key not in the list must hold its own
    // values.
    const int i = changedKeys.indexOf(k);
    const int source = i < 0 ? k : from + i;
    QCOMPARE(value(d, PS::DRUM, 0, psid::DrumInstrumentsVolume, BN{quint16(k)}), source % 100);
    QCOMPARE(value(d, PS::DRUM, 0, 33, BN{quint16(k), 5}), source % 16);
    QCOMPARE(value(d, PS::DRUM, 0, 17, BN{quint16(k), 2}), source % 50);
  }
}

void TestTimbreDelegates::resetDrumSet() {
  DrumEditDelegate d(std::make_shared<UserWaveQdrGenerator>());
  const auto kit = d.sets(PS::DRUM).first();
  // The keys on both sides of 36 get the same marks, to show that the reset stays within a single
  // key.
  for (quint16 k : {35, 36, 37}) {
    kit->setIntValue(10, psid::DrumInstrumentsVolume, BN{k}, 0, false);
    kit->setIntValue(1234, psid::DrumInstrumentsSplitsNumber, BN{k, 0}, 0, false);
  }
  // Keys run from 0 to 127; numbers above that must change nothing.
  d.resetDrumSet(128);
  d.resetDrumSet(255);
  QCOMPARE(value(d, PS::DRUM, 0, psid::DrumInstrumentsVolume, BN{36}), 10);
  d.resetDrumSet(36);
  QCOMPARE(value(d, PS::DRUM, 0, psid::DrumInstrumentsVolume, BN{36}), 127);
  // A fresh container supplies the schema's initial split number, so the expected value need not
  // be written out here.
  PsDataContainer initial(PS::DRUM);
  QCOMPARE(value(d, PS::DRUM, 0, psid::DrumInstrumentsSplitsNumber, BN{36, 0}),
           initial.intValue(psid::DrumInstrumentsSplitsNumber, BN{36, 0}, 0));
  QCOMPARE(value(d, PS::DRUM, 0, psid::DrumInstrumentsVolume, BN{35}), 10);
  QCOMPARE(value(d, PS::DRUM, 0, psid::DrumInstrumentsVolume, BN{37}), 10);
}

// The written kit is put together key by key: a key with a sample comes from the DRUM set and a
// key without one from the extra set. So key 40 gives 55, key 41 gives the extra set's 99 instead
// of 66, and key 42 gives its untouched 127.
void TestTimbreDelegates::drumFileMergesKit() {
  auto writer = std::make_shared<CapturingDrumWriter>();
  DrumEditDelegate d(writer);
  auto a = delegatetest::source(m_mono, 0);
  a.drumKey = 40;
  d.setWaveSources({a});
  const auto kit = d.sets(PS::DRUM).first();
  kit->setIntValue(55, psid::DrumInstrumentsVolume, BN{40}, 0, false); // key with a sample
  kit->setIntValue(66, psid::DrumInstrumentsVolume, BN{41}, 0, false); // key without
  d.extraParameterSet()->setIntValue(99, psid::DrumInstrumentsVolume, BN{41}, 0, false);
  QCOMPARE(d.writeToneFile(m_dir.filePath("kit")), 0);
  const auto drums = writer->captured.at(PS::DRUM);
  QCOMPARE(drums.size(), 1);
  // The merge has to go into a set of its own; writing into the delegate's kit would overwrite the
  // 66 the user still sees at key 41.
  QVERIFY(drums.first() != kit);
  QCOMPARE(drums.first()->intValue(psid::DrumInstrumentsVolume, BN{40}, 0), 55);
  QCOMPARE(drums.first()->intValue(psid::DrumInstrumentsVolume, BN{41}, 0), 99);
  QCOMPARE(drums.first()->intValue(psid::DrumInstrumentsVolume, BN{42}, 0), 127);
  QCOMPARE(writer->captured.at(PS::INST).size(), 1);
}

void TestTimbreDelegates::cutDrumExtraKeepsTheKit() {
  // A drum file without samples ends with its second kit; cut inside it,
  // the file is refused and the delegate keeps its own.
  DrumEditDelegate writer(std::make_shared<UserWaveQdrGenerator>());
  // The mark goes into the second kit, whose bytes are the ones cut off below.
  writer.extraParameterSet()->setIntValue(77, psid::DrumInstrumentsVolume, BN{41}, 0, false);
  QCOMPARE(writer.writeToneFile(m_dir.filePath("cut kit")), 0);
  const QString path = writer.writer()->outputPath();
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  // The file is longer than one kit, so taking 100 bytes off its end leaves the rest of the file
  // in place.
  QVERIFY(f.size() > psStructSize(PS::DRUM));

  // The uncut file has to load first; otherwise the refusal below could have another cause than
  // the cut.
  DrumEditDelegate whole(std::make_shared<UserWaveQdrGenerator>());
  QCOMPARE(whole.loadToneFile(path), 0);
  QCOMPARE(whole.extraParameterSet()->intValue(psid::DrumInstrumentsVolume, BN{41}, 0), 77);

  QVERIFY(f.resize(f.size() - 100));
  f.close();
  DrumEditDelegate d(std::make_shared<UserWaveQdrGenerator>());
  // The 5 and the 44 mark this delegate's own data. The file holds 77 in the same place, so a
  // partly loaded file would be noticed.
  d.extraParameterSet()->setIntValue(5, psid::DrumInstrumentsVolume, BN{41}, 0, false);
  d.setParameter(44, PS::TONE, 0, 60);
  QCOMPARE(d.loadToneFile(path), 2);
  QCOMPARE(d.extraParameterSet()->intValue(psid::DrumInstrumentsVolume, BN{41}, 0), 5);
  QCOMPARE(value(d, PS::TONE, 0, 60), 44);
}

void TestTimbreDelegates::drumKeyInUse() {
  DrumEditDelegate d(std::make_shared<UserWaveQdrGenerator>());
  // Whether a key is in use is read from the first split number in the extra set: anything but 0
  // counts as used. Key 200 lies outside the kit and is reported as unused.
  d.extraParameterSet()->setIntValue(5, psid::DrumInstrumentsSplitsNumber, BN{12, 0}, 0, false);
  d.extraParameterSet()->setIntValue(0, psid::DrumInstrumentsSplitsNumber, BN{13, 0}, 0, false);
  QVERIFY(d.drumKeyInUse(12));
  QVERIFY(!d.drumKeyInUse(13));
  QVERIFY(!d.drumKeyInUse(200));
}

void TestTimbreDelegates::tesselLayerOrdinals() {
  TesselLayerEditDelegate d(std::make_shared<UserWaveQltGenerator>());
  const int firstSplit = TimbreEditDelegate::firstUserNumber(PS::SPLIT);
  // The sources are given with the higher layer first, to show that the ordinals follow the layer
  // number and not the order of the list.
  auto a = delegatetest::source(m_mono, 0, 4, 0);
  auto b = delegatetest::source(m_mono, 1, 1, 2);
  b.keyLow = 20;
  d.setWaveSources({a, b});
  const std::map<quint8, int> expected = {{1, 0}, {4, 1}};
  QCOMPARE(d.layerOrdinals(), expected);
  // Layers without a sample get no SPLIT set, unlike the rows of a melody: layers 1 and 4 make two
  // sets, not five.
  QCOMPARE(d.sets(PS::SPLIT).size(), 2);
  QCOMPARE(d.sets(PS::SPLIT).at(1)->dataNumber, 1);
  QCOMPARE(value(d, PS::LAYERTONE, 0, psid::LayerToneOscSplitNumber, BN{1}), firstSplit);
  QCOMPARE(value(d, PS::LAYERTONE, 0, psid::LayerToneOscSplitNumber, BN{4}), firstSplit + 1);
  // The unused layers are given the silent split number explicitly, where an unused melody row
  // simply keeps what it held.
  for (quint16 layer : {0, 2, 3, 5})
    QCOMPARE(value(d, PS::LAYERTONE, 0, psid::LayerToneOscSplitNumber, BN{layer}),
             TesselLayerEditDelegate::SilentSplitNumber);
  // Set 0 belongs to layer 1 and thus to the second source, in wave split 2; set 1 belongs to
  // layer 4 and plays wave 0.
  QCOMPARE(value(d, PS::SPLIT, 0, psid::SplitWaveSplitsKeyLow, BN{2}), 20);
  QCOMPARE(value(d, PS::SPLIT, 1, psid::SplitWaveSplitsWaveNumber, BN{0}),
           TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM));
}

void TestTimbreDelegates::keyboardOwnReferencesGiveNoSource_data() {
  QTest::addColumn<int>("kind");
  QTest::newRow("drum") << 1;
  QTest::newRow("Tessel Layer") << 2;
}

void TestTimbreDelegates::keyboardOwnReferencesGiveNoSource() {
  QFETCH(int, kind);
  // User numbers start at these values, so the first number minus 1, used below, is one of the
  // keyboard's own.
  const int firstInst = TimbreEditDelegate::firstUserNumber(PS::INST);
  const int firstSplit = TimbreEditDelegate::firstUserNumber(PS::SPLIT);
  const int firstWave = TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM);
  std::unique_ptr<TimbreEditDelegate> writer;
  std::unique_ptr<TimbreEditDelegate> reader;
  if (kind == 1) {
    writer.reset(new DrumEditDelegate(std::make_shared<UserWaveQdrGenerator>()));
    reader.reset(new DrumEditDelegate(std::make_shared<UserWaveQdrGenerator>()));
  } else {
    writer.reset(new TesselLayerEditDelegate(std::make_shared<UserWaveQltGenerator>()));
    reader.reset(new TesselLayerEditDelegate(std::make_shared<UserWaveQltGenerator>()));
  }
  // Four samples on keys 36, 38, 40 and 42, or on layers 0 to 3; all but the
  // first lose their user set in the file: the second's instrument or wave
  // split plays one of the keyboard's own waves, the third key or layer
  // plays nothing, the fourth one of the keyboard's own instruments or SPLIT
  // sets.  (The user sets the file still names keep their ranks: the
  // second's INST or SPLIT set stays at position 1.)
  std::vector<WaveSource> placed;
  for (int i = 0; i < 4; ++i) {
    const QString path = m_dir.filePath(QStringLiteral("Own%1.wav").arg(i));
    QVERIFY(!delegatetest::writeWav(path, 1, 20 + i).isEmpty());
    // The index i serves as wave, layer and rank, while drumKey takes the keys 36 to 42. One list
    // of sources thus fits both kinds.
    auto s = delegatetest::source(path, i, i, 0);
    s.drumKey = quint8(36 + 2 * i);
    placed.push_back(s);
  }
  writer->setWaveSources(placed);
  QCOMPARE(int(writer->storedSources().size()), 4);
  // The sets are changed after placing and before writing, because another setWaveSources would
  // build them anew from the samples.
  if (kind == 1) {
    const auto kit = writer->sets(PS::DRUM).first();
    writer->sets(PS::INST).at(1)->setIntValue(firstWave - 1, psid::InstWaveNumber, BN(), 0, false);
    kit->setIntValue(0, psid::DrumInstrumentsSplitsNumber, BN{40, 0}, 0, false);
    kit->setIntValue(firstInst - 1, psid::DrumInstrumentsSplitsNumber, BN{42, 0}, 0, false);
  } else {
    const auto layers = writer->sets(PS::LAYERTONE).first();
    writer->sets(PS::SPLIT).at(1)->setIntValue(firstWave - 1, psid::SplitWaveSplitsWaveNumber,
                                               BN{0}, 0, false);
    layers->setIntValue(TesselLayerEditDelegate::SilentSplitNumber,
                        psid::LayerToneOscSplitNumber, BN{2}, 0, false);
    layers->setIntValue(firstSplit - 1, psid::LayerToneOscSplitNumber, BN{3}, 0, false);
  }
  QCOMPARE(writer->writeToneFile(m_dir.filePath(QStringLiteral("own %1").arg(kind))), 0);

  QCOMPARE(reader->loadToneFile(writer->writer()->outputPath()), 0);
  const auto back = reader->storedSources();
  // The three references that lead to no user wave are dropped without failing the load, and the
  // sample on key 36 or layer 0 remains.
  QCOMPARE(int(back.size()), 1);
  QCOMPARE(back.front().name(), placed.front().name());
  QCOMPARE(int(back.front().drumKey), kind == 1 ? 36 : 0);
  QCOMPARE(int(back.front().splitSet), 0);
}

void TestTimbreDelegates::tesselLayerBlockIndexOf() {
  TesselLayerEditDelegate d(std::make_shared<UserWaveQltGenerator>());
  d.setWaveSources({delegatetest::source(m_mono, 0, 2, 3)});
  // Layer 2, column 3 gives 2 * 16 + 3 = 35, the same rule as for a melody's rows.
  QCOMPARE(d.blockIndexOf(PS::WAVEPARAM, 0), quint16(35));
  // A SPLIT position is returned as given, although this delegate has a single SPLIT set.
  QCOMPARE(d.blockIndexOf(PS::SPLIT, 4), quint16(4));
}

void TestTimbreDelegates::hostileMelodyFile_data() {
  QTest::addColumn<QString>("variant");
  QTest::addColumn<int>("result");
  QTest::addColumn<int>("sources");
  // The result is the code loadToneFile returns: 0 for a loaded file and 2 for a refused one. The
  // other rows each differ from this one in a single detail.
  QTest::newRow("sound file") << "sound" << 0 << 1;
  QTest::newRow("foreign category") << "foreign" << 2 << 0;
  QTest::newRow("short image") << "short" << 2 << 0;
  QTest::newRow("too many sets") << "many" << 2 << 0;
  QTest::newRow("split without a set") << "split" << 2 << 0;
  QTest::newRow("wave without a set") << "wave" << 2 << 0;
  QTest::newRow("no source line") << "trailer" << 2 << 0;
  QTest::newRow("no TONE set") << "notone" << 2 << 0;
  QTest::newRow("no samples of the wave") << "nosamples" << 2 << 0;
  QTest::newRow("file missing") << "missing" << 2 << 0;
}

void TestTimbreDelegates::hostileMelodyFile() {
  QFETCH(QString, variant);
  QFETCH(int, result);
  QFETCH(int, sources);
  const int firstSplit = TimbreEditDelegate::firstUserNumber(PS::SPLIT);
  const int firstWave = TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM);
  QList<QPair<int, QByteArray>> entries;
  if (variant != "notone")
    entries << qMakePair(int(PS::TONE), variant == "short" ? QByteArray(10, '\0') : image(PS::TONE));
  {
    // This set names the file's one SPLIT set in row 0. In the split variant, row 1 asks for a
    // second one that the file does not hold.
    PsDataContainer melody(PS::MELODY);
    melody.unlock();
    melody.setIntValue(firstSplit, psid::MelodySplitsNumber, BN{0}, 0, false);
    if (variant == "split")
      melody.setIntValue(firstSplit + 5, psid::MelodySplitsNumber, BN{1}, 0, false);
    entries << qMakePair(int(PS::MELODY), toBulkImage(&melody));
  }
  // ("split": MELODY rows 0 and 1 name two user SPLIT sets, the file has one;
  // "wave": the SPLIT set names a user wave the file has no set for.)
  entries << qMakePair(int(PS::SPLIT),
                       image(PS::SPLIT, {{psid::SplitWaveSplitsWaveNumber, firstWave}}, BN{0}));
  if (variant != "wave")
    entries << qMakePair(int(PS::WAVEPARAM),
                         image(PS::WAVEPARAM, {{psid::WaveParamOriginalKey, 61}}));
  // The wave's samples: a wave block is a 16-byte id, then the samples.
  if (variant != "nosamples")
    entries << qMakePair(int(PS::WAVEDATA), QByteArray(16 + 40, '\0'));
  // The image has the right length for its category, so nothing but the category itself can cause
  // the refusal.
  if (variant == "foreign")
    entries << qMakePair(int(PS::SYSTEM), QByteArray(psStructSize(PS::SYSTEM), '\0'));
  // 300 more SPLIT sets, each well formed, so their number is the only thing wrong with the file.
  if (variant == "many")
    for (int i = 0; i < 300; ++i)
      entries << qMakePair(int(PS::SPLIT), image(PS::SPLIT));
  const QString path = m_dir.filePath(QStringLiteral("hostile_%1.qtn").arg(variant));
  if (variant != "missing") {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The trailer carries one line per wave with its name and channel letter. Without that line
    // the wave has no name, and the file is refused.
    f.write(toneFile(entries, variant == "trailer" ? QByteArray() : QByteArray("Horn_001/M\n")));
  }

  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  // Column 3 and the value 44 mark the old tone. Both differ from what the file would bring,
  // column 0 and 64, so a half-finished load cannot go unnoticed.
  d.setWaveSources({delegatetest::source(m_mono, 0, 0, 3)});
  d.setParameter(44, PS::TONE, 0, 60);
  QCOMPARE(d.loadToneFile(path), result);
  // After a refusal the one source placed above is still there, hence the 1 instead of the row's
  // 0.
  QCOMPARE(int(d.storedSources().size()), result == 0 ? sources : 1);
  if (result == 0) {
    const WaveSource &s = d.storedSources().front();
    QCOMPARE(s.name(), QStringLiteral("Horn"));
    QCOMPARE(int(s.originalKey), 61);
    QCOMPARE(d.sets(PS::WAVEPARAM).first()->dataNumber, firstWave);
    QCOMPARE(value(d, PS::TONE, 0, 60), 64);
  } else {
    // The old tone is untouched.
    QCOMPARE(int(d.storedSources().front().waveSplit), 3);
    QCOMPARE(value(d, PS::TONE, 0, 60), 44);
    QCOMPARE(d.sets(PS::SPLIT).size(), 1);
    QCOMPARE(d.sets(PS::WAVEPARAM).first()->dataNumber, firstWave);
  }
}

void TestTimbreDelegates::readSourceList_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("selector");
  QTest::addColumn<QString>("name");
  QTest::newRow("L") << "Bass/L" << 0 << "Bass";
  QTest::newRow("R") << "Bass/R" << 1 << "Bass";
  QTest::newRow("M") << "Bass/M" << 2 << "Bass";
  // Selector 2 is the fallback: anything but L or R after the slash, or no slash at all, gives 2.
  // The part from the slash on is cut from the name even when it is unknown.
  QTest::newRow("no slash") << "Bass" << 2 << "Bass";
  QTest::newRow("unknown suffix") << "Bass/X" << 2 << "Bass";
  QTest::newRow("empty suffix") << "Bass/" << 2 << "Bass";
  // The number an export adds to a file name is removed too, so it does not pile up with each load
  // and save.
  QTest::newRow("numbered name") << "Piano_001/L" << 0 << "Piano";
}

void TestTimbreDelegates::readSourceList() {
  QFETCH(QString, line);
  QFETCH(int, selector);
  QFETCH(QString, name);
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  // Wave index 1 makes the source take the second line. A lookup by the source's position in the
  // list would take "other/L" instead.
  d.setWaveSources({delegatetest::source(m_mono, 1)});
  d.readSourceList({QStringLiteral("other/L"), line});
  QCOMPARE(d.storedSources().front().channelSelector, selector);
  QCOMPARE(d.storedSources().front().name(), name);
  // A source whose wave has no line is refused, not read past the list.
  QVERIFY_EXCEPTION_THROWN(d.readSourceList({line}), ToneFileInconsistent);
}

void TestTimbreDelegates::buildNumberMap() {
  TimbreEditDelegate::NumberMap numbers;
  // An old entry that must be gone afterwards: the map of the category is rebuilt, not added to.
  numbers[PS::SPLIT][1] = 9;
  std::vector<quint32> list = {1900, 1830, 1900, 0xFFFFFFFFu};
  TimbreEditDelegate::buildNumberMap(numbers, list, PS::SPLIT);
  // A number's value is its rank among the distinct numbers in rising order, so the repeated 1900
  // counts once. The highest 32-bit number has to sort last, which a signed comparison would get
  // wrong.
  const std::map<quint32, int> expected = {{1830, 0}, {1900, 1}, {0xFFFFFFFFu, 2}};
  QCOMPARE(numbers.at(PS::SPLIT), expected);
  QCOMPARE(TimbreEditDelegate::sortedUniqueNumbers({5, 3, 5, 1}), (QVector<quint16>{1, 3, 5}));
}

void TestTimbreDelegates::applyPsNumbersMismatch() {
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  d.setWaveSources({delegatetest::source(m_mono, 0, 0), delegatetest::source(m_mono, 1, 1),
                    delegatetest::source(m_mono, 2, 2)});
  // Three rows are in use and so three SPLIT sets exist, but there are two numbers for them; the
  // TONE count matches.
  d.keyboardNumbers(PS::TONE) = {1170};
  d.keyboardNumbers(PS::SPLIT) = {1830, 1831};
  QVERIFY_EXCEPTION_THROWN(d.applyPsNumbers(), PsNumberMismatch);
  // TONE (3) comes before SPLIT (12) and keeps its new address.
  QCOMPARE(d.sets(PS::TONE).first()->memoryType, int(PS::USER));
  QCOMPARE(d.sets(PS::SPLIT).first()->memoryType, int(PS::WORK));

  // Once the count fits, the same call can be repeated on the half-changed sets and completes;
  // number 1832 then stands at data number 2 in USER memory.
  d.keyboardNumbers(PS::SPLIT) = {1830, 1831, 1832};
  d.applyPsNumbers();
  QCOMPARE(d.sets(PS::SPLIT).at(2)->memoryType, int(PS::USER));
  QCOMPARE(d.sets(PS::SPLIT).at(2)->dataNumber, 2);
}

void TestTimbreDelegates::resolveWithSilentKeyboard() {
  RecordingLink link; // answers no read
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  d.setWaveSources({delegatetest::source(m_mono, 0)});
  // The numbers gathered before the exception stay readable, which the checks below depend on.
  QVERIFY_EXCEPTION_THROWN(d.resolvePsNumbers(), PsNumberMismatch);
  const int firstSplit = TimbreEditDelegate::firstUserNumber(PS::SPLIT);
  QCOMPARE(d.keyboardNumbers(PS::TONE), QVector<quint16>{1170});
  QCOMPARE(d.keyboardNumbers(PS::MELODY).size(), 1);
  // Each of the eight MELODY rows keeps its entry, although the failed reads all fall back to the
  // same first user number. The wave numbers, by contrast, are reduced to the distinct ones.
  QCOMPARE(d.keyboardNumbers(PS::SPLIT), QVector<quint16>(8, quint16(firstSplit)));
  QCOMPARE(d.keyboardNumbers(PS::WAVEPARAM),
           QVector<quint16>{quint16(TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM))});
  // The last two terms are eight rows and sixteen wave splits for each of them, 138 reads in
  // total.
  QCOMPARE(link.reads, 1 + 1 + 8 + 128);

  DrumEditDelegate drum(std::make_shared<UserWaveQdrGenerator>());
  QVERIFY_EXCEPTION_THROWN(drum.resolvePsNumbers(), PsNumberMismatch);
  // There is one INST number per key, while this delegate has no sample placed and so no INST set
  // to match them.
  QCOMPARE(drum.keyboardNumbers(PS::INST).size(), 128);
  QVERIFY(!drum.readInstParameters());

  // Tessel Layer: the six layers' failed reads collapse to one SPLIT number,
  // its sixteen wave splits' to one WAVEPARAM number.
  link.reads = 0;
  TesselLayerEditDelegate layers(std::make_shared<UserWaveQltGenerator>());
  QVERIFY_EXCEPTION_THROWN(layers.resolvePsNumbers(), PsNumberMismatch);
  QCOMPARE(layers.keyboardNumbers(PS::LAYERTONE),
           QVector<quint16>{quint16(TimbreEditDelegate::firstUserNumber(PS::LAYERTONE))});
  QCOMPARE(layers.keyboardNumbers(PS::SPLIT), QVector<quint16>{quint16(firstSplit)});
  QCOMPARE(layers.keyboardNumbers(PS::WAVEPARAM),
           QVector<quint16>{quint16(TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM))});
  // The six layers lead to one SPLIT number, so its sixteen wave splits are read once and not six
  // times: 24 reads instead of 98.
  QCOMPARE(link.reads, 1 + 1 + 6 + 16);
}

void TestTimbreDelegates::workFolderIsPerUser() {
  MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
  // Asking for the folder also creates it, as the next check needs.
  const QDir folder = d.workFolder();
  QVERIFY(folder.exists());
  QCOMPARE(folder.dirName(), QStringLiteral(".temp_wav"));
  QVERIFY(folder.absolutePath().startsWith(
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
  // A file inside makes sure that removal also works on a folder that is not empty.
  QFile f(folder.filePath("x.wav"));
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.close();
  d.removeWorkFolder();
  QVERIFY(!folder.exists());
  // Removal must stop at the work folder and leave the cache folder above it.
  QVERIFY(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).exists());
}

void TestTimbreDelegates::safeFileStem_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("stem");
  QTest::newRow("plain") << "Piano" << "Piano";
  // Slashes and backslashes each become an underscore, so the result is a single name and cannot
  // lead into another folder. The leading dots may stay, since other characters follow them.
  QTest::newRow("separators") << "../a/b\\c" << ".._a_b_c";
  // A name made of dots alone would mean a folder and an empty one would give no name, so both
  // fall back to a fixed word.
  QTest::newRow("dots only") << ".." << "wave";
  QTest::newRow("empty") << "" << "wave";
  QTest::newRow("control") << QString("a\nb") << "a_b";
}

void TestTimbreDelegates::safeFileStem() {
  QFETCH(QString, name);
  QFETCH(QString, stem);
  QCOMPARE(TimbreEditDelegate::safeFileStem(name), stem);
}

VQ_TEST_MAIN_CORE(TestTimbreDelegates)
#include "tst_timbredelegates.moc"
