#pragma once
// The timbre delegate of a Tessel Layer tone: six layers (LAYERTONE blocks),
// each layer with samples playing a SPLIT set of its own whose wave splits
// name the WAVEPARAM sets.  A layer without samples names SPLIT 778, which
// plays nothing.

#include "ted/data/delegates/timbreeditdelegate.h"

#include <map>

namespace kiv {
namespace ted {
namespace data {

class TesselLayerEditDelegate : public TimbreEditDelegate {
  Q_OBJECT
public:
  // The SPLIT number of a layer that plays nothing (a set of the keyboard's
  // own, below the first user SPLIT number).
  static constexpr int SilentSplitNumber = 778;
  static constexpr int Layers = 6;

  explicit TesselLayerEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer);
  ~TesselLayerEditDelegate() override;

  // layer -> position of its SPLIT set among the layers with sources.
  const std::map<quint8, int> &layerOrdinals() const { return m_layerOrdinals; }

  int requiredMemorySize(const SourceList &sources) override;
  void resolvePsNumbers() override;
  void rebuildParameterSets() override;
  void resetParameterSets() override;
  void collectReferencedNumbers(NumberMap &numbers) override;
  void sourcesFromParameterSets(NumberMap &numbers, const QStringList &sourceNames) override;
  void placementFromParameterSets(WaveSource &source, const int &rank,
                                  NumberMap &numbers) override;
  QString templatePath(const Category &category) override;
  quint16 blockIndexOf(const Category &category, quint16 blockIndex) override;
  void sendParameter(const Category &category, int value, quint16 psid,
                     const BlockNumber &blocks, quint8 itemIndex) override;

private:
  std::map<quint8, int> m_layerOrdinals;
};

} // namespace data
} // namespace ted
} // namespace kiv
