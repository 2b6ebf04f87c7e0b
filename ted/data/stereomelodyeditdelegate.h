#pragma once
// The timbre delegate of a stereo melody tone: a melody whose velocity rows
// come in left and right halves (pan 0 and 127), whose level offset, original
// key and cent edits are mirrored from a left row to its right row, and whose
// waves are exported as two-channel WAV files.

#include "ted/data/timbreeditdelegate.h"

#include <QPair>
#include <QSet>

namespace kiv {
namespace ted {
namespace data {

class StereoMelodyEditDelegate : public TimbreEditDelegate {
  Q_OBJECT
public:
  explicit StereoMelodyEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer);
  ~StereoMelodyEditDelegate() override;

  // (category, item id) pairs whose edits the right half follows.
  static const QSet<QPair<int, int>> &stereoMirroredItems();

  void setParameter(int value, const Category &category, quint16 blockIndex, quint16 psid,
                    const BlockNumber &blocks, quint8 itemIndex) override;
  using TimbreEditDelegate::setParameter;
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
  void exportWaves(const FileEntryList &entries) override;

protected:
  void checkLoadedTone(const FileEntryList &entries, const QStringList &sourceNames) override;
};

} // namespace data
} // namespace ted
} // namespace kiv
