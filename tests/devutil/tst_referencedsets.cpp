// Gathering a tone's sets from the developer's parameter-set files: the
// references followed per kind, each set loaded once under its own name,
// the wave entries of the wave-data files and the registered value names.

#include "devutiltestutil.h"

#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/pslist.h"
#include "ted/data/tonefile/userwavetonewriters.h"
#include "ted/data/tonefile/wavedatainfo.h"
#include "tests/support/testmain.h"

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;
using SetPtr = QSharedPointer<PsDataContainer>;

namespace {

struct Fixture {
  devtest::Settings settings;
  QString splits, insts, waveParams;
  Fixture() {
    splits = settings.setFolder(PS::SPLIT, "split");
    insts = settings.setFolder(PS::INST, "inst");
    waveParams = settings.setFolder(PS::WAVEPARAM, "waveparam");
    settings.setList(PS::SPLIT, PS::USER, {"S1", "S2", "S3"});
    settings.setList(PS::SPLIT, PS::PRESET, {"P1", "P2"});
    settings.setList(PS::INST, PS::USER, {"I1"});
    settings.setList(PS::WAVEPARAM, PS::USER, {"W1", "W2", "W3"});
    settings.setList(PS::WAVEPARAM, PS::PRESET, {"WP"});
    settings.setList(PS::WAVEPARAM, PS::DWL, {"WD"});
    // SPLIT sets name their waves, the INST set its one wave.
    devtest::writeSet(QDir(splits).filePath("S1.split"),
                      {{"0|SPLIT_WAVE_SPLITS_WAVE_NUMBER|0", "W1"}, {"1|SPLIT_WAVE_SPLITS_WAVE_NUMBER|0", "W2"}});
    devtest::writeSet(QDir(splits).filePath("S2.split"),
                      {{"0|SPLIT_WAVE_SPLITS_WAVE_NUMBER|0", "W2"}, {"3|SPLIT_WAVE_SPLITS_WAVE_NUMBER|0", "W3"}});
    devtest::writeSet(QDir(splits).filePath("S3.split"), {{"0|SPLIT_WAVE_SPLITS_WAVE_NUMBER|0", "W3"}});
    devtest::writeSet(QDir(insts).filePath("I1.inst"), {{"|INST_WAVE_NUMBER|0", "W2"}});
    // WAVEPARAM sets and their wave-data files, found by the format's suffix.
    const QList<QPair<QString, QString>> formats{{"W1", "Fast EDPCM"}, {"W2", "Lossless"}, {"W3", "edpcm"}};
    int size = 10;
    for (const auto &w : formats) {
      devtest::writeWaveParam(waveParams, w.first, w.second);
      devtest::writeFile(QDir(waveParams).filePath(WaveDataInfo::fileName(w.first, w.second)),
                         devtest::bytes(size, size));
      size += 10;
    }
  }
};

SetPtr timbre(int category, const QList<QPair<QString, QString>> &values) {
  SetPtr s(new PsDataContainer(category));
  for (const auto &v : values)
    s->values.insert(v.first, v.second);
  return s;
}

QStringList namesOf(const UserWaveToneGenerator::SetList &sets) {
  QStringList names;
  for (const SetPtr &s : sets)
    names << QString("%1:%2").arg(s->category).arg(s->name);
  return names;
}

QString melodyKey(int block) { return QString("%1|MELODY_MELODY_SPLITS_NUMBER|0").arg(block); }

} // namespace

