#include "ted/data/container/psdatacontainer.h"

#include "ted/data/container/instancekey.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/container/textnumber.h"
#include "ted/data/dsp/dspalgorithmlist.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/midi/ps/effecttypepresets.h"
#include "lb/source/midi/ps/psnames.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "ted/comm/keyboardcommunicatorted.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegExp>

#include <limits>
#include <memory>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// The item name of a key: the text between its first two bars.
QString itemNamePart(const QString &key) {
  const int first = key.indexOf(QLatin1Char('|'));
  if (first < 0)
    return QString();
  const int second = key.indexOf(QLatin1Char('|'), first + 1);
  return key.mid(first + 1, second < 0 ? -1 : second - first - 1);
}

// Per-key attribute records that stand in for the schema's; GUI thread only.
QHash<QString, PsParameterAttrib> &overrides() {
  static QHash<QString, PsParameterAttrib> table;
  return table;
}

// A stage setting's zone z plays part z, and the keyboard works out the
// part's bend range (PATCH_PART_BEND_RANGE) from the zone's bend range down
// and up (PATCH_ETC_ZONE_BENDRANGE_LOW, _HI): the larger of the two.  The
// set holds the same after every change of a zone, whatever road it came
// by (a dial, a paste, "Default", an undo or redo, a load), so set and
// keyboard agree.
constexpr int PartBendRangeItem = 240;
constexpr int ZoneBendRangeLowItem = 290;
constexpr int ZoneBendRangeHighItem = 291;

bool isZoneBendEnd(const PsDataContainer *c, int id) {
  return c->category == PS::PATCH && (id == ZoneBendRangeLowItem || id == ZoneBendRangeHighItem);
}

// Whether the key is the part bend range of a part that is a zone (parts
// beyond the zones have no bend range dials).
bool isZonePartBendRange(const PsDataContainer *c, const QString &key, int id,
                         const PsDataContainer::BlockNumber &blocks, uint index) {
  return c->category == PS::PATCH && id == PartBendRangeItem && index == 0 &&
         blocks.size() == 1 && key == c->makeKey(id, blocks, index) &&
         c->isItemInstance(c->makeKey(ZoneBendRangeHighItem, blocks, 0), ZoneBendRangeHighItem);
}

int zoneBendRange(const PsDataContainer *c, const PsDataContainer::BlockNumber &blocks) {
  return qMax(c->intValue(ZoneBendRangeLowItem, blocks, 0),
              c->intValue(ZoneBendRangeHighItem, blocks, 0));
}

} // namespace

PsDataContainer::PsDataContainer(Category category, QObject *parent)
    : QObject(parent), category(category) {
  // The signals carry the schema's types, also through queued connections.
  PS::registerSchemaMetaTypes();
}

// ---------------------------------------------------------------- identity

void PsDataContainer::setMemory(int memoryType, int dataNumber) {
  this->memoryType = memoryType;
  this->dataNumber = dataNumber;
}

kiv::ted::comm::KeyboardCommunicatorTed *PsDataContainer::communicator() {
  return kiv::ted::comm::KeyboardCommunicatorTed::instance();
}

void PsDataContainer::lock() { ++lockCount; }

bool PsDataContainer::keyboardHoldsKey(const QString &key) const {
  const auto set = m_keysOnKeyboard.constFind(qMakePair(memoryType, dataNumber));
  if (set == m_keysOnKeyboard.constEnd())
    return false;
  const auto sent = set->constFind(key);
  return sent != set->constEnd() && sent.value() == valueForKey(key);
}

void PsDataContainer::noteKeyboardHolds(const QString &key, bool holds) {
  if (holds)
    m_keysOnKeyboard[qMakePair(memoryType, dataNumber)].insert(key, valueForKey(key));
  else if (m_keysOnKeyboard.contains(qMakePair(memoryType, dataNumber)))
    m_keysOnKeyboard[qMakePair(memoryType, dataNumber)].remove(key);
}

void PsDataContainer::noteKeyboardLoaded(const QString &key) {
  noteKeyboardHolds(key, true);
  for (ChangeJournal *journal : journals)
    journal->noteSent(key);
}

int PsDataContainer::unlock() {
  if (lockCount > 0)
    --lockCount;
  return lockCount;
}

bool PsDataContainer::isLocked() const { return !lockOverride && lockCount > 0; }

QString PsDataContainer::displayName() const {
  return PS::categoryInfo(category).name + QLatin1Char('<') +
         PS::memTypeName(memoryType) + QLatin1Char('>') +
         QStringLiteral("(%1: %2)").arg(uint(dataNumber)).arg(name);
}

QString PsDataContainer::fileName(Category category, const QString &baseName) {
  return baseName + QLatin1Char('.') + PS::categoryInfo(category).name.toLower();
}

void PsDataContainer::setQuietMode(bool quiet) {
  quietMode = quiet;
  for (PsDataContainer *c : linkedContainers)
    if (c)
      c->quietMode = quiet;
}

const PsParameterAttrib *PsDataContainer::attributeOverride(const QString &key) {
  auto &t = overrides();
  auto it = t.constFind(key);
  return it == t.constEnd() ? nullptr : &it.value();
}

