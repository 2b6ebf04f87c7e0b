#pragma once
// The timbre types a TONE set keys on (and off) with, and the value names of
// its two timbre-number items.  A timbre number is the position of its name
// in the combined list of the type's category: the preset-list names, then
// one generated name per preset set, then the Preset2-list names.  The
// delegates answer the names of the type the last update found in the set.

#include "ted/data/container/psitemstringtable.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace gui {

struct TimbreTypeEntry {
  int category;     // the category the timbre number points into
  QString typeName; // the category's display name, shown in the type boxes
  int typeValue;    // the value stored in the TONE type items
};

// The six timbre types in the order of the type boxes; the first is the
// fallback.  Stored values are not in list order.
const QList<TimbreTypeEntry> &timbreTypeList();

class ToneParameterNameDelegate : public kiv::ted::data::PsItemStringTable::Delegate {
public:
  ~ToneParameterNameDelegate() override;

  QStringList names() const override;
  QList<int> values() const override;
  void update(kiv::ted::data::PsDataContainer *container,
              const kiv::lorb::sysex::BlockNumber &blocks, int index) override;
  // The generated names ("MelodyPresetData5") fill the list in for the
  // preset sets; their values move with the length of the preset list.
  bool isPlaceholder(int position) const override;

  // Fills the names of every timbre type's category and answers the first's.
  void loadNameLists();
  // Answers the names of the type whose display name, in lower case, is
  // `lowerTypeName`; the first type when none is.
  void selectCategory(const QString &lowerTypeName);
  int currentCategory() const { return m_currentCategory; }

  // The combined name list of one category; *generated (when given) is the
  // position of its first generated name and their count.
  static QStringList timbreNames(int category, QPair<int, int> *generated = nullptr);

protected:
  ToneParameterNameDelegate() = default;
  // Selects the category from the stored text of TONE type item `typeItem`.
  void updateFromTypeItem(kiv::ted::data::PsDataContainer *container, int typeItem);

private:
  int m_currentCategory = 0;
  QHash<int, QStringList> m_namesByCategory;
  QHash<int, QList<int>> m_valuesByCategory;
  QHash<int, QPair<int, int>> m_generatedByCategory; // first position, count
};

class KeyOnToneParameterNameDelegate : public ToneParameterNameDelegate {
public:
  void update(kiv::ted::data::PsDataContainer *container,
              const kiv::lorb::sysex::BlockNumber &blocks, int index) override;
};

class KeyOffToneParameterNameDelegate : public ToneParameterNameDelegate {
public:
  void update(kiv::ted::data::PsDataContainer *container,
              const kiv::lorb::sysex::BlockNumber &blocks, int index) override;
};

} // namespace gui
} // namespace ted
} // namespace kiv
