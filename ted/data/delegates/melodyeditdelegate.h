#pragma once
// The timbre delegate of a mono melody tone: velocity rows (MELODY split
// entries) of columns (SPLIT wave splits) of waves (WAVEPARAM sets).

#include "ted/data/delegates/timbreeditdelegate.h"

namespace kiv {
namespace ted {
namespace data {

// What the mono and the stereo melody delegate do alike: the TONE and
// MELODY sets, the SPLIT and WAVEPARAM sets of the placed sources, the
// memory formula, the keyboard's numbers and reading a melody file back.
class MelodyToneDelegate : public TimbreEditDelegate {
  Q_OBJECT
public:
  ~MelodyToneDelegate() override;

  int requiredMemorySize(const SourceList &sources) override;
  void resolvePsNumbers() override;
  // The TONE set naming the first user MELODY set, and the MELODY template.
  void resetParameterSets() override;
  void collectReferencedNumbers(NumberMap &numbers) override;
  // Rows, columns, wave values and source lines of a loaded melody.
  void sourcesFromParameterSets(NumberMap &numbers, const QStringList &sourceNames) override;
  void placementFromParameterSets(WaveSource &source, const int &rank,
                                  NumberMap &numbers) override;
  QString templatePath(const Category &category) override;
  quint16 blockIndexOf(const Category &category, quint16 blockIndex) override;

protected:
  explicit MelodyToneDelegate(std::shared_ptr<UserWaveToneGenerator> writer);
  // Rebuilds SPLIT and WAVEPARAM from the stored sources; with `stereoPan`
  // a left row gets pan 0 and a right row pan 127.
  void rebuildMelodySets(bool stereoPan);
};

class MelodyEditDelegate : public MelodyToneDelegate {
  Q_OBJECT
public:
  explicit MelodyEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer);
  ~MelodyEditDelegate() override;

  void rebuildParameterSets() override;
};

} // namespace data
} // namespace ted
} // namespace kiv
