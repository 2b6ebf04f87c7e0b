/*
 * Keeps one tone in memory as lists of parameter sets by category, together with the wave sources
 * that play in it, and moves it between files, the keyboard and the editor. Going one way,
 * setWaveSources takes sample files and has the timbre kind build the sets. Going the other way,
 * loadToneFile fills the sets from a file, follows the numbers they name from timbre to split to
 * wave, and derives the sources. A set's position in its list is its rank, and a wave's rank is
 * also the waveIndex of its sources and the position of its exported file. Edits change the set
 * first and then, while sending is on, the keyboard's work memory.
 */
#include "ted/data/delegates/timbreeditdelegate.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/file/fileerror.h"
#include "lb/source/file/wavefileheader.h"
#include "ted/data/container/bintempresources.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/delegates/timbreeditdelegatereader.h"
#include "ted/data/tonefile/wavefileinfo.h"
#include "ted/data/tonefile/waveplacementlayout.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

namespace {

// Suffix of a source line -> channel selector.
const QHash<QString, int> &channelSuffixes() {
  // "M" and a missing suffix share selector 2, and readSourceList also falls back to 2 for a
  // suffix that is not in the table.
  static const QHash<QString, int> table = {
      {QStringLiteral("L"), 0}, {QStringLiteral("R"), 1}, {QStringLiteral("M"), 2},
      {QString(), 2}};
  return table;
}

} // namespace

TimbreEditDelegate::TimbreEditDelegate(const int &timbreKind,
                                       std::shared_ptr<UserWaveToneGenerator> writer)
    : QObject(nullptr), m_timbreKind(timbreKind), m_writer(std::move(writer)) {
  vqInitBintempResources();
  PsItemStringTable::registerLfoWaveList(PS::TONE, psid::ToneLfoVibWave);
  PsItemStringTable::registerLfoWaveList(PS::TONE, psid::ToneLfoLfoWave);
  m_dspAlgorithms.fill();
  // The id found here decides in setParameter whether the line select becomes 0 or 1. If the table
  // has no such name, m_throughId keeps the value it was initialised with.
  if (const DspAlgorithm *through = m_dspAlgorithms.findByDisplayName(QStringLiteral("Through")))
    m_throughId = through->id;
}

TimbreEditDelegate::~TimbreEditDelegate() = default;

// --------------------------------------------------------------- helpers

int TimbreEditDelegate::firstUserNumber(const Category &category) {
  // Numbers below this one are the keyboard's own sets; followKeyboardNumbers and
  // referencedNumbers drop them by comparing with it.
  return PS::categoryInfo(category, false).first[PS::USER];
}

// Throws instead of returning null, so callers can use the result unchecked. During a load the
// exception reaches loadToneFile, which puts the old tone back.
TimbreEditDelegate::SetPtr TimbreEditDelegate::setAt(const Category &category, int position) {
  const SetList &list = m_sets[category];
  if (position < 0 || position >= list.size() || !list.at(position))
    throw ToneFileInconsistent("a reference names a parameter set the tone does not have");
  return list.at(position);
}

// Looks the category up with find, because operator[] would quietly add an empty map and hide that
// collectReferencedNumbers left the category out.
const std::map<quint32, int> &TimbreEditDelegate::numbersOf(NumberMap &numbers,
                                                            const Category &category) {
  const auto it = numbers.find(category);
  if (it == numbers.end())
    throw ToneFileInconsistent("no referenced numbers were collected for a category");
  return it->second;
}

// Reads with a memory type and a number inside that memory. The value comes back even when the
// read fails, so only ok tells whether it means something; ok may be null.
int TimbreEditDelegate::readKeyboardAt(const Category &category, quint16 id, quint16 itemIndex,
                                       const BlockNumber &blocks, int memoryType,
                                       int dataNumber, bool *ok) {
  bool read = false;
  const int value = keyboardLink()->readParameter(category, id, itemIndex, quint16(dataNumber),
                                                  blocks, memoryType, &read);
  if (ok)
    *ok = read;
  return value;
}

// Takes an absolute number, as references between sets hold it, and splits it into memory type and
// number within that memory before reading.
int TimbreEditDelegate::readKeyboard(const Category &category, quint16 id, quint16 itemIndex,
                                     const BlockNumber &blocks, int absoluteNumber, bool *ok) {
  const QPair<PS::MemType, int> place = PS::locateNumber(category, absoluteNumber);
  return readKeyboardAt(category, id, itemIndex, blocks, place.first, place.second, ok);
}

// Writes go to the work memory, so a stored set does not change through this call.
void TimbreEditDelegate::writeKeyboard(const Category &category, quint16 id, int value,
                                       quint8 itemIndex, const BlockNumber &blocks) {
  keyboardLink()->writeParameters(category, id, value, itemIndex, 0, blocks, PS::WORK);
}

// The set joins its list before the image is loaded, so its position is the list's size before the
// call. The memory type stays the one the new set came with.
TimbreEditDelegate::SetPtr TimbreEditDelegate::appendSet(const Category &category, int dataNumber,
                                                         const QByteArray &image) {
  auto set = SetPtr::create(category);
  set->setMemory(set->memoryType, dataNumber);
  m_sets[category].append(set);
  loadImage(set, image);
  return set;
}

// Starts from the template and then overwrites the items that must not keep the template's values:
// the timbre reference and its type, the bank and program numbers and the two LFO waves. Nothing
// is sent, since the last argument is false throughout.
void TimbreEditDelegate::appendToneSet(int timbreNumber, int timbreType, bool keyOffToo) {
  const SetPtr tone = appendSet(PS::TONE, 0, readTemplate(PS::TONE));
  const BlockNumber none;
  tone->setIntValue(timbreNumber, psid::ToneKeyOnTimbreNum, none, 0, false);
  if (keyOffToo)
    tone->setIntValue(timbreNumber, psid::ToneKeyOffTimbreNum, none, 0, false);
  tone->setIntValue(timbreType, psid::ToneKeyOnTimbreType, none, 0, false);
  for (quint16 id : {psid::ToneAdditionalBankMsb, psid::ToneAdditionalBankLsb,
                     psid::ToneAdditionalProgChange, psid::ToneLfoVibWave, psid::ToneLfoLfoWave})
    tone->setIntValue(0, id, none, 0, false);
}

BlockNumber TimbreEditDelegate::blockOf(int block) { return BlockNumber{quint16(block)}; }

BlockNumber TimbreEditDelegate::blockOf(int block, int sub) {
  return BlockNumber{quint16(block), quint16(sub)};
}

// A count of 3 gives the blocks 0, 1 and 2.
QVector<BlockNumber> TimbreEditDelegate::blockRange(int count) {
  QVector<BlockNumber> blocks;
  blocks.reserve(count);
  for (int b = 0; b < count; ++b)
    blocks << blockOf(b);
  return blocks;
}

// The range is tested before narrowing to quint8; without the test a rank of 256 would wrap to 0
// and name the wrong wave.
quint8 TimbreEditDelegate::waveIndexOfRank(int rank) {
  if (rank < 0 || rank >= MaxSetsPerCategory)
    throw ToneFileInconsistent("more waves than a tone can hold");
  return quint8(rank);
}

