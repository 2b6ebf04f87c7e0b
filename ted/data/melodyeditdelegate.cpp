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
constexpr int Rows = 8;
constexpr int Columns = 16;

BlockNumber at(int block) { return BlockNumber{quint16(block)}; }

quint8 rankAsWaveIndex(int rank) {
  if (rank < 0 || rank > 255)
    throw ToneFileInconsistent("more waves than a tone can hold");
  return quint8(rank);
}
} // namespace

// ------------------------------------------------------------ shared ops

void MelodyToneOps::resetToneAndMelody(TimbreEditDelegate &d) {
  d.appendToneSet(TimbreEditDelegate::firstUserNumber(PS::MELODY), 0);
  d.appendSet(PS::MELODY, 0, d.readTemplate(PS::MELODY));
}

void MelodyToneOps::rebuild(TimbreEditDelegate &d, bool stereoPan) {
  TimbreEditDelegate::SetList &splits = d.sets(PS::SPLIT);
  splits.clear();
  int rows = 0;
  for (const WaveSource &source : d.m_sources)
    rows = std::max(rows, int(source.splitSet) + 1);
  const QByteArray splitImage = d.readTemplate(PS::SPLIT);
  for (int r = 0; r < rows; ++r)
    d.appendSet(PS::SPLIT, r, splitImage);
  d.sets(PS::WAVEPARAM).clear();

  const int firstSplit = TimbreEditDelegate::firstUserNumber(PS::SPLIT);
  const int firstWave = TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM);
  const BlockNumber none;
  for (const WaveSource &source : d.m_sources) {
    const BlockNumber row = at(source.splitSet);
    for (const TimbreEditDelegate::SetPtr &melody : d.sets(PS::MELODY)) {
      melody->setIntValue(source.setKeyLow, psid::MelodySplitsKeyLow, row, 0, false);
      melody->setIntValue(source.setKeyHigh, psid::MelodySplitsKeyHigh, row, 0, false);
      melody->setIntValue(source.setVelocityLow, psid::MelodySplitsVelocityLow, row, 0, false);
      melody->setIntValue(source.setVelocityHigh, psid::MelodySplitsVelocityHigh, row, 0, false);
      melody->setIntValue(firstSplit + source.splitSet, psid::MelodySplitsNumber, row, 0, false);
    }
    const TimbreEditDelegate::SetPtr split = d.sets(PS::SPLIT).at(source.splitSet);
    if (stereoPan) {
      if (source.channelSelector == 0)
        split->setIntValue(0, psid::SplitPan, none, 0, false);
      else if (source.channelSelector == 1)
        split->setIntValue(127, psid::SplitPan, none, 0, false);
    }
    const BlockNumber column = at(source.waveSplit);
    split->setIntValue(source.keyLow, psid::SplitWaveSplitsKeyLow, column, 0, false);
    split->setIntValue(source.keyHigh, psid::SplitWaveSplitsKeyHigh, column, 0, false);
    split->setIntValue(source.ampOffset, psid::SplitWaveSplitsAmpOffset, column, 0, false);
    split->setIntValue(firstWave + source.waveIndex, psid::SplitWaveSplitsWaveNumber, column, 0,
                       false);
    d.appendWaveParamSet(source, firstWave, source.waveIndex);
  }
}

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

void MelodyToneOps::resolvePsNumbers(TimbreEditDelegate &d) {
  PS::refreshCategoryInfo(PS::TONE);
  d.readTonePsNumber();
  const quint32 firstMelody = quint32(TimbreEditDelegate::firstUserNumber(PS::MELODY));
  const quint32 firstSplit = quint32(TimbreEditDelegate::firstUserNumber(PS::SPLIT));
  const quint32 firstWave = quint32(TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM));

  QVector<quint16> melodies;
  for (quint16 tone : d.keyboardNumbers(PS::TONE)) {
    bool ok = false;
    quint32 v = quint32(TimbreEditDelegate::readKeyboard(PS::TONE, psid::ToneKeyOnTimbreNum, 0,
                                                         BlockNumber(), tone, &ok));
    if (!ok)
      v = firstMelody;
    if (v >= firstMelody)
      melodies << quint16(v);
  }
  d.keyboardNumbers(PS::MELODY) = melodies;

  QVector<quint16> splits;
  for (quint16 melody : melodies) {
    for (int b = 0; b < Rows; ++b) {
      bool ok = false;
      quint32 v = quint32(TimbreEditDelegate::readKeyboard(PS::MELODY, psid::MelodySplitsNumber,
                                                           0, at(b), melody, &ok));
      if (!ok)
        v = firstSplit;
      if (v >= firstSplit)
        splits << quint16(v);
    }
  }
  d.keyboardNumbers(PS::SPLIT) = splits;

  QVector<quint16> waves;
  for (quint16 split : splits) {
    for (int b = 0; b < Columns; ++b) {
      bool ok = false;
      quint32 v = quint32(TimbreEditDelegate::readKeyboard(
          PS::SPLIT, psid::SplitWaveSplitsWaveNumber, 0, at(b), split, &ok));
      if (!ok)
        v = firstWave;
      if (v >= firstWave)
        waves << quint16(v);
    }
  }
  d.keyboardNumbers(PS::WAVEPARAM) = TimbreEditDelegate::sortedUniqueNumbers(waves);
  d.applyPsNumbers();
}

