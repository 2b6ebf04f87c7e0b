/*
 * Fits two on/off switches to the editor's parts interface, where a parameter value travels as
 * text. A change of state arrives as stateChanged, is turned into the text of that state and
 * leaves through psDataChangeRequired, followed by reported(). A value coming in goes the other
 * way, through stateOfText to setState. setValueTextList supplies the texts for both directions;
 * until it is called the two-button switch has empty texts and the lamp switch has "0" and "1".
 */
#include "ted/gui/framework/editorpartsswitchbutton.h"

#include <QPainter>

namespace kiv {
namespace ted {
namespace gui {

namespace {
// "off" words of the switches: those of the check box plus "off".
bool isOffWord(const QString &text) {
  // Entries must be lower case, because the text is lowered before the search. The whole text has
  // to match: "OFF" is found, " off" with a blank is not.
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
  // A state other than 0 or 1 reports nothing.
  if (state == 0)
    emitPsDataChangeRequired(m_side1Text);
  else if (state == 1)
    emitPsDataChangeRequired(m_side2Text);
}

void EditorPartsSwitchButton::emitPsDataChangeRequired(const QString &text) {
  // The signal goes out first, so directly connected receivers have handled the value before
  // reported() runs.
  emit psDataChangeRequired(text);
  reported(text);
}

int EditorPartsSwitchButton::stateOfText(const QString &text) const {
  // Side 1 is tested first: if both texts are equal the answer is 0, and no text can select side
  // 2.
  if (text == m_side1Text)
    return 0;
  return text == m_side2Text ? 1 : 0;
}

void EditorPartsSwitchButton::setValueFromString(const QString &text) { setState(stateOfText(text)); }
QWidget *EditorPartsSwitchButton::widget() const { return const_cast<EditorPartsSwitchButton *>(this); }

void EditorPartsSwitchButton::setValueTextList(const QStringList &names) {
  // value() instead of at(), since it is defined for an index past the end of a short list.
  m_side1Text = names.value(0);
  m_side2Text = names.value(1);
  setTexts(m_side1Text, m_side2Text);
}

QString EditorPartsSwitchButton::valueString() const { return state() ? m_side2Text : m_side1Text; }
// The attribute's default is not taken over here, unlike in the lamp switch.
void EditorPartsSwitchButton::setParameterAttrib(const PsParameterAttrib *) {}

// From side 1 to side 2 is 1 - 0 = 1, the way back is -1. An unlisted text counts as side 1.
int EditorPartsSwitchButton::valueDistance(const QString &from, const QString &to) const {
  return stateOfText(to) - stateOfText(from);
}

// Only the sign of steps matters: +5 ends on side 2 just as +1 does, with no wrapping round. Zero
// steps hand back the value as given, listed or not.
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
  // stateChanged has two overloads and setState emits both; connecting the bool one alone gives
  // one report per call.
  connect(this, qOverload<bool>(&kiv::IlluminatedSwitchButton::stateChanged), this,
          qOverload<bool>(&EditorPartsIlluminatedSwitchButton::emitPsDataChangeRequired));
}

// Emits even when the state stays the same, so loading a value also ends in psDataChangeRequired.
// The editor drops such reports by locking its container while it reloads. The state is stored
// before the signals, so a receiver asking valueString() gets the new text.
void EditorPartsIlluminatedSwitchButton::setState(bool on) {
  const bool previous = m_state;
  m_state = on;
  update();
  emit stateChanged(on);
  emit stateChanged(this, previous);
}

void EditorPartsIlluminatedSwitchButton::setTextShown(bool shown) {
  if (m_textShown == shown)
    return;
  m_textShown = shown;
  // The size hints depend on m_textShown, so the layout has to ask for them again.
  updateGeometry();
  update();
}

namespace {
// Shared by sizeHint and paintEvent: the text must be measured with the flags it is drawn with, or
// it could wrap differently from the room kept for it.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
} // namespace

// The lamp is a square of the button's height less 8, 4 pixels in; beside a
// text it is at most one text line high, centred in the height.
QRect EditorPartsIlluminatedSwitchButton::lampRect() const {
  // With a height of 30 and a text line of 16, the lamp alone is 22 square at (4, 4); beside a
  // text it is 16 square at (4, 7).
  const int h = height();
  if (!m_textShown || text().isEmpty())
    return QRect(4, 4, h - 8, h - 8);
  const int side = qMax(0, qMin(h - 8, fontMetrics().height()));
  return QRect(4, (h - side) / 2, side, side);
}

// The text starts 4 pixels right of the lamp and keeps 4 pixels from the
// right edge.
QRect EditorPartsIlluminatedSwitchButton::textRect() const {
  // QRect::right() is the last pixel inside the rectangle, hence 5 for a gap of 4. A lamp 16 wide
  // at x 4 ends at 19, and the text starts at 24.
  const int left = lampRect().right() + 5;
  return QRect(left, 0, qMax(0, width() - left - 4), height());
}

QSize EditorPartsIlluminatedSwitchButton::sizeHint() const {
  const QSize hint = kiv::IlluminatedSwitchButton::sizeHint();
  if (!m_textShown || text().isEmpty())
    return hint;
  const QFontMetrics fm = fontMetrics();
  // Uses the full line height, the largest lamp lampRect gives beside a text, so the hint does not
  // depend on the present height.
  const int lamp = fm.height();
  // One line when the limits allow it, else as many as the words need.
  const int room = qMax(1, maximumWidth() - (4 + lamp + 4) - 4);
  // With a lamp of 16 and a maximum width of 128 the room is 100: a text 80 wide stays on one line
  // and the hint is 108 wide, while one of 150 is wrapped.
  const QSize oneLine = fm.size(Qt::TextShowMnemonic, text());
  const QSize textSize = oneLine.width() <= room
                             ? oneLine
                             : fm.boundingRect(QRect(0, 0, room, 10000), kTextFlags, text()).size();
  // The 8 added to the text height are the 8 lampRect takes off again.
  return QSize(4 + lamp + 4 + textSize.width() + 4, qMax(hint.height(), textSize.height() + 8));
}

QSize EditorPartsIlluminatedSwitchButton::minimumSizeHint() const {
  // With the text shown the minimum is the full hint, so a layout that respects it does not
  // squeeze the text.
  return m_textShown ? sizeHint() : kiv::IlluminatedSwitchButton::minimumSizeHint();
}

void EditorPartsIlluminatedSwitchButton::emitPsDataChangeRequired(bool on) {
  emitPsDataChangeRequired(on ? m_onText : m_offText);
}

void EditorPartsIlluminatedSwitchButton::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

bool EditorPartsIlluminatedSwitchButton::stateOfText(const QString &text) const {
  // The configured texts win over the general off words: with "0" as the on text, "0" gives true
  // although it is in the word list.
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
  // Other variant types, numbers included, leave the state as it is.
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
  // A list too short to name both states is replaced as a whole; entries after the second are
  // ignored. The state does not change, only the text valueString() gives for it.
  const QStringList texts = names.size() < 2 ? QStringList{"0", "1"} : names;
  m_offText = texts.at(0);
  m_onText = texts.at(1);
}

QString EditorPartsIlluminatedSwitchButton::valueString() const {
  return m_state ? m_onText : m_offText;
}

void EditorPartsIlluminatedSwitchButton::setParameterAttrib(const PsParameterAttrib *attrib) {
  // Goes through setState, so the default is reported like any other change. Without an attribute
  // the state stays.
  if (attrib)
    setState(attrib->defaultValue != 0);
}

int EditorPartsIlluminatedSwitchButton::valueDistance(const QString &from,
                                                      const QString &to) const {
  const bool a = stateOfText(from);
  const bool b = stateOfText(to);
  // Off to on is 1, on to off is -1.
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
  // Names QToolButton directly, which passes over any focus handling of the class in between.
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
  // Relative radii are percentages of half the side: on a button of 100 x 30 the rectangle is 96 x
  // 26 and the corners are 9.6 by 2.6 pixels.
  painter.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 20, 20, Qt::RelativeSize);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QBrush(QColor(102, 102, 102)), 0, Qt::SolidLine, Qt::SquareCap,
                      Qt::BevelJoin));
  painter.setBrush(m_state ? QColor(136, 255, 255) : QColor(102, 102, 102));
  painter.drawRoundedRect(QRectF(lampRect()), 5, 5, Qt::RelativeSize);
  if (m_textShown && !text().isEmpty()) {
    // The look is painted by hand, so the disabled state has to be shown here through a dimmer
    // text colour.
    painter.setPen(isEnabled() ? QColor(224, 224, 224) : QColor(128, 128, 128));
    painter.drawText(textRect(), kTextFlags, text());
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv
