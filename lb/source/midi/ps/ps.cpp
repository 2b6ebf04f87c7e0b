/*
 * Holds the fixed table of parameter-set categories and answers lookups by code, name and absolute
 * set number. categoryIndex() turns a sparse code into a table position, makeInfo() expands a
 * definition into a layout record, and records() keeps the records for the whole run. Only the
 * TONE layout can change: a refresh asks the registered probe and may publish a second record
 * through an atomic pointer. locateNumber() follows the published layout, while allCategoryInfos()
 * returns a snapshot.
 */
#include "lb/source/midi/ps/ps.h"

#include <QHash>
#include <QMetaType>

#include <atomic>
#include <iterator>
#include <mutex>

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps_p.h"

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {
namespace detail {

// Fills the last two fields of a definition, table and record count, from one name, so the two
// cannot disagree. std::size needs a real array here; a pointer would not compile.
#define VQ_PS_TABLE(t) t, int(std::size(t))

// Layout at start: sets in the Preset, User, Preset2, Work and Dwl areas.
// The first and last numbers follow from the counts (see makeInfo).
const CategoryDef categoryDefs[CATEGORY_COUNT] = {
    {0, "SYSTEM", "System", {0, 0, 0, 1, 0}, VQ_PS_TABLE(PsAttrib_SYSTEM)},
    {1, "SETUP", "Setup", {1, 0, 0, 1, 0}, VQ_PS_TABLE(PsAttrib_SETUP)},
    {2, "PATCH", "Patch", {0, 1, 1, 1, 0}, VQ_PS_TABLE(PsAttrib_PATCH)},
    {3, "TONE", "Tone", {1170, 650, 10, 48, 0}, VQ_PS_TABLE(PsAttrib_TONE)},
    {4, "PIANO", "Piano", {1, 1, 0, 0, 0}, VQ_PS_TABLE(PsAttrib_PIANO)},
    {5, "MELODY", "Melody", {754, 300, 0, 0, 0}, VQ_PS_TABLE(PsAttrib_MELODY)},
    {6, "DRUM", "Drum", {40, 30, 0, 5, 0}, VQ_PS_TABLE(PsAttrib_DRUM)},
    {7, "LMPIANO", "LMPiano", {40, 30, 0, 0, 0}, VQ_PS_TABLE(PsAttrib_LMPIANO)},
    {8, "LMMELODY", "LMMelody", {1, 0, 0, 0, 0}, VQ_PS_TABLE(PsAttrib_LMMELODY)},
    {9, "LAYERTONE", "LayerTone", {226, 200, 1, 48, 0}, VQ_PS_TABLE(PsAttrib_LAYERTONE)},
    {10, "VERSATILE", "Versatile", {20, 50, 0, 0, 0}, VQ_PS_TABLE(PsAttrib_VERSATILE)},
    {11, "DRAWBAR", "Drawbar", {75, 50, 0, 1, 0}, VQ_PS_TABLE(PsAttrib_DRAWBAR)},
    {12, "SPLIT", "Split", {1830, 800, 0, 0, 0}, VQ_PS_TABLE(PsAttrib_SPLIT)},
    {13, "INST", "Inst", {1000, 750, 48, 0, 0}, VQ_PS_TABLE(PsAttrib_INST)},
    {14, "WAVEPARAM", "WaveParam", {2100, 1048, 1, 0, 1800}, VQ_PS_TABLE(PsAttrib_WAVEPARAM)},
    {15, "WAVEDATA", "WaveData", {2100, 1048, 1, 0, 1800}, VQ_PS_TABLE(PsAttrib_WAVEDATA)},
    {16, "DSP", "Dsp", {0, 0, 0, 4, 0}, VQ_PS_TABLE(PsAttrib_DSP)},
    {17, "KEYSCANNER", "Keyscanner", {1, 0, 0, 0, 0}, VQ_PS_TABLE(PsAttrib_KEYSCANNER)},
    {18, "SCALETUNE", "ScaleTune", {17, 0, 0, 1, 0}, VQ_PS_TABLE(PsAttrib_SCALETUNE)},
    {19, "STRETCHTUNE", "StretchTune", {32, 0, 0, 1, 0}, VQ_PS_TABLE(PsAttrib_STRETCHTUNE)},
    {20, "EXTTBL", "ExtTbl", {4, 0, 0, 1, 0}, VQ_PS_TABLE(PsAttrib_EXTTBL)},
    {21, "TABLE", "Table", {4, 0, 0, 4, 0}, VQ_PS_TABLE(PsAttrib_TABLE)},
    {22, "TONESTRETCHTUNE", "ToneStretchTune", {8, 0, 0, 1, 0},
     VQ_PS_TABLE(PsAttrib_TONESTRETCHTUNE)},
    {33, "SMF", "SMF", {0, 0, 0, 10, 0}, VQ_PS_TABLE(PsAttrib_SMF)},
    {34, "ARPEGGIODIR", "ArpeggioDir", {0, 100, 0, 0, 0}, VQ_PS_TABLE(PsAttrib_ARPEGGIODIR)},
    {35, "PHRASEDIR", "PhraseDir", {0, 1000, 0, 0, 0}, VQ_PS_TABLE(PsAttrib_PHRASEDIR)},
    {36, "SONGDIR", "SongDir", {0, 10, 0, 0, 0}, VQ_PS_TABLE(PsAttrib_SONGDIR)},
    {40, "LCDCONTROLLER", "LcdController", {0, 0, 0, 1, 0}, VQ_PS_TABLE(PsAttrib_LCDCONTROLLER)},
    {42, "SPEC", "Spec", {0, 0, 1, 1, 0}, VQ_PS_TABLE(PsAttrib_SPEC)},
    {48, "RESONATOR", "Resonator", {1, 0, 0, 1, 0}, VQ_PS_TABLE(PsAttrib_RESONATOR)},
    {49, "ARTICULATIONLFO", "ArticulationLfo", {84, 0, 0, 0, 0},
     VQ_PS_TABLE(PsAttrib_ARTICULATIONLFO)},
    {50, "TONESETTING", "ToneSetting", {1, 0, 0, 0, 0}, VQ_PS_TABLE(PsAttrib_TONESETTING)},
    {64, "DEVELOPMENT", "Development", {0, 0, 0, 1, 0}, VQ_PS_TABLE(PsAttrib_DEVELOPMENT)},
};

#undef VQ_PS_TABLE

namespace {

// Row number in categoryDefs for each code from 0 to 64, or -1 for a gap. A higher code needs a
// larger array and a higher limit in categoryIndex().
struct IndexMap {
  qint8 index[65];
};

constexpr IndexMap makeIndexMap() {
  IndexMap m{};
  for (int i = 0; i < 65; ++i)
    m.index[i] = -1;
  // Must follow the row order of categoryDefs, because the position here becomes the row number:
  // code 33 stands at position 23, so index[33] is 23. If CATEGORY_COUNT grew without a new code
  // here, the spare element would be 0 and send SYSTEM to the last row.
  const int codes[CATEGORY_COUNT] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                     11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                     22, 33, 34, 35, 36, 40, 42, 48, 49, 50, 64};
  for (int i = 0; i < CATEGORY_COUNT; ++i)
    m.index[codes[i]] = qint8(i);
  return m;
}

constexpr IndexMap kIndexMap = makeIndexMap();

} // namespace

int categoryIndex(Category category) {
  // Read as unsigned: negative codes fall above 64.
  const quint32 c = quint32(category);
  // Code 42 gives 28 and the gap at 23 gives -1 from the table; 65 and -1 fail the range test.
  return c < 65 ? kIndexMap.index[c] : -1;
}

} // namespace detail

