#pragma once
// SYSTEM-parameter behaviour of the emulated keyboard, added to an
// EmulatedKeyboard:
//  - the selectors PS_CATEGORY/PS_MEMORY/PS_NUMBER (167/168/169) choose a
//    set; CURRENT_PS_EXISTENCE/SIZE/NAME (175/176/177) describe it from the
//    keyboard's area table; AREA_SIZE/AVAILABLE_SIZE/FREE_SIZE (179/180/181)
//    report the selected category's memory;
//  - BULK_SESSION_ENABLE (183) is a plain stored value;
//  - EDITOR_COMMAND (206) = 4 makes EDITOR_DATA (207) answer the tone
//    layout; the user's load of a tone file sets EDITOR_DATA to the file's
//    CRC and sends the unsolicited load notice (IPS 206 = 3);
//  - UIM_EVENT (198) = 32 events bring the UI mode (195) to 2 after a set
//    number of them;
//  - the word memories the developer monitors reach through SYSTEM items:
//    writing an address item selects a word, which the memory's data item
//    then answers, and writing the data item stores the word there.  The
//    DSP RAMs (address items 58, 60 .. 70, data items 59, 61 .. 69; VARAM's
//    32-bit word travels as halves through 71 (high) and 72 (low)), the four
//    FIR filters (target 155 chooses the filter, address 156, data 157) and
//    the resonator's quantities (key 137, one data item each, 138 to 154);
//  - every SYSTEM write is logged in order.
// Faults (no reply, late reply, wrong id) are the keyboard's own.

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>
#include <mutex>
#include <tuple>

#include "lb/source/midi/ps/systemparameter.h"
#include "tests/emu/emulatedkeyboard.h"

namespace kiv {
namespace emu {

class EmuSystem {
public:
  // Installs itself on the keyboard, which must outlive it.  Going, it
  // takes itself off and waits for a message being handled.
  explicit EmuSystem(EmulatedKeyboard &keyboard);
  ~EmuSystem();

  EmuSystem(const EmuSystem &) = delete;
  EmuSystem &operator=(const EmuSystem &) = delete;

  EmulatedKeyboard &keyboard() { return m_kbd; }

  // Areas of the selected-set parameters.
  void setArea(int category, int memType, int number, quint32 size, const QString &name);
  void removeArea(int category, int memType, int number);
  // Memory of a category's user area (AREA_SIZE, FREE_SIZE).  Free size
  // defaults to the total minus the sizes of the category's user areas.
  void setCategoryMemory(int category, quint32 total);
  void setFreeSizeOverride(int category, qint64 freeBytes); // negative: computed
  // The selected set, as written by the program.
  int selectedCategory() const;
  int selectedMemory() const;
  int selectedNumber() const;

  void setBulkSessionEnabled(quint32 value);

  // EDITOR_DATA answer after EDITOR_COMMAND = 4.
  void setToneLayoutAnswer(quint32 value);
  void setEditorData(quint32 value);
  // The user loads a tone file on the keyboard: EDITOR_DATA = crc, then the
  // load notice.
  void loadToneFile(quint32 crc);
  // An unsolicited IPS of SYSTEM parameter `id` with one value (the load
  // notice is id 206, value 3).
  void sendNotice(int id = kiv::lorb::sysex::PS::SystemParameter::EditorCommand, quint32 value = 3);

  // UI mode: the current mode, and after how many UIM events (value 32) it
  // becomes `target` (0 or negative: never).
  void setUimMode(int mode);
  void setUimModeAfterEvents(int events, int target = 2);

  // A word of a memory, named by its data item (VARAM by 71, its high
  // half); `bank` is the FIR filter (the target), 0 for the other memories.
  // A word never written is 0.
  quint32 memoryWord(int dataItem, quint32 address, int bank = 0) const;
  void setMemoryWord(int dataItem, quint32 address, quint32 word, int bank = 0);

  // Fault: a SYSTEM read for which the filter returns false gets no answer.
  // An empty filter answers everything.
  void setReadFilter(std::function<bool(int id, int index)> filter);

  // SYSTEM writes, in order: (id, first value).
  QList<QPair<int, quint32>> systemWrites() const;
  void clearSystemWrites();
  // SYSTEM reads, in order: the parameter ids asked for.
  QList<int> systemReads() const;
  void clearSystemReads();

private:
  using AreaKey = std::tuple<int, int, int>;
  struct Area {
    quint32 size = 0;
    QString name;
  };

  void onIpr(const QByteArray &message);
  void onWrite(const ParameterKey &key, const QList<quint32> &values);
  quint32 usedBytesLocked(int category) const;
  // A write of a memory's address, bank or data item.
  void onMemoryWrite(int id, quint32 value);
  // The data items answer the words now selected.
  void publishMemoryWords();

  EmulatedKeyboard &m_kbd;
  mutable std::recursive_mutex m_mutex;
  QMap<AreaKey, Area> m_areas;
  QMap<int, quint32> m_memory;
  QMap<int, qint64> m_freeOverride;
  quint32 m_layoutAnswer = 0;
  int m_uimEventsLeft = 0;
  int m_uimTarget = 2;
  QList<QPair<int, quint32>> m_writes;
  QList<int> m_reads;
  std::function<bool(int, int)> m_readFilter;
  int m_observer = 0; // on the keyboard
  using WordKey = std::tuple<int, int, quint32>; // data item, bank, address
  QMap<WordKey, quint32> m_words;
  QMap<int, quint32> m_selected; // address item (and FIR target): what it selects
};

} // namespace emu
} // namespace kiv
