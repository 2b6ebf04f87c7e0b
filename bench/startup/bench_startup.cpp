// Start-up time: from starting the process to its main window shown, for the
// program and for a minimal Qt Widgets program, measured the same way in the
// same run.  Both are started alternately; each reports the moment its
// window is first painted (shownprobe.h) and closes it.
//
//   bench_startup [runs]      (default 10; offscreen unless QT_QPA_PLATFORM is set)
#include "shownprobe.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds from start to shown, or a negative number on failure.
double measure(const QString &program, const QProcessEnvironment &env) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  const long long start = monotonicNanoseconds();
  process.start(program, QStringList());
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return -1;
  }
  const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
  for (const QByteArray &line : lines)
    if (line.startsWith("shown "))
      return (line.mid(6).toLongLong() - start) / 1e6;
  return -1;
}

struct Figures {
  double median = 0, min = 0, max = 0;
};

Figures figures(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  Figures f;
  if (values.empty())
    return f;
  f.min = values.front();
  f.max = values.back();
  f.median = values[values.size() / 2];
  return f;
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
  const QString dir = QCoreApplication::applicationDirPath();
  const QString program = dir + QStringLiteral("/bench_startup_program");
  const QString minimal = dir + QStringLiteral("/bench_startup_minimal");

  QTemporaryDir home; // a fresh user: settings and runtime folders of its own
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

  // One unmeasured start of each warms the file cache.
  measure(program, env);
  measure(minimal, env);
  std::vector<double> ours, base;
  for (int i = 0; i < runs; ++i) {
    const double a = measure(program, env);
    const double b = measure(minimal, env);
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "a program did not report its window\n");
      return 1;
    }
    ours.push_back(a);
    base.push_back(b);
  }
  const Figures o = figures(ours);
  const Figures m = figures(base);
  std::printf("start to main window shown, %d runs (%s)\n", runs,
              qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"))));
  std::printf("  velmora-qpn start-up   median %7.1f ms  min %7.1f  max %7.1f\n", o.median, o.min, o.max);
  std::printf("  minimal Qt Widgets     median %7.1f ms  min %7.1f  max %7.1f\n", m.median, m.min, m.max);
  std::printf("  difference of medians  %7.1f ms\n", o.median - m.median);
  std::printf("  ratio of medians       %7.1f x  (goal: at most 4 x)\n",
              m.median > 0 ? o.median / m.median : 0.0);
  return 0;
}
