/*
 * Builds the SPLIT and WAVEPARAM sets of a melody tone from a list of wave sources, and recovers
 * such a list from loaded sets. The work sits in static functions that keep no state of their own:
 * they read and change the delegate passed to them, and the delegate's overrides forward to them.
 * A source's splitSet selects a row of the MELODY set and the SPLIT set at the same position,
 * while its waveSplit selects a column in that SPLIT. When sources are read back,
 * collectReferencedNumbers has to fill the number maps first, because sourcesFromParameterSets
 * looks up each row's split number there.
 */
#include "ted/data/melodyeditdelegate.h"

#include "ted/data/psdatacontainer.h"
#include "ted/data/psstructcodec.h"
#include "ted/data/waveplacementlayout.h"

#include <algorithm>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

namespace {
// Rows is how many split entries of a MELODY set are read, Columns how many wave splits of a SPLIT
// set. Columns is also the row stride in blockIndexOf.
constexpr int Rows = 8;
constexpr int Columns = 16;
} // namespace

// ------------------------------------------------------------ shared ops

void MelodyToneOps::resetToneAndMelody(TimbreEditDelegate &d) {
  // The tone set is given the first user MELODY number, and the MELODY set goes in at position 0,
  // where sourcesFromParameterSets reads it.
  d.appendToneSet(TimbreEditDelegate::firstUserNumber(PS::MELODY), 0);
  d.appendSet(PS::MELODY, 0, d.readTemplate(PS::MELODY));
}

// The MELODY sets are kept and only their row entries are overwritten, whereas SPLIT and WAVEPARAM
// are emptied and built anew. Rows that no source uses are not touched in the MELODY sets.
void MelodyToneOps::rebuild(TimbreEditDelegate &d, bool stereoPan) {
  TimbreEditDelegate::SetList &splits = d.sets(PS::SPLIT);
  splits.clear();
  int rows = 0;
  // The count is the highest row plus one, not the number of rows in use. Sources in rows 0 and 2
  // give 3 SPLIT sets, the middle one a plain template copy, so position and row number stay equal
  // and the lookup by splitSet below stays in range.
  for (const WaveSource &source : d.m_sources)
    rows = std::max(rows, int(source.splitSet) + 1);
  const QByteArray splitImage = d.readTemplate(PS::SPLIT);
  for (int r = 0; r < rows; ++r)
    d.appendSet(PS::SPLIT, r, splitImage);
  // The source loop appends these sets again, so the old ones must go first.
  d.sets(PS::WAVEPARAM).clear();

  const int firstSplit = TimbreEditDelegate::firstUserNumber(PS::SPLIT);
  const int firstWave = TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM);
  const BlockNumber none;
  for (const WaveSource &source : d.m_sources) {
    const BlockNumber row = TimbreEditDelegate::blockOf(source.splitSet);
    // The row's ranges are written once per source, so when several sources share a row the values
    // of the last one in the list remain.
    for (const TimbreEditDelegate::SetPtr &melody : d.sets(PS::MELODY)) {
      melody->setIntValue(source.setKeyLow, psid::MelodySplitsKeyLow, row, 0, false);
      melody->setIntValue(source.setKeyHigh, psid::MelodySplitsKeyHigh, row, 0, false);
      melody->setIntValue(source.setVelocityLow, psid::MelodySplitsVelocityLow, row, 0, false);
      melody->setIntValue(source.setVelocityHigh, psid::MelodySplitsVelocityHigh, row, 0, false);
      // The SPLIT set for row r was appended at position r, so row 2 refers to firstSplit + 2.
      melody->setIntValue(firstSplit + source.splitSet, psid::MelodySplitsNumber, row, 0, false);
    }
    const TimbreEditDelegate::SetPtr split = d.sets(PS::SPLIT).at(source.splitSet);
    // Channel selectors other than 0 and 1 leave the pan alone, as does a mono rebuild.
    if (stereoPan) {
      if (source.channelSelector == 0)
        split->setIntValue(0, psid::SplitPan, none, 0, false);
      else if (source.channelSelector == 1)
        split->setIntValue(127, psid::SplitPan, none, 0, false);
    }
    TimbreEditDelegate::writeWaveSplit(split, source, firstWave);
    d.appendWaveParamSet(source, firstWave, source.waveIndex);
  }
}

