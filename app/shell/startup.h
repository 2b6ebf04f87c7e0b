#pragma once

#include <functional>

class QApplication;

namespace kiv {
namespace lorb {
namespace gui {

class MainWindow;

// Calls into the start-up that a benchmark or a check may make: beforeShow
// runs after the main window is built and before it is shown.
struct StartupHooks {
  std::function<void(MainWindow &)> beforeShow;
};

// The program after its application object exists: the single-instance
// check, the main window, the event loop and the teardown in a fixed order
// (window, then the single-instance guard; the application object, which
// owns the keyboard communicator, ends with the caller).  Returns -1 when
// another instance runs, else the event loop's result.
int runProgram(QApplication &app, const StartupHooks &hooks = {});

} // namespace gui
} // namespace lorb
} // namespace kiv
