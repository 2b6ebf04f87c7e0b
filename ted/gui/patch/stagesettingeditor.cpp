#include "ted/gui/patch/stagesettingeditor.h"

#include "lb/source/midi/ps/psnames.h"
#include "lb/source/gui/detachabletabwidget.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/framework/editorpartslineedit.h"
#include "ted/gui/patch/patchzonewidget.h"
#include "ui_patcheditorwidget.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

constexpr int NameItem = 245;       // PATCH_ETC_NAME
constexpr int ChangedItem = 254;    // PATCH_ETC_CHANGED
constexpr int ToneNumberItem = 228; // PATCH_PART_TONE_NUM

QStringList numbers(int first, int last) {
  QStringList list;
  for (int i = first; i <= last; ++i)
    list << QString::number(i);
  return list;
}

// Lays a page alone into its tab's placeholder.  A page without a scroll
// area of its own gets one here: the tab widget may be smaller than the
// page (its minimum is 10 x 10), and the page's controls are then scrolled
// to rather than cut off.
void placePage(QWidget *placeholder, QWidget *page, bool scrolled = false) {
  auto *layout = new QHBoxLayout(placeholder);
  layout->setSpacing(2);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!scrolled) {
    layout->addWidget(page);
    return;
  }
  auto *area = new QScrollArea(placeholder);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  // Tall enough for the page and the horizontal scroll bar: the page
  // scrolls sideways only.
  page->ensurePolished();
  area->setMinimumHeight(page->minimumSizeHint().height() +
                         area->horizontalScrollBar()->sizeHint().height());
  area->setWidget(page);
  layout->addWidget(area);
}

} // namespace

// ------------------------------------------------------------------ editor

PatchEditorWidget::PatchEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchEditorWidget) {
  ui->setupUi(this);
}

PatchEditorWidget::~PatchEditorWidget() { delete ui; }

kiv::lorb::gui::DetachableTabWidget *PatchEditorWidget::tabWidget() const { return ui->tabWidget; }

void PatchEditorWidget::setupParts() {
  ui->tabWidget->setMinimumSize(10, 10);

  // The order of the child editors: system, master, zones, common.
  m_systemPage = new PatchSystemEffectWidget(this);
  addChildEditor(m_systemPage);
  placePage(ui->system, m_systemPage);
  m_masterPage = new PatchMasterEffectWidget(this);
  addChildEditor(m_masterPage);
  placePage(ui->master, m_masterPage, true);
  m_zonePage = new PatchZoneWidget(this);
  addChildEditor(m_zonePage);
  placePage(ui->zone, m_zonePage);
  m_commonPage = new PatchCommonUnitWidget(this);
  addChildEditor(m_commonPage);
  placePage(ui->common, m_commonPage);

  ui->tabWidget->setCurrentIndex(0);

  m_nameEdit = new DataNameLineEdit(this);
  registerParts(m_nameEdit, NameItem, BlockNumber(), 0);
  m_nameEdit->hide();

  // A detached tab's window: "Stage Setting" + the tab text + "Tab" (the
  // tab texts carry their own blanks).
  for (int i = 0; i < ui->tabWidget->count(); ++i)
    ui->tabWidget->setTabTitle(ui->tabWidget->pageWidget(i),
                               QStringLiteral("Stage Setting") + ui->tabWidget->tabText(i) +
                                   QStringLiteral("Tab"));
}

QList<QPair<int, QStringList>> PatchEditorWidget::valueLists() {
  QList<QPair<int, QStringList>> lists{{ToneNumberItem, numbers(0, 1999)}}; // PATCH_PART_TONE_NUM
  // The others are the value-name table's own lists.
  for (const char *item : {"PATCH_ETC_ZONE_KEYRANGE_LOW", "PATCH_ETC_ZONE_KEYRANGE_HI",
                           "PATCH_ETC_ZONE_ARPEGGIO_ARP_NUMBER",
                           "PATCH_ETC_ZONE_ARPEGGIO_PHRASE_NUMBER", "PATCH_ETC_MIDI_OUTCH",
                           "PATCH_ETC_MIDI_INCH"}) {
    const int id = PS::namedId(PS::PATCH, item);
    lists.append({id, kiv::ted::data::PsItemStringTable::names(PS::PATCH, id)});
  }
  return lists;
}

void PatchEditorWidget::reloadSpecialListItems() {
  for (const auto &list : valueLists())
    kiv::ted::data::PsItemStringTable::registerList(PS::PATCH, list.first, list.second);
}

void PatchEditorWidget::setDetachedWindowVisibles(bool visible) {
  ui->tabWidget->setDetachedWindowVisibles(visible);
  EditorWidgetBase::setDetachedWindowVisibles(visible);
}

void PatchEditorWidget::resetWidgetTabPosition() { ui->tabWidget->setCurrentIndex(0); }

// ---------------------------------------------------------- publish editor

PatchEditorWidgetForPublish::PatchEditorWidgetForPublish(QWidget *parent)
    : PatchEditorWidget(parent) {}

QSet<QString> PatchEditorWidgetForPublish::localKeys() const {
  // The tone, drum and Tessel Layer data embedded in a stage setting stay
  // as the editor has them when a stage setting arrives from the keyboard:
  // every template key of those items, built once per process.
  static const QSet<QString> keys = [] {
    static const QRegularExpression embedded(
        QStringLiteral("^[\\d\\:]*\\|PATCH_(TONE|DRUM|LAYERTONE)_[A-Z0-9_]+\\|\\d+"));
    QSet<QString> set;
    for (const QString &key : kiv::ted::data::parameterKeys(PS::PATCH))
      if (embedded.match(key).hasMatch())
        set.insert(key);
    return set;
  }();
  return keys;
}

int PatchEditorWidgetForPublish::publishToneCount() {
  const PS::CategoryInfo &tone = PS::categoryInfo(PS::TONE, false);
  return tone.count[PS::PRESET] + tone.count[PS::USER] + tone.count[PS::PRESET2] +
         tone.count[PS::WORK];
}

void PatchEditorWidgetForPublish::reloadSpecialListItems() {
  PatchEditorWidget::reloadSpecialListItems();
  const int count = publishToneCount();
  kiv::ted::data::PsItemStringTable::registerList(
      PS::PATCH, ToneNumberItem, count > 0 ? numbers(0, count - 1) : QStringList());
}

void PatchEditorWidgetForPublish::writeChangedMarks(PsDataContainer *set) {
  PatchEditorWidget::writeChangedMarks(set);
  // A set the user changed is marked so in the editor's copy only; nothing
  // is sent.
  if (PsDataContainer *c = set)
    c->setValue(QStringLiteral("1"), ChangedItem, BlockNumber(), 0, false);
}

} // namespace gui
} // namespace ted
} // namespace kiv