void PsDataContainer::setAttributeOverride(const QString &key,
                                           const PsParameterAttrib &attrib) {
  overrides().insert(key, attrib);
}

// -------------------------------------------------------------------- keys

QString PsDataContainer::blocksToString(const BlockNumber &blocks) {
  QString s;
  for (int i = 0; i < blocks.size(); ++i) {
    if (i)
      s += QLatin1Char(':');
    s += QString::number(blocks.at(i));
  }
  return s;
}

QString PsDataContainer::makeCategoryKey(Category category, int id,
                                         const BlockNumber &blocks, uint index) {
  return blocksToString(blocks) + QLatin1Char('|') +
         PS::parameterName(category, id) + QLatin1Char('|') +
         QString::number(index);
}

QString PsDataContainer::makeKey(int id, const BlockNumber &blocks,
                                 uint index) const {
  return makeCategoryKey(category, id, blocks, index);
}

void PsDataContainer::parseKey(const QString &key, int *id, BlockNumber *blocks,
                               uint *index) const {
  // Missing parts (a hand-edited file) read as empty.
  const QStringList parts = key.split(QLatin1Char('|'));
  const QString blockPart = parts.value(0);
  const QString namePart = parts.value(1);
  const QString indexPart = parts.value(2);
  if (id)
    *id = PS::parameterId(category, namePart);
  if (index) {
    quint32 v = 0;
    *index = parseUnsignedDecimal(indexPart, &v) ? v : 0;
  }
  if (blocks) {
    blocks->clear();
    if (!blockPart.isEmpty()) {
      const QStringList pieces = blockPart.split(QLatin1Char(':'));
      for (const QString &p : pieces) {
        quint32 v = 0;
        if (!parseUnsignedDecimal(p, &v))
          break;
        blocks->append(quint16(v & 0xFFFFu));
      }
    }
  }
}

void PsDataContainer::parseKeyRecord(const QString &key,
                                     ItemAddress *address) const {
  parseKey(key, &address->id, &address->blocks, &address->index);
}

int PsDataContainer::itemIdOfKey(const QString &key) const {
  int id = 0;
  parseKey(key, &id, nullptr, nullptr);
  return id;
}

bool PsDataContainer::contains(const QString &key) const {
  return values.contains(key);
}

bool PsDataContainer::containsItem(int id, const BlockNumber &blocks,
                                   uint index) const {
  return contains(makeKey(id, blocks, index));
}

PsDataContainer::KeyValueList
PsDataContainer::keysMatching(const PsDataContainer *container,
                              const QString &pattern) {
  KeyValueList result;
  if (!container)
    return result;
  QRegExp re(pattern, Qt::CaseSensitive, QRegExp::RegExp);
  for (auto it = container->values.constBegin();
       it != container->values.constEnd(); ++it) {
    if (re.indexIn(it.key()) >= 0)
      result.append(qMakePair(it.key(), it.value()));
  }
  return result;
}

// -------------------------------------------------------- reading, converting

QString PsDataContainer::valueForKey(const QString &key) const {
  auto it = values.constFind(key);
  if (it != values.constEnd())
    return it.value();
  return defaultValue(key);
}

QString PsDataContainer::value(int id, const BlockNumber &blocks,
                               uint index) const {
  return valueForKey(makeKey(id, blocks, index));
}

uint PsDataContainer::uintValue(int id, const BlockNumber &blocks,
                                uint index) const {
  quint32 v = 0;
  return parseUnsignedDecimal(value(id, blocks, index), &v) ? v : 0;
}

int PsDataContainer::defaultIntValue(const QString &key) const {
  if (const PsParameterAttrib *o = attributeOverride(key))
    return int(o->defaultValue);
  int id = 0;
  BlockNumber blocks;
  uint index = 0;
  parseKey(key, &id, &blocks, &index);
  // Not cached: a provider's default may follow other items.
  if (PsItemStringTable::hasDefaultValue(category, id)) {
    PsItemStringTable::update(category, id, self(), blocks, int(index));
    return PsItemStringTable::defaultValue(category, id);
  }
  return int(PsGetParameterAttrib(category, id).defaultValue);
}

QString PsDataContainer::defaultValue(const QString &key) const {
  return valueStringForKey(key, defaultIntValue(key));
}

QString PsDataContainer::valueString(const PsDataContainer *container,
                                     Category category, int id, int value,
                                     const BlockNumber &blocks, uint index) {
  PsItemStringTable::update(category, id,
                            const_cast<PsDataContainer *>(container), blocks,
                            int(index));
  bool ok = false;
  const QString name = PsItemStringTable::toStoredName(category, id, value, &ok);
  return ok ? name : QString::number(quint32(value));
}

QString PsDataContainer::valueStringForKey(const QString &key, int value) const {
  int id = 0;
  BlockNumber blocks;
  uint index = 0;
  parseKey(key, &id, &blocks, &index);
  return valueString(this, category, id, value, blocks, index);
}

