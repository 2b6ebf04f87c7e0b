/*
 * Gives the settings a callback that looks up the primary screen at each call and yields a null
 * rectangle without one.
 */
#include "lb/source/gui/guihooks.h"

#include "lb/source/etc/settings.h"

#include <QGuiApplication>
#include <QScreen>

namespace kiv {
namespace lorb {
namespace gui {

void installGuiHooks() {
  etc::Settings::setScreenAreaProvider([]() -> QRect {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
  });
}

} // namespace gui
} // namespace lorb
} // namespace kiv
