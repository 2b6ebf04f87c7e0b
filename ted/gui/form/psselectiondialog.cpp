#include "ted/gui/form/psselectiondialog.h"
#include "ui_psselectiondialog.h"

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

void PsSelectionDialog::on_buttonBox_accepted() {
  const PS::MemType type = memTypeOfEntry(ui->memType->currentIndex());
  if (type < 0 || type >= PS::MEMTYPE_COUNT || categoryInfo.count[type] <= 0)
    return;
  accept();
  selectedCategory = categoryInfo.category;
  selectedNumber = int(ui->number->value());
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
