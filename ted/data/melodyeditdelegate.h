#pragma once
// The timbre delegate of a mono melody tone: velocity rows (MELODY split
// entries) of columns (SPLIT wave splits) of waves (WAVEPARAM sets).

#include "ted/data/timbreeditdelegate.h"

namespace kiv {
namespace ted {
namespace data {

// The melody operations shared by the mono and the stereo melody delegate.
class MelodyToneOps {
public:
  using Category = TimbreEditDelegate::Category;
  using NumberMap = TimbreEditDelegate::NumberMap;
  using SourceList = TimbreEditDelegate::SourceList;

  static void resetToneAndMelody(TimbreEditDelegate &d);
  // Rebuilds SPLIT and WAVEPARAM from the stored sources; with `stereoPan`
  // a left row gets pan 0 and a right row pan 127.
  static void rebuild(TimbreEditDelegate &d, bool stereoPan);
  static int requiredMemorySize(TimbreEditDelegate &d, const SourceList &sources);
  static void resolvePsNumbers(TimbreEditDelegate &d);
  static void collectReferencedNumbers(TimbreEditDelegate &d, NumberMap &numbers);
  // Steps 1 to 5 of reading the sources back (rows, columns, wave values,
  // source lines).
  static void sourcesFromParameterSets(TimbreEditDelegate &d, NumberMap &numbers,
                                       const QStringList &sourceNames);
  static void placementFromParameterSets(TimbreEditDelegate &d, WaveSource &source, int rank,
                                         NumberMap &numbers);
  static QString templatePath(const Category &category);
  static quint16 blockIndexOf(TimbreEditDelegate &d, const Category &category,
                              quint16 blockIndex);
};

class MelodyEditDelegate : public TimbreEditDelegate {
  Q_OBJECT
public:
  explicit MelodyEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer);
  ~MelodyEditDelegate() override;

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
};

} // namespace data
} // namespace ted
} // namespace kiv