int PsDataContainer::toIntValue(const QString &text, int id,
                                const BlockNumber &blocks, uint index) const {
  int v = 0;
  if (numberOfText(text, id, blocks, index, &v))
    return v;
  return defaultIntValue(makeKey(id, blocks, index));
}

bool PsDataContainer::numberOfText(const QString &text, int id, const BlockNumber &blocks,
                                   uint index, int *value) const {
  quint32 plain = 0;
  if (!PsItemStringTable::contains(category, id)) {
    if (!parseUnsignedDecimal(text, &plain))
      return false;
    *value = int(plain);
    return true;
  }
  PsItemStringTable::update(category, id, self(), blocks, int(index));
  bool ok = false;
  const int v = PsItemStringTable::toValue(category, id, text, &ok);
  if (ok) {
    *value = v;
    return true;
  }
  // A number without a name is held as its decimal text (valueString); read
  // it back as that number rather than losing it to the default.
  if (!parseUnsignedDecimal(text, &plain))
    return false;
  *value = int(plain);
  return true;
}

bool PsDataContainer::isUnlistedName(const QString &text, const QString &key) const {
  int id = 0;
  BlockNumber blocks;
  uint index = 0;
  parseKey(key, &id, &blocks, &index);
  int v = 0;
  return PsItemStringTable::contains(category, id) && !numberOfText(text, id, blocks, index, &v);
}

int PsDataContainer::toIntValueForKey(const QString &text,
                                      const QString &key) const {
  int id = 0;
  BlockNumber blocks;
  uint index = 0;
  parseKey(key, &id, &blocks, &index);
  return toIntValue(text, id, blocks, index);
}

int PsDataContainer::intValueForKey(const QString &key) const {
  return toIntValueForKey(valueForKey(key), key);
}

int PsDataContainer::intValue(int id, const BlockNumber &blocks,
                              uint index) const {
  return toIntValue(value(id, blocks, index), id, blocks, index);
}

// ------------------------------------------------------------------ ranges

namespace {

// Whether the item's value names could be read: without them a stored name
// cannot be judged and is kept.
bool hasReadableNames(int category, int id) {
  const QStringList names = PsItemStringTable::names(category, id);
  return !names.isEmpty() &&
         !(names.size() == 1 && names.first() == QLatin1String("/ERROR"));
}

} // namespace

const PsParameterAttrib &PsDataContainer::rangeOf(const QString &key, int id) const {
  if (!overrides().isEmpty())
    if (const PsParameterAttrib *o = attributeOverride(key))
      return *o;
  return PsGetParameterAttrib(category, id);
}

qint64 PsDataContainer::clampedToRange(const QString &key, int id, qint64 value) const {
  const PsParameterAttrib &a = rangeOf(key, id);
  if (!a.isAssigned() || a.minimum > a.maximum)
    return value;
  return qBound(qint64(a.minimum), value, qint64(a.maximum));
}

namespace {

// The value of `text` when it is a number as makeKey writes one: decimal
// digits, no sign, no leading zero.
bool readsAsKeyNumber(const QStringRef &text, quint32 *value) {
  const QString plain = text.toString();
  return parseUnsignedDecimal(plain, value) && QString::number(*value) == plain;
}

} // namespace

bool PsDataContainer::isItemInstance(const QString &key, int id) const {
  const int first = key.indexOf(QLatin1Char('|'));
  const int second = first < 0 ? -1 : key.indexOf(QLatin1Char('|'), first + 1);
  if (second < 0 || key.indexOf(QLatin1Char('|'), second + 1) >= 0)
    return false;
  const PsParameterAttrib &record = rangeOf(key, id);
  quint32 index = 0;
  if (!readsAsKeyNumber(key.midRef(second + 1), &index) || index >= record.count)
    return false;
  const QStringRef blockPart = key.leftRef(first);
  if (blockPart.isEmpty())
    return record.blockCounts.isEmpty();
  const QVector<QStringRef> blocks = blockPart.split(QLatin1Char(':'));
  if (blocks.size() != record.blockCounts.size())
    return false;
  for (int level = 0; level < blocks.size(); ++level) {
    quint32 block = 0;
    if (!readsAsKeyNumber(blocks.at(level), &block) || block >= record.blockCounts[level])
      return false;
  }
  return true;
}

namespace {

const DspAlgorithmList &dspAlgorithms() {
  static const DspAlgorithmList list = [] {
    DspAlgorithmList algorithms;
    algorithms.fill();
    return algorithms;
  }();
  return list;
}

// The number the long fader of a DSP parameter holds for a stored number:
// it keeps the stored number less the parameter's centre, in 20 bits,
// within the parameter's minimum..maximum, and stores that plus the centre
// again.
qint64 longFaderNumber(const DspParameter &p, qint64 stored) {
  constexpr quint32 mask = 0xFFFFF;
  const qint64 held = qBound(qint64(p.minimum), qint64((quint32(stored) - quint32(p.centre)) & mask),
                             qint64(p.maximum));
  return qint64((quint32(held) + quint32(p.centre)) & mask);
}

} // namespace

