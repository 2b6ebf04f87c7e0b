/*
 * Converts between a list of wave sources and the LAYERTONE, SPLIT and WAVEPARAM sets of a layered
 * tone. A source's splitSet is its layer and its waveSplit the position within that layer's SPLIT
 * set. Rebuilding packs the layers in use into consecutive SPLIT sets through m_layerOrdinals and
 * marks the others silent. Reading back needs the maps from collectReferencedNumbers first; it
 * then follows each layer to its SPLIT set and each position there to a wave. resolvePsNumbers
 * walks the same chain with numbers read from the keyboard.
 */
#include "ted/data/tessellayereditdelegate.h"

#include "ted/data/psdatacontainer.h"
#include "ted/data/psstructcodec.h"
#include "ted/data/waveplacementlayout.h"

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

namespace {
// Wave splits read from each SPLIT set, and the stride between layers in blockIndexOf.
constexpr int Positions = 16;
BlockNumber at(int block) { return BlockNumber{quint16(block)}; }
} // namespace

TesselLayerEditDelegate::TesselLayerEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer)
    : TimbreEditDelegate(2, std::move(writer)) {
  // A virtual call in a constructor runs the version of the class being constructed, here this
  // one, even if a further subclass overrides it.
  resetParameterSets();
  m_layout = std::make_shared<TesselLayerWaveLayout>();
}

TesselLayerEditDelegate::~TesselLayerEditDelegate() { m_layerOrdinals.clear(); }

void TesselLayerEditDelegate::resetParameterSets() {
  appendToneSet(firstUserNumber(PS::LAYERTONE), 5);
  appendSet(PS::LAYERTONE, 0, readTemplate(PS::LAYERTONE));
}

// The ordinals must be complete before the SPLIT sets are made, since their count decides how many
// sets there are and their values decide which layer gets which set.
void TesselLayerEditDelegate::rebuildParameterSets() {
  m_layerOrdinals.clear();
  // This pass only collects the distinct layers; the zeros are placeholders until the next loop
  // numbers them.
  for (const WaveSource &source : m_sources)
    m_layerOrdinals[source.splitSet] = 0;
  int ordinal = 0;
  // Numbering leaves no gaps: if only layers 0 and 3 are used, they share out ordinals 0 and 1 and
  // two SPLIT sets suffice.
  for (auto &layer : m_layerOrdinals)
    layer.second = ordinal++;

  sets(PS::SPLIT).clear();
  const QByteArray splitImage = readTemplate(PS::SPLIT);
  for (int i = 0; i < ordinal; ++i)
    appendSet(PS::SPLIT, i, splitImage);
  sets(PS::WAVEPARAM).clear();

  // The source loop writes only layers that have a source. Without this reset a layer that has
  // lost its last source would keep the split number of an earlier rebuild.
  for (const SetPtr &layerTone : sets(PS::LAYERTONE))
    for (int layer = 0; layer < Layers; ++layer)
      layerTone->setIntValue(SilentSplitNumber, psid::LayerToneOscSplitNumber, at(layer), 0,
                             false);

  const int firstSplit = firstUserNumber(PS::SPLIT);
  const int firstWave = firstUserNumber(PS::WAVEPARAM);
  for (const WaveSource &source : m_sources) {
    // The lookup cannot fail, because the map was filled from these same sources.
    const int position = m_layerOrdinals.at(source.splitSet);
    // The layer chooses the entry to write, the ordinal the number written: layer 3 with ordinal 1
    // refers to firstSplit + 1, the SPLIT set at position 1.
    for (const SetPtr &layerTone : sets(PS::LAYERTONE))
      layerTone->setIntValue(firstSplit + position, psid::LayerToneOscSplitNumber,
                             at(source.splitSet), 0, false);
    const SetPtr split = sets(PS::SPLIT).at(position);
    const BlockNumber b = at(source.waveSplit);
    split->setIntValue(source.keyLow, psid::SplitWaveSplitsKeyLow, b, 0, false);
    split->setIntValue(source.keyHigh, psid::SplitWaveSplitsKeyHigh, b, 0, false);
    split->setIntValue(source.ampOffset, psid::SplitWaveSplitsAmpOffset, b, 0, false);
    split->setIntValue(firstWave + source.waveIndex, psid::SplitWaveSplitsWaveNumber, b, 0,
                       false);
    appendWaveParamSet(source, firstWave, source.waveIndex);
  }
}

