/*
 * Binds controls to parameters of a PsDataContainer and keeps a tree of editors in step with it.
 * registerParts stores id, blocks and index on a control, and partKey builds the data key from
 * them whenever a value is loaded or written. Loading runs from reload to reloadPart with the
 * container locked, and the lock is what makes setPsDataValueFromPartsBase drop the reports
 * controls give meanwhile. A user's change passes through that slot to applyPartValueSynchronized,
 * or else straight to applyPsDataValue. Undo buffers belong to the editor at the end of the undo
 * owner chain.
 */
#include "ted/gui/framework/editorwidgetbase.h"

#include "ted/data/container/editedvalue.h"
#include "ted/data/container/pscontaineroperations.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorerrorlog.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/framework/screeninstall.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

// ------------------------------------------------------------ the action

ActionWithEditorParts::ActionWithEditorParts(EditorPartsMixin *part, QObject *parent)
    : QAction(parent), m_part(part), m_widget(part ? part->widget() : nullptr) {}

// Without a widget no part is handed out, so callers have to expect null.
EditorPartsMixin *ActionWithEditorParts::part() const {
  return m_widget ? m_part : nullptr;
}

// ------------------------------------------------------------- the editor

EditorWidgetBase::EditorWidgetBase(QWidget *parent)
    : QWidget(parent), rootEditor(this), undoOwner(this) {}

// QWidget's destructor deletes the child widgets after this body has run, so they can still be
// reached here.
EditorWidgetBase::~EditorWidgetBase() { cutControlsLoose(this); }

void EditorWidgetBase::cutControlsLoose(QWidget *top) {
  // The widgets below `top` are hidden and deleted after it is gone; a
  // control still held when it is hidden ends its drag there, and must
  // reach no editor or form half torn down.
  for (QWidget *w : top->findChildren<QWidget *>()) {
    // The mixin is a second base beside the widget class, so this needs a cross cast. Blocking the
    // signals cuts the route through the change slot, clearing ownerEditor the direct one.
    if (auto *part = dynamic_cast<EditorPartsMixin *>(w)) {
      w->blockSignals(true);
      part->ownerEditor = nullptr;
    }
  }
}

QList<EditorPartsMixin *> EditorWidgetBase::parts() const { return registeredParts; }
void EditorWidgetBase::refreshDisplay() {}
int EditorWidgetBase::envelopeStepValue(int, int, bool) const { return 0; }

QString EditorWidgetBase::buttonStyleSheet(const QString &selector) const {
  return editorButtonStyleSheet(selector);
}

QString EditorWidgetBase::editorButtonStyleSheet(const QString &selector) {
  // One rule for the selector and one for its hover state; "%1" twice.
  static const QString sheet = QStringLiteral(
      "%1 { background-color: qlineargradient(x1: 0, y1: 0, x2: 0.2, y2: 1, "
      "stop: 0 #F0F0F0, stop: 1 #D0D0D0); color: black; border: 1px solid #666666; "
      "border-radius: 3px; }\n"
      "%1:hover { background-color: #F0F0F0; font-weight: bold; }\n");
  // arg() fills both places. Pass a single selector: with "A, B" the second rule would read "A,
  // B:hover" and apply to A at all times.
  return sheet.arg(selector);
}

void EditorWidgetBase::setupParts() {}

void EditorWidgetBase::reload() { reloadFromPsData(); }

void EditorWidgetBase::reloadFromPsData() {
  // While reloading is suspended the children are not reached from here either.
  if (isReloadSuspended() || !container)
    return;
  // Setting a control can make it report a change. Under the lock that report is ignored, so
  // loading does not write values back or create undo steps. The lock pairs of the children nest
  // inside this one.
  container->lock();
  const QList<EditorPartsMixin *> list = parts();
  for (EditorPartsMixin *p : list)
    reloadWidget(p);
  // Works on a copy and checks for null, so a reload that changes the list of children does not
  // upset the loop.
  const QList<EditorWidgetBase *> children = childEditors;
  for (EditorWidgetBase *c : children)
    if (c)
      c->reload();
  container->unlock();
}

void EditorWidgetBase::assignPsDataContainer(PsDataContainer *c) { container = c; }

void EditorWidgetBase::setPsDataContainer(PsDataContainer *c) {
  // assignPsDataContainer as defined here sets this editor's pointer only; child editors keep the
  // container they were given in addChildEditor.
  assignPsDataContainer(c);
  reload();
}

