#include "ted/gui/form/psselectiondialog.h"
#include "ui_psselectiondialog.h"

#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "ted/gui/framework/simplefader.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

PsSelectionDialog::PsSelectionDialog(PS::Category category, QWidget *parent)
    : QDialog(parent), selectedCategory(category), ui(new Ui::PsSelectionDialog) {
  ui->setupUi(this);
  connect(ui->memType, SIGNAL(currentIndexChanged(int)), this, SLOT(resetNumberFader()));
  categoryInfo = PS::categoryInfo(category);
  ui->category->setText(categoryInfo.name);
  // Return in the number field is looked at before the fader takes it: the
  // fader would turn a number outside the range into its nearer end.
  ui->number->lineEdit()->installEventFilter(this);
  resetNumberFader();
}

PsSelectionDialog::~PsSelectionDialog() { delete ui; }

PS::MemType PsSelectionDialog::memTypeOfEntry(int index) {
  switch (index) {
  case 0:
    return PS::PRESET;
  case 1:
    return PS::WORK;
  case 2:
    return PS::USER;
  default:
    return PS::NO_MEMTYPE;
  }
}

void PsSelectionDialog::resetNumberFader() {
  const PS::MemType type = memTypeOfEntry(ui->memType->currentIndex());
  const qint32 count = type >= 0 && type < PS::MEMTYPE_COUNT ? categoryInfo.count[type] : 0;
  ui->number->setValue(0);
  // setRange ignores a maximum below the minimum: with no sets the range
  // stays 0..0 and Ok is disabled instead.
  ui->number->setRange(0, quint64(qMax(count, 1) - 1));
  ui->number->setValue(0);
  ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(count > 0);
}

int PsSelectionDialog::setCount() const {
  const PS::MemType type = memTypeOfEntry(ui->memType->currentIndex());
  return type >= 0 && type < PS::MEMTYPE_COUNT ? qMax(categoryInfo.count[type], 0) : 0;
}

bool PsSelectionDialog::typedNumber(int *number) const {
  bool ok = false;
  const qint64 n = ui->number->lineEdit()->text().trimmed().toLongLong(&ok, 10);
  if (!ok || n < 0 || n >= setCount())
    return false;
  *number = int(n);
  return true;
}

void PsSelectionDialog::refuseTypedNumber() {
  kiv::lorb::gui::MessageBoxSpec spec;
  spec.icon = QMessageBox::Warning;
  spec.title = QStringLiteral("Warning");
  spec.text = QStringLiteral("\"%1\" is no set number of %2 %3: choose one from 0 to %4.")
                  .arg(ui->number->lineEdit()->text().trimmed(), categoryInfo.name,
                       ui->memType->currentText())
                  .arg(setCount() - 1);
  spec.buttons = {QMessageBox::Ok};
  spec.defaultButton = QMessageBox::Ok;
  kiv::lorb::gui::MessageDialog::presenter()->present(spec);
  ui->number->lineEdit()->setFocus();
}

bool PsSelectionDialog::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->number->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    int number = 0;
    bool isNumber = false;
    ui->number->lineEdit()->text().trimmed().toLongLong(&isNumber, 10);
    // A text that is no number is put back by the fader itself.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isNumber && !typedNumber(&number)) {
      refuseTypedNumber();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void PsSelectionDialog::on_buttonBox_accepted() {
  const PS::MemType type = memTypeOfEntry(ui->memType->currentIndex());
  if (type < 0 || type >= PS::MEMTYPE_COUNT || categoryInfo.count[type] <= 0)
    return;
  // The number the field shows is the one the user chose; one outside the
  // memory type's sets is refused before anything reaches the keyboard.
  int number = 0;
  if (!typedNumber(&number)) {
    refuseTypedNumber();
    return;
  }
  accept();
  selectedCategory = categoryInfo.category;
  selectedNumber = number;
  selectedMemType = type;
  close();
}

void PsSelectionDialog::on_buttonBox_rejected() {
  reject();
  close();
}

} // namespace gui
} // namespace ted
} // namespace kiv
