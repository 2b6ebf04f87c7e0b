#include <QApplication>

// Entry point of the program. The main window is built by the shell; until
// it exists the program starts its application object and quits cleanly.
int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ORNAK Velmora for QP-N"));
  return 0;
}