void EditorWidgetBase::setInputBoxEnabled(bool enabled) {
  for (EditorPartsMixin *p : parts())
    p->setInputBoxEnabled(enabled);
  for (EditorWidgetBase *c : childEditors)
    c->setInputBoxEnabled(enabled);
}

void EditorWidgetBase::setHostStyleSheet(const QString &sheet) { setStyleSheet(sheet); }

void EditorWidgetBase::adaptToParameterEditor() {
  for (EditorWidgetBase *c : childEditors)
    c->adaptToParameterEditor();
}

void EditorWidgetBase::sendToKeyboard() {
  if (container)
    kiv::ted::data::bulkSendOne(container, PS::WORK, container->dataNumber);
}

QSet<QString> EditorWidgetBase::localKeys() const { return QSet<QString>(); }
bool EditorWidgetBase::sendsSeparately() const { return false; }

void EditorWidgetBase::notifyPsDataChanged(PsDataContainer *c, const QString &key) {
  // While the handler runs, canNotify(key) answers false for this editor, which lets code reached
  // from the handler avoid notifying it again for the same key. The editor is part of the entry,
  // so others can still be notified.
  const QPair<const EditorWidgetBase *, QString> entry(this, key);
  notifyingKeys.insert(entry);
  // sendEnable is a counter: it is lowered for the handler and put back by the same amount, so
  // nested notifications add up correctly.
  if (c)
    --c->sendEnable;
  onPsDataChangeNotified(c, key);
  if (c)
    ++c->sendEnable;
  notifyingKeys.remove(entry);
  const QList<EditorWidgetBase *> children = childEditors;
  for (EditorWidgetBase *child : children)
    if (child)
      child->notifyPsDataChanged(c, key);
}

QList<EditorWidgetBase *> EditorWidgetBase::editorUnits() const { return {}; }

void EditorWidgetBase::setPsDataValue(QWidget *partWidget, const QString &value) {
  // The control's text is first turned into the stored form. A widget that is no part has no
  // conversion, and its text is written as given.
  if (container)
    kiv::ted::data::writeEditedValue(
        container, storedValue(dynamic_cast<EditorPartsMixin *>(partWidget), value), partKey(partWidget));
}

bool EditorWidgetBase::applyPsDataValue(QWidget *partWidget, const QString &value) {
  setPsDataValue(partWidget, value);
  return true;
}

QString EditorWidgetBase::fallbackValue(EditorPartsMixin *part) {
  if (!container || !part)
    return QString();
  // Used when the set holds no value for the key; see partValueOrFallback.
  return container->defaultValue(partKey(part->widget()));
}

void EditorWidgetBase::reloadSpecialListItems() {}

QList<EditorPartsMixin *> EditorWidgetBase::relatedParts(EditorPartsMixin *part) {
  // The controls of a composite change together: one undo item holds all.
  return QList<EditorPartsMixin *>{part} + compositePartners(part);
}

void EditorWidgetBase::onPsDataChangeNotified(PsDataContainer *, const QString &) {}

void EditorWidgetBase::reloadWidget(EditorPartsMixin *part) { reloadPart(part); }

void EditorWidgetBase::reloadPart(EditorPartsMixin *part) {
  if (!part)
    return;
  // The value passes three stages: stored text or default, then a number in place of the
  // unreadable list name, then the conversion to what the control shows.
  QString value = partValueOrFallback(part);
  // The name an unreadable list gives its one value (a default or a value
  // read from the keyboard is written by name) is shown as that number.
  if (container && value == unreadableListEntry())
    value = QString::number(quint32(container->toIntValueForKey(value, partKey(part->widget()))));
  // A control refuses a value by throwing a QString; other exception types are not handled here.
  try {
    part->setValueFromString(shownValue(part, value));
  } catch (const QString &thrown) {
    // A value list the developer's lists left short (or unreadable) must
    // not hide what the set holds: the control shows the value as it is.
    if (part->showUnlistedValue(thrown))
      return;
    const QString subject =
        (container ? container->displayName() : QString()) + QLatin1Char(' ') +
        part->keyDescription(container);
    // Reached only if the control could not show the value in its own way either.
    logEditorError(subject, QStringLiteral("Failed to Set Value: ") + thrown);
    editorErrorHook();
  }
}

