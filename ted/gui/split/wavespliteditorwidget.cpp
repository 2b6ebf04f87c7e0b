#include "ted/gui/split/wavespliteditorwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/dsp/formbuilding.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/split/keysplitview.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QVBoxLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;
using kiv::ted::data::PsDataContainer;

using formbuild::named;

namespace {

const BindingRow UnitRows[] = {
    {"waveNumber", "SPLIT_WAVE_SPLITS_WAVE_NUMBER", 31, {Unit0}},
    {"freqOffset", "SPLIT_WAVE_SPLITS_GAIN_OFFSET", 32, {Unit0}, 0, {}, ControlRange(0, 255, 128, 128)},
    {"cutoff", "SPLIT_WAVE_SPLITS_CUTOFF_OFFSET", 33, {Unit0}, 0, {}, ControlRange(0, 127, 64, 64)},
    {"tvaOffset", "SPLIT_WAVE_SPLITS_AMP_OFFSET", 34, {Unit0}, 0, {}, ControlRange(0, 255, 128, 128)},
    {"keyRangeHigh", "SPLIT_WAVE_SPLITS_KEY_HIGH", 30, {Unit0}},
    {"waveStartType", "SPLIT_WAVE_SPLITS_WAVE_START_TYPE", 38, {Unit0}},
    {"waveLoopType", "SPLIT_WAVE_SPLITS_WAVE_LOOP_TYPE", 39, {Unit0}},
    {"kffEnvType", "SPLIT_WAVE_SPLITS_KFF_ENV_NUMBER", 35, {Unit0}},
    {"tvfEnvType", "SPLIT_WAVE_SPLITS_TVF_ENV_NUMBER", 36, {Unit0}},
    {"tvaEnvType", "SPLIT_WAVE_SPLITS_TVA_ENV_NUMBER", 37, {Unit0}},
};

QGroupBox *group(QWidget *parent, const char *name, const QString &title) {
  auto *box = new QGroupBox(title, parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

// A caption above a control in a box's vertical layout.
void addCaptioned(QVBoxLayout *layout, const QString &caption, QWidget *control) {
  if (!caption.isEmpty())
    layout->addWidget(new QLabel(caption));
  layout->addWidget(control);
}

QMutex &normalizeMutex() {
  static QMutex mutex;
  return mutex;
}

} // namespace

// ----------------------------------------------------------------- unit

WaveSplitUnitWidget::WaveSplitUnitWidget(int index, QWidget *parent)
    : EditorWidgetBase(parent), m_splitNumber(index) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  m_root = group(this, "rootGroupBox", QStringLiteral("Split X"));
  outer->addWidget(m_root);
  auto *rootLayout = new QVBoxLayout(m_root);

  auto *keyBox = group(m_root, "groupBox_2", QStringLiteral("Key Range"));
  auto *keyLayout = new QHBoxLayout(keyBox);
  keyLayout->addWidget(new QLabel(QStringLiteral("~")));
  m_keyHigh = named<SimpleFader>(keyBox, "keyRangeHigh");
  keyLayout->addWidget(m_keyHigh, 1);
  rootLayout->addWidget(keyBox);

  auto *waveBox = group(m_root, "groupBox_3", QStringLiteral("Wave"));
  auto *waveLayout = new QVBoxLayout(waveBox);
  waveLayout->addWidget(named<PsLookupComboBox>(waveBox, "waveNumber"));
  const QStringList fourItems{"0", "1", "2", "3"};
  auto *start = named<EditorPartsComboBox>(waveBox, "waveStartType");
  start->addItems(fourItems);
  addCaptioned(waveLayout, QStringLiteral("Start"), start);
  auto *loop = named<EditorPartsComboBox>(waveBox, "waveLoopType");
  loop->addItems(fourItems);
  addCaptioned(waveLayout, QStringLiteral("Loop"), loop);
  rootLayout->addWidget(waveBox);

  struct Section { const char *box, *title, *offset, *env; };
  const Section sections[] = {{"groupBox_7", "KFF", "freqOffset", "kffEnvType"},
                              {"groupBox_4", "TVF", "cutoff", "tvfEnvType"},
                              {"groupBox_6", "TVA", "tvaOffset", "tvaEnvType"}};
  for (const Section &s : sections) {
    auto *box = group(m_root, s.box, QLatin1String(s.title));
    auto *layout = new QVBoxLayout(box);
    addCaptioned(layout, QStringLiteral("Offset"), named<SimpleFader>(box, s.offset));
    auto *env = named<EditorPartsComboBox>(box, s.env);
    env->addItems(fourItems);
    addCaptioned(layout, QStringLiteral("Env Type"), env);
    rootLayout->addWidget(box);
  }
  rootLayout->addStretch(1);
}

WaveSplitUnitWidget::~WaveSplitUnitWidget() = default;

const BindingRow *WaveSplitUnitWidget::rows(int *count) {
  *count = int(sizeof UnitRows / sizeof UnitRows[0]);
  return UnitRows;
}

void WaveSplitUnitWidget::setupParts() {
  bindRows(this, UnitRows, BindContext{{quint16(m_splitNumber)}});
  auto *wave = findChild<PsLookupComboBox *>(QStringLiteral("waveNumber"));
  wave->targetCategory = PS::WAVEPARAM;
  wave->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int, QString)));
  const QString name = QStringLiteral("WaveSplit %1").arg(m_splitNumber + 1);
  sharedAction(QStringLiteral("Copy %1 (except KeyRange)").arg(name), SLOT(copyWaveSplitBlock()), this);
  sharedAction(QStringLiteral("Paste %1 (except KeyRange)").arg(name), SLOT(pasteWaveSplitBlock()), this);
}

