#pragma once
// Part synchronisers: named groups of parts that edit the same items in
// different blocks.  While a group is switched on, a user's change of one of
// its parts is copied to the same item (the key without blocks) in every
// part of the switched-on groups: absolutely (the same text) or relatively
// (the same number of steps).  Each group has a sync button that switches
// it; the button's context menu switches all groups and chooses the mode.

#include "widgets/switchbuttons.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QMultiHash>
#include <QObject>
#include <QString>

namespace kiv {
namespace ted {
namespace data {
class PsDataContainer;
}
namespace gui {

class EditorPartsMixin;
class EditorWidgetBase;
class PartsSyncController;

// The sync controllers of a synchroniser.  A controller registers itself
// when it is made; code that appends it again (as screens do after creating
// a button) changes nothing, so "Sync All" switches each group once.
class SyncControllerList : public QList<PartsSyncController *> {
public:
  void append(PartsSyncController *controller) {
    if (controller && !contains(controller))
      QList<PartsSyncController *>::append(controller);
  }
  void push_back(PartsSyncController *controller) { append(controller); }
  SyncControllerList &operator<<(PartsSyncController *controller) {
    append(controller);
    return *this;
  }
  SyncControllerList &operator+=(PartsSyncController *controller) { return *this << controller; }
};

class PartsSynchronizer : public QObject {
  Q_OBJECT
public:
  enum Mode { Absolute = 0, Relative = 1 };
  // How addSyncGroup treats a group of that name that exists: Replace
  // builds the group anew, Extend adds the parts to it.  (Screens that pass
  // a flag "extend" map true to Extend; those whose flag means "replace"
  // map true to Replace.)
  enum GroupMode { Replace = 0, Extend = 1 };

  explicit PartsSynchronizer(kiv::ted::data::PsDataContainer *container,
                             QObject *parent = nullptr);

  // Whether a change of `origin` must not reach `target`.  Screens override
  // the one their own code names; the base answers false through the chain
  // excludesTarget -> skipsTarget -> groupKey.
  virtual bool excludesTarget(EditorPartsMixin *origin, EditorPartsMixin *target) const;
  virtual bool skipsTarget(EditorPartsMixin *origin, EditorPartsMixin *target) const;
  virtual bool groupKey(EditorPartsMixin *origin, EditorPartsMixin *target) const;
  // The key's text after its first "|" (the whole key without one).
  virtual QString keyWithoutBlocks(const QString &key) const;

  // Files the parts under their keys without blocks as the group `group`;
  // the group's state becomes off.
  void addSyncGroup(const QList<EditorPartsMixin *> &parts, const QString &group,
                    GroupMode mode = Replace);
  // Registers a sync button's controller (idempotent, like controllers.append).
  void addController(PartsSyncController *controller) { controllers.append(controller); }
  QList<EditorPartsMixin *> synchronizedParts(EditorPartsMixin *part) const;
  void propagate(EditorPartsMixin *origin, const QString &previousText, const QString &newText);
  void setGroupState(const QString &group, bool on);
  bool groupState(const QString &group) const { return groupStates.value(group, false); }
  QStringList groupNames() const { return groups.keys(); }

  void beginUpdate();
  void endUpdate();
  bool isIdle() const { return updateCount == 0; }
  bool isBusy() const { return busy; }
  int mode() const { return m_mode; }
  void setMode(int mode) { m_mode = mode; }

  static void suspendSynchronization();
  static void resumeSynchronization();
  static bool isSynchronizationActive();

  kiv::ted::data::PsDataContainer *container;
  QHash<QString, QMultiHash<QString, EditorPartsMixin *>> groups;
  QHash<EditorPartsMixin *, QString> partGroups;
  QHash<QString, bool> groupStates;
  bool busy = false;
  int updateCount = 0;
  // The sync buttons of this synchroniser in creation order (a controller
  // adds itself when it is constructed and leaves when it is destroyed).
  SyncControllerList controllers;

private:
  int m_mode = Absolute;
};

// The synchroniser side of a sync button.
class PartsSyncController {
public:
  PartsSyncController(PartsSynchronizer *synchronizer, const QString &groupName);
  virtual ~PartsSyncController();

  virtual void applyState(bool on);
  virtual void updateAppearance();

  void switchGroup(bool on);
  void setSyncMode(int mode);
  void switchAllGroups(bool on);

  QPointer<PartsSynchronizer> synchronizer;
  QString groupName;
  bool applyGuard = false;
  bool appearanceGuard = false;
};

// The small "S" button of a group.
class PartsSyncButton : public kiv::IlluminatedSwitchButton, public PartsSyncController {
  Q_OBJECT
public:
  PartsSyncButton(PartsSynchronizer *synchronizer, const QString &group,
                  QWidget *parent = nullptr);

  void applyState(bool on) override;
  void updateAppearance() override;

  // Lamp and text colours of a mode (0 absolute, 1 relative).
  static QColor litColorOfMode(int mode);
  static QColor unlitColorOfMode(int mode);
  static QColor textColorOfMode(int mode, bool on);

  // The context menu as it would be shown (for the screen's own use).
  QMenu *createContextMenu();

protected:
  bool event(QEvent *event) override;

private slots:
  void setSyncState(bool on);
  void showContextMenu(QPoint pos);
  void syncAllOn();
  void syncAllOff();
  void setAbsoluteMode();
  void setRelativeMode();

private:
  bool paletteGuard = false;
};

// The sync button of a unit whose parts form one group: made on the
// synchroniser with the group's name, registered as its controller, laid
// into `place` (which has a layout) and the unit's registered parts filed
// as the group.  Null, and nothing made, without a synchroniser.
PartsSyncButton *addUnitSyncButton(PartsSynchronizer *synchronizer, const QString &group,
                                   EditorWidgetBase *unit, QWidget *place,
                                   PartsSynchronizer::GroupMode mode);

// Raises the process-wide synchronisation suspension for its lifetime.
class SynchronizationSuspension {
public:
  SynchronizationSuspension() { PartsSynchronizer::suspendSynchronization(); }
  ~SynchronizationSuspension() { PartsSynchronizer::resumeSynchronization(); }
  SynchronizationSuspension(const SynchronizationSuspension &) = delete;
  SynchronizationSuspension &operator=(const SynchronizationSuspension &) = delete;
};

} // namespace gui
} // namespace ted
} // namespace kiv