const PsParameterAttrib *EditorWidgetBase::partAttrib(EditorPartsMixin *, uint psId,
                                                      const QString &key) const {
  // An attribute set for this one key goes before the general one of the category and id.
  if (const PsParameterAttrib *perKey = PsDataContainer::attributeOverride(key))
    return perKey;
  return &PsGetParameterAttrib(psCategory(), int(psId));
}

QWidget *EditorWidgetBase::sharedMemberWidget() const { return nullptr; }

// ------------------------------------------------------------ conversions

void EditorWidgetBase::setPartConversion(EditorPartsMixin *part,
                                         const ValueConversion &conversion) {
  if (!part)
    return;
  // An identity conversion is not stored, so a null result of partConversion means that texts pass
  // unchanged. Otherwise a copy is kept, and the caller's object may go.
  if (conversion.isIdentity())
    m_conversions.remove(part);
  else
    m_conversions.insert(part, QSharedPointer<const ValueConversion>::create(conversion));
}

// The pointer is valid as long as the part's entry stays: setting another conversion for the part
// can delete the object behind it.
const ValueConversion *EditorWidgetBase::partConversion(EditorPartsMixin *part) const {
  const auto it = m_conversions.constFind(part);
  return it == m_conversions.constEnd() ? nullptr : it.value().data();
}

QString EditorWidgetBase::shownValue(EditorPartsMixin *part, const QString &stored) const {
  const ValueConversion *c = partConversion(part);
  // A conversion may lack either direction; the text then passes through that way unchanged.
  return c && c->toControl ? c->toControl(stored) : stored;
}

QString EditorWidgetBase::storedValue(EditorPartsMixin *part, const QString &controlValue) const {
  const ValueConversion *c = partConversion(part);
  if (!c || !c->toStored)
    return controlValue;
  // One stored value can be made up of several controls. Their texts are collected by role and
  // handed to toStored, together with the value stored so far.
  QStringList controls;
  auto place = [&controls](int role, const QString &text) {
    if (role < 0 || role > 15)
      return;
    // Fills gaps with null texts: roles 0 and 2 alone give a list of three whose middle entry is
    // null. Roles outside 0 to 15 are left out.
    while (controls.size() <= role)
      controls.append(QString());
    controls[role] = text;
  };
  // The changed part contributes the reported text, not its valueString(). Partners are placed
  // afterwards, so roles within a group must differ or a partner overwrites this text.
  place(c->role, controlValue);
  for (EditorPartsMixin *partner : compositePartners(part))
    if (const ValueConversion *pc = partConversion(partner))
      place(pc->role, partner->valueString());
  return c->toStored(controls, part->valueFromPsData(container));
}

QList<EditorPartsMixin *> EditorWidgetBase::compositePartners(EditorPartsMixin *part) const {
  QList<EditorPartsMixin *> partners;
  const ValueConversion *c = partConversion(part);
  if (!c || !c->group)
    return partners;
  // Partners share the group and the present key. When the controls of a composite are rebound one
  // by one, they are no partners until their keys agree again.
  const QString key = partKey(part->widget());
  for (EditorPartsMixin *other : registeredParts) {
    // A part registered twice is still listed once.
    if (other == part || partners.contains(other))
      continue;
    const ValueConversion *oc = partConversion(other);
    if (oc && oc->group == c->group && partKey(other->widget()) == key)
      partners.append(other);
  }
  return partners;
}

// ---------------------------------------------------------------- binding

void EditorWidgetBase::registerParts(EditorPartsMixin *part, uint psId,
                                     const BlockNumber &blocks, int psIndex) {
  if (!part || !part->widget())
    return;
  QWidget *w = part->widget();
  registeredParts.append(part);
  part->ownerEditor = this;

  // These properties are what partKey reads, so they are set before anything below needs the key
  // or the id.
  w->setProperty(EditorPartsMixin::PropId, QVariant(psId));
  w->setProperty(EditorPartsMixin::PropIndex, QVariant(psIndex));
  part->setPsBlocks(blocks);

  applyValueListToPart(part);
  // Connected by name because the signal is declared in the separate widget classes, not in a
  // common QObject base. Registering a part a second time would connect it twice and deliver its
  // changes twice.
  connect(w, SIGNAL(psDataChangeRequired(QString)), this,
          SLOT(setPsDataValueFromPartsBase(QString)));

  const QString key = container ? container->makeKey(int(psId), blocks, uint(psIndex))
                                : PsDataContainer::makeCategoryKey(psCategory(), int(psId),
                                                                   blocks, uint(psIndex));
  // Comes after the value list, because a part may take its default here and report it at once, as
  // the lamp switch does, using the texts of that list.
  part->setParameterAttrib(partAttrib(part, psId, key));

  if (part->hasDefaultAction()) {
    // The control is the action's parent, so the action goes when the control does.
    auto *action = new ActionWithEditorParts(part, w);
    action->setText(QStringLiteral("Default"));
    connect(action, &QAction::triggered, this, &EditorWidgetBase::partsToDefaultByAction);
    part->contextMenu.addAction(action);
  }
  // With this policy Qt emits customContextMenuRequested instead of calling the control's own
  // context menu handler.
  w->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(w, &QWidget::customContextMenuRequested, this,
          &EditorWidgetBase::showPartsContextMenu);
  part->setupContextMenu();
  watchPointer(w);
  // The starting point is what the control shows now, after list and attribute have been applied.
  part->lastValue = part->valueString();
}

