#include "ted/gui/resonator/resonatoreditorwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/stretchtune/stretchtuneeditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

using kiv::lorb::sysex::BlockNumber;
using kiv::ted::gui::SimpleFader;

// ================================================================== the form

namespace {

QLabel *label(QWidget *parent, const char *name, const char *text) {
  auto *l = new QLabel(QString::fromLatin1(text), parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

SimpleFader *fader(QWidget *parent, const QString &name) {
  auto *f = new SimpleFader(parent);
  f->setObjectName(name);
  return f;
}

QGroupBox *group(QWidget *parent, const char *name, const char *title) {
  auto *g = new QGroupBox(QString::fromLatin1(title), parent);
  g->setObjectName(QLatin1String(name));
  return g;
}

QWidget *holder(QWidget *parent, const char *name) {
  auto *w = new QWidget(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

// A vertical column of (label, fader) pairs.
void column(QVBoxLayout *layout, QWidget *parent, const QList<QPair<const char *, SimpleFader *>> &rows) {
  for (const auto &row : rows) {
    layout->addWidget(new QLabel(QString::fromLatin1(row.first), parent));
    layout->addWidget(row.second);
  }
}

// An envelope group: level offset, decay rate and release rate, each a
// label above its fader, the faders named `prefix` + LevelOffset etc.
QGroupBox *envelopeGroup(QWidget *parent, const char *name, const char *title,
                         const QString &prefix, SimpleFader **level, SimpleFader **decay,
                         SimpleFader **release) {
  QGroupBox *env = group(parent, name, title);
  auto *layout = new QVBoxLayout(env);
  *level = fader(env, prefix + QStringLiteral("LevelOffset"));
  *decay = fader(env, prefix + QStringLiteral("DecayRate"));
  *release = fader(env, prefix + QStringLiteral("ReleaseRate"));
  column(layout, env, {{"Level Offset", *level}, {"Decay Rate", *decay}, {"Release Rate", *release}});
  return env;
}

} // namespace

void Ui::ResonatorEditorWidget::setupUi(QWidget *owner) {
  if (owner->objectName().isEmpty())
    owner->setObjectName(QStringLiteral("ResonatorEditorWidget"));
  owner->resize(744, 493);
  owner->setWindowTitle(QStringLiteral("Form"));
  auto *top = new QGridLayout(owner);
  top->setObjectName(QStringLiteral("gridLayout_3"));

  // Left: the common items above the damper-noise group.
  QWidget *left = holder(owner, "widget_2");
  auto *form = new QFormLayout(left);
  form->setObjectName(QStringLiteral("formLayout"));
  QWidget *common = holder(left, "widget");
  auto *commonGrid = new QGridLayout(common);
  commonGrid->setObjectName(QStringLiteral("gridLayout"));
  Enable = fader(common, "Enable");
  DamperAtkRate = fader(common, "DamperAtkRate");
  Volume = fader(common, "Volume");
  ResoAtkRate = fader(common, "ResoAtkRate");
  ResoToneNum = fader(common, "ResoToneNum");
  commonGrid->addWidget(label(common, "label_3", "Enable"), 0, 0);
  commonGrid->addWidget(label(common, "label_4", "Damper AtkRate"), 0, 1);
  commonGrid->addWidget(Enable, 2, 0);
  commonGrid->addWidget(DamperAtkRate, 2, 1);
  commonGrid->addWidget(label(common, "label_5", "Volume"), 3, 0);
  commonGrid->addWidget(label(common, "label_6", "Reso AtkRate"), 3, 1);
  commonGrid->addWidget(label(common, "label_7", "ResoToneNum"), 3, 2);
  commonGrid->addWidget(Volume, 4, 0);
  commonGrid->addWidget(ResoAtkRate, 4, 1);
  commonGrid->addWidget(ResoToneNum, 4, 2);
  form->setWidget(0, QFormLayout::LabelRole, common);
  form->setItem(0, QFormLayout::FieldRole,
                new QSpacerItem(178, 98, QSizePolicy::Expanding, QSizePolicy::Minimum));

  QGroupBox *noise = group(left, "DamperNoise_Widget", "Damper Noise");
  auto *noiseLayout = new QVBoxLayout(noise);
  noiseLayout->setObjectName(QStringLiteral("verticalLayout_15"));
  QWidget *tables = holder(noise, "widget_8");
  auto *tablesLayout = new QHBoxLayout(tables);
  TouchTbl = fader(tables, "TouchTbl");
  KeyscalingTbl = fader(tables, "KeyscalingTbl");
  QWidget *touch = holder(tables, "widget_6");
  auto *touchLayout = new QVBoxLayout(touch);
  touchLayout->addWidget(label(touch, "label_8", "Touch Tbl"));
  touchLayout->addWidget(TouchTbl);
  QWidget *keyscaling = holder(tables, "widget_7");
  auto *keyscalingLayout = new QVBoxLayout(keyscaling);
  keyscalingLayout->addWidget(label(keyscaling, "label_9", "Keyscaling Tbl"));
  keyscalingLayout->addWidget(KeyscalingTbl);
  DamperNoiseSync = new QCheckBox(QStringLiteral("Sync All"), tables);
  DamperNoiseSync->setObjectName(QStringLiteral("DamperNoiseSync"));
  tablesLayout->addWidget(touch);
  tablesLayout->addWidget(keyscaling);
  tablesLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  tablesLayout->addWidget(DamperNoiseSync);
  noiseLayout->addWidget(tables);

  QWidget *sets = holder(noise, "widget_5");
  auto *setsLayout = new QHBoxLayout(sets);
  for (int n = 0; n < 4; ++n) {
    auto *setGroup = new QGroupBox(QString::number(n + 1), sets);
    auto *setLayout = new QVBoxLayout(setGroup);
    DN_HPFCutoff[n] = fader(setGroup, QStringLiteral("DN_HPFCutoff%1").arg(n));
    DN_HPFCutoff[n]->setMinimumSize(n == 0 ? 71 : 89, 16);
    setLayout->addWidget(new QLabel(QStringLiteral("HPF Cutoff"), setGroup));
    setLayout->addWidget(DN_HPFCutoff[n]);
    QGroupBox *env = envelopeGroup(setGroup, "", "Damper Env", QStringLiteral("DN_DE_"),
                                   &DN_DE_LevelOffset[n], &DN_DE_DecayRate[n],
                                   &DN_DE_ReleaseRate[n]);
    env->setMinimumSize(89, 161);
    // The sets' faders end in the set's block number.
    for (SimpleFader *f : {DN_DE_LevelOffset[n], DN_DE_DecayRate[n], DN_DE_ReleaseRate[n]})
      f->setObjectName(f->objectName() + QString::number(n));
    setLayout->addWidget(env);
    setsLayout->addWidget(setGroup);
  }
  noiseLayout->addWidget(sets);
  form->setWidget(1, QFormLayout::SpanningRole, noise);
  top->addWidget(left, 0, 0);

  // Right: the damper resonance of the chosen key.
  QGroupBox *reso = group(owner, "DamperReso_Widget", "Damper Resonator");
  auto *resoGrid = new QGridLayout(reso);
  resoGrid->setObjectName(QStringLiteral("gridLayout_2"));
  resoGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0,
                    1, 2);
  DamperResoSync = new QCheckBox(QStringLiteral("Sync All"), reso);
  DamperResoSync->setObjectName(QStringLiteral("DamperResoSync"));
  resoGrid->addWidget(DamperResoSync, 0, 2);
  QWidget *keySelect = holder(reso, "widget_3");
  auto *keyLayout = new QHBoxLayout(keySelect);
  keyLayout->addWidget(label(keySelect, "label_38", "Assign Key Select"));
  DR_AssignKeySelect = new QComboBox(keySelect);
  DR_AssignKeySelect->setObjectName(QStringLiteral("DR_AssignKeySelect"));
  keyLayout->addWidget(DR_AssignKeySelect);
  resoGrid->addWidget(keySelect, 1, 0, 1, 3);
  resoGrid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
  resoGrid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 1,
                    1, 2);
  QWidget *cutoff = holder(reso, "widget_4");
  auto *cutoffLayout = new QVBoxLayout(cutoff);
  DR_HPFCutoff = fader(cutoff, "DR_HPFCutoff");
  cutoffLayout->addWidget(label(cutoff, "label_28", "HPF Cutoff"));
  cutoffLayout->addWidget(DR_HPFCutoff);
  cutoffLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  resoGrid->addWidget(cutoff, 5, 0, 1, 2);
  QGroupBox *comb = group(reso, "groupBox_17", "Comb Filter");
  auto *combLayout = new QVBoxLayout(comb);
  DR_CF_Read = fader(comb, "DR_CF_Read");
  DR_CF_Write = fader(comb, "DR_CF_Write");
  DR_CF_Feedback = fader(comb, "DR_CF_Feedback");
  column(combLayout, comb, {{"Read", DR_CF_Read}, {"Write", DR_CF_Write}, {"Feedback", DR_CF_Feedback}});
  resoGrid->addWidget(comb, 5, 2);
  resoGrid->addWidget(envelopeGroup(reso, "groupBox_15", "Damper Env", "DR_DE_",
                                     &DR_DE_LevelOffset, &DR_DE_DecayRate, &DR_DE_ReleaseRate),
                      6, 0, 1, 2);
  resoGrid->addWidget(envelopeGroup(reso, "groupBox_16", "Resonator Env", "DR_RE_",
                                     &DR_RE_LevelOffset, &DR_RE_DecayRate, &DR_RE_ReleaseRate),
                      6, 2);
  top->addWidget(reso, 0, 1);
}

// ================================================================ the screen

namespace kiv {
namespace ted {
namespace gui {

namespace {

const BindingRow kCommonRows[] = {
    {"Enable", "RESONATOR_ENABLE", 0, {}},
    {"DamperAtkRate", "RESONATOR_DAMPER_ENV_ATK_RATE", 2, {}},
    {"Volume", "RESONATOR_TOTAL_VOLUME", 1, {}},
    {"ResoAtkRate", "RESONATOR_RESO_ENV_ATK_RATE", 3, {}},
    {"ResoToneNum", "RESONATOR_RESO_TONE_NUMBER", 4, {}},
    {"TouchTbl", "RESONATOR_DAMPER_NOISE_TOUCH_TBL", 5, {}},
    {"KeyscalingTbl", "RESONATOR_DAMPER_NOISE_KEYSCALING_TBL", 6, {}},
};

// Set n + 1 of the damper noise is block n; the faders' names end in n.
const BindingRow kNoiseRows[] = {
    {"DN_HPFCutoff0", "RESONATOR_DAMPERNOISE_HPF_CUTOFF", 7, {0}},
    {"DN_DE_LevelOffset0", "RESONATOR_DAMPERNOISE_DAMPERENV_LEVEL_OFFSET", 8, {0}},
    {"DN_DE_DecayRate0", "RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE", 9, {0}},
    {"DN_DE_ReleaseRate0", "RESONATOR_DAMPERNOISE_DAMPERENV_RELEASE_RATE", 10, {0}},
    {"DN_HPFCutoff1", "RESONATOR_DAMPERNOISE_HPF_CUTOFF", 7, {1}},
    {"DN_DE_LevelOffset1", "RESONATOR_DAMPERNOISE_DAMPERENV_LEVEL_OFFSET", 8, {1}},
    {"DN_DE_DecayRate1", "RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE", 9, {1}},
    {"DN_DE_ReleaseRate1", "RESONATOR_DAMPERNOISE_DAMPERENV_RELEASE_RATE", 10, {1}},
    {"DN_HPFCutoff2", "RESONATOR_DAMPERNOISE_HPF_CUTOFF", 7, {2}},
    {"DN_DE_LevelOffset2", "RESONATOR_DAMPERNOISE_DAMPERENV_LEVEL_OFFSET", 8, {2}},
    {"DN_DE_DecayRate2", "RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE", 9, {2}},
    {"DN_DE_ReleaseRate2", "RESONATOR_DAMPERNOISE_DAMPERENV_RELEASE_RATE", 10, {2}},
    {"DN_HPFCutoff3", "RESONATOR_DAMPERNOISE_HPF_CUTOFF", 7, {3}},
    {"DN_DE_LevelOffset3", "RESONATOR_DAMPERNOISE_DAMPERENV_LEVEL_OFFSET", 8, {3}},
    {"DN_DE_DecayRate3", "RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE", 9, {3}},
    {"DN_DE_ReleaseRate3", "RESONATOR_DAMPERNOISE_DAMPERENV_RELEASE_RATE", 10, {3}},
};

// The damper resonance of the shown key (Unit0 = key 0 .. 87).
const BindingRow kKeyRows[] = {
    {"DR_HPFCutoff", "RESONATOR_DAMPERRESO_HPF_CUTOFF", 11, {Unit0}},
    {"DR_CF_Read", "RESONATOR_DAMPERRESO_COMBFILTER_READ", 12, {Unit0}},
    {"DR_CF_Write", "RESONATOR_DAMPERRESO_COMBFILTER_WRITE", 13, {Unit0}},
    {"DR_CF_Feedback", "RESONATOR_DAMPERRESO_COMBFILTER_FEEDBACK", 14, {Unit0}},
    {"DR_DE_LevelOffset", "RESONATOR_DAMPERRESO_DAMPERENV_LEVEL_OFFSET", 15, {Unit0}},
    {"DR_DE_DecayRate", "RESONATOR_DAMPERRESO_DAMPERENV_DECAY_RATE", 16, {Unit0}},
    {"DR_DE_ReleaseRate", "RESONATOR_DAMPERRESO_DAMPERENV_RELEASE_RATE", 17, {Unit0}},
    {"DR_RE_LevelOffset", "RESONATOR_DAMPERRESO_RESOENV_LEVEL_OFFSET", 18, {Unit0}},
    {"DR_RE_DecayRate", "RESONATOR_DAMPERRESO_RESOENV_DECAY_RATE", 19, {Unit0}},
    {"DR_RE_ReleaseRate", "RESONATOR_DAMPERRESO_RESOENV_RELEASE_RATE", 20, {Unit0}},
};

constexpr int kPianoKeys = 88;
constexpr int kNoiseSets = 4;

} // namespace

const BindingRow *ResonatorEditorWidget::commonRows(int *count) {
  *count = int(sizeof kCommonRows / sizeof kCommonRows[0]);
  return kCommonRows;
}
const BindingRow *ResonatorEditorWidget::noiseSetRows(int *count) {
  *count = int(sizeof kNoiseRows / sizeof kNoiseRows[0]);
  return kNoiseRows;
}
const BindingRow *ResonatorEditorWidget::keyRows(int *count) {
  *count = int(sizeof kKeyRows / sizeof kKeyRows[0]);
  return kKeyRows;
}

ResonatorEditorWidget::ResonatorEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::ResonatorEditorWidget) {
  ui->setupUi(this);
  connect(ui->DR_AssignKeySelect, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ResonatorEditorWidget::changeResonatorBlock);
  connect(ui->DamperNoiseSync, &QCheckBox::stateChanged, this,
          &ResonatorEditorWidget::ChangeSyncNoise);
  ChangeSyncNoise(ui->DamperNoiseSync->checkState());
  connect(ui->DamperResoSync, &QCheckBox::stateChanged, this,
          &ResonatorEditorWidget::ChangeSyncReso);
  ChangeSyncReso(ui->DamperResoSync->checkState());
}

ResonatorEditorWidget::~ResonatorEditorWidget() { delete ui; }

void ResonatorEditorWidget::setupParts() {
  bindRows(this, kCommonRows);
  bindRows(this, kKeyRows, BindContext{{0}});
  bindRows(this, kNoiseRows);
  // Filling the empty selector makes key 0 current, which re-targets the
  // key faders to key 0 (where they already stand).
  if (ui->DR_AssignKeySelect->count() == 0)
    ui->DR_AssignKeySelect->addItems(pianoKeyNames());
}

void ResonatorEditorWidget::changeResonatorBlock(int index) {
  if (index < 0 || index >= kPianoKeys)
    return;
  m_blockChanging = true;
  // Under the container's lock: showing another key's values writes
  // nothing back.
  if (container)
    rebindRows(this, kKeyRows, BindContext{{quint16(index)}});
  m_blockChanging = false;
}

void ResonatorEditorWidget::ChangeSyncNoise(int state) {
  if (state == Qt::Unchecked)
    m_syncNoise = false;
  else if (state == Qt::Checked)
    m_syncNoise = true;
}

void ResonatorEditorWidget::ChangeSyncReso(int state) {
  if (state == Qt::Unchecked)
    m_syncReso = false;
  else if (state == Qt::Checked)
    m_syncReso = true;
}

void ResonatorEditorWidget::reloadPart(EditorPartsMixin *part) {
  EditorWidgetBase::reloadPart(part);
}

void ResonatorEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  if (!container) {
    EditorWidgetBase::setPsDataValue(partWidget, value);
    return;
  }
  // Damper noise: one row of four faders, one per set, in set order.
  SimpleFader *const *noiseRows[] = {ui->DN_HPFCutoff, ui->DN_DE_LevelOffset, ui->DN_DE_DecayRate,
                                     ui->DN_DE_ReleaseRate};
  if (m_syncNoise) {
    for (SimpleFader *const *row : noiseRows) {
      if (!std::count(row, row + kNoiseSets, partWidget))
        continue;
      for (int n = 0; n < kNoiseSets; ++n) {
        container->setValueForKey(value, partKey(row[n]));
        reload();
      }
      return;
    }
  }
  // Damper resonance: the cutoff and both envelopes, not the comb filter.
  const QWidget *keySynced[] = {ui->DR_HPFCutoff,      ui->DR_DE_LevelOffset, ui->DR_DE_DecayRate,
                                ui->DR_DE_ReleaseRate, ui->DR_RE_LevelOffset, ui->DR_RE_DecayRate,
                                ui->DR_RE_ReleaseRate};
  if (m_syncReso && !m_blockChanging &&
      std::count(std::begin(keySynced), std::end(keySynced), partWidget)) {
    auto *part = dynamic_cast<EditorPartsMixin *>(partWidget);
    for (int key = 0; key < kPianoKeys; ++key)
      container->setValue(value, int(part->psId()), BlockNumber{quint16(key)}, part->psIndex(),
                          true);
    return;
  }
  EditorWidgetBase::setPsDataValue(partWidget, value);
}

} // namespace gui
} // namespace ted
} // namespace kiv
