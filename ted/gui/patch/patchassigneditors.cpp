/*
 * Ties the controls of the knob, slider, wheel and pedal assignment editors to stage-setting items
 * through static row tables, and switches each editor between its two assignment pages. setupParts
 * registers the buttons and pages, then binds the table for the controller with its number as
 * block context. An edit later arrives in setPsDataValue, which lets the base store it and then,
 * if a target box was edited, has the controller reset on the zones that have it switched on.
 * Switching pages changes only visibility and button styles; both assignments stay bound
 * throughout.
 */
#include "ted/gui/patch/patchassigneditors.h"

#include "lb/source/midi/ps/psnames.h"
#include "lb/source/data/keyboardinfo.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/patch/patchassigntargets.h"
#include "ui_patchcommonknobslieditwidget.h"
#include "ui_patchcommonpedaleditwidget.h"

#include <QButtonGroup>
#include <QPushButton>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// Knob n's assignment a lives at [n, a], the wheel's at [a].
const BindingRow kKnobRows[] = {
    {"Target",     "PATCH_ETC_KNOB_ASSIGNABLE_PARAM",    255, {Unit0, 0}},
    {"MSB",        "PATCH_ETC_KNOB_ASSIGNABLE_MSB",      259, {Unit0, 0}},
    {"LSB",        "PATCH_ETC_KNOB_ASSIGNABLE_LSB",      260, {Unit0, 0}},
    {"SendData",   "PATCH_ETC_KNOB_ASSIGNABLE_DATATYPE", 261, {Unit0, 0}},
    {"Max",        "PATCH_ETC_KNOB_ASSIGNABLE_MAX",      258, {Unit0, 0}},
    {"Min",        "PATCH_ETC_KNOB_ASSIGNABLE_MIN",      257, {Unit0, 0}},
    {"Target_2",   "PATCH_ETC_KNOB_ASSIGNABLE_PARAM",    255, {Unit0, 1}},
    {"MSB_2",      "PATCH_ETC_KNOB_ASSIGNABLE_MSB",      259, {Unit0, 1}},
    {"LSB_2",      "PATCH_ETC_KNOB_ASSIGNABLE_LSB",      260, {Unit0, 1}},
    {"SendData_2", "PATCH_ETC_KNOB_ASSIGNABLE_DATATYPE", 261, {Unit0, 1}},
    {"Max_2",      "PATCH_ETC_KNOB_ASSIGNABLE_MAX",      258, {Unit0, 1}},
    {"Min_2",      "PATCH_ETC_KNOB_ASSIGNABLE_MIN",      257, {Unit0, 1}},
};
// The control names equal those of the knob rows because both kinds share one form; only the items
// differ. Unit0 stands for the controller number given at bind time, so "Max_2" of the third
// slider (number 2) addresses item 267 at [2, 1].
const BindingRow kSliderRows[] = {
    {"Target",     "PATCH_ETC_SLIDER_ASSIGNABLE_PARAM",    264, {Unit0, 0}},
    {"MSB",        "PATCH_ETC_SLIDER_ASSIGNABLE_MSB",      268, {Unit0, 0}},
    {"LSB",        "PATCH_ETC_SLIDER_ASSIGNABLE_LSB",      269, {Unit0, 0}},
    {"SendData",   "PATCH_ETC_SLIDER_ASSIGNABLE_DATATYPE", 270, {Unit0, 0}},
    {"Max",        "PATCH_ETC_SLIDER_ASSIGNABLE_MAX",      267, {Unit0, 0}},
    {"Min",        "PATCH_ETC_SLIDER_ASSIGNABLE_MIN",      266, {Unit0, 0}},
    {"Target_2",   "PATCH_ETC_SLIDER_ASSIGNABLE_PARAM",    264, {Unit0, 1}},
    {"MSB_2",      "PATCH_ETC_SLIDER_ASSIGNABLE_MSB",      268, {Unit0, 1}},
    {"LSB_2",      "PATCH_ETC_SLIDER_ASSIGNABLE_LSB",      269, {Unit0, 1}},
    {"SendData_2", "PATCH_ETC_SLIDER_ASSIGNABLE_DATATYPE", 270, {Unit0, 1}},
    {"Max_2",      "PATCH_ETC_SLIDER_ASSIGNABLE_MAX",      267, {Unit0, 1}},
    {"Min_2",      "PATCH_ETC_SLIDER_ASSIGNABLE_MIN",      266, {Unit0, 1}},
};
// There is no Unit0 here, as the assignment is the wheel's only block: "Max_2" is item 276 at [1].
const BindingRow kModulationRows[] = {
    {"Target",     "PATCH_ETC_MODULATION_ASSIGNABLE_PARAM",    273, {0}},
    {"MSB",        "PATCH_ETC_MODULATION_ASSIGNABLE_MSB",      277, {0}},
    {"LSB",        "PATCH_ETC_MODULATION_ASSIGNABLE_LSB",      278, {0}},
    {"SendData",   "PATCH_ETC_MODULATION_ASSIGNABLE_DATATYPE", 279, {0}},
    {"Max",        "PATCH_ETC_MODULATION_ASSIGNABLE_MAX",      276, {0}},
    {"Min",        "PATCH_ETC_MODULATION_ASSIGNABLE_MIN",      275, {0}},
    {"Target_2",   "PATCH_ETC_MODULATION_ASSIGNABLE_PARAM",    273, {1}},
    {"MSB_2",      "PATCH_ETC_MODULATION_ASSIGNABLE_MSB",      277, {1}},
    {"LSB_2",      "PATCH_ETC_MODULATION_ASSIGNABLE_LSB",      278, {1}},
    {"SendData_2", "PATCH_ETC_MODULATION_ASSIGNABLE_DATATYPE", 279, {1}},
    {"Max_2",      "PATCH_ETC_MODULATION_ASSIGNABLE_MAX",      276, {1}},
    {"Min_2",      "PATCH_ETC_MODULATION_ASSIGNABLE_MIN",      275, {1}},
};