void EditorWidgetBase::registerParts(EditorPartsMixin *part, const QString &key) {
  int id = 0;
  BlockNumber blocks;
  uint index = 0;
  // Needs the container to be set: without it the key is not parsed and the part is bound to id 0,
  // no blocks and index 0.
  if (container)
    container->parseKey(key, &id, &blocks, &index);
  registerParts(part, uint(id), blocks, int(index));
}

void EditorWidgetBase::rebindPart(EditorPartsMixin *part, const BlockNumber &blocks) {
  rebindParts({part}, blocks);
}

void EditorWidgetBase::rebindPart(EditorPartsMixin *part, const BlockNumber &blocks,
                                  int psIndex) {
  if (!part || !part->widget())
    return;
  // Showing the value of the new place is no edit, so the control's reports are kept out by the
  // lock.
  if (container)
    container->lock();
  // Blocks and index are both changed before the reload, which builds its key from them; in
  // between, the key would name a mixture of the old and the new place.
  part->setPsBlocks(blocks);
  part->setPsIndex(psIndex);
  reloadWidget(part);
  // Otherwise lastValue would still belong to the parameter the part was bound to before.
  part->lastValue = part->valueString();
  if (container)
    container->unlock();
}

void EditorWidgetBase::rebindPartIndex(EditorPartsMixin *part, int psIndex) {
  if (part)
    rebindPart(part, part->psBlocks(), psIndex);
}

void EditorWidgetBase::rebindParts(const QList<EditorPartsMixin *> &list,
                                   const BlockNumber &blocks) {
  // One lock covers the whole list. A suspended reload does not stop rebinding: the parts are
  // loaded directly, not through reload().
  if (container)
    container->lock();
  for (EditorPartsMixin *part : list) {
    if (!part || !part->widget())
      continue;
    part->setPsBlocks(blocks);
    reloadWidget(part);
    part->lastValue = part->valueString();
  }
  if (container)
    container->unlock();
}

// ------------------------------------------------------------------- tree

void EditorWidgetBase::addChildEditor(EditorWidgetBase *child) {
  if (!child)
    return;
  childEditors.append(child);
  // The links are set before installScreen, so whatever it runs in the child finds them. Root,
  // undo owner and synchronizer are copied as they are now: set this editor's own first, since a
  // later setPartsSynchronizer here does not reach the child.
  child->parentEditor = this;
  child->rootEditor = rootEditorWidget();
  child->undoOwner = undoOwnerWidget();
  child->synchronizer = synchronizer;
  // The unit shares the owner's container; the owner unlocks it.
  installScreen(child, ScreenInstall{container});
  // A unit without a layout has no hint (-1 x -1): it keeps a size of 0.
  const QSize hint = child->minimumSizeHint().expandedTo(QSize(0, 0));
  child->setMinimumSize(hint);
  child->resize(hint);
  // Signals are passed on from level to level, so a listener at the top hears units at any depth.
  connect(child, &EditorWidgetBase::otherEditorRequired, this,
          &EditorWidgetBase::otherEditorRequired);
  connect(child, &EditorWidgetBase::communicationErrorOccured, this,
          &EditorWidgetBase::communicationErrorOccured);
  connect(child, &EditorWidgetBase::bulkDumpDisalbedErrorOccured, this,
          &EditorWidgetBase::bulkDumpDisalbedErrorOccured);
}

