/*
 * Builds the editing screen of one instrument parameter set. A static table ties controls, by
 * object name, to INST items; setupParts hands it to the binding framework, links the four
 * envelope windows to their buttons and adds the copy and paste actions. The constructor creates
 * the envelope windows, and they work on the same data container as the screen, so a new container
 * has to pass through setPsDataContainer. Choice lists are registered by item name, not set on the
 * controls.
 */
#include "ted/gui/inst/insteditorwidget.h"

#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "ted/gui/envelope/pitchenvelopeeditorwidget.h"
#include "ted/gui/framework/lookupcombobox.h"

#include "ui_insteditorwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// The two key-centre rows name the same item, 0, and each conversion of the pair handles its own
// part of that value. Resonance loses its low seven bits on a round trip: a stored 8200 shows as
// 8200 >> 7 = 64, and writing 64 back stores 64 << 7 = 8192.
const BindingRow *rows(int *count) {
  // The key centre: a 7-bit coarse part above a 9-bit fine part, on two
  // faders (coarse -63..+63, fine -512..+511).
  static const auto keyCentre = conv::coarseFineShift(9);
  // The 14-bit resonance in steps of 128.
  static const auto resonance = conv::custom(
      QStringLiteral("resonance in steps of 128"), [](qint64 stored) { return stored >> 7; },
      [](qint64 control) { return control << 7; });
  // These four take the item's own 7-bit record whatever a per-key
  // attribute says.
  static const ControlRange sevenBits(0, 127, 0, 127);
  static const BindingRow table[] = {
      {"dcoCoarse", "INST_PITCH_KEYCENT_PITCH_KEY_CENT", 0, {}, 0, keyCentre.first,
       ControlRange(1, 127, 64, 64)},
      {"dcoFine", "INST_PITCH_KEYCENT_PITCH_KEY_CENT", 0, {}, 0, keyCentre.second,
       ControlRange(0, 1023, 512, 512)},
      {"waveNumber", "INST_WAVE_NUMBER", 1, {}},
      {"waveStartType", "INST_WAVE_START_TYPE", 2, {}},
      {"waveLoopType", "INST_WAVE_LOOP_TYPE", 3, {}},
      {"kffFilterGain", "INST_KFF_GAIN", 8, {}},
      {"kffFilterType", "INST_KFF_FILTER_TYPE", 6, {}},
      {"kffFilterTouchDepth", "INST_KFF_TOUCHDEPTH", 10, {}},
      {"kffFilterTouchDepthTable", "INST_KFF_TOUCH_TBL", 9, {}},
      {"tvfFilterType", "INST_TVF_FILTER_TYPE", 11, {}},
      {"tvfFilterResonance", "INST_TVF_RESONANCE", 12, {}, 0, resonance, ControlRange(0, 127)},
      {"tvfFilterTouchDepth", "INST_TVF_TOUCHDEPTH", 15, {}, 0, {}, sevenBits},
      {"tvfFilterTouchDepthTable", "INST_TVF_TOUCH_TBL", 14, {}},
      {"kffFilterCutoff", "INST_KFF_CUTOFF", 7, {}},
      {"tvfFilterCutoff", "INST_TVF_CUTOFF", 13, {}, 0, {}, sevenBits},
      {"ampVolume", "INST_VOLUME", 19, {}, 0, {}, sevenBits},
      {"ampTouchDepth", "INST_AMP_TOUCHDEPTH", 21, {}, 0, {}, sevenBits},
      {"ampTouchTable", "INST_AMP_TOUCH_TBL", 20, {}},
      {"tvaTouchDepth", "INST_TVA_TOUCH_DEPTH", 17, {}},
      {"tvaTouchDepthTable", "INST_TVA_TOUCH_TBL", 16, {}},
      {"tvaAttackRateTouchTable", "INST_TVF_TVA_ATTACK_RATE_TOUCH_TBL", 18, {}},
  };
  if (count)
    *count = int(sizeof(table) / sizeof(table[0]));
  // The array has static storage, so the pointer stays valid after the return and the caller must
  // not free it.
  return table;
}

} // namespace