// An empty list needs 0 bytes, without even the TONE and LAYERTONE sizes.
int TesselLayerEditDelegate::requiredMemorySize(const SourceList &sources) {
  if (sources.empty())
    return 0;
  return psStructSize(PS::TONE) + psStructSize(PS::LAYERTONE) + validWaveBytes(sources) +
         waveCount(sources) *
             (psStructSize(PS::SPLIT) + psStructSize(PS::WAVEPARAM) + psStructSize(PS::WAVEDATA));
}

void TesselLayerEditDelegate::collectReferencedNumbers(NumberMap &numbers) {
  const quint32 firstSplit = quint32(firstUserNumber(PS::SPLIT));
  const quint32 firstWave = quint32(firstUserNumber(PS::WAVEPARAM));
  std::vector<quint32> splits;
  for (const SetPtr &layerTone : sets(PS::LAYERTONE))
    for (int layer = 0; layer < Layers; ++layer) {
      // Numbers below the first user number do not enter the map, so sourcesFromParameterSets
      // later finds no entry for such a layer and passes over it.
      const quint32 v = quint32(layerTone->intValue(psid::LayerToneOscSplitNumber, at(layer), 0));
      if (v >= firstSplit)
        splits.push_back(v);
    }
  buildNumberMap(numbers, splits, PS::SPLIT);
  std::vector<quint32> waves;
  // Every SPLIT set held is searched, whether or not a layer refers to it.
  for (const SetPtr &split : sets(PS::SPLIT))
    for (int p = 0; p < Positions; ++p) {
      const quint32 v = quint32(split->intValue(psid::SplitWaveSplitsWaveNumber, at(p), 0));
      if (v >= firstWave)
        waves.push_back(v);
    }
  buildNumberMap(numbers, waves, PS::WAVEPARAM);
}

// Works in two passes: the first places the waves of each layer, the second fills in the values
// stored per wave. Expects a LAYERTONE set at position 0.
void TesselLayerEditDelegate::sourcesFromParameterSets(NumberMap &numbers,
                                                       const QStringList &sourceNames) {
  m_sources.clear();
  const std::map<quint32, int> &splits = numbersOf(numbers, PS::SPLIT);
  const SetPtr layerTone = setAt(PS::LAYERTONE, 0);
  for (int layer = 0; layer < Layers; ++layer) {
    const BlockNumber b = at(layer);
    const quint32 s = quint32(layerTone->intValue(psid::LayerToneOscSplitNumber, b, 0));
    // A silent layer is skipped before the lookup, so it gives no source whatever the map holds.
    if (s == quint32(SilentSplitNumber))
      continue;
    const auto found = splits.find(s);
    if (found == splits.end())
      continue;
    WaveSource source;
    source.splitSet = quint8(layer);
    source.setKeyLow = quint8(layerTone->intValue(psid::LayerToneOscKeyLow, b, 0));
    source.setKeyHigh = quint8(layerTone->intValue(psid::LayerToneOscKeyHigh, b, 0));
    source.setVelocityLow = quint8(layerTone->intValue(psid::LayerToneOscVelocityLow, b, 0));
    source.setVelocityHigh = quint8(layerTone->intValue(psid::LayerToneOscVelocityHigh, b, 0));
    // The source carries the layer's ranges so far; the call adds one entry to m_sources for each
    // known wave in the SPLIT set.
    placementFromParameterSets(source, found->second, numbers);
  }
  for (WaveSource &source : m_sources) {
    // waveIndex is the rank from the number map and serves as the position of the WAVEPARAM set.
    // Sources sharing a wave therefore read the same set.
    const SetPtr wave = setAt(PS::WAVEPARAM, source.waveIndex);
    source.originalKey = quint8(wave->intValue(psid::WaveParamOriginalKey, BlockNumber(), 0));
    source.cent = quint16(wave->intValue(psid::WaveParamPitchKeyCent, BlockNumber(), 0));
    source.sampleRate = wave->intValue(psid::WaveParamSamplingRate, BlockNumber(), 0);
  }
  readSourceList(sourceNames);
}

// The same source object is reused for each position: its column fields are overwritten and a copy
// is appended. A layer with three known waves gives three sources with equal layer ranges.
void TesselLayerEditDelegate::placementFromParameterSets(WaveSource &source, const int &rank,
                                                         NumberMap &numbers) {
  const SetPtr split = setAt(PS::SPLIT, rank);
  const std::map<quint32, int> &waves = numbersOf(numbers, PS::WAVEPARAM);
  for (int p = 0; p < Positions; ++p) {
    const BlockNumber b = at(p);
    const auto found = waves.find(quint32(split->intValue(psid::SplitWaveSplitsWaveNumber, b, 0)));
    if (found == waves.end())
      continue;
    // waveIndex has 8 bits, so rank 256 would wrap round to 0 and name the wrong wave. The
    // exception leaves the sources placed so far in m_sources.
    if (found->second > 255)
      throw ToneFileInconsistent("more waves than a tone can hold");
    source.waveSplit = quint8(p);
    source.keyLow = quint8(split->intValue(psid::SplitWaveSplitsKeyLow, b, 0));
    source.keyHigh = quint8(split->intValue(psid::SplitWaveSplitsKeyHigh, b, 0));
    source.ampOffset = quint8(split->intValue(psid::SplitWaveSplitsAmpOffset, b, 0));
    source.waveIndex = quint8(found->second);
    m_sources.push_back(source);
  }
}