// Does one step along the chain of references on the keyboard: for each set in from and each block
// it reads the item that names a set of the target category. The result keeps reading order and
// may hold duplicates, which sortedUniqueNumbers can remove.
QVector<quint16> TimbreEditDelegate::followKeyboardNumbers(const Category &category, quint16 id,
                                                           const QVector<quint16> &from,
                                                           const QVector<BlockNumber> &blocks,
                                                           const Category &target) {
  const quint32 first = quint32(firstUserNumber(target));
  QVector<quint16> numbers;
  for (quint16 number : from)
    for (const BlockNumber &b : blocks) {
      bool ok = false;
      quint32 v = quint32(readKeyboard(category, id, 0, b, number, &ok));
      // A failed read counts as a reference to the first user number, so it still yields an entry
      // instead of shortening the list.
      if (!ok)
        v = first;
      if (v >= first)
        numbers << quint16(v);
    }
  return numbers;
}

// The category info is refreshed first because the fallback in readTonePsNumber takes its number
// from it. The timbre comes last, as its number is read out of the tone found just before.
void TimbreEditDelegate::resolveToneAndTimbreNumbers() {
  PS::refreshCategoryInfo(PS::TONE);
  readTonePsNumber();
  const int timbre = kindCategory();
  keyboardNumbers(timbre) = followKeyboardNumbers(PS::TONE, psid::ToneKeyOnTimbreNum,
                                                  keyboardNumbers(PS::TONE), {BlockNumber()},
                                                  timbre);
}

// Does for the sets in memory what followKeyboardNumbers does for those on the keyboard.
// Duplicates stay in the result; buildNumberMap removes them when it assigns the ranks.
std::vector<quint32> TimbreEditDelegate::referencedNumbers(const Category &category, quint16 id,
                                                           const QVector<BlockNumber> &blocks,
                                                           const Category &target) {
  const quint32 first = quint32(firstUserNumber(target));
  std::vector<quint32> numbers;
  for (const SetPtr &set : sets(category))
    for (const BlockNumber &b : blocks) {
      const quint32 v = quint32(set->intValue(id, b, 0));
      if (v >= first)
        numbers.push_back(v);
    }
  return numbers;
}

void TimbreEditDelegate::writeWaveSplit(const SetPtr &split, const WaveSource &source,
                                        int firstWave) {
  const BlockNumber b = blockOf(source.waveSplit);
  split->setIntValue(source.keyLow, psid::SplitWaveSplitsKeyLow, b, 0, false);
  split->setIntValue(source.keyHigh, psid::SplitWaveSplitsKeyHigh, b, 0, false);
  split->setIntValue(source.ampOffset, psid::SplitWaveSplitsAmpOffset, b, 0, false);
  // The split holds an absolute number while the source holds a rank: with firstWave 900 and
  // waveIndex 3 the split names wave 903. placeWaveSplits undoes this through the number map.
  split->setIntValue(firstWave + source.waveIndex, psid::SplitWaveSplitsWaveNumber, b, 0, false);
}

// The source passed in serves as a pattern that already carries the values of its row. Each column
// whose wave number is in the map appends a copy of it to m_sources, so one row can give up to 16
// sources, or none.
void TimbreEditDelegate::placeWaveSplits(WaveSource &source, int rank, NumberMap &numbers) {
  const SetPtr split = setAt(PS::SPLIT, rank);
  const std::map<quint32, int> &waves = numbersOf(numbers, PS::WAVEPARAM);
  for (int column = 0; column < 16; ++column) {
    const BlockNumber b = blockOf(column);
    const auto found =
        waves.find(quint32(split->intValue(psid::SplitWaveSplitsWaveNumber, b, 0)));
    // A number outside the map belongs to no wave of this tone, so the column gives no source.
    if (found == waves.end())
      continue;
    source.waveSplit = quint8(column);
    source.keyLow = quint8(split->intValue(psid::SplitWaveSplitsKeyLow, b, 0));
    source.keyHigh = quint8(split->intValue(psid::SplitWaveSplitsKeyHigh, b, 0));
    source.ampOffset = quint8(split->intValue(psid::SplitWaveSplitsAmpOffset, b, 0));
    // The map turns the number into a rank: with 900 at rank 0 and 903 at rank 1, a column naming
    // 903 gets waveIndex 1.
    source.waveIndex = waveIndexOfRank(found->second);
    m_sources.push_back(source);
  }
}

// For waves the index given is that of a source, and the position is counted with 16 columns to a
// split set: split set 2, column 5 gives 16 * 2 + 5 = 37. Other categories keep their index.
quint16 TimbreEditDelegate::waveSplitPositionOf(const Category &category,
                                                quint16 blockIndex) const {
  if (category != PS::WAVEPARAM)
    return blockIndex;
  if (blockIndex >= m_sources.size())
    return 0xFFFF; // no such source: a position no keyboard list reaches
  const WaveSource &source = m_sources.at(blockIndex);
  return quint16(16 * source.splitSet + source.waveSplit);
}

// Names the base class in the call, which bypasses virtual dispatch; a kind's own sendParameter
// can therefore use this helper without calling itself again. Values of categories other than TONE
// and the kind's own are dropped.
void TimbreEditDelegate::sendToneOrOwn(const Category &own, const Category &category, int value,
                                       quint16 id, const BlockNumber &blocks, quint8 itemIndex) {
  if (category == PS::TONE)
    TimbreEditDelegate::sendParameter(category, value, id, blocks, itemIndex);
  else if (category == own)
    writeKeyboard(own, id, value, itemIndex, blocks);
}

// Walks the timbre's rows, finds the SPLIT set each one names and lets placementFromParameterSets
// append the sources. Values kept in the wave sets and the names are filled in afterwards, because
// both loops need the complete list with its wave indices.
void TimbreEditDelegate::sourcesFromRows(int rows, const RowItems &items, NumberMap &numbers,
                                         const QStringList &sourceNames, int silentSplit) {
  m_sources.clear();
  const SetPtr timbre = setAt(kindCategory(), 0);
  const std::map<quint32, int> &splits = numbersOf(numbers, PS::SPLIT);
  for (int row = 0; row < rows; ++row) {
    const BlockNumber b = blockOf(row);
    const quint32 s = quint32(timbre->intValue(items.splitNumber, b, 0));
    // A negative silentSplit means the kind has no silent number, so this test is skipped for it.
    if (silentSplit >= 0 && s == quint32(silentSplit))
      continue;
    const auto found = splits.find(s);
    if (found == splits.end())
      continue;
    WaveSource source;
    // This is the row, not the rank of the split set. If row 4 names the split of rank 1, splitSet
    // is 4 while rank 1 goes to the placement, so two rows sharing a split keep separate sources.
    source.splitSet = quint8(row);
    source.setKeyLow = quint8(timbre->intValue(items.keyLow, b, 0));
    source.setKeyHigh = quint8(timbre->intValue(items.keyHigh, b, 0));
    source.setVelocityLow = quint8(timbre->intValue(items.velocityLow, b, 0));
    source.setVelocityHigh = quint8(timbre->intValue(items.velocityHigh, b, 0));
    placementFromParameterSets(source, found->second, numbers);
  }
  readWaveValues();
  readSourceList(sourceNames);
}

