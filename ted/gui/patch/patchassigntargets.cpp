/*
 * Returns a controller to rest on the zones that use it once its target has changed, and supplies
 * a fixed list of part item ids.
 */
#include "ted/gui/patch/patchassigntargets.h"

#include "lb/source/data/keyboardinfo.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kiv {
namespace ted {
namespace gui {

void resetControllerForNewTarget(EditorWidgetBase *editor, EditorPartsMixin *part,
                                 quint16 enableItemId) {
  if (!editor || !part || !editor->psDataContainer())
    return;
  auto *container = editor->psDataContainer();
  const QString key = container->makeKey(int(part->psId()), part->psBlocks(), part->psIndex());
  // Stored targets lie one above the controller number: 65 means controller 64, and 0 becomes -1,
  // which the next test rejects.
  const int cc = container->intValueForKey(key) - 1;
  if (cc != 1 && cc != 11 && cc != 64 && cc != 66 && cc != 67)
    return;
  auto *comm = kiv::ted::comm::KeyboardCommunicatorTed::instance();
  for (int zone = 0; zone < 4; ++zone) {
    bool ok = false;
    const int on = comm->readParameter(2, enableItemId, 0, 0,
                                       kiv::lorb::sysex::BlockNumber{quint16(zone)}, 3, &ok);
    if (!ok)
      return;
    if (on == 1)
      comm->resetController(zone, cc);
  }
}

QList<int> mixerPartItemIds() {
  static QMutex mutex;
  static std::atomic<bool> built{false};
  static QList<int> ids;
  if (!built.load()) {
    QMutexLocker lock(&mutex);
    // The second test, under the lock, keeps two first callers from both appending. The flag is
    // set only after the list is full, so a caller that skips the lock sees it complete.
    if (!built.load()) {
      ids << 234 << 236 << 229 << 230 << 232 << 233;
      built.store(true);
    }
  }
  return ids;
}

} // namespace gui
} // namespace ted
} // namespace kiv
