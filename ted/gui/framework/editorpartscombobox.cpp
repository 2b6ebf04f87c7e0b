/*
 * Ties a combo box and a check box to parameter values that travel as text. A change of selection
 * or state runs through a handler connected in the constructor, which turns it into value text,
 * emits psDataChangeRequired and then calls reported(). The combo box also remembers what it last
 * showed, so that a refused entry can be undone and a value without an entry can still be
 * displayed. Whether an entry may be chosen is kept as the enabled flag of its model item, which
 * has to be recomputed whenever the list or the range changes.
 */
#include "ted/gui/framework/editorpartscombobox.h"

#include "lb/source/gui/fusionstyle.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QMouseEvent>
#include <QSet>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace kiv {
namespace ted {
namespace gui {

using kiv::ted::data::PsItemStringTable;

bool isUncheckedWord(const QString &text) {
  static const QSet<QString> words{QString(""),    QStringLiteral("false"),
                                   QStringLiteral("x"), QStringLiteral("0"),
                                   QStringLiteral("no"), QStringLiteral("ng"),
                                   QStringLiteral("unchecked")};
  return words.contains(text.toLower());
}

// ------------------------------------------------------------- combo box

EditorPartsComboBox::EditorPartsComboBox(QWidget *parent) : QComboBox(parent) {
  // The check comes before any state is updated, so refuseEntry() still finds the previously shown
  // entry or text. Index -1 passes the check, so clearing the selection is reported too, as an
  // empty text.
  connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    if (!isEntryChoosable(index)) {
      refuseEntry();
      return;
    }
    m_unlisted.clear();
    m_shownIndex = index;
    m_shownText.clear();
    emitPsDataChangeRequired(entryValueText(index));
  });
  // QWidget::setStyle() does not take ownership, so the shared style is not deleted with the box.
  if (QStyle *fusion = kiv::lorb::gui::sharedFusionStyle())
    setStyle(fusion);
}

void EditorPartsComboBox::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

