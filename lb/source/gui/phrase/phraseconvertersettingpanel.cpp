/*
 * Keeps the panel's controls and the phraseConvert part of the settings in step. reload copies the
 * settings into the controls with m_reloading set, so the signals raised on the way save nothing;
 * a user's change runs a save slot that writes the controls' values back. The two measure boxes
 * are coupled: when the end would lie before the start, the side being edited pulls the other
 * along. The events are split between two lists kept in ascending index order, and moving items
 * between them leads to a save through eventFilterSettingChanged.
 */
#include "lb/source/gui/phrase/phraseconvertersettingpanel.h"

#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QListWidget>

#include <algorithm>

#include "lb/source/etc/phraseconvertsettings.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/writefailure.h"
#include "ui_phraseconvertersettingpanel.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {
constexpr int MeasureMin = 1;
constexpr int MeasureMax = 9999;
// Combo positions at which the measure boxes are shown; they must follow the order of the entries
// in the form.
constexpr int SelectedMeasureFrom = 3;
constexpr int SelectedMeasureTo = 2;
constexpr int ListTextMargin = 4;

// A stored index outside the combo falls back to the first entry: with four entries, both -1 and 4
// give 0.
int comboIndex(int stored, int count) { return (stored >= 0 && stored < count) ? stored : 0; }
// Measures outside 1 to 9999 load as 1, so 0 and 10000 both become 1.
int measure(int stored) { return (stored >= MeasureMin && stored <= MeasureMax) ? stored : 1; }
} // namespace

