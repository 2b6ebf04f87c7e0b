/*
 * Shows a start page with one box per zone and turns button clicks into requests for an editor
 * tab. The constructor builds only the form; the boxes appear when setupZones() is called.
 */
#include "ped/gui/parametereditorhomewidget.h"

#include "ui_parametereditorhomewidget.h"
#include "ui_parametereditorhomezonewidget.h"

#include <QVBoxLayout>

namespace kiv {
namespace ped {
namespace gui {

namespace {
constexpr uint MixerTab = 5;
constexpr uint SettingTab = 6;
constexpr int ZoneCount = 4;
} // namespace

ParameterEditorHomeWidget::ParameterEditorHomeWidget(QWidget *parent)
    : QWidget(parent), ui(new Ui::ParameterEditorHomeWidget) {
  // The generated setupUi() also connects the on_..._clicked slots by name, so renaming a button
  // in the form cuts its slot off.
  ui->setupUi(this);
}

ParameterEditorHomeWidget::~ParameterEditorHomeWidget() { delete ui; }

// Meant for one call per page, since a QWidget that has a layout does not accept a second one.
void ParameterEditorHomeWidget::setupZones() {
  auto *layout = new QVBoxLayout();
  QSize needed(0, 0);
  for (int zone = 0; zone < ZoneCount; ++zone) {
    auto *box = new ParameterEditorHomeZoneWidget(zone, this);
    layout->addWidget(box);
    const QSize hint = box->minimumSizeHint();
    needed = QSize(qMax(needed.width(), hint.width()), needed.height() + hint.height());
  }
  // Must come before the margins and spacing are read: without a widget the layout has no style to
  // take their defaults from.
  ui->zoneWidget->setLayout(layout);
  ui->zoneWidget->setContentsMargins(0, 0, 0, 0);
  // The area's fixed minimum is smaller than four boxes: let it grow to
  // them so the page never squeezes a box.
  const QMargins margins = layout->contentsMargins();
  needed += QSize(margins.left() + margins.right(),
                  margins.top() + margins.bottom() + layout->spacing() * (ZoneCount - 1));
  // expandedTo() only enlarges, so a bigger minimum set in the form is kept.
  ui->zoneWidget->setMinimumSize(ui->zoneWidget->minimumSize().expandedTo(needed));
}

void ParameterEditorHomeWidget::on_mixerButton_clicked() { emit emitEditorTab(MixerTab); }
void ParameterEditorHomeWidget::on_settingButton_clicked() { emit emitEditorTab(SettingTab); }
void ParameterEditorHomeWidget::on_zoneEditButton_clicked() {}
void ParameterEditorHomeWidget::on_systemEffectButton_clicked() {}
void ParameterEditorHomeWidget::on_masterEffectButton_clicked() {}

ParameterEditorHomeZoneWidget::ParameterEditorHomeZoneWidget(int zone, QWidget *parent)
    : QWidget(parent), ui(new Ui::ParameterEditorHomeZoneWidget), m_zone(zone) {
  ui->setupUi(this);
}

ParameterEditorHomeZoneWidget::~ParameterEditorHomeZoneWidget() { delete ui; }

} // namespace gui
} // namespace ped
} // namespace kiv
