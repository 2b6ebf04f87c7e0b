/*
 * Implements the data categories: base class defaults, the three tone kinds that refine them, and
 * the remaining kinds, which mostly supply names, icons and file types. To send a file, sendBlocks
 * picks the block bodies in psCategories order and pairs them by position with the numbers from
 * blockNumbers, so an override of either must keep both lists in the same order. Instances are
 * created on first use by their instance() functions, and categoryFromPsCategory maps a PS number
 * to one of them. Template bytes and empty sizes are shared in two mutex-guarded caches, while
 * model facts are asked for anew through model().
 */
#include "lb/source/data/datacategory.h"

#include "lb/source/data/dataresources.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/file/fileiconcache.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/midi/ps/ps.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <limits>

namespace kiv {
namespace lorb {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// Looked up on each call and not stored, so paths, icons and offsets built from it follow a change
// of the current model.
const KeyboardInfo *model() { return KeyboardInfo::currentOrDefault(); }

// The resources are made available before the path is used, because a ":/" path resolves only once
// its resource data is registered.
QIcon imageIcon(const QString &name) {
  ensureDataResources();
  return QIcon(QStringLiteral(":/images/") + name);
}

// The static local makes the registration run once, however many categories are constructed. The
// name is the alias from the header as it is spelled in signals; queued connections look argument
// types up by that text, so the two spellings must stay equal.
void registerMetaTypes() {
  static const int id = qRegisterMetaType<const DataCategory *>("kiv::lorb::data::const_DataCategory*");
  Q_UNUSED(id)
}

// Builds a T but hands it out as a VdFile pointer. QSharedPointer is given the T pointer directly
// and so deletes the object as a T.
template <typename T>
QSharedPointer<file::VdFile> makeFile() {
  QSharedPointer<file::VdFile> f(new T);
  f->adoptModelVersion();
  return f;
}

// Empty templates by resource path, read once.
struct TemplateCache {
  // Held for each access to data, including the reading of a template that is not cached yet.
  QMutex mutex;
  QHash<QString, QByteArray> data;
};

// Function-local static: built on the first call, with initialisation that C++ guarantees to be
// thread-safe.
TemplateCache &templateCache() {
  static TemplateCache cache;
  return cache;
}

// Results of emptyDataSize by category pointer, which works as a key because each category has a
// single instance.
struct EmptySizeCache {
  QMutex mutex;
  QHash<const DataCategory *, int> sizes;
};

EmptySizeCache &emptySizeCache() {
  static EmptySizeCache cache;
  return cache;
}

} // namespace

// ---------------------------------------------------------------- DataCategory

DataCategory::DataCategory(QObject *parent) : QObject(parent) { registerMetaTypes(); }

DataCategory::~DataCategory() = default;

QStringList DataCategory::extensions() const { return QStringList{extension()}; }

QIcon DataCategory::itemIcon(int) const { return largeIcon(); }

// By default an item is one block of the category's own PS category, which is why both default
// block indexes are 0.
QList<int> DataCategory::psCategories() const { return {psCategory()}; }

int DataCategory::toneBlockIndex() const { return 0; }

int DataCategory::ownBlockIndex() const { return 0; }

QList<int> DataCategory::toneBlockNumbers(int area) const { return blockNumbers(0, area); }

// With a single block the index carries no information, and the area number is the block's number.
// Categories with paired blocks must override this.
QList<int> DataCategory::blockNumbers(int, int area) const { return {area}; }

int DataCategory::transferPsCategory() const { return psCategory(); }

bool DataCategory::hasMemoryCapacity() const { return false; }

// This value goes into the memType of the blocks that makeBulkBlocks creates.
int DataCategory::memoryType() const { return PS::USER; }

bool DataCategory::hasAreas() const { return true; }

bool DataCategory::areaRecordFlag() const { return true; }

// The file name is "Untitled" plus the category's extension, for example "Untitled.QPF" for stage
// settings, in the model's folder. The area is ignored here, so all areas share one template
// unless a category overrides this.
QString DataCategory::emptyTemplatePath(int) const {
  return QStringLiteral(":/empty/") + model()->emptyResourceDir() + QStringLiteral("/Untitled") + extension();
}

QStringList DataCategory::nameFilters() const {
  QStringList filters;
  for (const QString &e : extensions())
    filters.append(QLatin1Char('*') + e);
  return filters;
}

// Asks for all block numbers of the item, then picks the one at the TONE position. For a layer
// tone in area 5 the list is {5, 455} and the result is 455. A list without that position gives
// -1.
int DataCategory::toToneAreaNumber(int area) const {
  return blockNumbers(ownBlockIndex(), area).value(toneBlockIndex(), -1);
}

// The reverse of toToneAreaNumber: the layer tone block 455 gives {5, 455} and so area 5. Here too
// -1 means that the list has no such position.
int DataCategory::fromToneAreaNumber(int toneArea) const {
  return blockNumbers(toneBlockIndex(), toneArea).value(ownBlockIndex(), -1);
}

// Orders the bodies by psCategories, not by their place in the file: a drum file holding TONE
// before DRUM still gives the DRUM body first. Blocks of categories that are not listed are left
// out, and a listed category without a block adds nothing.
QList<QByteArray> DataCategory::splitIntoSendBlocks(const file::VdFile &file) const {
  const file::BlockList blocks = file.blocks();
  // Marks blocks already used, so that a category listed twice would take two different blocks and
  // not the same one again.
  QVector<bool> taken(blocks.size(), false);
  QList<QByteArray> bodies;
  for (int c : psCategories()) {
    for (int i = 0; i < blocks.size(); ++i) {
      if (!taken[i] && blocks.at(i).first == c) {
        taken[i] = true;
        bodies.append(blocks.at(i).second);
        // One block for each entry of psCategories; a further block of the same category stays
        // unused.
        break;
      }
    }
  }
  return bodies;
}

// Pairs bodies, PS categories and area numbers by position, so bodies must be complete and in
// psCategories order. For layer tone area 3 the numbers are {3, 453}: the first body becomes
// LAYERTONE 3, the second TONE 453.
QList<comm::BulkBlock> DataCategory::makeBulkBlocks(const QList<QByteArray> &bodies, int area) const {
  const QList<int> numbers = blockNumbers(ownBlockIndex(), area);
  const QList<int> cats = psCategories();
  QList<comm::BulkBlock> result;
  // Stops at the shortest list. This matters for Melody, whose blockNumbers gives two numbers for
  // its single PS category; only the first is used.
  for (int i = 0; i < bodies.size() && i < cats.size() && i < numbers.size(); ++i)
    result.append(comm::BulkBlock(cats.at(i), memoryType(), numbers.at(i), bodies.at(i)));
  return result;
}

QList<comm::BulkBlock> DataCategory::sendBlocks(const file::VdFile &file, int area) const {
  return makeBulkBlocks(splitIntoSendBlocks(file), area);
}

// The cache key is the path, so areas with the same template share one entry. The lock is kept
// during the read, which makes a second caller wait for the result and not read the file again.
QByteArray DataCategory::emptyTemplateData(int area) const {
  const QString path = emptyTemplatePath(area);
  TemplateCache &cache = templateCache();
  QMutexLocker lock(&cache.mutex);
  auto it = cache.data.constFind(path);
  if (it != cache.data.constEnd())
    return it.value();
  ensureDataResources();
  QFile file(path);
  // A template that can't be opened gives empty bytes. These are cached like any other content, so
  // the open is not tried again for that path.
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  cache.data.insert(path, bytes);
  return bytes;
}

// Parses the template of area 0 and counts only body bytes, not the whole file. A kind other than
// 0 or 1 counts as 0, and that result is cached too.
int DataCategory::emptyDataSize() const {
  EmptySizeCache &cache = emptySizeCache();
  // emptyTemplateData takes the template mutex while this one is held. Keep that order: code that
  // runs under the template mutex must not call emptyDataSize, or two threads could block each
  // other.
  QMutexLocker lock(&cache.mutex);
  auto it = cache.sizes.constFind(this);
  if (it != cache.sizes.constEnd())
    return it.value();
  const QByteArray bytes = emptyTemplateData(0);
  const QSharedPointer<file::VdFile> f = newFile();
  int size = 0;
  if (f) {
    f->parse(bytes); // a missing template leaves the file empty
    // Kind 0 keeps its content as one piece of data, kind 1 as a list of blocks whose body sizes
    // are added up.
    if (f->kind() == 0) {
      size = f->data().size();
    } else if (f->kind() == 1) {
      for (const file::Block &b : f->blocks())
        size += b.second.size();
    }
  }
  cache.sizes.insert(this, size);
  return size;
}

// Most PS categories map directly to an instance. TONE is shared by several kinds, so there the
// model's tone table decides, and userIndex matters only in that case.
const DataCategory *DataCategory::categoryFromPsCategory(int psCategory, int userIndex) {
  switch (psCategory) {
  case PS::PATCH:
    return PatchDataCategory::instance();
  case PS::MELODY:
    return MelodyDataCategory::instance();
  case PS::DRUM:
    return DrumDataCategory::instance();
  case PS::LAYERTONE:
    return LayerToneDataCategory::instance();
  case PS::DSP:
    return DspDataCategory::instance();
  case PS::ARPEGGIODIR:
    return ArpeggioDataCategory::instance();
  case PS::PHRASEDIR:
    return PhraseDataCategory::instance();
  case PS::SONGDIR:
    return SongDataCategory::instance();
  case PS::SPEC:
    return SpecDataCategory::instance();
  case PS::TONE: {
    // User tones are numbered after the presets, so userIndex 0 is the first number past the
    // preset count. The sum is made in 64 bits so that a large userIndex can't overflow int before
    // the range check.
    const qint64 toneNumber = qint64(PS::categoryInfo(PS::TONE).count[PS::PRESET]) + userIndex;
    if (toneNumber < 0 || toneNumber > std::numeric_limits<int>::max())
      return nullptr;
    // The table's answer is checked before it is used for the nested call. An answer of TONE would
    // otherwise lead back into this case.
    const int category = model()->psCategoryOfTone(int(toneNumber));
    // Only the three tone categories may come out of the tone table.
    if (category == PS::MELODY || category == PS::DRUM || category == PS::LAYERTONE)
      return categoryFromPsCategory(category, 0);
    return nullptr;
  }
  default:
    return nullptr;
  }
}

// A number without a category gives a null pointer, which qobject_cast passes on as null, so the
// answer is false. For TONE itself the answer depends on the table entry of user tone 0.
bool DataCategory::isToneCategory(int psCategory) {
  return qobject_cast<const ToneDataCategory *>(categoryFromPsCategory(psCategory, 0)) != nullptr;
}

QList<const DataCategory *> DataCategory::allCategories() {
  return {MelodyDataCategory::instance(), DrumDataCategory::instance(),    LayerToneDataCategory::instance(),
          PatchDataCategory::instance(),  PhraseDataCategory::instance(),  SongDataCategory::instance(),
          ArpeggioDataCategory::instance(), SpecDataCategory::instance(), DspDataCategory::instance()};
}

// ---------------------------------------------------------------- tone categories

ToneDataCategory::ToneDataCategory(QObject *parent) : DataCategory(parent) {}

// A tone item is a pair: the category's own block first, then its TONE block. The two index
// functions below count from the end of this list, giving 1 for TONE and 0 for the own block.
QList<int> ToneDataCategory::psCategories() const { return {psCategory(), PS::TONE}; }

int ToneDataCategory::toneBlockIndex() const { return psCategories().size() - 1; }

int ToneDataCategory::ownBlockIndex() const { return psCategories().size() - 2; }

// Here area is the number of the TONE block, unlike the base version, which passes block index 0.
QList<int> ToneDataCategory::toneBlockNumbers(int area) const { return blockNumbers(toneBlockIndex(), area); }

// Tones are transferred under the shared TONE category, not under the own category that psCategory
// gives.
int ToneDataCategory::transferPsCategory() const { return PS::TONE; }

bool ToneDataCategory::showsMemoryUsage() const { return false; }

int ToneDataCategory::memoryCategoryNumber() const { return -1; }

bool ToneDataCategory::isClearable() const { return true; }

bool ToneDataCategory::isSettingCategory() const { return false; }

bool ToneDataCategory::hasItemSizeLimit() const { return false; }

int ToneDataCategory::dataKind() const { return 0; }

QString ToneDataCategory::extraName() const { return QString(); }

namespace {

// Block index as the tone categories take it: negative gives no list, one at
// or beyond the block count counts as 1.
int normalisedBlockIndex(const DataCategory *c, int blockIndex) {
  if (blockIndex < 0)
    return -1;
  // Melody lists a single PS category yet has two numbers, so index 1 is already beyond its count
  // and must still select the second number.
  return blockIndex >= c->psCategories().size() ? 1 : blockIndex;
}

// Gives the same {own, TONE} pair from either side. With offset 450, index 0 and area 5 give {5,
// 455}, and index 1 and area 455 give {5, 455} again. For index 1 the area must be at least
// offset, or the own number becomes negative.
QList<int> pairedNumbers(int blockIndex, int area, int offset) {
  if (blockIndex == 0)
    return {area, area + offset};
  return {area - offset, area};
}

} // namespace

// Melody
const MelodyDataCategory *MelodyDataCategory::instance() {
  // Created on the first call and the same pointer from then on, which comparison by pointer
  // identity and the size cache rely on. The other instance() functions work in the same way.
  static const MelodyDataCategory *c = new MelodyDataCategory(instanceParent());
  return c;
}
QString MelodyDataCategory::extension() const { return QStringLiteral(".QTN"); }
QIcon MelodyDataCategory::largeIcon() const { return imageIcon(QStringLiteral("tone24.png")); }
QIcon MelodyDataCategory::smallIcon() const { return imageIcon(QStringLiteral("tone16.png")); }
QString MelodyDataCategory::displayName() const { return QStringLiteral("Melody Tone"); }
QString MelodyDataCategory::categoryKey() const { return QStringLiteral("MELODY"); }
int MelodyDataCategory::psCategory() const { return PS::MELODY; }
// Only a TONE block makes up a melody item; MELODY identifies the category but is not among its
// blocks.
QList<int> MelodyDataCategory::psCategories() const { return {PS::TONE}; }
// With one block the inherited formula would give -1, for which blockNumbers returns an empty
// list.
int MelodyDataCategory::ownBlockIndex() const { return 0; }
// Returns the pair {melody number, tone number}, with area as the member that blockIndex selects.
// The other member comes from the model's mapping functions, where Drum and Tessel Layer add or
// subtract an offset.
QList<int> MelodyDataCategory::blockNumbers(int blockIndex, int area) const {
  const int index = normalisedBlockIndex(this, blockIndex);
  if (index < 0)
    return {};
  if (index == 0)
    return {area, model()->melodyToToneNumber(area)};
  return {model()->toneToMelodyNumber(area), area};
}
QSharedPointer<file::VdFile> MelodyDataCategory::newFile() const { return makeFile<file::VdMelodyDataFile>(); }
QString MelodyDataCategory::presetNameListFile() const { return QStringLiteral("PresetMelodyNameList.txt"); }
// The only category here whose template depends on the area, so the template cache can hold
// several melody entries.
QString MelodyDataCategory::emptyTemplatePath(int area) const { return model()->emptyToneTemplatePath(area); }
int MelodyDataCategory::userIndexOffset() const { return 443; }

// Drum
const DrumDataCategory *DrumDataCategory::instance() {
  static const DrumDataCategory *c = new DrumDataCategory(instanceParent());
  return c;
}
QString DrumDataCategory::extension() const { return QStringLiteral(".QDR"); }
QIcon DrumDataCategory::largeIcon() const { return imageIcon(QStringLiteral("drum24.png")); }
QIcon DrumDataCategory::smallIcon() const { return imageIcon(QStringLiteral("drum16.png")); }
QString DrumDataCategory::displayName() const { return QStringLiteral("Drum Tone"); }
QString DrumDataCategory::categoryKey() const { return QStringLiteral("DRUM"); }
int DrumDataCategory::psCategory() const { return PS::DRUM; }
// The distance between the drum number and its TONE number comes from the model, so the same area
// can give different pairs on different models.
QList<int> DrumDataCategory::blockNumbers(int blockIndex, int area) const {
  const int index = normalisedBlockIndex(this, blockIndex);
  return index < 0 ? QList<int>() : pairedNumbers(index, area, model()->drumToneOffset());
}
QSharedPointer<file::VdFile> DrumDataCategory::newFile() const { return makeFile<file::VdDrumDataFile>(); }
QString DrumDataCategory::presetNameListFile() const { return QStringLiteral("PresetDrumNameList.txt"); }
int DrumDataCategory::userIndexOffset() const { return 39; }

// Tessel Layer
const LayerToneDataCategory *LayerToneDataCategory::instance() {
  static const LayerToneDataCategory *c = new LayerToneDataCategory(instanceParent());
  return c;
}
QString LayerToneDataCategory::extension() const { return QStringLiteral(".QLT"); }
QIcon LayerToneDataCategory::largeIcon() const { return imageIcon(QStringLiteral("layertone24.png")); }
QIcon LayerToneDataCategory::smallIcon() const { return imageIcon(QStringLiteral("layertone16.png")); }
QString LayerToneDataCategory::displayName() const { return QStringLiteral("Tessel Layer Tone"); }
QString LayerToneDataCategory::categoryKey() const { return QStringLiteral("LAYERTONE"); }
int LayerToneDataCategory::psCategory() const { return PS::LAYERTONE; }
// Unlike Drum, the distance to the TONE number is a fixed 450 on all models: area 0 pairs with
// TONE 450.
QList<int> LayerToneDataCategory::blockNumbers(int blockIndex, int area) const {
  const int index = normalisedBlockIndex(this, blockIndex);
  return index < 0 ? QList<int>() : pairedNumbers(index, area, 450);
}
QSharedPointer<file::VdFile> LayerToneDataCategory::newFile() const { return makeFile<file::VdLayerToneDataFile>(); }
QString LayerToneDataCategory::presetNameListFile() const { return QStringLiteral("PresetLayerNameList.txt"); }
int LayerToneDataCategory::userIndexOffset() const { return 100; }

// ---------------------------------------------------------------- other categories

// Stage Setting
const PatchDataCategory *PatchDataCategory::instance() {
  static const PatchDataCategory *c = new PatchDataCategory(instanceParent());
  return c;
}
// The file name contains the model's resource folder, so each model needs its own "performance24_"
// and "performance16_" images.
QIcon PatchDataCategory::largeIcon() const {
  return imageIcon(QStringLiteral("performance24_") + model()->resourceDir() + QStringLiteral(".png"));
}
QIcon PatchDataCategory::smallIcon() const {
  return imageIcon(QStringLiteral("performance16_") + model()->resourceDir() + QStringLiteral(".png"));
}
QString PatchDataCategory::displayName() const { return QStringLiteral("Stage Setting"); }
QSharedPointer<file::VdFile> PatchDataCategory::newFile() const { return makeFile<file::VdPerformanceDataFile>(); }
QString PatchDataCategory::presetNameListFile() const { return QStringLiteral("PresetPatchNameList.txt"); }

// Phrase
const PhraseDataCategory *PhraseDataCategory::instance() {
  static const PhraseDataCategory *c = new PhraseDataCategory(instanceParent());
  return c;
}
QIcon PhraseDataCategory::largeIcon() const { return imageIcon(QStringLiteral("phrase24.png")); }
// Index 0 is the category's own extension; any other index is shown as a MIDI file.
QIcon PhraseDataCategory::itemIcon(int extensionIndex) const {
  return extensionIndex == 0 ? largeIcon() : file::midiFileIcon();
}
QIcon PhraseDataCategory::smallIcon() const { return imageIcon(QStringLiteral("phrase16.png")); }
QString PhraseDataCategory::displayName() const { return QStringLiteral("Phrase"); }
QSharedPointer<file::VdFile> PhraseDataCategory::newFile() const { return makeFile<file::VdPhraseDataFile>(); }
QString PhraseDataCategory::presetNameListFile() const { return QStringLiteral("PresetPhraseNameList.txt"); }

// Song
const SongDataCategory *SongDataCategory::instance() {
  static const SongDataCategory *c = new SongDataCategory(instanceParent());
  return c;
}
QIcon SongDataCategory::largeIcon() const { return imageIcon(QStringLiteral("song24.png")); }
QIcon SongDataCategory::smallIcon() const { return imageIcon(QStringLiteral("song16.png")); }
QString SongDataCategory::displayName() const { return QStringLiteral("Song Sequencer"); }
QSharedPointer<file::VdFile> SongDataCategory::newFile() const { return makeFile<file::VdSongDataFile>(); }
QString SongDataCategory::presetNameListFile() const { return QStringLiteral("PresetSongNameList.txt"); }

// Arpeggio
const ArpeggioDataCategory *ArpeggioDataCategory::instance() {
  static const ArpeggioDataCategory *c = new ArpeggioDataCategory(instanceParent());
  return c;
}
QIcon ArpeggioDataCategory::largeIcon() const { return imageIcon(QStringLiteral("arpeggiator24.png")); }
QIcon ArpeggioDataCategory::smallIcon() const { return imageIcon(QStringLiteral("arpeggiator16.png")); }
QString ArpeggioDataCategory::displayName() const { return QStringLiteral("Arpeggio"); }
QSharedPointer<file::VdFile> ArpeggioDataCategory::newFile() const { return makeFile<file::VdArpeggioDataFile>(); }
QString ArpeggioDataCategory::presetNameListFile() const { return QStringLiteral("PresetArpeggioNameList.txt"); }

// Spec and Dsp: setting files
const SpecDataCategory *SpecDataCategory::instance() {
  // Spec and Dsp have the same extension, icons, display name and file class. Only the PS category
  // and the category key tell them apart, so code that needs the kind must not go by the file
  // name.
  static const SpecDataCategory *c = new SpecDataCategory(instanceParent());
  return c;
}
QIcon SpecDataCategory::largeIcon() const { return imageIcon(QStringLiteral("setting24.png")); }
QIcon SpecDataCategory::smallIcon() const { return imageIcon(QStringLiteral("setting16.png")); }
QString SpecDataCategory::displayName() const { return QStringLiteral("Setting"); }
QSharedPointer<file::VdFile> SpecDataCategory::newFile() const { return makeFile<file::VdSettingDataFile>(); }
QString SpecDataCategory::presetNameListFile() const { return QString(); }

const DspDataCategory *DspDataCategory::instance() {
  static const DspDataCategory *c = new DspDataCategory(instanceParent());
  return c;
}
QIcon DspDataCategory::largeIcon() const { return imageIcon(QStringLiteral("setting24.png")); }
QIcon DspDataCategory::smallIcon() const { return imageIcon(QStringLiteral("setting16.png")); }
QString DspDataCategory::displayName() const { return QStringLiteral("Setting"); }
// The same file class as for Spec; which setting blocks are taken from it follows from
// psCategories, here the single category DSP.
QSharedPointer<file::VdFile> DspDataCategory::newFile() const { return makeFile<file::VdSettingDataFile>(); }
QString DspDataCategory::presetNameListFile() const { return QString(); }

} // namespace data
} // namespace lorb
} // namespace kiv
