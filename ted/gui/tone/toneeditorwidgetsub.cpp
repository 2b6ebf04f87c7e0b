/*
 * Ties the form controls of one TONE set to its items through a static table that pairs a control
 * name with an item name and number. The constructor builds the form and a hidden DSP editor;
 * setupParts then binds the table, gives the DSP editor its own window and places the two LFO wave
 * selectors. The value lists of the wave and touch-table items are registered apart from that, in
 * reloadSpecialListItems.
 */
#include "ted/gui/tone/toneeditorwidgetsub.h"

#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/dsp/dspeditorwidget.h"
#include "ted/gui/tone/lfowaveselectwidget.h"

#include "ui_toneeditorwidgetsub.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

// The rows sit in a function-local static, so the returned pointer stays valid for the whole run
// and must not be freed. No end marker closes the array, so a caller needs the count to walk it.
const BindingRow *ToneEditorWidgetSub::bindingRows(int *count) {
  // Rows are not sorted by item number: the first is item 41 and the second item 4, so a position
  // here cannot stand for an item. Items 52 and 59 have no row because setupParts hands them to
  // the wave selectors. The amplitude and filter LFO rows share a single rate, item 60.
  static const BindingRow rows[] = {
      {"level", "TONE_TONE_LEVEL", 41, {}},
      {"tvfTouchSense", "TONE_TONE_KEYON_PRONOUNCE_TVF_TOUCH_SENS", 4, {}},
      {"tvaTouchSense", "TONE_TONE_KEYON_PRONOUNCE_TVA_TOUCH_SENS", 5, {}},
      {"octaveShift", "TONE_TONE_OCT_SHIFT", 39, {}},
      {"chorusSend", "TONE_TONE_SYS_FX_SEND_CHO_SEND", 49, {}},
      {"reverbSend", "TONE_TONE_SYS_FX_SEND_REV_SEND", 50, {}},
      {"delaySend", "TONE_TONE_SYS_FX_SEND_DEL_SEND", 51, {}},
      {"lfoVibRate", "TONE_TONE_LFO_VIB_RATE", 53, {}},
      {"lfoVibAutoDelay", "TONE_TONE_LFO_VIB_AUTO_DELAY", 54, {}},
      {"lfoVibAutoRise", "TONE_TONE_LFO_VIB_AUTO_RISE", 55, {}},
      {"lfoVibAutoDepth", "TONE_TONE_LFO_VIB_AUTO_DEPTH", 56, {}},
      {"lfoVibModDepth", "TONE_TONE_LFO_VIB_MOD_DEPTH", 57, {}},
      {"lfoVibAfterDepth", "TONE_TONE_LFO_VIB_AFTER_DEPTH", 58, {}},
      {"tvfCutoff", "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_CUTOFF", 12, {}},
      {"tvfResonance", "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_RESONANCE", 13, {}},
      {"tvfEnvelopeDepth", "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH", 14, {}},
      {"lfoAmpRate", "TONE_TONE_LFO_LFO_RATE", 60, {}},
      {"lfoAmpAutoDelay", "TONE_TONE_LFO_LFO_AMP_AUTO_DELAY", 66, {}},
      {"lfoAmpAutoRise", "TONE_TONE_LFO_LFO_AMP_AUTO_RISE", 67, {}},
      {"lfoAmpAutoDepth", "TONE_TONE_LFO_LFO_AMP_AUTO_DEPTH", 68, {}},
      {"lfoAmpModDepth", "TONE_TONE_LFO_LFO_AMP_MOD_DEPTH", 69, {}},
      {"lfoAmpAfterDepth", "TONE_TONE_LFO_LFO_AMP_AFTER_DEPTH", 70, {}},
      {"lfoFilterAutoDelay", "TONE_TONE_LFO_LFO_FIL_AUTO_DELAY", 61, {}},
      {"lfoFilterAutoRise", "TONE_TONE_LFO_LFO_FIL_AUTO_RISE", 62, {}},
      {"lfoFilterAutoDepth", "TONE_TONE_LFO_LFO_FIL_AUTO_DEPTH", 63, {}},
      {"lfoFilterModDepth", "TONE_TONE_LFO_LFO_FIL_MOD_DEPTH", 64, {}},
      {"lfoFilterAfterDepth", "TONE_TONE_LFO_LFO_FIL_AFTER_DEPTH", 65, {}},
      {"stretchTuning", "TONE_TONE_STRETCH_TUNING", 73, {}},
      {"keyOnKffTouchSense", "TONE_TONE_KEYON_PRONOUNCE_KFF_TOUCH_SENS", 3, {}},
      {"keyOffKffTouchSense", "TONE_TONE_KEYOFF_PRONOUNCE_KFF_TOUCH_SENS", 21, {}},
      {"keyOffTvfTouchSense", "TONE_TONE_KEYOFF_PRONOUNCE_TVF_TOUCH_SENS", 22, {}},
      {"keyOffTvaTouchSense", "TONE_TONE_KEYOFF_PRONOUNCE_TVA_TOUCH_SENS", 23, {}},
      {"kffCutoff", "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_CUTOFF", 8, {}},
      {"kffGain", "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_GAIN", 9, {}},
      {"kffKeyOffDepth", "TONE_TONE_KFF_RATE_KEYOFF_DEPTH", 47, {}},
      {"kffKeyOffTouchTable", "TONE_TONE_KFF_KEYOFF_TOUCH_TBL", 46, {}},
      {"tvfKeyOffDepth", "TONE_TONE_TVF_RATE_KEYOFF_DEPTH", 45, {}},
      {"tvfKeyOffTouchTable", "TONE_TONE_TVF_KEYOFF_TOUCH_TBL", 44, {}},
      {"tvaKeyOffDepth", "TONE_TONE_TVA_RATE_KEYOFF_DEPTH", 43, {}},
      {"tvaKeyOffTouchTable", "TONE_TONE_TVA_KEYOFF_TOUCH_TBL", 42, {}},
      {"tvfKeyOffCutoff", "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_CUTOFF", 30, {}},
      {"tvfKeyOffResonance", "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_RESONANCE", 31, {}},
      {"tvfKeyOffEnvelopeDepth", "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENVELOPE_DEPTH", 32, {}},
      {"kffKeyOffCutoff", "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_CUTOFF", 26, {}},
      {"kffKeyOffGain", "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_GAIN", 27, {}},
      {"dynamicPan", "TONE_TONE_DYNAMIC_PANNING", 75, {}},
      {"postDSP", "TONE_TONE_DSPPAN", 76, {}},
      {"portamento", "TONE_TONE_ADDITIONAL_PORTAMENTO_MODE", 94, {}},
      {"legato", "TONE_TONE_ADDITIONAL_LEGATO_ONOFF", 95, {}},
      {"monoMode", "TONE_TONE_ADDITIONAL_MONOMODE_ONOFF", 96, {}},
      {"portamentoTime", "TONE_TONE_ADDITIONAL_PORTAMENTO_TIME", 93, {}},
  };
  // Null is allowed for a caller that wants only the rows. The count is taken from the array size,
  // so adding a row needs no second edit.
  if (count)
    *count = int(sizeof(rows) / sizeof(rows[0]));
  return rows;
}

