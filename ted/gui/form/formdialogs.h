#pragma once
// The dialogs of the editor forms that the message service does not cover:
// a one-line text question, and running a modal dialog of the form.  Replaceable, so tests script the answer.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace kiv {
namespace ted {
namespace gui {

class FormDialogs {
public:
  // parent, title, label -> the typed text; *ok false when cancelled.
  using TextHandler = std::function<QString(QWidget *, const QString &, const QString &, bool *)>;

  // QInputDialog::getText with normal echo and an empty text, unless a
  // handler is installed.
  static QString askText(QWidget *parent, const QString &title, const QString &label, bool *ok);
  // Installs a handler (tests); an empty one restores the real dialog.
  static void setTextHandler(TextHandler handler);

  // Runs a modal dialog: QDialog::exec(), unless a handler is installed
  // (tests drive the dialog and return its result).
  using ExecHandler = std::function<int(QDialog *)>;
  static int exec(QDialog *dialog);
  static void setExecHandler(ExecHandler handler);
};

} // namespace gui
} // namespace ted
} // namespace kiv
