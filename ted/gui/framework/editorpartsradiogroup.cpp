/*
 * Fits a radio group and an invisible value holder to the part protocol. In the group, the text
 * form of currentChanged is the one route to a report, so code that selects a button need not
 * report by itself. The hidden part has no such signal, and its setData stores and reports in one
 * call.
 */
#include "ted/gui/framework/editorpartsradiogroup.h"

namespace kiv {
namespace ted {
namespace gui {

EditorPartsRadioGroup::EditorPartsRadioGroup(QWidget *parent) : kiv::RadioGroup(parent) {
  connect(this, qOverload<const QString &>(&kiv::RadioGroup::currentChanged), this,
          &EditorPartsRadioGroup::emitPsDataChangeRequired);
}

void EditorPartsRadioGroup::emitPsDataChangeRequired(const QString &text) {
  // A directly connected receiver runs inside this emit and still finds the previously reported
  // text in lastValue.
  emit psDataChangeRequired(text);
  reported(text);
}

void EditorPartsRadioGroup::setValueFromString(const QString &text) { selectText(text); }

void EditorPartsRadioGroup::setValueFromVariant(const QVariant &value) {
  const int before = currentIndex();
  switch (int(value.type())) {
  case QMetaType::Int:
  case QMetaType::UInt:
    setCurrentIndex(value.toInt());
    break;
  case QMetaType::QString:
    selectText(value.toString());
    break;
  default:
    break;
  }
  // A changed index is left to announce itself through currentChanged. The emit here covers the
  // rest, including a variant of another type, which reports the present text again.
  if (currentIndex() == before)
    emit currentChanged(currentText());
}

// widget() is const, yet callers such as setPsId write properties through the pointer, hence the
// cast.
QWidget *EditorPartsRadioGroup::widget() const { return const_cast<EditorPartsRadioGroup *>(this); }

void EditorPartsRadioGroup::setValueTextList(const QStringList &names) {
  clearButtons();
  addButtons(names);
}

QString EditorPartsRadioGroup::valueString() const { return currentText(); }
void EditorPartsRadioGroup::setParameterAttrib(const PsParameterAttrib *) {}

// Counts button positions: with the names Off, Slow and Fast, going from Off to Fast is 2 and back
// is -2. A result of 0 means either the same button or an unknown name.
int EditorPartsRadioGroup::valueDistance(const QString &from, const QString &to) const {
  const int a = indexOfText(from);
  const int b = indexOfText(to);
  return a < 0 || b < 0 ? 0 : b - a;
}

QString EditorPartsRadioGroup::steppedValue(const QString &value, int steps) const {
  const int a = indexOfText(value);
  if (a < 0)
    return value;
  // The index found above proves there is at least one button, so the upper bound is never below
  // 0. Steps stop at the ends without wrapping: position 1 of three buttons plus 5 gives position
  // 2.
  return buttonText(qBound(0, a + steps, count() - 1));
}

// ---------------------------------------------------------------- hidden

EditorPartsHidden::EditorPartsHidden(QWidget *parent) : QWidget(parent) {}

void EditorPartsHidden::setValueFromString(const QString &text) { m_data = text; }

void EditorPartsHidden::setData(const QString &s) {
  // Stored before the report, so a receiver that asks valueString() already gets the new text.
  setValueFromString(s);
  emitPsDataChangeRequired(s);
}

void EditorPartsHidden::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

QWidget *EditorPartsHidden::widget() const { return const_cast<EditorPartsHidden *>(this); }
void EditorPartsHidden::setValueTextList(const QStringList &) {}
QString EditorPartsHidden::valueString() const { return m_data; }
void EditorPartsHidden::setParameterAttrib(const PsParameterAttrib *) {}

void EditorPartsHiddenText::setValueFromVariant(const QVariant &value) {
  // Other variant types are dropped without a report, unlike in the radio group.
  if (value.type() == QVariant::String)
    setData(value.toString());
}
int EditorPartsHiddenText::valueDistance(const QString &, const QString &) const { return 0; }
QString EditorPartsHiddenText::steppedValue(const QString &value, int) const { return value; }

} // namespace gui
} // namespace ted
} // namespace kiv
