#pragma once
// The progress window of a long job: subject line, progress bar and a
// Cancel button.  The job reports through a HeavyProcessMessenger
// (connectMessenger); a confirmed Cancel goes back through it.

#include <QWidget>

namespace Ui {
class ProgressBarForm;
}

namespace kiv {
namespace ted {
namespace data {
class HeavyProcessMessenger;
}
namespace gui {

class ProgressBarForm : public QWidget {
  Q_OBJECT
public:
  explicit ProgressBarForm(QWidget *parent = nullptr);
  ~ProgressBarForm() override;

  int progress() const;
  QString subject() const;
  bool isCancelable() const;
  bool autoDeleteOnClose() const { return m_deleteOnClose; }
  void connectMessenger(kiv::ted::data::HeavyProcessMessenger *messenger);
  Ui::ProgressBarForm *form() const { return ui; }

signals:
  void cancelClicked();

public slots:
  void setProgress(int value);
  // fraction x the bar's maximum, truncated toward zero.
  void setProgress(double fraction);
  void setSubject(const QString &subject);
  void setCancelable(bool cancelable);
  void setAutoDeleteOnClose(bool on);
  // Asks "Cancel ?"; on Yes emits cancelClicked() and closes the window.
  void on_cancel_clicked();

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  Ui::ProgressBarForm *ui;
  bool m_deleteOnClose = false;
};

} // namespace gui
} // namespace ted
} // namespace kiv