int EditorPartsComboBox::exactIndex(const QString &text) const {
  return findData(text, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QString EditorPartsComboBox::entryValueText(int index) const {
  const QString text = itemText(index);
  // With entries "A", "//NA", "//NA", index 1 gives "//NA" but index 2 gives "2", because the name
  // lookup stops at index 1. Reading "2" back selects index 2, provided no entry is itself named
  // "2".
  return index > 0 && exactIndex(text) < index ? QString::number(index) : text;
}

bool EditorPartsComboBox::isUnreadableList() const {
  return count() == 1 && itemText(0) == unreadableListEntry();
}

bool EditorPartsComboBox::indexOfValue(const QString &trimmed, int *index) const {
  *index = findData(trimmed, Qt::DisplayRole, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  // Names win over numbers: in the list "10", "20", "30" the text "10" selects index 0, while "2"
  // matches no name and selects index 2.
  if (*index >= 0)
    return true;
  bool ok = false;
  const int n = trimmed.toInt(&ok, 10);
  if (!ok || n >= count() || (n >= 0 && itemText(n) == unreadableListEntry()))
    return false;
  *index = n < 0 ? -1 : n;
  return true;
}

void EditorPartsComboBox::setValueFromString(const QString &text) {
  const QString trimmed = text.trimmed();
  int index = -1;
  if (!text.isEmpty() && !indexOfValue(trimmed, &index)) {
    qDebug() << "throw from EditorPartsComboBox::setValueFromString";
    // The thrown object is the trimmed QString itself, so a handler has to catch that type.
    throw trimmed;
  }
  // A value outside the item's range is shown as the set holds it, but
  // its entry is not chosen.
  if (!isEntryChoosable(index)) {
    displayUnlisted(trimmed);
    return;
  }
  // When nothing is selected already, setCurrentIndex(-1) emits no signal, so the change handler
  // would not clear an unlisted value left from before.
  if (index < 0 && currentIndex() < 0)
    displayUnlisted(QString()); // nothing selected: no text shown either
  setCurrentIndex(index);
}

void EditorPartsComboBox::setValueFromVariant(const QVariant &value) {
  // Numbers are taken as entry indexes, and one beyond the list deselects. QComboBox is silent
  // when the index stays the same, so the signal is then emitted by hand and the handler runs for
  // an unchanged value as well.
  const int before = currentIndex();
  switch (int(value.type())) {
  case QMetaType::Int:
  case QMetaType::UInt:
    setCurrentIndex(value.toInt());
    break;
  case QMetaType::QString:
    setValueFromString(value.toString());
    break;
  default:
    break;
  }
  if (currentIndex() == before)
    emit currentIndexChanged(currentIndex());
}

QWidget *EditorPartsComboBox::widget() const { return const_cast<EditorPartsComboBox *>(this); }

void EditorPartsComboBox::setValueTextList(const QStringList &names) {
  // The old state has to be read before clear(). Emptying the list drops the selection, and
  // QComboBox selects the first item added to an empty list; both run the change handler, which
  // resets m_unlisted.
  const int index = currentIndex();
  const QString text = currentText();
  const QString unlisted = index < 0 ? valueString() : QString();
  clear();
  for (const QString &name : names)
    addItem(name.trimmed());
  // The old position is tried first so that duplicates survive: if the second of two "//NA"
  // entries was selected, exactIndex() would move the selection to the first.
  if (index >= 0 && index < count() && itemText(index) == text)
    setCurrentIndex(index);
  else
    setCurrentIndex(index < 0 ? -1 : exactIndex(text));
  if (!unlisted.isEmpty() && currentIndex() < 0)
    displayUnlisted(unlisted);
  // Freshly added items are enabled, so the range has to be applied again after each rebuild.
  markEntriesInRange();
}

QString EditorPartsComboBox::valueString() const {
  const int index = currentIndex();
  if (index < 0)
    return isEditable() ? currentText() : m_unlisted;
  const QString text = currentText();
  // In an editable box the typed text can differ from the current entry's name; the typed text is
  // then the value.
  return text == itemText(index) ? entryValueText(index) : text;
}

bool EditorPartsComboBox::showUnlistedValue(const QString &text) {
  if (count() == 0)
    return false;
  displayUnlisted(text.trimmed());
  return true;
}

// Showing a stored value is no edit: no change is reported for it.
void EditorPartsComboBox::displayUnlisted(const QString &text) {
  {
    const QSignalBlocker quiet(this);
    setCurrentIndex(-1);
    if (isEditable())
      setEditText(text);
  }
  // The blocked signals kept the change handler from running, so the shown state is recorded here.
  // An editable box holds the text in its edit field and needs no m_unlisted.
  m_unlisted = isEditable() ? QString() : text;
  m_shownIndex = -1;
  m_shownText = text;
  // If no entry was selected before, the index did not change, so the repaint for the new text is
  // requested explicitly.
  update();
}

QString EditorPartsComboBox::shownValueText() const {
  return currentIndex() >= 0 ? itemText(currentIndex()) : m_shownText;
}

void EditorPartsComboBox::showPopup() {
  // Installed again on every opening: the filter then acts before the
  // drop-down's own handling of the click (a screen may replace the view).
  m_dropDownViewport = view()->viewport();
  m_dropDownViewport->installEventFilter(this);
  QComboBox::showPopup();
}

bool EditorPartsComboBox::eventFilter(QObject *watched, QEvent *event) {
  if (watched && watched == m_dropDownViewport && (event->type() == QEvent::MouseButtonRelease ||
                                        event->type() == QEvent::MouseButtonPress)) {
    const QModelIndex entry = view()->indexAt(static_cast<QMouseEvent *>(event)->pos());
    if (entry.isValid() && entry.column() == modelColumn()) {
      // An entry outside the range takes no click; a click on another
      // entry than the highlighted one takes the clicked one.
      if (!isEntryChoosable(entry.row()))
        return true;
      if (entry != view()->currentIndex())
        view()->setCurrentIndex(entry);
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void EditorPartsComboBox::refuseEntry() {
  // The remembered index can lie beyond the end after the list has shrunk; the box then falls back
  // to the remembered text with no entry selected.
  if (m_shownIndex < 0 || m_shownIndex >= count()) {
    displayUnlisted(m_shownText);
    return;
  }
  // Without the blocker, going back to the earlier entry would run the change handler and report
  // it as a new edit.
  const QSignalBlocker quiet(this);
  setCurrentIndex(m_shownIndex);
}

qint64 EditorPartsComboBox::entryValue(int index, const QList<int> &listValues) const {
  // With list values 10 and 20, index 1 stands for 20; with no list values it stands for 1.
  return index < listValues.size() ? qint64(listValues.at(index)) : qint64(index);
}

bool EditorPartsComboBox::isEntryChoosable(int index) const {
  if (index < 0 || index >= count())
    return true; // selecting nothing chooses no value
  const QModelIndex entry = model()->index(index, modelColumn(), rootModelIndex());
  return model()->flags(entry).testFlag(Qt::ItemIsEnabled);
}

void EditorPartsComboBox::markEntriesInRange() {
  // With another kind of model nothing is marked here, and isEntryChoosable() follows that model's
  // own flags.
  auto *entries = qobject_cast<QStandardItemModel *>(model());
  if (!entries)
    return;
  // The value an entry names is its position, unless the item's list
  // gives values of its own (then the box shows that list).  A box whose
  // shown values are converted before they are stored cannot tell.
  QList<int> listValues;
  // When the range cannot be judged, the loop below enables every entry, which also lifts marks
  // left by an earlier range.
  bool judged = m_maximum >= m_minimum && isBound();
  if (judged && ownerEditor) {
    judged = !ownerEditor->partConversion(this);
    const int category = int(ownerEditor->psCategory());
    const int id = int(psId());
    if (judged && PsItemStringTable::hasValues(category, id) &&
        PsItemStringTable::names(category, id).size() == count())
      listValues = PsItemStringTable::values(category, id);
  }
  for (int i = 0; i < count(); ++i) {
    QStandardItem *item = entries->item(i, modelColumn());
    if (!item)
      continue;
    const qint64 value = entryValue(i, listValues);
    // For a range of 0 to 3 and six entries valued by position, entries 4 and 5 are disabled.
    const bool inRange = !judged || (value >= m_minimum && value <= m_maximum);
    if (item->isEnabled() != inRange)
      item->setEnabled(inRange);
  }
}

void EditorPartsComboBox::paintEvent(QPaintEvent *event) {
  if (isEditable() || currentIndex() >= 0 || m_unlisted.isEmpty()) {
    QComboBox::paintEvent(event);
    return;
  }
  // As QComboBox paints its current entry, in the normal text colour.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // With no current entry, initStyleOption() leaves the text blank, so the unlisted value is
  // filled in before the label is drawn.
  option.currentText = m_unlisted;
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void EditorPartsComboBox::setParameterAttrib(const PsParameterAttrib *attrib) {
  // A null, unassigned or inverted attribute is stored as 0 to -1, which markEntriesInRange()
  // takes as no range at all.
  const bool ranged = attrib && attrib->isAssigned() && attrib->minimum <= attrib->maximum;
  m_minimum = ranged ? qint64(attrib->minimum) : 0;
  m_maximum = ranged ? qint64(attrib->maximum) : -1;
  markEntriesInRange();
}

int EditorPartsComboBox::valueDistance(const QString &from, const QString &to) const {
  const int a = exactIndex(from);
  const int b = exactIndex(to);
  // The distance counts list positions, not the values entries stand for: from the first to the
  // third entry is 2, the reverse is -2. An unknown name on either side gives 0.
  return a < 0 || b < 0 ? 0 : b - a;
}

QString EditorPartsComboBox::steppedValue(const QString &value, int steps) const {
  const int a = exactIndex(value);
  if (a < 0)
    return value;
  // Entries outside the item's range are passed over back towards `value`.
  int target = qBound(0, a + steps, count() - 1);
  // Stepping by 3 from entry 2 of six, with 4 and 5 disabled, starts at 5 and walks back to 3. If
  // no entry on the way is choosable, the loop ends at the start and the value stays.
  while (target != a && !isEntryChoosable(target))
    target += target > a ? -1 : 1;
  return itemText(target);
}

bool EditorPartsComboBox::stepIndexWithin(EditorPartsComboBox *changed,
                                          EditorPartsComboBox *low,
                                          EditorPartsComboBox *high, bool allowEqual) {
  const int l = low->currentIndex();
  const int h = high->currentIndex();
  // Only the box that moved is corrected, up against the other one. With low at 5 and high at 3, a
  // changed low goes to 3 if equality is allowed, otherwise to 2. The correction runs that box's
  // change handler, so it is reported like an edit.
  const bool outOfOrder = allowEqual ? l > h : l >= h;
  if (!outOfOrder)
    return false;
  if (changed == low) {
    low->setCurrentIndex(allowEqual ? h : h - 1);
    return true;
  }
  if (changed == high) {
    high->setCurrentIndex(allowEqual ? l : l + 1);
    return true;
  }
  return false;
}

// ------------------------------------------------------------- check box

EditorPartsCheckBox::EditorPartsCheckBox(QWidget *parent) : QCheckBox(parent) {
  connect(this, &QCheckBox::stateChanged, this,
          qOverload<int>(&EditorPartsCheckBox::emitPsDataChangeRequired));
}

QString EditorPartsCheckBox::valueTextOfState(int state) {
  return state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
}

Qt::CheckState EditorPartsCheckBox::checkStateOfText(const QString &text) {
  return isUncheckedWord(text) ? Qt::Unchecked : Qt::Checked;
}

void EditorPartsCheckBox::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

void EditorPartsCheckBox::emitPsDataChangeRequired(int state) {
  emitPsDataChangeRequired(valueTextOfState(state));
}

void EditorPartsCheckBox::setValueFromString(const QString &text) {
  // The handler is triggered only if the state really changes, so loading an equal value reports
  // nothing.
  setCheckState(checkStateOfText(text));
}

void EditorPartsCheckBox::setValueFromVariant(const QVariant &value) {
  const Qt::CheckState before = checkState();
  switch (int(value.type())) {
  case QMetaType::Int:
  case QMetaType::UInt: {
    // Integers are Qt::CheckState numbers, unlike the value texts: 2 checks the box and 1 makes it
    // partially checked, whereas the text "1" checks it.
    const int s = value.toInt();
    if (s == Qt::PartiallyChecked)
      setTristate(true);
    setCheckState(s == Qt::Checked ? Qt::Checked
                  : s == Qt::PartiallyChecked ? Qt::PartiallyChecked
                                              : Qt::Unchecked);
    break;
  }
  case QMetaType::Bool:
    setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
    break;
  case QMetaType::QString:
    setValueFromString(value.toString());
    break;
  default:
    break;
  }
  // As in the combo box, an unchanged state is signalled by hand so that the value is still
  // reported.
  if (checkState() == before)
    emit stateChanged(checkState());
}

QWidget *EditorPartsCheckBox::widget() const { return const_cast<EditorPartsCheckBox *>(this); }
void EditorPartsCheckBox::setValueTextList(const QStringList &) {}
QString EditorPartsCheckBox::valueString() const { return valueTextOfState(checkState()); }
void EditorPartsCheckBox::setParameterAttrib(const PsParameterAttrib *) {}

int EditorPartsCheckBox::valueDistance(const QString &from, const QString &to) const {
  // Both texts are reduced to a state first, so "no" to "0" is a distance of 0 and "no" to "1" is
  // 1.
  const Qt::CheckState a = checkStateOfText(from);
  const Qt::CheckState b = checkStateOfText(to);
  if (a == Qt::Unchecked && b == Qt::Checked)
    return 1;
  if (a == Qt::Checked && b == Qt::Unchecked)
    return -1;
  return 0;
}

QString EditorPartsCheckBox::steppedValue(const QString &value, int steps) const {
  // The size of the step does not matter, only its sign; zero steps return the text as it came,
  // without turning it into "0" or "1".
  if (steps > 0)
    return QStringLiteral("1");
  if (steps < 0)
    return QStringLiteral("0");
  return value;
}

} // namespace gui
} // namespace ted
} // namespace kiv
