#include "widgets/switchbuttons.h"

#include "lb/source/gui/fusionstyle.h"

namespace kiv {

namespace {
QString colourText(const QColor &c) {
  return QStringLiteral("%1, %2, %3").arg(c.red()).arg(c.green()).arg(c.blue());
}
} // namespace

IlluminatedSwitchButton::IlluminatedSwitchButton(QWidget *parent) : QToolButton(parent) {
  setPalette(QPalette());
  if (QStyle *fusion = kiv::lorb::gui::sharedFusionStyle())
    setStyle(fusion);
  m_unlitPalette = palette();
  setLitColor(QColor(0, 255, 255));
  setState(false);
  connect(this, &QToolButton::pressed, this, &IlluminatedSwitchButton::toggle);
}

QString IlluminatedSwitchButton::unlitStyleSheet() {
  return QStringLiteral(
      "QToolButton {     border: 1px solid gray;     border-radius: 1px;     "
      "background-color: #C8D5FF;     color: black;}QToolButton::hover {     "
      "border: 1px solid gray;     border-radius: 1px;     background-color: #D8E5FF;     "
      "color: black;     font: bold;}");
}

void IlluminatedSwitchButton::setState(bool on) {
  const bool previous = m_state;
  m_state = on;
  if (!m_useStyleSheet) {
    setPalette(on == m_inverted ? m_unlitPalette : m_litPalette);
  } else if (on == m_inverted) {
    setStyleSheet(unlitStyleSheet());
  }
  update();
  emit stateChanged(on);
  emit stateChanged(this, previous);
}

void IlluminatedSwitchButton::toggle() { setState(!m_state); }

void IlluminatedSwitchButton::setLitColor(const QColor &colour) {
  if (m_useStyleSheet)
    m_litColorText = colourText(colour);
  else
    m_litPalette = QPalette(colour);
  if (m_state)
    setState(true);
}

void IlluminatedSwitchButton::setUnlitColor(const QColor &colour) {
  if (m_useStyleSheet)
    m_unlitColorText = colourText(colour);
  else
    m_unlitPalette = QPalette(colour);
  if (!m_state)
    setState(false);
}

void IlluminatedSwitchButton::setUseStyleSheet(bool on) {
  m_useStyleSheet = on;
  if (!on)
    setStyleSheet(QString());
}

void IlluminatedSwitchButton::focusInEvent(QFocusEvent *event) {
  QToolButton::focusInEvent(event);
}

void IlluminatedSwitchButton::focusOutEvent(QFocusEvent *event) {
  QToolButton::focusOutEvent(event);
}

void IlluminatedSwitchButton::paintEvent(QPaintEvent *event) { QToolButton::paintEvent(event); }

} // namespace kiv
