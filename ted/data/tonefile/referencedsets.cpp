// Gathering a tone's parameter sets from the developer's parameter-set files,
// following the references between them, and naming the reference items'
// values after the gathered files.

#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/pslist.h"
#include "ted/data/tonefile/userwavetonegenerator.h"
#include "ted/data/tonefile/wavedatainfo.h"

#include <QFileInfo>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// Appends a new empty set of the category for every value of the item (at
// the given blocks) that the name list holds and `gathered` does not yet.
void gatherNames(const PsDataContainer &from, const char *item, const QVector<QVector<quint16>> &blocks,
                 const char *switchItem, const QStringList &names, QStringList &gathered,
                 UserWaveToneGenerator::SetList &sets, int category) {
  const int id = PS::parameterId(from.category, QLatin1String(item));
  // -1 stands for no switch item; the blocks are then all read.
  const int switchId = switchItem ? PS::parameterId(from.category, QLatin1String(switchItem)) : -1;
  for (const QVector<quint16> &b : blocks) {
    const kiv::lorb::sysex::BlockNumber &blockNumber = b;
    // A switch value of 0 turns its block off, so whatever name the block still holds is not
    // followed.
    if (switchId >= 0 && from.intValue(switchId, blockNumber, 0) == 0)
      continue;
    const QString value = from.value(id, blockNumber, 0);
    // The value names a file: only plain names are followed.
    if (!names.contains(value) || gathered.contains(value) || !isPlainSetName(value))
      continue;
    // The name and its set are appended together. loadReferencedSets relies on this, as it pairs
    // names and sets purely by order.
    gathered.append(value);
    // `from` usually lives in this same list. It stays valid when the list grows, because only the
    // shared pointers move, not the container they point to.
    sets.append(QSharedPointer<PsDataContainer>::create(category));
  }
}

} // namespace

// With a null rule, collectReferencedSets and registerReferenceLists return at once, while
// collectWaveParamSets falls back to its built-in SPLIT rule.
const UserWaveToneGenerator::ReferenceRule *UserWaveToneGenerator::referenceRule() const {
  return nullptr;
}

QStringList UserWaveToneGenerator::psListFor(int category, int memoryType) {
  return PsList::forMemoryType(category, memoryType).names;
}

QVector<QPair<QString, QString>> UserWaveToneGenerator::referencedSetPaths(int category,
                                                                       const QStringList &names) {
  QVector<QPair<QString, QString>> paths;
  for (const QString &name : names)
    paths.append({name, developerSetPath(category, name)});
  return paths;
}

void UserWaveToneGenerator::loadReferencedSets(SetList &sets, int first, int memoryType,
                                               const QStringList &names) {
  // Happens when nothing new was gathered: `first` then equals the size of the list.
  if (names.isEmpty() || first >= sets.size())
    return;
  // The category of the first set is used for all the paths, so the sets from `first` on must
  // share one category.
  const auto paths = referencedSetPaths(sets.at(first)->category, names);
  for (int i = 0; i < paths.size() && first + i < sets.size(); ++i) {
    // Set before load() so that the flag already holds while the values are read.
    sets[first + i]->keepsValuesAsWritten = true;
    sets[first + i]->load(paths.at(i).second, paths.at(i).first, memoryType, 0);
  }
}

// Follows the chain from the timbre set at `start` to the middle sets and on to the WAVEPARAM
// sets. New sets are appended at the end, so existing positions in `sets` stay as they are.
void UserWaveToneGenerator::collectReferencedSets(SetList &sets, int start, int memoryType) {
  const ReferenceRule *rule = referenceRule();
  if (!rule || start < 0 || start >= sets.size() || !sets.at(start))
    return;
  const int n = sets.size();
  QStringList &gathered = m_referencedNames[rule->middleCategory];
  // The name list survives between calls, so this marks where the new names begin. With 2 names
  // known and 3 gathered now, names 2 to 4 belong to sets n to n + 2.
  const int before = gathered.size();
  gatherNames(*sets.at(start), rule->timbreItem, rule->timbreBlocks, rule->switchItem,
              psListFor(rule->middleCategory, memoryType), gathered, sets, rule->middleCategory);
  // The new sets pair with the names this call gathered, in order.
  loadReferencedSets(sets, n, memoryType, gathered.mid(before));
  // A middle set gathered by an earlier call is not added again, so only new sets have waves to
  // follow.
  if (sets.size() > n)
    followWaveParamReferences(sets, n, memoryType);
}

void UserWaveToneGenerator::collectWaveParamSets(int position, const QStringList &waveParamNames,
                                                 SetList &sets, QStringList &gathered) {
  // Used when referenceRule() is null: it reads the wave number from the 16 wave splits of a SPLIT
  // set, blocks {0} to {15}. It is built once, on the first call.
  static const ReferenceRule split{0, nullptr, {}, nullptr, PS::SPLIT, "SPLIT_WAVE_SPLITS_WAVE_NUMBER",
                                   [] {
                                     QVector<QVector<quint16>> b;
                                     for (int w = 0; w < 16; ++w)
                                       b.push_back({quint16(w)});
                                     return b;
                                   }()};
  const ReferenceRule *rule = referenceRule() ? referenceRule() : &split;
  if (position < 0 || position >= sets.size() || !sets.at(position))
    return;
  // This only appends empty sets and names; followWaveParamReferences loads them afterwards. No
  // switch item is passed, so each block of the rule is read.
  gatherNames(*sets.at(position), rule->middleItem, rule->middleBlocks, nullptr, waveParamNames, gathered,
              sets, PS::WAVEPARAM);
}

