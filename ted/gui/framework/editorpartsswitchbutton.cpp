#include "ted/gui/framework/editorpartsswitchbutton.h"

#include <QPainter>

namespace kiv {
namespace ted {
namespace gui {

namespace {
// "off" words of the switches: those of the check box plus "off".
bool isOffWord(const QString &text) {
  static const QStringList words{QString(""),          QStringLiteral("off"),
                                 QStringLiteral("false"), QStringLiteral("x"),
                                 QStringLiteral("0"),     QStringLiteral("no"),
                                 QStringLiteral("ng"),    QStringLiteral("unchecked")};
  return words.contains(text.toLower());
}
} // namespace

// ------------------------------------------------------------ two buttons

EditorPartsSwitchButton::EditorPartsSwitchButton(QWidget *parent)
    : kiv::StandardGuiSwitchButton(parent) {
  connect(this, &kiv::StandardGuiSwitchButton::stateChanged, this,
          qOverload<int>(&EditorPartsSwitchButton::emitPsDataChangeRequired));
}

void EditorPartsSwitchButton::emitPsDataChangeRequired(int state) {
  if (state == 0)
    emitPsDataChangeRequired(m_side1Text);
  else if (state == 1)
    emitPsDataChangeRequired(m_side2Text);
}

void EditorPartsSwitchButton::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

int EditorPartsSwitchButton::stateOfText(const QString &text) const {
  if (text == m_side1Text)
    return 0;
  return text == m_side2Text ? 1 : 0;
}

void EditorPartsSwitchButton::setValueFromString(const QString &text) { setState(stateOfText(text)); }
QWidget *EditorPartsSwitchButton::widget() const { return const_cast<EditorPartsSwitchButton *>(this); }

void EditorPartsSwitchButton::setValueTextList(const QStringList &names) {
  m_side1Text = names.value(0);
  m_side2Text = names.value(1);
  setTexts(m_side1Text, m_side2Text);
}

QString EditorPartsSwitchButton::valueString() const { return state() ? m_side2Text : m_side1Text; }
void EditorPartsSwitchButton::setParameterAttrib(const PsParameterAttrib *) {}

int EditorPartsSwitchButton::valueDistance(const QString &from, const QString &to) const {
  return stateOfText(to) - stateOfText(from);
}

QString EditorPartsSwitchButton::steppedValue(const QString &value, int steps) const {
  if (steps > 0)
    return m_side2Text;
  if (steps < 0)
    return m_side1Text;
  return value;
}

// ----------------------------------------------------------- lamp button

EditorPartsIlluminatedSwitchButton::EditorPartsIlluminatedSwitchButton(QWidget *parent)
    : kiv::IlluminatedSwitchButton(parent) {
  connect(this, qOverload<bool>(&kiv::IlluminatedSwitchButton::stateChanged), this,
          qOverload<bool>(&EditorPartsIlluminatedSwitchButton::emitPsDataChangeRequired));
}

void EditorPartsIlluminatedSwitchButton::setState(bool on) {
  const bool previous = m_state;
  m_state = on;
  update();
  emit stateChanged(on);
  emit stateChanged(this, previous);
}

void EditorPartsIlluminatedSwitchButton::emitPsDataChangeRequired(bool on) {
  emitPsDataChangeRequired(on ? m_onText : m_offText);
}

void EditorPartsIlluminatedSwitchButton::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

bool EditorPartsIlluminatedSwitchButton::stateOfText(const QString &text) const {
  if (text == m_onText)
    return true;
  if (text == m_offText)
    return false;
  return !isOffWord(text);
}

void EditorPartsIlluminatedSwitchButton::setValueFromString(const QString &text) {
  setState(stateOfText(text));
}

void EditorPartsIlluminatedSwitchButton::setValueFromVariant(const QVariant &value) {
  const bool before = m_state;
  if (value.type() == QVariant::Bool)
    setState(value.toBool());
  else if (value.type() == QVariant::String)
    setValueFromString(value.toString());
  else
    return;
  if (m_state != before)
    emit stateChanged(m_state);
}

QWidget *EditorPartsIlluminatedSwitchButton::widget() const {
  return const_cast<EditorPartsIlluminatedSwitchButton *>(this);
}

void EditorPartsIlluminatedSwitchButton::setValueTextList(const QStringList &names) {
  const QStringList texts = names.size() < 2 ? QStringList{"0", "1"} : names;
  m_offText = texts.at(0);
  m_onText = texts.at(1);
}

QString EditorPartsIlluminatedSwitchButton::valueString() const {
  return m_state ? m_onText : m_offText;
}

void EditorPartsIlluminatedSwitchButton::setParameterAttrib(const PsParameterAttrib *attrib) {
  if (attrib)
    setState(attrib->defaultValue != 0);
}

int EditorPartsIlluminatedSwitchButton::valueDistance(const QString &from,
                                                      const QString &to) const {
  const bool a = stateOfText(from);
  const bool b = stateOfText(to);
  return a == b ? 0 : b ? 1 : -1;
}

QString EditorPartsIlluminatedSwitchButton::steppedValue(const QString &value, int steps) const {
  if (steps > 0)
    return m_onText;
  if (steps < 0)
    return m_offText;
  return value;
}

void EditorPartsIlluminatedSwitchButton::focusInEvent(QFocusEvent *event) {
  QToolButton::focusInEvent(event);
  update();
}

void EditorPartsIlluminatedSwitchButton::focusOutEvent(QFocusEvent *event) {
  QToolButton::focusOutEvent(event);
  update();
}

void EditorPartsIlluminatedSwitchButton::paintEvent(QPaintEvent *) {
  const int w = width();
  const int h = height();
  QPainter painter(this);
  painter.setBrush(underMouse() ? QColor(48, 48, 60) : QColor(32, 32, 48));
  painter.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 20, 20, Qt::RelativeSize);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QBrush(QColor(102, 102, 102)), 0, Qt::SolidLine, Qt::SquareCap,
                      Qt::BevelJoin));
  painter.setBrush(m_state ? QColor(136, 255, 255) : QColor(102, 102, 102));
  painter.drawRoundedRect(QRectF(4, 4, h - 8, h - 8), 5, 5, Qt::RelativeSize);
}

} // namespace gui
} // namespace ted
} // namespace kiv
