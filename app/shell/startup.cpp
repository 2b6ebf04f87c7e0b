#include "app/shell/startup.h"

#include "app/shell/mainwindow.h"
#include "lb/source/etc/multiplerundetector.h"
#include "lb/source/gui/messagedialog.h"

#include <QApplication>

namespace kiv {
namespace lorb {
namespace gui {

int runProgram(QApplication &app, const StartupHooks &hooks) {
  QApplication::setWheelScrollLines(1);
  MessageDialog::createInstance();
  MessageDialog::setEnabled(true);

  etc::MultipleRunDetector detector;
  if (detector.multipleRun) {
    // Shown at once on this thread; returns when the user closes the box.
    MessageDialog::instance()->show(MessageDialog::AlreadyRunning, QVariant());
    return -1;
  }

  // Messages stay off while the main window is built; its constructor
  // switches them on as its last step.
  MessageDialog::setEnabled(false);
  MainWindow window;
  if (hooks.beforeShow)
    hooks.beforeShow(window);
  window.show();
  return app.exec();
}

} // namespace gui
} // namespace lorb
} // namespace kiv
