/*
 * Stores a part's binding as dynamic properties on the widget that the derived class supplies
 * through widget(), and turns that binding into container reads and writes. The setters and
 * getters share no member for it: the key and value calls gather id, blocks and index from the
 * widget each time, so a re-binding must have set all three before the next of them runs. Without
 * a widget the setters do nothing and the getters give 0 or an empty list. The static helpers are
 * plain range arithmetic for numeric controls.
 */
#include "ted/gui/framework/editorpartsmixin.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QWidget>

#include <cmath>

namespace kiv {
namespace ted {
namespace gui {

const char *const EditorPartsMixin::PropId = "PSID";
const char *const EditorPartsMixin::PropIndex = "PSINDEX";
const char *const EditorPartsMixin::PropBlock = "PSBLOCK";

EditorPartsMixin::EditorPartsMixin() = default;
EditorPartsMixin::~EditorPartsMixin() = default;

void EditorPartsMixin::setInputBoxEnabled(bool) {}
bool EditorPartsMixin::hasDefaultAction() const { return true; }
void EditorPartsMixin::setupContextMenu() {}
bool EditorPartsMixin::isEditingFinished() const { return true; }
bool EditorPartsMixin::isUndoTarget() const { return true; }
bool EditorPartsMixin::showUnlistedValue(const QString &) { return false; }
void EditorPartsMixin::finishTyping() {}
void EditorPartsMixin::releaseHold() {}

// Tests that the property exists, not its value: a part whose id is 0 is still bound. psId() gives
// 0 in both cases, so only this call tells them apart.
bool EditorPartsMixin::isBound() const {
  const QWidget *w = widget();
  return w && w->property(PropId).isValid();
}

uint EditorPartsMixin::psId() const {
  const QWidget *w = widget();
  return w ? w->property(PropId).toUInt() : 0;
}

uint EditorPartsMixin::psIndex() const {
  const QWidget *w = widget();
  return w ? w->property(PropIndex).toUInt() : 0;
}

EditorPartsMixin::BlockNumber EditorPartsMixin::psBlocks() const {
  BlockNumber blocks;
  const QWidget *w = widget();
  if (!w)
    return blocks;
  const QVariantList list = w->property(PropBlock).toList();
  blocks.reserve(list.size());
  // Only the low 16 bits of an element survive, so 0x12345 is read as 0x2345.
  for (const QVariant &v : list)
    blocks.append(quint16(v.toUInt() & 0xFFFFu));
  return blocks;
}

void EditorPartsMixin::setPsBlocks(const BlockNumber &blocks) {
  QVariantList list;
  list.reserve(blocks.size());
  for (quint16 b : blocks)
    list.append(QVariant(int(b)));
  if (QWidget *w = widget())
    w->setProperty(PropBlock, list);
}

void EditorPartsMixin::setPsId(uint id) {
  if (QWidget *w = widget())
    w->setProperty(PropId, QVariant(id));
}

void EditorPartsMixin::setPsIndex(int index) {
  if (QWidget *w = widget())
    w->setProperty(PropIndex, QVariant(index));
}

QString EditorPartsMixin::keyDescription(const PsDataContainer *container) const {
  if (!container)
    return QString();
  return container->makeKey(int(psId()), psBlocks(), psIndex());
}

QString EditorPartsMixin::storedValue(const PsDataContainer *container) const {
  if (!container)
    return QString();
  return container->valueForKey(keyDescription(container));
}

// The two empty results differ: an unbound part gives an empty text that is not null, a bound part
// without a container gives a null one. The binding is tested first, so an unbound part gives the
// former even when the container is null.
QString EditorPartsMixin::valueFromPsData(PsDataContainer *container) const {
  if (!isBound())
    return QStringLiteral("");
  if (!container)
    return QString();
  return container->value(int(psId()), psBlocks(), psIndex());
}

void EditorPartsMixin::setValueToPsData(PsDataContainer *container,
                                        const QString &text) {
  if (!container)
    return;
  container->setValue(text, int(psId()), psBlocks(), psIndex(), true);
}

// ownerEditor is a QPointer and turns null when the editor is destroyed, so a part that outlives
// its editor gets a null text here.
QString EditorPartsMixin::valueBeforeChange() const {
  const EditorWidgetBase *owner = ownerEditor.data();
  if (!owner)
    return QString();
  return storedValue(owner->psDataContainer());
}

int EditorPartsMixin::numericValueDistance(const QString &from, const QString &to) {
  bool ok = false;
  // Both numbers fit 32 bits, but their difference may not, so it is taken in 64 bits and then
  // clamped: from -2147483648 to 2147483647 is 4294967295 and returns INT_MAX.
  const qint64 a = from.toInt(&ok, 10);
  if (!ok)
    return 0;
  const qint64 b = to.toInt(nullptr, 10); // no number: 0
  const qint64 d = b - a;
  return int(qBound<qint64>(INT_MIN, d, INT_MAX));
}

QString EditorPartsMixin::numericSteppedValue(const QString &value, int steps,
                                              qint64 minimum, qint64 maximum) {
  bool ok = false;
  const qint64 v = value.toInt(&ok, 10);
  if (!ok)
    return value;
  // The sum is 64 bits wide, so a large step cannot overflow before it is limited. With a range of
  // 0 to 127, "120" and 10 steps make 130 and return "127".
  const qint64 n = v + steps;
  if (n < minimum)
    return QString::number(minimum);
  return QString::number(qMin(n, maximum));
}

double EditorPartsMixin::rangePosition(qint64 value, qint64 minimum, qint64 maximum) {
  if (maximum <= minimum)
    return 0.0;
  const double p = double(value - minimum) / double(maximum - minimum);
  return qBound(0.0, p, 1.0);
}

qint64 EditorPartsMixin::valueAtPosition(double position, qint64 minimum,
                                         qint64 maximum) {
  // Not-a-number and both infinities give the minimum, so even positive infinity does not reach
  // the maximum.
  if (maximum <= minimum || !std::isfinite(position))
    return minimum;
  const double p = qBound(0.0, position, 1.0);
  // The offset from the minimum is rounded, not the final value, so halves go up in negative
  // ranges too: 0.5 of -64 to 63 is 63.5, rounded to 64, which gives 0.
  return minimum + qint64(std::llround(p * double(maximum - minimum)));
}

double EditorPartsMixin::unitsPerLength(qint64 minimum, qint64 maximum, double length) {
  // Written as a negated comparison so that a length that is not a number is also caught.
  if (maximum <= minimum || !(length > 0.0))
    return 0.0;
  return double(maximum - minimum) / length;
}

void setSliderValueFromVariant(QAbstractSlider *slider, EditorPartsMixin *part,
                               const QVariant &value) {
  const int before = slider->value();
  switch (int(value.type())) {
  case QMetaType::Int:
  case QMetaType::UInt:
    slider->setValue(value.toInt());
    break;
  case QMetaType::QString:
    part->setValueFromString(value.toString());
    break;
  default:
    break;
  }
  // QAbstractSlider emits valueChanged only when the value really moves. Emitting by hand in the
  // other case also covers a number clamped back to the present value, such as 200 on a slider
  // already at its maximum of 127.
  if (slider->value() == before)
    emit slider->valueChanged(slider->value());
}

} // namespace gui
} // namespace ted
} // namespace kiv
