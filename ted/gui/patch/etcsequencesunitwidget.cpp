/*
 * Shows a form in which one control, the tempo, is tied to a stage setting value: the constructor
 * builds the form, and setupParts later hands the static row table to bindRows.
 */
#include "ted/gui/patch/etcsequencesunitwidget.h"

#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ui_etcsequencesunitwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace {

const BindingRow kRows[] = {
    // control item              id   blocks
    {"tempo", "PATCH_ETC_TEMPO", 282, {}},
};

} // namespace

// The count may be null; the rows are static, so the caller must not free them.
const BindingRow *PatchEtcSequencesUnitWidget::bindingRows(int *count) {
  if (count)
    *count = int(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

PatchEtcSequencesUnitWidget::PatchEtcSequencesUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchEtcSequencesUnitWidget) {
  // Must come first: it creates the boxes hidden below.
  ui->setupUi(this);
  ui->stepSeqNumber->hide();
  ui->arpeggioType->hide();
  ui->phraseNumber->hide();
}

// Frees only the form's pointer holder; the controls are Qt children and go with their parent.
PatchEtcSequencesUnitWidget::~PatchEtcSequencesUnitWidget() { delete ui; }

void PatchEtcSequencesUnitWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count);
  ui->looperBase->hide();
}

// Qt's setupUi connects slots named on_object_signal by name, so renaming a control or slot breaks
// that link without a compile error.
void PatchEtcSequencesUnitWidget::on_stepSeqNumberButton_clicked() {}
void PatchEtcSequencesUnitWidget::on_arpeggioTypeButton_clicked() {}
void PatchEtcSequencesUnitWidget::on_phraseNumberButton_clicked() {}
void PatchEtcSequencesUnitWidget::on_stepSeqNumber_currentIndexChanged(int) {}
void PatchEtcSequencesUnitWidget::on_arpeggioType_currentIndexChanged(int) {}
void PatchEtcSequencesUnitWidget::on_phraseNumber_currentIndexChanged(int) {}

} // namespace gui
} // namespace ted
} // namespace kiv
