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
class PartsSyncController;

class PartsSynchronizer : public QObject {
  Q_OBJECT
public:
  enum Mode { Absolute = 0, Relative = 1 };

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

  void addSyncGroup(const QList<EditorPartsMixin *> &parts, const QString &group, bool merge);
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
  QList<PartsSyncController *> controllers;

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