void EditorWidgetBase::addDetachedChildEditor(EditorWidgetBase *child) {
  addChildEditor(child);
  if (!child)
    return;
  // The child stays in childEditors, so reloads and notifications reach it even while its window
  // is hidden.
  child->setWindowFlags(Qt::Window);
  child->hide();
}

QList<EditorWidgetBase *> EditorWidgetBase::childEditorList() const { return childEditors; }
EditorWidgetBase *EditorWidgetBase::parentEditorWidget() const { return parentEditor.data(); }

EditorWidgetBase *EditorWidgetBase::rootEditorWidget() const {
  // An editor whose root is not set or gone acts as its own root.
  EditorWidgetBase *r = rootEditor.data();
  return r ? r : const_cast<EditorWidgetBase *>(this);
}

EditorWidgetBase *EditorWidgetBase::undoOwnerWidget() const {
  EditorWidgetBase *o = undoOwner.data();
  return o ? o : const_cast<EditorWidgetBase *>(this);
}

// -------------------------------------------------------------- reloading

void EditorWidgetBase::reloadListItems() {
  // Refilling a list can make a control report an entry as chosen; the lock keeps such reports
  // from being written.
  if (container)
    container->lock();
  reloadSpecialListItems();
  // A refilled control shows the stored value again (a radio group's
  // buttons are made anew and none is checked).
  for (EditorPartsMixin *p : parts()) {
    applyValueListToPart(p);
    if (container)
      reloadWidget(p);
  }
  if (container)
    container->unlock();
  // After the unlock, as each child takes the lock for itself.
  const QList<EditorWidgetBase *> children = childEditors;
  for (EditorWidgetBase *c : children)
    if (c)
      c->reloadListItems();
  // The refill dropped whatever a screen added to the rows (icons, ...).
  emit listItemsReloaded();
}

void EditorWidgetBase::reloadFromPsData(const QString &key) {
  if (isReloadSuspended() || !container)
    return;
  container->lock();
  const QList<EditorPartsMixin *> list = parts();
  // Compares the present keys, so all controls of a composite sharing the key are shown anew, not
  // just the first.
  for (EditorPartsMixin *p : list)
    if (partKey(p->widget()) == key)
      reloadWidget(p);
  const QList<EditorWidgetBase *> children = childEditors;
  for (EditorWidgetBase *c : children)
    if (c)
      c->reloadFromPsData(key);
  container->unlock();
}

void EditorWidgetBase::reloadPartIfRegistered(EditorPartsMixin *part) {
  if (isReloadSuspended() || !container)
    return;
  container->lock();
  // Looks at this editor's own parts; those of child editors are not searched.
  if (parts().contains(part))
    reloadWidget(part);
  container->unlock();
}

// Calls are counted and must be paired. Reloads asked for meanwhile are skipped, not remembered,
// so the caller reloads after the last resumeReload if the display has to catch up.
void EditorWidgetBase::suspendReload() { ++reloadSuspendCount; }

void EditorWidgetBase::resumeReload() {
  // A resume too many is ignored and does not make the count negative.
  if (reloadSuspendCount > 0)
    --reloadSuspendCount;
}

bool EditorWidgetBase::isReloadSuspended() const { return reloadSuspendCount > 0; }

PartsSynchronizer *EditorWidgetBase::partsSynchronizer() const { return synchronizer; }
void EditorWidgetBase::setPartsSynchronizer(PartsSynchronizer *s) { synchronizer = s; }

QString EditorWidgetBase::partKey(QObject *partWidget) const {
  if (!partWidget)
    return QString();
  // Built afresh at each call, so a rebound control reads and writes its new place at once.
  const int id = int(partWidget->property(EditorPartsMixin::PropId).toUInt());
  const uint index = partWidget->property(EditorPartsMixin::PropIndex).toUInt();
  const BlockNumber blocks = partBlocks(partWidget);
  if (container)
    return container->makeKey(id, blocks, index);
  return PsDataContainer::makeCategoryKey(psCategory(), id, blocks, index);
}

EditorWidgetBase::BlockNumber EditorWidgetBase::partBlocks(QObject *partWidget) {
  BlockNumber blocks;
  if (!partWidget)
    return blocks;
  // Blocks are kept as a list of variants and cut to 16 bits: 65538 would come back as 2.
  for (const QVariant &v : partWidget->property(EditorPartsMixin::PropBlock).toList())
    blocks.append(quint16(v.toUInt() & 0xFFFFu));
  return blocks;
}

