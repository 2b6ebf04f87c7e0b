#pragma once
// One row of the keyboard model's initialise-by-wave table: the split
// values (filter, pitch and the three envelopes) that suit the wave of one
// split number.  The table is the resource ":/<model folder>/InitByWave.csv",
// one line of 39 comma-separated integers per split number; it is read once
// per model folder.  No model compiles a table in, so a row is usually
// absent: isValid() is then false and the caller fills nothing.

#include <QByteArray>
#include <QList>

namespace kiv {
namespace ted {
namespace data {
class PsDataContainer;
}
namespace gui {

class InitByWaveTable {
public:
  // Row `index` of the current model's table (loaded on first use).
  explicit InitByWaveTable(int index);
  InitByWaveTable() = default;

  // The rows of a table text: an empty line ends the table; empty fields
  // are dropped; a line with fewer than 39 fields gives a row that is not
  // valid (row numbers stay line numbers).
  static QList<InitByWaveTable> parse(const QByteArray &text);

  bool isValid() const { return m_valid; }
  // Writes the row into a SPLIT parameter set (nothing sent).
  void fillSplit(kiv::ted::data::PsDataContainer *split) const;

  int cutoff = 0, resonance = 0, filterType = 0, pitchKey = 0, pitchCent = 0;
  QList<int> pitchEnvRates, pitchEnvLevels, filterEnvRates, filterEnvLevels, ampEnvRates,
      ampEnvLevels;

private:
  bool m_valid = false;
};

} // namespace gui
} // namespace ted
} // namespace kiv
