#include "testmain.h"

#include <QStandardPaths>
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
  QStandardPaths::setTestModeEnabled(true);
  g_previous = qInstallMessageHandler(handler);
}

int connectWarningCount() { return g_connectWarnings.load(); }

} // namespace vqtest
