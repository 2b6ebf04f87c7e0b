/*
 * Sends editor failure records to Qt's debug output and provides a window whose log rows can be
 * copied or cleared. The two halves are separate: the logging function never touches the window.
 */
#include "ted/gui/framework/editorerrorlog.h"

#include "ui_errorlogform.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QHeaderView>
#include <QList>
#include <QPair>
#include <QPointer>

#include <mutex>

namespace kiv {
namespace ted {
namespace gui {

void logEditorError(const QString &subject, const QString &detail) {
  const QList<QPair<QString, QString>> record{qMakePair(subject, detail)};
  // The null context leaves the message without a source file, line or function.
  QMessageLogger(nullptr, 0, nullptr).debug() << record;
}

void editorErrorHook() {}

ErrorLogForm::ErrorLogForm(QWidget *parent) : QWidget(parent), ui(new Ui::ErrorLogForm) {
  ui->setupUi(this);
  setWindowTitle(QStringLiteral("Error Log"));
  ui->log->header()->setSectionResizeMode(QHeaderView::Interactive);
}

ErrorLogForm::~ErrorLogForm() { delete ui; }

ErrorLogForm *ErrorLogForm::instance() {
  // The window is built at most once. After its deletion the QPointer reads null and call_once
  // does not run again, so later callers get null.
  static std::once_flag once;
  static QPointer<ErrorLogForm> window;
  std::call_once(once, [] {
    window = new ErrorLogForm(nullptr);
    // Gone with the application's end of the event loop.
    if (QCoreApplication *app = QCoreApplication::instance())
      QObject::connect(app, &QCoreApplication::aboutToQuit, window.data(),
                       &QObject::deleteLater);
  });
  return window.data();
}

void ErrorLogForm::on_clearButton_clicked() { ui->log->clear(); }

void ErrorLogForm::on_copyButton_clicked() {
  QString text;
  // With no row selected, the clipboard text is replaced by an empty one.
  for (const QTreeWidgetItem *item : ui->log->selectedItems())
    text += item->text(0) + QLatin1Char('\t') + item->text(1) + QLatin1Char('\n');
  QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace gui
} // namespace ted
} // namespace kiv
