/*
 * Gives the emulated keyboard SYSTEM parameters whose answers depend on other state. It works
 * through the keyboard's store: onIpr replaces the built-in read handler, computes the answer for
 * the selected set, stores it and lets the built-in handler send it, while onWrite sees writes
 * after they are stored and updates what later reads will find. The word memories live in a table
 * of their own, and the words currently selected are copied into the store. One recursive lock
 * covers this state, as tests and the delivery thread both use it.
 */
#include "tests/emu/emusystem.h"

#include "lb/source/midi/sysex/encoder.h"
#include "lb/source/midi/sysex/sevenbit.h"

namespace kiv {
namespace emu {

using namespace kiv::lorb::sysex;

namespace {
namespace SP = kiv::lorb::sysex::PS::SystemParameter;
constexpr quint32 DefaultMemory = 1u << 20;

// The word memories: an address item and the data items it selects for.
struct MemoryPort {
  int addressItem;
  int firstData;
  int lastData;
};
// The last entry has one address item for seventeen data items, so a write of 137 moves 138 to 154
// together. An id may belong to one entry only, as onMemoryWrite stops at the first match.
constexpr MemoryPort kPorts[] = {{58, 59, 59}, {60, 61, 61}, {62, 63, 63},   {64, 65, 65},
                                 {66, 67, 67}, {68, 69, 69}, {156, 157, 157}, {137, 138, 154}};
constexpr int kVaramAddress = 70;
constexpr int kVaramHigh = 71;
constexpr int kVaramLow = 72;
constexpr int kFirTarget = 155;
constexpr int kFirData = 157;
} // namespace

EmuSystem::EmuSystem(EmulatedKeyboard &keyboard) : m_kbd(keyboard) {
  m_kbd.setCommandHandler(IPR, [this](EmulatedKeyboard &, const QByteArray &m) { onIpr(m); });
  m_observer = m_kbd.addWriteObserver([this](EmulatedKeyboard &, const ParameterKey &key,
                                const QList<quint32> &values) { onWrite(key, values); });
  m_kbd.setValue(ParameterKey::system(SP::PsCategory), 0);
  m_kbd.setValue(ParameterKey::system(SP::PsMemory), 0);
  m_kbd.setValue(ParameterKey::system(SP::PsNumber), 0);
  m_kbd.setValue(ParameterKey::system(SP::BulkSessionEnable), 1);
  m_kbd.setValue(ParameterKey::system(SP::UimMode), 0);
}

EmuSystem::~EmuSystem() {
  // Off the keyboard before anything here goes; the observer's removal also
  // waits for a message being handled, which may still be in onIpr or
  // onWrite.  Not under this object's lock: that message may be waiting
  // for it.
  m_kbd.setCommandHandler(IPR, [](EmulatedKeyboard &kbd, const QByteArray &m) { kbd.handleIpr(m); });
  m_kbd.removeWriteObserver(m_observer);
}

void EmuSystem::setArea(int category, int memType, int number, quint32 size, const QString &name) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_areas[AreaKey(category, memType, number)] = Area{size, name};
}

void EmuSystem::removeArea(int category, int memType, int number) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_areas.remove(AreaKey(category, memType, number));
}

void EmuSystem::setCategoryMemory(int category, quint32 total) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_memory[category] = total;
}

void EmuSystem::setFreeSizeOverride(int category, qint64 freeBytes) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Zero is a real override, meaning a full memory; only a negative figure goes back to the
  // computed size.
  if (freeBytes < 0)
    m_freeOverride.remove(category);
  else
    m_freeOverride[category] = freeBytes;
}

int EmuSystem::selectedCategory() const {
  return int(m_kbd.value(ParameterKey::system(SP::PsCategory)));
}
int EmuSystem::selectedMemory() const {
  return int(m_kbd.value(ParameterKey::system(SP::PsMemory)));
}
int EmuSystem::selectedNumber() const {
  return int(m_kbd.value(ParameterKey::system(SP::PsNumber)));
}

void EmuSystem::setBulkSessionEnabled(quint32 value) {
  m_kbd.setValue(ParameterKey::system(SP::BulkSessionEnable), value);
}

