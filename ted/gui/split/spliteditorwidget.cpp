/*
 * Edits one split: pitch, two filters, amplitude and the related tables, bound row by row to SPLIT
 * items. Wave splits and four envelopes have editors of their own, created hidden in the
 * constructor and opened by buttons that setupParts connects. setPsDataContainer hands one
 * container to all of them, so the sub-editors and this form work on the same data. setupParts
 * also adds copy and paste actions for the whole split and for single groups.
 */
#include "ted/gui/split/spliteditorwidget.h"

#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "ted/gui/envelope/pitchenvelopeeditorwidget.h"
#include "ted/gui/split/wavespliteditorwidget.h"

#include "ui_spliteditorwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// The resonance is a 14-bit item edited in steps of 128 (0..127).
ValueConversion resonance() {
  // A stored 12800 shows as 100, and 100 is written back as 12800. The lower seven bits are lost
  // on the way: 12801 also shows as 100.
  return conv::custom(QStringLiteral("resonance"), [](qint64 stored) { return quint64(stored) >> 7; },
                      [](qint64 control) { return control << 7; });
}

// Only dcoFine and tvfFilterResonance bring a conversion and a control range of their own; for
// both, the control's number differs from the stored one.
const BindingRow Rows[] = {
    {"dcoFine", "SPLIT_PITCH_KEYCENT_PITCH_CENT", 1, {}, 0, conv::valueOffset(256),
     ControlRange(0, 1023, 512, 256)},
    {"dcoCoarse", "SPLIT_PITCH_KEYCENT_PITCH_KEY", 0, {}},
    {"dcoCentPerKey", "SPLIT_CENT_PER_KEY", 2, {}},
    {"kffFilterType", "SPLIT_KFF_FILTER_TYPE", 5, {}},
    {"kffFilterGain", "SPLIT_KFF_GAIN", 8, {}},
    {"kffFilterCutoff", "SPLIT_KFF_CUTOFF", 6, {}},
    {"kffFilterTouchDepth", "SPLIT_KFF_TOUCHDEPTH", 11, {}},
    {"kffFilterTouchDepthTable", "SPLIT_KFF_TOUCH_TBL", 10, {}},
    {"kffFilterCutoffTable", "SPLIT_KFF_CUTOFF_KEYSCALING_TBL", 7, {}},
    {"kffDecayRateKsTable", "SPLIT_KFF_DECAYRATE_KEYSCALING_TBL", 12, {}},
    {"kffGainKsTable", "SPLIT_KFF_GAIN_KEYSCALING_TBL", 9, {}},
    {"tvfFilterType", "SPLIT_TVF_FILTER_TYPE", 13, {}},
    {"tvfFilterCutoff", "SPLIT_TVF_CUTOFF", 15, {}},
    {"tvfFilterCutoffTable", "SPLIT_TVF_CUTOFF_KEYSCALING_TBL", 19, {}},
    {"tvfFilterResonance", "SPLIT_TVF_RESONANCE", 14, {}, 0, resonance(), ControlRange(0, 127)},
    {"tvfFilterTouchDepth", "SPLIT_TVF_TOUCHDEPTH", 17, {}},
    {"tvfFilterTouchDepthTable", "SPLIT_TVF_TOUCH_TBL", 16, {}},
    {"tvfDecayRateKsTable", "SPLIT_TVF_DECAYRATE_KEYSCALING_TBL", 18, {}},
    {"ampVolume", "SPLIT_VOLUME", 24, {}},
    {"ampPan", "SPLIT_PAN", 25, {}},
    {"ampTouchDepth", "SPLIT_AMP_TOUCHDEPTH", 27, {}},
    {"ampTouchDepthTable", "SPLIT_AMP_TOUCH_TBL", 26, {}},
    {"ampKsTable", "SPLIT_AMP_KEYSCALING_TBL", 28, {}},
    {"tvaAttackRateTouchTable", "SPLIT_TVF_TVA_ATTACK_RATE_TOUCH_TBL", 23, {}},
    {"tvaDecayRateKsTable", "SPLIT_TVA_DECAYRATE_KEYSCALING_TBL", 22, {}},
};

