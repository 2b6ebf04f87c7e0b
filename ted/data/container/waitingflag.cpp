#include "ted/data/container/waitingflag.h"

#include "lb/source/gui/waitingnotifierwindow.h"

namespace kiv {
namespace ted {
namespace data {

bool isPleaseWaitShown() {
  return kiv::lorb::gui::WaitingNotifierWindow::isShowing();
}

} // namespace data
} // namespace ted
} // namespace kiv
