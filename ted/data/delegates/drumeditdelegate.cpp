/*
 * Keeps the parameter sets of a drum tone in step with its placed samples, and measures, writes
 * and reads back such a tone. The chain runs by number: the first split of a key in the DRUM set
 * names an INST set, which names a WAVEPARAM set. rebuildParameterSets writes that chain from
 * m_sources; collectReferencedNumbers and sourcesFromParameterSets follow it back. Two DRUM sets
 * are in play: the kit in sets(PS::DRUM), which edits change, and m_extra, filled from the
 * keyboard or a file and merged with the kit on writing.
 */
#include "ted/data/delegates/drumeditdelegate.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/tonefile/userwavetonewriters.h"
#include "ted/data/tonefile/waveplacementlayout.h"

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

namespace {
constexpr int Keys = 128;
constexpr int Splits = 16;
constexpr int Points = 3;

// Blocks {key, 0} of every key: where each key names its first split's INST.
const QVector<BlockNumber> &firstSplitOfEveryKey() {
  // Built once on first use, since collecting and resolving numbers both pass the same 128 blocks.
  static const QVector<BlockNumber> blocks = [] {
    QVector<BlockNumber> list;
    for (int key = 0; key < Keys; ++key)
      list << BlockNumber{quint16(key), 0};
    return list;
  }();
  return blocks;
}
} // namespace

// The list jumps from 14 to 18 because 15 is a split item and 16 and 17 are point items.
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
  // m_extra has to exist before loadDrumTemplate fills it. The reset called in between is this
  // class's own version, as a virtual call in a constructor does not reach a further derived
  // class.
  m_extra = SetPtr::create(PS::DRUM);
  resetParameterSets();
  loadDrumTemplate(m_extra);
  m_layout = std::make_shared<DrumWaveLayout>();
}

DrumEditDelegate::~DrumEditDelegate() { m_extra.reset(); }

void DrumEditDelegate::loadDrumTemplate(const SetPtr &set) {
  loadImage(set, readTemplate(PS::DRUM));
  // The volumes go in after the image, which carries values of its own for them.
  for (int key = 0; key < Keys; ++key)
    set->setIntValue(127, psid::DrumInstrumentsVolume, blockOf(key), 0, false);
}

void DrumEditDelegate::copyKeyItems(quint8 key, const SetPtr &from, const SetPtr &to) {
  copyKeyItems(key, key, from, to);
}

void DrumEditDelegate::copyKeyItems(quint8 fromKey, quint8 toKey, const SetPtr &from,
                                    const SetPtr &to) {
  if (!from || !to)
    return;
  // Walks the target's blocks and swaps in the source key at index 0, so split and point numbers
  // stay alike: copying key 36 to key 40 reads {36, 5} for {40, 5}.
  forEachKeyItem(toKey, [&](quint16 id, const BlockNumber &toBlocks) {
    BlockNumber fromBlocks = toBlocks;
    fromBlocks[0] = fromKey;
    to->setIntValue(from->intValue(id, fromBlocks, 0), id, toBlocks, 0, false);
  });
}

// The items add up as 26 for the key, 7 for each of 16 splits (112) and 2 for each of 3 points
// (6), which makes 144.
void DrumEditDelegate::forEachKeyItem(quint8 key,
                                      const std::function<void(quint16, const BlockNumber &)> &f) {
  for (quint16 id : drumKeyItemIds())
    f(id, blockOf(key));
  for (int split = 0; split < Splits; ++split)
    for (quint16 id : drumSplitItemIds())
      f(id, blockOf(key, split));
  for (int point = 0; point < Points; ++point)
    for (quint16 id : drumPointItemIds())
      f(id, blockOf(key, point));
}

void DrumEditDelegate::resetParameterSets() {
  // The 2 is the timbre type that readInstParameters expects of a drum tone.
  appendToneSet(firstUserNumber(PS::DRUM), 2, true);
  auto kit = SetPtr::create(PS::DRUM);
  kit->setMemory(kit->memoryType, 0);
  sets(PS::DRUM).append(kit);
  loadDrumTemplate(kit);
}

