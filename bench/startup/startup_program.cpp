// The program's own start-up, as main() runs it, with a probe that reports
// when the main window is first shown.  Settings and data go to the test
// locations, so a run never touches the user's own.
#include "app/shell/mainwindow.h"
#include "app/shell/startup.h"
#include "shownprobe.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  kiv::lorb::gui::StartupHooks hooks;
  hooks.beforeShow = [](kiv::lorb::gui::MainWindow &window) { new ShownProbe(&window); };
  return kiv::lorb::gui::runProgram(app, hooks) == 0 ? 0 : 1;
}