void EditorWidgetBase::applyValueListToPart(EditorPartsMixin *part) {
  if (!part)
    return;
  part->setValueTextList(
      kiv::ted::data::PsItemStringTable::names(psCategory(), int(part->psId())));
}

QString EditorWidgetBase::partValueOrFallback(EditorPartsMixin *part) {
  const QString v = part->valueFromPsData(container);
  // Tests for null, not for empty: an empty text in the set is a value and is shown, while a
  // missing one gives way to the default.
  return v.isNull() ? fallbackValue(part) : v;
}

QList<EditorPartsMixin *> EditorWidgetBase::allParts() const {
  QList<EditorPartsMixin *> all = parts();
  for (EditorWidgetBase *c : childEditors)
    all += c->allParts();
  return all;
}

QSet<EditorPartsMixin *> EditorWidgetBase::affectedParts(EditorPartsMixin *part) {
  QSet<EditorPartsMixin *> result;
  if (!part)
    return result;
  // The part and those synchronised with it, each widened by what its own editor calls related.
  // With one synchronised part, and both being composites of two controls, that makes four
  // entries; the set drops duplicates.
  QList<EditorPartsMixin *> synced{part};
  EditorWidgetBase *owner = part->ownerEditor.data();
  if (owner && owner->synchronizer)
    synced += owner->synchronizer->synchronizedParts(part);
  for (EditorPartsMixin *p : synced) {
    result.insert(p);
    if (EditorWidgetBase *o = p->ownerEditor.data())
      for (EditorPartsMixin *r : o->relatedParts(p))
        result.insert(r);
  }
  return result;
}

// -------------------------------------------------------------- value flow

void EditorWidgetBase::setPsDataValueFromPartsBase(QString value) {
  // Reloads lock the container: what parts report while they are set is dropped.
  if (!container || container->isLocked())
    return;
  // sender() is known only during a signal, so calling this slot directly changes nothing.
  auto *part = dynamic_cast<EditorPartsMixin *>(sender());
  if (!part)
    return;
  // The change and everything it sets off is one step.
  UndoStep step(this, part);
  // False means that nothing has been written yet, and the plain write below takes over.
  if (applyPartValueSynchronized(part, value, false))
    return;
  applyPsDataValue(part->widget(), value);
}

bool EditorWidgetBase::applyPartValueSynchronized(EditorPartsMixin *part, QString &value,
                                                  bool direct) {
  // While the synchronizer is busy, the changes it causes in other parts come through here too.
  // They are written as plain changes, so two synchronised parts do not keep setting each other.
  if (!synchronizer || synchronizer->isBusy())
    return false;
  // A part that reports again while its own change is applied (a range end
  // its rule steps back, a part shown anew) reports within that change: it
  // is written as a plain change, and the change copies what the part ends
  // with, once.
  static QSet<const EditorPartsMixin *> applying;
  if (applying.contains(part))
    return false;
  const QList<EditorPartsMixin *> synced = synchronizer->synchronizedParts(part);
  if (synced.isEmpty())
    return false;

  // The change of every synchronised part is the caller's one step.
  const QString before = partValueOrFallback(part);
  // The single writes must not become undo steps of their own. The previous value is read before
  // this, as it is gone after the write.
  suspendUndoBuffer();
  applying.insert(part);
  // A direct value comes in stored form and not from the control. It is written, shown, and read
  // back as the control's text, because applyPsDataValue expects that form and converts it again.
  if (direct && container) {
    --container->sendEnable;
    container->setValueForKey(value, partKey(part->widget()));
    synchronizer->beginUpdate();
    reloadWidget(part);
    synchronizer->endUpdate();
    value = part->valueString();
    ++container->sendEnable;
  }
  applyPsDataValue(part->widget(), value);
  applying.remove(part);
  // The other parts get what this part took.  A reported entry the part
  // refused (its rule kept the value it had) reaches none of them.
  const QString taken = partValueOrFallback(part);
  // A reported 90 that a rule turns back to the former 64 leaves both values equal, and nothing is
  // passed on. A direct change is passed on in any case. Both values are handed over as the
  // control shows them.
  if (direct || taken != before)
    synchronizer->propagate(part, shownValue(part, before), shownValue(part, taken));
  resumeUndoBuffer();
  return true;
}

// ------------------------------------------------------------------- undo

