#pragma once

#include <functional>

class QApplication;
class QStringList;

namespace kiv {
namespace lorb {
namespace gui {

class MainWindow;

// Calls into the start-up that a benchmark or a check may make: beforeShow
// runs after the main window is built and before it is shown.
struct StartupHooks {
  std::function<void(MainWindow &)> beforeShow;
};

// The program after its application object exists, on the application's
// arguments: runProgram(app, app.arguments(), hooks).
int runProgram(QApplication &app, const StartupHooks &hooks = {});

// The program on the given command line (argument 0 is the program).
//
// Without options: the single-instance check, the main window, the event
// loop and the teardown in a fixed order (window, then the single-instance
// guard; the application object, which owns the keyboard communicator, ends
// with the caller).  Returns -1 when another instance runs, else the event
// loop's result.
//
// "--editor NAME" (or "--editor=NAME"; NAME is a category's upper-case name
// such as TONE, letter case ignored) opens that developer editor form instead
// of the main window, on the developer's tone-editor settings, and runs until
// it is closed.  "--editor" alone prints the names and returns 0; a name
// without a form is reported on the error output with the names, and 2 is
// returned.  Other arguments are ignored.
int runProgram(QApplication &app, const QStringList &arguments, const StartupHooks &hooks = {});

} // namespace gui
} // namespace lorb
} // namespace kiv
