/*
 * Binds the controls of the system effects page to PATCH items through one static table, and keeps
 * the chorus and reverb controls in step with the chosen effect type. setupParts binds the table
 * first, then the single damper noise row the current model calls for. Writes and resets go to the
 * base class first, after which showPresets reloads the affected controls from the container.
 * relatedParts walks the same preset tables, translating item numbers back to controls through the
 * binding table.
 */
#include "ted/gui/patch/patchsystemeffectwidget.h"

#include "lb/source/data/keyboardinfo.h"
#include "lb/source/midi/ps/effecttypepresets.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ui_patchsystemeffectwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// Each control name must equal the object name in the form and each id must be the item's number,
// because controlOfItem searches by id and child then searches by name. Ids are unique, while the
// order of rows has no effect on that lookup.
const BindingRow kRows[] = {
    // control           item                                   id
    {"stringResoSend",   "PATCH_SYSTEM_RESO_STRING_RESONANCE",  198, {}},
    {"damperResoSend",   "PATCH_SYSTEM_RESO_DAMPER_RESONANCE",  199, {}},
    {"reverbEarlyRef",   "PATCH_SYS_REV_ER_LEVEL",              130, {}},
    {"reverbHighDamp",   "PATCH_SYS_REV_DAMP",                  131, {}},
    {"reverbTone",       "PATCH_SYS_REV_TONE",                  132, {}},
    {"reverbReturn",     "PATCH_REVERB_RETURN",                 8,   {}},
    {"reverbTime",       "PATCH_SYS_REV_FEEDBACK",              129, {}},
    {"reverbType",       "PATCH_SYS_REV_TYPE",                  128, {}},
    {"chorusDelaySend",  "PATCH_CHORUS_TO_DELAY",               6,   {}},
    {"chorusDelayTime",  "PATCH_SYS_CHO_DELAY",                 86,  {}},
    {"chorusLFODepth",   "PATCH_SYS_CHO_DEPTH",                 82,  {}},
    {"chorusLFORate",    "PATCH_SYS_CHO_RATE",                  81,  {}},
    {"chorusFeedback",   "PATCH_SYS_CHO_FEEDBACK",              83,  {}},
    {"chorusReturn",     "PATCH_CHORUS_RETURN",                 5,   {}},
    {"chorusReverbSend", "PATCH_CHORUS_TO_REVERB",              7,   {}},
    {"chorusTone",       "PATCH_SYS_CHO_TONE",                  84,  {}},
    {"chorusType",       "PATCH_SYS_CHO_TYPE",                  80,  {}},
    {"delayTime",        "PATCH_SYS_DEL_TIME",                  97,  {}},
    {"delayReverbSend",  "PATCH_DELAY_TO_REVERB",               9,   {}},
    {"delayReturn",      "PATCH_DELAY_RETURN",                  10,  {}},
    {"delayFeedback",    "PATCH_SYS_DEL_FEEDBACK",              104, {}},
    {"delayHighDamp",    "PATCH_SYS_DEL_HIGH_DAMP",             105, {}},
    {"delayLevelC",      "PATCH_SYS_DEL_LEVEL_CENTER",          101, {}},
    {"delayLevelL",      "PATCH_SYS_DEL_LEVEL_LEFT",            102, {}},
    {"delayLevelR",      "PATCH_SYS_DEL_LEVEL_RIGHT",           103, {}},
    {"delayRatioC",      "PATCH_SYS_DEL_RATIO_CENTER",          98,  {}},
    {"delayRatioL",      "PATCH_SYS_DEL_RATIO_LEFT",            99,  {}},
    {"delayRatioR",      "PATCH_SYS_DEL_RATIO_RIGHT",           100, {}},
    {"delayTempoSync",   "PATCH_SYS_DEL_TEMPO_SYNC",            106, {}},
};

// The control bound to a PATCH item of the page (null for none).
const char *controlOfItem(int item) {
  // A linear scan is enough for so few rows, and the first match is the only one: item 129 gives
  // "reverbTime", item 82 gives "chorusLFODepth".
  for (const BindingRow &row : kRows)
    if (int(row.id) == item)
      return row.control;
  return nullptr;
}

// Searches the whole widget tree below w, not just direct children, and returns null when no
// widget has both that name and type T.
template <class T> T *child(const QWidget *w, const char *name) {
  return w->findChild<T *>(QLatin1String(name));
}

} // namespace