// An empty list needs 0 bytes, without even the TONE and MELODY sizes. Otherwise SPLIT sets are
// counted as in rebuild: sources in rows 0 and 2 count 3 SPLIT structures, the unused row 1
// included.
int MelodyToneOps::requiredMemorySize(TimbreEditDelegate &d, const SourceList &sources) {
  if (sources.empty())
    return 0;
  int rows = 0;
  for (const WaveSource &source : sources)
    rows = std::max(rows, int(source.splitSet) + 1);
  const int waves = TimbreEditDelegate::waveCount(sources);
  return psStructSize(PS::TONE) + psStructSize(PS::MELODY) + d.validWaveBytes(sources) +
         (psStructSize(PS::WAVEPARAM) + psStructSize(PS::WAVEDATA)) * waves +
         psStructSize(PS::SPLIT) * rows;
}

// The order matters: the MELODY numbers lead to the SPLIT numbers, and those to the WAVEPARAM
// numbers. applyPsNumbers comes last, when the lists of all levels are stored.
void MelodyToneOps::resolvePsNumbers(TimbreEditDelegate &d) {
  d.resolveToneAndTimbreNumbers();
  const QVector<quint16> splits = TimbreEditDelegate::followKeyboardNumbers(
      PS::MELODY, psid::MelodySplitsNumber, d.keyboardNumbers(PS::MELODY),
      TimbreEditDelegate::blockRange(Rows), PS::SPLIT);
  d.keyboardNumbers(PS::SPLIT) = splits;
  d.keyboardNumbers(PS::WAVEPARAM) =
      TimbreEditDelegate::sortedUniqueNumbers(TimbreEditDelegate::followKeyboardNumbers(
          PS::SPLIT, psid::SplitWaveSplitsWaveNumber, splits,
          TimbreEditDelegate::blockRange(Columns), PS::WAVEPARAM));
  d.applyPsNumbers();
}

// Split numbers come from the MELODY rows and wave numbers from the SPLIT columns. Each list
// becomes its own map, from a set number to the rank that the reading functions use.
void MelodyToneOps::collectReferencedNumbers(TimbreEditDelegate &d, NumberMap &numbers) {
  std::vector<quint32> splits = d.referencedNumbers(
      PS::MELODY, psid::MelodySplitsNumber, TimbreEditDelegate::blockRange(Rows), PS::SPLIT);
  TimbreEditDelegate::buildNumberMap(numbers, splits, PS::SPLIT);
  std::vector<quint32> waves =
      d.referencedNumbers(PS::SPLIT, psid::SplitWaveSplitsWaveNumber,
                          TimbreEditDelegate::blockRange(Columns), PS::WAVEPARAM);
  TimbreEditDelegate::buildNumberMap(numbers, waves, PS::WAVEPARAM);
}