// Sources that share a wave get the same key, cent and rate, since these belong to the WAVEPARAM
// set. An index without a set throws from setAt.
void TimbreEditDelegate::readWaveValues() {
  for (WaveSource &source : m_sources) {
    const SetPtr wave = setAt(PS::WAVEPARAM, source.waveIndex);
    source.originalKey = quint8(wave->intValue(psid::WaveParamOriginalKey, BlockNumber(), 0));
    source.cent = quint16(wave->intValue(psid::WaveParamPitchKeyCent, BlockNumber(), 0));
    source.sampleRate = wave->intValue(psid::WaveParamSamplingRate, BlockNumber(), 0);
  }
}

// An index without a set gives an empty list here rather than an exception.
QList<kiv::lorb::file::WaveLoop> TimbreEditDelegate::waveLoops(int wave) {
  QList<kiv::lorb::file::WaveLoop> loops;
  const SetList &waves = m_sets[PS::WAVEPARAM];
  if (wave < 0 || wave >= waves.size() || !waves.at(wave))
    return loops;
  for (int b = 0; b < 2; ++b) {
    const int top = waves.at(wave)->intValue(psid::WaveParamLoopPointsTop, blockOf(b), 0);
    const int end = waves.at(wave)->intValue(psid::WaveParamLoopPointsEnd, blockOf(b), 0);
    // Equal points mean that the block holds no loop. appendWaveParamSet relies on this: for a
    // file without loops it writes the last frame, say 1999, as both top and end.
    if (top != end)
      loops.append(kiv::lorb::file::WaveLoop{top, end});
  }
  return loops;
}

// ------------------------------------------------------- per-kind defaults

void TimbreEditDelegate::setParameter(int value, const Category &category, quint16 blockIndex,
                                      quint16 id, const BlockNumber &blocks, quint8 itemIndex) {
  // A position without a set is ignored silently, so the editor may set values while the tone is
  // still incomplete.
  const SetList &list = m_sets[category];
  if (blockIndex >= list.size() || !list.at(blockIndex))
    return;
  const SetPtr set = list.at(blockIndex);
  set->setIntValue(value, id, blocks, itemIndex, m_send);
  // This call is virtual, so each kind decides which categories reach the work memory and how.
  if (m_send)
    sendParameter(category, value, id, blocks, itemIndex);
  // A new algorithm gives the DSP parameter slots another meaning, so the old values are replaced
  // by the algorithm's defaults, and the line select follows: 0 for the "Through" algorithm, 1 for
  // another one.
  if (category == PS::TONE && id == psid::ToneDspAlgorithm) {
    applyDspAlgorithm(set, value);
    const int line = value != m_throughId ? 1 : 0;
    set->setIntValue(line, psid::ToneLineSelect, blocks, itemIndex, m_send);
    if (m_send)
      TimbreEditDelegate::sendParameter(PS::TONE, line, psid::ToneLineSelect, blocks, itemIndex);
  }
}

// Neutral defaults for kinds without instruments or drum keys: the queries answer false and the
// operations do nothing.
bool TimbreEditDelegate::readInstParameters() { return false; }
bool TimbreEditDelegate::drumKeyInUse(quint8) { return false; }
void TimbreEditDelegate::copyDrumKey(quint8, quint8, quint32) {}
void TimbreEditDelegate::resetDrumSet(quint8) {}
// getParameter uses the result as a position in the number list of the category. The default fits
// kinds whose lists run parallel to their sets.
quint16 TimbreEditDelegate::blockIndexOf(const Category &, quint16 blockIndex) {
  return blockIndex;
}

// The writer must exist here, unlike in the two path getters, which accept a null one. It is given
// both sets and sources before generate, whose generate_error is turned into a return code by
// writeToneFile.
void TimbreEditDelegate::writeToneFileImpl(const QString &path) {
  m_writer->setParameterSets(m_sets);
  m_writer->setWaveSources(m_sources);
  m_writer->generate(path);
}

void TimbreEditDelegate::loadExtraParameterSets(const FileEntryList &) {}

// By default only TONE values are sent; a kind with further live categories overrides this.
void TimbreEditDelegate::sendParameter(const Category &category, int value, quint16 id,
                                       const BlockNumber &blocks, quint8 itemIndex) {
  if (category == PS::TONE)
    writeKeyboard(PS::TONE, id, value, itemIndex, blocks);
}

// Emptying comes first so that waves of an earlier export do not mix with the new ones. A load has
// already moved the old folders aside by then, so they are not what gets removed here.
QDir TimbreEditDelegate::freshWorkFolder() {
  removeWorkFolder();
  QString path;
  if (!usableWorkFolder(&path))
    throw WaveExportFailed(path, workFolderError());
  return QDir(path);
}

// Counts only WAVEDATA entries, so the n-th of them, from 0, is the wave with waveIndex n whatever
// other entries stand between them.
void TimbreEditDelegate::exportWaves(const FileEntryList &entries) {
  const QDir folder = freshWorkFolder();
  int wave = 0;
  for (const FileEntry &entry : entries) {
    if (entry.first != PS::WAVEDATA)
      continue;
    // Several sources may play the same wave; the first one found gives the file its name and
    // rate, and the file is written once.
    const auto source = std::find_if(m_sources.begin(), m_sources.end(),
                                     [wave](const WaveSource &s) { return s.waveIndex == wave; });
    if (source == m_sources.end()) {
      // A wave no source plays: nothing to export, but its place is kept so
      // that file positions stay equal to wave indices.
      m_exportedFiles.append(QSharedPointer<QFile>());
    } else {
      auto file = QSharedPointer<QFile>::create(
          freeWaveFilePath(folder, safeFileStem(source->name()), wave + 1));
      // The file is listed before it is written, so that after a failure loadToneFile finds it in
      // the list and removes it too.
      m_exportedFiles.append(file);
      writeWaveFile(entry.second, *source, file);
    }
    ++wave;
  }
  // Done after the loop so that sources sharing a wave all get the path of its one file. A
  // position without a file leaves the path as it was.
  for (WaveSource &source : m_sources) {
    const int position = source.waveIndex;
    if (position < m_exportedFiles.size() && m_exportedFiles.at(position))
      source.setPath(QFileInfo(m_exportedFiles.at(position)->fileName()).absoluteFilePath(), 1);
  }
}

// A line holds a name and an optional channel suffix: "Piano/L" gives the name Piano and selector
// 0, while "Piano" alone gives selector 2. The line is picked by waveIndex, not by the position of
// the source.
void TimbreEditDelegate::readSourceList(const QStringList &sourceNames) {
  for (WaveSource &source : m_sources) {
    if (source.waveIndex >= sourceNames.size())
      throw ToneFileInconsistent("a wave has no source line");
    const QStringList parts = sourceNames.at(source.waveIndex).split(QLatin1Char('/'));
    source.channelSelector =
        parts.size() >= 2 ? channelSuffixes().value(parts.at(1), 2) : 2;
    source.setNameFromFile(parts.at(0));
  }
}

