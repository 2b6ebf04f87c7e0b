/*
 * Supplies the names and values of a TONE set's timbre numbers, which depend on the timbre type
 * chosen in the same set. loadNameLists builds the lists of each type's category once, and update
 * then only switches the current category from the stored type text. names, values and
 * isPlaceholder all answer for that category, so update has to run before them when the type may
 * have changed.
 */
#include "ted/gui/tone/toneparameternamedelegate.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pslist.h"
#include "ted/data/container/timbretypes.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::data::PsList;

namespace {
constexpr int KeyOnTimbreTypeItem = 1;
constexpr int KeyOffTimbreTypeItem = 19;
} // namespace

// Built on the first call and kept, so the reference stays valid. Other code here calls first() on
// it, which needs at least one entry.
const QList<TimbreTypeEntry> &timbreTypeList() {
  static const QList<TimbreTypeEntry> list = [] {
    QList<TimbreTypeEntry> entries;
    for (const kiv::ted::data::TimbreType &type : kiv::ted::data::timbreTypes())
      entries.append({type.category, PS::categoryInfo(type.category).name, type.value});
    return entries;
  }();
  return list;
}

ToneParameterNameDelegate::~ToneParameterNameDelegate() = default;

// Before loadNameLists the hash is empty and this gives an empty list.
QStringList ToneParameterNameDelegate::names() const {
  return m_namesByCategory.value(m_currentCategory);
}

QList<int> ToneParameterNameDelegate::values() const {
  return m_valuesByCategory.value(m_currentCategory);
}

void ToneParameterNameDelegate::update(kiv::ted::data::PsDataContainer *,
                                       const kiv::lorb::sysex::BlockNumber &, int) {}

// With 3 preset-list names and 2 preset sets the stored pair is (3, 2): positions 3 and 4 are
// generated, and 5 goes to the base class. An unknown category gives (0, 0), which matches
// nothing.
bool ToneParameterNameDelegate::isPlaceholder(int position) const {
  const QPair<int, int> generated = m_generatedByCategory.value(m_currentCategory);
  if (position >= generated.first && position - generated.first < generated.second)
    return true;
  return Delegate::isPlaceholder(position);
}

QStringList ToneParameterNameDelegate::timbreNames(int category, QPair<int, int> *generated) {
  QStringList names = PsList::presetList(category).names;
  const PS::CategoryInfo &info = PS::categoryInfo(PS::Category(category));
  const int presets = info.count[PS::PRESET];
  // Must be taken before the loop appends, while the size still equals the first generated
  // position. A negative preset count is stored as 0, in line with the loop, which then adds
  // nothing.
  if (generated)
    *generated = {names.size(), qMax(presets, 0)};
  for (int i = 0; i < presets; ++i)
    names << QStringLiteral("%1PresetData%2").arg(info.name).arg(i);
  names << PsList::preset2List(category).names;
  return names;
}

// Also resets the selection to the first type, so an update is needed afterwards to follow the set
// again.
void ToneParameterNameDelegate::loadNameLists() {
  m_currentCategory = timbreTypeList().first().category;
  for (const TimbreTypeEntry &type : timbreTypeList()) {
    QPair<int, int> generated;
    const QStringList names = timbreNames(type.category, &generated);
    QList<int> values;
    values.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
      values << i;
    m_namesByCategory.insert(type.category, names);
    m_valuesByCategory.insert(type.category, values);
    m_generatedByCategory.insert(type.category, generated);
  }
}

// The argument must already be in lower case, as only the category name is lowered here. Text that
// matches no type selects the first one rather than keeping the previous choice.
void ToneParameterNameDelegate::selectCategory(const QString &lowerTypeName) {
  for (const TimbreTypeEntry &type : timbreTypeList()) {
    if (PS::categoryInfo(PS::Category(type.category)).name.toLower() == lowerTypeName) {
      m_currentCategory = type.category;
      return;
    }
  }
  m_currentCategory = timbreTypeList().first().category;
}

// Without a container the last selected category stays in force.
void ToneParameterNameDelegate::updateFromTypeItem(kiv::ted::data::PsDataContainer *container,
                                                   int typeItem) {
  if (container)
    selectCategory(container->value(typeItem, {}, 0).toLower());
}

void KeyOnToneParameterNameDelegate::update(kiv::ted::data::PsDataContainer *container,
                                            const kiv::lorb::sysex::BlockNumber &, int) {
  updateFromTypeItem(container, KeyOnTimbreTypeItem);
}

void KeyOffToneParameterNameDelegate::update(kiv::ted::data::PsDataContainer *container,
                                             const kiv::lorb::sysex::BlockNumber &, int) {
  updateFromTypeItem(container, KeyOffTimbreTypeItem);
}

} // namespace gui
} // namespace ted
} // namespace kiv
