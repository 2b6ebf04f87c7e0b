/*
 * Lets one area choice preset the range fields of the RAM units. The constructor connects the
 * selector, and setupParts then registers the units as child editors and fills the selector. Each
 * selection change runs changeAreaSelect, which turns the selector index into a row of
 * dspRamAreaTable and hands each column's range to the unit at the same position in areaUnits.
 * Table columns, kAreaColumns and selector items are matched by position alone, so their orders
 * must change together.
 */
#include "ted/gui/dsp/dsprammonitorwidget.h"

#include "ted/gui/dsp/dsprammonitorunits.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ui_dsprammonitorwidget.h"


namespace kiv {
namespace ted {
namespace gui {

// In the first four columns each start is the previous row's start plus its count: sys1 begins
// MPRAM at 500 = 300 + 200. Changing a count there moves all later starts of that column. A count
// of 0 means the area has no words in that RAM.
const DspRamArea dspRamAreaTable[12] = {
    {QStringLiteral("mix"), {{0, 300}, {0, 7}, {0, 72}, {0, 36}, {64, 0}, {64, 0}}},
    {QStringLiteral("sys0"), {{300, 200}, {7, 26}, {72, 24}, {36, 32}, {64, 20}, {64, 20}}},
    {QStringLiteral("sys1"), {{500, 187}, {33, 37}, {96, 17}, {68, 20}, {84, 20}, {84, 42}}},
    {QStringLiteral("sys2"), {{687, 42}, {70, 2}, {113, 9}, {88, 4}, {126, 5}, {126, 5}}},
    {QStringLiteral("mas0"), {{729, 65}, {72, 4}, {122, 7}, {92, 14}, {131, 4}, {131, 4}}},
    {QStringLiteral("mas1"), {{794, 167}, {76, 6}, {129, 23}, {106, 10}, {135, 0}, {135, 0}}},
    {QStringLiteral("mas2"), {{961, 150}, {82, 0}, {152, 13}, {116, 14}, {135, 4}, {135, 4}}},
    {QStringLiteral("adc0"), {{1111, 160}, {82, 26}, {165, 14}, {130, 26}, {139, 0}, {139, 0}}},
    {QStringLiteral("ins0"), {{1271, 6}, {108, 0}, {179, 0}, {156, 4}, {139, 0}, {139, 0}}},
    {QStringLiteral("ins1"), {{1277, 350}, {108, 40}, {179, 30}, {160, 40}, {139, 42}, {139, 42}}},
    {QStringLiteral("ins2"), {{1627, 350}, {148, 40}, {209, 30}, {200, 40}, {181, 42}, {181, 42}}},
    {QStringLiteral("ins3"), {{1977, 6}, {188, 0}, {239, 0}, {240, 4}, {223, 0}, {223, 0}}},
};

namespace {

// The units in the order they are added as child editors.
const char *const kUnitOrder[] = {"paRamUnitWidget", "pbRamUnitWidget", "wRamUnitWidget",
                                  "dRamUnitWidget",  "tRamUnitWidget",  "mpRamUnitWidget",
                                  "vaRamUnitWidget", "ins0UnitWidget",  "ins1UnitWidget",
                                  "ins2UnitWidget",  "ins3UnitWidget"};
// The area units of the table's columns.
const char *const kAreaColumns[] = {"mpRamUnitWidget", "paRamUnitWidget", "pbRamUnitWidget",
                                    "wRamUnitWidget",  "dRamUnitWidget",  "tRamUnitWidget"};

} // namespace

DspRamMonitorWidget::DspRamMonitorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::DspRamMonitorWidget) {
  ui->setupUi(this);
  connect(ui->areaSelect, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DspRamMonitorWidget::changeAreaSelect);
}

DspRamMonitorWidget::~DspRamMonitorWidget() { delete ui; }

LookupComboBox *DspRamMonitorWidget::areaSelector() const { return ui->areaSelect; }

// Looks the units up by object name on each call. A unit's place in the list is its column in
// DspRamArea::ranges, and changeAreaSelect uses the pointers without a null check, so the names
// must match those in the form.
QList<DspRamMonitorRamUnitWidget *> DspRamMonitorWidget::areaUnits() const {
  QList<DspRamMonitorRamUnitWidget *> units;
  for (const char *name : kAreaColumns)
    units << findChild<DspRamMonitorRamUnitWidget *>(QLatin1String(name));
  return units;
}

void DspRamMonitorWidget::setupParts() {
  setWindowTitle(QStringLiteral("Dsp Ram Monitor"));
  for (const char *name : kUnitOrder) {
    auto *unit = findChild<EditorWidgetBase *>(QLatin1String(name));
    Q_ASSERT(unit);
    addChildEditor(unit);
  }
  // Item positions are what changeAreaSelect decodes: 0 is Default, 1 to 12 are the table rows, 13
  // is All. An empty QComboBox makes its first item current, so the slot can already run during
  // this call.
  ui->areaSelect->addItem(QStringLiteral("Default"));
  for (const DspRamArea &area : dspRamAreaTable)
    ui->areaSelect->addItem(area.name);
  ui->areaSelect->addItem(QStringLiteral("All"));
}

// Index 2 picks row 1 (sys0): MPRAM gets address 300 and size 200, WRAM 36 and 32. All gives
// address 0 and the unit's full wordCount, 2048 for MPRAM. Default, or -1 for no selection, leaves
// both values at 0.
void DspRamMonitorWidget::changeAreaSelect(int index) {
  const int areaCount = int(sizeof(dspRamAreaTable) / sizeof(dspRamAreaTable[0]));
  const QList<DspRamMonitorRamUnitWidget *> units = areaUnits();
  for (int column = 0; column < units.size(); ++column) {
    DspRamMonitorRamUnitWidget *unit = units.at(column);
    quint64 address = 0, size = 0;
    if (index >= 1 && index <= areaCount) {
      address = quint64(dspRamAreaTable[index - 1].ranges[column].first);
      size = quint64(dspRamAreaTable[index - 1].ranges[column].second);
    } else if (index == areaCount + 1) {
      size = quint64(unit->wordCount());
    }
    unit->adrsEdit()->setValue(address);
    unit->sizeEdit()->setValue(size);
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv
