#pragma once
// Per timbre kind, turns the editor's list of placed samples into the list
// the delegate keeps and the tone-file writer consumes (arrange), and back
// (sources).  Both operations return a new list and keep nothing.

#include "ted/data/tonefile/wavesource.h"

#include <vector>

namespace kiv {
namespace ted {
namespace data {

class WavePlacementLayout {
public:
  virtual ~WavePlacementLayout() = 0;
  // Base: a copy sorted by waveIndex, equal indexes keeping their order.
  virtual std::vector<WaveSource> arrange(const std::vector<WaveSource> &placed) const;
  // Base: a copy, unchanged.
  virtual std::vector<WaveSource> sources(const std::vector<WaveSource> &arranged) const;

protected:
  static void sortByWaveIndex(std::vector<WaveSource> &list);
};

class MelodyWaveLayout : public WavePlacementLayout {
public:
  ~MelodyWaveLayout() override;
};

class TesselLayerWaveLayout : public WavePlacementLayout {
public:
  ~TesselLayerWaveLayout() override;
};

// Every drum record becomes a wave of its own: wave indexes 0, 1, 2, ... in input order.
class DrumWaveLayout : public WavePlacementLayout {
public:
  ~DrumWaveLayout() override;
  std::vector<WaveSource> arrange(const std::vector<WaveSource> &placed) const override;
};

// Every sample gives a left-channel record on its own row and a
// right-channel record on the row after all left rows; a stereo file's
// right channel becomes a wave of its own.
class StereoMelodyWaveLayout : public WavePlacementLayout {
public:
  ~StereoMelodyWaveLayout() override;
  std::vector<WaveSource> arrange(const std::vector<WaveSource> &placed) const override;
  // The left-channel records only.
  std::vector<WaveSource> sources(const std::vector<WaveSource> &arranged) const override;
};

} // namespace data
} // namespace ted
} // namespace kiv
