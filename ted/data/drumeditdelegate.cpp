/*
 * Converts between a drum tone's wave sources and its linked parameter sets, in files and on the
 * keyboard. Split 0 of each of a kit's 128 keys names an instrument by number, and the instrument
 * names a wave; numbers from a category's first user number upward are the ones followed. Outward,
 * rebuildParameterSets links the sets from m_sources and writeToneFileImpl hands them to the
 * writer. Inward, collectReferencedNumbers maps the numbers to ranks, which
 * sourcesFromParameterSets then needs to rebuild m_sources. Beside the editable kit stands
 * m_extra, a second kit that supplies the keys without a user instrument.
 */
#include "ted/data/drumeditdelegate.h"

#include "ted/data/psdatacontainer.h"
#include "ted/data/psstructcodec.h"
#include "ted/data/userwavetonewriters.h"
#include "ted/data/waveplacementlayout.h"

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

namespace {
constexpr int Keys = 128;
constexpr int Splits = 16;
constexpr int Points = 3;

BlockNumber keyBlocks(int key) { return BlockNumber{quint16(key)}; }
// Split items and point items are both addressed this way; the second block is the split index
// (0..15) or the point index (0..2).
BlockNumber keyBlocks(int key, int sub) { return BlockNumber{quint16(key), quint16(sub)}; }
} // namespace

// Items that hold one value per key. Ids 15, 16 and 17 are left out because they repeat per split
// or per point; the three lists together cover 0..34 without overlap. An id missing from them
// would be skipped by both copyKeyItems and readInstParameters.
const QVector<quint16> &DrumEditDelegate::drumKeyItemIds() {
  static const QVector<quint16> ids = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                       13, 14, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
  return ids;
}

const QVector<quint16> &DrumEditDelegate::drumSplitItemIds() {
  static const QVector<quint16> ids = {29, 15, 30, 31, 32, 33, 34};
  return ids;
}

const QVector<quint16> &DrumEditDelegate::drumPointItemIds() {
  static const QVector<quint16> ids = {16, 17};
  return ids;
}

DrumEditDelegate::DrumEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer)
    : TimbreEditDelegate(1, std::move(writer)) {
  // m_extra has to exist before the template is loaded into it, and it stays outside
  // sets(PS::DRUM), so edits of the kit do not reach it.
  m_extra = SetPtr::create(PS::DRUM);
  resetParameterSets();
  loadDrumTemplate(m_extra);
  m_layout = std::make_shared<DrumWaveLayout>();
}

DrumEditDelegate::~DrumEditDelegate() { m_extra.reset(); }

// Loads the template first and then raises the volume of all 128 keys to 127, since loading the
// image afterwards would replace those volumes. The plain template, without this step, is what
// writeToneFileImpl and readInstParameters start from.
void DrumEditDelegate::loadDrumTemplate(const SetPtr &set) {
  loadImage(set, readTemplate(PS::DRUM));
  for (int key = 0; key < Keys; ++key)
    set->setIntValue(127, psid::DrumInstrumentsVolume, keyBlocks(key), 0, false);
}

void DrumEditDelegate::copyKeyItems(quint8 key, const SetPtr &from, const SetPtr &to) {
  copyKeyItems(key, key, from, to);
}

// Copies the 144 values of one key: 26 key items, 7 items for each of 16 splits and 2 items for
// each of 3 points. Does nothing when either set is null. Both arguments may be the same set,
// which is how copyDrumKey uses it.
void DrumEditDelegate::copyKeyItems(quint8 fromKey, quint8 toKey, const SetPtr &from,
                                    const SetPtr &to) {
  if (!from || !to)
    return;
  for (quint16 id : drumKeyItemIds())
    to->setIntValue(from->intValue(id, keyBlocks(fromKey), 0), id, keyBlocks(toKey), 0, false);
  for (int split = 0; split < Splits; ++split)
    for (quint16 id : drumSplitItemIds())
      to->setIntValue(from->intValue(id, keyBlocks(fromKey, split), 0), id,
                      keyBlocks(toKey, split), 0, false);
  for (int point = 0; point < Points; ++point)
    for (quint16 id : drumPointItemIds())
      to->setIntValue(from->intValue(id, keyBlocks(fromKey, point), 0), id,
                      keyBlocks(toKey, point), 0, false);
}

void DrumEditDelegate::resetParameterSets() {
  appendToneSet(firstUserNumber(PS::DRUM), 2);
  auto kit = SetPtr::create(PS::DRUM);
  kit->setMemory(kit->memoryType, 0);
  // The kit is appended and no older kit is removed here. Saving, key copying and key reset work
  // on the first kit of the list.
  sets(PS::DRUM).append(kit);
  loadDrumTemplate(kit);
}

