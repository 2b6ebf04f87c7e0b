// Pictures of every page of the main window as the program starts it, to
// check that a change to how the window is built leaves what it shows alone.
//
//   bench_startup_pages shoot <folder> [kind]  write one PNG per page and tab
//   bench_startup_pages compare <old> <new>    count differing pixels per PNG
//
// "shoot" runs the program's own start-up (offscreen unless QT_QPA_PLATFORM
// is set) with a fresh settings folder, then walks the main window's pages
// and, on the user tone page, the kind selection and every tab of the three
// kinds, each grabbed whole (the scrolled content at its full size too).
// With a kind (0 melody, 1 drum, 2 Tessel Layer) the start finds an edit
// state of that kind, so the user tone page starts in its editor.
// "compare" exits with 1 when any picture differs or is missing.
#include "app/shell/mainwindow.h"
#include "app/shell/startup.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

using kiv::ted::gui::ToneEditorWidgetForPublish;

int compare(const QString &oldDir, const QString &newDir) {
  const QStringList names = QDir(oldDir).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
  int bad = 0;
  for (const QString &name : names) {
    const QImage a = QImage(QDir(oldDir).filePath(name)).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(QDir(newDir).filePath(name)).convertToFormat(QImage::Format_ARGB32);
    if (b.isNull()) {
      std::printf("%-40s missing\n", qPrintable(name));
      ++bad;
      continue;
    }
    if (a.size() != b.size()) {
      std::printf("%-40s size %dx%d -> %dx%d\n", qPrintable(name), a.width(), a.height(), b.width(),
                  b.height());
      ++bad;
      continue;
    }
    long long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
      const QRgb *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
      const QRgb *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
      for (int x = 0; x < a.width(); ++x)
        differing += pa[x] != pb[x];
    }
    std::printf("%-40s %dx%d  %lld pixels differ\n", qPrintable(name), a.width(), a.height(), differing);
    bad += differing != 0;
  }
  std::printf("%d pictures, %d differ\n", int(names.size()), bad);
  return bad == 0 && !names.isEmpty() ? 0 : 1;
}

class Shooter {
public:
  Shooter(kiv::lorb::gui::MainWindow &window, const QString &folder)
      : window(window), folder(folder) {}

  void run() {
    save(QStringLiteral("00-window"), window.grab());
    QStackedWidget *stack = window.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QWidget *start = stack->currentWidget();
    for (int i = 0; i < stack->count(); ++i) {
      stack->setCurrentIndex(i);
      settle();
      save(QStringLiteral("01-page-%1").arg(stack->widget(i)->objectName()), window.grab());
    }
    stack->setCurrentWidget(start);
    settle();

    auto *page = window.findChild<ToneEditorWidgetForPublish *>();
    save(QStringLiteral("02-tone-selection"), window.grab());
    ToneEditorWidgetForPublish::setAsker(
        [](QWidget *, const QString &) { return QMessageBox::Yes; });
    const char *kinds[] = {"melodyRadioButton", "drumRadioButton", "tesselLayerRadioButton"};
    for (int kind = 0; kind < 3; ++kind) {
      click(page, kinds[kind]);
      click(page, "timberSelectOKPushButton");
      auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
      for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        settle();
        const QString base = QStringLiteral("03-tone-kind%1-tab%2").arg(kind).arg(t);
        save(base, window.grab());
        if (auto *area = tabs->widget(t)->findChild<QScrollArea *>())
          save(base + QStringLiteral("-content"), area->widget()->grab());
      }
      tabs->setCurrentIndex(0);
      click(page, "createNewToneButton");
      settle();
    }
  }

private:
  static void settle() {
    for (int i = 0; i < 3; ++i)
      QApplication::processEvents();
  }

  static void click(QWidget *page, const char *name) {
    if (auto *b = page->findChild<QAbstractButton *>(QString::fromLatin1(name)))
      b->click();
    settle();
  }

  void save(const QString &name, const QPixmap &pixmap) {
    pixmap.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    std::printf("%s\n", qPrintable(name));
  }

  kiv::lorb::gui::MainWindow &window;
  QString folder;
};

} // namespace

int main(int argc, char *argv[]) {
  if (argc == 4 && qstrcmp(argv[1], "compare") == 0) {
    QCoreApplication app(argc, argv);
    return compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (argc < 3 || argc > 4 || qstrcmp(argv[1], "shoot") != 0) {
    std::fprintf(stderr, "usage: %s shoot <folder> [kind] | compare <old> <new>\n", argv[0]);
    return 2;
  }
  // A fresh user: settings, edit state and the single-instance lock of its own
  // (in test mode the settings live under ~/.qttest).
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 4) {
    QSettings state(home.filePath(QStringLiteral(".qttest/config/ORNAK/ULT/VelmoraQPN/last_edit_status.ini")),
                    QSettings::IniFormat);
    state.setValue(QStringLiteral("version"), QStringLiteral("1.1.0.0"));
    state.setValue(QStringLiteral("timbreType"), QString::fromLatin1(argv[3]).toInt());
  }
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  const QString folder = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(folder);
  kiv::lorb::gui::StartupHooks hooks;
  hooks.beforeShow = [&folder](kiv::lorb::gui::MainWindow &window) {
    QTimer::singleShot(0, &window, [&window, &folder] {
      Shooter(window, folder).run();
      window.close();
    });
  };
  return kiv::lorb::gui::runProgram(app, hooks) == 0 ? 0 : 1;
}
