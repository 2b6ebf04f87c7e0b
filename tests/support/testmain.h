#pragma once
// Common start-up of every QtTest executable of the project.
//
// VQ_TEST_MAIN(TestClass) replaces QTEST_MAIN: it runs offscreen, puts
// QStandardPaths into test mode (so no test touches the user's real settings
// or data) and installs a message handler that fails the running test on a
// "QObject::connect:" warning, so a mistyped signal or slot is caught.
//
// VQ_TEST_MAIN_CORE(TestClass) does the same with a QCoreApplication for
// tests that need no widgets.

#include <QApplication>
#include <QCoreApplication>
#include <QtTest>

namespace vqtest {

// Installs the handler and test mode; call after the application object exists.
void prepareTestEnvironment();

// Number of "QObject::connect:" warnings seen so far (for the harness's own test).
int connectWarningCount();

// Saves the widget's picture as <name>.png in the folder VQ_SHOTS names,
// after the pending layout requests ran (as they do before a paint); does
// nothing when it names none.
void shoot(QWidget &widget, const QString &name);

} // namespace vqtest

#define VQ_TEST_MAIN_IMPL(AppClass, TestObject)                                \
  int main(int argc, char *argv[]) {                                           \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                        \
      qputenv("QT_QPA_PLATFORM", "offscreen");                                 \
    AppClass app(argc, argv);                                                  \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                   \
    vqtest::prepareTestEnvironment();                                          \
    TestObject tc;                                                             \
    QTEST_SET_MAIN_SOURCE_PATH                                                 \
    return QTest::qExec(&tc, argc, argv);                                      \
  }

#define VQ_TEST_MAIN(TestObject) VQ_TEST_MAIN_IMPL(QApplication, TestObject)
#define VQ_TEST_MAIN_CORE(TestObject) VQ_TEST_MAIN_IMPL(QCoreApplication, TestObject)
