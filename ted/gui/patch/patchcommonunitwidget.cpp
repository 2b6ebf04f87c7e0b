/*
 * Assembles the page from four directly bound settings and a set of child editors. The constructor
 * only prepares the form; setupParts binds the settings, links the phrase button to its hidden
 * box, and then creates the controller editors. Each editor is registered with addChildEditor,
 * placed in its area's layout and kept in number order for the accessors.
 */
#include "ted/gui/patch/patchcommonunitwidget.h"

#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/patch/patchassigneditors.h"
#include "ui_patchcommonunitwidget.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// The block lists are empty because these items exist once per stage setting, so bindRows needs no
// context for them.
const BindingRow kRows[] = {
    // control         item                                  id
    {"tempo",          "PATCH_ETC_TEMPO",                    282, {}},
    {"arpCombo",       "PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD", 324, {}},
    {"phraseCombo",    "PATCH_ETC_PHRASE_SEQ_NUMBER",        283, {}},
    {"hammerresponse", "PATCH_ETC_HAMMER_RESPONSE",          284, {}},
};

// Passing the widget to the constructor installs the layout on it and gives it ownership.
QHBoxLayout *rowLayout(QWidget *place) {
  auto *layout = new QHBoxLayout(place);
  layout->setContentsMargins(3, 3, 3, 3);
  return layout;
}

} // namespace

const BindingRow *PatchCommonUnitWidget::bindingRows(int *count) {
  if (count)
    *count = int(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

PatchCommonUnitWidget::PatchCommonUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchCommonUnitWidget) {
  ui->setupUi(this);
  // The phrase is chosen with the button; the hidden box carries the value.
  ui->phraseCombo->hide();
  QFont font(QStringLiteral("MS Gothic"));
  // Where the named font is not installed, the hint steers Qt towards a fixed-pitch substitute.
  font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
  ui->phraseButton->setFont(font);
}

PatchCommonUnitWidget::~PatchCommonUnitWidget() { delete ui; }

void PatchCommonUnitWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count);

  // The phrase numbers hold no presets: index i is user phrase i.
  ItemSelector::Options phrase;
  phrase.category = 35;
  phrase.hideSpecialType = true;
  ItemSelector::link(ui->phraseCombo, ui->phraseButton, phrase);

  auto *knobs = rowLayout(ui->knobEditWidget);
  for (int n = 0; n < 4; ++n) {
    auto *editor = new PatchCommonKnobSliEditWidget(this, n, PatchCommonKnobSliEditWidget::Knob);
    addChildEditor(editor);
    knobs->addWidget(editor);
    m_knobs << editor;
  }
  auto *sliders = new QGridLayout(ui->sliderEditWidget);
  sliders->setContentsMargins(3, 3, 3, 3);
  for (int n = 0; n < 6; ++n) {
    auto *editor =
        new PatchCommonKnobSliEditWidget(this, n, PatchCommonKnobSliEditWidget::Slider);
    addChildEditor(editor);
    // Fills two rows of three: n = 4, the fifth slider, goes to row 1, column 1.
    sliders->addWidget(editor, n / 3, n % 3);
    m_sliders << editor;
  }
  // The 0 is only a filler, since the wheel's rows contain no Unit0 and its title shows no number.
  m_modulation = new PatchCommonKnobSliEditWidget(this, 0, PatchCommonKnobSliEditWidget::Modulation);
  addChildEditor(m_modulation);
  rowLayout(ui->modEditWidget)->addWidget(m_modulation);
  auto *pedals = rowLayout(ui->pedalEditWidget);
  for (int n = 0; n < 2; ++n) {
    auto *editor = new PatchCommonPedalEditWidget(this, n);
    addChildEditor(editor);
    pedals->addWidget(editor);
    m_pedals << editor;
  }
  // Comes after the last editor is in its layout, so the refresh takes in all of them.
  ui->scrollArea->refreshContents();
  ui->phraseButton->setStyleSheet(buttonStyleSheet(QStringLiteral("QToolButton")));
}

} // namespace gui
} // namespace ted
} // namespace kiv