void DrumEditDelegate::rebuildParameterSets() {
  SetList &insts = sets(PS::INST);
  insts.clear();
  const QByteArray instImage = readTemplate(PS::INST);
  // INST sets are made by position in m_sources, so source i owns set i and number firstInst + i,
  // even if two sources use the same wave.
  for (size_t i = 0; i < m_sources.size(); ++i)
    appendSet(PS::INST, int(i), instImage);
  sets(PS::WAVEPARAM).clear();
  const int firstInst = firstUserNumber(PS::INST);
  const int firstWave = firstUserNumber(PS::WAVEPARAM);
  // Source 2 on key 38 with wave 1 puts firstInst + 2 into block {38, 0} of the kit and firstWave
  // + 1 into INST set 2. Keys without a source are not touched and keep the number they had.
  for (size_t i = 0; i < m_sources.size(); ++i) {
    const WaveSource &source = m_sources.at(i);
    for (const SetPtr &kit : sets(PS::DRUM))
      kit->setIntValue(firstInst + int(i), psid::DrumInstrumentsSplitsNumber,
                       blockOf(source.drumKey, 0), 0, false);
    insts.at(int(i))->setIntValue(firstWave + source.waveIndex, psid::InstWaveNumber,
                                  BlockNumber(), 0, false);
    appendWaveParamSet(source, firstWave, source.waveIndex);
  }
}

int DrumEditDelegate::requiredMemorySize(const SourceList &sources) {
  if (sources.empty())
    return 0;
  // The sum is taken over the arranged list, not the placed one, because n has to count the
  // instruments and waves after the layout has worked on them.
  const SourceList arranged = m_layout->arrange(sources);
  const int n = int(arranged.size());
  return psStructSize(PS::TONE) + psStructSize(PS::DRUM) +
         n * (psStructSize(PS::INST) + psStructSize(PS::WAVEPARAM) + psStructSize(PS::WAVEDATA)) +
         validWaveBytes(arranged);
}

void DrumEditDelegate::writeToneFileImpl(const QString &path) {
  // Works on a copy of the map, so the merged DRUM set can stand in for the kit in the file while
  // m_sets keeps the kit for further editing.
  SetMap copy = m_sets;
  copy.erase(PS::DRUM);
  auto merged = SetPtr::create(PS::DRUM);
  loadImage(merged, readTemplate(PS::DRUM));
  const SetList &kits = sets(PS::DRUM);
  const SetPtr kit = kits.isEmpty() ? SetPtr() : kits.first();
  const quint32 firstInst = quint32(firstUserNumber(PS::INST));
  for (int key = 0; key < Keys; ++key) {
    // A number from firstInst upwards means the key plays an instrument of this tone and its items
    // come from the kit; a lower one takes the key from m_extra. If firstInst were 500, a key
    // naming 502 would come from the kit and one naming 12 from m_extra.
    const quint32 v =
        kit ? quint32(kit->intValue(psid::DrumInstrumentsSplitsNumber, blockOf(key, 0), 0)) : 0;
    copyKeyItems(quint8(key), v < firstInst ? m_extra : kit, merged);
  }
  copy[PS::DRUM] = SetList{merged};
  // The writer needs the sets, the sources and the extra set before generate runs.
  m_writer->setParameterSets(copy);
  m_writer->setWaveSources(m_sources);
  m_writer->setExtraParameterSet(m_extra);
  m_writer->generate(path);
}

void DrumEditDelegate::collectReferencedNumbers(NumberMap &numbers) {
  std::vector<quint32> insts = referencedNumbers(PS::DRUM, psid::DrumInstrumentsSplitsNumber,
                                                 firstSplitOfEveryKey(), PS::INST);
  buildNumberMap(numbers, insts, PS::INST);
  std::vector<quint32> waves =
      referencedNumbers(PS::INST, psid::InstWaveNumber, {BlockNumber()}, PS::WAVEPARAM);
  buildNumberMap(numbers, waves, PS::WAVEPARAM);
}

void DrumEditDelegate::sourcesFromParameterSets(NumberMap &numbers,
                                                const QStringList &sourceNames) {
  m_sources.clear();
  const SetPtr kit = setAt(PS::DRUM, 0);
  const std::map<quint32, int> &insts = numbersOf(numbers, PS::INST);
  for (int key = 0; key < Keys; ++key) {
    // The map turns an INST number into the rank of its set. A key whose number is not in it
    // yields no source, so m_sources ends up in ascending key order with gaps left out.
    const auto found = insts.find(
        quint32(kit->intValue(psid::DrumInstrumentsSplitsNumber, blockOf(key, 0), 0)));
    if (found == insts.end())
      continue;
    WaveSource source;
    source.drumKey = quint8(key);
    placementFromParameterSets(source, found->second, numbers);
  }
  readWaveValues();
  readSourceList(sourceNames);
}

