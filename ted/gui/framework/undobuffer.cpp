#include "ted/gui/framework/undobuffer.h"

#include "lb/source/gui/waitingnotifierwindow.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "widgets/switchbuttons.h"

#include <QAbstractButton>
#include <QPair>
#include <QSet>

namespace kiv {
namespace ted {
namespace gui {

namespace {
int g_allSuspendCount = 0;
bool g_partsItemApplying = false;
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
  bool differs = false;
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
      const auto write = qMakePair(static_cast<const void *>(container),
                                   part->keyDescription(container) + QLatin1Char('\t') + value);
      if (!written.contains(write)) {
        written.insert(write);
        part->setValueToPsData(container, value);
      }
      if (moved && r.widget) {
        w->setProperty(EditorPartsMixin::PropId, nowId);
        w->setProperty(EditorPartsMixin::PropBlock, nowBlocks);
        w->setProperty(EditorPartsMixin::PropIndex, nowIndex);
      }
      // Writing may have destroyed widgets (a screen rebuilding itself).
      if (partAt(i) && part->ownerEditor)
        editor->reloadPartIfRegistered(part);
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
    for (const Record &r : records)
      c->setValueForKey(redo ? r.newValue : r.oldValue, r.key);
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
