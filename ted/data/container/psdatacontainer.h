#pragma once
// One parameter set of one category while it is edited.  Every item is held
// as text under its key: the block numbers joined by ":", "|", the item
// name, "|", the element index ("38:0|PATCH_..._RANGE_TOP|0").  A change is
// written to the keyboard at once as a single-parameter write and mirrored
// into the linked containers.

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace comm {
class KeyboardCommunicatorTed;
}
namespace data {

class ChangeJournal;

class PsDataContainer : public QObject {
  Q_OBJECT
public:
  using Category = kiv::lorb::sysex::PS::Category;
  using BlockNumber = kiv::lorb::sysex::BlockNumber;
  using ValueMap = QMap<QString, QString>;
  using KeyValueList = QList<QPair<QString, QString>>;

  // An item address: (item id, block numbers, element index).
  struct ItemAddress {
    int id = 0;
    BlockNumber blocks;
    uint index = 0;
  };

  // A new container is locked (lock count 1) until its owner unlocks it once.
  explicit PsDataContainer(Category category, QObject *parent = nullptr);

  const Category category;
  ValueMap values;
  bool quietMode = false;
  QString name;
  int memoryType = kiv::lorb::sysex::PS::WORK;
  int dataNumber = 0;
  // Not owned; the owner keeps them alive and clears the list before they go.
  QList<PsDataContainer *> linkedContainers;
  int lockCount = 1;
  bool lockOverride = false;
  int sendEnable = 0;
  int signalSuppression = 0;
  ValueMap backupValues;
  QSet<QString> localKeys;
  // The keys whose values the last `load` brought into their items' ranges.
  QStringList correctedOnLoad;
  // When set, a load keeps the file's values as written instead of bringing
  // them into their items' ranges.  Gathering a tone's sets and the exports
  // read the developer's files as they are: an export writes what the file
  // holds, and an item may hold the name of another set whose value list is
  // registered only once those sets are gathered.
  bool keepsValuesAsWritten = false;
  // The journals open on the set (ChangeJournal); not owned.
  QList<ChangeJournal *> journals;

  // --- construction and identity
  void setMemory(int memoryType, int dataNumber);
  static kiv::ted::comm::KeyboardCommunicatorTed *communicator();
  void lock();
  int unlock();
  bool isLocked() const;
  QString displayName() const;
  static QString fileName(Category category, const QString &baseName);
  void setQuietMode(bool quiet);
  static const PsParameterAttrib *attributeOverride(const QString &key);
  static void setAttributeOverride(const QString &key,
                                   const PsParameterAttrib &attrib);

  // --- keys
  QString makeKey(int id, const BlockNumber &blocks, uint index) const;
  static QString makeCategoryKey(Category category, int id,
                                 const BlockNumber &blocks, uint index);
  static QString blocksToString(const BlockNumber &blocks);
  void parseKey(const QString &key, int *id, BlockNumber *blocks,
                uint *index) const;
  void parseKeyRecord(const QString &key, ItemAddress *address) const;
  int itemIdOfKey(const QString &key) const;
  // Whether the schema names the key's item (some placed items have no id).
  bool hasItemId(const QString &key) const;
  bool contains(const QString &key) const;
  bool containsItem(int id, const BlockNumber &blocks, uint index) const;
  static KeyValueList keysMatching(const PsDataContainer *container,
                                   const QString &pattern);

