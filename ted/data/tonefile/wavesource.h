#pragma once
// The record of one sample placed on the wave map: which wave of the tone
// it supplies, where it sits, its pitch and level, the file and its name.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace kiv {
namespace ted {
namespace data {

struct WaveSource {
  quint8 waveIndex = 0;     // rank of the wave's WAVEPARAM set; equal indexes share a wave
  quint8 pairIndex = 0;     // stereo melody: waveIndex of the other channel
  qint32 sampleRate = 44100;
  quint8 splitSet = 0;      // velocity row (melody) or layer (Tessel Layer)
  quint8 setKeyLow = 0;
  quint8 setKeyHigh = 127;
  quint8 setVelocityLow = 0;
  quint8 setVelocityHigh = 127;
  quint8 waveSplit = 0;     // position 0-15 inside the SPLIT set
  quint8 keyLow = 0;
  quint8 keyHigh = 127;
  quint8 originalKey = 60;
  quint8 ampOffset = 128;
  quint16 cent = 0;
  quint8 drumKey = 0;       // drum tone: the key the wave sounds on
  qint32 channelSelector = 2; // 0 left, 1 right, 2 the mix of both
  qint32 channels = 1;      // channel count of the file
  QString filePath;
  QString displayName;

  QString path() const { return filePath; }
  QString name() const { return displayName; }
  // Sets the file; with keepName 0 the name is taken from the file's base
  // name.  The channel count is refreshed from the file either way.
  void setPath(const QString &path, const int &keepName);
  // The base name without a trailing "_" and three digits.
  void setNameFromFile(const QString &baseName);

  // Equal in every field but pairIndex, channels, path and name.
  bool operator==(const WaveSource &o) const;
  bool operator!=(const WaveSource &o) const { return !(*this == o); }
};

// One source per wave index, sorted by wave index; of several sources with
// the same index the first in the list is kept.
std::vector<WaveSource> oneSourcePerWave(const std::vector<WaveSource> &sources);

} // namespace data
} // namespace ted
} // namespace kiv