void MelodyToneOps::collectReferencedNumbers(TimbreEditDelegate &d, NumberMap &numbers) {
  const quint32 firstSplit = quint32(TimbreEditDelegate::firstUserNumber(PS::SPLIT));
  const quint32 firstWave = quint32(TimbreEditDelegate::firstUserNumber(PS::WAVEPARAM));
  std::vector<quint32> splits;
  for (const TimbreEditDelegate::SetPtr &melody : d.sets(PS::MELODY))
    for (int b = 0; b < Rows; ++b) {
      const quint32 v = quint32(melody->intValue(psid::MelodySplitsNumber, at(b), 0));
      if (v >= firstSplit)
        splits.push_back(v);
    }
  TimbreEditDelegate::buildNumberMap(numbers, splits, PS::SPLIT);
  std::vector<quint32> waves;
  for (const TimbreEditDelegate::SetPtr &split : d.sets(PS::SPLIT))
    for (int b = 0; b < Columns; ++b) {
      const quint32 v = quint32(split->intValue(psid::SplitWaveSplitsWaveNumber, at(b), 0));
      if (v >= firstWave)
        waves.push_back(v);
    }
  TimbreEditDelegate::buildNumberMap(numbers, waves, PS::WAVEPARAM);
}

void MelodyToneOps::sourcesFromParameterSets(TimbreEditDelegate &d, NumberMap &numbers,
                                             const QStringList &sourceNames) {
  d.m_sources.clear();
  const TimbreEditDelegate::SetPtr melody = d.setAt(PS::MELODY, 0);
  const std::map<quint32, int> &splits = TimbreEditDelegate::numbersOf(numbers, PS::SPLIT);
  for (int row = 0; row < Rows; ++row) {
    const BlockNumber b = at(row);
    const auto found = splits.find(quint32(melody->intValue(psid::MelodySplitsNumber, b, 0)));
    if (found == splits.end())
      continue;
    WaveSource source;
    source.splitSet = quint8(row);
    source.setKeyLow = quint8(melody->intValue(psid::MelodySplitsKeyLow, b, 0));
    source.setKeyHigh = quint8(melody->intValue(psid::MelodySplitsKeyHigh, b, 0));
    source.setVelocityLow = quint8(melody->intValue(psid::MelodySplitsVelocityLow, b, 0));
    source.setVelocityHigh = quint8(melody->intValue(psid::MelodySplitsVelocityHigh, b, 0));
    d.placementFromParameterSets(source, found->second, numbers);
  }
  for (WaveSource &source : d.m_sources) {
    const TimbreEditDelegate::SetPtr wave = d.setAt(PS::WAVEPARAM, source.waveIndex);
    source.originalKey = quint8(wave->intValue(psid::WaveParamOriginalKey, BlockNumber(), 0));
    source.cent = quint16(wave->intValue(psid::WaveParamPitchKeyCent, BlockNumber(), 0));
    source.sampleRate = wave->intValue(psid::WaveParamSamplingRate, BlockNumber(), 0);
  }
  d.readSourceList(sourceNames);
}

void MelodyToneOps::placementFromParameterSets(TimbreEditDelegate &d, WaveSource &source,
                                               int rank, NumberMap &numbers) {
  const TimbreEditDelegate::SetPtr split = d.setAt(PS::SPLIT, rank);
  const std::map<quint32, int> &waves = TimbreEditDelegate::numbersOf(numbers, PS::WAVEPARAM);
  for (int column = 0; column < Columns; ++column) {
    const BlockNumber b = at(column);
    const auto found =
        waves.find(quint32(split->intValue(psid::SplitWaveSplitsWaveNumber, b, 0)));
    if (found == waves.end())
      continue;
    source.waveSplit = quint8(column);
    source.keyLow = quint8(split->intValue(psid::SplitWaveSplitsKeyLow, b, 0));
    source.keyHigh = quint8(split->intValue(psid::SplitWaveSplitsKeyHigh, b, 0));
    source.ampOffset = quint8(split->intValue(psid::SplitWaveSplitsAmpOffset, b, 0));
    source.waveIndex = rankAsWaveIndex(found->second);
    d.m_sources.push_back(source);
  }
}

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

quint16 MelodyToneOps::blockIndexOf(TimbreEditDelegate &d, const Category &category,
                                    quint16 blockIndex) {
  if (category != PS::WAVEPARAM)
    return blockIndex;
  if (blockIndex >= d.m_sources.size())
    return 0xFFFF; // no such source: a position no keyboard list reaches
  const WaveSource &source = d.m_sources.at(blockIndex);
  return quint16(source.splitSet * Columns + source.waveSplit);
}

// ---------------------------------------------------------- the delegate

MelodyEditDelegate::MelodyEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer)
    : TimbreEditDelegate(0, std::move(writer)) {
  MelodyToneOps::resetToneAndMelody(*this);
  m_layout = std::make_shared<MelodyWaveLayout>();
}

MelodyEditDelegate::~MelodyEditDelegate() = default;

int MelodyEditDelegate::requiredMemorySize(const SourceList &sources) {
  return MelodyToneOps::requiredMemorySize(*this, sources);
}

void MelodyEditDelegate::resolvePsNumbers() { MelodyToneOps::resolvePsNumbers(*this); }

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
