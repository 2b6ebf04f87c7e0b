#include "ted/gui/framework/undobuffer.h"

#include "lb/source/gui/waitingnotifierwindow.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "widgets/switchbuttons.h"

#include <QAbstractButton>
#include <QPair>
#include <QSet>

#include <memory>
#include <vector>

namespace kiv {
namespace ted {
namespace gui {

namespace {
int g_allSuspendCount = 0;
bool g_partsItemApplying = false;

using kiv::ted::data::ChangeJournal;
using kiv::ted::data::PsDataContainer;

// Brings keys of a set to the states an undo or redo gives them, whatever
// the writes set off: a write may make a screen write other values (a
// change of DSP algorithm writes the algorithm's defaults and switches the
// dynamic panning).  Every key is first written in the recorded order (so
// each value reaches the keyboard after the values its own write set off);
// then, until nothing differs, a key written by the step is put back to
// the state its own write gave it, and any other key the writes changed to
// the state it had before the step.  Each such write is stored and sent
// as any write.
class KeyStateWriter {
public:
  explicit KeyStateWriter(PsDataContainer *container) : m_journal(container) {}

  PsDataContainer *container() const { return m_journal.container(); }

  void write(const QString &key, bool held, const QString &text, bool send) {
    PsDataContainer *c = container();
    if (!c)
      return;
    store(c, key, held, text, send);
    noteTarget(key, send);
  }

  // The key was written by the step (through a part): what it holds now is
  // its state.
  void noteTarget(const QString &key, bool send = true) {
    m_targets.insert(key, {ChangeJournal::stateOf(container(), key), send});
  }

  // The states of the keys of the key's item seen so far (before a part
  // writes it).
  QHash<QString, ChangeJournal::State> itemStates(const QString &key) const {
    QHash<QString, ChangeJournal::State> states;
    for (const ChangeJournal::Entry &entry : m_journal.entries())
      if (sameItem(entry.key, key))
        states.insert(entry.key, ChangeJournal::stateOf(container(), entry.key));
    return states;
  }

  // A part wrote its item (a name field writes every element of its item):
  // each key of the item that this write changed holds its state now.
  void noteItemTargets(const QString &key, const QHash<QString, ChangeJournal::State> &prior) {
    for (const ChangeJournal::Entry &entry : m_journal.entries()) {
      if (!sameItem(entry.key, key))
        continue;
      const auto it = prior.constFind(entry.key);
      if (it == prior.constEnd() || it.value() != ChangeJournal::stateOf(container(), entry.key))
        noteTarget(entry.key);
    }
    noteTarget(key);
  }

  // Puts back what later writes changed; whether anything was rewritten.
  bool settle() {
    PsDataContainer *c = container();
    if (!c)
      return false;
    bool rewrote = false;
    // A few rounds: a rewrite may set off writes again.
    for (int round = 0; round < 4; ++round) {
      bool changed = false;
      for (int i = 0; i < m_journal.entries().size(); ++i) {
        const ChangeJournal::Entry entry = m_journal.entries().at(i);
        const auto target = m_targets.constFind(entry.key);
        const bool isTarget = target != m_targets.constEnd();
        const ChangeJournal::State want = isTarget ? target->state : entry.before;
        if (ChangeJournal::stateOf(c, entry.key) == want)
          continue;
        // A value the writes set off goes back as they wrote it: sent
        // when they sent it.
        store(c, entry.key, want.held, want.text, isTarget ? target->send : entry.sent);
        changed = true;
      }
      if (!changed)
        break;
      rewrote = true;
    }
    return rewrote;
  }

private:
  static void store(PsDataContainer *c, const QString &key, bool held, const QString &text,
                    bool send) {
    if (!held)
      c->removeKey(key, send);
    else if (send)
      c->setValueForKey(text, key);
    else
      c->storeValueForKey(text, key);
  }

  // Whether two keys address one item (the same id and block numbers).
  bool sameItem(const QString &a, const QString &b) const {
    if (a == b)
      return true;
    PsDataContainer *c = container();
    if (!c)
      return false;
    int idA = -1, idB = -1;
    kiv::lorb::sysex::BlockNumber blocksA, blocksB;
    uint index = 0;
    c->parseKey(a, &idA, &blocksA, &index);
    c->parseKey(b, &idB, &blocksB, &index);
    return idA == idB && idA >= 0 && blocksA == blocksB;
  }

