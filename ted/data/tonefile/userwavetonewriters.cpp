/*
 * Gives each kind of tone file its magic, suffix, categories and numbering base, and renumbers the
 * references between a tone's own sets. buildBlocks takes the sets of one category at a time: for
 * TONE it calls the base class's renumberTimbreNumbers, then it applies the reference row whose
 * category matches. A row tells renumberReferences where an item is read and which category gives
 * the base. The rule functions hold similar tables for another job, following references while
 * sets are gathered from files, so a changed item or block range usually concerns both.
 */
#include "ted/data/tonefile/userwavetonewriters.h"

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"

#include <QIODevice>

#include <algorithm>
#include <initializer_list>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// Gives count block lists of one index each: singleBlocks(8) is {0} to {7}, so an item is visited
// once per slot.
QVector<QVector<quint16>> singleBlocks(int count) {
  QVector<QVector<quint16>> b;
  for (int n = 0; n < count; ++n)
    b.push_back({quint16(n)});
  return b;
}

// The categories and reference rows of the two melody writers, which write
// alike.
const std::vector<int> &melodyCategories() {
  // Listed from the top down: MELODY sets refer to SPLIT sets, and those to WAVEPARAM sets.
  static const std::vector<int> c{PS::TONE, PS::MELODY, PS::SPLIT, PS::WAVEPARAM};
  return c;
}

// Gives {0,0} to {127,0}. The second index stays 0, so renumbering visits only the first split of
// each instrument, while the lists in drumRule cover 16 splits each.
QVector<QVector<quint16>> drumFirstSplits() {
  QVector<QVector<quint16>> b;
  for (int k = 0; k < 128; ++k)
    b.push_back({quint16(k), 0});
  return b;
}

// How the kinds' sets refer to each other, for gathering them from files.
const UserWaveToneGenerator::ReferenceRule &melodyRule() {
  static const UserWaveToneGenerator::ReferenceRule r{
      PS::MELODY, "MELODY_MELODY_SPLITS_NUMBER", singleBlocks(8), nullptr,
      PS::SPLIT, "SPLIT_WAVE_SPLITS_WAVE_NUMBER", singleBlocks(16)};
  return r;
}
const UserWaveToneGenerator::ReferenceRule &drumRule() {
  // The lambda runs once, at the first call, and builds 128 x 16 = 2048 block lists in the order
  // {0,0}, {0,1} ... {127,15}.
  static const UserWaveToneGenerator::ReferenceRule r = [] {
    QVector<QVector<quint16>> blocks;
    for (int k = 0; k < 128; ++k)
      for (int s = 0; s < 16; ++s)
        blocks.push_back({quint16(k), quint16(s)});
    return UserWaveToneGenerator::ReferenceRule{
        PS::DRUM, "DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER", blocks, nullptr,
        PS::INST, "INST_WAVE_NUMBER", {QVector<quint16>()}};
  }();
  return r;
}
const UserWaveToneGenerator::ReferenceRule &layerToneRule() {
  // The one rule here with a switch item, so gathering can pass over layers that are off.
  // layerToneReferenceRow has no such switch: renumbering also rewrites the numbers held by layers
  // that are off.
  static const UserWaveToneGenerator::ReferenceRule r{
      PS::LAYERTONE, "LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER", singleBlocks(6),
      "LAYERTONE_LAYERTONE_OSC_ONOFF", PS::SPLIT, "SPLIT_WAVE_SPLITS_WAVE_NUMBER", singleBlocks(16)};
  return r;
}

} // namespace

int firstUserNumberOf(int category) { return PS::categoryInfo(category).first[PS::USER]; }

const ReferenceRow &melodyReferenceRow() {
  static const ReferenceRow r{PS::MELODY, "MELODY_MELODY_SPLITS_NUMBER", singleBlocks(8), PS::SPLIT,
                              false};
  return r;
}
const ReferenceRow &splitReferenceRow() {
  static const ReferenceRow r{PS::SPLIT, "SPLIT_WAVE_SPLITS_WAVE_NUMBER", singleBlocks(16),
                              PS::WAVEPARAM, true};
  return r;
}
const ReferenceRow &drumReferenceRow() {
  static const ReferenceRow r{PS::DRUM, "DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER", drumFirstSplits(),
                              PS::INST, false};
  return r;
}
const ReferenceRow &instReferenceRow() {
  // The item takes no index, which is written as one empty block list. An outer list with nothing
  // in it would make renumberReferences skip the item altogether.
  static const ReferenceRow r{PS::INST, "INST_WAVE_NUMBER", {QVector<quint16>()}, PS::WAVEPARAM, true};
  return r;
}
const ReferenceRow &layerToneReferenceRow() {
  static const ReferenceRow r{PS::LAYERTONE, "LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER", singleBlocks(6),
                              PS::SPLIT, true};
  return r;
}

