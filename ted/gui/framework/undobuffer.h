#pragma once
// Undo histories of the editors.  One UndoBuffer per container name is kept
// by the root editor of an editor tree.  Item 0 of every history is the
// shared null item; currentIndex points at the last change in effect.
//
// Items refer to parts, editors, buttons and button groups through guarded
// pointers: a record whose target has been destroyed is skipped when the
// item is applied.

#include <QButtonGroup>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace kiv {
namespace ted {
namespace data {
class ChangeJournal;
class PsDataContainer;
}
namespace gui {

class EditorPartsMixin;
class EditorWidgetBase;
class UndoBuffer;

// A user's action on the sets is under way while a step of a history is
// open (EditorWidgetBase::UndoStep) or an item of a history is applied (an
// undo or a redo); one begun inside another is part of it.  What follows
// every change of a set but is wanted once per action (the form writing
// the set's unsaved buffer) waits while one is under way and is done when
// ended() comes, as the outermost action ends (GUI thread only).
class UserActions : public QObject {
  Q_OBJECT
public:
  static UserActions *notifier();
  static bool isUnderway();
  // An action under way for the scope's lifetime.
  class Scope {
  public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
  };

signals:
  void ended();
};

// The state of one key of a set before and after a change: its text, and
// whether the set held the key at all (a key it does not hold reads as its
// item's default and is no line of its file); and whether the change sent
// the key to the keyboard (a key a screen keeps unsent, as the part's bend
// range that a zone's bend dials write, it did not).
struct KeyChangeRecord {
  QString key;
  QString oldValue;
  QString newValue;
  bool oldHeld = true;
  bool newHeld = true;
  bool sent = true;

  // The record of one change a set's journal noted (a ChangeJournal::Change).
  template <typename Change> static KeyChangeRecord of(const Change &change) {
    KeyChangeRecord r;
    r.key = change.key;
    r.oldValue = change.before.text;
    r.oldHeld = change.before.held;
    r.newValue = change.after.text;
    r.newHeld = change.after.held;
    r.sent = change.sent;
    return r;
  }
};

class UndoBufferItem {
public:
  UndoBufferItem();
  virtual ~UndoBufferItem();
  virtual UndoBufferItem *clone() const = 0;
  // Restores the old values (redo false) or the new ones (redo true).
  virtual void apply(bool redo) = 0;
  // An item that is not valid is not stored.
  virtual bool isValid() const;

