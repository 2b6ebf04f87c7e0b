/*
 * Translates between the numbers stored for an item and the names shown for them, using one shared
 * hash from (category, id) to a provider object. Registration goes through insert, which also
 * keeps a second set of the keys that still hold the built-in lists. Lookups fetch the provider
 * through find and fall back to an empty or zero result when there is none. toValue and toName are
 * the two directions, and toStoredName combines them to accept just the names that survive a round
 * trip. The hash fills itself on first access, so registration and lookup may come in either
 * order.
 */
#include "ted/data/container/psitemstringtable.h"

#include "ted/data/container/textnumber.h"

#include "lb/source/midi/ps/ps.h"

#include <QSet>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {

using Table = QHash<PsItemStringTable::Key, PsItemStringTable::DelegatePtr>;

// The one table; built on first use with the fixed vocabulary in it (so no
// caller has to remember registerFixedLists), released at exit.  GUI
// thread only.
Table &table() {
  static Table t;
  static bool filled = false;
  if (!filled) {
    // Set before the call, because registerFixedLists comes back here through registerList and
    // insert; set afterwards, the recursion would not end.
    filled = true;
    PsItemStringTable::registerFixedLists();
  }
  return t;
}

// The keys whose delegate is still the fixed vocabulary's, and whether
// registerFixedLists is registering it.
QSet<PsItemStringTable::Key> &fixedKeys() {
  static QSet<PsItemStringTable::Key> keys;
  return keys;
}
bool registeringFixedLists = false;

} // namespace

// insert wraps a plain Delegate pointer, so the shared pointer deletes through this base and the
// destructor has to be virtual.
PsItemStringTable::Delegate::~Delegate() = default;

QList<QPair<int, int>> PsItemStringTable::Delegate::auxiliaryList() const {
  return {};
}

bool PsItemStringTable::Delegate::hasDefaultValue() const { return false; }

int PsItemStringTable::Delegate::defaultValue() const { return 0; }

QList<QPair<QString, int>> PsItemStringTable::Delegate::otherNames() const { return {}; }

// A position outside the list, such as -1, gives a null string from value() and so is no
// placeholder.
bool PsItemStringTable::Delegate::isPlaceholder(int position) const {
  const QString name = names().value(position);
  return name == QLatin1String("/ERROR") || name == QLatin1String("//NA");
}

PsItemStringTable::NormalDelegate::NormalDelegate(const QStringList &names,
                                                  const QList<int> &values)
    : names_(names), values_(values) {}

QStringList PsItemStringTable::NormalDelegate::names() const { return names_; }

QList<int> PsItemStringTable::NormalDelegate::values() const { return values_; }

void PsItemStringTable::NormalDelegate::update(
    PsDataContainer *, const kiv::lorb::sysex::BlockNumber &, int) {}

// Both lists are replaced together because they are paired by position. A name beyond the end of a
// non-empty values list has no value of its own.
void PsItemStringTable::NormalDelegate::setLists(const QStringList &names,
                                                 const QList<int> &values) {
  names_ = names;
  values_ = values;
}

// Gives a null pointer for an unknown key and adds no entry. The returned copy keeps the provider
// alive even if its key is replaced meanwhile.
PsItemStringTable::DelegatePtr PsItemStringTable::find(int category, int id) {
  return table().value(Key(category, id));
}

bool PsItemStringTable::contains(int category, int id) {
  return table().contains(Key(category, id));
}

bool PsItemStringTable::contains(const Key &key) {
  return table().contains(key);
}

// Each call starts a new reference count, so the same raw pointer must not be inserted twice, not
// even under two keys; it would be deleted twice.
void PsItemStringTable::insert(int category, int id, Delegate *delegate) {
  table().insert(Key(category, id), DelegatePtr(delegate));
  // Read after table() above, whose first use may run the whole built-in registration and leave
  // the flag false again. A caller's own list therefore ends up unmarked.
  if (registeringFixedLists)
    fixedKeys().insert(Key(category, id));
  else
    fixedKeys().remove(Key(category, id));
}

bool PsItemStringTable::isFixedList(int category, int id) {
  table(); // registers the fixed vocabulary on first use
  return fixedKeys().contains(Key(category, id));
}

void PsItemStringTable::registerList(int category, int id,
                                     const QStringList &names,
                                     const QList<int> &values) {
  // A screen registering the very list of the fixed vocabulary again
  // leaves it the fixed one.
  table(); // registers the fixed vocabulary on first use
  if (!registeringFixedLists && fixedKeys().contains(Key(category, id))) {
    const DelegatePtr d = find(category, id);
    if (d->names() == names && d->values() == values)
      return;
  }
  insert(category, id, new NormalDelegate(names, values));
}

