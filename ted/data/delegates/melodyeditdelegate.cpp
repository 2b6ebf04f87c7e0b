/*
 * Builds, measures and reads back melody tones, in a base shared by the mono and stereo delegates
 * and a thin mono class on top. A MELODY set has 8 rows, a row names a SPLIT set, and a SPLIT set
 * has 16 columns that name WAVEPARAM sets. rebuildMelodySets writes these links from m_sources,
 * and the collecting and resolving methods follow them downwards, rows before columns. The
 * splitSet of a source is both its row in MELODY and the index of its SPLIT set.
 */
#include "ted/data/delegates/melodyeditdelegate.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/tonefile/waveplacementlayout.h"

#include <algorithm>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

namespace {
// Rows are the split entries of a MELODY set, columns the wave splits of a SPLIT set.
constexpr int Rows = 8;
constexpr int Columns = 16;
} // namespace

// ------------------------------------------------- both melody delegates

MelodyToneDelegate::MelodyToneDelegate(std::shared_ptr<UserWaveToneGenerator> writer)
    : TimbreEditDelegate(0, std::move(writer)) {}

// The base constructor does not fill the sets: a virtual call there would miss the stereo override
// of resetParameterSets, so the derived constructors make it.
MelodyToneDelegate::~MelodyToneDelegate() = default;

void MelodyToneDelegate::resetParameterSets() {
  appendToneSet(firstUserNumber(PS::MELODY), 0);
  appendSet(PS::MELODY, 0, readTemplate(PS::MELODY));
}

void MelodyToneDelegate::rebuildMelodySets(bool stereoPan) {
  SetList &splits = sets(PS::SPLIT);
  splits.clear();
  // Takes the highest row plus one, not the number of rows in use, because splitSet serves as
  // index below. Sources in rows 0 and 2 give three SPLIT sets, the middle one plain template.
  int rows = 0;
  for (const WaveSource &source : m_sources)
    rows = std::max(rows, int(source.splitSet) + 1);
  const QByteArray splitImage = readTemplate(PS::SPLIT);
  for (int r = 0; r < rows; ++r)
    appendSet(PS::SPLIT, r, splitImage);
  sets(PS::WAVEPARAM).clear();

  const int firstSplit = firstUserNumber(PS::SPLIT);
  const int firstWave = firstUserNumber(PS::WAVEPARAM);
  const BlockNumber none;
  for (const WaveSource &source : m_sources) {
    const BlockNumber row = blockOf(source.splitSet);
    // Sources of one row write the same row entries again, so the last one decides and they are
    // expected to agree on the set ranges. Row 2 gets the number firstSplit + 2.
    for (const SetPtr &melody : sets(PS::MELODY)) {
      melody->setIntValue(source.setKeyLow, psid::MelodySplitsKeyLow, row, 0, false);
      melody->setIntValue(source.setKeyHigh, psid::MelodySplitsKeyHigh, row, 0, false);
      melody->setIntValue(source.setVelocityLow, psid::MelodySplitsVelocityLow, row, 0, false);
      melody->setIntValue(source.setVelocityHigh, psid::MelodySplitsVelocityHigh, row, 0, false);
      melody->setIntValue(firstSplit + source.splitSet, psid::MelodySplitsNumber, row, 0, false);
    }
    const SetPtr split = sets(PS::SPLIT).at(source.splitSet);
    // A channelSelector other than 0 or 1 leaves the pan of the template in place.
    if (stereoPan) {
      if (source.channelSelector == 0)
        split->setIntValue(0, psid::SplitPan, none, 0, false);
      else if (source.channelSelector == 1)
        split->setIntValue(127, psid::SplitPan, none, 0, false);
    }
    // Both calls take the same firstWave, so the column of the row and the WAVEPARAM set count
    // wave numbers from one base.
    writeWaveSplit(split, source, firstWave);
    appendWaveParamSet(source, firstWave, source.waveIndex);
  }
}