  QDateTime time;              // set when the item enters a history
  QPointer<UndoBuffer> owner;  // the history that holds it

protected:
  UndoBufferItem(const UndoBufferItem &other) = default;
  // Suspends the owning history for the lifetime of the guard, an
  // action under way (UserActions) the while.
  struct OwnerSuspension {
    explicit OwnerSuspension(UndoBuffer *buffer);
    ~OwnerSuspension();
    QPointer<UndoBuffer> buffer;
    UserActions::Scope action;
  };
};

using UndoBufferItemPtr = QSharedPointer<UndoBufferItem>;

class NullUndoBufferItem : public UndoBufferItem {
public:
  UndoBufferItem *clone() const override;
  void apply(bool redo) override;
};

// Gives keys of a set the states an undo or a redo of a step gives them,
// in the order of the records: each key is stored (a key the state does not
// hold is removed), and a key is sent exactly when the change sent it, so
// the keyboard gets back what the change sent it and nothing the change
// kept from it (a memory register is never sent this way: see
// PsDataContainer::writeRegister).  Whatever the writes set off in the set
// (a screen writing a DSP algorithm's defaults, a key-range pass) is put
// back: a key of the records to its recorded state, sent as the change sent
// it, any other key to what it held before, sent when the writes that set
// it off sent it.  Answers whether anything was written.
bool restoreKeyStates(kiv::ted::data::PsDataContainer *container,
                      const QList<KeyChangeRecord> &records, bool redo);
// Sends again the keys a journal saw left unsent (ChangeJournal::notSent)
// because their names were not in their items' lists at the time of their
// writes.  Called once that journal is closed, so that a key whose name
// still stands for no number is told (PsDataContainer::valueNotSent).
void resendNotSent(kiv::ted::data::PsDataContainer *container, const QStringList &keys);
// State a screen keeps beside the set that a step changes (a switch's
// position, values the screen saved to give back later): called with false
// to give back the state before the step, with true for the state after it.
// Undo and redo call it once the set's keys are given back and the screens
// show the set again.
using ScreenStateRestore = std::function<void(bool redo)>;
// Gives back the screen states of a step: those of the state after it in
// their order (redo), those of the state before it last first (undo).
void restoreScreenStates(const QList<ScreenStateRestore> &states, bool redo);
// Adds the changes of a later part of one action to `into`: a key already
// there keeps its state before and takes the later state after, and counts
// as sent when either part sent it; keys that end as they began are
// dropped.
void mergeKeyRecords(QList<KeyChangeRecord> *into, const QList<KeyChangeRecord> &later);

// The change of one or more parts: (part, old text, new text) records.
// An action of the editors records no part records: what it changed is the
// key records (`keyContainer`, `keyRecords`) its step's journal noted, and
// undo and redo give back exactly those keys' states.
class EditorPartsUndoBufferItem : public UndoBufferItem {
public:
  struct Record {
    EditorPartsMixin *part = nullptr;
    QPointer<QWidget> widget; // the part's widget: null once the part is gone
    QString oldValue;
    QString newValue;
    // The item, blocks and index the part was bound to when it changed: a
    // unit re-targeted since (another key, note or split shown) writes the
    // undone value to where the change was made, not to what it shows now.
    QVariant psId;
    QVariant psBlocks;
    QVariant psIndex;
  };

  void addRecord(EditorPartsMixin *part, const QString &oldValue,
                 const QString &newValue);
  int recordCount() const { return records.size(); }
  // The part of record i when it still exists, else null.
  EditorPartsMixin *partAt(int i) const;

  UndoBufferItem *clone() const override;
  void apply(bool redo) override;
  bool isValid() const override;

  // True while an item of this class applies (process-wide).
  static bool isApplying();

  QList<Record> records;
  // Every key of `keyContainer` the change wrote, with its states before
  // and after, in the order the keys first changed.
  QPointer<kiv::ted::data::PsDataContainer> keyContainer;
  QList<KeyChangeRecord> keyRecords;
  // The editor whose tree shows the set again after undo and redo.
  QPointer<EditorWidgetBase> editor;
  // Undo and redo show the please-wait window (a part with heavyUndo made
  // the change).
  bool heavy = false;
  // What the change did to state the screens keep beside the set.
  QList<ScreenStateRestore> screenStates;
};

// A paste, or another action of a screen that is no single control's
// change: (key, old text, new text) records, in the order the keys first
// changed, given back as restoreKeyStates gives them; then the editor's
// tree shows the set again.
class CopyAndPasteUndoBufferItem : public UndoBufferItem {
public:
  using Record = KeyChangeRecord;
  explicit CopyAndPasteUndoBufferItem(EditorWidgetBase *editor = nullptr);

  UndoBufferItem *clone() const override;
  void apply(bool redo) override;

  QPointer<EditorWidgetBase> editor;
  QList<Record> records;
  // What the action did to state the screens keep beside the set.
  QList<ScreenStateRestore> screenStates;
};

// Switch states of sync buttons before and after.
class SynchronizerUndoBufferItem : public UndoBufferItem {
public:
  using States = QList<QPair<QPointer<QWidget>, bool>>;
  UndoBufferItem *clone() const override;
  void apply(bool redo) override;

  States before;
  States after;
};

// A change of the selected drum instrument: clicks the button of the id.
class DrumAssignKeyUndoBufferItem : public UndoBufferItem {
public:
  DrumAssignKeyUndoBufferItem(QButtonGroup *group = nullptr, int previousId = 0,
                              int newId = 0);
  UndoBufferItem *clone() const override;
  void apply(bool redo) override;