// Gives each source its own instrument, while sources with the same waveIndex share a wave number.
// For example, source 2 on key 40 with waveIndex 1 puts firstInst + 2 into split 0 of key 40 and
// firstWave + 1 into instrument 2. If two sources name the same key, the later one wins.
void DrumEditDelegate::rebuildParameterSets() {
  SetList &insts = sets(PS::INST);
  insts.clear();
  const QByteArray instImage = readTemplate(PS::INST);
  // All instrument sets are made before the linking loop, which reaches them by source index
  // through insts.at().
  for (size_t i = 0; i < m_sources.size(); ++i)
    appendSet(PS::INST, int(i), instImage);
  sets(PS::WAVEPARAM).clear();
  const int firstInst = firstUserNumber(PS::INST);
  const int firstWave = firstUserNumber(PS::WAVEPARAM);
  for (size_t i = 0; i < m_sources.size(); ++i) {
    const WaveSource &source = m_sources.at(i);
    for (const SetPtr &kit : sets(PS::DRUM))
      kit->setIntValue(firstInst + int(i), psid::DrumInstrumentsSplitsNumber,
                       keyBlocks(source.drumKey, 0), 0, false);
    insts.at(int(i))->setIntValue(firstWave + source.waveIndex, psid::InstWaveNumber,
                                  BlockNumber(), 0, false);
    appendWaveParamSet(source, firstWave, source.waveIndex);
  }
}

// Tone and kit count once, while instrument, wave parameter and wave data structures count once
// per arranged source. Both the count and the wave bytes come from the arranged list, so they
// describe the same layout. No sources need no memory.
int DrumEditDelegate::requiredMemorySize(const SourceList &sources) {
  if (sources.empty())
    return 0;
  const SourceList arranged = m_layout->arrange(sources);
  const int n = int(arranged.size());
  return psStructSize(PS::TONE) + psStructSize(PS::DRUM) +
         n * (psStructSize(PS::INST) + psStructSize(PS::WAVEPARAM) + psStructSize(PS::WAVEDATA)) +
         validWaveBytes(arranged);
}

void DrumEditDelegate::writeToneFileImpl(const QString &path) {
  // The merged kit goes only into this copy of the map, so the kit being edited stays as it is
  // after saving.
  SetMap copy = m_sets;
  copy.erase(PS::DRUM);
  auto merged = SetPtr::create(PS::DRUM);
  loadImage(merged, readTemplate(PS::DRUM));
  const SetList &kits = sets(PS::DRUM);
  const SetPtr kit = kits.isEmpty() ? SetPtr() : kits.first();
  const quint32 firstInst = quint32(firstUserNumber(PS::INST));
  for (int key = 0; key < Keys; ++key) {
    // Split 0 decides where the whole key comes from: below firstInst it is taken from m_extra,
    // otherwise from the kit. Without a kit the number counts as 0, which selects m_extra for any
    // firstInst above 0.
    const quint32 v =
        kit ? quint32(kit->intValue(psid::DrumInstrumentsSplitsNumber, keyBlocks(key, 0), 0)) : 0;
    copyKeyItems(quint8(key), v < firstInst ? m_extra : kit, merged);
  }
  copy[PS::DRUM] = SetList{merged};
  // The writer must have the sets, the sources and the extra kit before generate() runs.
  m_writer->setParameterSets(copy);
  m_writer->setWaveSources(m_sources);
  m_writer->setExtraParameterSet(m_extra);
  m_writer->generate(path);
}

// Follows the links from kits to instruments and from instruments to waves, so both kinds of set
// must be loaded already. Numbers below the first user number are left out; a number used by
// several keys is pushed once per key.
void DrumEditDelegate::collectReferencedNumbers(NumberMap &numbers) {
  const quint32 firstInst = quint32(firstUserNumber(PS::INST));
  const quint32 firstWave = quint32(firstUserNumber(PS::WAVEPARAM));
  std::vector<quint32> insts;
  for (const SetPtr &kit : sets(PS::DRUM))
    for (int key = 0; key < Keys; ++key) {
      const quint32 v =
          quint32(kit->intValue(psid::DrumInstrumentsSplitsNumber, keyBlocks(key, 0), 0));
      if (v >= firstInst)
        insts.push_back(v);
    }
  buildNumberMap(numbers, insts, PS::INST);
  std::vector<quint32> waves;
  for (const SetPtr &inst : sets(PS::INST)) {
    const quint32 v = quint32(inst->intValue(psid::InstWaveNumber, BlockNumber(), 0));
    if (v >= firstWave)
      waves.push_back(v);
  }
  buildNumberMap(numbers, waves, PS::WAVEPARAM);
}

