/*
 * Binds the master volume and pan controls to their PATCH items through one static table, which
 * bindingTable also hands out with its length.
 */
#include "ted/gui/mixer/mixermasterunitwidget.h"

#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsslider.h"

#include "ui_mixermasterunitwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {
// The block lists are empty because these items exist once per stage setting, so setupParts passes
// no context.
const BindingRow masterRows[] = {
    // control  item name              id
    {"volume",  "PATCH_MASTER_VOLUME", 3, {}},
    {"pan",     "PATCH_MASTER_PAN",    4, {}},
};
} // namespace

MixerMasterUnitWidget::MixerMasterUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::MixerMasterUnitWidget) {
  ui->setupUi(this);
}

MixerMasterUnitWidget::~MixerMasterUnitWidget() { delete ui; }

EditorWidgetBase::Category MixerMasterUnitWidget::psCategory() const { return PS::PATCH; }

const BindingRow *MixerMasterUnitWidget::bindingTable(int *count) {
  *count = int(sizeof masterRows / sizeof masterRows[0]);
  return masterRows;
}

void MixerMasterUnitWidget::setupParts() { bindRows(this, masterRows); }

} // namespace gui
} // namespace ted
} // namespace kiv
