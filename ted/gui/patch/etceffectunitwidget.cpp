#include "ted/gui/patch/etceffectunitwidget.h"

#include "lb/source/midi/ps/psattrib.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editdataselector.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ui_etceffectunitwidget.h"

#include <QSignalBlocker>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

using kiv::ted::data::PsDataContainer;
using kiv::ted::data::PsItemStringTable;

namespace {

constexpr int ReverbTypeItem = 128; // PATCH_SYS_REV_TYPE
constexpr int DspCategory = 16;
constexpr int UserMemory = 1;
constexpr int MaxDspNumbers = 1024; // more than any model holds

const BindingRow kRows[] = {
    // control   item                  id   blocks
    {"revType", "PATCH_SYS_REV_TYPE", 128, {}},
};

// Holds off the container's sending for its lifetime: values stored
// meanwhile are not sent to the keyboard.
class SendingHeldOff {
public:
  explicit SendingHeldOff(PsDataContainer *container) : m_container(container) {
    if (m_container)
      --m_container->sendEnable;
  }
  ~SendingHeldOff() {
    if (m_container)
      ++m_container->sendEnable;
  }
  SendingHeldOff(const SendingHeldOff &) = delete;
  SendingHeldOff &operator=(const SendingHeldOff &) = delete;

private:
  PsDataContainer *m_container;
};

} // namespace

const BindingRow *PatchEtcEffectUnitWidget::bindingRows(int *count) {
  if (count)
    *count = int(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

PatchEtcEffectUnitWidget::PatchEtcEffectUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchEtcEffectUnitWidget) {
  ui->setupUi(this);
  ui->dspSetup->hide();
}

PatchEtcEffectUnitWidget::~PatchEtcEffectUnitWidget() { delete ui; }

void PatchEtcEffectUnitWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count);
  if (PsDataContainer *c = psDataContainer())
    connect(c, &PsDataContainer::sent, this, &PatchEtcEffectUnitWidget::onSentPsData);
  connect(ui->dspSelect, &QToolButton::clicked, this, &PatchEtcEffectUnitWidget::onDspSelectClicked);
  connect(ui->dspSetup, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &PatchEtcEffectUnitWidget::updateDspSelectorButtonText);
}

void PatchEtcEffectUnitWidget::reloadSpecialListItems() {
  // The system effect page names the reverb types; alone, the unit numbers
  // them.
  if (!PsItemStringTable::contains(PS::PATCH, ReverbTypeItem)) {
    const PsParameterAttrib &attrib = PsGetParameterAttrib(PS::PATCH, ReverbTypeItem);
    QStringList numbers;
    for (qint64 v = 0; v <= qint64(attrib.maximum); ++v)
      numbers << QString::number(v);
    PsItemStringTable::registerList(PS::PATCH, ReverbTypeItem, numbers);
  }
}

void PatchEtcEffectUnitWidget::onSentPsData(kiv::lorb::sysex::PS::Category, uint,
                                            kiv::lorb::sysex::BlockNumber, uint) {}

void PatchEtcEffectUnitWidget::setDspNumberWithoutSend(int number) {
  // The box is never bound and has no list of its own: it only holds the
  // number the host reports, so it grows to hold it (the tone's own DSP at
  // 0, then the user DSPs).
  QComboBox *box = ui->dspSetup;
  if (number >= box->count() && number < MaxDspNumbers) {
    const int current = box->currentIndex();
    const QSignalBlocker blocker(box);
    while (box->count() <= number)
      box->addItem(box->count() == 0 ? QStringLiteral("ton") : QString::number(box->count() - 1));
    box->setCurrentIndex(current);
  }
  const SendingHeldOff held(psDataContainer());
  box->setCurrentIndex(number < box->count() ? number : -1);
}

void PatchEtcEffectUnitWidget::setDspLineWithoutSend(bool on) {
  const SendingHeldOff held(psDataContainer());
  ui->lineSelect->setState(on);
}

void PatchEtcEffectUnitWidget::onDspSelectClicked() { emit dspSelectRequired(); }

void PatchEtcEffectUnitWidget::updateDspSelectorButtonText() {
  const int index = ui->dspSetup->currentIndex();
  if (index < 0) {
    ui->dspSelect->setText(QString());
  } else if (index == 0) {
    ui->dspSelect->setText(QStringLiteral("ton"));
  } else {
    const QPair<QString, QString> selection =
        kiv::ped::gui::EditDataSelector::makeSelection(DspCategory, UserMemory, index - 1);
    ui->dspSelect->setText(selection.first + QLatin1Char('\n') + selection.second);
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv
