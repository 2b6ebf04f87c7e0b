#include "ted/gui/patch/etccontrollerunitwidget.h"

#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ui_etccontrollerunitwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace {

// A knob has two assignments (blocks {knob, assignment}); the unit shows
// the target of each knob's first one.
const BindingRow kRows[] = {
    // control      item                               id   blocks
    {"knob1Target", "PATCH_ETC_KNOB_ASSIGNABLE_PARAM", 255, {0, 0}},
    {"knob2Target", "PATCH_ETC_KNOB_ASSIGNABLE_PARAM", 255, {1, 0}},
    {"knob3Target", "PATCH_ETC_KNOB_ASSIGNABLE_PARAM", 255, {2, 0}},
    {"knob4Target", "PATCH_ETC_KNOB_ASSIGNABLE_PARAM", 255, {3, 0}},
};

} // namespace

const BindingRow *PatchEtcControllerUnitWidget::bindingRows(int *count) {
  if (count)
    *count = int(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

PatchEtcControllerUnitWidget::PatchEtcControllerUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchEtcControllerUnitWidget) {
  ui->setupUi(this);
}

PatchEtcControllerUnitWidget::~PatchEtcControllerUnitWidget() { delete ui; }

void PatchEtcControllerUnitWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count);
}

} // namespace gui
} // namespace ted
} // namespace kiv