int TimbreEditDelegate::waveCountOf(const FileEntryList &entries) {
  int waves = 0;
  for (const FileEntry &entry : entries)
    if (entry.first == PS::WAVEDATA)
      ++waves;
  return waves;
}

// Comes last in the guarded part of loadToneFile, because it needs the finished sources and a
// throw here still brings the old tone back. The smaller of the two counts is the limit: with 4
// wave sets but 3 blocks of samples, waveIndex 3 is refused.
void TimbreEditDelegate::checkLoadedTone(const FileEntryList &entries, const QStringList &) {
  if (m_sets[PS::TONE].isEmpty() || m_sets[kindCategory()].isEmpty())
    throw ToneFileInconsistent("the tone file lacks its TONE or timbre set");
  // Every source needs the WAVEPARAM set and the samples of its wave.
  const int waves = std::min(int(m_sets[PS::WAVEPARAM].size()), waveCountOf(entries));
  for (const WaveSource &source : m_sources) {
    if (source.waveIndex >= waves)
      throw ToneFileInconsistent("a source names a wave the tone does not have");
    // A wave without a rate would be exported as a file no reader takes.
    if (source.sampleRate <= 0)
      throw ToneFileInconsistent("a wave has no sample rate");
  }
}

// ------------------------------------------------------------ operations

void TimbreEditDelegate::setParameter(int value, const Category &category, quint16 blockIndex,
                                      quint16 id) {
  setParameter(value, category, blockIndex, id, BlockNumber(), 0);
}

void TimbreEditDelegate::setParameter(int value, const Category &category, quint16 blockIndex,
                                      quint16 id, quint8 itemIndex) {
  setParameter(value, category, blockIndex, id, BlockNumber(), itemIndex);
}

void TimbreEditDelegate::setParameter(int value, const Category &category, quint16 blockIndex,
                                      quint16 id, const BlockNumber &blocks) {
  setParameter(value, category, blockIndex, id, blocks, 0);
}

bool TimbreEditDelegate::getParameter(int &out, const Category &category, quint16 blockIndex,
                                      quint16 id, const BlockNumber &blocks, quint8 itemIndex,
                                      bool fromKeyboard) {
  // Without fromKeyboard the value comes from the sets in memory, and false means that there is no
  // set at that position.
  if (!fromKeyboard) {
    const SetList &list = m_sets[category];
    if (blockIndex >= list.size() || !list.at(blockIndex))
      return false;
    out = list.at(blockIndex)->intValue(id, blocks, itemIndex);
    return true;
  }
  bool ok = false;
  // The tone under edit is read from the work memory directly, without a look at m_numbers.
  if (category == PS::TONE) {
    out = readKeyboardAt(PS::TONE, id, itemIndex, blocks, PS::WORK, 0, &ok);
    return ok;
  }
  // The remaining categories go through m_numbers, so the keyboard numbers must have been resolved
  // before; an empty list makes the call return false. Note that out is written even when the read
  // then fails.
  const quint16 position = blockIndexOf(category, blockIndex);
  const QVector<quint16> &numbers = m_numbers[category];
  if (position >= numbers.size())
    return false;
  out = readKeyboard(category, id, itemIndex, blocks, numbers.at(position), &ok);
  return ok;
}

bool TimbreEditDelegate::getParameter(int &out, const Category &category, quint16 blockIndex,
                                      quint16 id, bool fromKeyboard) {
  return getParameter(out, category, blockIndex, id, BlockNumber(), 0, fromKeyboard);
}

bool TimbreEditDelegate::getParameter(int &out, const Category &category, quint16 blockIndex,
                                      quint16 id, quint8 itemIndex, bool fromKeyboard) {
  return getParameter(out, category, blockIndex, id, BlockNumber(), itemIndex, fromKeyboard);
}

void TimbreEditDelegate::setToneNameChars(const QString &name) {
  QString chars = name;
  // Padding with zero characters overwrites what is left of a longer earlier name.
  while (chars.size() < 16)
    chars.append(QChar(0));
  const SetList &tones = m_sets[PS::TONE];
  if (tones.isEmpty() || !tones.first())
    return;
  const SetPtr tone = tones.first();
  for (int i = 0; i < chars.size(); ++i) {
    const ushort unicode = chars.at(i).unicode();
    // Characters above 0xFF become 0. The others pass through a signed byte, so U+00E9, which is
    // 233, is stored as -23.
    const int code = unicode > 0xFF ? 0 : int(qint8(quint8(unicode)));
    tone->setIntValue(code, psid::ToneName, BlockNumber(), uint(i), m_send);
  }
}

// Answers 0 when there is no tone, which a caller cannot tell from a tone with number 0.
int TimbreEditDelegate::toneNumber() {
  const SetList &tones = m_sets[PS::TONE];
  return tones.isEmpty() || !tones.first() ? 0 : tones.first()->dataNumber;
}

QString TimbreEditDelegate::toneFilePathFor(const QString &path) const {
  return m_writer ? m_writer->outputPathFor(path) : QString();
}

QString TimbreEditDelegate::writtenToneFilePath() const {
  return m_writer ? m_writer->outputPath() : QString();
}

// Returns 0 on success, 1 if the file could not be opened, 2 if writing failed and 3 for another
// generate_error. After an error the checksum and the recorded values of the last successful write
// stay as they were.
int TimbreEditDelegate::writeToneFile(const QString &path) {
  m_toneFileWriteError.clear();
  try {
    writeToneFileImpl(path);
  } catch (const UserWaveToneGenerator::generate_error &error) {
    const QString file = QDir::toNativeSeparators(toneFilePathFor(path));
    m_toneFileWriteError = error.reason().isEmpty()
                               ? QStringLiteral("%1 could not be written").arg(file)
                               : QStringLiteral("%1 could not be written: %2").arg(file, error.reason());
    switch (error.code()) {
    case UserWaveToneGenerator::generate_error::CannotOpen:
      return 1;
    case UserWaveToneGenerator::generate_error::WriteFailed:
      return 2;
    default:
      return 3;
    }
  }
  m_lastBodyCrc = m_writer->bodyCrc();
  m_hasWritten = true;
  // A copy of each value map is shared until the set changes.
  m_writtenValues.clear();
  // A null set is recorded as an empty map, so that position k here still matches position k in
  // m_sets.
  for (const auto &entry : m_sets)
    for (const SetPtr &set : entry.second)
      m_writtenValues[entry.first].append(set ? set->values : PsDataContainer::ValueMap());
  return 0;
}