// The returned rows are static: they stay valid for the whole run and the caller must not free
// them. A null count is allowed.
const BindingRow *PatchSystemEffectWidget::bindingRows(int *count) {
  if (count)
    *count = int(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

// setupParts recognises the level variant by its id 600, so that number must change in both places
// together.
BindingRow PatchSystemEffectWidget::damperNoiseRow() {
  if (kiv::lorb::data::KeyboardInfo::currentOrDefault()->hasDamperNoiseVolume())
    return {"damperNoiseLevel", "PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME", 600, {}};
  return {"damperNoiseEnable", "PATCH_SYSTEM_RESO_DAMPER_RESONANCE_NOISE_ENABLE", 200, {}};
}

const int *PatchSystemEffectWidget::chorusPreset(int type) { return PS::chorusTypePresets().row(type); }

const int *PatchSystemEffectWidget::reverbPreset(int type) { return PS::reverbTypePresets().row(type); }

PatchSystemEffectWidget::PatchSystemEffectWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchSystemEffectWidget) {
  // Creates the named child widgets, so it has to run before anything reads ui members or looks a
  // control up by name.
  ui->setupUi(this);
}

// Frees only the struct of pointers; the widgets it points to are children of this page and Qt
// deletes them with it.
PatchSystemEffectWidget::~PatchSystemEffectWidget() { delete ui; }

void PatchSystemEffectWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count);
  ui->scrollArea->refreshContents();
  // The model decides whether damper noise is a level or an on/off switch;
  // the other control is hidden and stays unbound.
  const BindingRow noise[] = {damperNoiseRow()};
  // Id 600 shows the volume control and hides the switch; id 200 does the reverse.
  const bool level = noise[0].id == 600;
  ui->damperNoiseWidget->setVisible(!level);
  ui->damperNoiseVolumeWidget->setVisible(level);
  bindRows(this, noise);
}

void PatchSystemEffectWidget::reloadSpecialListItems() {
  // Four of the item's twenty types are named here; the Etc page's effect
  // unit alone numbers them all.
  kiv::ted::data::PsItemStringTable::registerList(
      PS::PATCH, "PATCH_SYS_REV_TYPE",
      {QStringLiteral("Room"), QStringLiteral("Hall1"), QStringLiteral("Hall2"),
       QStringLiteral("Plate")});
}

QList<EditorPartsMixin *> PatchSystemEffectWidget::relatedParts(EditorPartsMixin *part) {
  QList<EditorPartsMixin *> related = EditorWidgetBase::relatedParts(part);
  // A type change also records the values its preset replaces, so one undo
  // takes back the type and the preset together.
  auto add = [&](const PS::EffectTypePresets &presets) {
    // A preset column whose item has no row in the table, or whose control is not found or is no
    // editor part, is skipped, so the list never receives a null.
    for (int i = 0; i < presets.columns; ++i)
      if (const char *name = controlOfItem(presets.items[i]))
        if (auto *mixin = dynamic_cast<EditorPartsMixin *>(child<QWidget>(this, name)))
          related << mixin;
  };
  // The form's widget is cast to its mixin so that both sides of the comparison point to the same
  // base subobject.
  if (part == dynamic_cast<EditorPartsMixin *>(ui->chorusType))
    add(PS::chorusTypePresets());
  else if (part == dynamic_cast<EditorPartsMixin *>(ui->reverbType))
    add(PS::reverbTypePresets());
  return related;
}

void PatchSystemEffectWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  // The base write stores a type's preset values with the type (unsent:
  // the keyboard loads the same values itself when it receives the type).
  EditorWidgetBase::setPsDataValue(partWidget, value);
  // Must follow the base write: before it, the container still holds the previous type's values
  // and the controls would show those. For any control but the two types this returns without
  // effect.
  showPresets(partWidget);
}

void PatchSystemEffectWidget::setPartToDefault(EditorPartsMixin *part) {
  EditorWidgetBase::setPartToDefault(part);
  // The base class is called even for a null part; only the widget lookup needs the guard.
  if (part)
    showPresets(part->widget());
}

void PatchSystemEffectWidget::showPresets(QWidget *typePart) {
  const bool chorus = typePart == ui->chorusType;
  const bool reverb = typePart == ui->reverbType;
  // The container is dereferenced below to build keys, so without one there is nothing to reload.
  if (!container || (!chorus && !reverb))
    return;
  // Past the guard exactly one of the two flags is set, so not chorus means reverb.
  const PS::EffectTypePresets &presets = chorus ? PS::chorusTypePresets() : PS::reverbTypePresets();
  // The presets supply only the item numbers here; the values come from the container. The empty
  // block number matches the rows of the table, which carry no blocks.
  for (int i = 0; i < presets.columns; ++i)
    reloadFromPsData(container->makeKey(presets.items[i], BlockNumber(), 0));
}

} // namespace gui
} // namespace ted
} // namespace kiv
