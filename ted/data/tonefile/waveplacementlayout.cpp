/*
 * Turns placed samples into the records kept for a tone, and back. The base rule only sorts by
 * wave index, while the drum and stereo rules renumber waves first. The stereo rule also splits
 * mono and two-channel samples into left and right records. Its two directions share one
 * convention: right rows start where left rows end, so sources can tell the channels apart by row
 * alone.
 */
#include "ted/data/tonefile/waveplacementlayout.h"

#include "ted/data/tonefile/wavefileinfo.h"

#include <algorithm>
#include <map>

namespace kiv {
namespace ted {
namespace data {

// Pure virtual in the class, yet a body is needed because every derived destructor calls it.
WavePlacementLayout::~WavePlacementLayout() = default;
MelodyWaveLayout::~MelodyWaveLayout() = default;
TesselLayerWaveLayout::~TesselLayerWaveLayout() = default;
DrumWaveLayout::~DrumWaveLayout() = default;
StereoMelodyWaveLayout::~StereoMelodyWaveLayout() = default;

void WavePlacementLayout::sortByWaveIndex(std::vector<WaveSource> &list) {
  // Stable for any length, so equal wave indexes always keep their order.
  std::stable_sort(list.begin(), list.end(), [](const WaveSource &a, const WaveSource &b) {
    return a.waveIndex < b.waveIndex;
  });
}

std::vector<WaveSource> WavePlacementLayout::arrange(const std::vector<WaveSource> &placed) const {
  std::vector<WaveSource> out = placed;
  sortByWaveIndex(out);
  return out;
}

std::vector<WaveSource> WavePlacementLayout::sources(const std::vector<WaveSource> &arranged) const {
  return arranged;
}

std::vector<WaveSource> DrumWaveLayout::arrange(const std::vector<WaveSource> &placed) const {
  std::vector<WaveSource> out = placed;
  quint8 next = 0;
  for (WaveSource &s : out)
    s.waveIndex = next++;
  sortByWaveIndex(out);
  return out;
}

std::vector<WaveSource> StereoMelodyWaveLayout::arrange(const std::vector<WaveSource> &placed) const {
  std::vector<WaveSource> out;
  if (placed.empty())
    return out;
  quint8 maxRow = 0, maxWave = 0;
  for (const WaveSource &q : placed) {
    maxRow = std::max(maxRow, q.splitSet);
    maxWave = std::max(maxWave, q.waveIndex);
  }
  // Rows 0 and 1 in use give rows = 2, so right records move to rows 2 and 3.
  const quint8 rows = quint8(maxRow + 1);
  quint8 next = quint8(maxWave + 1);
  std::map<quint8, quint8> rightWave;

  for (const WaveSource &q : placed) {
    const int channels = WaveFileInfo(q.path()).channels();
    if (channels == 1) {
      // A mono file has one signal, so both records share the wave index and each names it as its
      // own pair.
      WaveSource l = q;
      l.channelSelector = WaveFileInfo::Left;
      l.pairIndex = q.waveIndex;
      WaveSource r = q;
      r.channelSelector = WaveFileInfo::Right;
      r.pairIndex = q.waveIndex;
      r.splitSet = quint8(q.splitSet + rows);
      out.push_back(l);
      out.push_back(r);
    } else if (channels == 2) {
      quint8 rw;
      const auto it = rightWave.find(q.waveIndex);
      if (it != rightWave.end()) {
        rw = it->second;
      } else {
        // Records sharing a stereo wave must share its right wave too, so a new index is taken
        // only on first sight. With waves 0 to 3 placed, the first right wave is 4.
        rw = next++;
        rightWave[q.waveIndex] = rw;
      }
      WaveSource l = q;
      l.channelSelector = WaveFileInfo::Left;
      l.pairIndex = rw;
      WaveSource r = q;
      r.waveIndex = rw;
      r.pairIndex = q.waveIndex;
      r.channelSelector = WaveFileInfo::Right;
      r.splitSet = quint8(q.splitSet + rows);
      out.push_back(l);
      out.push_back(r);
    }
  }
  sortByWaveIndex(out);
  return out;
}

std::vector<WaveSource> StereoMelodyWaveLayout::sources(const std::vector<WaveSource> &arranged) const {
  std::vector<WaveSource> out;
  if (arranged.empty())
    return out;
  quint8 m = 0;
  for (const WaveSource &s : arranged)
    m = std::max(m, s.splitSet);
  // Undoes the row shift: a highest row of 3 gives half = 2, keeping rows 0 and 1.
  const int half = quint8(m + 1) / 2;
  for (const WaveSource &s : arranged)
    if (s.splitSet < half)
      out.push_back(s);
  sortByWaveIndex(out);
  return out;
}

} // namespace data
} // namespace ted
} // namespace kiv
