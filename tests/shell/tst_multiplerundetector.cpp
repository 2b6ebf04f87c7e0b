#include "tests/support/testmain.h"

#include "lb/source/etc/multiplerundetector.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using kiv::lorb::etc::MultipleRunDetector;

// The test re-runs its own binary as the "other instance":
//   --child check <lock>  exits 1 when another instance holds the guard, else 0
//   --child hold <lock>   takes the guard, prints "held", waits for a line on stdin
//   --child crash <lock>  takes the guard and dies without releasing it
static int childMain(const char *mode, const char *lockPath) {
  MultipleRunDetector detector(QString::fromLocal8Bit(lockPath));
  if (std::strcmp(mode, "check") == 0)
    return detector.multipleRun ? 1 : 0;
  if (detector.multipleRun)
    return 2;
  if (std::strcmp(mode, "hold") == 0) {
    std::printf("held\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin)) {
      // parent went away: release normally
    }
    return 0;
  }
  if (std::strcmp(mode, "crash") == 0)
    ::_exit(7); // no destructor runs: the lock file stays behind
  return 3;
}

class TestMultipleRunDetector : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  QString lockPath() const { return dir.filePath(QStringLiteral("guard.lock")); }

  int runChild(const QString &mode) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), mode, lockPath()});
    if (!p.waitForFinished(10000))
      return -100;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -200;
  }

private slots:
  void initTestCase() { QVERIFY(dir.isValid()); }

  void guardName() {
    QCOMPARE(MultipleRunDetector::guardName(),
             QStringLiteral("ORNAK Velmora for QP-N MultipleRunDetector"));
    QVERIFY(MultipleRunDetector::defaultLockFilePath().endsWith(
        QStringLiteral("/ORNAK Velmora for QP-N MultipleRunDetector.lock")));
  }

  void otherProcessSeesThisOne() {
    {
      MultipleRunDetector first(lockPath());
      QVERIFY(!first.multipleRun);
      QCOMPARE(runChild(QStringLiteral("check")), 1);
      // A second guard in this process is refused as well.
      MultipleRunDetector second(lockPath());
      QVERIFY(second.multipleRun);
    }
    // Released with the object: the next instance may start.
    QCOMPARE(runChild(QStringLiteral("check")), 0);
  }

  void thisProcessSeesOtherOne() {
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--child"), QStringLiteral("hold"), lockPath()});
    QVERIFY(holder.waitForStarted(10000));
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
    {
      MultipleRunDetector refused(lockPath());
      QVERIFY(refused.multipleRun);
    }
    holder.write("quit\n");
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);
    MultipleRunDetector next(lockPath());
    QVERIFY(!next.multipleRun);
  }

  void staleLockIsTakenOver() {
    QCOMPARE(runChild(QStringLiteral("crash")), 7);
    QVERIFY(QFile::exists(lockPath())); // left behind by the crashed instance
    MultipleRunDetector detector(lockPath());
    QVERIFY(!detector.multipleRun);
  }

  void unusableFolderCountsAsRunning() {
    if (::geteuid() == 0)
      QSKIP("permissions are not enforced for root");
    const QString folder = dir.filePath(QStringLiteral("readonly"));
    QVERIFY(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    MultipleRunDetector detector(folder + QStringLiteral("/guard.lock"));
    QVERIFY(detector.multipleRun);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
};

int main(int argc, char *argv[]) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
    return childMain(argv[2], argv[3]);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  vqtest::prepareTestEnvironment();
  TestMultipleRunDetector tc;
  return QTest::qExec(&tc, argc, argv);
}

#include "tst_multiplerundetector.moc"