void EmuSystem::setToneLayoutAnswer(quint32 value) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_layoutAnswer = value;
}

void EmuSystem::setEditorData(quint32 value) {
  m_kbd.setValue(ParameterKey::system(SP::EditorData), value);
}

void EmuSystem::loadToneFile(quint32 crc) {
  setEditorData(crc);
  sendNotice(SP::EditorCommand, 3);
}

// Only sends: the store is left alone, so a later read of the parameter still answers the value
// stored before.
void EmuSystem::sendNotice(int id, quint32 value) {
  IPSEncoder notice(PS::SYSTEM, PS::WORK);
  notice.setNumber(0);
  notice.setParameterId(quint16(id));
  notice.setIndex(0);
  notice.setValue(qint32(value));
  const QByteArray bytes = notice.encoded();
  if (!bytes.isEmpty())
    m_kbd.reply(bytes);
}

void EmuSystem::setUimMode(int mode) {
  m_kbd.setValue(ParameterKey::system(SP::UimMode), quint32(mode));
}

void EmuSystem::setUimModeAfterEvents(int events, int target) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_uimEventsLeft = events;
  m_uimTarget = target;
}

QList<QPair<int, quint32>> EmuSystem::systemWrites() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_writes;
}

void EmuSystem::clearSystemWrites() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_writes.clear();
}

QList<int> EmuSystem::systemReads() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_reads;
}

void EmuSystem::clearSystemReads() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_reads.clear();
}

// The caller holds m_mutex. Only areas in USER memory count against the category's total.
quint32 EmuSystem::usedBytesLocked(int category) const {
  quint32 used = 0;
  for (auto it = m_areas.constBegin(); it != m_areas.constEnd(); ++it)
    if (std::get<0>(it.key()) == category && std::get<1>(it.key()) == PS::USER)
      used += it.value().size;
  return used;
}

quint32 EmuSystem::memoryWord(int dataItem, quint32 address, int bank) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_words.value(WordKey(dataItem, bank, address));
}

void EmuSystem::setMemoryWord(int dataItem, quint32 address, quint32 word, int bank) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_words[WordKey(dataItem, bank, address)] = word;
  publishMemoryWords();
}

// Called with m_mutex held. Refreshes every data item, not just those of the address last written.
// An address item never written selects address 0, and a word never stored answers 0.
void EmuSystem::publishMemoryWords() {
  const int bank = int(m_selected.value(kFirTarget));
  for (const MemoryPort &p : kPorts) {
    const quint32 address = m_selected.value(p.addressItem);
    for (int data = p.firstData; data <= p.lastData; ++data)
      m_kbd.setValue(ParameterKey::system(data),
                     m_words.value(WordKey(data, data == kFirData ? bank : 0, address)));
  }
  // Both halves come from one word kept under the high item: 0x12345678 answers 0x1234 through 71
  // and 0x5678 through 72.
  const quint32 varam = m_words.value(WordKey(kVaramHigh, 0, m_selected.value(kVaramAddress)));
  m_kbd.setValue(ParameterKey::system(kVaramHigh), varam >> 16);
  m_kbd.setValue(ParameterKey::system(kVaramLow), varam & 0xFFFF);
}

void EmuSystem::onMemoryWrite(int id, quint32 value) {
  // The target, like the addresses, is taken from writes to any memory
  // type: the program writes them through the set it edits.
  if (id == kFirTarget || id == kVaramAddress) {
    // A new filter target needs publishing as much as a new address does, because item 157 must
    // then answer that filter's word at the unchanged address.
    m_selected[id] = value;
    publishMemoryWords();
    return;
  }
  if (id == kVaramHigh || id == kVaramLow) {
    // Replaces one half and keeps the other: with 0x12345678 stored, 0xABCD written to the high
    // item gives 0xABCD5678. A word not yet stored starts from 0.
    quint32 &word = m_words[WordKey(kVaramHigh, 0, m_selected.value(kVaramAddress))];
    word = id == kVaramHigh ? (word & 0xFFFF) | (value << 16) : (word & 0xFFFF0000u) | (value & 0xFFFF);
    return;
  }
  for (const MemoryPort &p : kPorts) {
    if (id == p.addressItem) {
      m_selected[id] = value;
      publishMemoryWords();
      return;
    }
    if (id >= p.firstData && id <= p.lastData) {
      // Only the FIR data has banks: with target 2 and address 5 selected, a write of 157 lands in
      // word 5 of filter 2.
      const int bank = id == kFirData ? int(m_selected.value(kFirTarget)) : 0;
      m_words[WordKey(id, bank, m_selected.value(p.addressItem))] = value;
      return;
    }
  }
}

void EmuSystem::setReadFilter(std::function<bool(int, int)> filter) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_readFilter = std::move(filter);
}

void EmuSystem::onIpr(const QByteArray &message) {
  if (message.size() == 25 && quint8(message.at(6)) == PS::SYSTEM) {
    const int id = int(readFourteenBit(message.constData() + 18));
    const int index = int(readFourteenBit(message.constData() + 20));
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Logged ahead of the filter, so a read left unanswered still shows in systemReads.
    m_reads << id;
    if (m_readFilter && !m_readFilter(id, index))
      return;
    const AreaKey selected(selectedCategory(), selectedMemory(), selectedNumber());
    const auto area = m_areas.constFind(selected);
    const int category = selectedCategory();
    const quint32 total = m_memory.value(category, DefaultMemory);
    const quint32 used = usedBytesLocked(category);
    // The computed size stops at zero: with a total of 1000, user areas of 300 and 500 leave 200,
    // and areas of 1200 leave 0.
    const quint32 free = m_freeOverride.contains(category)
                             ? quint32(m_freeOverride.value(category))
                             : (total > used ? total - used : 0u);
    // Each case puts a fresh answer into the store, where handleIpr finds it below; other ids
    // answer what is stored already.
    switch (id) {
    case SP::CurrentPsExistence:
      m_kbd.setValue(ParameterKey::system(SP::CurrentPsExistence),
                     area != m_areas.constEnd() ? 1u : 0u);
      break;
    case SP::CurrentPsSize:
      m_kbd.setValue(ParameterKey::system(SP::CurrentPsSize),
                     area != m_areas.constEnd() ? area->size : 0u);
      break;
    case SP::CurrentPsName:
      m_kbd.setText(ParameterKey::system(SP::CurrentPsName),
                    area != m_areas.constEnd() ? area->name : QString(), 16);
      break;
    case SP::AreaSize:
      m_kbd.setValue(ParameterKey::system(SP::AreaSize), total);
      break;
    case SP::FreeSize:
      m_kbd.setValue(ParameterKey::system(SP::FreeSize), free);
      break;
    case SP::AvailableSize:
      // The room there would be if the selected area were given up: 200 free and a selected area
      // of 300 give 500.
      m_kbd.setValue(ParameterKey::system(SP::AvailableSize),
                     free + (area != m_areas.constEnd() ? area->size : 0u));
      break;
    default:
      break;
    }
  }
  // Reached with the lock released. Messages of another length or category come straight here,
  // neither logged nor filtered.
  m_kbd.handleIpr(message);
}

void EmuSystem::onWrite(const ParameterKey &key, const QList<quint32> &values) {
  if (key.category != PS::SYSTEM || values.isEmpty())
    return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // A write of several values is logged once, with its first value only.
  m_writes << qMakePair(key.id, values.first());
  onMemoryWrite(key.id, values.first());
  if (key.id == SP::EditorCommand && values.first() == 4)
    m_kbd.setValue(ParameterKey::system(SP::EditorData), m_layoutAnswer);
  if (key.id == SP::UimEvent && values.first() == 32 && m_uimEventsLeft > 0) {
    // With three events set, the third one brings the target mode and leaves the count at 0, so
    // later events change nothing.
    if (--m_uimEventsLeft == 0)
      m_kbd.setValue(ParameterKey::system(SP::UimMode), quint32(m_uimTarget));
  }
}

} // namespace emu
} // namespace kiv