// Expects a MELODY set at position 0 and maps already filled. The previous sources are dropped
// before anything is read.
void MelodyToneOps::sourcesFromParameterSets(TimbreEditDelegate &d, NumberMap &numbers,
                                             const QStringList &sourceNames) {
  d.m_sources.clear();
  const TimbreEditDelegate::SetPtr melody = d.setAt(PS::MELODY, 0);
  const std::map<quint32, int> &splits = TimbreEditDelegate::numbersOf(numbers, PS::SPLIT);
  for (int row = 0; row < Rows; ++row) {
    const BlockNumber b = TimbreEditDelegate::blockOf(row);
    // A row whose split number is not in the map yields no source, which is how unused rows drop
    // out.
    const auto found = splits.find(quint32(melody->intValue(psid::MelodySplitsNumber, b, 0)));
    if (found == splits.end())
      continue;
    // Only the values of the row are filled in here. The column values are left to the placement
    // step, which receives the rank of the row's SPLIT set.
    WaveSource source;
    source.splitSet = quint8(row);
    source.setKeyLow = quint8(melody->intValue(psid::MelodySplitsKeyLow, b, 0));
    source.setKeyHigh = quint8(melody->intValue(psid::MelodySplitsKeyHigh, b, 0));
    source.setVelocityLow = quint8(melody->intValue(psid::MelodySplitsVelocityLow, b, 0));
    source.setVelocityHigh = quint8(melody->intValue(psid::MelodySplitsVelocityHigh, b, 0));
    // This goes through the delegate's own override, so a delegate can place the columns in its
    // own way.
    d.placementFromParameterSets(source, found->second, numbers);
  }
  d.readWaveValues();
  d.readSourceList(sourceNames);
}

void MelodyToneOps::placementFromParameterSets(TimbreEditDelegate &d, WaveSource &source,
                                               int rank, NumberMap &numbers) {
  d.placeWaveSplits(source, rank, numbers);
}

// Categories without a template, WAVEPARAM among them, get a null string.
QString MelodyToneOps::templatePath(const Category &category) {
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

// For WAVEPARAM the index counts sources and is turned into a grid position; for other categories
// it passes through unchanged.
quint16 MelodyToneOps::blockIndexOf(TimbreEditDelegate &d, const Category &category,
                                    quint16 blockIndex) {
  if (category != PS::WAVEPARAM)
    return blockIndex;
  if (blockIndex >= d.m_sources.size())
    return 0xFFFF; // no such source: a position no keyboard list reaches
  const WaveSource &source = d.m_sources.at(blockIndex);
  // Row 2, column 3 gives 2 * 16 + 3 = 35.
  return quint16(source.splitSet * Columns + source.waveSplit);
}

// ---------------------------------------------------------- the delegate

MelodyEditDelegate::MelodyEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer)
    : TimbreEditDelegate(0, std::move(writer)) {
  // By now the base part is constructed, so virtual calls made on this object reach the overrides
  // of this class, which they would not do from the base constructor.
  MelodyToneOps::resetToneAndMelody(*this);
  m_layout = std::make_shared<MelodyWaveLayout>();
}

MelodyEditDelegate::~MelodyEditDelegate() = default;

int MelodyEditDelegate::requiredMemorySize(const SourceList &sources) {
  return MelodyToneOps::requiredMemorySize(*this, sources);
}

void MelodyEditDelegate::resolvePsNumbers() { MelodyToneOps::resolvePsNumbers(*this); }

// Passing false means the sources' channel selectors do not set any pan.
void MelodyEditDelegate::rebuildParameterSets() { MelodyToneOps::rebuild(*this, false); }

void MelodyEditDelegate::resetParameterSets() { MelodyToneOps::resetToneAndMelody(*this); }

void MelodyEditDelegate::collectReferencedNumbers(NumberMap &numbers) {
  MelodyToneOps::collectReferencedNumbers(*this, numbers);
}

void MelodyEditDelegate::sourcesFromParameterSets(NumberMap &numbers,
                                                  const QStringList &sourceNames) {
  MelodyToneOps::sourcesFromParameterSets(*this, numbers, sourceNames);
}

void MelodyEditDelegate::placementFromParameterSets(WaveSource &source, const int &rank,
                                                    NumberMap &numbers) {
  MelodyToneOps::placementFromParameterSets(*this, source, rank, numbers);
}

QString MelodyEditDelegate::templatePath(const Category &category) {
  return MelodyToneOps::templatePath(category);
}

quint16 MelodyEditDelegate::blockIndexOf(const Category &category, quint16 blockIndex) {
  return MelodyToneOps::blockIndexOf(*this, category, blockIndex);
}

} // namespace data
} // namespace ted
} // namespace kiv
