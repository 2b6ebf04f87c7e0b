#include "testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>

namespace vqtest {
namespace {

std::atomic<int> g_connectWarnings{0};
QtMessageHandler g_previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg) {
  if (type == QtWarningMsg && msg.startsWith(QLatin1String("QObject::connect:"))) {
    ++g_connectWarnings;
    const QByteArray text = "connect warning: " + msg.toLocal8Bit();
    // Fails the test function that is running; outside of one it still
    // shows up in the log and in connectWarningCount().
    QTest::qFail(text.constData(), ctx.file ? ctx.file : __FILE__, ctx.line);
  }
  if (g_previous)
    g_previous(type, ctx, msg);
}

} // namespace

void prepareTestEnvironment() {
  // The test processes CTest runs side by side (vq_add_test sets
  // VQ_OWN_HOME for every one) each get a home folder of their own: the
  // test-mode configuration, data and cache folders lie under the home
  // folder (the tone page's work folder and the developer settings files
  // among them), so one process never removes or reads another's files.
  // A process the test starts itself (a restart) shares the test's home,
  // as a program shares its user's: it inherits HOME, and no longer the
  // variable.
  if (qEnvironmentVariableIsSet("VQ_OWN_HOME")) {
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vqtest-home-XXXXXX"));
    if (home.isValid())
      qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("VQ_OWN_HOME");
  }
  QStandardPaths::setTestModeEnabled(true);
  // Test programs run side by side: each keeps its settings in a folder of
  // its own, so one program's saved settings (data folder, MIDI ports,
  // window geometry) never reach another that is starting up.
  static QTemporaryDir settingsDir(QDir::tempPath() + QStringLiteral("/vqtest-settings-XXXXXX"));
  if (settingsDir.isValid()) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  }
  g_previous = qInstallMessageHandler(handler);
}

int connectWarningCount() { return g_connectWarnings.load(); }

void shoot(QWidget &widget, const QString &name) {
  const QString folder = qEnvironmentVariable("VQ_SHOTS");
  if (folder.isEmpty())
    return;
  QDir().mkpath(folder);
  // The event loop settles posted layout requests before it paints, and a
  // change of one layout posts the next request to the parent (a scroll
  // area's content grows only on the second round): a grab taken with any
  // of them pending shows units at stale places, not what a user sees.
  for (int round = 0; round < 8; ++round)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace vqtest