// Sends what differs between the sets and the values recorded at the last write. The record is not
// updated here, so a second call without a write in between sends the same differences again.
void TimbreEditDelegate::sendChangesSinceWritten() {
  if (!m_hasWritten)
    return;
  for (const auto &entry : m_sets) {
    const auto found = m_writtenValues.find(entry.first);
    const Category category = entry.first;
    for (int k = 0; k < entry.second.size(); ++k) {
      const SetPtr &set = entry.second.at(k);
      // A set that sends nothing live sends nothing here either.
      if (!set || set->quietMode || set->sendEnable < 0)
        continue;
      // A set the file did not hold is sent whole.
      const PsDataContainer::ValueMap written =
          found != m_writtenValues.end() && k < found->second.size() ? found->second.at(k)
                                                                     : PsDataContainer::ValueMap();
      if (set->values == written)
        continue;
      // Two passes over the same keys: items that isFirstSendItem names go out before the others,
      // whatever order the keys have in the map. Each changed key is sent in just one of the
      // passes.
      for (const bool firstSend : {true, false}) {
        for (auto it = set->values.constBegin(); it != set->values.constEnd(); ++it) {
          const QString &key = it.key();
          const auto before = written.constFind(key);
          if (before != written.constEnd() && before.value() == it.value())
            continue;
          // Only the items' own instances go out.
          if (!isInstanceKey(set.data(), key))
            continue;
          PsDataContainer::ItemAddress address;
          set->parseKeyRecord(key, &address);
          if (isFirstSendItem(category, address.id) != firstSend)
            continue;
          set->sendValueForKey(it.value(), key);
          // A name no present list gives was not sent to the set (the set
          // says so); its default is not sent to the work copy either.
          if (set->isUnlistedName(it.value(), key))
            continue;
          // The set has sent its own value above; this sends the same item to the work memory,
          // converted to an integer.
          sendParameter(category, set->toIntValueForKey(it.value(), key), quint16(address.id),
                        address.blocks, quint8(address.index));
        }
      }
    }
  }
}

// Returns 0 when the tone was loaded, 1 when the reader reports result 6 and 2 for other failures.
// The failure kind is preset to a format error, so the exits that set nothing else report that.
int TimbreEditDelegate::loadToneFile(const QString &path) {
  m_toneFileLoadFailure = kiv::lorb::file::FileFormatError;
  m_toneFileLoadError.clear();
  const ToneFileContents file = readUserToneFile(kindCategory(), path);
  if (file.result == 6)
    return 1;
  if (file.result != 0) {
    if (!file.unreadable.isEmpty()) {
      m_toneFileLoadFailure = kiv::lorb::file::FileReadError;
      m_toneFileLoadError = QStringLiteral("%1 could not be read: %2")
                                .arg(QDir::toNativeSeparators(path), file.unreadable);
    }
    return 2;
  }

  // Categories, sizes and counts are checked while the current tone is still untouched, so nothing
  // has to be put back on this exit.
  if (!entriesFitTheKind(file.entries) || !extraEntriesFitTheKind(file.extraEntries))
    return 2;
  // The new tone is built in place of the old one; the old sets and sources
  // come back unless everything fits together.
  const SetMap oldSets = m_sets;
  const SourceList oldSources = m_sources;
  try {
    // The order is fixed: the sets give the referenced numbers, sets and numbers give the sources,
    // and the wave sets get their real numbers only after that, since until then each carries its
    // position.
    replaceParameterSets(file.entries);
    NumberMap numbers;
    collectReferencedNumbers(numbers);
    sourcesFromParameterSets(numbers, file.sourceNames);
    renumberWaveParams(numbers[PS::WAVEPARAM]);
    checkLoadedTone(file.entries, file.sourceNames);
  } catch (...) {
    m_sets = oldSets;
    m_sources = oldSources;
    return 2;
  }
  // The old waves are set aside, not removed, until every new one is
  // written: a wave that cannot be exported fails the load with the old
  // tone, its sources and their files as they were.
  const QStringList aside = setWorkFolderAside();
  // Copied before the export, because freshWorkFolder clears m_exportedFiles. The paths in the
  // copy are valid again once the old folders are renamed back.
  const QList<QSharedPointer<QFile>> oldExported = m_exportedFiles;
  try {
    // writeWaveFile passes this path on, so that the copies are no more open to others than the
    // tone file itself.
    m_wavesFrom = path;
    exportWaves(file.entries);
  } catch (const WaveExportFailed &failure) {
    // Nothing of the failed read stays behind: the waves it wrote go.
    for (const QSharedPointer<QFile> &written : m_exportedFiles)
      if (written)
        QFile::remove(written->fileName());
    // Only places that held a folder before are restored. A place first used by the failed export
    // keeps its folder, which is why the written waves are removed one by one above.
    restoreWorkFolder(aside);
    m_exportedFiles = oldExported;
    m_sets = oldSets;
    m_sources = oldSources;
    m_toneFileLoadFailure = kiv::lorb::file::FileWriteError;
    m_toneFileLoadError = kiv::lorb::etc::couldNotWriteText(failure.path, failure.reason);
    return 2;
  }
  dropWorkFolderAside(aside);
  // Runs once the load can no longer fall back, so additional sets are not mixed into a restored
  // old tone.
  loadExtraParameterSets(file.extraEntries);
  m_toneFileLoadFailure = kiv::lorb::file::FileOk;
  return 0;
}

QStringList TimbreEditDelegate::setWorkFolderAside() {
  // Every work folder of the user's, whichever place held it: the export
  // may go to another place than the tone it replaces.
  QStringList aside;
  for (const QString &current : workFolderPlaces()) {
    if (!isPrivateFolder(current))
      continue;
    const QString previous = current + QStringLiteral(".previous");
    // A leftover from an interrupted load would block the rename, so it is removed first.
    removePrivateFolder(previous);
    if (QDir().rename(current, previous))
      aside << previous;
  }
  return aside;
}

void TimbreEditDelegate::restoreWorkFolder(const QStringList &aside) {
  for (const QString &previous : aside) {
    // Cutting the suffix gives the original place again: ".temp_wav.previous" becomes ".temp_wav".
    const QString current = previous.chopped(int(qstrlen(".previous")));
    // What the failed export put in this place has to go first, as the rename needs the name to be
    // free.
    removePrivateFolder(current);
    QDir().rename(previous, current);
  }
}

void TimbreEditDelegate::dropWorkFolderAside(const QStringList &aside) {
  for (const QString &previous : aside)
    removePrivateFolder(previous);
}

bool TimbreEditDelegate::entriesFitTheKind(const FileEntryList &entries) const {
  // A drum tone has INST sets where the other kinds have SPLIT sets.
  const QList<int> categories = {PS::TONE, kindCategory(),
                                 kindCategory() == PS::DRUM ? PS::INST : PS::SPLIT,
                                 PS::WAVEPARAM};
  QHash<int, int> counts;
  for (const FileEntry &entry : entries) {
    const int category = entry.first;
    if (category != PS::WAVEDATA) {
      // An image must have exactly the size of its category's structure. Sample data may have any
      // length and is only counted.
      if (!categories.contains(category) || entry.second.size() != psStructSize(category))
        return false;
    }
    // Counting includes the sample blocks, so the wave ranks derived later stay within the range
    // that waveIndexOfRank accepts.
    if (++counts[category] > MaxSetsPerCategory)
      return false;
  }
  return true;
}

bool TimbreEditDelegate::extraEntriesFitTheKind(const FileEntryList &extraEntries) const {
  for (const FileEntry &entry : extraEntries)
    if (entry.first != kindCategory() || entry.second.size() != psStructSize(entry.first))
      return false;
  return true;
}

// With a layout the sources are arranged first, so m_sources may differ from the list passed in.
// An empty list replaces the sources but leaves the parameter sets as they are.
void TimbreEditDelegate::setWaveSources(const SourceList &sources) {
  m_sources = m_layout ? m_layout->arrange(sources) : sources;
  // The files as the tone takes them now: a later write of the same
  // sources (Save) must find the samples the keyboard was given.
  m_sourceStamps.clear();
  // Several sources can use one file; it is read and hashed only once.
  for (const WaveSource &source : m_sources)
    if (!m_sourceStamps.contains(source.path()))
      m_sourceStamps.insert(source.path(), fileStamp(source.path()));
  if (!m_sources.empty())
    rebuildParameterSets();
}

// The stamp is a hash of the whole content, so a file rewritten with the same bytes counts as
// unchanged. An empty result means it could not be read; an existing file of length 0 still gives
// a 16-byte hash.
QByteArray TimbreEditDelegate::fileStamp(const QString &path) {
  QFile file(path);
  QCryptographicHash hash(QCryptographicHash::Md5);
  if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
    return QByteArray();
  return hash.result();
}

QStringList TimbreEditDelegate::sourcesChangedSinceSet() const {
  QStringList changed;
  for (auto it = m_sourceStamps.cbegin(); it != m_sourceStamps.cend(); ++it) {
    const QByteArray now = fileStamp(it.key());
    // The first test also reports a file that was unreadable both then and now, where the two
    // empty stamps would compare equal.
    if (now.isEmpty() || now != it.value())
      changed << it.key();
  }
  // The hash table has no fixed order, so sorting makes the answer the same from call to call.
  std::sort(changed.begin(), changed.end());
  return changed;
}

TimbreEditDelegate::SourceList TimbreEditDelegate::waveSources() const {
  return m_layout ? m_layout->sources(m_sources) : m_sources;
}

// The sets are emptied before the kind's own resetParameterSets runs, so that it starts from empty
// lists.
void TimbreEditDelegate::reset() {
  m_sets.clear();
  resetParameterSets();
}

QString TimbreEditDelegate::workFolderName() { return QStringLiteral(".temp_wav"); }

QStringList TimbreEditDelegate::workFolderPlaces() {
  // The per-user cache folder; where it cannot be used (taken by another
  // user after a run with other rights, not writable), the user's data
  // folder; where neither can, a folder of the user's own in the shared
  // temporary folder, named after the user.  Each is kept from one run to
  // the next: the edit state refers to the waves of an opened tone in it.
  QStringList places;
  for (const auto location : {QStandardPaths::CacheLocation, QStandardPaths::AppLocalDataLocation}) {
    const QString base = QStandardPaths::writableLocation(location);
    if (!base.isEmpty())
      places << QDir(base).filePath(workFolderName());
  }
  places << QDir(QDir::tempPath())
                .filePath(workFolderName() + QLatin1Char('-') + QString::number(::geteuid()));
  places.removeDuplicates();
  return places;
}

// Returns true only for a real folder that belongs to the effective user and has mode 0700 by the
// end of the call. On false, reason holds a text for the user; it must not be null.
bool TimbreEditDelegate::checkPrivateFolder(const QString &path, bool make, QString *reason) {
  // Opened without following a link, so what is checked and closed is the
  // folder itself, not what a link put in its place points to.
  const QByteArray name = QFile::encodeName(path);
  // An existing entry is no error at this point, because the checks below judge whatever is there.
  if (make && ::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
    *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Kept in a variable because lstat may overwrite errno.
    const int error = errno;
    struct stat st;
    // With O_DIRECTORY and O_NOFOLLOW together a system may report ENOTDIR for a link, so lstat is
    // asked as well, ahead of the plain ENOTDIR case.
    if (error == ELOOP || (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode)))
      *reason = QStringLiteral("it is a link, not a folder of its own");
    else if (error == ENOTDIR)
      *reason = QStringLiteral("it is not a folder");
    else
      *reason = QString::fromLocal8Bit(std::strerror(error));
    return false;
  }
  struct stat st;
  // Owner and mode are read from the open descriptor, so they describe the same folder that fchmod
  // changes. A folder with mode 0755 is narrowed to 0700, while 0775 is refused because its group
  // may write.
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    *reason = QString::fromLocal8Bit(std::strerror(errno));
  } else if (st.st_uid != ::geteuid()) {
    *reason = QStringLiteral("it belongs to another user");
    ok = false;
  } else if ((st.st_mode & 07777) != 0700) {
    // Others may have put files in a folder they could write in: it is not
    // taken.  One that others could only read (as an earlier version left
    // it) is closed.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
      *reason = QStringLiteral("other users may write in it");
      ok = false;
    } else if (::fchmod(fd, 0700) != 0) {
      *reason = QString::fromLocal8Bit(std::strerror(errno));
      ok = false;
    }
  }
  ::close(fd);
  return ok;
}

// A missing folder answers false. Asking can have an effect: a folder of the user's that others
// could only read is closed to them by the check.
bool TimbreEditDelegate::isPrivateFolder(const QString &path) {
  QString reason;
  return checkPrivateFolder(path, false, &reason);
}

void TimbreEditDelegate::removePrivateFolder(const QString &path) {
  // Only a folder of the user's own is emptied: never what a link in its
  // place points to, nor a folder another user made under the name.
  if (isPrivateFolder(path))
    QDir(path).removeRecursively();
}

// One text is shared by all delegates, since the static is created once; each call of
// usableWorkFolder clears or replaces it.
QString &TimbreEditDelegate::workFolderErrorText() {
  static QString error;
  return error;
}

bool TimbreEditDelegate::usableWorkFolder(QString *path) {
  // Checked at every use: the first place that is, or can be made, a
  // folder of the user's alone.
  QStringList refusals;
  for (const QString &place : workFolderPlaces()) {
    QString reason;
    // Only the parent path is made with mkpath. The folder itself is left to checkPrivateFolder,
    // which creates it with mode 0700, so it is not open to others even for a moment.
    if (QDir().mkpath(QFileInfo(place).absolutePath()) && checkPrivateFolder(place, true, &reason)) {
      *path = place;
      workFolderErrorText().clear();
      return true;
    }
    if (reason.isEmpty())
      reason = QStringLiteral("its folder cannot be made");
    // The reasons of all refused places are collected, as the message is needed only when none of
    // them can be used.
    refusals << QDir::toNativeSeparators(place) + QStringLiteral(": ") + reason;
  }
  *path = workFolderPlaces().value(0);
  // On failure path still names the first place, so that callers have a folder to show in their
  // message.
  workFolderErrorText() = refusals.join(QStringLiteral("; "));
  return false;
}