// The items whose values are the table list, in registration order.
const uint TableItems[] = {28, 26, 10, 7, 9, 12, 23, 18, 16, 19, 20, 22};

} // namespace

SplitEditorWidget::SplitEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::SplitEditorWidget) {
  ui->setupUi(this);
  m_waveSplit = new WaveSplitEditorWidget(this);
  // setupParts pairs these editors with its buttons by position, so the order here and the order
  // there must match.
  m_subEditors = {m_waveSplit, new SplitKffEnvelopeEditorWidget(this),
                  new SplitTvaEnvelopeEditorWidget(this), new SplitTvfEnvelopeEditorWidget(this),
                  new SplitPitchEnvelopeEditorWidget(this)};
  // As children they would otherwise appear inside this widget when it is shown.
  for (EditorWidgetBase *e : m_subEditors)
    e->hide();
}

SplitEditorWidget::~SplitEditorWidget() { delete ui; }

const BindingRow *SplitEditorWidget::rows(int *count) {
  *count = int(sizeof Rows / sizeof Rows[0]);
  return Rows;
}

void SplitEditorWidget::setPsDataContainer(PsDataContainer *container) {
  // The sub-editors are given the container before the base class takes it for this form. An
  // editor left out of the list would not follow a change of container.
  for (EditorWidgetBase *e : m_subEditors)
    e->assignPsDataContainer(container);
  EditorWidgetBase::setPsDataContainer(container);
}

void SplitEditorWidget::reloadSpecialListItems() {
  for (uint id : TableItems)
    kiv::ted::data::PsItemStringTable::registerTableList(PS::SPLIT, int(id));
}

void SplitEditorWidget::setupParts() {
  bindRows(this, Rows);
  // One button for each entry of m_subEditors, in the same order: wave split, KFF, TVA, TVF,
  // pitch. The loop below runs over the editors, so a further editor needs a further button here.
  QPushButton *const buttons[] = {ui->waveSplitButton, ui->kffEnvButton, ui->tvaEnvButton,
                                  ui->tvfEnvButton, ui->dcoPitchEnvButton};
  for (int i = 0; i < m_subEditors.size(); ++i)
    addDetachedEditorWithOpener(this, m_subEditors.at(i), buttons[i]);
  // The pattern matches every item name that is not empty, which makes this the action for the
  // whole split.
  addCopyPasteActions(this, QStringLiteral("All Split"), QStringLiteral(".+"));
  addCopyPasteActions(ui->dcoGroupBox, QStringLiteral("Dco"),
                      QStringLiteral("(SPLIT_PITCH)|(SPLIT_CENT_PER_KEY)"));
  addCopyPasteActions(ui->filterGroupBox, QStringLiteral("Filter"),
                      QStringLiteral("(SPLIT_KFF_GAIN)|(SPLIT_TVF_CUTOFF)|(SPLIT_TVF_TOUCHDEPTH)|"
                                     "(SPLIT_TVF_TOUCH_TBL)|(SPLIT_TVF_FILTER_TBL)|(SPLIT_TVF_ENV_)|"
                                     "(SPLIT_LOOP_ENV_CONTROL_TVF)"));
  addCopyPasteActions(ui->waveSplitGroupBox,
                      QStringLiteral("WaveSplit"), QStringLiteral("SPLIT_WAVE_SPLITS_"));
  // In Qt action and menu texts a doubled ampersand stands for one visible ampersand; a single one
  // would mark a shortcut key.
  addCopyPasteActions(ui->ampTvaGroupBox, QStringLiteral("Amp&&Tva"),
                      QStringLiteral("(SPLIT_VOLUME)|(SPLIT_PAN)|(SPLIT_AMP_)|(SPLIT_TVF_TVA_)|"
                                     "(SPLIT_TVA_)|(SPLIT_LOOP_ENV_CONTROL_TVA_)"));
}

} // namespace gui
} // namespace ted
} // namespace kiv