QStringList PsDataContainer::settleDspLongEntries(bool announce) {
  QStringList settled;
  const bool tone = category == PS::TONE;
  if (!tone && category != PS::DSP)
    return settled;
  int algorithmId = 0;
  int longId = 0;
  const QString block = tone ? QStringLiteral("TONE_TONE_DSP_") : QStringLiteral("DSP_DSP_");
  if (!PS::findParameterId(category, block + QLatin1String("ALGORITHM"), &algorithmId) ||
      !PS::findParameterId(category, block + QLatin1String("PARAMETER16"), &longId))
    return settled;
  const BlockNumber none;
  const DspAlgorithm *algorithm = dspAlgorithms().findByDisplayName(value(algorithmId, none, 0));
  if (!algorithm)
    return settled;
  for (int j = 0; j < algorithm->parameters16.size(); ++j) {
    const QString key = makeKey(longId, none, uint(j));
    if (!isItemInstance(key, longId))
      break;
    qint64 stored = 0;
    if (!parseSignedDecimal(valueForKey(key), &stored))
      continue;
    const qint64 held = longFaderNumber(algorithm->parameters16.at(j), stored);
    if (held == stored)
      continue;
    if (announce)
      setIntValue(int(held), longId, none, uint(j), false);
    else
      values.insert(key, QString::number(held));
    settled << key;
  }
  return settled;
}

QStringList PsDataContainer::bringValuesIntoRange() {
  QStringList corrected;
  for (auto it = values.begin(); it != values.end(); ++it) {
    const QString &key = it.key();
    int id = 0;
    if (!PS::findParameterId(category, itemNamePart(key), &id))
      continue;
    const PsParameterAttrib &range = rangeOf(key, id);
    if (!range.isAssigned() || range.minimum > range.maximum)
      continue; // no range to bring the value into
    const QString &text = it.value();
    if (text.isEmpty())
      continue; // an empty text already reads as the default everywhere
    if (!isItemInstance(key, id))
      continue; // a screen's own value kept beside the item's instances
    const bool named = PsItemStringTable::contains(category, id);
    bool readableNames = false;
    bool isName = false;
    qint64 n = 0;
    if (named) {
      int ignoredId = 0;
      BlockNumber blocks;
      uint index = 0;
      parseKey(key, &ignoredId, &blocks, &index);
      // A placeholder entry (written by an earlier version) is held as the
      // number it stands for now, which is what it reads as: nothing the
      // user needs to be told, and the value no longer changes once the
      // developer's lists exist.
      const QString held = textToHold(text, id, blocks, index);
      if (held != text)
        it.value() = held; // `text` is the stored text: read on as that number
      PsItemStringTable::update(category, id, this, blocks, int(index));
      readableNames = hasReadableNames(category, id);
      bool ok = false;
      const int v = PsItemStringTable::toValue(category, id, text, &ok);
      // One of the item's names ("2" of a list numbered from 1 too) stands
      // for its value; a list may name more values than the range holds.
      isName = readableNames && ok;
      n = qint64(quint32(v));
    }
    QString entered;
    if (isName || parseSignedDecimal(text, &n)) {
      const qint64 c = qBound(qint64(range.minimum), n, qint64(range.maximum));
      // A signed text in range is written plainly: it is sent as read
      // unsigned, which a sign would make the default.
      const bool signedText =
          !isName && (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+'));
      if (c == n && !signedText)
        continue;
      entered = named ? valueStringForKey(key, int(quint32(c))) : QString::number(c);
    } else if (named && !(readableNames && PsItemStringTable::isFixedList(category, id))) {
      // A name the item's list does not hold (another set's name, or the
      // list could not be read): kept, shown as its text and sent as before.
      continue;
    } else {
      entered = defaultValue(key);
    }
    if (entered == text)
      continue;
    it.value() = entered;
    corrected.append(key);
  }
  for (const QString &key : settleDspLongEntries(false))
    if (!corrected.contains(key))
      corrected.append(key);
  return corrected;
}

// ------------------------------------------------------ writing and traffic

QString PsDataContainer::textToHold(const QString &text, int id, const BlockNumber &blocks,
                                    uint index) const {
  // A number is never a placeholder; most writes are numbers or plain names.
  quint32 number = 0;
  if (text.isEmpty() || parseUnsignedDecimal(text, &number) ||
      !PsItemStringTable::contains(category, id))
    return text;
  int value = 0;
  if (!PsItemStringTable::isPlaceholderEntry(category, id, self(), blocks, int(index), text,
                                             &value))
    return text;
  return QString::number(quint32(value));
}

namespace {

bool queueWrite(PsDataContainer *c, const QString &text, int id, const PsDataContainer::BlockNumber &blocks,
                uint index);

// The keyboard loads a chorus or reverb type's preset values into the
// effect's items when it takes the type (PATCH_SYS_CHO_TYPE,
// PATCH_SYS_REV_TYPE).  So whenever a type goes out, the set's values of
// those items that differ from the presets go after it, and those equal to
// them count as sent: the keyboard holds them now.  A type without a preset
// row loads nothing.
void followEffectType(PsDataContainer *c, int id, const PsDataContainer::BlockNumber &blocks,
                      uint index, int type) {
  if (c->category != PS::PATCH || !blocks.isEmpty() || index != 0)
    return;
  for (const PS::EffectTypePresets *presets : {&PS::chorusTypePresets(), &PS::reverbTypePresets()}) {
    if (id != presets->typeItem)
      continue;
    const int *row = presets->row(type);
    if (!row)
      return;
    for (int i = 0; i < presets->columns; ++i) {
      const QString key = c->makeKey(presets->items[i], blocks, 0);
      if (c->intValueForKey(key) != row[i])
        queueWrite(c, c->valueForKey(key), presets->items[i], blocks, 0);
      else
        c->noteKeyboardLoaded(key);
    }
    return;
  }
}

// Queues one single-parameter write of the text for the item; whether it
// was queued.  Every value a set sends goes out here, whatever road it comes
// by (an edit, a removal, a paste, an undo or redo, a whole-set send), so
// this is where the set tells what it sent: the open journals note the key
// (an undo sends again what its action sent, no more), and `sent` tells the
// screens that follow what the keyboard takes (the tone screen mirroring into
// work tone 0).  A text that stands for no number is not sent (see sendIps),
// nor is a memory register or a command item of the keyboard but by
// writeRegister (SystemParameter::isSentOnlyAlone).  A chorus or reverb
// type sent is followed by the set's values the keyboard's presets would
// replace (followEffectType).
bool queueWrite(PsDataContainer *c, const QString &text, int id, const PsDataContainer::BlockNumber &blocks,
                uint index) {
  const QString key = c->makeKey(id, blocks, index);
  // Only an item's own instances reach the keyboard.
  if (!c->isItemInstance(key, id))
    return false;
  if (PS::SystemParameter::isSentOnlyAlone(c->category, id) && key != c->registerKeyBeingWritten())
    return false;
  int v = 0;
  if (!c->numberOfText(text, id, blocks, index, &v)) {
    // A name no present list gives stands for no number: sending the
    // item's default in its place would change the keyboard's value.
    if (PsItemStringTable::contains(c->category, id)) {
      // While an action is under way (a journal is open) the name may
      // still come to stand for a number (a timbre number written before
      // its timbre type): the action sends it again once it is complete,
      // and only that send tells what is still not sent.
      if (!c->journals.isEmpty()) {
        for (ChangeJournal *journal : c->journals)
          journal->noteNotSent(key);
        return false;
      }
      emit c->valueNotSent(key, text);
      return false;
    }
    v = c->defaultIntValue(key);
  }
  keyboardLink()->writeParameters(c->category, quint16(id), v, quint16(index),
                                  quint16(c->dataNumber), blocks, c->memoryType);
  c->noteKeyboardHolds(key, true);
  for (ChangeJournal *journal : c->journals)
    journal->noteSent(key);
  emit c->sent(c->category, uint(id), blocks, index);
  followEffectType(c, id, blocks, index, v);
  return true;
}

// The value the set holds under the key (an instance of item `id`) goes to
// the keyboard.
void sendHeldValue(PsDataContainer *c, const QString &key, int id, const PsDataContainer::BlockNumber &blocks,
                   uint index) {
  queueWrite(c, c->valueForKey(key), id, blocks, index);
}

// The marks the screens keep in a set the user changed (the tone's and the
// stage setting's "changed" marks, a zone's saved marks).  They are the
// editor's note on its copy of the set, kept for the file: written with
// the user's change, pasted with a copied set, given back by its undo, and
// never sent by any of these writes (the keyboard keeps its own).  A
// whole-set send still carries what the set holds.
bool isChangedMark(PsDataContainer::Category category, int id) {
  static const int toneChanged = PS::namedId(PS::TONE, "TONE_TONE_CHANGED");
  static const int patchChanged = PS::namedId(PS::PATCH, "PATCH_ETC_CHANGED");
  static const int zoneToneSaved = PS::namedId(PS::PATCH, "PATCH_ETC_ZONE_TONEDATA_SAVED");
  static const int zoneArpSaved = PS::namedId(PS::PATCH, "PATCH_ETC_ZONE_ARPDATA_SAVED");
  if (category == PS::TONE)
    return id == toneChanged;
  if (category == PS::PATCH)
    return id == patchChanged || id == zoneToneSaved || id == zoneArpSaved;
  return false;
}

} // namespace

bool PsDataContainer::writeIsSent(const QString &key, int id, bool send) const {
  // Only an item's own instances are sent (a screen's values kept beside
  // them are stored only), and never a changed mark.
  return send && sendEnable >= 0 && isItemInstance(key, id) && !isChangedMark(category, id);
}

void PsDataContainer::setValue(const QString &text, int id,
                               const BlockNumber &blocks, uint index,
                               bool send) {
  setValueGuarded(text, id, blocks, index, send, QString(), nullptr);
}

void PsDataContainer::setValueGuarded(const QString &text, int id,
                                      const BlockNumber &blocks, uint index,
                                      bool send, const QString &givenKey,
                                      QSet<const PsDataContainer *> *visited) {
  // Each container takes a write once, so links that loop back end here.
  // The set of containers reached is made only when there are links.
  if (visited) {
    if (visited->contains(this))
      return;
    visited->insert(this);
  }

  if (lockOverride || lockCount <= 0) {
    const QString key = givenKey.isEmpty() ? makeKey(id, blocks, index) : givenKey;
    // A zone's part bend range holds what its dials make it, whatever is
    // written to it (a paste of another zone's part): that goes to the
    // keyboard too.
    const QString held = isZonePartBendRange(this, key, id, blocks, index)
                             ? valueString(this, category, id, zoneBendRange(this, blocks), blocks, index)
                             : textToHold(text, id, blocks, index);
    storeHere(key, held, id, blocks, index, send);
    followZoneBendRange(key, id, blocks, index);
  }
  if (linkedContainers.isEmpty())
    return;
  QSet<const PsDataContainer *> reached;
  if (!visited) {
    visited = &reached;
    visited->insert(this);
  }
  const QList<PsDataContainer *> links = linkedContainers;
  for (PsDataContainer *c : links)
    if (c)
      c->setValueGuarded(text, id, blocks, index, send,
                         c->category == category ? givenKey : QString(), visited);
}

void PsDataContainer::storeHere(const QString &key, const QString &held, int id,
                                const BlockNumber &blocks, uint index, bool send) {
  noteBeforeChange(key);
  QString &slot = values[key];
  const QString old = slot;
  slot = held;
  if (quietMode)
    return;
  if (writeIsSent(key, id, send))
    sendHeldValue(this, key, id, blocks, index);
  else if (old != held)
    noteKeyboardHolds(key, false);
  if (old != held)
    emitChangedKey(id, blocks, index, key);
}

void PsDataContainer::followZoneBendRange(const QString &key, int id, const BlockNumber &blocks,
                                          uint index) {
  if (!isZoneBendEnd(this, id) || index != 0 || key != makeKey(id, blocks, index) ||
      !isItemInstance(key, id))
    return;
  const QString partKey = makeKey(PartBendRangeItem, blocks, 0);
  const int range = zoneBendRange(this, blocks);
  // Unsent: the keyboard works it out from the bend range it was sent.
  if (intValueForKey(partKey) != range)
    storeHere(partKey, valueString(this, category, PartBendRangeItem, range, blocks, 0),
              PartBendRangeItem, blocks, 0, false);
}

void PsDataContainer::noteBeforeChange(const QString &key) const {
  if (journals.isEmpty())
    return;
  const ChangeJournal::State before = ChangeJournal::stateOf(this, key);
  for (ChangeJournal *journal : journals)
    journal->note(key, before);
}

void PsDataContainer::removeKey(const QString &key, bool send) {
  removeKeyGuarded(key, send, nullptr);
}

void PsDataContainer::replaceValuesQuietly(const ValueMap &map) {
  if (!journals.isEmpty()) {
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
      if (!map.contains(it.key()))
        noteBeforeChange(it.key());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
      const auto held = values.constFind(it.key());
      if (held == values.constEnd() || held.value() != it.value())
        noteBeforeChange(it.key());
    }
  }
  values = map;
}