// Works in two passes over the same positions: the first collects the old user numbers, the second
// replaces each by base plus its place in the sorted list. The passes can't be merged, because new
// numbers are themselves at or above the base and would be collected as old ones. For the same
// reason a set may be in the list only once: with old numbers base+2 and base+7, a second visit
// would turn base+7, already rewritten to base+1, into base.
void renumberReferences(UserWaveToneGenerator::SetList &sets, const ReferenceRow &row) {
  const quint32 base = quint32(firstUserNumberOf(row.referencedCategory));
  const int id = PS::parameterId(row.category, QLatin1String(row.item));
  std::vector<quint32> found;
  for (const auto &set : sets)
    if (set)
      for (const auto &blocks : row.blocks) {
        // The cast makes a negative value large: -1 becomes 4294967295, which counts as a user
        // number and sorts last.
        const quint32 v = quint32(set->intValue(id, blocks, 0));
        if (v >= base)
          found.push_back(v);
      }
  // Both std::unique, which drops only neighbouring repeats, and the binary search below need
  // sorted numbers.
  std::sort(found.begin(), found.end());
  if (row.removeRepeats)
    found.erase(std::unique(found.begin(), found.end()), found.end());
  for (const auto &set : sets)
    if (set)
      for (const auto &blocks : row.blocks) {
        const quint32 v = quint32(set->intValue(id, blocks, 0));
        if (v < base)
          continue;
        // Finds the first equal entry, so equal old numbers get equal new ones. Old base+2,
        // base+7, base+7, base+9 become base, base+1, base+1, and then base+2 if repeats were
        // removed, or base+3 if they were kept, which leaves a gap.
        const auto pos = std::lower_bound(found.begin(), found.end(), v) - found.begin();
        set->setIntValue(int(base + quint32(pos)), id, blocks, 0, false);
      }
}

namespace {

// Renumbers one category's sets by the row that rewrites that category;
// a category without a row is left alone.
void renumberByRows(UserWaveToneGenerator::SetList &sets, int category,
                    std::initializer_list<const ReferenceRow *> rows) {
  // The rows each writer passes have different categories, so at most one applies. TONE and
  // WAVEPARAM match none of them.
  for (const ReferenceRow *row : rows)
    if (row->category == category)
      renumberReferences(sets, *row);
}

} // namespace

// ------------------------------------------------------------ melody

UserWaveQtnGenerator::UserWaveQtnGenerator() = default;
UserWaveQtnGenerator::~UserWaveQtnGenerator() = default;

void UserWaveQtnGenerator::fillCategories() { m_categories = melodyCategories(); }
QByteArray UserWaveQtnGenerator::magic() const { return QByteArrayLiteral("QTNF"); }
QString UserWaveQtnGenerator::fileSuffix() const { return QStringLiteral(".qtn"); }
const UserWaveToneGenerator::ReferenceRule *UserWaveQtnGenerator::referenceRule() const { return &melodyRule(); }
int UserWaveQtnGenerator::firstUserNumber() const { return firstUserNumberOf(PS::MELODY); }

void UserWaveQtnGenerator::buildBlocks(SetList &sets, int category) {
  if (category == PS::TONE)
    renumberTimbreNumbers(sets);
  renumberByRows(sets, category, {&melodyReferenceRow(), &splitReferenceRow()});
}

// The stereo melody writer does exactly what the mono one does.
UserWaveStereoQtnGenerator::UserWaveStereoQtnGenerator() = default;
UserWaveStereoQtnGenerator::~UserWaveStereoQtnGenerator() = default;

