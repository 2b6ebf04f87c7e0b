#pragma once
// Value names of a DSP block's 7-bit parameter array.  Entry i of the array
// is the i-th 7-bit parameter of whatever algorithm the same parameter set
// holds, so its names, values and default depend on that algorithm and on
// the entry.  The delegate builds every (algorithm, entry) answer in advance
// from an algorithm list; update() picks the one of the container's current
// algorithm.  The DSP editor screen registers one in the item string table.

#include "ted/data/container/psitemstringtable.h"
#include "ted/data/dsp/dspalgorithmlist.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace gui {

class DspParameterDelegate : public kiv::ted::data::PsItemStringTable::Delegate {
public:
  using Key = QPair<QString, int>; // (algorithm display name, entry index)

  DspParameterDelegate() = default;
  ~DspParameterDelegate() override;

  QStringList names() const override;
  QList<int> values() const override;
  QList<QPair<int, int>> auxiliaryList() const override;
  void update(kiv::ted::data::PsDataContainer *container,
              const kiv::lorb::sysex::BlockNumber &blocks, int index) override;
  bool hasDefaultValue() const override { return true; }
  int defaultValue() const override;
  // Id of the algorithm item in the delegate's category (DSP_DSP_ALGORITHM).
  virtual int algorithmItemId() const { return 2; }

  // Builds the answers of every 7-bit parameter of every algorithm.
  void fill(const kiv::ted::data::DspAlgorithmList &list);

  QString currentAlgorithmName() const { return algorithmName; }
  int currentIndex() const { return parameterIndex; }

private:
  Key currentKey() const { return Key(algorithmName, parameterIndex); }

  QString algorithmName;
  int parameterIndex = 0;
  QHash<Key, QStringList> nameLists;
  QHash<Key, QList<int>> valueLists;
  QHash<Key, QList<QPair<int, int>>> auxiliaryLists;
  mutable QHash<Key, int> defaultValues;
};

// The same for the DSP block inside a tone (TONE_TONE_DSP_ALGORITHM).
class ToneDspParameterDelegate : public DspParameterDelegate {
public:
  int algorithmItemId() const override { return 78; }
};

} // namespace gui
} // namespace ted
} // namespace kiv