EditorWidgetBase *EditorWidgetBase::historyOwnerWidget() const {
  // Goes from a unit to its owner, that editor's owner and so on, until one names itself. The
  // count ends the search if the owners should form a circle.
  EditorWidgetBase *root = const_cast<EditorWidgetBase *>(this);
  // Follow the undo owners up to the editor that owns itself.
  for (int guard = 0; guard < 1000; ++guard) {
    EditorWidgetBase *next = root->undoOwnerWidget();
    if (next == root)
      break;
    root = next;
  }
  return root;
}

UndoBuffer *EditorWidgetBase::undoBuffer() {
  EditorWidgetBase *root = historyOwnerWidget();
  // The name comes from the container of the history's owner, not from this editor's, so all units
  // below it share one history per data set name.
  return undoBufferOf(root->container ? root->container->name : QString());
}

UndoBuffer *EditorWidgetBase::undoBufferOf(const QString &name) {
  EditorWidgetBase *root = historyOwnerWidget();
  // A reference into the map, so the reset below fills the entry itself. The buffer is made at
  // first use without a QObject parent, because the shared pointer owns it.
  QSharedPointer<UndoBuffer> &slot = root->undoBuffers[name];
  if (!slot) {
    slot.reset(new UndoBuffer(nullptr));
    connect(slot.data(), &UndoBuffer::appended, root, &EditorWidgetBase::undoBufferAppended);
    connect(slot.data(), &UndoBuffer::changed, root, &EditorWidgetBase::undoBufferChanged);
  }
  return slot.data();
}

void EditorWidgetBase::pushUndoItem(const UndoBufferItem &item) {
  if (UndoBuffer *b = undoBuffer())
    b->append(item);
}

// Each suspend needs its resume. Both look the buffer up by name, so the owner's container must
// not be renamed or exchanged in between, or the resume reaches another buffer.
void EditorWidgetBase::suspendUndoBuffer() {
  if (UndoBuffer *b = undoBuffer())
    b->suspend();
}

void EditorWidgetBase::resumeUndoBuffer() {
  if (UndoBuffer *b = undoBuffer())
    b->resume();
}

bool EditorWidgetBase::canUndo() {
  UndoBuffer *b = undoBuffer();
  return b && !b->isAtFirstItem();
}

bool EditorWidgetBase::canRedo() {
  UndoBuffer *b = undoBuffer();
  return b && !b->isAtLastItem();
}

QDateTime EditorWidgetBase::currentUndoItemTime() {
  UndoBuffer *b = undoBuffer();
  return b ? b->itemAt(b->currentIndex())->time : QDateTime();
}

QDateTime EditorWidgetBase::nextUndoItemTime() {
  UndoBuffer *b = undoBuffer();
  return b ? b->nextItem()->time : QDateTime();
}

void EditorWidgetBase::undoCurrentData() {
  // A drag held while Undo is pressed is a step of its own, and the one
  // undone; typing not yet taken likewise.
  settleEditing();
  // Putting a part back must not spread to its partners as a new change. The call is static, so it
  // is not tied to this editor's synchronizer.
  PartsSynchronizer::suspendSynchronization();
  if (UndoBuffer *b = undoBuffer()) {
    // A step still pending has to be in the buffer before the item to undo is taken, or an older
    // one would be undone.
    b->flushPendingItem();
    const UndoBufferItemPtr item = b->takeUndoItem();
    if (!UndoBuffer::isNull(item))
      item->apply(false);
  }
  PartsSynchronizer::resumeSynchronization();
}

void EditorWidgetBase::redoCurrentData() {
  settleEditing();
  PartsSynchronizer::suspendSynchronization();
  if (UndoBuffer *b = undoBuffer()) {
    b->flushPendingItem();
    const UndoBufferItemPtr item = b->takeRedoItem();
    // Same order as for undo; true applies the item forwards.
    if (!UndoBuffer::isNull(item))
      item->apply(true);
  }
  PartsSynchronizer::resumeSynchronization();
}

void EditorWidgetBase::clearUndoBuffer() {
  if (UndoBuffer *b = undoBuffer())
    b->clear();
}

void EditorWidgetBase::removeUndoBufferItemsAfterCurrent() {
  if (UndoBuffer *b = undoBuffer())
    b->dropRedoItems();
}

// ------------------------------------------------------------ misc slots

