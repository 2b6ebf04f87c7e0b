#pragma once
// Runs the current test row once more in a child process of the same test
// program, with more environment.  For a case that may end the process
// inside a library (a fault Qt meets in its own code): the test program
// goes on, and the row fails with what the child said and how it ended.
//
//   VQ_RUN_ROW_IN_CHILD(env);  // at the start of a test function
//
// In the test program itself the macro runs the child, checks that it
// ended by itself with code 0, and returns from the test function; in the
// child it does nothing, so the function's body runs there.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QtTest>

namespace vqtest {

constexpr char ChildRowVariable[] = "VQ_CHILD_ROW";

inline bool isChildRun() { return !qEnvironmentVariableIsEmpty(ChildRowVariable); }

struct ChildRun {
  bool passed = false;
  QString report; // how the child ended, and what it wrote
};

// Runs "<program> <function>:<row>" with env added to the environment.
inline ChildRun runRowInChild(const QProcessEnvironment &env, int timeoutMs = 60000) {
  QProcess child;
  QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
  for (const QString &name : env.keys())
    all.insert(name, env.value(name));
  all.insert(QLatin1String(ChildRowVariable), QStringLiteral("1"));
  child.setProcessEnvironment(all);
  child.setProcessChannelMode(QProcess::MergedChannels);
  const QString row = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':') +
                      QString::fromLocal8Bit(QTest::currentDataTag());
  child.start(QCoreApplication::applicationFilePath(), {row});
  ChildRun run;
  if (!child.waitForFinished(timeoutMs)) {
    child.kill();
    child.waitForFinished();
    run.report = QStringLiteral("the child running \"%1\" did not end within %2 ms").arg(row).arg(timeoutMs);
  } else if (child.exitStatus() != QProcess::NormalExit) {
    run.report = QStringLiteral("the child running \"%1\" was ended by a fault (%2)")
                     .arg(row, child.errorString());
  } else if (child.exitCode() != 0) {
    run.report = QStringLiteral("the child running \"%1\" failed (exit code %2)").arg(row).arg(child.exitCode());
  } else {
    run.passed = true;
  }
  if (!run.passed)
    run.report += QStringLiteral("; it wrote:\n") + QString::fromLocal8Bit(child.readAll());
  return run;
}

} // namespace vqtest

#define VQ_RUN_ROW_IN_CHILD(env)                                                                   \
  do {                                                                                             \
    if (!vqtest::isChildRun()) {                                                                   \
      const vqtest::ChildRun childRun = vqtest::runRowInChild(env);                                \
      QVERIFY2(childRun.passed, qPrintable(childRun.report));                                      \
      return;                                                                                      \
    }                                                                                              \
  } while (false)