void DrumEditDelegate::placementFromParameterSets(WaveSource &source, const int &rank,
                                                  NumberMap &numbers) {
  const SetPtr inst = setAt(PS::INST, rank);
  const std::map<quint32, int> &waves = numbersOf(numbers, PS::WAVEPARAM);
  const auto found = waves.find(quint32(inst->intValue(psid::InstWaveNumber, BlockNumber(), 0)));
  if (found == waves.end())
    return;
  // The source joins m_sources only here, so a key whose instrument names an unmapped wave is
  // dropped as a whole.
  source.waveIndex = waveIndexOfRank(found->second);
  m_sources.push_back(source);
}

void DrumEditDelegate::resolvePsNumbers() {
  resolveToneAndTimbreNumbers();
  // Follows the chain one link at a time, each step starting from the numbers of the one before.
  // The INST list stays as returned, while wave numbers are sorted and made unique because
  // instruments may share a wave.
  const QVector<quint16> insts =
      followKeyboardNumbers(PS::DRUM, psid::DrumInstrumentsSplitsNumber,
                            keyboardNumbers(PS::DRUM), firstSplitOfEveryKey(), PS::INST);
  keyboardNumbers(PS::INST) = insts;
  keyboardNumbers(PS::WAVEPARAM) = sortedUniqueNumbers(followKeyboardNumbers(
      PS::INST, psid::InstWaveNumber, insts, {BlockNumber()}, PS::WAVEPARAM));
  applyPsNumbers();
}

// Goes from part 0 of the patch to its tone, then to the tone's drum number. A failed read or a
// timbre type other than 2 returns false before m_extra is touched.
bool DrumEditDelegate::readInstParameters() {
  bool ok = false;
  const int tone =
      readKeyboardAt(PS::PATCH, psid::PatchPartToneNum, 0, blockOf(0), PS::WORK, 0, &ok);
  if (!ok)
    return false;
  const int type = readKeyboard(PS::TONE, psid::ToneKeyOnTimbreType, 0, BlockNumber(), tone, &ok);
  if (!ok || type != 2)
    return false;
  const int drum = readKeyboard(PS::TONE, psid::ToneKeyOnTimbreNum, 0, BlockNumber(), tone, &ok);
  if (!ok)
    return false;
  const QPair<PS::MemType, int> place = PS::locateNumber(PS::DRUM, drum);
  // Starting from the template clears what an earlier read left, so keys skipped below hold
  // template values.
  loadImage(m_extra, readTemplate(PS::DRUM));
  for (int key = 0; key < Keys; ++key) {
    const int v = readKeyboardAt(PS::DRUM, psid::DrumInstrumentsSplitsNumber, 0,
                                 blockOf(key, 0), place.first, place.second, &ok);
    // A first split number of 0 marks an unused key, which spares reading its 144 items. A failed
    // read skips just that key and the loop goes on.
    if (ok && v != 0)
      forEachKeyItem(quint8(key), [&](quint16 id, const BlockNumber &blocks) {
        m_extra->receive(id, place.first, place.second, blocks, 0);
      });
    // Emitted for skipped keys too, so a listener sees 0 to 127 in order.
    emit instParametersGot(key);
  }
  return true;
}

bool DrumEditDelegate::drumKeyInUse(quint8 key) {
  // The range test comes first and keeps a key above 127 from being looked up.
  return key < Keys &&
         m_extra->intValue(psid::DrumInstrumentsSplitsNumber, blockOf(key, 0), 0) != 0;
}

void DrumEditDelegate::copyDrumKey(quint8 fromKey, quint8 toKey, quint32 count) {
  if (count > quint32(Keys) || toKey >= Keys)
    return;
  const SetList &kits = sets(PS::DRUM);
  if (kits.isEmpty())
    return;
  quint32 n = count;
  // Trims the run at the top key: 16 keys to key 120 become 8. The check on count above also keeps
  // this sum from wrapping.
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
  // The high bit is set for keys 128 to 255, which the kit does not have.
  if (key & 0x80)
    return;
  const SetList &kits = sets(PS::DRUM);
  if (kits.isEmpty())
    return;
  // Copies from a freshly loaded set, so the key gets volume 127 as in a new kit and the other
  // keys stay as they are.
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

void DrumEditDelegate::loadExtraParameterSets(const FileEntryList &entries) {
  if (entries.isEmpty())
    return;
  // Only the first entry is used; an empty list leaves m_extra unchanged.
  loadImage(m_extra, entries.first().second);
}

void DrumEditDelegate::sendParameter(const Category &category, int value, quint16 id,
                                     const BlockNumber &blocks, quint8 itemIndex) {
  sendToneOrOwn(PS::DRUM, category, value, id, blocks, itemIndex);
}

} // namespace data
} // namespace ted
} // namespace kiv