int MelodyToneDelegate::requiredMemorySize(const SourceList &sources) {
  if (sources.empty())
    return 0;
  // Counts rows as rebuildMelodySets does, gaps included: sources in rows 0 and 2 are charged
  // three SPLIT sets. Wave structures are charged by waveCount instead.
  int rows = 0;
  for (const WaveSource &source : sources)
    rows = std::max(rows, int(source.splitSet) + 1);
  const int waves = waveCount(sources);
  return psStructSize(PS::TONE) + psStructSize(PS::MELODY) + validWaveBytes(sources) +
         (psStructSize(PS::WAVEPARAM) + psStructSize(PS::WAVEDATA)) * waves +
         psStructSize(PS::SPLIT) * rows;
}

void MelodyToneDelegate::resolvePsNumbers() {
  resolveToneAndTimbreNumbers();
  // The SPLIT numbers are needed to find the waves, so they are resolved first. They stay in the
  // order returned, whereas wave numbers are sorted and made unique, since several columns can
  // name one wave.
  const QVector<quint16> splits =
      followKeyboardNumbers(PS::MELODY, psid::MelodySplitsNumber, keyboardNumbers(PS::MELODY),
                            blockRange(Rows), PS::SPLIT);
  keyboardNumbers(PS::SPLIT) = splits;
  keyboardNumbers(PS::WAVEPARAM) = sortedUniqueNumbers(followKeyboardNumbers(
      PS::SPLIT, psid::SplitWaveSplitsWaveNumber, splits, blockRange(Columns), PS::WAVEPARAM));
  applyPsNumbers();
}

// Leaves a map for SPLIT and one for WAVEPARAM in numbers, which sourcesFromParameterSets is then
// given to turn stored numbers into places in the set lists.
void MelodyToneDelegate::collectReferencedNumbers(NumberMap &numbers) {
  std::vector<quint32> splits =
      referencedNumbers(PS::MELODY, psid::MelodySplitsNumber, blockRange(Rows), PS::SPLIT);
  buildNumberMap(numbers, splits, PS::SPLIT);
  std::vector<quint32> waves = referencedNumbers(PS::SPLIT, psid::SplitWaveSplitsWaveNumber,
                                                 blockRange(Columns), PS::WAVEPARAM);
  buildNumberMap(numbers, waves, PS::WAVEPARAM);
}

void MelodyToneDelegate::sourcesFromParameterSets(NumberMap &numbers,
                                                  const QStringList &sourceNames) {
  // The item ids go by position: the split number first, then key low and high, then velocity low
  // and high.
  sourcesFromRows(Rows,
                  {psid::MelodySplitsNumber, psid::MelodySplitsKeyLow, psid::MelodySplitsKeyHigh,
                   psid::MelodySplitsVelocityLow, psid::MelodySplitsVelocityHigh},
                  numbers, sourceNames);
}

void MelodyToneDelegate::placementFromParameterSets(WaveSource &source, const int &rank,
                                                    NumberMap &numbers) {
  placeWaveSplits(source, rank, numbers);
}

QString MelodyToneDelegate::templatePath(const Category &category) {
  switch (category) {
  case PS::MELODY:
    return QStringLiteral(":/bintemp/Melody.bin");
  case PS::SPLIT:
    return QStringLiteral(":/bintemp/Split.bin");
  case PS::TONE:
    return QStringLiteral(":/bintemp/Tone.bin");
  default:
    return QString();
  }
}

quint16 MelodyToneDelegate::blockIndexOf(const Category &category, quint16 blockIndex) {
  return waveSplitPositionOf(category, blockIndex);
}

// ------------------------------------------------------ the mono melody

MelodyEditDelegate::MelodyEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer)
    : MelodyToneDelegate(std::move(writer)) {
  // Runs here, not in the base, once the object is a MelodyEditDelegate.
  resetParameterSets();
  m_layout = std::make_shared<MelodyWaveLayout>();
}

MelodyEditDelegate::~MelodyEditDelegate() = default;

// Without stereo pan, the SPLIT sets keep the pan of their template.
void MelodyEditDelegate::rebuildParameterSets() { rebuildMelodySets(false); }

} // namespace data
} // namespace ted
} // namespace kiv