bool EditorWidgetBase::checkBulkDumpEnabled() {
  bool ok = false;
  // SYSTEM_BULK_SESSION_ENABLE
  const int value = kiv::ted::data::keyboardLink()->readParameter(PS::SYSTEM, 183, 0, 0,
                                                                  BlockNumber(), PS::WORK, &ok);
  // Tested first, because the value means nothing when the reading failed. The two signals let a
  // listener tell a failed link from a setting that is off.
  if (!ok) {
    emit communicationErrorOccured();
    return false;
  }
  if (value == 0) {
    emit bulkDumpDisalbedErrorOccured();
    return false;
  }
  return true;
}

bool EditorWidgetBase::canNotify(const QString &key) const {
  // The counterpart of notifyPsDataChanged: false while this editor's handler for the key is
  // running.
  return !notifyingKeys.contains(qMakePair(static_cast<const EditorWidgetBase *>(this), key));
}

void EditorWidgetBase::setDetachedWindowVisibles(bool visible) {
  // Shows or hides nothing itself; it only passes the request down the tree.
  for (EditorWidgetBase *c : childEditors)
    c->setDetachedWindowVisibles(visible);
}

void EditorWidgetBase::resetWidgetTabPosition() {}
void EditorWidgetBase::appendSynchronizerUndoBufferItem(QWidget *, bool) {}

void EditorWidgetBase::watchPointer(QWidget *control) {
  control->installEventFilter(this);
  // Without tracking, Qt sends move events only while a button is held, and applyWheelRule could
  // not see a pointer that merely moves over the control.
  control->setAttribute(Qt::WA_MouseTracking);
}

void EditorWidgetBase::followWheelRule(QWidget *control) {
  if (!control)
    return;
  // Controls live as long as their screen, so entries are never removed.
  wheelRuleControls.insert(control, false);
  watchPointer(control);
}

bool EditorWidgetBase::applyWheelRule(QWidget *control, bool *inside, QEvent *event) {
  // Keeps a control in a scrolling page from changing when the page is scrolled across it. True
  // means the event has been dealt with; the pointer events just update the flag and go on to the
  // control.
  switch (event->type()) {
  case QEvent::MouseMove:
  case QEvent::Enter:
    *inside = true;
    return false;
  case QEvent::Leave:
    *inside = false;
    return false;
  case QEvent::Wheel:
    break;
  default:
    return false;
  }
  // Once the pointer has entered or moved over the control, the wheel belongs to it and is handled
  // as usual.
  if (*inside || !control || !control->parentWidget())
    return false;
  bool inScrollArea = false;
  for (QWidget *a = control->parentWidget(); a; a = a->parentWidget())
    if (qobject_cast<QScrollArea *>(a)) {
      inScrollArea = true;
      break;
    }
  if (!inScrollArea)
    return false;
  // The control keeps its value and the page's scroll area scrolls.  A
  // sent wheel event is delivered to its receiver only, so it is offered
  // up the parents until one takes it.
  for (QWidget *up = control->parentWidget(); up; up = up->parentWidget()) {
    // Cleared before each offer, so that isAccepted() tells what this parent did and not one
    // before it.
    event->setAccepted(false);
    QCoreApplication::sendEvent(up, event);
    if (event->isAccepted() || up->isWindow())
      break;
  }
  // Also true if no parent took the event: the control keeps its value in any case.
  return true;
}

bool EditorWidgetBase::eventFilter(QObject *watched, QEvent *event) {
  // Parts carry the pointer flag themselves; for other watched controls it lives in
  // wheelRuleControls, where the rule changes it in place.
  if (auto *part = dynamic_cast<EditorPartsMixin *>(watched)) {
    if (applyWheelRule(part->widget(), &part->pointerInside, event))
      return true;
  } else {
    const auto plain = wheelRuleControls.find(watched);
    if (plain != wheelRuleControls.end() &&
        applyWheelRule(qobject_cast<QWidget *>(watched), &plain.value(), event))
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

void EditorWidgetBase::closeEvent(QCloseEvent *event) {
  // The base handler runs first, so the signal carries its decision; closed(false) means the
  // window stays open.
  QWidget::closeEvent(event);
  emit closed(event->isAccepted());
}

bool EditorWidgetBase::receivesByBulkDump() const { return false; }

void EditorWidgetBase::receiveFromKeyboard() {
  if (!container)
    return;
  kiv::ted::data::receiveAllParameters(container, PS::WORK, container->dataNumber);
  // While reloading is suspended, the received data is in the container but the controls still
  // show the old values.
  reload();
}

} // namespace gui
} // namespace ted
} // namespace kiv
