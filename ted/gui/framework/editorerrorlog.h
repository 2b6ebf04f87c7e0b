#pragma once
// The editor error log: failures of the editors that are not shown in a
// message box (a control that rejects a reloaded value, a parameter-set file
// that cannot be read, a bulk receive that brings nothing).  A record goes
// to the debug output only; the ErrorLogForm window lists incidents but
// nothing fills it yet.

#include <QString>
#include <QWidget>

namespace Ui {
class ErrorLogForm;
}

namespace kiv {
namespace ted {
namespace gui {

// Writes the pair as one debug message: (QPair("subject","detail")).
void logEditorError(const QString &subject, const QString &detail);
// Follow-up of a logged record; does nothing.
void editorErrorHook();

class ErrorLogForm : public QWidget {
  Q_OBJECT
public:
  explicit ErrorLogForm(QWidget *parent = nullptr);
  ~ErrorLogForm() override;

  // The one window of the process, created on first use.
  static ErrorLogForm *instance();

  Ui::ErrorLogForm *form() const { return ui; }

private slots:
  void on_clearButton_clicked();
  void on_copyButton_clicked();

private:
  Ui::ErrorLogForm *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