void PsDataContainer::storeValueForKey(const QString &text, const QString &key) {
  int id = 0;
  BlockNumber blocks;
  uint index = 0;
  parseKey(key, &id, &blocks, &index);
  setValueGuarded(text, id, blocks, index, false, key, nullptr);
}

void PsDataContainer::removeKeyGuarded(const QString &key, bool send,
                                       QSet<const PsDataContainer *> *visited) {
  if (visited) {
    if (visited->contains(this))
      return;
    visited->insert(this);
  }
  if ((lockOverride || lockCount <= 0) && values.contains(key)) {
    int id = 0;
    BlockNumber blocks;
    uint index = 0;
    parseKey(key, &id, &blocks, &index);
    // A zone's part bend range removed would read its item's default: it
    // keeps what the zone's dials make it when that is another value.
    const int range = isZonePartBendRange(this, key, id, blocks, index) ? zoneBendRange(this, blocks) : -1;
    if (range >= 0 && range != defaultIntValue(key)) {
      storeHere(key, valueString(this, category, id, range, blocks, index), id, blocks, index, send);
    } else {
      noteBeforeChange(key);
      values.remove(key);
      if (!quietMode) {
        // The keyboard takes what the set reads now, as for any write.
        if (hasItemId(key) && writeIsSent(key, id, send))
          sendHeldValue(this, key, id, blocks, index);
        else
          noteKeyboardHolds(key, false);
        emitChangedKey(id, blocks, index, key);
      }
      followZoneBendRange(key, id, blocks, index);
    }
  }
  if (linkedContainers.isEmpty())
    return;
  QSet<const PsDataContainer *> reached;
  if (!visited) {
    visited = &reached;
    visited->insert(this);
  }
  const QList<PsDataContainer *> links = linkedContainers;
  for (PsDataContainer *c : links)
    if (c && c->category == category)
      c->removeKeyGuarded(key, send, visited);
}

bool PsDataContainer::hasItemId(const QString &key) const {
  return PS::findParameterId(category, itemNamePart(key), nullptr);
}