// Answers why a file's work folder is refused. The text is empty when the file lies in none of the
// places, when its folder does not exist or when the folder passes the check.
QString TimbreEditDelegate::workFolderRefusal(const QString &file) {
  const QString folder = QFileInfo(file).absolutePath();
  for (const QString &place : workFolderPlaces()) {
    const QFileInfo info(place);
    // exists() follows links and is false for one whose target is gone; isSymLink() catches that
    // case so it is reported as well.
    if (info.absoluteFilePath() != folder || !(info.exists() || info.isSymLink()))
      continue;
    QString reason;
    if (!checkPrivateFolder(place, false, &reason))
      return QDir::toNativeSeparators(place) + QStringLiteral(": ") + reason;
  }
  return QString();
}

// Returns the first place even when no place can be used; workFolderError then holds the reasons.
QDir TimbreEditDelegate::workFolder() {
  QString path;
  usableWorkFolder(&path);
  return QDir(path);
}

QString TimbreEditDelegate::workFolderError() { return workFolderErrorText(); }

void TimbreEditDelegate::removeWorkFolder() {
  // Only our own folders are ever removed, in every place one may be; the
  // folders that hold them are left alone.
  for (const QString &place : workFolderPlaces())
    removePrivateFolder(place);
  // exportWaves appends to this list and takes positions in it as wave indices, so it has to start
  // empty.
  m_exportedFiles.clear();
}

// A wave without a file gives an empty string, which keeps the index in the result equal to the
// wave index.
QStringList TimbreEditDelegate::exportedWaveFiles() const {
  QStringList paths;
  for (const QSharedPointer<QFile> &file : m_exportedFiles)
    paths << (file ? QFileInfo(file->fileName()).absoluteFilePath() : QString());
  return paths;
}

QString TimbreEditDelegate::safeFileStem(const QString &name) {
  // Control characters and those with a meaning in paths become underscores, so "A/B" gives "A_B".
  // A name that is empty at the end, or made of dots alone, becomes "wave".
  QString stem;
  for (const QChar c : name) {
    const ushort u = c.unicode();
    if (u < 0x20 || u == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c))
      stem.append(QLatin1Char('_'));
    else
      stem.append(c);
  }
  // File names are limited in bytes (255 on most file systems), and the
  // number and ".wav" still follow: the stem is cut by its encoded length,
  // never inside a character.
  stem = stem.trimmed();
  while (QFile::encodeName(stem).size() > MaxStemBytes) {
    // Drops one character per round, or both halves when the stem ends in a surrogate pair, and
    // then measures the encoded length again.
    int cut = stem.size() - 1;
    if (cut > 0 && stem.at(cut).isLowSurrogate() && stem.at(cut - 1).isHighSurrogate())
      --cut;
    stem.truncate(cut);
  }
  bool onlyDots = true;
  for (const QChar c : stem)
    if (c != QLatin1Char('.'))
      onlyDots = false;
  if (stem.isEmpty() || onlyDots)
    stem = QStringLiteral("wave");
  return stem;
}

QString TimbreEditDelegate::freeWaveFilePath(const QDir &folder, const QString &stem,
                                             int number) {
  // Stem Piano with number 4 gives Piano_004.wav; if that exists, Piano_004-2.wav is tried, then
  // -3 and so on. The file is not created here.
  const QString base = QStringLiteral("%1_%2").arg(stem).arg(number, 3, 10, QLatin1Char('0'));
  QString name = base + QStringLiteral(".wav");
  for (int n = 2; folder.exists(name); ++n)
    name = QStringLiteral("%1-%2.wav").arg(base).arg(n);
  return folder.filePath(name);
}

void TimbreEditDelegate::applyDspAlgorithm(const SetPtr &set, int algorithmId) {
  if (!set)
    return;
  // Both parameter groups are cleared completely first, since the new algorithm may have fewer
  // parameters than the old one. An unknown id therefore leaves zeros throughout.
  for (uint i = 0; i < 32; ++i)
    set->setIntValue(0, psid::ToneDspParameter7, BlockNumber(), i, false);
  for (uint i = 0; i < 16; ++i)
    set->setIntValue(0, psid::ToneDspParameter16, BlockNumber(), i, false);
  const DspAlgorithm *algorithm = m_dspAlgorithms.findById(algorithmId);
  if (!algorithm)
    return;
  // The second bound keeps the index within the 32 slots of the set, even if an algorithm listed
  // more parameters; the next loop does the same for 16.
  for (int k = 0; k < algorithm->parameters7.size() && k < 32; ++k)
    set->setIntValue(algorithm->parameters7.at(k).defaultValue, psid::ToneDspParameter7,
                     BlockNumber(), uint(k), false);
  for (int k = 0; k < algorithm->parameters16.size() && k < 16; ++k)
    set->setIntValue(algorithm->parameters16.at(k).defaultValue, psid::ToneDspParameter16,
                     BlockNumber(), uint(k), false);
}

void TimbreEditDelegate::loadImage(const SetPtr &set, const QByteArray &image) {
  if (!set)
    return;
  // The set is unlocked before the image replaces its values.
  set->unlock();
  replaceFromImage(set.data(), image);
}

// A kind without a template and a file that cannot be opened both give an empty array, so the
// caller cannot tell the two cases apart.
QByteArray TimbreEditDelegate::readTemplate(const Category &category) {
  const QString path = templatePath(category);
  if (path.isEmpty())
    return QByteArray();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  return file.readAll();
}

// Empties the list but keeps the category's entry; a category that is not there is not added.
void TimbreEditDelegate::clearContainers(const Category &category) {
  const auto it = m_sets.find(category);
  if (it != m_sets.end())
    it->second.clear();
}

void TimbreEditDelegate::replaceParameterSets(const FileEntryList &entries) {
  m_sets.clear();
  for (const FileEntry &entry : entries) {
    if (entry.first == PS::WAVEDATA)
      continue;
    auto set = SetPtr::create(entry.first);
    m_sets[entry.first].append(set);
    loadImage(set, entry.second);
  }
  // Each set is numbered by its position for now. renumberWaveParams depends on that, as it
  // matches these numbers with ranks.
  for (auto &category : m_sets)
    for (int k = 0; k < category.second.size(); ++k)
      category.second.at(k)->setMemory(category.second.at(k)->memoryType, k);
}

// Gives wave sets the numbers the splits use for them: with 903 at rank 1, the set numbered 1
// becomes 903. It must run while the sets still carry their positions; a set without a rank keeps
// its position as number.
void TimbreEditDelegate::renumberWaveParams(const std::map<quint32, int> &ranks) {
  for (const SetPtr &set : m_sets[PS::WAVEPARAM]) {
    for (const auto &entry : ranks) {
      if (entry.second == set->dataNumber) {
        set->setMemory(set->memoryType, int(entry.first));
        // setMemory has just changed the number the loop compares with, so going on could match a
        // second rank.
        break;
      }
    }
  }
}

