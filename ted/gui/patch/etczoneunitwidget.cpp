#include "ted/gui/patch/etczoneunitwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ui_etczoneunitwidget.h"

#include <QVBoxLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

using kiv::lorb::sysex::BlockNumber;
using kiv::ted::data::PsDataContainer;
using kiv::ted::data::PsItemStringTable;

namespace {

// A dial showing an item whose values may carry names in the item string
// table (the stage setting editor names the key range values after the
// notes): the container then holds the name, which the dial shows as its
// number and writes back as the name.  Without names the number is kept.
ValueConversion namedNumber(int id) {
  ValueConversion c;
  c.name = QStringLiteral("named number");
  c.toControl = [id](const QString &stored) {
    bool ok = false;
    const int value = PsItemStringTable::toValue(PS::PATCH, id, stored, &ok);
    return ok ? QString::number(value) : stored;
  };
  c.toStored = [id](const QStringList &controls, const QString &) {
    const QString number = controls.value(0);
    if (!PsItemStringTable::contains(PS::PATCH, id))
      return number;
    bool isNumber = false;
    const int value = number.toInt(&isNumber);
    bool named = false;
    const QString name =
        isNumber ? PsItemStringTable::toStoredName(PS::PATCH, id, value, &named) : QString();
    return named ? name : number;
  };
  return c;
}

const BindingRow kRows[] = {
    // control         item                               id   blocks
    {"zoneEnable",     "PATCH_ETC_ZONE_ZONE_ENABLE",      285, {Unit0}},
    {"keyRangeLow",    "PATCH_ETC_ZONE_KEYRANGE_LOW",     286, {Unit0}, 0, namedNumber(286)},
    {"keyRangeHigh",   "PATCH_ETC_ZONE_KEYRANGE_HI",      287, {Unit0}, 0, namedNumber(287)},
    {"bendRangeLow",   "PATCH_ETC_ZONE_BENDRANGE_LOW",    290, {Unit0}},
    {"bendRangeHigh",  "PATCH_ETC_ZONE_BENDRANGE_HI",     291, {Unit0}},
    {"octaveShift",    "PATCH_ETC_ZONE_OCTAVESHIFT",      292, {Unit0}},
    {"transpose",      "PATCH_ETC_ZONE_TRANSPOSE",        293, {Unit0}},
    {"knob1Enable",    "PATCH_ETC_ZONE_KNOB1_ENABLE",     294, {Unit0}},
    {"knob2Enable",    "PATCH_ETC_ZONE_KNOB2_ENABLE",     295, {Unit0}},
    {"knob3Enable",    "PATCH_ETC_ZONE_KNOB3_ENABLE",     296, {Unit0}},
    {"knob4Enable",    "PATCH_ETC_ZONE_KNOB4_ENABLE",     297, {Unit0}},
    {"wheelEnable",    "PATCH_ETC_ZONE_WHEEL_ENABLE",     307, {Unit0}},
    {"bendEnable",     "PATCH_ETC_ZONE_BENDER_ENABLE",    306, {Unit0}},
    {"arpeggioEnable", "PATCH_ETC_ZONE_ARPEGGIO_ENABLE",  308, {Unit0}},
};

} // namespace

const BindingRow *PatchEtcZoneUnitWidget::bindingRows(int *count) {
  if (count)
    *count = int(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

PatchEtcZoneUnitWidget::PatchEtcZoneUnitWidget(int zoneIndex, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchEtcZoneUnitWidget), m_zoneIndex(zoneIndex) {
  ui->setupUi(this);
}

PatchEtcZoneUnitWidget::~PatchEtcZoneUnitWidget() { delete ui; }

void PatchEtcZoneUnitWidget::setupParts() {
  ui->zoneBase->setTitle(QStringLiteral("Zone ") + QString::number(m_zoneIndex + 1));
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count, BindContext{{quint16(m_zoneIndex)}});
}

void PatchEtcZoneUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  // A key range end turned past the other end stops at it: the dial moves
  // there, and that move is the change stored (low and high may be equal).
  // The move is part of this change's undo step, not one of its own.
  QDial *other = nullptr;
  bool beyond = false;
  const int v = value.toInt();
  if (partWidget == ui->keyRangeLow) {
    other = ui->keyRangeHigh;
    beyond = v > other->value();
  } else if (partWidget == ui->keyRangeHigh) {
    other = ui->keyRangeLow;
    beyond = v < other->value();
  }
  if (beyond) {
    suspendUndoBuffer();
    static_cast<QDial *>(partWidget)->setValue(other->value());
    resumeUndoBuffer();
    return;
  }
  EditorWidgetBase::setPsDataValue(partWidget, value);
}

QString PatchEtcZoneUnitWidget::fallbackValue(EditorPartsMixin *part) {
  QWidget *w = part ? part->widget() : nullptr;
  const bool isSwitch = w && (w == ui->zoneEnable || w == ui->knob1Enable ||
                              w == ui->knob2Enable || w == ui->knob3Enable ||
                              w == ui->knob4Enable || w == ui->funcSwEnable ||
                              w == ui->sliderEnable || w == ui->wheelEnable ||
                              w == ui->bendEnable || w == ui->pedalEnable ||
                              w == ui->arpeggioEnable);
  if (!isSwitch)
    return EditorWidgetBase::fallbackValue(part);
  // Zone 1 plays with its controllers on; the other zones start off.
  return PsDataContainer::valueString(
      psDataContainer(), PS::PATCH, int(w->property(EditorPartsMixin::PropId).toUInt()),
      m_zoneIndex == 0 ? 1 : 0, BlockNumber{quint16(m_zoneIndex)}, 0);
}

// ------------------------------------------------------------- container

PatchEtcZoneUnitContainerWidget::PatchEtcZoneUnitContainerWidget(QWidget *parent)
    : EditorWidgetBase(parent) {}

PatchEtcZoneUnitContainerWidget::~PatchEtcZoneUnitContainerWidget() = default;

void PatchEtcZoneUnitContainerWidget::setupParts() {
  auto *layout = new QVBoxLayout(this);
  for (int zone = 0; zone < 4; ++zone) {
    auto *unit = new PatchEtcZoneUnitWidget(zone, this);
    addChildEditor(unit);
    layout->addWidget(unit);
  }
}

QList<PatchEtcZoneUnitWidget *> PatchEtcZoneUnitContainerWidget::zoneUnits() const {
  QList<PatchEtcZoneUnitWidget *> units;
  for (EditorWidgetBase *child : childEditorList())
    if (auto *unit = qobject_cast<PatchEtcZoneUnitWidget *>(child))
      units << unit;
  return units;
}

} // namespace gui
} // namespace ted
} // namespace kiv