  // --- reading and converting
  QString valueForKey(const QString &key) const;
  QString value(int id, const BlockNumber &blocks, uint index) const;
  uint uintValue(int id, const BlockNumber &blocks, uint index) const;
  int defaultIntValue(const QString &key) const;
  QString defaultValue(const QString &key) const;
  static QString valueString(const PsDataContainer *container,
                             Category category, int id, int value,
                             const BlockNumber &blocks, uint index);
  QString valueStringForKey(const QString &key, int value) const;
  int toIntValue(const QString &text, int id, const BlockNumber &blocks,
                 uint index) const;
  int toIntValueForKey(const QString &text, const QString &key) const;
  // The number a text stands for in the item: a name of the item's value
  // list as it is now, or a decimal number.  False when it is neither, as a
  // name of a developer's list that is missing or no longer holds it; such
  // a text stands for no number (toIntValue reads it as the default) and
  // is never sent (see valueNotSent).
  bool numberOfText(const QString &text, int id, const BlockNumber &blocks, uint index,
                    int *value) const;
  // Whether the item has a value-name list and the text stands for none of
  // its values: a stored name whose number no present list gives.
  bool isUnlistedName(const QString &text, const QString &key) const;
  int intValueForKey(const QString &key) const;
  int intValue(int id, const BlockNumber &blocks, uint index) const;
  // The range of an item: its attribute override, else the schema's record.
  const PsParameterAttrib &rangeOf(const QString &key, int id) const;
  // `value` clamped into the item's minimum..maximum (unchanged for an item
  // whose record gives no range).
  qint64 clampedToRange(const QString &key, int id, qint64 value) const;
  // Whether `key` addresses one of item `id`'s own instances: block numbers
  // of the levels and counts its record declares and an element below its
  // element count, written as makeKey writes them.  A screen may keep values
  // of its own beside them (the table screens keep their node layout under
  // block numbers and elements the item has none of); those are no
  // instances.
  bool isItemInstance(const QString &key, int id) const;
  // Brings the values of the items' own instances into their ranges, as
  // values entering the program must be: a number (also a negative one or
  // one beyond 32 bits) is clamped to the item's minimum..maximum, a text
  // that is no number becomes the item's default.  Left as written: values
  // of items the schema does not name, values kept beside an item's
  // instances (isItemInstance), a name of the item's value list, and any
  // text of an item whose names come from a list registered for it (the
  // names of other sets, DSP algorithms and the like: the list is the
  // developer's and may be another one or missing).  Only the table's fixed
  // vocabulary replaces a text that names none of its entries.  A value
  // whose text comes out as written (a list numbered from 1 read as its
  // number and named again) is not changed.  A DSP block's long entries
  // (a tone's, a DSP setting's) are then brought into the range the
  // block's algorithm gives their parameters, as the long fader holds
  // them (settleDspLongEntries).  No signal, nothing sent; returns the keys
  // whose values changed.
  QStringList bringValuesIntoRange();
  // A DSP block's long entries (a tone's, a DSP setting's) each take what
  // the long fader of its parameter under the block's algorithm holds: the
  // number less the parameter's centre in 20 bits, within the parameter's
  // range, plus the centre again.  A set an earlier version wrote, or a
  // keyboard, may hold another number there, which the screen would show
  // as one number while the set sent and saved another.  An entry the set
  // lacks reads as 0 and is given its number too; a block whose algorithm
  // is no algorithm's display name shows no parameters and is left alone.
  // Every road by which a whole block enters a set runs it: a load and a
  // bulk receive (through bringValuesIntoRange, without a signal) and an
  // item-by-item receive (with `announce`, each change signalled and
  // journaled as a received value is).  Nothing sent; returns the keys
  // changed.
  QStringList settleDspLongEntries(bool announce);
  // A stage setting's zone plays the part of its number, whose bend range
  // the keyboard works out from the zone's bend range down and up: the
  // larger of the two.  Every write of the set keeps it so; this gives it
  // to a set read in whole (a file) that holds another value.  Nothing
  // sent, no signal; returns the part bend range keys whose values changed.
  QStringList settleZoneBendRanges();