bool isInstanceKey(const PsDataContainer *container, const QString &key) {
  int id = 0;
  return container && PS::findParameterId(container->category, itemNamePart(key), &id) &&
         container->isItemInstance(key, id);
}

void PsDataContainer::setValueForKey(const QString &text, const QString &key) {
  int id = 0;
  BlockNumber blocks;
  uint index = 0;
  parseKey(key, &id, &blocks, &index);
  if (isInstanceKey(this, key)) {
    setValue(text, id, blocks, index, true);
    return;
  }
  // Any other key is kept under itself and never sent: an item the tables
  // place but the schema does not name (the keyboard would take the write
  // for item 0), and a key written otherwise than makeKey writes it or
  // beyond its item's blocks and elements, which taken apart would address
  // another instance ("01" reads as block 1) or one the item does not have.
  setValueGuarded(text, id, blocks, index, false, key, nullptr);
}

void PsDataContainer::setValueForKey(const QString &text, const QString &key,
                                     const ItemAddress &address, bool hasItemId,
                                     bool canonicalKey) {
  if (hasItemId)
    setValueGuarded(text, address.id, address.blocks, address.index, true,
                    canonicalKey ? key : QString(), nullptr);
  else
    setValueGuarded(text, address.id, address.blocks, address.index, false, key, nullptr);
}

void PsDataContainer::setIntValue(int value, int id, const BlockNumber &blocks,
                                  uint index, bool send) {
  setValue(valueString(this, category, id, value, blocks, index), id, blocks,
           index, send);
}

void PsDataContainer::setIntValueForKey(int value, const QString &key) {
  setValueForKey(valueStringForKey(key, value), key);
}

void PsDataContainer::writeRegister(int id, quint32 value) {
  const BlockNumber none;
  const QString previous = m_registerKey;
  m_registerKey = makeKey(id, none, 0);
  setIntValue(int(value), id, none, 0, true);
  m_registerKey = previous;
}

void PsDataContainer::sendIps(const QString &text, int id,
                              const BlockNumber &blocks, uint index) {
  queueWrite(this, text, id, blocks, index);
}


void PsDataContainer::sendValueForKey(const QString &text, const QString &key) {
  if (!isInstanceKey(this, key))
    return; // no id, or no instance of its item: nothing the keyboard holds
  int id = 0;
  BlockNumber blocks;
  uint index = 0;
  parseKey(key, &id, &blocks, &index);
  sendIps(text, id, blocks, index);
}

void PsDataContainer::sendKey(const QString &key) {
  if (!isInstanceKey(this, key))
    return; // no id, or no instance of its item: nothing the keyboard holds
  ItemAddress address;
  parseKeyRecord(key, &address);
  sendHeldValue(this, key, address.id, address.blocks, address.index);
}

void PsDataContainer::send(int id, const BlockNumber &blocks, uint index) {
  sendIps(value(id, blocks, index), id, blocks, index);
}

bool PsDataContainer::receive(int id, int memoryType, int dataNumber,
                              const BlockNumber &blocks, uint index) {
  bool ok = false;
  const int v = keyboardLink()->readParameter(
      category, quint16(id), quint16(index), quint16(dataNumber), blocks,
      memoryType, &ok);
  if (!ok)
    return false;
  PsItemStringTable::update(category, id, this, blocks, int(index));
  // The keyboard's value enters in the item's range like a loaded one.
  const QString key = makeKey(id, blocks, index);
  setIntValue(int(quint32(clampedToRange(key, id, qint64(quint32(v))))), id, blocks, index, false);
  return true;
}

bool PsDataContainer::receiveKey(const QString &key, int memoryType,
                                 int dataNumber) {
  // An item without an id cannot be asked for (the keyboard would answer
  // for item 0); there is nothing to read.
  if (!hasItemId(key))
    return true;
  int id = 0;
  BlockNumber blocks;
  uint index = 0;
  parseKey(key, &id, &blocks, &index);
  return receive(id, memoryType, dataNumber, blocks, index);
}

void PsDataContainer::emitChanged(int id, const BlockNumber &blocks,
                                  uint index) {
  emitChangedKey(id, blocks, index, makeKey(id, blocks, index));
}

void PsDataContainer::emitChangedKey(int id, const BlockNumber &blocks,
                                     uint index, const QString &key) {
  if (signalSuppression > 0)
    return;
  emit changed();
  emit changed(name);
  emit changed(category, uint(id), blocks, index);
  emit changed(this, key);
}

// --------------------------------------------------------------- whole map

void PsDataContainer::clear(bool emitSignal) {
  values.clear();
  if (emitSignal && signalSuppression <= 0)
    emit changed();
}

void PsDataContainer::restoreBackup(bool emitSignal) {
  values = backupValues;
  if (emitSignal && signalSuppression <= 0)
    emit changed();
}

void PsDataContainer::copyValuesFrom(const PsDataContainer *other) {
  if (other)
    values = other->values;
}

void PsDataContainer::setValues(const KeyValueList &pairs) {
  for (const auto &p : pairs)
    values.insert(p.first, p.second);
  if (signalSuppression <= 0)
    emit changed();
}

