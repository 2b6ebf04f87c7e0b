#pragma once
// The one sequence that installs an editor screen (or a unit of one) over
// its container.  The developer editor form, the parameter-editor shell,
// addChildEditor and the tests' screen host all run it, so a screen is set
// up the same way wherever it is shown:
//
//   1. the host's style sheet (before any part is built),
//   2. setPsDataContainer (the container is still locked: a new container
//      is locked from birth, a unit shares its owner's),
//   3. the screen's local keys handed to the container (when asked),
//   4. reloadListItems (value lists, reloadSpecialListItems),
//   5. setupParts (binding rows, units),
//   6. the container unlocked (when asked).
//
// So whatever the controls report while they are built and bound writes
// nothing.

#include <QString>

namespace kiv {
namespace ted {
namespace data {
class PsDataContainer;
}
namespace gui {

class EditorWidgetBase;

struct ScreenInstall {
  explicit ScreenInstall(kiv::ted::data::PsDataContainer *c) : container(c) {}

  // The container the screen edits: a host's new one (locked) or the
  // owner's for a unit.
  kiv::ted::data::PsDataContainer *container;
  // The host's style sheet (setHostStyleSheet); empty: none is set.
  QString styleSheet;
  // The container keeps the screen's local keys (localKeys) out of the
  // images it codes.
  bool takeLocalKeys = false;
  // Unlock the container once the parts are bound.  False where the owner
  // of the container unlocks it (a unit's owner; the editor form, after
  // its list is read).
  bool unlock = false;
};

void installScreen(EditorWidgetBase *screen, const ScreenInstall &install);

} // namespace gui
} // namespace ted
} // namespace kiv