  QPointer<QButtonGroup> group;
  int previousId = 0;
  int newId = 0;
};

class UndoBuffer : public QObject {
  Q_OBJECT
public:
  explicit UndoBuffer(QObject *parent = nullptr);

  void clear();
  void append(const UndoBufferItem &item);
  UndoBufferItemPtr currentItem();
  UndoBufferItemPtr takeUndoItem();
  UndoBufferItemPtr takeRedoItem();
  UndoBufferItemPtr itemAt(int index) const;
  UndoBufferItemPtr nextItem() const;
  UndoBufferItemPtr previousItem() const;
  UndoBufferItemPtr setCurrentIndex(int index);
  int currentIndex() const { return m_currentIndex; }
  int count() const { return m_items.size(); }
  bool isAtFirstItem() const;
  bool isAtLastItem() const;
  void removeItemsAfterCurrent();
  void dropRedoItems();
  void removeItem(int index);
  void replaceItem(int index, const UndoBufferItem &item);

  void suspend();
  void resume();
  bool isSuspended() const { return m_suspendCount > 0; }
  int suspendCount() const { return m_suspendCount; }

  static void suspendAll();
  static void resumeAll();
  static bool isAllSuspended();
  static int allSuspendCount();
  static UndoBufferItemPtr nullItem();
  static bool isNull(const UndoBufferItemPtr &item);

  // One user action is one step (EditorWidgetBase::UndoStep): while a step
  // of this history is open, every change of the set goes into it, and
  // nothing is appended otherwise.
  bool isStepOpen() const { return m_stepOpen; }
  void setStepOpen(bool open) { m_stepOpen = open; }
  // Work a screen runs once the action at hand is complete (a pass over
  // values the action wrote one after the other), inside the open step:
  // queued while a step is open, run when it ends.
  void queueStepEndWork(const std::function<void()> &work) { m_stepEndWork.append(work); }
  // Runs the queued work (and what it queues) once; whether any ran.
  bool runStepEndWork();
  // State a screen keeps beside the set that the open step changes: the
  // step's item gives it back on undo and redo.
  void noteStepScreenState(const ScreenStateRestore &restore) { m_stepScreenStates.append(restore); }
  QList<ScreenStateRestore> takeStepScreenStates();
  // True while an item of any history applies (an undo or a redo).
  static bool isApplyingItem();
  // The change of a control still held down (a slider dragged) waits here
  // until the control is let go: the whole drag is one step.  A later part
  // of the drag is merged in; flushPendingItem appends what waits, and so
  // does the append of any other step, which comes after it.
  void holdPendingItem(const EditorPartsUndoBufferItem &item, QWidget *control);
  bool hasPendingItem() const { return !m_pending.isNull(); }
  // The control whose change waits, or null.
  const QWidget *pendingWidget() const { return m_pendingWidget.data(); }
  // Merges what waits into `item` (its changes come first) and forgets it.
  void takePendingInto(EditorPartsUndoBufferItem *item);
  void flushPendingItem();

signals:
  void appended();
  void changed();
  // The history was emptied (the set it belongs to was replaced): what a
  // screen keeps beside the set for its steps goes with it.
  void cleared();

private:
  QList<UndoBufferItemPtr> m_items;
  int m_currentIndex = 0;
  int m_suspendCount = 0;
  bool m_stepOpen = false;
  QList<std::function<void()>> m_stepEndWork;
  QList<ScreenStateRestore> m_stepScreenStates;
  QSharedPointer<EditorPartsUndoBufferItem> m_pending;
  QPointer<QWidget> m_pendingWidget;
};

// Raises the process-wide undo suspension for its lifetime.
class UndoSuspendAllGuard {
public:
  UndoSuspendAllGuard() { UndoBuffer::suspendAll(); }
  ~UndoSuspendAllGuard() { UndoBuffer::resumeAll(); }
  UndoSuspendAllGuard(const UndoSuspendAllGuard &) = delete;
  UndoSuspendAllGuard &operator=(const UndoSuspendAllGuard &) = delete;
};

} // namespace gui
} // namespace ted
} // namespace kiv
