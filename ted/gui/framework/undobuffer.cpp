#include "ted/gui/framework/undobuffer.h"
#include "ted/gui/framework/undounsentkeys.h"

#include "lb/source/gui/waitingnotifierwindow.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "widgets/switchbuttons.h"

#include <QAbstractButton>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

namespace kiv {
namespace ted {
namespace gui {

namespace {
int g_allSuspendCount = 0;
int g_applyingItems = 0;
int g_actionsUnderway = 0;
bool g_partsItemApplying = false;

using kiv::ted::data::ChangeJournal;
using kiv::ted::data::PsDataContainer;

using State = ChangeJournal::State;

// A key the set holds is written, one it does not hold removed (giveKeyState).
void writeKeyState(PsDataContainer *c, const QString &key, const State &state, bool send) {
  giveKeyState(c, key, state.held, state.text, send);
}

// Every editor tree the step's editor belongs to shows the set again, under
// the set's lock, so that showing writes nothing (a screen marks a set it
// shows unlocked, another corrects what it shows).
void showAgain(const QList<EditorWidgetBase *> &editors) {
  QList<EditorWidgetBase *> roots;
  for (EditorWidgetBase *e : editors)
    if (e && !roots.contains(e->rootEditorWidget()))
      roots.append(e->rootEditorWidget());
  for (EditorWidgetBase *root : roots) {
    PsDataContainer *shown = root->psDataContainer();
    if (shown)
      shown->lock();
    root->reload();
    if (shown)
      shown->unlock();
  }
}

} // namespace

// ------------------------------------------------------------------ items

void giveKeyState(PsDataContainer *c, const QString &key, bool held, const QString &text, bool send) {
  if (held) {
    if (send)
      c->setValueForKey(text, key);
    else
      c->storeValueForKey(text, key);
  } else if (c->values.contains(key)) {
    c->removeKey(key, send);
  } else if (send) {
    c->sendKey(key);
  }
}

bool restoreKeyStates(PsDataContainer *c, const QList<KeyChangeRecord> &records, bool redo) {
  if (!c || records.isEmpty())
    return false;
  QHash<QString, State> wanted;
  QHash<QString, bool> sentByChange;
  for (const KeyChangeRecord &r : records) {
    State s;
    s.held = redo ? r.newHeld : r.oldHeld;
    s.text = redo ? r.newValue : r.oldValue;
    wanted.insert(r.key, s);
    // A key the change kept unsent is sent all the same when the keyboard
    // was sent it since (by a paste, a whole-set send): it holds the
    // change's value, and takes the one given back.
    sentByChange.insert(r.key, r.sent || c->keyboardHoldsKey(r.key));
  }
  // Sees every key the writes change, their own and what they set off.
  auto journal = std::make_unique<ChangeJournal>(c);
  for (const KeyChangeRecord &r : records)
    writeKeyState(c, r.key, wanted.value(r.key), sentByChange.value(r.key));
  // A write may make a screen write again (a change of DSP algorithm writes
  // the algorithm's defaults, a key range moves its neighbours): what
  // differs from the wanted states is put back, a few rounds, since a
  // rewrite may set off writes too.
  for (int round = 0; round < 8; ++round) {
    bool rewrote = false;
    for (int i = 0; i < journal->entries().size(); ++i) {
      const ChangeJournal::Entry entry = journal->entries().at(i);
      const auto it = wanted.constFind(entry.key);
      const State want = it != wanted.constEnd() ? it.value() : entry.before;
      if (ChangeJournal::stateOf(c, entry.key) == want)
        continue;
      const auto sent = sentByChange.constFind(entry.key);
      writeKeyState(c, entry.key, want,
                    sent != sentByChange.constEnd() ? sent.value() : journal->wasSent(entry.key));
      rewrote = true;
    }
    if (!rewrote)
      break;
  }
  // A name its item's list did not hold while the set was half written (a
  // timbre number written before its timbre type) goes out now, after the
  // journal is closed: what still cannot be sent is told.
  const QStringList notSent = journal->notSent();
  journal.reset();
  resendNotSent(c, notSent);
  return true;
}

void resendNotSent(PsDataContainer *c, const QStringList &keys) {
  if (!c)
    return;
  for (const QString &key : keys)
    c->sendKey(key);
}

void restoreScreenStates(const QList<ScreenStateRestore> &states, bool redo) {
  for (int i = 0; i < states.size(); ++i) {
    const ScreenStateRestore &restore = states.at(redo ? i : states.size() - 1 - i);
    if (restore)
      restore(redo);
  }
}

void mergeKeyRecords(QList<KeyChangeRecord> *into, const QList<KeyChangeRecord> &later) {
  for (const KeyChangeRecord &r : later) {
    auto it = std::find_if(into->begin(), into->end(),
                           [&r](const KeyChangeRecord &e) { return e.key == r.key; });
    if (it == into->end()) {
      into->append(r);
      continue;
    }
    it->newHeld = r.newHeld;
    it->newValue = r.newValue;
    it->sent = it->sent || r.sent;
  }
  into->erase(std::remove_if(into->begin(), into->end(),
                             [](const KeyChangeRecord &e) {
                               return e.oldHeld == e.newHeld &&
                                      (!e.oldHeld || e.oldValue == e.newValue);
                             }),
              into->end());
}

UndoBufferItem::UndoBufferItem() = default;
UndoBufferItem::~UndoBufferItem() = default;
bool UndoBufferItem::isValid() const { return true; }

UserActions *UserActions::notifier() {
  static UserActions *const actions = new UserActions;
  return actions;
}

bool UserActions::isUnderway() { return g_actionsUnderway > 0; }

UserActions::Scope::Scope() { ++g_actionsUnderway; }

UserActions::Scope::~Scope() {
  if (--g_actionsUnderway == 0)
    emit notifier()->ended();
}

UndoBufferItem::OwnerSuspension::OwnerSuspension(UndoBuffer *b) : buffer(b) {
  ++g_applyingItems;
  if (buffer)
    buffer->suspend();
}

UndoBufferItem::OwnerSuspension::~OwnerSuspension() {
  if (buffer)
    buffer->resume();
  --g_applyingItems;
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
  bool differs = !keyRecords.isEmpty() || !screenStates.isEmpty();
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
  bool showWait = heavy;
  for (int i = 0; i < records.size() && !showWait; ++i) {
    const EditorPartsMixin *part = partAt(i);
    showWait = part && part->heavyUndo;
  }
  if (showWait)
    wait.showNow();
  const bool wasApplying = g_partsItemApplying;
  g_partsItemApplying = true;
  {
    OwnerSuspension suspension(owner);
    QList<EditorWidgetBase *> editors;
    if (editor)
      editors.append(editor);
    // Records of parts (an item made by hand): each part writes its text
    // where it was bound when the change was made.
    for (int i = 0; i < records.size(); ++i) {
      EditorPartsMixin *part = partAt(i);
      if (!part || !part->ownerEditor)
        continue; // the part or its editor was destroyed since the change
      EditorWidgetBase *owner = part->ownerEditor.data();
      const Record &r = records.at(i);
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
      part->setValueToPsData(owner->psDataContainer(), redo ? r.newValue : r.oldValue);
      if (moved && r.widget) {
        w->setProperty(EditorPartsMixin::PropId, nowId);
        w->setProperty(EditorPartsMixin::PropBlock, nowBlocks);
        w->setProperty(EditorPartsMixin::PropIndex, nowIndex);
      }
      if (!editors.contains(owner))
        editors.append(owner);
      // Writing may have destroyed widgets (a screen rebuilding itself).
      if (partAt(i) && part->ownerEditor)
        owner->reloadPartIfRegistered(part);
    }
    if (restoreKeyStates(keyContainer, keyRecords, redo))
      showAgain(editors);
    restoreScreenStates(screenStates, redo);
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
  restoreKeyStates(editor->psDataContainer(), records, redo);
  showAgain({editor.data()});
  restoreScreenStates(screenStates, redo);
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
  m_pending.reset();
  m_pendingWidget = nullptr;
  m_items.clear();
  m_items.append(nullItem());
  m_currentIndex = 0;
  emit changed();
  emit cleared();
}

void UndoBuffer::append(const UndoBufferItem &item) {
  // Inside an open step, its journal records the change.
  if (m_suspendCount > 0 || g_allSuspendCount > 0 || m_stepOpen)
    return;
  if (!item.isValid())
    return;
  // A drag's change waiting for its control to be let go was made before
  // this step: it goes into the history first.
  flushPendingItem();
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

void UndoBuffer::holdPendingItem(const EditorPartsUndoBufferItem &item, QWidget *control) {
  if (m_pending && m_pendingWidget == control) {
    mergeKeyRecords(&m_pending->keyRecords, item.keyRecords);
    m_pending->screenStates += item.screenStates;
    if (!m_pending->keyContainer)
      m_pending->keyContainer = item.keyContainer;
    return;
  }
  flushPendingItem();
  m_pending.reset(static_cast<EditorPartsUndoBufferItem *>(item.clone()));
  m_pendingWidget = control;
}

void UndoBuffer::takePendingInto(EditorPartsUndoBufferItem *item) {
  if (!m_pending)
    return;
  QList<KeyChangeRecord> merged = m_pending->keyRecords;
  mergeKeyRecords(&merged, item->keyRecords);
  item->keyRecords = merged;
  if (!item->keyContainer)
    item->keyContainer = m_pending->keyContainer;
  item->heavy = item->heavy || m_pending->heavy;
  item->screenStates = m_pending->screenStates + item->screenStates;
  m_pending.reset();
  m_pendingWidget = nullptr;
}

void UndoBuffer::flushPendingItem() {
  if (!m_pending)
    return;
  const QSharedPointer<EditorPartsUndoBufferItem> pending = m_pending;
  m_pending.reset();
  m_pendingWidget = nullptr;
  append(*pending);
}

bool UndoBuffer::runStepEndWork() {
  bool ran = false;
  // Work may queue more work; a bound keeps a screen that always queues
  // from holding the step open.
  for (int round = 0; round < 16 && !m_stepEndWork.isEmpty(); ++round) {
    const QList<std::function<void()>> work = m_stepEndWork;
    m_stepEndWork.clear();
    for (const std::function<void()> &w : work)
      w();
    ran = true;
  }
  m_stepEndWork.clear();
  return ran;
}

QList<ScreenStateRestore> UndoBuffer::takeStepScreenStates() {
  QList<ScreenStateRestore> states;
  states.swap(m_stepScreenStates);
  return states;
}

bool UndoBuffer::isApplyingItem() { return g_applyingItems > 0; }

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
