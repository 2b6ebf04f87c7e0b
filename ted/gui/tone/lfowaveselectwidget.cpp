#include "ted/gui/tone/lfowaveselectwidget.h"

#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/delegates/timbreeditdelegate.h"
#include "ted/gui/framework/lookupcombobox.h"

#include "ui_lfowaveselectwidget.h"

#include <QIcon>
#include <QHBoxLayout>

#include <mutex>

// Q_INIT_RESOURCE must be used at global namespace.
static void initLfoWaveResources() { Q_INIT_RESOURCE(vq_tedgui_lfowave); }

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

const char *const LFOWaveSelectWidget::IconResources[7] = {
    ":/sin_4030.png",     ":/tri_4030.png",     ":/sawup_4030.png",  ":/sawdown_4030.png",
    ":/puls13_4030.png", ":/puls22_4030.png", ":/puls31_4030.png"};

namespace {

// The stored TONE value meaning "the key-on timbre's own wave".
constexpr int TimbreWave = 15;

// Per key-on timbre type: the timbre's category and its vibrato and LFO wave
// items.
struct TimbreWaveItems {
  PS::Category category;
  int vibratoWave;
  int lfoWave;
};
const TimbreWaveItems TimbreKinds[] = {
    {PS::MELODY, 9, 16},   {PS::PIANO, 11, 18},   {PS::DRUM, 36, 43},
    {PS::LMMELODY, 14, 21}, {PS::LMPIANO, 15, 22}, {PS::LAYERTONE, 49, 56},
};

} // namespace

LFOWaveSelectWidget::LFOWaveSelectWidget(Category category, uint psId, QWidget *parent)
    : EditorWidgetBase(parent), m_category(category), m_psId(psId),
      ui(new Ui::LFOWaveSelectWidget) {
  static std::once_flag once;
  std::call_once(once, initLfoWaveResources);
  ui->setupUi(this);
  ui->lfoWaveList->setIconSize(QSize(27, 27));
  connect(this, &EditorWidgetBase::listItemsReloaded, this, &LFOWaveSelectWidget::attachIcons);
}

LFOWaveSelectWidget::~LFOWaveSelectWidget() { delete ui; }

void LFOWaveSelectWidget::setupParts() {
  registerParts(ui->lfoWaveList, m_psId, BlockNumber{}, 0);
  attachIcons();
  ui->lfoWaveList->setIconSize(QSize(27, 27));
}

void LFOWaveSelectWidget::attachIcons() {
  for (int i = 0; i < 7 && i < ui->lfoWaveList->count(); ++i)
    ui->lfoWaveList->setItemIcon(i, QIcon(QString::fromLatin1(IconResources[i])));
}

void LFOWaveSelectWidget::reloadSpecialListItems() {
  kiv::ted::data::PsItemStringTable::registerLfoWaveList(m_category, int(m_psId));
}

void LFOWaveSelectWidget::reloadPart(EditorPartsMixin *part) {
  if (psCategory() != PS::TONE || part != ui->lfoWaveList || !psDataContainer()) {
    EditorWidgetBase::reloadPart(part);
    return;
  }
  PsDataContainer *c = psDataContainer();
  const QString stored = part->valueFromPsData(c);
  // A wave name the set holds that the list does not give (the developer's
  // list file is missing or names other waves) is shown as it is, as every
  // value box shows a stored value its list has no entry for; it stands for
  // no number here, and the set keeps it.
  if (showsStoredName(stored))
    return;
  int value = c->toIntValue(stored, int(m_psId), BlockNumber{}, 0);
  if (value == TimbreWave)
    value = receiveTimbreLfoWave(m_psId != kiv::ted::data::psid::ToneLfoLfoWave);
  // 7..14 name no wave: the list shows no row.  A list that could not be
  // read names no wave at all: the number is shown as it is.
  if (ui->lfoWaveList->isUnreadableList())
    ui->lfoWaveList->showUnlistedValue(QString::number(value));
  else
    ui->lfoWaveList->setCurrentIndex(value >= 0 && value < ui->lfoWaveList->count() ? value : -1);
}

bool LFOWaveSelectWidget::showsStoredName(const QString &stored) {
  const QString text = stored.trimmed();
  bool number = false;
  text.toLongLong(&number, 10);
  if (number || text.isEmpty() || text == unreadableListEntry() || ui->lfoWaveList->findText(text) >= 0)
    return false;
  return ui->lfoWaveList->showUnlistedValue(text);
}

int LFOWaveSelectWidget::receiveTimbreLfoWave(bool vibrato) {
  PsDataContainer *c = psDataContainer();
  auto *comm = PsDataContainer::communicator();
  if (!c || !comm)
    return 0;
  bool ok = false;
  const int type = comm->readParameter(PS::TONE, kiv::ted::data::psid::ToneKeyOnTimbreType, 0,
                                       c->dataNumber, BlockNumber{}, PS::WORK, &ok);
  if (!ok || type < 0 || type >= int(sizeof TimbreKinds / sizeof TimbreKinds[0]))
    return 0;
  const TimbreWaveItems &kind = TimbreKinds[type];
  const int wave = comm->readParameter(kind.category, vibrato ? kind.vibratoWave : kind.lfoWave,
                                       0, 0, BlockNumber{}, PS::PRESET, &ok);
  return ok ? wave : 0;
}

LFOWaveSelectWidget *placeLfoWaveSelector(EditorWidgetBase *owner, QWidget *place, uint psId) {
  auto *selector = new LFOWaveSelectWidget(owner->psCategory(), psId, place);
  auto *layout = new QHBoxLayout(place);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(selector);
  owner->addChildEditor(selector);
  // addChildEditor reloads a child before its setupParts binds the list, so
  // the selector would show no row until the screen's next full reload:
  // show the container's wave now (under the lock, nothing is written).  A
  // TONE selector's reload may wait on the keyboard (the value 15), so it
  // waits for the screen's own reload on loading.
  if (owner->psCategory() != PS::TONE)
    selector->reload();
  return selector;
}

} // namespace gui
} // namespace ted
} // namespace kiv
