// Editor operations that act on groups of parts: "Default", the parts'
// context menu, copy and paste through the root's copy buffer, moving the
// focus between like units and switching every sync button at once.

#include "ted/data/container/editedvalue.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/partssynchronizer.h"

#include <QApplication>
#include <QGridLayout>
#include <QMenu>
#include <QRegExp>
#include <QSpacerItem>

#include <algorithm>

namespace kiv {
namespace ted {
namespace gui {

void EditorWidgetBase::partsToDefaultByAction() {
  auto *action = qobject_cast<ActionWithEditorParts *>(sender());
  if (action && action->part())
    setPartToDefault(action->part());
}

void EditorWidgetBase::setPartToDefault(EditorPartsMixin *part) {
  if (!part || !container)
    return;
  UndoStep step(this, part);
  const QString key = partKey(part->widget());
  QString value = partDefaultValue(part);
  if (applyPartValueSynchronized(part, value, true))
    return;
  kiv::ted::data::writeEditedValue(container, value, key);
  // The part and the controls sharing its item (a coarse and fine pair)
  // show the default, under the lock: a control reports what it is set to,
  // and that report would write the item again (joined with a partner still
  // showing the old value).
  container->lock();
  const QList<EditorPartsMixin *> shown = QList<EditorPartsMixin *>{part} + compositePartners(part);
  for (EditorPartsMixin *p : shown) {
    reloadWidget(p);
    p->lastValue = p->valueString();
  }
  container->unlock();
}

QString EditorWidgetBase::partDefaultValue(EditorPartsMixin *part) {
  if (!part || !container)
    return QString();
  return container->defaultValue(partKey(part->widget()));
}

void EditorWidgetBase::showPartsContextMenu(QPoint pos) {
  auto *part = dynamic_cast<EditorPartsMixin *>(sender());
  if (!part || part->contextMenu.actions().isEmpty())
    return;
  part->contextMenu.exec(part->widget()->mapToGlobal(pos));
}

// ------------------------------------------------------------ copy buffer

EditorWidgetBase::KeyValueList EditorWidgetBase::copyBufferEntry(const QString &copyKey) {
  return rootEditorWidget()->copyBuffers[copyKey];
}

void EditorWidgetBase::setCopyBufferEntry(const QString &copyKey, const KeyValueList &pairs) {
  rootEditorWidget()->copyBuffers[copyKey] = pairs;
}

bool EditorWidgetBase::keepsBesideInstances(const QString &) const { return false; }

bool EditorWidgetBase::copiesKey(const QString &key) const {
  return kiv::ted::data::isInstanceKey(container, key) || keepsBesideInstances(key);
}

void EditorWidgetBase::copyMatchingKeys(const QString &regExpText, const QString &copyKey) {
  // Only the items' own instances and the values the screen keeps beside
  // them are copied: any other key the set keeps (written otherwise, or
  // beyond its item's blocks and elements) would be pasted over an
  // instance or sent to an address the keyboard does not have.
  KeyValueList pairs = PsDataContainer::keysMatching(container, regExpText);
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                             [this](const QPair<QString, QString> &pair) {
                               return !copiesKey(pair.first);
                             }),
              pairs.end());
  rootEditorWidget()->copyBuffers[copyKey] = pairs;
}

void EditorWidgetBase::copyData() {
  auto *action = qobject_cast<QAction *>(sender());
  if (!action)
    return;
  const QString expression = action->property("RegExpText").toString();
  const QString copyKey = action->property("CopyDataKey").toString();
  copyMatchingKeys(expression, copyKey);
  rootEditorWidget()->copySections[copyKey] = expression;
}

void EditorWidgetBase::pasteData() {
  auto *action = qobject_cast<QAction *>(sender());
  if (!action)
    return;
  pasteCopyBuffer(action->property("CopyDataKey").toString());
}

EditorWidgetBase::UndoStep::UndoStep(EditorWidgetBase *editor, EditorPartsMixin *part)
    : m_part(part), m_partWidget(part ? part->widget() : nullptr) {
  if (!editor || !editor->container)
    return;
  UndoBuffer *history = editor->undoBuffer();
  // Joined to the open step, or no change to record (the shell's own
  // writes, an undo applying).
  if (!history || history->isSuspended() || UndoBuffer::isAllSuspended())
    return;
  m_recording = true;
  if (history->isStepOpen())
    return;
  // Typing not yet taken in the tree (also in the control this step is
  // for: its "Default") is a change of its own, made before this one.  (A
  // control held down is let go only by the actions that leave or read the
  // set: a screen's reaction to a drag opens steps of its own while the
  // handle is held.)
  editor->settleEditing(false);
  // What another control's drag left waiting, held or let go, was made
  // before this change and is a step of its own before this one: the
  // history keeps its steps in the order their changes were made.  A drag
  // that goes on afterwards makes a step of its own when it ends.
  if (history->hasPendingItem() && history->pendingWidget() != m_partWidget)
    history->flushPendingItem();
  m_action.reset(new UserActions::Scope);
  m_history = history;
  m_editor = editor;
  m_journal.reset(new kiv::ted::data::ChangeJournal(editor->container));
  history->setStepOpen(true);
}

namespace {

// The marks every editor of the tree bound to the set shown (`shown`)
// keeps in a changed set: the set shown, or another selected set a paste
// changed (`set`).
void writeChangedMarksOfTree(EditorWidgetBase *editor, kiv::ted::data::PsDataContainer *shown,
                             kiv::ted::data::PsDataContainer *set) {
  if (!editor)
    return;
  if (editor->psDataContainer() == shown)
    editor->writeChangedMarks(set);
  for (EditorWidgetBase *child : editor->childEditorList())
    writeChangedMarksOfTree(child, shown, set);
}

} // namespace

void EditorWidgetBase::writeChangedMarks(kiv::ted::data::PsDataContainer *) {}

EditorWidgetBase::UndoStep::~UndoStep() {
  if (!m_history)
    return;
  // What the screens left for the end of the action is part of it.
  m_history->runStepEndWork();
  // So are the marks of a set the action changed.
  if (m_editor && !m_journal->changes().isEmpty())
    writeChangedMarksOfTree(m_editor->rootEditorWidget(), m_journal->container(), m_journal->container());
  m_history->setStepOpen(false);
  QList<KeyChangeRecord> records;
  for (const kiv::ted::data::ChangeJournal::Change &change : m_journal->changes())
    records.append(KeyChangeRecord::of(change));
  // A change of what a screen keeps beside the set is a change all the same.
  const QList<ScreenStateRestore> screenStates = m_history->takeStepScreenStates();
  kiv::ted::data::PsDataContainer *c = m_journal->container();
  const QStringList notSent = m_journal->notSent();
  m_journal.reset();
  // A name whose list did not hold it while the action was half done goes
  // out now that the action is complete; what still cannot go is told.
  resendNotSent(c, notSent);
  // The step belongs to the editor that owns the tree's history: undo
  // shows the whole tree again.
  EditorWidgetBase *shown = m_editor ? m_editor->historyOwnerWidget() : nullptr;
  const bool controlChange = m_part && m_partWidget;
  if (!controlChange) {
    if ((records.isEmpty() && screenStates.isEmpty()) || !shown)
      return;
    CopyAndPasteUndoBufferItem item(shown);
    item.records = records;
    item.screenStates = screenStates;
    m_history->append(item);
    return;
  }
  EditorPartsUndoBufferItem item;
  item.editor = shown;
  item.keyContainer = c;
  item.keyRecords = records;
  item.heavy = m_part->heavyUndo;
  item.screenStates = screenStates;
  if (!m_part->isEditingFinished()) {
    // The control is still held: the drag goes on.
    if (!records.isEmpty() || !screenStates.isEmpty())
      m_history->holdPendingItem(item, m_partWidget.data());
    return;
  }
  if (m_history->pendingWidget() == m_partWidget)
    m_history->takePendingInto(&item);
  if (!item.keyRecords.isEmpty() || !item.screenStates.isEmpty())
    m_history->append(item);
}

bool EditorWidgetBase::runAtStepEnd(const std::function<void()> &work) {
  UndoBuffer *history = undoBuffer();
  if (!history || !history->isStepOpen())
    return false;
  history->queueStepEndWork(work);
  return true;
}

bool EditorWidgetBase::keepScreenStateInStep(const ScreenStateRestore &restore) {
  UndoBuffer *history = undoBuffer();
  if (!history || !history->isStepOpen())
    return false;
  history->noteStepScreenState(restore);
  return true;
}

void EditorWidgetBase::finishHeldChange() {
  if (UndoBuffer *b = undoBuffer())
    b->flushPendingItem();
}

void EditorWidgetBase::settleEditing(bool held) {
  static bool settling = false;
  if (settling)
    return;
  settling = true;
  // A part's change may rebuild parts of the tree: each is reached through
  // its widget, and one that went is skipped.
  QList<QPair<QPointer<QWidget>, EditorPartsMixin *>> parts;
  for (EditorPartsMixin *part : rootEditorWidget()->allParts())
    if (part->widget())
      parts.append(qMakePair(QPointer<QWidget>(part->widget()), part));
  for (const auto &p : qAsConst(parts)) {
    if (!p.first)
      continue;
    p.second->finishTyping();
    if (held && p.first)
      p.second->releaseHold();
  }
  settling = false;
}

void EditorWidgetBase::writePastedValue(PsDataContainer *set, const QString &key, const QString &value) {
  set->setValueForKey(value, key);
}

// A paste gives the set what the copied set read over the copied section,
// not a mix of the two.  The copied values are written in their order;
// then a key of the section the copy did not hold, which read as its
// item's default there, is no longer held here either (it reads the
// default, which goes to the keyboard as any write does).  A timbre number
// copied without its type thus comes with the type it stood under, never
// under the type the set held.  Writing before removing keeps a type the
// copy lacks after its number in the step, as when the copy holds both, so
// that an undo gives the type back before the number.
//
// Every set selected with the one shown gets what the shown set gets: the
// same paste over its own keys of the section (so a key only it held goes
// too), its changed marks, a step in its own history and, through its
// change, its unsaved buffer; what it reads goes to its own tone on the
// keyboard (work tone 0 follows the set shown only).  Those sets are
// locked against the shown set's writes (a control's change stays with
// the set shown); the paste lifts the lock for its own writes.
void EditorWidgetBase::pasteSection(const KeyValueList &pairs, const QString &sectionExpression,
                                    bool selectedSetsToo) {
  pasteSectionInto(container, pairs, sectionExpression);
  if (!selectedSetsToo)
    return;
  const QList<PsDataContainer *> others = container->linkedContainers;
  for (PsDataContainer *other : others)
    if (other && other != container && other->category == container->category)
      pasteIntoOtherSet(other, pairs, sectionExpression);
}

void EditorWidgetBase::pasteSectionInto(PsDataContainer *set, const KeyValueList &pairs,
                                        const QString &sectionExpression) {
  const KeyValueList held = sectionExpression.isEmpty()
                                ? KeyValueList()
                                : PsDataContainer::keysMatching(set, sectionExpression);
  QSet<QString> copied;
  for (const auto &pair : pairs) {
    copied.insert(pair.first);
    if (copiesKey(pair.first))
      writePastedValue(set, pair.first, pair.second);
  }
  for (const auto &pair : held)
    if (!copied.contains(pair.first) && copiesKey(pair.first))
      set->removeKey(pair.first);
}

void EditorWidgetBase::pasteIntoOtherSet(PsDataContainer *set, const KeyValueList &pairs,
                                         const QString &sectionExpression) {
  // One action is one step of the set's history, however many pastes it
  // makes (a drum note's common values and each of its splits): the set's
  // journal stays open until the step of the set shown ends.
  EditorWidgetBase *root = rootEditorWidget();
  const bool open = std::any_of(root->otherSetSteps.cbegin(), root->otherSetSteps.cend(),
                                [set](const OtherSetStep &s) { return s.set == set; });
  bool endsNow = false;
  if (!open) {
    OtherSetStep fresh;
    fresh.set = set;
    fresh.journal = std::make_shared<kiv::ted::data::ChangeJournal>(set);
    root->otherSetSteps.append(fresh);
    QPointer<EditorWidgetBase> owner(root);
    endsNow = !runAtStepEnd([owner] {
      if (owner)
        owner->endOtherSetSteps();
    });
  }
  writeOtherSet(set, [&] { pasteSectionInto(set, pairs, sectionExpression); });
  if (endsNow)
    root->endOtherSetSteps();
}

void EditorWidgetBase::writeOtherSet(PsDataContainer *set, const std::function<void()> &write) {
  // Its own links are not followed: the selection is the shown set's.
  const QList<PsDataContainer *> links = set->linkedContainers;
  set->linkedContainers.clear();
  const bool override = set->lockOverride;
  set->lockOverride = true;
  write();
  set->lockOverride = override;
  set->linkedContainers = links;
}

void EditorWidgetBase::endOtherSetSteps() {
  QList<OtherSetStep> steps = otherSetSteps;
  otherSetSteps.clear();
  for (OtherSetStep &step : steps) {
    PsDataContainer *set = step.set;
    if (!set)
      continue;
    if (!step.journal->changes().isEmpty())
      writeOtherSet(set, [&] { writeChangedMarksOfTree(this, container, set); });
    QList<KeyChangeRecord> records;
    for (const kiv::ted::data::ChangeJournal::Change &change : step.journal->changes())
      records.append(KeyChangeRecord::of(change));
    // A timbre number written before its type goes now that the set is
    // complete, as for the set shown.
    const QStringList notSent = step.journal->notSent();
    step.journal.reset();
    resendNotSent(set, notSent);
    UndoBuffer *history = undoBufferOf(set->name);
    if (records.isEmpty() || !history || history->isSuspended() || UndoBuffer::isAllSuspended())
      continue;
    // Undone when the set is shown: the history's items act on the set the
    // screen shows, which is then this one.
    CopyAndPasteUndoBufferItem item(historyOwnerWidget());
    item.records = records;
    history->append(item);
  }
}

void EditorWidgetBase::pasteCopyBuffer(const QString &copyKey) {
  if (!container)
    return;
  const KeyValueList pairs = copyBufferEntry(copyKey);
  {
    UndoStep step(this);
    pasteSection(pairs, rootEditorWidget()->copySections.value(copyKey));
  }
  reload();
}

void EditorWidgetBase::copyBlockData(const BlockNumber &blocks, const QString &itemPattern,
                                     const QString &copyKey) {
  const QString expression = QStringLiteral("^%1\\|%2")
                                 .arg(PsDataContainer::blocksToString(blocks), itemPattern);
  copyMatchingKeys(expression, copyKey);
  rootEditorWidget()->copySections[copyKey] = itemPattern;
}

void EditorWidgetBase::pasteBlockData(const BlockNumber &blocks, const QString &copyKey, bool selectedSetsToo) {
  if (!container)
    return;
  const QString blockText = PsDataContainer::blocksToString(blocks);
  const QRegExp leadingBlocks(QStringLiteral("^[0-9:]+\\|"));
  KeyValueList pairs;
  for (const auto &pair : copyBufferEntry(copyKey)) {
    QString key = pair.first;
    key.replace(leadingBlocks, QStringLiteral("|"));
    key.prepend(blockText);
    pairs.append({key, pair.second});
  }
  // A target block the item does not have takes nothing (copiesKey).
  const QString itemPattern = rootEditorWidget()->copySections.value(copyKey);
  pasteSection(pairs,
               itemPattern.isEmpty() ? QString() : QStringLiteral("^%1\\|%2").arg(blockText, itemPattern),
               selectedSetsToo);
}

QAction *EditorWidgetBase::sharedAction(const QString &text, const char *slot, QObject *target) {
  auto *targetWidget = qobject_cast<QWidget *>(target);
  auto *part = dynamic_cast<EditorPartsMixin *>(target);
  QWidget *home = targetWidget ? targetWidget : this;
  auto *action = new QAction(text, home);
  if (slot) {
    // The editor's own slot (copyData, pasteData, ...); a slot only the
    // target has goes to the target.
    QObject *receiver = this;
    const QByteArray normalized = QMetaObject::normalizedSignature(slot + 1);
    if (metaObject()->indexOfMethod(normalized) < 0 && target &&
        target->metaObject()->indexOfMethod(normalized) >= 0)
      receiver = target;
    connect(action, SIGNAL(triggered()), receiver, slot);
  }
  if (part) {
    part->contextMenu.addAction(action);
  } else {
    // A plain widget, or no target widget at all: the editor itself.
    home->addAction(action);
    if (home->contextMenuPolicy() == Qt::DefaultContextMenu)
      home->setContextMenuPolicy(Qt::ActionsContextMenu);
  }
  return action;
}

void EditorWidgetBase::addCopyPasteActions(QObject *target, const QString &name,
                                           const QString &regExpText) {
  QAction *copy = sharedAction(QStringLiteral("Copy ") + name, SLOT(copyData()), target);
  copy->setProperty("CopyDataKey", name);
  copy->setProperty("RegExpText", regExpText);
  QAction *paste = sharedAction(QStringLiteral("Paste ") + name, SLOT(pasteData()), target);
  paste->setProperty("CopyDataKey", name);
}

// ---------------------------------------------------------- sync buttons

QList<PartsSyncButton *> EditorWidgetBase::syncButtons() const {
  QList<PartsSyncButton *> buttons;
  if (!synchronizer)
    return buttons;
  for (PartsSyncController *c : synchronizer->controllers)
    if (auto *b = dynamic_cast<PartsSyncButton *>(c))
      buttons.append(b);
  return buttons;
}

void EditorWidgetBase::setAllSyncButtonState(bool on) {
  for (PartsSyncButton *b : syncButtons())
    b->setState(on);
}

// ---------------------------------------------------------- editor units

void EditorWidgetBase::setEditorUnitNext() { stepEditorUnit(1); }
void EditorWidgetBase::setEditorUnitPrev() { stepEditorUnit(-1); }

void EditorWidgetBase::stepEditorUnit(int step) {
  auto *part = dynamic_cast<EditorPartsMixin *>(QApplication::focusWidget());
  if (!part)
    return;
  const BlockNumber blocks = part->psBlocks();
  if (blocks.isEmpty())
    return;
  const int index = blocks.first();
  const QList<EditorWidgetBase *> units = editorUnits();
  if (step > 0 && !(index < units.size() - 1))
    return;
  if (step < 0 && !(index > 0 && index < units.size()))
    return;
  if (index >= units.size() || !units.at(index))
    return;
  const int position = units.at(index)->parts().indexOf(part);
  if (position < 0)
    return;
  if (EditorWidgetBase *target = units.at(index + step))
    target->focusUnitPart(position);
}

void EditorWidgetBase::focusUnitPart(int position) {
  const QList<EditorPartsMixin *> list = parts();
  if (position < 0 || position >= list.size())
    return;
  if (QWidget *w = list.at(position)->widget())
    w->setFocus(Qt::OtherFocusReason);
}

void EditorWidgetBase::fitMinimumHeight(QWidget *widget) {
  if (widget)
    widget->setMinimumHeight(qMax(0, widget->minimumSizeHint().height()));
}

void EditorWidgetBase::embedWidget(QWidget *host, QWidget *widget, bool noMargins) {
  if (!host || !widget)
    return;
  auto *grid = new QGridLayout;
  if (noMargins)
    grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(widget, 0, 0);
  grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 1, 1);
  widget->resize(widget->minimumSizeHint().expandedTo(QSize(0, 0)));
  widget->setWindowFlags(Qt::Widget);
  widget->show();
  host->setLayout(grid);
}

} // namespace gui
} // namespace ted
} // namespace kiv
