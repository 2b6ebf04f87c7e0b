/*
 * Fills in a sample record's file details, compares records, and reduces a list to one record per
 * wave. Changing the file through setPath keeps path and channel count in step.
 */
#include "ted/data/tonefile/wavesource.h"

#include "ted/data/tonefile/wavefileinfo.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace kiv {
namespace ted {
namespace data {

void WaveSource::setPath(const QString &path, const int &keepName) {
  filePath = path;
  if (keepName == 0)
    setNameFromFile(QFileInfo(path).baseName());
  channels = WaveFileInfo(path).channels();
}

void WaveSource::setNameFromFile(const QString &baseName) {
  // Exactly three digits must end the name: "Kick_001" becomes "Kick", but "Kick_0012" stays
  // whole. The greedy group strips one suffix only, so "A_001_002" gives "A_001".
  static const QRegularExpression numbered(QStringLiteral("\\A(.*)_\\d\\d\\d\\z"));
  const QRegularExpressionMatch m = numbered.match(baseName);
  displayName = m.hasMatch() ? m.captured(1) : baseName;
}

bool WaveSource::operator==(const WaveSource &o) const {
  return waveIndex == o.waveIndex && sampleRate == o.sampleRate && splitSet == o.splitSet &&
         setKeyLow == o.setKeyLow && setKeyHigh == o.setKeyHigh &&
         setVelocityLow == o.setVelocityLow && setVelocityHigh == o.setVelocityHigh &&
         waveSplit == o.waveSplit && keyLow == o.keyLow && keyHigh == o.keyHigh &&
         originalKey == o.originalKey && ampOffset == o.ampOffset && cent == o.cent &&
         drumKey == o.drumKey && channelSelector == o.channelSelector;
}

std::vector<WaveSource> oneSourcePerWave(const std::vector<WaveSource> &sources) {
  std::vector<WaveSource> sorted = sources;
  // The sort must come first, since std::unique drops only neighbouring duplicates, and it must be
  // stable so that the earliest source of each wave is the one that survives.
  std::stable_sort(sorted.begin(), sorted.end(), [](const WaveSource &a, const WaveSource &b) {
    return a.waveIndex < b.waveIndex;
  });
  sorted.erase(std::unique(sorted.begin(), sorted.end(),
                           [](const WaveSource &a, const WaveSource &b) {
                             return a.waveIndex == b.waveIndex;
                           }),
               sorted.end());
  return sorted;
}

} // namespace data
} // namespace ted
} // namespace kiv