// The DSP editor gets this panel as parent before the form is filled in. The two wave selectors
// stay null until setupParts, so their getters answer null before then.
ToneEditorWidgetSub::ToneEditorWidgetSub(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::ToneEditorWidgetSub),
      m_toneDspEditor(new ToneDspEditorWidget(this)) {
  // Has to come before any use of a control, since this call is what sets the pointers in ui.
  ui->setupUi(this);
  // The switches carry no label beside them: each shows its own text.
  for (auto *button : {ui->portamento, ui->monoMode, ui->legato, ui->dynamicPan, ui->postDSP})
    button->setTextShown(true);
  // The DSP editor becomes a window of its own in setupParts; until then it
  // must not show inside the panel.
  m_toneDspEditor->hide();
}

// Only the form object needs an explicit delete; the widgets it points to belong to this panel's
// widget tree and go with it.
ToneEditorWidgetSub::~ToneEditorWidgetSub() { delete ui; }

void ToneEditorWidgetSub::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count);

  // The pan mode follows the DSP algorithm; its switches stay bound.
  ui->groupBoxPanMode->hide();

  // "DSP EDIT" opens the tone's DSP block in a window; the button stays
  // disabled while the window is open.
  addDetachedEditorWithOpener(this, m_toneDspEditor, ui->dspEditButton);

  // The wave items sit just before the rates of their LFOs: 52 before the vibrato rate at 53, and
  // 59 before the LFO rate at 60. Both selectors are kept for the getters.
  m_vibWave = placeLfoWaveSelector(this, ui->lfoVibWave, 52);
  m_lfoWave = placeLfoWaveSelector(this, ui->lfoAmpWave, 59);
}

// The lists are registered under category and item name through static calls, so this panel stores
// nothing itself. The names must be spelled exactly as the items are; the three touch-table names
// also stand in the binding rows, as items 46, 44 and 42.
void ToneEditorWidgetSub::reloadSpecialListItems() {
  using kiv::ted::data::PsItemStringTable;
  PsItemStringTable::registerLfoWaveList(PS::TONE, "TONE_TONE_LFO_VIB_WAVE");
  PsItemStringTable::registerLfoWaveList(PS::TONE, "TONE_TONE_LFO_LFO_WAVE");
  PsItemStringTable::registerTableList(PS::TONE, "TONE_TONE_KFF_KEYOFF_TOUCH_TBL");
  PsItemStringTable::registerTableList(PS::TONE, "TONE_TONE_TVF_KEYOFF_TOUCH_TBL");
  PsItemStringTable::registerTableList(PS::TONE, "TONE_TONE_TVA_KEYOFF_TOUCH_TBL");
}

} // namespace gui
} // namespace ted
} // namespace kiv