void WaveSplitUnitWidget::setSplitNumber(int n) {
  m_root->setTitle(QStringLiteral("Split %1").arg(n + 1));
  m_splitNumber = n;
  rebindRows(this, UnitRows, BindContext{{quint16(n)}});
  m_keyHigh->setEnabled(n != WaveSplitCount - 1);
}

void WaveSplitUnitWidget::reloadKeyRange() {
  if (auto *part = rowControl(this, UnitRows[4]))
    reloadPart(part);
}

void WaveSplitUnitWidget::copyWaveSplitBlock() {
  copyKeyedItems(BlockNumber{quint16(m_splitNumber)}, QStringLiteral("SPLIT_WAVE_SPLITS_(?!KEY_)"),
                 QStringLiteral("WaveSplitBlock"));
}

void WaveSplitUnitWidget::pasteWaveSplitBlock() {
  pasteKeyedItems(BlockNumber{quint16(m_splitNumber)}, QStringLiteral("WaveSplitBlock"));
  EditorWidgetBase::reloadFromPsData();
}

// --------------------------------------------------------------- editor

WaveSplitEditorWidget::WaveSplitEditorWidget(QWidget *parent) : EditorWidgetBase(parent) {
  auto *grid = new QGridLayout(this);
  m_nameLabel = named<QLabel>(this, "psNameLabel");
  m_nameLabel->setText(QStringLiteral("Parent Data"));
  grid->addWidget(m_nameLabel, 0, 0);
  m_view = named<KeySplitView>(this, "keySplitView");
  m_view->setMinimumHeight(60);
  grid->addWidget(m_view, 1, 0, 1, 2);
  m_pageCombo = named<QComboBox>(this, "blockSelectComboBox");
  m_pageCombo->setMinimumWidth(150);
  m_pageCombo->addItems({"WaveSplit 1-4", "WaveSplit 5-8", "WaveSplit 9-12", "WaveSplit 13-16"});
  grid->addWidget(m_pageCombo, 2, 0);
  grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding), 2, 1);
  auto *frame = named<QFrame>(this, "unitFrame");
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Sunken);
  m_unitFrame = frame;
  grid->addWidget(frame, 3, 0, 1, 2);
  setWindowTitle(QStringLiteral("WaveSplitEditor"));
}

WaveSplitEditorWidget::~WaveSplitEditorWidget() = default;

void WaveSplitEditorWidget::setupParts() {
  kiv::ted::data::PsItemStringTable::registerPsList(PS::SPLIT, 31, PS::WAVEPARAM);
  if (PsDataContainer *c = psDataContainer())
    connect(c, QOverload<PS::Category, uint, BlockNumber, uint>::of(&PsDataContainer::changed), this,
            &WaveSplitEditorWidget::updateKeySplit);
  connect(m_pageCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &WaveSplitEditorWidget::changeSplitNumbers);
  auto *layout = new QHBoxLayout;
  m_units.clear();
  for (int i = 0; i < 4; ++i) {
    auto *unit = new WaveSplitUnitWidget(i, this);
    addChildEditor(unit);
    layout->addWidget(unit);
    m_units.append(unit);
  }
  m_unitFrame->setLayout(layout);
  if (PsDataContainer *c = psDataContainer())
    m_nameLabel->setText(c->name);
  changeSplitNumbers(m_pageCombo->currentIndex());
}

void WaveSplitEditorWidget::reloadFromPsData() {
  EditorWidgetBase::reloadFromPsData();
  normalizeKeySplits();
}

void WaveSplitEditorWidget::updateKeySplit(PS::Category, uint id, BlockNumber, uint) {
  if (id == WaveSplitKeyLow || id == WaveSplitKeyHigh)
    normalizeKeySplits();
}

void WaveSplitEditorWidget::changeSplitNumbers(int page) {
  for (int i = 0; i < m_units.size(); ++i)
    m_units.at(i)->setSplitNumber(4 * page + i);
}

void WaveSplitEditorWidget::normalizeKeySplits() {
  QMutex &mutex = normalizeMutex();
  if (!mutex.tryLock())
    return;
  PsDataContainer *c = psDataContainer();
  if (!c) {
    mutex.unlock();
    return;
  }
  const int top = 127; // the key items' maximum
  QList<int> high;
  for (int j = 0; j < WaveSplitCount; ++j)
    high.append(int(c->uintValue(WaveSplitKeyHigh, BlockNumber{quint16(j)}, 0)));
  for (int i = 0; i + 1 < WaveSplitCount; ++i)
    if (high[i + 1] <= high[i])
      high[i + 1] = high[i] + 1;
  high[WaveSplitCount - 1] = top;
  for (int j = 0; j < WaveSplitCount; ++j) {
    const int low = j == 0 ? 0 : qMin(top, high[j - 1] + 1);
    c->setIntValue(low, WaveSplitKeyLow, BlockNumber{quint16(j)}, 0, true);
    c->setIntValue(qMin(top, high[j]), WaveSplitKeyHigh, BlockNumber{quint16(j)}, 0, true);
  }
  for (WaveSplitUnitWidget *unit : m_units)
    unit->reloadKeyRange();
  m_view->upperKeys = high;
  m_view->repaint();
  mutex.unlock();
}

} // namespace gui
} // namespace ted
} // namespace kiv