// Each level supplies the numbers for the next, so tones, layer tones, splits and waves must be
// resolved in this order.
void TesselLayerEditDelegate::resolvePsNumbers() {
  PS::refreshCategoryInfo(PS::TONE);
  readTonePsNumber();
  const quint32 firstLayerTone = quint32(firstUserNumber(PS::LAYERTONE));
  const quint32 firstSplit = quint32(firstUserNumber(PS::SPLIT));
  const quint32 firstWave = quint32(firstUserNumber(PS::WAVEPARAM));

  QVector<quint16> layerTones;
  for (quint16 tone : keyboardNumbers(PS::TONE)) {
    bool ok = false;
    quint32 v =
        quint32(readKeyboard(PS::TONE, psid::ToneKeyOnTimbreNum, 0, BlockNumber(), tone, &ok));
    // A failed read counts as the first user number, so the chain can go on without an answer from
    // the keyboard.
    if (!ok)
      v = firstLayerTone;
    // Lower numbers are not user sets and are left out.
    if (v >= firstLayerTone)
      layerTones << quint16(v);
  }
  keyboardNumbers(PS::LAYERTONE) = layerTones;

  QVector<quint16> splits;
  for (quint16 layerTone : layerTones)
    for (int layer = 0; layer < Layers; ++layer) {
      bool ok = false;
      quint32 v = quint32(readKeyboard(PS::LAYERTONE, psid::LayerToneOscSplitNumber, 0, at(layer),
                                       layerTone, &ok));
      // If all reads for a layer tone fail, each layer adds firstSplit once. Removing duplicates
      // below reduces these to a single entry.
      if (!ok)
        v = firstSplit;
      if (v >= firstSplit)
        splits << quint16(v);
    }
  splits = sortedUniqueNumbers(splits);
  keyboardNumbers(PS::SPLIT) = splits;

  QVector<quint16> waves;
  for (quint16 split : splits)
    for (int p = 0; p < Positions; ++p) {
      bool ok = false;
      quint32 v = quint32(
          readKeyboard(PS::SPLIT, psid::SplitWaveSplitsWaveNumber, 0, at(p), split, &ok));
      // Same fallback as for the splits: 16 failed positions add 16 equal numbers, and one
      // remains.
      if (!ok)
        v = firstWave;
      if (v >= firstWave)
        waves << quint16(v);
    }
  keyboardNumbers(PS::WAVEPARAM) = sortedUniqueNumbers(waves);
  // Must follow the last list, since the numbers of all levels are in place only now.
  applyPsNumbers();
}

QString TesselLayerEditDelegate::templatePath(const Category &category) {
  switch (category) {
  case PS::LAYERTONE:
    return QStringLiteral(":/bintemp/TesselLayer.bin");
  case PS::SPLIT:
    return QStringLiteral(":/bintemp/Split.bin");
  case PS::TONE:
    return QStringLiteral(":/bintemp/Tone.bin");
  default:
    return QString();
  }
}

quint16 TesselLayerEditDelegate::blockIndexOf(const Category &category, quint16 blockIndex) {
  if (category != PS::WAVEPARAM)
    return blockIndex;
  if (blockIndex >= m_sources.size())
    return 0xFFFF; // no such source: a position no keyboard list reaches
  const WaveSource &source = m_sources.at(blockIndex);
  // Layer 3, position 5 gives 16 * 3 + 5 = 53.
  return quint16(Positions * source.splitSet + source.waveSplit);
}

// TONE changes take the base class's path and LAYERTONE changes are written directly. Changes in
// other categories, such as SPLIT, are not sent from here.
void TesselLayerEditDelegate::sendParameter(const Category &category, int value, quint16 id,
                                            const BlockNumber &blocks, quint8 itemIndex) {
  if (category == PS::TONE)
    TimbreEditDelegate::sendParameter(category, value, id, blocks, itemIndex);
  else if (category == PS::LAYERTONE)
    writeKeyboard(PS::LAYERTONE, id, value, itemIndex, blocks);
}

} // namespace data
} // namespace ted
} // namespace kiv