void PsItemStringTable::registerFixedLists() {
  const QStringList kff = {"KFF 05 Type", "KFF 10 Type", "KFF Peak1 (4Q)",
                           "KFF Peak2 (4Q)"};
  const QStringList tvf = {"LPF(with-2ndQ)", "HPF(with-2ndQ)",
                           "BPF(with-2ndQ)", "LPF(non-1stQ)", "LPF(non-2ndQ)"};
  const QStringList zeroToThree = {"0", "1", "2", "3"};
  const QStringList zeroOne = {"0", "1"};
  // Without values the position is what gets stored: the name "1" is stored as 0 and "2" as 1.
  const QStringList oneTwo = {"1", "2"};
  // Stays up through registerScreenLists, so that the lists inserted there are marked as fixed
  // too.
  registeringFixedLists = true;

  // Explicit values shift these away from their positions: "PCM" is at position 2 but is stored as
  // 3.
  registerList(PS::WAVEPARAM, "WAVEPARAM_WAVE_FORMAT", {"EDPCM", "Lossless", "PCM", "Store"},
               {1, 2, 3, 4});
  registerList(PS::SPLIT, "SPLIT_KFF_FILTER_TYPE", kff);
  registerList(PS::INST, "INST_KFF_FILTER_TYPE", kff);
  registerList(PS::SPLIT, "SPLIT_TVF_FILTER_TYPE", tvf);
  registerList(PS::INST, "INST_TVF_FILTER_TYPE", tvf);
  registerList(PS::LAYERTONE, "LAYERTONE_LAYERTONE_OSC_FILTER_TYPE", tvf);
  registerList(PS::DRUM, "DRUM_DRUM_INSTRUMENTS_LINE_SELECT", {"Thru", "DSP", "Common"});
  registerList(PS::SPLIT, "SPLIT_WAVE_SPLITS_WAVE_START_TYPE", zeroToThree);
  registerList(PS::INST, "INST_WAVE_START_TYPE", zeroToThree);
  registerList(PS::SPLIT, "SPLIT_WAVE_SPLITS_WAVE_LOOP_TYPE", zeroOne);
  registerList(PS::INST, "INST_WAVE_LOOP_TYPE", zeroOne);
  registerList(PS::SPLIT, "SPLIT_WAVE_SPLITS_TVA_ENV_NUMBER", zeroToThree);
  registerList(PS::SPLIT, "SPLIT_WAVE_SPLITS_TVF_ENV_NUMBER", zeroToThree);
  registerList(PS::SPLIT, "SPLIT_WAVE_SPLITS_KFF_ENV_NUMBER", zeroToThree);
  registerList(PS::MELODY, "MELODY_DCO_NUMBER", oneTwo);
  registerList(PS::LMMELODY, "LMMELODY_DCO_NUMBER", oneTwo);
  registerList(PS::VERSATILE, "VERSATILE_DCO_NUMBER", oneTwo);
  registerList(PS::TONE, "TONE_TONE_ACOUSTIC_SIM_HAMMER_TOUCH_TABLE", {"Normal", "Bright"});
  registerList(PS::TONE, "TONE_TONE_DSPPAN", {"pre DSP", "post DSP"});
  registerList(PS::TONE, "TONE_TONE_STRETCH_TUNING",
               {"OFF", "Piano1", "Piano2", "Piano3", "Piano4", "Piano5", "E.Piano1", "E.Piano2"});
  registerList(PS::TONE, "TONE_TONE_LINE_SELECT", {"Direct", "DSP"});
  registerScreenLists();
  registeringFixedLists = false;
}

void PsItemStringTable::update(int category, int id, PsDataContainer *container,
                               const kiv::lorb::sysex::BlockNumber &blocks,
                               int index) {
  // Hold a reference while the provider runs, in case it re-registers itself.
  DelegatePtr d = find(category, id);
  if (d)
    d->update(container, blocks, index);
}

QStringList PsItemStringTable::names(int category, int id) {
  DelegatePtr d = find(category, id);
  return d ? d->names() : QStringList();
}

bool PsItemStringTable::hasValues(int category, int id) {
  DelegatePtr d = find(category, id);
  return d && !d->values().isEmpty();
}

QList<int> PsItemStringTable::values(int category, int id) {
  DelegatePtr d = find(category, id);
  return d ? d->values() : QList<int>();
}

QList<QPair<int, int>> PsItemStringTable::auxiliaryList(int category, int id) {
  DelegatePtr d = find(category, id);
  return d ? d->auxiliaryList() : QList<QPair<int, int>>();
}

