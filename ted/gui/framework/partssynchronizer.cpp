/*
 * Copies a changed value from one part to the parts filed under the same stripped key, and runs
 * the buttons that turn this on. addSyncGroup files parts by key; propagate then takes the
 * origin's old and new text, asks synchronizedParts for the matches and writes to each. A button
 * passes its state to the synchroniser through switchGroup, and the mode is held once per
 * synchroniser, so its buttons share it. Copying also depends on a process-wide suspension count
 * and a per-synchroniser update count, both of which must be zero.
 */
#include "ted/gui/framework/partssynchronizer.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QEvent>
#include <QFont>
#include <QLayout>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <memory>

namespace kiv {
namespace ted {
namespace gui {

namespace {
// A function-local static is built on first use, so the lock works even when called during static
// initialisation elsewhere.
QRecursiveMutex &suspensionMutex() {
  static QRecursiveMutex mutex;
  return mutex;
}
// Shared by all synchronisers and touched only under suspensionMutex(). It is a count, not a flag,
// so nested suspensions end only with the outermost resume.
int g_suspensionCount = 0;
} // namespace

// ----------------------------------------------------------- synchroniser

PartsSynchronizer::PartsSynchronizer(kiv::ted::data::PsDataContainer *c, QObject *parent)
    : QObject(parent), container(c) {}

bool PartsSynchronizer::excludesTarget(EditorPartsMixin *origin,
                                       EditorPartsMixin *target) const {
  return skipsTarget(origin, target);
}

bool PartsSynchronizer::skipsTarget(EditorPartsMixin *origin, EditorPartsMixin *target) const {
  return groupKey(origin, target);
}

bool PartsSynchronizer::groupKey(EditorPartsMixin *, EditorPartsMixin *) const { return false; }

// Only the first bar splits the key: "A|B|C" gives "B|C", and "A" stays "A". Filing and lookup
// must both use this function, or parts would not be found under their keys.
QString PartsSynchronizer::keyWithoutBlocks(const QString &key) const {
  const int bar = key.indexOf(QLatin1Char('|'));
  return bar < 0 ? key : key.mid(bar + 1);
}

// Either mode leaves the group switched off, even if Extend adds to one that was on. Null parts
// are skipped, and a part listed twice is stored once per key, so it is not written twice for one
// change. Extending an unknown group starts from an empty hash.
void PartsSynchronizer::addSyncGroup(const QList<EditorPartsMixin *> &parts,
                                     const QString &group, GroupMode mode) {
  QMultiHash<QString, EditorPartsMixin *> hash;
  if (mode == Extend) {
    hash = groups.value(group);
  } else {
    // The parts of the replaced group no longer belong to it.
    for (EditorPartsMixin *old : groups.value(group))
      if (partGroups.value(old) == group)
        partGroups.remove(old);
  }
  for (EditorPartsMixin *part : parts) {
    if (!part)
      continue;
    partGroups.insert(part, group);
    const QString key = keyWithoutBlocks(part->keyDescription(container));
    if (!hash.contains(key, part))
      hash.insert(key, part);
  }
  groups.insert(group, hash);
  groupStates.insert(group, false);
}

// The part's own group must be on, but the matches come from every group that is on, not just its
// own. The result includes the part itself, which propagate skips. It is empty for a null or
// unfiled part, during an update or while suspended.
QList<EditorPartsMixin *> PartsSynchronizer::synchronizedParts(EditorPartsMixin *part) const {
  QList<EditorPartsMixin *> result;
  if (!isSynchronizationActive() || updateCount > 0 || !part)
    return result;
  auto own = partGroups.constFind(part);
  if (own == partGroups.constEnd() || !groupStates.value(own.value(), false))
    return result;
  const QString stripped = keyWithoutBlocks(part->keyDescription(container));
  for (auto g = groups.constBegin(); g != groups.constEnd(); ++g) {
    if (!groupStates.value(g.key(), false))
      continue;
    // values() of a multi-hash lists the latest insert first; keep
    // registration order.
    QList<EditorPartsMixin *> inGroup = g.value().values(stripped);
    std::reverse(inGroup.begin(), inGroup.end());
    result += inGroup;
  }
  return result;
}

// The origin already holds the new text when its distance is taken, so the previous text has to be
// passed in.
void PartsSynchronizer::propagate(EditorPartsMixin *origin, const QString &previousText,
                                  const QString &newText) {
  if (busy || (container && container->isLocked()) || !origin)
    return;
  // Writing a target may report a change that leads back here; the flag makes that nested call
  // return at once, so a change is not passed round in a circle. The destructor of Clear lowers it
  // on every way out, including an exception not caught below.
  busy = true;
  struct Clear {
    bool &flag;
    ~Clear() { flag = false; }
  } clear{busy};
  // The distance is measured once, on the origin, and each target steps from its own value. If the
  // origin's distance is 3, a target at 20 with plain unit steps goes to 23, whatever the origin's
  // value.
  int steps = 0;
  if (m_mode == Relative)
    steps = origin->valueDistance(previousText, newText);
  const QList<EditorPartsMixin *> targets = synchronizedParts(origin);
  for (EditorPartsMixin *target : targets) {
    if (target == origin || excludesTarget(origin, target))
      continue;
    try {
      if (m_mode == Absolute)
        target->setValueFromString(newText);
      else if (m_mode == Relative)
        target->setValueFromString(target->steppedValue(target->valueString(), steps));
    } catch (const QString &) {
      // A target that cannot take the value keeps its own.
    }
  }
}

// An unfiled name is ignored, so a group must go through addSyncGroup before its switch has any
// effect.
void PartsSynchronizer::setGroupState(const QString &group, bool on) {
  if (groupStates.contains(group))
    groupStates.insert(group, on);
}

void PartsSynchronizer::beginUpdate() { ++updateCount; }

// An unmatched call leaves the count at zero; a negative count would make isIdle() false.
void PartsSynchronizer::endUpdate() {
  if (updateCount > 0)
    --updateCount;
}

void PartsSynchronizer::suspendSynchronization() {
  QMutexLocker lock(&suspensionMutex());
  ++g_suspensionCount;
}

void PartsSynchronizer::resumeSynchronization() {
  QMutexLocker lock(&suspensionMutex());
  if (g_suspensionCount > 0)
    --g_suspensionCount;
}

bool PartsSynchronizer::isSynchronizationActive() {
  QMutexLocker lock(&suspensionMutex());
  return g_suspensionCount == 0;
}

// ------------------------------------------------------------- controller

PartsSyncController::PartsSyncController(PartsSynchronizer *s, const QString &g)
    : synchronizer(s), groupName(g) {
  // A controller registers itself, once, in creation order.
  if (synchronizer)
    synchronizer->controllers.append(this);
}

// The synchroniser may be destroyed first; the QPointer is then null and there is no list to
// leave.
PartsSyncController::~PartsSyncController() {
  if (synchronizer)
    synchronizer->controllers.removeAll(this);
}

void PartsSyncController::applyState(bool) {}
void PartsSyncController::updateAppearance() {}

// The group's state is stored before the guard is tested. For a button, applyState sets the lamp,
// whose stateChanged signal leads back here; the guard ends that second round after it has stored
// the same state again.
void PartsSyncController::switchGroup(bool on) {
  if (synchronizer)
    synchronizer->setGroupState(groupName, on);
  if (applyGuard)
    return;
  applyGuard = true;
  applyState(on);
  applyGuard = false;
}

// The mode belongs to the synchroniser, so every registered controller is refreshed, not only the
// one whose menu was used.
void PartsSyncController::setSyncMode(int mode) {
  if (!synchronizer)
    return;
  synchronizer->setMode(mode);
  const QList<PartsSyncController *> all = synchronizer->controllers;
  for (PartsSyncController *c : all) {
    if (c->appearanceGuard)
      continue;
    c->appearanceGuard = true;
    c->updateAppearance();
    c->appearanceGuard = false;
  }
}

void PartsSyncController::switchAllGroups(bool on) {
  if (!synchronizer)
    return;
  // The loop walks a copy, so a controller registered while groups are being switched is not
  // visited in this round.
  const QList<PartsSyncController *> all = synchronizer->controllers;
  for (PartsSyncController *c : all)
    c->switchGroup(on);
}

// ----------------------------------------------------------------- button

QColor PartsSyncButton::litColorOfMode(int mode) {
  return mode == PartsSynchronizer::Relative ? QColor(255, 16, 16) : QColor(0, 224, 0);
}

QColor PartsSyncButton::unlitColorOfMode(int mode) {
  return mode == PartsSynchronizer::Relative ? QColor(112, 48, 48) : QColor(80, 112, 16);
}

QColor PartsSyncButton::textColorOfMode(int mode, bool on) {
  if (!on)
    return QColor(204, 204, 204);
  return mode == PartsSynchronizer::Relative ? QColor(255, 224, 224) : QColor(255, 255, 255);
}

PartsSyncButton::PartsSyncButton(PartsSynchronizer *s, const QString &group, QWidget *parent)
    : kiv::IlluminatedSwitchButton(parent), PartsSyncController(s, group) {
  setUseStyleSheet(false);
  QFont f = font();
  f.setWeight(75);
  setFont(f);
  setText(QStringLiteral("S"));
  setMaximumSize(16, 16);
  setContextMenuPolicy(Qt::CustomContextMenu);
  // Set before the signals are connected; within this constructor the call resolves to this
  // class's own version.
  updateAppearance();
  connect(this, qOverload<bool>(&IlluminatedSwitchButton::stateChanged), this,
          &PartsSyncButton::setSyncState);
  connect(this, &QWidget::customContextMenuRequested, this, &PartsSyncButton::showContextMenu);
}

void PartsSyncButton::applyState(bool on) { setState(on); }

// Sets only the two lamp colours; the text colour follows in event(). Without a synchroniser the
// mode counts as 0, absolute.
void PartsSyncButton::updateAppearance() {
  const int mode = synchronizer ? synchronizer->mode() : 0;
  if (mode != PartsSynchronizer::Absolute && mode != PartsSynchronizer::Relative)
    return;
  setLitColor(litColorOfMode(mode));
  setUnlitColor(unlitColorOfMode(mode));
}

// setPalette raises another PaletteChange, which paletteGuard keeps from starting the recolouring
// again. The event still goes on to the base class in every case.
bool PartsSyncButton::event(QEvent *e) {
  if (e->type() == QEvent::PaletteChange && !paletteGuard) {
    paletteGuard = true;
    updateAppearance();
    const int mode = synchronizer ? synchronizer->mode() : 0;
    if (mode == PartsSynchronizer::Absolute || mode == PartsSynchronizer::Relative) {
      QPalette p = palette();
      p.setBrush(QPalette::All, QPalette::ButtonText,
                 QBrush(textColorOfMode(mode, state())));
      setPalette(p);
    }
    paletteGuard = false;
  }
  return kiv::IlluminatedSwitchButton::event(e);
}

void PartsSyncButton::setSyncState(bool on) { switchGroup(on); }
void PartsSyncButton::syncAllOn() { switchAllGroups(true); }
void PartsSyncButton::syncAllOff() { switchAllGroups(false); }
void PartsSyncButton::setAbsoluteMode() { setSyncMode(PartsSynchronizer::Absolute); }
void PartsSyncButton::setRelativeMode() { setSyncMode(PartsSynchronizer::Relative); }

// Built anew for each showing, so the check marks match the mode at that moment. The menu is a
// child of the button, and a caller that wants it gone sooner must delete it.
QMenu *PartsSyncButton::createContextMenu() {
  auto *menu = new QMenu(this);
  menu->addAction(QStringLiteral("Sync All On"), this, &PartsSyncButton::syncAllOn);
  menu->addAction(QStringLiteral("Sync All Off"), this, &PartsSyncButton::syncAllOff);
  menu->addSeparator();
  const int mode = synchronizer ? synchronizer->mode() : 0;
  QAction *absolute =
      menu->addAction(QStringLiteral("Absolute Mode"), this, &PartsSyncButton::setAbsoluteMode);
  absolute->setCheckable(true);
  absolute->setChecked(mode == PartsSynchronizer::Absolute);
  QAction *relative =
      menu->addAction(QStringLiteral("Relative Mode"), this, &PartsSyncButton::setRelativeMode);
  relative->setCheckable(true);
  relative->setChecked(mode == PartsSynchronizer::Relative);
  return menu;
}

// exec() blocks until the menu closes, so the chosen action has run before the pointer deletes the
// menu.
void PartsSyncButton::showContextMenu(QPoint pos) {
  std::unique_ptr<QMenu> menu(createContextMenu());
  menu->exec(mapToGlobal(pos));
}

// The button is a child of the unit until a layout on `place` takes it over; without such a layout
// it stays unplaced but still works the group. Its constructor has already registered it, so
// addController adds nothing new. The group is filed last and starts off.
PartsSyncButton *addUnitSyncButton(PartsSynchronizer *synchronizer, const QString &group,
                                   EditorWidgetBase *unit, QWidget *place,
                                   PartsSynchronizer::GroupMode mode) {
  if (!synchronizer || !unit)
    return nullptr;
  auto *button = new PartsSyncButton(synchronizer, group, unit);
  synchronizer->addController(button);
  if (place && place->layout())
    place->layout()->addWidget(button);
  synchronizer->addSyncGroup(unit->parts(), group, mode);
  return button;
}

} // namespace gui
} // namespace ted
} // namespace kiv