namespace {

using detail::categoryDefs;
using detail::categoryIndex;

// A record with the given counts; first and last numbers follow from them:
// the areas are numbered one after the other in the order Preset, User,
// Preset2, Work, Dwl, and an empty area has first == last == the sum of
// the counts before it.
CategoryInfo makeInfo(const detail::CategoryDef &def, const qint32 (&count)[MEMTYPE_COUNT]) {
  CategoryInfo info;
  info.category = def.code;
  info.name = QString::fromLatin1(def.displayName);
  // TONE's start counts 1170, 650, 10, 48, 0 give the ranges 0-1169, 1170-1819, 1820-1829 and
  // 1830-1877; the empty last area gets 1878 as both first and last.
  qint32 sum = 0;
  for (int t = 0; t < MEMTYPE_COUNT; ++t) {
    info.count[t] = count[t];
    info.first[t] = sum;
    info.last[t] = count[t] > 0 ? sum + count[t] - 1 : sum;
    sum += count[t];
  }
  info.attributes = def.attributes;
  info.attributeCount = def.attributeCount;
  return info;
}

// The TONE layout after the switch.
constexpr qint32 kToneSwitchedCounts[MEMTYPE_COUNT] = {970, 450, 10, 48, 0};

struct Records {
  CategoryInfo empty;
  CategoryInfo infos[CATEGORY_COUNT];
  // TONE has two immutable records; the published one is chosen by an
  // atomic pointer, so readers never see a half-written layout.
  CategoryInfo toneSwitched;
  std::atomic<const CategoryInfo *> tone{nullptr};

  Records() {
    for (int i = 0; i < CATEGORY_COUNT; ++i)
      infos[i] = makeInfo(categoryDefs[i], categoryDefs[i].count);
    const int toneIndex = categoryIndex(TONE);
    toneSwitched = makeInfo(categoryDefs[toneIndex], kToneSwitchedCounts);
    tone.store(&infos[toneIndex], std::memory_order_release);
  }
};

Records &records() {
  static Records r; // built once, thread-safe, on first use
  return r;
}

std::mutex &toneSwitchMutex() {
  static std::mutex m;
  return m;
}

std::mutex &probeMutex() {
  static std::mutex m;
  return m;
}

ToneLayoutProbe &probeSlot() {
  static ToneLayoutProbe p;
  return p;
}

// Runs the probe and publishes the switched TONE record if the answer asks for it. The switch is
// one-way: no path stores the start record again. The first mutex is held during the whole
// exchange, so probes run one at a time, and a probe must not itself request a TONE refresh.
void runToneSwitch() {
  Records &r = records();
  std::lock_guard<std::mutex> toneLock(toneSwitchMutex());
  ToneLayoutProbe probe;
  {
    // Held only while copying, so setToneLayoutProbe() need not wait for a blocking exchange.
    std::lock_guard<std::mutex> lock(probeMutex());
    probe = probeSlot();
  }
  if (!probe)
    return;
  quint32 value = 0;
  const bool ok = probe(&value);
  // A failed read or the keep answer leaves the published record as it is; any other value, 0
  // included, switches.
  if (ok && value != TONE_LAYOUT_KEEP_ANSWER)
    r.tone.store(&r.toneSwitched, std::memory_order_release);
}

} // namespace

