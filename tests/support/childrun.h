#pragma once
// Runs test functions of the running test program once more in a child
// process, with more environment.  For cases that may end the process
// inside a library (a fault Qt meets in its own code, such as writing a
// date and time in a zone the system does not know): the test program goes
// on, and the calling test fails with what the child wrote and how it
// ended.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace vqtest {

constexpr char ChildRunVariable[] = "VQ_CHILD_RUN";

// Whether this process is such a child.
inline bool isChildRun() { return !qEnvironmentVariableIsEmpty(ChildRunVariable); }

struct ChildRun {
  bool passed = false;
  QString report; // how the child ended, and what it wrote
};

// Runs "<program> <testCase>" (a test function, or "function:row") with env
// added to the environment, and waits for it.
inline ChildRun runInChild(const QString &testCase, const QProcessEnvironment &env,
                           int timeoutMs = 100000) {
  QProcess child;
  QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
  for (const QString &name : env.keys())
    all.insert(name, env.value(name));
  all.insert(QLatin1String(ChildRunVariable), QStringLiteral("1"));
  child.setProcessEnvironment(all);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {testCase});
  ChildRun run;
  if (!child.waitForFinished(timeoutMs)) {
    child.kill();
    child.waitForFinished();
    run.report = QStringLiteral("the child running %1 did not end within %2 ms").arg(testCase).arg(timeoutMs);
  } else if (child.exitStatus() != QProcess::NormalExit) {
    run.report = QStringLiteral("the child running %1 was ended by a fault").arg(testCase);
  } else if (child.exitCode() != 0) {
    run.report = QStringLiteral("the child running %1 failed (exit code %2)").arg(testCase).arg(child.exitCode());
  } else {
    run.passed = true;
  }
  if (!run.passed) {
    // What failed, as the child told it (a message this long is cut, so
    // the passes are left out).
    QStringList told;
    for (const QString &line : QString::fromLocal8Bit(child.readAll()).split(QLatin1Char('\n')))
      if (line.startsWith(QLatin1String("FAIL!")) || line.startsWith(QLatin1String("QFATAL")) ||
          line.startsWith(QLatin1String("   ")))
        told << line;
    run.report += QStringLiteral("; it told:\n") + told.join(QLatin1Char('\n'));
  }
  return run;
}

} // namespace vqtest

// Runs testCase in a child whose system zone is one this system does not
// know (TZ names none), and fails the calling test when it does not pass.
// In such a child it skips.
#define VQ_RUN_IN_CHILD_IN_AN_UNKNOWN_ZONE(testCase)                                               \
  do {                                                                                             \
    if (vqtest::isChildRun())                                                                      \
      QSKIP("runs in the test program only");                                                      \
    QProcessEnvironment env;                                                                       \
    env.insert(QStringLiteral("TZ"), QStringLiteral("Nowhere/Unknown"));                           \
    const vqtest::ChildRun run = vqtest::runInChild(QStringLiteral(testCase), env);                \
    QVERIFY2(run.passed, qPrintable(run.report));                                                  \
  } while (false)