PhraseConverterSettingPanel::PhraseConverterSettingPanel(QWidget *parent)
    : QWidget(parent), ui(new Ui::PhraseConverterSettingPanel) {
  ui->setupUi(this);
  QFont fixed(QStringLiteral("MS Gothic"));
  fixed.setStyleHint(QFont::TypeWriter);
  const QList<int> all = etc::allPhraseEvents().values();
  // The lists are 140 pixels wide where the fixed-pitch font is narrow;
  // with a wider fallback font they grow until the longest name fits.
  const QFontMetrics metrics(fixed);
  int longest = 0;
  for (int index : all)
    longest = qMax(longest, metrics.horizontalAdvance(etc::phraseEventDisplayName(index)));
  for (QListWidget *list : {static_cast<QListWidget *>(ui->passingEvents),
                            static_cast<QListWidget *>(ui->blockingEvents)}) {
    list->setFont(fixed);
    // Room for the text, a vertical scroll bar, and the frame and margin on both sides: a
    // 120-pixel name with a 16-pixel bar and a 1-pixel frame needs 120 + 16 + 2 + 8 = 146.
    const int needed = longest + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       2 * list->frameWidth() + 2 * ListTextMargin;
    list->setFixedWidth(qMax(list->minimumWidth(), needed));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  // Until the first reload every event is listed as passing, whatever the settings hold.
  fillList(ui->passingEvents, all);

  connect(ui->channel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &PhraseConverterSettingPanel::saveChannel);
  connect(ui->from, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &PhraseConverterSettingPanel::saveConvertFrom);
  connect(ui->from, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &PhraseConverterSettingPanel::setFromMeasureUiVisibleByCurrentFrom);
  connect(ui->fromMeasure, &QSpinBox::editingFinished, this,
          &PhraseConverterSettingPanel::saveConvertFrom);
  connect(ui->to, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &PhraseConverterSettingPanel::saveConvertTo);
  connect(ui->to, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &PhraseConverterSettingPanel::setToMeasureUiVisibleByCurrentTo);
  connect(ui->toMeasure, &QSpinBox::editingFinished, this,
          &PhraseConverterSettingPanel::saveConvertTo);
  connect(ui->addBlocking, &QToolButton::clicked, this,
          &PhraseConverterSettingPanel::moveToBlockingEvent);
  connect(ui->removeBlocking, &QToolButton::clicked, this,
          &PhraseConverterSettingPanel::moveToPassingEvent);
  connect(this, &PhraseConverterSettingPanel::eventFilterSettingChanged, this,
          &PhraseConverterSettingPanel::saveBlockingEvents);
  // The connections above report later changes only, so the first visibility of the measure boxes
  // is set here.
  setFromMeasureUiVisibleByCurrentFrom();
  setToMeasureUiVisibleByCurrentTo();
}

PhraseConverterSettingPanel::~PhraseConverterSettingPanel() {
  // The widget's base destructor hides the panel, and the focus leaving a
  // measure box then finishes its edit, by then on a panel whose own parts
  // are gone.  Take such an edit now, while the panel is whole, and let no
  // child call the panel afterwards.
  if (ui->fromMeasure->hasFocus())
    saveConvertFrom();
  else if (ui->toMeasure->hasFocus())
    saveConvertTo();
  for (QObject *child : {static_cast<QObject *>(ui->channel), static_cast<QObject *>(ui->from),
                          static_cast<QObject *>(ui->to), static_cast<QObject *>(ui->fromMeasure),
                          static_cast<QObject *>(ui->toMeasure)})
    child->disconnect(this);
}

// Looked up at each use, so an object given to setSettings serves from the next read or save on.
etc::Settings *PhraseConverterSettingPanel::settings() const {
  return m_settings ? m_settings : etc::Settings::instance();
}

void PhraseConverterSettingPanel::reload() {
  // Filling the controls raises their change signals; without this flag the save slots would write
  // half-loaded values into the very settings being read through s.
  m_reloading = true;
  const etc::PhraseConvertSettings &s = settings()->phraseConvert;
  ui->channel->setCurrentIndex(comboIndex(s.channel, ui->channel->count()));
  ui->from->setCurrentIndex(comboIndex(s.from, ui->from->count()));
  ui->to->setCurrentIndex(comboIndex(s.to, ui->to->count()));
  // The measures come after the combos, whose change signals still run the measure adjustment
  // during a reload; set last, the stored values win.
  ui->fromMeasure->setValue(measure(s.fromMeasure));
  ui->toMeasure->setValue(measure(s.toMeasure));
  QList<int> blocked;
  QList<int> passing;
  for (int index : etc::allPhraseEvents()) {
    if (s.blockingEvents.contains(index))
      blocked << index;
    else
      passing << index;
  }
  fillList(ui->blockingEvents, blocked);
  fillList(ui->passingEvents, passing);
  m_reloading = false;
}

void PhraseConverterSettingPanel::saveChannel() {
  if (m_reloading)
    return;
  settings()->phraseConvert.channel = ui->channel->currentIndex();
  saveSettingsTelling(settings());
}

void PhraseConverterSettingPanel::saveConvertFrom() {
  // Remembered to tell whether the adjustment moved the end. With start 8 and end 5 the end
  // becomes 8 and both are stored; with start 3 and end 5 the stored end is left untouched.
  const int toBefore = ui->toMeasure->value();
  fixFromToMeasureValueByFrom();
  if (m_reloading)
    return;
  etc::PhraseConvertSettings &s = settings()->phraseConvert;
  s.from = ui->from->currentIndex();
  s.fromMeasure = ui->fromMeasure->value();
  if (ui->toMeasure->value() != toBefore)
    s.toMeasure = ui->toMeasure->value();
  saveSettingsTelling(settings());
}

void PhraseConverterSettingPanel::saveConvertTo() {
  // The mirror of saveConvertFrom: with start 8, an end edited to 5 pulls the start down to 5 and
  // both are stored.
  const int fromBefore = ui->fromMeasure->value();
  fixFromToMeasureValueByTo();
  if (m_reloading)
    return;
  etc::PhraseConvertSettings &s = settings()->phraseConvert;
  s.to = ui->to->currentIndex();
  s.toMeasure = ui->toMeasure->value();
  if (ui->fromMeasure->value() != fromBefore)
    s.fromMeasure = ui->fromMeasure->value();
  saveSettingsTelling(settings());
}

void PhraseConverterSettingPanel::saveBlockingEvents() {
  if (m_reloading)
    return;
  // The set is rebuilt from the items in the blocking list, so an event missing from that list
  // counts as passing.
  QSet<int> blocked;
  for (int row = 0; row < ui->blockingEvents->count(); ++row)
    blocked.insert(ui->blockingEvents->item(row)->data(EventIndexRole).toInt());
  settings()->phraseConvert.blockingEvents = blocked;
  saveSettingsTelling(settings());
}

void PhraseConverterSettingPanel::moveToBlockingEvent() {
  moveSelected(ui->passingEvents, ui->blockingEvents);
  // Must follow the move, because the connected saveBlockingEvents reads the list as it then
  // stands.
  emit eventFilterSettingChanged();
}

void PhraseConverterSettingPanel::moveToPassingEvent() {
  moveSelected(ui->blockingEvents, ui->passingEvents);
  emit eventFilterSettingChanged();
}

void PhraseConverterSettingPanel::setFromMeasureUiVisibleByCurrentFrom() {
  ui->fromMeasure->setVisible(ui->from->currentIndex() == SelectedMeasureFrom);
}

void PhraseConverterSettingPanel::setToMeasureUiVisibleByCurrentTo() {
  ui->toMeasure->setVisible(ui->to->currentIndex() == SelectedMeasureTo);
}

void PhraseConverterSettingPanel::fixFromToMeasureValueByFrom() {
  if (ui->toMeasure->value() < ui->fromMeasure->value())
    ui->toMeasure->setValue(ui->fromMeasure->value());
}

void PhraseConverterSettingPanel::fixFromToMeasureValueByTo() {
  if (ui->toMeasure->value() < ui->fromMeasure->value())
    ui->fromMeasure->setValue(ui->toMeasure->value());
}

void PhraseConverterSettingPanel::fillList(QListWidget *list, const QList<int> &indexes) {
  list->clear();
  QList<int> sorted = indexes;
  std::sort(sorted.begin(), sorted.end());
  for (int index : sorted)
    insertSorted(list, index);
}

// Relies on the list being in ascending order: it stops at the first larger index and inserts
// there, or appends when there is none. Index 7 into 2, 5, 9 stops at 9 and goes in at row 2. An
// index already listed is not added again.
void PhraseConverterSettingPanel::insertSorted(QListWidget *list, int index) {
  int row = 0;
  for (; row < list->count(); ++row) {
    const int here = list->item(row)->data(EventIndexRole).toInt();
    if (here == index)
      return;
    if (here > index)
      break;
  }
  auto *item = new QListWidgetItem(etc::phraseEventDisplayName(index));
  item->setData(EventIndexRole, index);
  list->insertItem(row, item);
}

void PhraseConverterSettingPanel::moveSelected(QListWidget *from, QListWidget *to) {
  QList<int> moved;
  // Walking upwards from the last row keeps the remaining row numbers valid while items are
  // removed; prepend then restores their ascending order.
  for (int row = from->count() - 1; row >= 0; --row) {
    if (!from->item(row)->isSelected())
      continue;
    moved.prepend(from->item(row)->data(EventIndexRole).toInt());
    // takeItem gives up the list's ownership of the item, so it has to be deleted here.
    delete from->takeItem(row);
  }
  for (int index : moved)
    insertSorted(to, index);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