void TimbreEditDelegate::appendWaveParamSet(const WaveSource &source, int firstNumber,
                                            unsigned index) {
  SetList &waves = m_sets[PS::WAVEPARAM];
  // Further sources of a wave that already has its set add nothing. New sets go to the end of the
  // list, so position and index agree only if waves come in rising order from 0.
  if (unsigned(waves.size()) > index)
    return;
  const WaveFileInfo info(source.path());
  const std::unique_ptr<kiv::lorb::file::WaveFileHeader> header =
      WaveFileInfo::sampleHeader(info.containerKind());
  if (!header)
    return;
  // The set is created only after the header has been read, so a file that fails here leaves no
  // half-filled set in the list.
  if (header->parse(QFileInfo(source.path()).absoluteFilePath()) != 0 ||
      !header->hasWholeFrames())
    return;

  auto set = SetPtr::create(PS::WAVEPARAM);
  waves.append(set);
  set->setMemory(set->memoryType, firstNumber + int(index));
  set->unlock();

  const BlockNumber none;
  set->setIntValue(source.originalKey > 127 ? 127 : source.originalKey,
                   psid::WaveParamOriginalKey, none, 0, false);
  set->setIntValue(source.cent, psid::WaveParamPitchKeyCent, none, 0, false);
  set->setIntValue(32, psid::WaveParamNormalizationValue, none, 0, false);
  set->setIntValue(3, psid::WaveParamWaveFormat, none, 0, false);
  set->setIntValue(int(header->sampleRate()), psid::WaveParamSamplingRate, none, 0, false);
  for (quint16 b = 0; b < 4; ++b)
    set->setIntValue(1, psid::WaveParamStartPointsPoint, blockOf(b), 0, false);
  for (quint16 b = 0; b < 2; ++b) {
    set->setIntValue(8192, psid::WaveParamLoopTuneLevel, blockOf(b), 0, false);
    set->setIntValue(0, psid::WaveParamLoopTuneRate, blockOf(b), 0, false);
  }
  const QList<kiv::lorb::file::WaveLoop> loops = header->loops();
  if (loops.isEmpty()) {
    // Index of the last frame at 2 bytes a sample: 4000 bytes are 2000 mono frames, giving 1999,
    // or 1000 stereo frames, giving 999.
    const int last = int(header->dataLength() / (header->channels() == 2 ? 4u : 2u)) - 1;
    for (quint16 b = 0; b < 2; ++b) {
      set->setIntValue(last, psid::WaveParamLoopPointsTop, blockOf(b), 0, false);
      set->setIntValue(last, psid::WaveParamLoopPointsEnd, blockOf(b), 0, false);
    }
  } else {
    // The set has two loop blocks; further loops of the file are not kept.
    for (int k = 0; k < loops.size() && k < 2; ++k) {
      set->setIntValue(loops.at(k).start, psid::WaveParamLoopPointsTop, blockOf(quint16(k)), 0,
                       false);
      set->setIntValue(loops.at(k).end, psid::WaveParamLoopPointsEnd, blockOf(quint16(k)), 0,
                       false);
    }
  }
}

// Takes the tone number from the first block of the patch in work memory. If that cannot be read,
// the first user number stands in, so the list holds exactly one entry either way.
void TimbreEditDelegate::readTonePsNumber() {
  bool ok = false;
  int number = readKeyboardAt(PS::PATCH, psid::PatchPartToneNum, 0, blockOf(0), PS::WORK, 0,
                              &ok);
  if (!ok)
    number = firstUserNumber(PS::TONE);
  m_numbers[PS::TONE] = QVector<quint16>{quint16(number)};
}

// Hands the resolved keyboard numbers to the sets by position, so both lists must have the same
// length. The lengths are compared one category at a time: when a mismatch throws, categories
// handled before it already have their new numbers.
void TimbreEditDelegate::applyPsNumbers() {
  for (const auto &entry : m_numbers) {
    const SetList &list = m_sets[entry.first];
    if (entry.second.size() != list.size())
      throw PsNumberMismatch();
    for (int k = 0; k < list.size(); ++k) {
      const QPair<PS::MemType, int> place = PS::locateNumber(entry.first, entry.second.at(k));
      list.at(k)->setMemory(place.first, place.second);
    }
  }
}

void TimbreEditDelegate::writeWaveFile(const QByteArray &pcm, const WaveSource &source,
                                       const QSharedPointer<QFile> &file) {
  const QList<kiv::lorb::file::WaveLoop> loops = waveLoops(source.waveIndex);
  if (!file)
    throw WaveExportFailed(QString());
  // The exported file is 16-bit mono, with the loops taken from the wave's parameter set rather
  // than from the source.
  writeExportedWave(*file,
                    kiv::lorb::file::wavFileHeaderWithLoops(quint32(pcm.size()),
                                                            quint32(source.sampleRate), 16, 1, loops),
                    pcm, m_wavesFrom);
}

void TimbreEditDelegate::writeExportedWave(QFile &file, const QByteArray &header,
                                           const QByteArray &samples, const QString &wavesFrom) {
  // A private tone's samples stay as private in their copies.
  kiv::lorb::etc::CheckedFileWriter out(file.fileName());
  if (!wavesFrom.isEmpty())
    out.setNoMoreOpenThan(wavesFrom);
  // The chain stops at the first failure, so commit is reached only after header and samples were
  // both written.
  if (!(out.open() && out.write(header) && out.write(samples) && out.commit()))
    throw WaveExportFailed(file.fileName(), out.reason());
}

// Counts a wave once even if several sources play it. Files flagged as invalid or too long add
// nothing to the sum.
int TimbreEditDelegate::validWaveBytes(const SourceList &sources) {
  int total = 0;
  for (const WaveSource &source : uniqueSourcesByIndex(sources)) {
    const WaveFileInfo info(source.path());
    if ((info.flags() & (WaveFileInfo::InvalidFile | WaveFileInfo::TooLong)) == 0)
      total += int(info.pcmSize());
  }
  return total;
}

TimbreEditDelegate::SourceList TimbreEditDelegate::uniqueSourcesByIndex(const SourceList &sources) {
  return oneSourcePerWave(sources);
}

// Goes by the highest index, not by the number of sources: the indices 0, 0 and 2 give 3, and an
// empty list gives 0.
int TimbreEditDelegate::waveCount(const SourceList &sources) {
  int highest = -1;
  for (const WaveSource &source : sources)
    highest = std::max(highest, int(source.waveIndex));
  return highest + 1;
}

// Sorts the list in place and gives each distinct number its rank: 905, 900, 905 becomes 900 at
// rank 0 and 905 at rank 1. These ranks serve as positions in the set lists, so the sets must
// stand in order of rising number.
void TimbreEditDelegate::buildNumberMap(NumberMap &numbers, std::vector<quint32> &list,
                                        const Category &category) {
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  std::map<quint32, int> &ranks = numbers[category];
  ranks.clear();
  for (size_t i = 0; i < list.size(); ++i)
    ranks[list[i]] = int(i);
}

// Yields the same order as the ranks of buildNumberMap, so position k in the result is the number
// of rank k.
QVector<quint16> TimbreEditDelegate::sortedUniqueNumbers(const QVector<quint16> &numbers) {
  QVector<quint16> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return sorted;
}

// Kinds other than 0 and 2 count as drum, including values that no kind uses.
int TimbreEditDelegate::kindCategory() const {
  switch (m_timbreKind) {
  case 0:
    return PS::MELODY;
  case 2:
    return PS::LAYERTONE;
  default:
    return PS::DRUM;
  }
}

} // namespace data
} // namespace ted
} // namespace kiv
