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
#include <QVariant>
#include <QWidget>

namespace kiv {
namespace ted {
namespace data {
class PsDataContainer;
}
namespace gui {

class EditorPartsMixin;
class EditorWidgetBase;
class UndoBuffer;

// The state of one key of a set before and after a change: its text, and
// whether the set held the key at all (a key it does not hold reads as its
// item's default and is no line of its file).
struct KeyChangeRecord {
  QString key;
  QString oldValue;
  QString newValue;
  bool oldHeld = true;
  bool newHeld = true;
  // The change sent the key's value to the keyboard: undo and redo do too
  // (a value a screen keeps unsent stays unsent).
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
  // Suspends the owning history for the lifetime of the guard.
  struct OwnerSuspension {
    explicit OwnerSuspension(UndoBuffer *buffer);
    ~OwnerSuspension();
    QPointer<UndoBuffer> buffer;
  };
};

using UndoBufferItemPtr = QSharedPointer<UndoBufferItem>;

class NullUndoBufferItem : public UndoBufferItem {
public:
  UndoBufferItem *clone() const override;
  void apply(bool redo) override;
};

// The change of one or more parts: (part, old text, new text) records.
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
  // What the change wrote beyond the recorded parts' keys (a DSP
  // algorithm's defaults, a value following it), in `keyContainer`:
  // written after the parts, so undo and redo give back the whole set.
  QPointer<kiv::ted::data::PsDataContainer> keyContainer;
  QList<KeyChangeRecord> keyRecords;
};

// A paste into an editor: (key, old text, new text) records, in the order
// the keys first changed.  A key the set did not hold before (or after) is
// removed again by undo (redo); whatever the writes of undo or redo set
// off in the set (a screen writing defaults after a change of algorithm)
// is put back to the recorded state or, for keys not recorded, to what it
// was before the undo or redo.
class CopyAndPasteUndoBufferItem : public UndoBufferItem {
public:
  using Record = KeyChangeRecord;
  explicit CopyAndPasteUndoBufferItem(EditorWidgetBase *editor = nullptr);

  UndoBufferItem *clone() const override;
  void apply(bool redo) override;

  QPointer<EditorWidgetBase> editor;
  QList<Record> records;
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

signals:
  void appended();
  void changed();

private:
  QList<UndoBufferItemPtr> m_items;
  int m_currentIndex = 0;
  int m_suspendCount = 0;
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