// Pedal n's assignment a lives at [n, a].  The mode box sits beside the
// pedal's rates, outside the assignment pages; the layout addresses the
// toggle flag per assignment, so the box edits assignment 0's flag.
const BindingRow kPedalRows[] = {
    {"Target",     "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM",    614, {Unit0, 0}},
    {"MSB",        "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MSB",      618, {Unit0, 0}},
    {"LSB",        "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_LSB",      619, {Unit0, 0}},
    {"SendData",   "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_DATATYPE", 620, {Unit0, 0}},
    {"maxValue",   "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MAX",      617, {Unit0, 0}},
    {"minValue",   "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MIN",      616, {Unit0, 0}},
    {"Target2",    "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM",    614, {Unit0, 1}},
    {"MSB2",       "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MSB",      618, {Unit0, 1}},
    {"LSB2",       "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_LSB",      619, {Unit0, 1}},
    {"SendData2",  "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_DATATYPE", 620, {Unit0, 1}},
    {"maxValue2",  "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MAX",      617, {Unit0, 1}},
    {"minValue2",  "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_MIN",      616, {Unit0, 1}},
    {"onRate",     "PATCH_ETC_PEDAL_ON_RATE",                   611, {Unit0}},
    {"offRate",    "PATCH_ETC_PEDAL_OFF_RATE",                  613, {Unit0}},
    {"toggleMode", "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG", 621, {Unit0, 0}},
};

// Taking the array by reference lets the compiler deduce N, so the count follows the table when
// rows are added or removed. A plain pointer parameter would lose the length. A null count is
// accepted.
template <int N> const BindingRow *rowsOf(const BindingRow (&rows)[N], int *count) {
  if (count)
    *count = N;
  return rows;
}

} // namespace

// ------------------------------------------------------------------ base

QString PatchAssignEditorBase::selectedAssignButtonStyle() {
  // setStyleSheet replaces a button's whole sheet, so this string and the unselected one each
  // spell out every property instead of only the differences.
  return QStringLiteral(
      "QPushButton {     border: 1px solid gray;     border-radius: 1px;     "
      "background-color: #C8D5FF;     color: black;     font: bold;}QPushButton::hover {     "
      "border: 1px solid gray;     border-radius: 1px;     background-color: #D8E5FF;     "
      "color: black;     font: bold;}");
}

QString PatchAssignEditorBase::unselectedAssignButtonStyle() {
  return QStringLiteral(
      "QPushButton {     border: 1px solid gray;     border-radius: 1px;     "
      "background-color: #A9A9A9;     color: black;}QPushButton::hover {     border: 1px "
      "solid gray;     border-radius: 1px;     background-color: #B9B9B9;     color: black;     "
      "font: bold;}");
}

void PatchAssignEditorBase::setupAssignButtons(QButtonGroup *group, QPushButton *first,
                                               QPushButton *second, QWidget *firstPage,
                                               QWidget *secondPage) {
  m_buttons[0] = first;
  m_buttons[1] = second;
  m_pages[0] = firstPage;
  m_pages[1] = secondPage;
  // Explicit ids are needed because idClicked passes them straight to setAssignId, which uses them
  // as array indexes. Ids that QButtonGroup assigns by itself are negative and would match no
  // page.
  group->setId(first, 0);
  group->setId(second, 1);
  setAssignId(0);
}

// Slot for the button group and also the initial setup. An id other than 0 or 1 is stored, but
// changes neither styles nor pages; the same holds for any id before setupAssignButtons has filled
// the pointers.
void PatchAssignEditorBase::setAssignId(int id) {
  m_assignId = id;
  if ((id == 0 || id == 1) && m_buttons[0] && m_buttons[1]) {
    m_buttons[id]->setStyleSheet(selectedAssignButtonStyle());
    // 1 - id names the other button: for id 1, button 1 gets the selected style and button 0 the
    // unselected one.
    m_buttons[1 - id]->setStyleSheet(unselectedAssignButtonStyle());
  }
  showCurrentAssign();
}

void PatchAssignEditorBase::showCurrentAssign() {
  if ((m_assignId != 0 && m_assignId != 1) || !m_pages[0] || !m_pages[1])
    return;
  // The old page goes first, so a switch never has both pages visible at once and the layout need
  // not make room for two.
  m_pages[1 - m_assignId]->hide();
  m_pages[m_assignId]->show();
}

// Filters the writes of an editor down to the two target boxes; edits of MSB, LSB, limits and so
// on end here. A negative enableItemId means the controller has no zone switch, and nothing is
// reset.
void PatchAssignEditorBase::resetAfterTarget(QWidget *part, QWidget *target1, QWidget *target2,
                                             int enableItemId) {
  if ((part != target1 && part != target2) || enableItemId < 0)
    return;
  // The part arrives as a plain QWidget, while its item id and blocks come from EditorPartsMixin.
  // The run-time cast crosses to that base and gives null for a widget without it, which is then
  // skipped.
  if (auto *mixin = dynamic_cast<EditorPartsMixin *>(part))
    resetControllerForNewTarget(this, mixin, quint16(enableItemId));
}

// ------------------------------------------------ knob, slider, modulation

const BindingRow *PatchCommonKnobSliEditWidget::bindingRows(int kind, int *count) {
  switch (kind) {
  case Knob:
    return rowsOf(kKnobRows, count);
  case Slider:
    return rowsOf(kSliderRows, count);
  // Covers Modulation and any value outside the enum, in step with the title chosen in setupParts.
  default:
    return rowsOf(kModulationRows, count);
  }
}

PatchCommonKnobSliEditWidget::PatchCommonKnobSliEditWidget(QWidget *parent, int number, int kind)
    : PatchAssignEditorBase(parent), ui(new Ui::PatchCommonKnobSliEditWidget), m_number(number),
      m_kind(kind) {
  ui->setupUi(this);
  // Only user clicks emit idClicked, not checking a button from code. The ids it carries are set
  // in setupAssignButtons, so switching works once setupParts has run.
  connect(ui->buttonGroup, &QButtonGroup::idClicked, this,
          &PatchCommonKnobSliEditWidget::setAssignId);
}

// Frees only the struct of pointers that setupUi filled; the child widgets are deleted by the
// QWidget base.
PatchCommonKnobSliEditWidget::~PatchCommonKnobSliEditWidget() { delete ui; }