class TestReferencedSets : public QObject {
  Q_OBJECT

private slots:
  // A melody names S1 twice, S2, and a name no list holds: S1 and S2 are
  // loaded once each, then the waves they name, once each.
  void melodyFollowsSplitsAndWaves() {
    Fixture f;
    UserWaveQtnGenerator gen;
    UserWaveToneGenerator::SetList sets{timbre(
        PS::MELODY, {{melodyKey(0), "S1"}, {melodyKey(1), "S2"}, {melodyKey(2), "S1"}, {melodyKey(3), "Other"}})};
    gen.collectReferencedSets(sets, 0, PS::USER);
    QCOMPARE(namesOf(sets), (QStringList{"5:", "12:S1", "12:S2", "14:W1", "14:W2", "14:W3"}));
    QCOMPARE(sets[2]->value(PS::parameterId(PS::SPLIT, "SPLIT_WAVE_SPLITS_WAVE_NUMBER"), {3}, 0), QString("W3"));
    // One wave entry per WAVEPARAM set, for its wave-data file.
    const auto &entries = gen.waveEntries();
    QCOMPARE(int(entries.size()), 3);
    const QStringList files{"W1_e.wavedata", "W2_l.wavedata", "W3.wavedata"};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(QFileInfo(entries[i].source.path()).fileName(), files[i]);
      QCOMPARE(entries[i].header->category, 15u);
      QCOMPARE(entries[i].header->size, quint32(10 * (i + 1) + 16));
    }
  }

  // A second gathering before a reset adds only new names, and each new set
  // is loaded from its own file.
  void secondCallPairsItsOwnNames() {
    Fixture f;
    UserWaveQtnGenerator gen;
    UserWaveToneGenerator::SetList sets{timbre(PS::MELODY, {{melodyKey(0), "S1"}})};
    gen.collectReferencedSets(sets, 0, PS::USER);
    QCOMPARE(namesOf(sets), (QStringList{"5:", "12:S1", "14:W1", "14:W2"}));
    sets.append(timbre(PS::MELODY, {{melodyKey(0), "S1"}, {melodyKey(1), "S3"}}));
    gen.collectReferencedSets(sets, 4, PS::USER);
    QCOMPARE(namesOf(sets), (QStringList{"5:", "12:S1", "14:W1", "14:W2", "5:", "12:S3", "14:W3"}));
    QCOMPARE(sets[5]->value(PS::parameterId(PS::SPLIT, "SPLIT_WAVE_SPLITS_WAVE_NUMBER"), {0}, 0), QString("W3"));
    QCOMPARE(gen.referencedNames().value(PS::SPLIT), (QStringList{"S1", "S3"}));
  }

  void layerToneFollowsOnlyOscillatorsThatAreOn() {
    Fixture f;
    UserWaveQltGenerator gen;
    UserWaveToneGenerator::SetList sets{timbre(PS::LAYERTONE, {{"0|LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER|0", "S1"},
                                                               {"0|LAYERTONE_LAYERTONE_OSC_ONOFF|0", "1"},
                                                               {"1|LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER|0", "S2"},
                                                               {"1|LAYERTONE_LAYERTONE_OSC_ONOFF|0", "0"}})};
    gen.collectReferencedSets(sets, 0, PS::USER);
    QCOMPARE(namesOf(sets), (QStringList{"9:", "12:S1", "14:W1", "14:W2"}));
  }

  void drumFollowsInstruments() {
    Fixture f;
    UserWaveQdrGenerator gen;
    UserWaveToneGenerator::SetList sets{timbre(PS::DRUM, {{"5:3|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "I1"}})};
    gen.collectReferencedSets(sets, 0, PS::USER);
    QCOMPARE(namesOf(sets), (QStringList{"6:", "13:I1", "14:W2"}));
  }

  // The gathered names of the memory type (first number on), then every
  // name of the extra memory types (their first numbers on).
  void registeredValueNames() {
    Fixture f;
    UserWaveQtnGenerator gen;
    UserWaveToneGenerator::SetList sets{timbre(PS::MELODY, {{melodyKey(0), "S2"}, {melodyKey(1), "S1"}})};
    gen.collectReferencedSets(sets, 0, PS::USER);
    gen.registerAllReferenceLists(PS::MELODY, PS::USER);
    const int splitsId = PS::parameterId(PS::MELODY, "MELODY_MELODY_SPLITS_NUMBER");
    const int splitUser = PsList::firstNumber(PS::SPLIT, PS::USER);
    const int splitPreset = PsList::firstNumber(PS::SPLIT, PS::PRESET);
    QCOMPARE(PsItemStringTable::names(PS::MELODY, splitsId), (QStringList{"S2", "S1", "P1", "P2"}));
    QCOMPARE(PsItemStringTable::values(PS::MELODY, splitsId),
             (QList<int>{splitUser, splitUser + 1, splitPreset, splitPreset + 1}));
    const int waveId = PS::parameterId(PS::SPLIT, "SPLIT_WAVE_SPLITS_WAVE_NUMBER");
    const int wUser = PsList::firstNumber(PS::WAVEPARAM, PS::USER);
    QCOMPARE(PsItemStringTable::names(PS::SPLIT, waveId), (QStringList{"W2", "W3", "W1", "WP", "WD"}));
    QCOMPARE(PsItemStringTable::values(PS::SPLIT, waveId),
             (QList<int>{wUser, wUser + 1, wUser + 2, PsList::firstNumber(PS::WAVEPARAM, PS::PRESET),
                         PsList::firstNumber(PS::WAVEPARAM, PS::DWL)}));
  }
};

VQ_TEST_MAIN_CORE(TestReferencedSets)
#include "tst_referencedsets.moc"
