// The least Qt Widgets program, measured the same way: a main window with
// one label, shown, then closed.
#include "shownprobe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QLabel(QStringLiteral("Hello")));
  window.resize(702, 504);
  new ShownProbe(&window);
  window.show();
  return app.exec();
}