bool isCategory(Category category) { return categoryIndex(category) >= 0; }

// The empty record has category 0, the same as SYSTEM, so use isCategory() or the null attribute
// table to recognise an unknown code.
const CategoryInfo &categoryInfo(Category category, bool refresh) {
  const int index = categoryIndex(category);
  Records &r = records();
  if (index < 0)
    return r.empty;
  if (category == TONE) {
    if (refresh)
      runToneSwitch();
    // Pairs with the release stores, so the record is seen fully built.
    return *r.tone.load(std::memory_order_acquire);
  }
  return r.infos[index];
}

void refreshCategoryInfo(Category category) {
  if (category == TONE)
    categoryInfo(TONE, true);
}

// Works on one record throughout, so a switch during the search cannot mix two layouts. TONE
// number 1200 is User 30 in the start layout and User 230 after the switch.
QPair<MemType, int> locateNumber(Category category, int number) {
  const CategoryInfo &info = categoryInfo(category, false);
  if (number < 0)
    return qMakePair(NO_MEMTYPE, 0);
  for (int t = 0; t < MEMTYPE_COUNT; ++t) {
    // An empty area carries the first number of the area after it. For DRUM, Preset2 is empty with
    // first and last 70, and without this test number 70 would be found there instead of at Work
    // 0.
    if (info.count[t] == 0)
      continue;
    if (info.first[t] <= number && number <= info.last[t])
      return qMakePair(MemType(t), number - info.first[t]);
  }
  return qMakePair(NO_MEMTYPE, 0);
}

QList<CategoryInfo> allCategoryInfos() {
  // Copied once, so a later TONE switch does not show in this list.
  static const QList<CategoryInfo> all = [] {
    QList<CategoryInfo> list;
    for (int i = 0; i < CATEGORY_COUNT; ++i)
      list.append(categoryInfo(categoryDefs[i].code, false));
    return list;
  }();
  return all;
}

Category categoryFromName(const QString &name) {
  static const QHash<QString, Category> table = [] {
    QHash<QString, Category> h;
    for (const auto &def : categoryDefs)
      h.insert(QString::fromLatin1(def.name), def.code);
    return h;
  }();
  return table.value(name.toUpper(), NO_CATEGORY);
}

// Gives the upper-case name that categoryFromName() looks up, not the display name in
// CategoryInfo.
QString categoryName(Category category) {
  const int index = categoryIndex(category);
  return index < 0 ? QString() : QString::fromLatin1(categoryDefs[index].name);
}

QString memTypeName(MemType type) {
  switch (type) {
  case PRESET:
    return QStringLiteral("Preset");
  case USER:
    return QStringLiteral("User");
  case PRESET2:
    return QStringLiteral("Preset2");
  case WORK:
    return QStringLiteral("Work");
  case DWL:
    return QStringLiteral("Dwl");
  case SPECIAL:
    return QStringLiteral("Special");
  default:
    return QStringLiteral("##ERROR##");
  }
}

MemType memTypeFromName(const QString &name) {
  // The position in this list is the memory type code, so the order must match the constants.
  // "Special" has no entry and gives NO_MEMTYPE.
  static const char *const names[MEMTYPE_COUNT] = {"PRESET", "USER", "PRESET2", "WORK", "DWL"};
  const QString upper = name.toUpper();
  for (int t = 0; t < MEMTYPE_COUNT; ++t)
    if (upper == QLatin1String(names[t]))
      return t;
  return NO_MEMTYPE;
}

void registerSchemaMetaTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Category and MemType are both plain qint32, so these names are aliases of one type; queued
    // connections look argument types up by the name as written in the signal.
    for (const char *name : {"kiv::lorb::sysex::PS::Category", "sysex::PS::Category",
                             "PS::Category", "kiv::lorb::sysex::PS::MemType",
                             "sysex::PS::MemType", "PS::MemType"})
      qRegisterMetaType<qint32>(name);
    registerBlockNumberMetaType();
  });
}

// Returns even while the previous probe is running. That run uses its own copy, so whatever the
// old probe refers to must stay valid until its exchange ends.
void setToneLayoutProbe(ToneLayoutProbe probe) {
  std::lock_guard<std::mutex> lock(probeMutex());
  probeSlot() = std::move(probe);
}

} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv
