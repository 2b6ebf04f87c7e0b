/*
 * Offers a list of files as check boxes and reports which ones are ticked. The caller fills the
 * list with setFiles(), runs the dialog and then reads checkedFiles(); the buttons in between only
 * change the ticks.
 */
#include "ted/gui/dialogs/unsavedfilecheckform.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "lb/source/midi/ps/ps.h"
#include "ui_unsavedfilecheckform.h"

namespace kiv {
namespace ted {
namespace gui {

namespace {
// Names of the dynamic properties that carry a file on its check box. setFiles() writes them and
// checkedFiles() reads them back, so the label need not be taken apart.
const char kBaseName[] = "baseName";
const char kCategory[] = "category";
} // namespace

UnsavedFileCheckForm::UnsavedFileCheckForm(QWidget *parent)
    : QDialog(parent), ui(new Ui::UnsavedFileCheckForm) {
  ui->setupUi(this);
}

UnsavedFileCheckForm::~UnsavedFileCheckForm() { delete ui; }

void UnsavedFileCheckForm::setFiles(const QList<File> &files) {
  // Deleting the old list also deletes its child boxes, so m_checkBoxes must be emptied with it or
  // it would hold dangling pointers. On the first call the pointer is null and the delete does
  // nothing.
  delete m_listWidget;
  m_listWidget = nullptr;
  m_checkBoxes.clear();
  m_listWidget = new QWidget;
  auto *layout = new QVBoxLayout(m_listWidget);
  for (const File &file : files) {
    const QString category =
        kiv::lorb::sysex::PS::categoryInfo(kiv::lorb::sysex::PS::Category(file.second)).name.toLower();
    auto *box = new QCheckBox(file.first + '.' + category, m_listWidget);
    box->setProperty(kBaseName, file.first);
    box->setProperty(kCategory, file.second);
    layout->addWidget(box);
    m_checkBoxes.append(box);
  }
  // Keeps the boxes together at the top of a tall list.
  layout->addStretch(1);
  // The scroll area deletes the widget it held (the form's placeholder).
  ui->scrollArea->setWidget(m_listWidget);
}

QList<UnsavedFileCheckForm::File> UnsavedFileCheckForm::checkedFiles() const {
  // The result keeps the order given to setFiles().
  QList<File> out;
  for (QCheckBox *box : m_checkBoxes)
    if (box->isChecked())
      out.append(File(box->property(kBaseName).toString(), box->property(kCategory).toUInt()));
  return out;
}

void UnsavedFileCheckForm::on_invertCheck_clicked() {
  for (QCheckBox *box : m_checkBoxes)
    box->setChecked(!box->isChecked());
}

void UnsavedFileCheckForm::on_allUncheck_clicked() {
  for (QCheckBox *box : m_checkBoxes)
    box->setChecked(false);
}

void UnsavedFileCheckForm::on_allCheck_clicked() {
  for (QCheckBox *box : m_checkBoxes)
    box->setChecked(true);
}

void UnsavedFileCheckForm::on_buttonBox_rejected() { reject(); }

void UnsavedFileCheckForm::on_buttonBox_accepted() { accept(); }

} // namespace gui
} // namespace ted
} // namespace kiv