const BindingRow *InstEditorWidget::bindingRows(int *count) { return rows(count); }

InstEditorWidget::InstEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::InstEditorWidget) {
  // The order matters: setupParts pairs entry i with button i, and envelopeEditors() hands the
  // list out in this order.
  m_envelopes << new InstKffEnvelopeEditorWidget(this) << new InstTvaEnvelopeEditorWidget(this)
              << new InstTvfEnvelopeEditorWidget(this) << new InstPitchEnvelopeEditorWidget(this);
  // Qt shows child widgets together with their parent unless they were hidden explicitly, so
  // without this the envelopes would appear with the screen.
  for (EditorWidgetBase *envelope : m_envelopes)
    envelope->hide();
  ui->setupUi(this);
}

InstEditorWidget::~InstEditorWidget() { delete ui; }

void InstEditorWidget::setupParts() {
  int count = 0;
  const BindingRow *table = bindingRows(&count);
  bindRows(this, table, count);

  // "Open Editor" on the wave asks for the wave-parameter set's editor.
  ui->waveNumber->targetCategory = 14;
  ui->waveNumber->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int, QString)));

  // Same order as m_envelopes. The loop runs to m_envelopes.size(), so a fifth envelope would need
  // a fifth button here, or the index would run past this list.
  const QList<QAbstractButton *> openers{ui->kffEnvButton, ui->tvaEnvButton, ui->tvfEnvButton,
                                         ui->pitchEnvButton};
  for (int i = 0; i < m_envelopes.size(); ++i)
    addDetachedEditorWithOpener(this, m_envelopes[i], openers[i]);

  addCopyPasteActions(this, QStringLiteral("All Inst"), QStringLiteral(".+"));
  addCopyPasteActions(ui->dcoGroupBox, QStringLiteral("DCO"), QStringLiteral("INST_PITCH_"));
  addCopyPasteActions(ui->filterGroupBox, QStringLiteral("Filter"),
                      QStringLiteral("INST_((KFF)|(LOOP_ENV_CONTROL_TVF)|(TVF_((TOUCH)|(FILTER)|"
                                     "(CUTOFF)|(ENV))))"));
  addCopyPasteActions(ui->waveGroupBox, QStringLiteral("Wave"), QStringLiteral("INST_WAVE_"));
  // INST_TVF_TVA_ATTACK_RATE_TOUCH_TBL starts like a filter item, but the filter pattern has no
  // TVA branch after TVF_, so it is copied with this group. The doubled ampersand is Qt's escape
  // for a visible one.
  addCopyPasteActions(ui->ampTvaGroupBox, QStringLiteral("Amp&&TVA"),
                      QStringLiteral("INST_((VOLUME)|(AMP)|(TVF_TVA)|(TVA)|(LOOP_ENV_CONTROL_TVA))"));
}

// The envelope windows take a new container before the screen reloads, so
// their reload reads it.
void InstEditorWidget::setPsDataContainer(PsDataContainer *container) {
  for (EditorWidgetBase *envelope : m_envelopes)
    envelope->assignPsDataContainer(container);
  EditorWidgetBase::setPsDataContainer(container);
}

// Lists are filed under the INST category and the item name, so the names here have to match those
// in the binding table.
void InstEditorWidget::reloadSpecialListItems() {
  using kiv::ted::data::PsItemStringTable;
  PsItemStringTable::registerPsList(PS::INST, "INST_WAVE_NUMBER",
                                    PS::WAVEPARAM); // the preset wave-parameter sets
  for (const char *item :
       {"INST_KFF_TOUCH_TBL", "INST_TVF_TOUCH_TBL", "INST_TVF_TVA_ATTACK_RATE_TOUCH_TBL",
        "INST_TVA_TOUCH_TBL", "INST_AMP_TOUCH_TBL"}) // the touch tables
    PsItemStringTable::registerTableList(PS::INST, item);
}

} // namespace gui
} // namespace ted
} // namespace kiv