// Makes at most one source per key, in key order, and needs a kit at index 0. A key is skipped
// when its instrument number is not in the map. The map's values serve as indexes into the loaded
// sets.
void DrumEditDelegate::sourcesFromParameterSets(NumberMap &numbers,
                                                const QStringList &sourceNames) {
  m_sources.clear();
  const SetPtr kit = setAt(PS::DRUM, 0);
  const std::map<quint32, int> &insts = numbersOf(numbers, PS::INST);
  for (int key = 0; key < Keys; ++key) {
    const auto found = insts.find(
        quint32(kit->intValue(psid::DrumInstrumentsSplitsNumber, keyBlocks(key, 0), 0)));
    if (found == insts.end())
      continue;
    WaveSource source;
    source.drumKey = quint8(key);
    placementFromParameterSets(source, found->second, numbers);
  }
  // Key, cent and sampling rate belong to the wave, so they can be read only once waveIndex is
  // known; sources sharing a wave get equal values.
  for (WaveSource &source : m_sources) {
    const SetPtr wave = setAt(PS::WAVEPARAM, source.waveIndex);
    source.originalKey = quint8(wave->intValue(psid::WaveParamOriginalKey, BlockNumber(), 0));
    source.cent = quint16(wave->intValue(psid::WaveParamPitchKeyCent, BlockNumber(), 0));
    source.sampleRate = wave->intValue(psid::WaveParamSamplingRate, BlockNumber(), 0);
  }
  readSourceList(sourceNames);
}

// Adds the source only when the instrument's wave is in the map; otherwise the key ends up without
// a source.
void DrumEditDelegate::placementFromParameterSets(WaveSource &source, const int &rank,
                                                  NumberMap &numbers) {
  const SetPtr inst = setAt(PS::INST, rank);
  const std::map<quint32, int> &waves = numbersOf(numbers, PS::WAVEPARAM);
  const auto found = waves.find(quint32(inst->intValue(psid::InstWaveNumber, BlockNumber(), 0)));
  if (found == waves.end())
    return;
  // waveIndex has 8 bits, so 255 is the highest rank it can hold; rank 256 would turn into 0 and
  // name the wrong wave.
  if (found->second > 255)
    throw ToneFileInconsistent("more waves than a tone can hold");
  source.waveIndex = quint8(found->second);
  m_sources.push_back(source);
}

// Walks the keyboard's links from tone to drum, instrument and wave, each level reading with the
// numbers the level before collected. The numbers are applied once all lists are stored.
void DrumEditDelegate::resolvePsNumbers() {
  PS::refreshCategoryInfo(PS::TONE);
  readTonePsNumber();
  const quint32 firstDrum = quint32(firstUserNumber(PS::DRUM));
  const quint32 firstInst = quint32(firstUserNumber(PS::INST));
  const quint32 firstWave = quint32(firstUserNumber(PS::WAVEPARAM));

  QVector<quint16> drums;
  for (quint16 tone : keyboardNumbers(PS::TONE)) {
    bool ok = false;
    quint32 v =
        quint32(readKeyboard(PS::TONE, psid::ToneKeyOnTimbreNum, 0, BlockNumber(), tone, &ok));
    // A failed read counts as the first user number, so the entry passes the test below and still
    // gets a number. Instruments and waves are treated the same way.
    if (!ok)
      v = firstDrum;
    if (v >= firstDrum)
      drums << quint16(v);
  }
  keyboardNumbers(PS::DRUM) = drums;

  QVector<quint16> insts;
  for (quint16 drum : drums)
    for (int key = 0; key < Keys; ++key) {
      bool ok = false;
      quint32 v = quint32(readKeyboard(PS::DRUM, psid::DrumInstrumentsSplitsNumber, 0,
                                       keyBlocks(key, 0), drum, &ok));
      if (!ok)
        v = firstInst;
      if (v >= firstInst)
        insts << quint16(v);
    }
  keyboardNumbers(PS::INST) = insts;

  QVector<quint16> waves;
  for (quint16 inst : insts) {
    bool ok = false;
    quint32 v = quint32(readKeyboard(PS::INST, psid::InstWaveNumber, 0, BlockNumber(), inst, &ok));
    if (!ok)
      v = firstWave;
    if (v >= firstWave)
      waves << quint16(v);
  }
  // Several instruments can name the same wave, so this list is reduced to distinct numbers; the
  // drum and instrument lists are stored as collected.
  keyboardNumbers(PS::WAVEPARAM) = sortedUniqueNumbers(waves);
  applyPsNumbers();
}

