#pragma once
// The timbre delegate of a stereo melody tone: a melody whose velocity rows
// come in left and right halves (pan 0 and 127), whose level offset, original
// key and cent edits are mirrored from a left row to its right row, and whose
// waves are exported as two-channel WAV files.

#include "ted/data/delegates/melodyeditdelegate.h"

#include <QPair>
#include <QSet>

namespace kiv {
namespace ted {
namespace data {

// A melody tone of its own kind beside the mono one (not a mono delegate):
// both share MelodyToneDelegate.
class StereoMelodyEditDelegate : public MelodyToneDelegate {
  Q_OBJECT
public:
  explicit StereoMelodyEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer);
  ~StereoMelodyEditDelegate() override;

  // (category, item id) pairs whose edits the right half follows.
  static const QSet<QPair<int, int>> &stereoMirroredItems();

  void setParameter(int value, const Category &category, quint16 blockIndex, quint16 psid,
                    const BlockNumber &blocks, quint8 itemIndex) override;
  using TimbreEditDelegate::setParameter;
  void rebuildParameterSets() override;
  // Of the editor's placed (displayed) samples: the melody's sum over the
  // list the layout arranges from them, both channels and both halves.
  int requiredMemorySize(const SourceList &sources) override;
  // The melody's sets with MELODY_DCO_NUMBER 1.
  void resetParameterSets() override;
  // The melody's sources, then the left and right records paired again.
  void sourcesFromParameterSets(NumberMap &numbers, const QStringList &sourceNames) override;
  void exportWaves(const FileEntryList &entries) override;

protected:
  void checkLoadedTone(const FileEntryList &entries, const QStringList &sourceNames) override;
};

} // namespace data
} // namespace ted
} // namespace kiv