void UserWaveStereoQtnGenerator::fillCategories() { m_categories = melodyCategories(); }
QByteArray UserWaveStereoQtnGenerator::magic() const { return QByteArrayLiteral("QTNF"); }
QString UserWaveStereoQtnGenerator::fileSuffix() const { return QStringLiteral(".qtn"); }
const UserWaveToneGenerator::ReferenceRule *UserWaveStereoQtnGenerator::referenceRule() const { return &melodyRule(); }
int UserWaveStereoQtnGenerator::firstUserNumber() const { return firstUserNumberOf(PS::MELODY); }

// A second copy of the mono writer's steps: the rows, rule and category list are shared, but a
// change to this sequence, the magic or the suffix has to be made in both classes.
void UserWaveStereoQtnGenerator::buildBlocks(SetList &sets, int category) {
  if (category == PS::TONE)
    renumberTimbreNumbers(sets);
  renumberByRows(sets, category, {&melodyReferenceRow(), &splitReferenceRow()});
}

// -------------------------------------------------------------- drum

UserWaveQdrGenerator::UserWaveQdrGenerator() = default;
UserWaveQdrGenerator::~UserWaveQdrGenerator() = default;

// Shares the set instead of copying its contents; the image is made from its state when
// writeTrailer runs.
void UserWaveQdrGenerator::setExtraParameterSet(const QSharedPointer<PsDataContainer> &set) {
  m_extra = set;
}

void UserWaveQdrGenerator::fillCategories() {
  m_categories = {PS::TONE, PS::DRUM, PS::INST, PS::WAVEPARAM};
}
QByteArray UserWaveQdrGenerator::magic() const { return QByteArrayLiteral("QDRF"); }
QString UserWaveQdrGenerator::fileSuffix() const { return QStringLiteral(".qdr"); }
const UserWaveToneGenerator::ReferenceRule *UserWaveQdrGenerator::referenceRule() const { return &drumRule(); }
int UserWaveQdrGenerator::firstUserNumber() const { return firstUserNumberOf(PS::DRUM); }

void UserWaveQdrGenerator::buildBlocks(SetList &sets, int category) {
  if (category == PS::TONE)
    renumberTimbreNumbers(sets);
  renumberByRows(sets, category, {&drumReferenceRow(), &instReferenceRow()});
}

// Overrides the base class step with nothing, so that step does not run for drum sets.
void UserWaveQdrGenerator::prepareContainer(PsDataContainer *) {}

// writeTrailer relies on this check, as it uses m_extra without testing it. It replaces the base
// class check and looks at the extra set alone.
void UserWaveQdrGenerator::checkComplete() const {
  if (!m_extra)
    throw generate_error(generate_error::NothingToWrite, QStringLiteral("nothing to write"));
}

void UserWaveQdrGenerator::writeTrailer(QIODevice *device) {
  // The image has to take exactly the DRUM structure size, since nothing written here records its
  // length and the source list follows directly. A longer image is cut.
  QByteArray image = toBulkImage(m_extra.data());
  image.resize(psStructSize(PS::DRUM));
  writeBytes(device, image);
  writeSourceList(device);
}

// ------------------------------------------------------ Tessel Layer

UserWaveQltGenerator::UserWaveQltGenerator() = default;
UserWaveQltGenerator::~UserWaveQltGenerator() = default;

void UserWaveQltGenerator::fillCategories() {
  m_categories = {PS::TONE, PS::LAYERTONE, PS::SPLIT, PS::WAVEPARAM};
}
QByteArray UserWaveQltGenerator::magic() const { return QByteArrayLiteral("QLTF"); }
QString UserWaveQltGenerator::fileSuffix() const { return QStringLiteral(".qlt"); }
const UserWaveToneGenerator::ReferenceRule *UserWaveQltGenerator::referenceRule() const { return &layerToneRule(); }
int UserWaveQltGenerator::firstUserNumber() const { return firstUserNumberOf(PS::LAYERTONE); }

// splitReferenceRow also serves both melody writers, so a change to it alters their files too.
void UserWaveQltGenerator::buildBlocks(SetList &sets, int category) {
  if (category == PS::TONE)
    renumberTimbreNumbers(sets);
  renumberByRows(sets, category, {&layerToneReferenceRow(), &splitReferenceRow()});
}

} // namespace data
} // namespace ted
} // namespace kiv