bool PsItemStringTable::hasDefaultValue(int category, int id) {
  DelegatePtr d = find(category, id);
  return d && d->hasDefaultValue();
}

// 0 can also mean that there is no provider or no default; hasDefaultValue tells these apart.
int PsItemStringTable::defaultValue(int category, int id) {
  DelegatePtr d = find(category, id);
  return d ? d->defaultValue() : 0;
}

// The offered names are tried first, with an exact, case-sensitive match, then otherNames. On
// failure the result is 0, which may also be a real value, so only *ok distinguishes the two.
int PsItemStringTable::toValue(int category, int id, const QString &name,
                               bool *ok) {
  if (ok)
    *ok = true;
  DelegatePtr d = find(category, id);
  if (d) {
    const QStringList n = d->names();
    if (n.isEmpty()) {
      // No names: the text is the number itself; a non-number reads as 0.
      quint32 v = 0;
      // *ok stays true even for text that is no number. A parsed number above 2147483647 wraps to
      // a negative int, 4294967295 becoming -1.
      return parseUnsignedDecimal(name, &v) ? int(v) : 0;
    }
    const int pos = n.indexOf(name);
    if (pos >= 0) {
      const QList<int> v = d->values();
      if (v.isEmpty())
        return pos;
      if (pos < v.size())
        return v.at(pos);
    }
    for (const auto &other : d->otherNames())
      if (other.first == name)
        return other.second;
  }
  if (ok)
    *ok = false;
  return 0;
}

// A provider with no names makes toValue read plain numbers, but here it yields no name unless
// otherNames has one, and *ok becomes false.
QString PsItemStringTable::toName(int category, int id, int value, bool *ok) {
  if (ok)
    *ok = true;
  DelegatePtr d = find(category, id);
  if (d) {
    const QStringList n = d->names();
    const QList<int> v = d->values();
    int pos = -1;
    if (!v.isEmpty()) {
      const QList<QPair<int, int>> ranges = d->auxiliaryList();
      if (!ranges.isEmpty()) {
        // Compared unsigned, so a bound or value of -1 counts as 4294967295: the range (128, -1)
        // holds everything from 128 up, including negative ints.
        const quint32 u = quint32(value);
        for (int i = 0; i < ranges.size(); ++i) {
          if (quint32(ranges.at(i).first) <= u &&
              quint32(ranges.at(i).second) >= u) {
            // The first matching range wins where ranges overlap, and its index is the position in
            // names. A value outside them all is not looked up in the values list.
            pos = i;
            break;
          }
        }
      } else {
        pos = v.indexOf(value);
      }
    } else if (value >= 0) {
      pos = value;
    }
    // Ranges or values may outnumber the names; a position past the last name goes on to
    // otherNames.
    if (pos >= 0 && pos < n.size())
      return n.at(pos);
    for (const auto &other : d->otherNames())
      if (other.second == value)
        return other.first;
  }
  if (ok)
    *ok = false;
  return QString();
}

// Unlike in toName, ok must not be null here, since it is written on every path.
QString PsItemStringTable::toStoredName(int category, int id, int value, bool *ok) {
  bool named = false;
  const QString name = toName(category, id, value, &named);
  bool readBack = false;
  // readBack is tested as well because a failed toValue returns 0 and would match a value of 0.
  // With names "A", "//NA", "//NA" and no values, 2 reads back as 1 and is refused. A value inside
  // a range passes only if it is the one listed for that name.
  if (named && toValue(category, id, name, &readBack) == value && readBack) {
    const DelegatePtr d = find(category, id);
    const int entry = d ? d->names().indexOf(name) : -1;
    // An entry of -1 means the name came from otherNames, which has no position to test. In the
    // example above, 1 reads back correctly but is refused here as a placeholder.
    if (entry < 0 || !d->isPlaceholder(entry)) {
      *ok = true;
      return name;
    }
  }
  *ok = false;
  return QString();
}

bool PsItemStringTable::isPlaceholderEntry(int category, int id, PsDataContainer *container,
                                           const kiv::lorb::sysex::BlockNumber &blocks,
                                           int index, const QString &text, int *value) {
  const DelegatePtr d = find(category, id);
  if (!d)
    return false;
  // Must precede the search, since the provider may rebuild its names for these blocks and this
  // index.
  d->update(container, blocks, index);
  const int entry = d->names().indexOf(text);
  if (entry < 0 || !d->isPlaceholder(entry))
    return false;
  bool ok = false;
  *value = toValue(category, id, text, &ok);
  // False when the entry has no value, as when the values list is shorter than the names; *value
  // is then 0. The earlier returns leave *value untouched.
  return ok;
}

} // namespace data
} // namespace ted
} // namespace kiv
