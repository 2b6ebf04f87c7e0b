/*
 * Shows a job's progress and sends a confirmed cancel back to it. Progress comes in through the
 * connection made by connectMessenger(), and cancelClicked() goes out the same way. Closing the
 * window hides it, or also deletes it if auto-delete was switched on.
 */
#include "ted/gui/framework/progressbarform.h"

#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "ted/data/container/heavyprocessmessenger.h"

#include "ui_progressbarform.h"

#include <QCloseEvent>

#include <cmath>

namespace kiv {
namespace ted {
namespace gui {

ProgressBarForm::ProgressBarForm(QWidget *parent)
    : QWidget(parent), ui(new Ui::ProgressBarForm) {
  ui->setupUi(this);
}

ProgressBarForm::~ProgressBarForm() { delete ui; }

int ProgressBarForm::progress() const { return ui->progressBar->value(); }
QString ProgressBarForm::subject() const { return ui->subject->text(); }
bool ProgressBarForm::isCancelable() const { return ui->cancel->isEnabled(); }

void ProgressBarForm::setProgress(int value) { ui->progressBar->setValue(value); }

void ProgressBarForm::setProgress(double fraction) {
  // Converting NaN or infinity to int is undefined. With a maximum of 100, 0.999 gives 99, and 1.2
  // gives 120, which QProgressBar ignores as out of range.
  if (!std::isfinite(fraction))
    return;
  ui->progressBar->setValue(int(std::trunc(fraction * ui->progressBar->maximum())));
  // Paints at once, so the bar moves even while the caller keeps the event loop from running.
  repaint();
}

void ProgressBarForm::setSubject(const QString &subject) { ui->subject->setText(subject); }
void ProgressBarForm::setCancelable(bool cancelable) { ui->cancel->setEnabled(cancelable); }
void ProgressBarForm::setAutoDeleteOnClose(bool on) { m_deleteOnClose = on; }

// Connected by its name through setupUi(), so renaming this slot or the button breaks the link.
void ProgressBarForm::on_cancel_clicked() {
  kiv::lorb::gui::MessageBoxSpec spec;
  spec.icon = QMessageBox::Question;
  spec.title = QStringLiteral("Question");
  spec.text = QStringLiteral("Cancel ?");
  spec.buttons = {QMessageBox::Yes, QMessageBox::No};
  spec.defaultButton = QMessageBox::No;
  if (kiv::lorb::gui::MessageDialog::presenter()->present(spec) != QMessageBox::Yes)
    return;
  // Emitted before close(), which may schedule this window's deletion.
  emit cancelClicked();
  close();
}

void ProgressBarForm::connectMessenger(kiv::ted::data::HeavyProcessMessenger *messenger) {
  if (!messenger)
    return;
  connect(messenger, &kiv::ted::data::HeavyProcessMessenger::progressSignal, this,
          qOverload<double>(&ProgressBarForm::setProgress));
  connect(this, &ProgressBarForm::cancelClicked, messenger,
          &kiv::ted::data::HeavyProcessMessenger::cancelSignal);
}

void ProgressBarForm::closeEvent(QCloseEvent *event) {
  // Deletion waits for the event loop, so the close and the slot that called it finish on a live
  // object.
  if (m_deleteOnClose)
    deleteLater();
  QWidget::closeEvent(event);
}

} // namespace gui
} // namespace ted
} // namespace kiv