// Fills m_extra from the kit of the tone set in block 0 of the working patch. Any failure before
// the kit is located returns false and leaves m_extra unchanged; a tone of a timbre type other
// than 2 counts as one.
bool DrumEditDelegate::readInstParameters() {
  bool ok = false;
  const int tone =
      readKeyboardAt(PS::PATCH, psid::PatchPartToneNum, 0, keyBlocks(0), PS::WORK, 0, &ok);
  if (!ok)
    return false;
  const int type = readKeyboard(PS::TONE, psid::ToneKeyOnTimbreType, 0, BlockNumber(), tone, &ok);
  if (!ok || type != 2)
    return false;
  const int drum = readKeyboard(PS::TONE, psid::ToneKeyOnTimbreNum, 0, BlockNumber(), tone, &ok);
  if (!ok)
    return false;
  const QPair<PS::MemType, int> place = PS::locateNumber(PS::DRUM, drum);
  loadImage(m_extra, readTemplate(PS::DRUM));
  for (int key = 0; key < Keys; ++key) {
    const int v = readKeyboardAt(PS::DRUM, psid::DrumInstrumentsSplitsNumber, 0,
                                 keyBlocks(key, 0), place.first, place.second, &ok);
    // A key with number 0 or a failed read keeps its template values. The signal below is still
    // emitted for it, so listeners get 128 signals per full run.
    if (ok && v != 0) {
      for (quint16 id : drumKeyItemIds())
        m_extra->receive(id, place.first, place.second, keyBlocks(key), 0);
      for (int split = 0; split < Splits; ++split)
        for (quint16 id : drumSplitItemIds())
          m_extra->receive(id, place.first, place.second, keyBlocks(key, split), 0);
      for (int point = 0; point < Points; ++point)
        for (quint16 id : drumPointItemIds())
          m_extra->receive(id, place.first, place.second, keyBlocks(key, point), 0);
    }
    emit instParametersGot(key);
  }
  return true;
}

bool DrumEditDelegate::drumKeyInUse(quint8 key) {
  return key < Keys &&
         m_extra->intValue(psid::DrumInstrumentsSplitsNumber, keyBlocks(key, 0), 0) != 0;
}

// Copies within the first kit and cuts the range at key 127. For example, 20 keys from 10 to 120
// give n = 128 - 120 = 8, so keys 10..17 land on 120..127. Rejecting counts above 128 first also
// keeps toKey + count from overflowing.
void DrumEditDelegate::copyDrumKey(quint8 fromKey, quint8 toKey, quint32 count) {
  if (count > quint32(Keys) || toKey >= Keys)
    return;
  const SetList &kits = sets(PS::DRUM);
  if (kits.isEmpty())
    return;
  quint32 n = count;
  if (toKey + count > quint32(Keys))
    n = quint32(Keys) - toKey;
  for (quint32 i = 0; i < n; ++i) {
    // Keys past the kit's last key on the source side are not copied.
    if (fromKey + i >= quint32(Keys))
      break;
    copyKeyItems(quint8(fromKey + i), quint8(toKey + i), kits.first(), kits.first());
  }
}

void DrumEditDelegate::resetDrumSet(quint8 key) {
  // The top bit is set for exactly the values 128..255, which are no drum keys.
  if (key & 0x80)
    return;
  const SetList &kits = sets(PS::DRUM);
  if (kits.isEmpty())
    return;
  // A complete fresh kit is built so that the reset key also gets volume 127; the other keys of
  // the edited kit are not touched.
  auto initial = SetPtr::create(PS::DRUM);
  loadDrumTemplate(initial);
  copyKeyItems(key, initial, kits.first());
}

QString DrumEditDelegate::templatePath(const Category &category) {
  switch (category) {
  case PS::DRUM:
    return QStringLiteral(":/bintemp/Drum.bin");
  case PS::INST:
    return QStringLiteral(":/bintemp/Inst.bin");
  case PS::TONE:
    return QStringLiteral(":/bintemp/Tone.bin");
  default:
    return QString();
  }
}

// Uses the image of the first entry only; without entries m_extra keeps its content.
void DrumEditDelegate::loadExtraParameterSets(const FileEntryList &entries) {
  if (entries.isEmpty())
    return;
  loadImage(m_extra, entries.first().second);
}

// Tone items take the base class's path and drum items go straight to the keyboard; other
// categories send nothing.
void DrumEditDelegate::sendParameter(const Category &category, int value, quint16 id,
                                     const BlockNumber &blocks, quint8 itemIndex) {
  if (category == PS::TONE)
    TimbreEditDelegate::sendParameter(category, value, id, blocks, itemIndex);
  else if (category == PS::DRUM)
    writeKeyboard(PS::DRUM, id, value, itemIndex, blocks);
}

} // namespace data
} // namespace ted
} // namespace kiv