void PsDataContainer::load(const QString &path, const QString &name,
                           int memoryType, int dataNumber) {
  setQuietMode(true);
  QFile f(path);
  // Read as bytes: only a line feed, or a carriage return with a line feed,
  // ends a line, and a carriage return anywhere else is part of the text
  // (a text-mode device drops some of them, depending on where they stand).
  if (!f.open(QIODevice::ReadOnly)) {
    setQuietMode(false);
    throw 1;
  }
  const QByteArray bytes = f.readAll();
  f.close();
  this->memoryType = memoryType;
  this->dataNumber = dataNumber;
  values.clear();
  int start = 0;
  while (start < bytes.size()) {
    int end = bytes.indexOf('\n', start);
    const int next = end < 0 ? bytes.size() : end + 1;
    if (end < 0)
      end = bytes.size();
    else if (end > start && bytes.at(end - 1) == '\r')
      --end;
    const QString line = QString::fromLocal8Bit(bytes.constData() + start, end - start);
    start = next;
    const QStringList parts = line.split(QLatin1Char('\t'));
    if (parts.size() == 2)
      values.insert(parts.at(0), parts.at(1));
  }
  // What the file holds outside an item's range would be shown, saved and
  // sent as three different values.
  correctedOnLoad = keepsValuesAsWritten ? QStringList() : bringValuesIntoRange();
  if (!keepsValuesAsWritten)
    for (const QString &key : settleZoneBendRanges())
      if (!correctedOnLoad.contains(key))
        correctedOnLoad << key;
  this->name = name;
  emit loaded();
  setQuietMode(false);
}

QStringList PsDataContainer::settleZoneBendRanges() {
  QStringList settled;
  if (category != PS::PATCH)
    return settled;
  for (quint16 zone = 0;; ++zone) {
    const BlockNumber blocks{zone};
    if (!isItemInstance(makeKey(ZoneBendRangeHighItem, blocks, 0), ZoneBendRangeHighItem))
      break;
    const QString partKey = makeKey(PartBendRangeItem, blocks, 0);
    const int range = zoneBendRange(this, blocks);
    if (intValueForKey(partKey) == range)
      continue;
    values.insert(partKey, valueString(this, category, PartBendRangeItem, range, blocks, 0));
    settled << partKey;
  }
  return settled;
}

void PsDataContainer::save(const QString &path) const {
  const QFileInfo info(path);
  QDir().mkpath(info.absolutePath());
  // A failed write leaves an earlier file intact.
  if (!kiv::lorb::etc::writeFileChecked(path, fileText(), nullptr, QIODevice::Text))
    throw 2;
}

QByteArray PsDataContainer::fileText() const {
  QByteArray out;
  for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
    out += it.key().toLocal8Bit();
    out += '\t';
    out += it.value().toLocal8Bit();
    out += '\n';
  }
  return out;
}

void PsDataContainer::loadBackup(const QString &path) {
  QObject parent;
  auto *tmp = new PsDataContainer(category, &parent);
  try {
    tmp->load(path, QString(), PS::WORK, 0);
  } catch (int) {
    qDebug().noquote() << "file load error : " + path;
  }
  backupValues = tmp->values;
}

void PsDataContainer::replaceAll(PsDataContainer *container,
                                 const ValueMap &map) {
  if (!container)
    return;
  container->values = map;
  const QStringList keys = parameterKeys(container->category);
  for (const QString &key : keys) {
    int id = 0;
    BlockNumber blocks;
    uint index = 0;
    container->parseKey(key, &id, &blocks, &index);
    container->emitChangedKey(id, blocks, index, key);
  }
}

// ------------------------------------------------------------ change journal

ChangeJournal::ChangeJournal(PsDataContainer *container) : m_container(container) {
  if (m_container)
    m_container->journals.append(this);
}

ChangeJournal::~ChangeJournal() {
  if (m_container)
    m_container->journals.removeAll(this);
}

ChangeJournal::State ChangeJournal::stateOf(const PsDataContainer *container,
                                            const QString &key) {
  State state;
  if (!container)
    return state;
  auto it = container->values.constFind(key);
  if (it != container->values.constEnd()) {
    state.held = true;
    state.text = it.value();
  }
  return state;
}

void ChangeJournal::note(const QString &key, const State &before) {
  if (m_seen.contains(key))
    return;
  m_seen.insert(key, m_entries.size());
  m_entries.append({key, before});
}

void ChangeJournal::noteNotSent(const QString &key) {
  if (!m_notSent.contains(key))
    m_notSent.append(key);
}

QList<ChangeJournal::Change> ChangeJournal::changes() const {
  QList<Change> result;
  for (const Entry &e : m_entries) {
    const State after = stateOf(m_container, e.key);
    if (after != e.before)
      result.append({e.key, e.before, after, wasSent(e.key)});
  }
  return result;
}

bool operator==(const PsDataContainer &a, const PsDataContainer &b) {
  return toBulkImage(&a) == toBulkImage(&b);
}

bool operator!=(const PsDataContainer &a, const PsDataContainer &b) {
  return !(a == b);
}

} // namespace data
} // namespace ted
} // namespace kiv
