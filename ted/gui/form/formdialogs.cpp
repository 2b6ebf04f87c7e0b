/*
 * Routes the form's text question and its modal dialogs through handlers that can be swapped at
 * run time, falling back to the Qt input dialog or the shared modal runner while none is
 * installed.
 */
#include "ted/gui/form/formdialogs.h"

#include "lb/source/gui/modalexec.h"

#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace kiv {
namespace ted {
namespace gui {

namespace {
// A function-local static is built on first use and starts as an empty function, which askText
// reads as "no handler installed".
FormDialogs::TextHandler &textHandler() {
  static FormDialogs::TextHandler handler;
  return handler;
}
FormDialogs::ExecHandler &execHandler() {
  static FormDialogs::ExecHandler handler;
  return handler;
}
} // namespace

QString FormDialogs::askText(QWidget *parent, const QString &title, const QString &label, bool *ok) {
  if (textHandler())
    return textHandler()(parent, title, label, ok);
  return QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), ok);
}

void FormDialogs::setTextHandler(TextHandler handler) { textHandler() = std::move(handler); }

int FormDialogs::exec(QDialog *dialog) {
  if (execHandler())
    return execHandler()(dialog);
  return kiv::lorb::gui::execModal(*dialog);
}

void FormDialogs::setExecHandler(ExecHandler handler) { execHandler() = std::move(handler); }

} // namespace gui
} // namespace ted
} // namespace kiv