void UserWaveToneGenerator::followWaveParamReferences(SetList &sets, int firstMiddle, int memoryType) {
  // The size is fixed before the loop because collectWaveParamSets appends to the same list. A
  // live size would make the loop run on into the new WAVEPARAM sets.
  const int n = sets.size();
  const QStringList names = psListFor(PS::WAVEPARAM, memoryType);
  QStringList &gathered = m_referencedNames[PS::WAVEPARAM];
  const int before = gathered.size();
  // All middle sets share one name list, so a wave used by two of them is gathered and loaded
  // once.
  for (int p = firstMiddle; p < n; ++p)
    collectWaveParamSets(p, names, sets, gathered);
  loadReferencedSets(sets, n, memoryType, gathered.mid(before));
  if (sets.size() > n)
    addWaveEntriesFromFiles(sets, n);
}

void UserWaveToneGenerator::addWaveEntriesFromFiles(const SetList &sets, int firstWaveParam) {
  for (int i = firstWaveParam; i < sets.size(); ++i) {
    // A null set gets no wave entry, so later entries move up by one against the sets.
    if (!sets.at(i))
      continue;
    const QString path = developerWaveDataPath(*sets.at(i));
    WaveEntry entry;
    entry.header = std::make_shared<WaveDataHeader>();
    // The header size covers the wave id as well as the file. QFileInfo gives 0 for a file that
    // does not exist, which leaves just WaveIdSize.
    entry.header->size = quint32(QFileInfo(path).size() + tonefile::WaveIdSize);
    entry.source.setPath(path, 0);
    m_waveEntries.push_back(entry);
  }
}

// Builds two parallel lists, names and the numbers they stand for, and registers the same pair for
// each of the items.
void UserWaveToneGenerator::registerReferenceList(int category, int memoryType,
                                                  const QVector<QPair<int, QString>> &items,
                                                  const QVector<int> &extraMemoryTypes) {
  const QStringList list = psListFor(category, memoryType);
  QStringList names;
  QList<int> values;
  // Numbers run on in the order of gathering, and a name missing from the list uses none up. If A,
  // X and B were gathered and X is not listed, A gets the first number and B the one after it.
  int value = PsList::firstNumber(category, memoryType);
  for (const QString &name : m_referencedNames.value(category))
    if (list.contains(name)) {
      names.append(name);
      values.append(value++);
    }
  for (int extra : extraMemoryTypes) {
    // Each extra memory type starts again at its own first number and contributes its whole list,
    // not just gathered names.
    int v = PsList::firstNumber(category, extra);
    for (const QString &name : psListFor(category, extra)) {
      names.append(name);
      values.append(v++);
    }
  }
  for (const auto &item : items)
    PsItemStringTable::registerList(item.first, PS::parameterId(item.first, item.second), names, values);
}

void UserWaveToneGenerator::registerReferenceLists(int memoryType) {
  const ReferenceRule *rule = referenceRule();
  // value() returns an empty list for an unknown category without inserting one. With nothing
  // gathered, no list is registered.
  if (!rule || m_referencedNames.value(rule->middleCategory).isEmpty())
    return;
  registerReferenceList(rule->middleCategory, memoryType,
                        {{rule->timbreCategory, QLatin1String(rule->timbreItem)}}, {PS::PRESET});
}

// Covers the three levels of reference: tone to timbre, timbre to middle set, middle set to wave.
// Levels with no gathered names are left out.
void UserWaveToneGenerator::registerAllReferenceLists(int timbreCategory, int memoryType) {
  // The key-on and key-off items refer to the same timbre category, so both get one common list.
  if (!m_referencedNames.value(timbreCategory).isEmpty())
    registerReferenceList(timbreCategory, memoryType,
                          {{PS::TONE, QStringLiteral("TONE_TONE_KEYON_TIMBRE_NUM")},
                           {PS::TONE, QStringLiteral("TONE_TONE_KEYOFF_TIMBRE_NUM")}},
                          {PS::PRESET});
  registerReferenceLists(memoryType);
  // Drum tones refer to waves from INST sets, the other timbres from SPLIT sets, so the category
  // decides which item receives the wave names.
  if (!m_referencedNames.value(PS::WAVEPARAM).isEmpty())
    registerReferenceList(PS::WAVEPARAM, memoryType,
                          {timbreCategory == PS::DRUM
                               ? qMakePair(int(PS::INST), QStringLiteral("INST_WAVE_NUMBER"))
                               : qMakePair(int(PS::SPLIT), QStringLiteral("SPLIT_WAVE_SPLITS_WAVE_NUMBER"))},
                          {PS::PRESET, PS::DWL});
}

} // namespace data
} // namespace ted
} // namespace kiv