void PatchCommonKnobSliEditWidget::setupParts() {
  setupAssignButtons(ui->buttonGroup, ui->pushButton_1, ui->pushButton_2, ui->parameter1,
                     ui->parameter2);
  // Numbers count from 0 and titles from 1, so number 0 shows as "Knob 1". The wheel is single and
  // shows no number.
  if (m_kind == Knob)
    ui->groupBox->setTitle(QStringLiteral("Knob %1").arg(m_number + 1));
  else if (m_kind == Slider)
    ui->groupBox->setTitle(QStringLiteral("Slider %1").arg(m_number + 1));
  else
    ui->groupBox->setTitle(QStringLiteral("Modulation"));
  int count = 0;
  const BindingRow *rows = bindingRows(m_kind, &count);
  // The context supplies the value for Unit0, which lets one table serve every knob or slider: for
  // number 2, the knob row "Min_2" becomes item 257 at [2, 1].
  bindRows(this, rows, count, BindContext{{quint16(m_number)}});
  showCurrentAssign();
  ui->buttonwidget->setFixedWidth(220);
}

void PatchCommonKnobSliEditWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  // The base write has to come first, because the reset reads the new target back from the data
  // container and would otherwise act on the old one.
  PatchAssignEditorBase::setPsDataValue(partWidget, value);
  // Stays -1 when the number is out of range, which suppresses the reset. The switches lie side by
  // side, knobs at 294 to 297 and sliders at 298 to 303, so without the range checks knob number 4
  // would land on the first slider's switch.
  int enableItem = -1;
  if (m_kind == Knob && m_number >= 0 && m_number < 4)
    enableItem = 294 + m_number; // PATCH_ETC_ZONE_KNOB1_ENABLE..
  else if (m_kind == Slider && m_number >= 0 && m_number < 6)
    enableItem = 298 + m_number; // PATCH_ETC_ZONE_SLIDER1_ENABLE..
  else if (m_kind == Modulation)
    enableItem = 307; // PATCH_ETC_ZONE_WHEEL_ENABLE
  resetAfterTarget(partWidget, ui->Target, ui->Target_2, enableItem);
}

// ------------------------------------------------------------------ pedal

const BindingRow *PatchCommonPedalEditWidget::bindingRows(int *count) {
  return rowsOf(kPedalRows, count);
}

PatchCommonPedalEditWidget::PatchCommonPedalEditWidget(QWidget *parent, int number)
    : PatchAssignEditorBase(parent), ui(new Ui::PatchCommonPedalEditWidget), m_number(number) {
  ui->setupUi(this);
  connect(ui->buttonGroup, &QButtonGroup::idClicked, this,
          &PatchCommonPedalEditWidget::setAssignId);
}

PatchCommonPedalEditWidget::~PatchCommonPedalEditWidget() { delete ui; }

void PatchCommonPedalEditWidget::setupParts() {
  setupAssignButtons(ui->buttonGroup, ui->pushButton_1, ui->pushButton_2, ui->targetwidget1,
                     ui->targetwidget2);
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  // The rate rows hold {Unit0} alone and the others {Unit0, assignment}. For the second pedal
  // (number 1), "onRate" is item 611 at [1] and "Target2" is item 614 at [1, 1].
  bindRows(this, rows, count, BindContext{{quint16(m_number)}});
  // Models without a toggle mode only lose sight of the box; its row has been bound above all the
  // same.
  if (!kiv::lorb::data::KeyboardInfo::currentOrDefault()->hasPedalToggleMode())
    ui->toggleModeWidget->hide();
  ui->groupBox->setTitle(QStringLiteral("Pedal %1").arg(m_number + 1));
  ui->buttonWidget->setFixedWidth(220);
}

// Follows the same order as the knob and slider editor: store first, then reset from the stored
// target.
void PatchCommonPedalEditWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  PatchAssignEditorBase::setPsDataValue(partWidget, value);
  // Pedal 0 gives 304 and pedal 1 gives 305; any other number gives -1 and so no reset.
  const int enableItem = m_number == 0 ? 304 : m_number == 1 ? 305 : -1; // PEDAL1/2_ENABLE
  resetAfterTarget(partWidget, ui->Target, ui->Target2, enableItem);
}

} // namespace gui
} // namespace ted
} // namespace kiv
