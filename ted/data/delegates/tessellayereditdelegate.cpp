/*
 * Builds, measures and reads back a layered tone, in which each layer of the LAYERTONE set names a
 * SPLIT set whose 16 positions name WAVEPARAM sets. Unlike a melody row, a layer does not give its
 * own index to its SPLIT set: m_layerOrdinals maps the layers in use to consecutive positions, and
 * the other layers name SilentSplitNumber. rebuildParameterSets renews that map and the sets
 * together from m_sources. Loading and resolving follow the same links from layer to split to
 * wave.
 */
#include "ted/data/delegates/tessellayereditdelegate.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/tonefile/waveplacementlayout.h"

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

namespace {
// The wave splits of one SPLIT set, scanned in full when wave numbers are gathered.
constexpr int Positions = 16;
} // namespace

TesselLayerEditDelegate::TesselLayerEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer)
    : TimbreEditDelegate(2, std::move(writer)) {
  // Runs this class's own version, since a constructor's virtual calls stop at the class being
  // built.
  resetParameterSets();
  m_layout = std::make_shared<TesselLayerWaveLayout>();
}

TesselLayerEditDelegate::~TesselLayerEditDelegate() { m_layerOrdinals.clear(); }

void TesselLayerEditDelegate::resetParameterSets() {
  // The 5 is the timbre type given to the TONE set, which names the first user LAYERTONE set.
  appendToneSet(firstUserNumber(PS::LAYERTONE), 5, true);
  appendSet(PS::LAYERTONE, 0, readTemplate(PS::LAYERTONE));
}

void TesselLayerEditDelegate::rebuildParameterSets() {
  // Clearing first drops layers that no longer have a sample. The first loop then merely collects
  // the layers, so several sources on one layer make one entry.
  m_layerOrdinals.clear();
  for (const WaveSource &source : m_sources)
    m_layerOrdinals[source.splitSet] = 0;
  // Numbers are given once the layers are known, which leaves no gaps: sources on layers 2 and 5
  // need two SPLIT sets, at positions 0 and 1.
  int ordinal = 0;
  for (auto &layer : m_layerOrdinals)
    layer.second = ordinal++;

  sets(PS::SPLIT).clear();
  const QByteArray splitImage = readTemplate(PS::SPLIT);
  for (int i = 0; i < ordinal; ++i)
    appendSet(PS::SPLIT, i, splitImage);
  sets(PS::WAVEPARAM).clear();

  // Silences the layers before the used ones are filled in below. Without this, a layer that lost
  // its last sample would still name a SPLIT set, perhaps one that now belongs to another layer.
  for (const SetPtr &layerTone : sets(PS::LAYERTONE))
    for (int layer = 0; layer < Layers; ++layer)
      layerTone->setIntValue(SilentSplitNumber, psid::LayerToneOscSplitNumber, blockOf(layer), 0,
                             false);

  const int firstSplit = firstUserNumber(PS::SPLIT);
  const int firstWave = firstUserNumber(PS::WAVEPARAM);
  for (const WaveSource &source : m_sources) {
    // The ordinal picks the SPLIT set and its number, while splitSet stays the block of the layer.
    // If layer 5 has ordinal 1, block 5 gets firstSplit + 1 and the wave goes into SPLIT set 1.
    const int position = m_layerOrdinals.at(source.splitSet);
    for (const SetPtr &layerTone : sets(PS::LAYERTONE))
      layerTone->setIntValue(firstSplit + position, psid::LayerToneOscSplitNumber,
                             blockOf(source.splitSet), 0, false);
    writeWaveSplit(sets(PS::SPLIT).at(position), source, firstWave);
    appendWaveParamSet(source, firstWave, source.waveIndex);
  }
}

int TesselLayerEditDelegate::requiredMemorySize(const SourceList &sources) {
  if (sources.empty())
    return 0;
  // A SPLIT structure is charged for each counted wave, along with its WAVEPARAM and WAVEDATA
  // structures; the sample bytes are added separately.
  return psStructSize(PS::TONE) + psStructSize(PS::LAYERTONE) + validWaveBytes(sources) +
         waveCount(sources) *
             (psStructSize(PS::SPLIT) + psStructSize(PS::WAVEPARAM) + psStructSize(PS::WAVEDATA));
}

void TesselLayerEditDelegate::collectReferencedNumbers(NumberMap &numbers) {
  // Reads the split number of each layer, then the wave number of each split position, and leaves
  // a map for both categories.
  std::vector<quint32> splits = referencedNumbers(PS::LAYERTONE, psid::LayerToneOscSplitNumber,
                                                  blockRange(Layers), PS::SPLIT);
  buildNumberMap(numbers, splits, PS::SPLIT);
  std::vector<quint32> waves = referencedNumbers(PS::SPLIT, psid::SplitWaveSplitsWaveNumber,
                                                 blockRange(Positions), PS::WAVEPARAM);
  buildNumberMap(numbers, waves, PS::WAVEPARAM);
}

void TesselLayerEditDelegate::sourcesFromParameterSets(NumberMap &numbers,
                                                       const QStringList &sourceNames) {
  // Passes SilentSplitNumber along as well, the number rebuildParameterSets gives to layers
  // without a sample. The five ids go in the order number, key low, key high, velocity low,
  // velocity high.
  sourcesFromRows(Layers,
                  {psid::LayerToneOscSplitNumber, psid::LayerToneOscKeyLow,
                   psid::LayerToneOscKeyHigh, psid::LayerToneOscVelocityLow,
                   psid::LayerToneOscVelocityHigh},
                  numbers, sourceNames, SilentSplitNumber);
}

void TesselLayerEditDelegate::placementFromParameterSets(WaveSource &source, const int &rank,
                                                         NumberMap &numbers) {
  placeWaveSplits(source, rank, numbers);
}

void TesselLayerEditDelegate::resolvePsNumbers() {
  resolveToneAndTimbreNumbers();
  // Several layers can name one SPLIT number, so the list is sorted and made unique before it
  // serves to look up the waves. The melody delegate keeps its split list in row order instead.
  const QVector<quint16> splits = sortedUniqueNumbers(
      followKeyboardNumbers(PS::LAYERTONE, psid::LayerToneOscSplitNumber,
                            keyboardNumbers(PS::LAYERTONE), blockRange(Layers), PS::SPLIT));
  keyboardNumbers(PS::SPLIT) = splits;
  keyboardNumbers(PS::WAVEPARAM) = sortedUniqueNumbers(followKeyboardNumbers(
      PS::SPLIT, psid::SplitWaveSplitsWaveNumber, splits, blockRange(Positions), PS::WAVEPARAM));
  // Comes last, when the numbers of the splits and waves are in place.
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
  return waveSplitPositionOf(category, blockIndex);
}

void TesselLayerEditDelegate::sendParameter(const Category &category, int value, quint16 id,
                                            const BlockNumber &blocks, quint8 itemIndex) {
  sendToneOrOwn(PS::LAYERTONE, category, value, id, blocks, itemIndex);
}

} // namespace data
} // namespace ted
} // namespace kiv