  struct Target {
    ChangeJournal::State state;
    bool send = true;
  };
  ChangeJournal m_journal;
  QHash<QString, Target> m_targets;
};

} // namespace

// ------------------------------------------------------------------ items

UndoBufferItem::UndoBufferItem() = default;
UndoBufferItem::~UndoBufferItem() = default;
bool UndoBufferItem::isValid() const { return true; }

UndoBufferItem::OwnerSuspension::OwnerSuspension(UndoBuffer *b) : buffer(b) {
  if (buffer)
    buffer->suspend();
}

UndoBufferItem::OwnerSuspension::~OwnerSuspension() {
  if (buffer)
    buffer->resume();
}

UndoBufferItem *NullUndoBufferItem::clone() const { return new NullUndoBufferItem(*this); }
void NullUndoBufferItem::apply(bool) {}

void EditorPartsUndoBufferItem::addRecord(EditorPartsMixin *part,
                                          const QString &oldValue,
                                          const QString &newValue) {
  Record r;
  r.part = part;
  r.widget = part ? part->widget() : nullptr;
  r.oldValue = oldValue;
  r.newValue = newValue;
  if (r.widget) {
    r.psId = r.widget->property(EditorPartsMixin::PropId);
    r.psBlocks = r.widget->property(EditorPartsMixin::PropBlock);
    r.psIndex = r.widget->property(EditorPartsMixin::PropIndex);
  }
  records.append(r);
}

EditorPartsMixin *EditorPartsUndoBufferItem::partAt(int i) const {
  if (i < 0 || i >= records.size() || !records.at(i).widget)
    return nullptr;
  return records.at(i).part;
}

UndoBufferItem *EditorPartsUndoBufferItem::clone() const {
  return new EditorPartsUndoBufferItem(*this);
}

bool EditorPartsUndoBufferItem::isValid() const {
  bool differs = !keyRecords.isEmpty();
  for (int i = 0; i < records.size(); ++i) {
    const EditorPartsMixin *part = partAt(i);
    if (part && !part->isEditingFinished())
      return false;
    if (records.at(i).oldValue != records.at(i).newValue)
      differs = true;
  }
  return differs;
}

bool EditorPartsUndoBufferItem::isApplying() { return g_partsItemApplying; }

void EditorPartsUndoBufferItem::apply(bool redo) {
  kiv::lorb::gui::WaitingNotifierWindow wait(nullptr);
  for (int i = 0; i < records.size(); ++i) {
    const EditorPartsMixin *part = partAt(i);
    if (part && part->heavyUndo) {
      wait.showNow();
      break;
    }
  }
  const bool wasApplying = g_partsItemApplying;
  g_partsItemApplying = true;
  {
    OwnerSuspension suspension(owner);
    // Every set the step writes into is watched from its first write on:
    // what a write sets off is put back afterwards.
    std::vector<std::unique_ptr<KeyStateWriter>> writers;
    const auto writerOf = [&writers](PsDataContainer *c) -> KeyStateWriter * {
      for (const auto &w : writers)
        if (w->container() == c)
          return w.get();
      writers.emplace_back(new KeyStateWriter(c));
      return writers.back().get();
    };
    QList<QPointer<EditorWidgetBase>> editors;
    // The controls of a composite (a coarse and a fine fader of one item)
    // each hold the item's change: the value goes out once.
    QSet<QPair<const void *, QString>> written;
    for (int i = 0; i < records.size(); ++i) {
      EditorPartsMixin *part = partAt(i);
      if (!part)
        continue; // the part was destroyed since the change
      EditorWidgetBase *editor = part->ownerEditor.data();
      if (!editor)
        continue;
      const Record &r = records.at(i);
      // Bound elsewhere since the change: write where the change was made,
      // then bind the part back to what it shows.
      QWidget *w = r.widget.data();
      const QVariant nowId = w->property(EditorPartsMixin::PropId);
      const QVariant nowBlocks = w->property(EditorPartsMixin::PropBlock);
      const QVariant nowIndex = w->property(EditorPartsMixin::PropIndex);
      const bool moved = r.psId.isValid() &&
                         (nowId != r.psId || nowBlocks != r.psBlocks || nowIndex != r.psIndex);
      if (moved) {
        w->setProperty(EditorPartsMixin::PropId, r.psId);
        w->setProperty(EditorPartsMixin::PropBlock, r.psBlocks);
        w->setProperty(EditorPartsMixin::PropIndex, r.psIndex);
      }
      kiv::ted::data::PsDataContainer *container = editor->psDataContainer();
      const QString value = redo ? r.newValue : r.oldValue;
      const QString key = part->keyDescription(container);
      const auto write = qMakePair(static_cast<const void *>(container),
                                   key + QLatin1Char('\t') + value);
      // A record whose value the change left as it was is not written while
      // the set still holds that value: what the other writes set off over
      // it is put back below.  A value written over it later without a step
      // of its own (a fill a screen runs after the change) is put back here.
      // Its part is shown again.
      const ChangeJournal::State now = container ? ChangeJournal::stateOf(container, key)
                                                 : ChangeJournal::State();
      const bool overwritten = now.held && now.text != value;
      if ((r.oldValue != r.newValue || overwritten) && !written.contains(write)) {
        written.insert(write);
        KeyStateWriter *writer = container ? writerOf(container) : nullptr;
        const auto prior = writer ? writer->itemStates(key) : QHash<QString, ChangeJournal::State>();
        part->setValueToPsData(container, value);
        if (writer)
          writer->noteItemTargets(key, prior);
      }
      if (!editors.contains(editor))
        editors.append(editor);
      if (moved && r.widget) {
        w->setProperty(EditorPartsMixin::PropId, nowId);
        w->setProperty(EditorPartsMixin::PropBlock, nowBlocks);
        w->setProperty(EditorPartsMixin::PropIndex, nowIndex);
      }
      // Writing may have destroyed widgets (a screen rebuilding itself).
      if (partAt(i) && part->ownerEditor)
        editor->reloadPartIfRegistered(part);
    }
    bool rewrote = false;
    if (keyContainer) {
      KeyStateWriter *writer = writerOf(keyContainer);
      for (const KeyChangeRecord &r : keyRecords)
        writer->write(r.key, redo ? r.newHeld : r.oldHeld, redo ? r.newValue : r.oldValue, r.sent);
      rewrote = !keyRecords.isEmpty();
    }
    for (const auto &w : writers)
      rewrote = w->settle() || rewrote;
    // Values beyond the parts changed: the screens show the set again,
    // under the set's lock, so that showing writes nothing (a screen marks
    // a set it shows unlocked).
    if (rewrote) {
      QList<EditorWidgetBase *> roots;
      for (const QPointer<EditorWidgetBase> &e : editors)
        if (e && !roots.contains(e->rootEditorWidget()))
          roots.append(e->rootEditorWidget());
      for (EditorWidgetBase *root : roots) {
        if (!root)
          continue;
        PsDataContainer *shown = root->psDataContainer();
        if (shown)
          shown->lock();
        root->reload();
        if (shown)
          shown->unlock();
      }
    }
  }
  g_partsItemApplying = wasApplying;
}

CopyAndPasteUndoBufferItem::CopyAndPasteUndoBufferItem(EditorWidgetBase *e) : editor(e) {}

UndoBufferItem *CopyAndPasteUndoBufferItem::clone() const {
  return new CopyAndPasteUndoBufferItem(*this);
}

void CopyAndPasteUndoBufferItem::apply(bool redo) {
  if (!editor)
    return; // the editor is gone: nothing to write into
  OwnerSuspension suspension(owner);
  if (kiv::ted::data::PsDataContainer *c = editor->psDataContainer()) {
    KeyStateWriter writer(c);
    for (const Record &r : records)
      writer.write(r.key, redo ? r.newHeld : r.oldHeld, redo ? r.newValue : r.oldValue, r.sent);
    writer.settle();
  }
  if (editor)
    editor->reload();
}

UndoBufferItem *SynchronizerUndoBufferItem::clone() const {
  return new SynchronizerUndoBufferItem(*this);
}

void SynchronizerUndoBufferItem::apply(bool redo) {
  OwnerSuspension suspension(owner);
  const States &states = redo ? after : before;
  for (const auto &s : states) {
    if (auto *button = qobject_cast<kiv::IlluminatedSwitchButton *>(s.first.data()))
      button->setState(s.second);
  }
}

DrumAssignKeyUndoBufferItem::DrumAssignKeyUndoBufferItem(QButtonGroup *g, int p, int n)
    : group(g), previousId(p), newId(n) {}

UndoBufferItem *DrumAssignKeyUndoBufferItem::clone() const {
  return new DrumAssignKeyUndoBufferItem(*this);
}

void DrumAssignKeyUndoBufferItem::apply(bool redo) {
  OwnerSuspension suspension(owner);
  if (!group)
    return;
  if (QAbstractButton *b = group->button(redo ? newId : previousId))
    b->click();
}

// ---------------------------------------------------------------- history

UndoBuffer::UndoBuffer(QObject *parent) : QObject(parent) { clear(); }

UndoBufferItemPtr UndoBuffer::nullItem() {
  // Held until the process ends; item 0 of every history.
  static const UndoBufferItemPtr item(new NullUndoBufferItem);
  return item;
}

bool UndoBuffer::isNull(const UndoBufferItemPtr &item) {
  return !item || item == nullItem();
}

void UndoBuffer::clear() {
  m_items.clear();
  m_items.append(nullItem());
  m_currentIndex = 0;
  emit changed();
}

void UndoBuffer::append(const UndoBufferItem &item) {
  if (m_suspendCount > 0 || g_allSuspendCount > 0)
    return;
  if (!item.isValid())
    return;
  removeItemsAfterCurrent();
  UndoBufferItemPtr copy(item.clone());
  copy->time = QDateTime::currentDateTime();
  copy->owner = this;
  m_items.append(copy);
  m_currentIndex = m_items.size() - 1;
  emit appended();
}

UndoBufferItemPtr UndoBuffer::currentItem() {
  if (m_currentIndex < 0) {
    m_currentIndex = 0;
    return nullItem();
  }
  if (m_currentIndex >= m_items.size()) {
    m_currentIndex = m_items.size() - 1;
    return nullItem();
  }
  return m_items.at(m_currentIndex);
}

UndoBufferItemPtr UndoBuffer::takeUndoItem() {
  UndoBufferItemPtr item = currentItem();
  if (m_currentIndex > 0)
    --m_currentIndex;
  return item;
}

UndoBufferItemPtr UndoBuffer::takeRedoItem() {
  ++m_currentIndex;
  return currentItem();
}

UndoBufferItemPtr UndoBuffer::itemAt(int index) const {
  if (index < 0 || index >= m_items.size())
    return nullItem();
  return m_items.at(index);
}

UndoBufferItemPtr UndoBuffer::nextItem() const { return itemAt(m_currentIndex + 1); }
UndoBufferItemPtr UndoBuffer::previousItem() const { return itemAt(m_currentIndex - 1); }

UndoBufferItemPtr UndoBuffer::setCurrentIndex(int index) {
  m_currentIndex = index;
  return currentItem();
}

bool UndoBuffer::isAtFirstItem() const { return m_currentIndex == 0; }
bool UndoBuffer::isAtLastItem() const { return m_currentIndex == m_items.size() - 1; }

void UndoBuffer::removeItemsAfterCurrent() {
  while (m_items.size() - 1 > m_currentIndex && m_items.size() > 1)
    m_items.removeLast();
}

void UndoBuffer::dropRedoItems() {
  removeItemsAfterCurrent();
  emit changed();
}

void UndoBuffer::removeItem(int index) {
  // Item 0 is the null item and stays.
  if (index <= 0 || index >= m_items.size())
    return;
  m_items.removeAt(index);
  if (m_currentIndex >= index)
    --m_currentIndex;
  emit changed();
}

void UndoBuffer::replaceItem(int index, const UndoBufferItem &item) {
  if (index <= 0 || index >= m_items.size())
    return;
  UndoBufferItemPtr copy(item.clone());
  copy->time = m_items.at(index)->time;
  copy->owner = this;
  m_items[index] = copy;
  emit changed();
}

void UndoBuffer::suspend() { ++m_suspendCount; }

void UndoBuffer::resume() {
  if (m_suspendCount > 0)
    --m_suspendCount;
}

void UndoBuffer::suspendAll() { ++g_allSuspendCount; }

void UndoBuffer::resumeAll() {
  if (g_allSuspendCount > 0)
    --g_allSuspendCount;
}

bool UndoBuffer::isAllSuspended() { return g_allSuspendCount > 0; }
int UndoBuffer::allSuspendCount() { return g_allSuspendCount; }

} // namespace gui
} // namespace ted
} // namespace kiv
