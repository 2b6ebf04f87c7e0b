/*
 * Starts the Qt application; runProgram's result becomes the exit code.
 */
#include "app/shell/startup.h"

#include <QApplication>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  return kiv::lorb::gui::runProgram(app);
}
