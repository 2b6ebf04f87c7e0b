/*
 * Builds a row of drum units and re-keys the same widgets whenever a page button is clicked,
 * rather than creating units per page. setupParts must run first, since it fills m_units, which
 * the paging, the envelope toggles and editorUnits all walk. A click passes its id to
 * changeInstNumber, which stores the page, restyles the buttons, has assignUnitKeys move the units
 * and then records the step for undo. The synchroniser relies on the hidden state that
 * assignUnitKeys leaves behind.
 */
#include "ted/gui/drum/drumeditorwidgetforpublish.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/drum/drumeditorunitwidgetforpublish.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/framework/undobuffer.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include "ui_drumeditorwidgetforpublish.h"

#include <QButtonGroup>

namespace kiv {
namespace ted {
namespace gui {

namespace {
// PSID of the packed pitch item, which a unit's coarse and fine dials both edit.
constexpr uint kPitchKeyCent = 5;

bool flag(const QWidget *w, const char *name) { return w && w->property(name).toBool(); }

} // namespace

// isHidden() reports the unit's own hidden state, not whether it is on screen, so units on a tab
// that is merely covered still take copies.
bool DrumPartsSynchronizer::excludesTarget(EditorPartsMixin *origin,
                                           EditorPartsMixin *target) const {
  if (target) {
    if (auto *unit = qobject_cast<DrumEditorUnitWidgetForPublish *>(target->ownerEditor.data()))
      if (unit->isHidden())
        return true;
  }
  return PartsSynchronizer::excludesTarget(origin, target);
}

// Matters for the packed pitch item alone: both dials carry the same PSID, so only the COARSE_TUNE
// and FINE_TUNE properties tell them apart. Coarse to coarse and fine to fine still go through.
bool DrumPartsSynchronizer::skipsTarget(EditorPartsMixin *origin, EditorPartsMixin *target) const {
  if (!origin || !target || origin->widget()->property("PSID").toUInt() != kPitchKeyCent)
    return false;
  const QWidget *o = origin->widget();
  const QWidget *t = target->widget();
  return (flag(o, "COARSE_TUNE") && flag(t, "FINE_TUNE")) ||
         (flag(o, "FINE_TUNE") && flag(t, "COARSE_TUNE"));
}

const QString &DrumEditorWidgetForPublish::selectedPageButtonStyle() {
  static const QString style = QStringLiteral(
      "QPushButton {     border: 1px solid gray;     border-radius: 1px;     background-color: "
      "#C8D5FF;     color: black;     font: bold;}QPushButton::hover {     border: 1px solid "
      "gray;     border-radius: 1px;     background-color: #D8E5FF;     color: black;     font: "
      "bold;}");
  return style;
}

const QString &DrumEditorWidgetForPublish::pageButtonStyle() {
  static const QString style = QStringLiteral(
      "QPushButton {     border: 1px solid gray;     border-radius: 1px;     background-color: "
      "#A9A9A9;     color: black;}QPushButton::hover {     border: 1px solid gray;     "
      "border-radius: 1px;     background-color: #B9B9B9;     color: black;     font: bold;}");
  return style;
}

DrumEditorWidgetForPublish::DrumEditorWidgetForPublish(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::DrumEditorWidgetForPublish) {
  ui->setupUi(this);
  connect(ui->buttonGroup, &QButtonGroup::idClicked, this,
          &DrumEditorWidgetForPublish::changeInstNumber);
}

DrumEditorWidgetForPublish::~DrumEditorWidgetForPublish() { delete ui; }

// Copied one by one because a QList of derived pointers does not convert to a QList of base
// pointers.
QList<EditorWidgetBase *> DrumEditorWidgetForPublish::editorUnits() const {
  QList<EditorWidgetBase *> units;
  for (DrumEditorUnitWidgetForPublish *u : m_units)
    units.append(u);
  return units;
}

void DrumEditorWidgetForPublish::setupParts() {
  setPartsSynchronizer(new DrumPartsSynchronizer(psDataContainer(), this));
  auto *row = new QHBoxLayout;
  for (int i = 0; i < UnitCount; ++i) {
    auto *unit = new DrumEditorUnitWidgetForPublish(i, this);
    addChildEditor(unit);
    row->addWidget(unit, 0);
    m_units.append(unit);
  }
  ui->mainWidget->setLayout(row);
  ui->mainWidget->setContentsMargins(0, 0, 0, 0);
  row->setContentsMargins(0, 0, 0, 0);

  // The ids double as page numbers and as indexes into buttons(). Ids that Qt hands out by itself
  // are negative, and changeInstNumber would ignore them.
  const QList<QAbstractButton *> buttons = ui->buttonGroup->buttons();
  for (int i = 0; i < buttons.size(); ++i)
    ui->buttonGroup->setId(buttons.at(i), i);
  // Needs the units and ids set up above. m_currentPage is already 0, so this styles the buttons
  // and assigns the first keys without pushing an undo step.
  changeInstNumber(0);
  ui->scrollArea->refreshContents();

  // dataNumber counts from 0 and the title from 1. The first tab of set 0 becomes "Drum Q1 Tab";
  // other tabs put their own text between number and "Tab", with no space added.
  const int number = psDataContainer() ? psDataContainer()->dataNumber + 1 : 1;
  for (int i = 0; i < ui->tabWidget->count(); ++i) {
    const QString title = QStringLiteral("Drum Q") + QString::number(number) +
                          (i == 0 ? QStringLiteral(" ") : ui->tabWidget->tabText(i)) +
                          QStringLiteral("Tab");
    ui->tabWidget->setTabTitle(ui->tabWidget->pageWidget(i), title);
  }
}

void DrumEditorWidgetForPublish::adaptToParameterEditor() {
  EditorWidgetBase::adaptToParameterEditor();
}

void DrumEditorWidgetForPublish::changeInstNumber(int page) {
  if (page < 0 || page >= PageCount)
    return;
  // The old page is kept for the undo item, and the new one stored before assignUnitKeys, which
  // reads m_currentPage.
  const int previous = m_currentPage;
  m_currentPage = page;
  const QList<QAbstractButton *> buttons = ui->buttonGroup->buttons();
  for (int i = 0; i < buttons.size(); ++i)
    buttons.at(i)->setStyleSheet(i == page ? selectedPageButtonStyle() : pageButtonStyle());
  assignUnitKeys();
  // Selecting the page already shown changes nothing to undo.
  if (previous != page)
    pushUndoItem(DrumAssignKeyUndoBufferItem(ui->buttonGroup, previous, page));
}

// Unit i gets key i + 12 x page. On page 10 units 0 to 7 take keys 120 to 127, while units 8 to 11
// would reach 128 to 131 and stay hidden with their former key.
void DrumEditorWidgetForPublish::assignUnitKeys() {
  for (int i = 0; i < m_units.size(); ++i) {
    DrumEditorUnitWidgetForPublish *unit = m_units.at(i);
    // Hidden before its key changes, so excludesTarget keeps the unit from being a copy target
    // until it stands on the new key.
    unit->hide();
    const int key = i + 12 * m_currentPage;
    if (key <= 127) {
      unit->setInstNumber(key);
      unit->show();
    }
  }
}

void DrumEditorWidgetForPublish::togglePitchEnvelopeAreas() {
  for (DrumEditorUnitWidgetForPublish *u : m_units)
    u->togglePitchEnvelopeArea();
  // Refitted once, after the last unit has changed, so that the height is taken from the final
  // state of the row.
  refitUnitArea();
}

void DrumEditorWidgetForPublish::toggleFilterEnvelopeAreas() {
  for (DrumEditorUnitWidgetForPublish *u : m_units)
    u->toggleFilterEnvelopeArea();
  refitUnitArea();
}

void DrumEditorWidgetForPublish::toggleAmpEnvelopeAreas() {
  for (DrumEditorUnitWidgetForPublish *u : m_units)
    u->toggleAmpEnvelopeArea();
  refitUnitArea();
}

void DrumEditorWidgetForPublish::refitUnitArea() { fitMinimumHeight(ui->mainWidget); }

void DrumEditorWidgetForPublish::setDetachedWindowVisibles(bool visible) {
  ui->tabWidget->setDetachedWindowVisibles(visible);
  EditorWidgetBase::setDetachedWindowVisibles(visible);
}

void DrumEditorWidgetForPublish::resetWidgetTabPosition() { ui->tabWidget->setCurrentIndex(0); }

// host may be null: toneBase is then refilled with nullptr, as the DSP place is in either case,
// and no dummy tab id is set.
void DrumEditorWidgetForPublish::attachToHostEditor(ToneEditorWidgetForPublish *host) {
  refillPlace(ui->toneBase, host ? host->nullWidget() : nullptr);
  refillPlace(ui->dspEditorWidgetForPublish, nullptr);
  if (host)
    host->setDummyTabId();
}

} // namespace gui
} // namespace ted
} // namespace kiv