  // --- writing and keyboard traffic
  void setValue(const QString &text, int id, const BlockNumber &blocks,
                uint index, bool send);
  void setValueForKey(const QString &text, const QString &key);
  // The same for a key already taken apart: its address, whether the schema
  // names its item, and whether makeKey gives the key itself.
  void setValueForKey(const QString &text, const QString &key, const ItemAddress &address,
                      bool hasItemId, bool canonicalKey);
  void setIntValue(int value, int id, const BlockNumber &blocks, uint index,
                   bool send);
  void setIntValueForKey(int value, const QString &key);
  // Writes a memory register of the keyboard (SystemParameter::
  // isMemoryRegister: an item that selects or writes a word of a keyboard
  // memory) or one of its command items (isKeyboardCommand: an item that
  // makes the keyboard act, or that it only reports): stored, and sent as
  // setIntValue sends.  This is the only write of a set that sends such an
  // item.  Every other send of the set (an edit, a paste, an undo or redo,
  // a whole-set send) leaves them out: the set keeps their values, but sent
  // with the set a data item would overwrite the word at whatever address
  // the keyboard has selected, and a command item would delete a sequence,
  // store to flash or switch the keyboard's bulk sessions off.
  void writeRegister(int id, quint32 value);
  // The key writeRegister is sending, empty otherwise.
  const QString &registerKeyBeingWritten() const { return m_registerKey; }
  // Whether the keyboard was sent the key's value as the set now holds it:
  // the set's last change of the key was sent, or the key was sent since.
  // A change stored without sending (a value a screen keeps unsent) makes
  // it false until the key is sent again.  The record is the keyboard's,
  // kept for each of its sets (memory type and data number): what was sent
  // while the container held another set (another row) is no part of this
  // set's, and a key counts only while the set holds the text it was sent
  // with (a set loaded in place of another keeps what the two share).
  bool keyboardHoldsKey(const QString &key) const;
  void noteKeyboardHolds(const QString &key, bool holds);
  // The keyboard set the key itself to the value the set now holds (the
  // presets it loads when it takes an effect type): for the keyboard and
  // the open journals this counts as sent, so Undo and Redo send it after
  // the type and the keyboard ends with what the set holds.
  void noteKeyboardLoaded(const QString &key);
  // The set no longer holds the key: it reads as its item's default again,
  // which is sent as a write of the key would be; the change is told even
  // when the default's text equals the removed one (the set's file loses a
  // line).  Linked sets of the category lose the key too.  Nothing happens
  // while the set is locked or when it does not hold the key.
  // With `send` false the default is not sent (as a value a screen keeps
  // unsent).
  void removeKey(const QString &key, bool send = true);
  // The set holds exactly `map` from now on: nothing is sent and no change
  // is signalled (a merge of other sets' values into this one), but the
  // open journals note every key that changes, so the change is one undo
  // step of the action that made it.
  void replaceValuesQuietly(const ValueMap &map);
  // Stores the text under the key without sending it (any key).
  void storeValueForKey(const QString &text, const QString &key);
  void sendIps(const QString &text, int id, const BlockNumber &blocks,
               uint index);
  void sendValueForKey(const QString &text, const QString &key);
  void sendKey(const QString &key);
  void send(int id, const BlockNumber &blocks, uint index);
  // Reads one item from the keyboard and stores it without sending it back.
  // Returns false, leaving the item as it was, when no value came back.
  bool receive(int id, int memoryType, int dataNumber,
               const BlockNumber &blocks, uint index);
  bool receiveKey(const QString &key, int memoryType, int dataNumber);
  void emitChanged(int id, const BlockNumber &blocks, uint index);

  // --- whole map
  void clear(bool emitSignal);
  void restoreBackup(bool emitSignal);
  void copyValuesFrom(const PsDataContainer *other);
  void setValues(const KeyValueList &pairs);
  // Throws the integer 1 when the file cannot be opened.
  void load(const QString &path, const QString &name, int memoryType,
            int dataNumber);
  // Throws the integer 2 when the file cannot be written.
  void save(const QString &path) const;
  // What save writes: one "key<TAB>value" line per stored item.
  QByteArray fileText() const;
  void loadBackup(const QString &path);

  // values := map (no lock check, nothing sent), then the change signals for
  // every key of the category key list.
  static void replaceAll(PsDataContainer *container, const ValueMap &map);

signals:
  void loaded();
  void sent(kiv::lorb::sysex::PS::Category category, uint,
            kiv::lorb::sysex::BlockNumber block, uint);
  void changed();
  void changed(QString);
  void changed(kiv::lorb::sysex::PS::Category category, uint,
               kiv::lorb::sysex::BlockNumber block, uint);
  void changed(kiv::ted::data::PsDataContainer *, QString key);
  // A value was to be sent but its text is a name that no present list of
  // its item gives (isUnlistedName): nothing was sent, so the keyboard
  // keeps its own value for the item.  While a journal is open the journal
  // notes the key instead (ChangeJournal::noteNotSent), and the signal
  // comes when the action's own send after its end still cannot send it.
  void valueNotSent(QString key, QString text);

private:
  // Stores under `key` when it is not empty (a key whose item name the
  // schema does not know), else under the item's own key.
  void setValueGuarded(const QString &text, int id, const BlockNumber &blocks,
                       uint index, bool send, const QString &key,
                       QSet<const PsDataContainer *> *visited);
  void removeKeyGuarded(const QString &key, bool send, QSet<const PsDataContainer *> *visited);
  // Whether a store or removal of `key` (an address of item `id`) asked to
  // send goes to the keyboard: every write of a value decides here.
  bool writeIsSent(const QString &key, int id, bool send) const;
  // Tells the open journals the key's state before it changes.
  void noteBeforeChange(const QString &key) const;
  void emitChangedKey(int id, const BlockNumber &blocks, uint index,
                      const QString &key);
  // The text a value is held as: a placeholder entry of the item's list
  // ("/ERROR", "//NA", a generated fill-up name) as the number it stands
  // for now, any other text as it is.
  QString textToHold(const QString &text, int id, const BlockNumber &blocks,
                     uint index) const;

  PsDataContainer *self() const { return const_cast<PsDataContainer *>(this); }

  // Stores the text under the key as the one store of the set: sends it
  // when asked (and sending is on), tells the change.
  void storeHere(const QString &key, const QString &held, int id, const BlockNumber &blocks,
                 uint index, bool send);
  // After a write of a zone's bend range down or up: the zone's part bend
  // range follows (stored unsent; the keyboard works it out itself).
  void followZoneBendRange(const QString &key, int id, const BlockNumber &blocks, uint index);

  QString m_registerKey;
  // What each set's keys were sent to the keyboard as: for each keyboard
  // set (memory type, data number), key -> the text the set held when it
  // went.
  QHash<QPair<int, int>, QHash<QString, QString>> m_keysOnKeyboard;
};

// The state of the keys of a set before a change: while a journal is open
// on a set, every store and removal of a key through the set (setValue and
// the calls built on it, removeKey) notes whether the set held the key and
// its text before its first change, in the order of first change.  Writes
// to the public `values` map itself are not seen.  Undo steps are made from
// it: a change whose write makes a screen write more (a DSP algorithm's
// defaults, a dynamic panning that follows it) records all of it.
class ChangeJournal {
public:
  struct State {
    bool held = false;
    QString text;
    bool operator==(const State &o) const { return held == o.held && (!held || text == o.text); }
    bool operator!=(const State &o) const { return !(*this == o); }
  };
  struct Entry {
    QString key;
    State before;
  };
  // One key's change: its state before and now, and whether it was sent
  // to the keyboard while the journal was open (or left unsent only for a
  // name its list did not hold then, see noteNotSent).
  struct Change {
    QString key;
    State before;
    State after;
    bool sent = false;
  };

  explicit ChangeJournal(PsDataContainer *container);
  ~ChangeJournal();
  ChangeJournal(const ChangeJournal &) = delete;
  ChangeJournal &operator=(const ChangeJournal &) = delete;

  PsDataContainer *container() const { return m_container; }
  // The keys changed so far with their states before, in order of first change.
  const QList<Entry> &entries() const { return m_entries; }
  // The keys whose state now differs from their state before.
  QList<Change> changes() const;
  // The key's state in the set now.
  static State stateOf(const PsDataContainer *container, const QString &key);
  // Called by the set before it changes a key.
  void note(const QString &key, const State &before);
  // Called by the set when a value was not sent because its text names no
  // entry of the item's list as it was then (a timbre number written before
  // its timbre type): the action sends it again once it is complete and its
  // journal is closed (resendNotSent), which tells what still cannot go.
  void noteNotSent(const QString &key);
  const QStringList &notSent() const { return m_notSent; }
  // Called by the set when it queued a write of the key for the keyboard.
  void noteSent(const QString &key) { m_sent.insert(key); }
  // Whether the key was sent, or was to be sent but for its name (above).
  bool wasSent(const QString &key) const { return m_sent.contains(key) || m_notSent.contains(key); }

private:
  QPointer<PsDataContainer> m_container;
  QList<Entry> m_entries;
  QHash<QString, int> m_seen; // key: its entry
  QStringList m_notSent;
  QSet<QString> m_sent;
};

// Equal when both byte images have the same length and bytes.
bool operator==(const PsDataContainer &a, const PsDataContainer &b);
bool operator!=(const PsDataContainer &a, const PsDataContainer &b);

} // namespace data
} // namespace ted
} // namespace kiv
