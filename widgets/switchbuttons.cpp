/*
 * Implements three two-state switches that differ in where the state comes from. The first takes
 * it from the pressed half of its area and paints a picture for it. The second lets tool buttons
 * hold it: setState() clicks one, the click becomes a side signal, and setStateByButton() reads
 * the result back into m_state. The third flips its own flag on a press, and its setState()
 * updates the look and signals the change.
 */
#include "widgets/switchbuttons.h"

#include "lb/source/gui/fusionstyle.h"
#include "ui_standardguiswitchbutton.h"

#include <QMouseEvent>
#include <QPainter>

namespace kiv {

namespace {
QString colourText(const QColor &c) {
  return QStringLiteral("%1, %2, %3").arg(c.red()).arg(c.green()).arg(c.blue());
}
} // namespace

// ---------------------------------------------------------------- SwitchButton

SwitchButton::SwitchButton(QWidget *parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

void SwitchButton::setPictures(const QPixmap &side1, const QPixmap &side2) {
  m_side1 = side1;
  m_side2 = side2;
  update();
}

// The new state is stored before the signals go out, so a slot that sets the same value again
// returns at once. A value other than 0 or 1 emits stateChanged() alone, and paintEvent() then
// draws no picture.
void SwitchButton::setState(int state) {
  const int previous = m_state;
  m_state = state;
  if (state == previous)
    return;
  if (state == 0)
    emit side1Pushed();
  else if (state == 1)
    emit side2Pushed();
  emit stateChanged(state);
  update();
}

// The middle belongs to the first half: at width 100, x = 50 gives 0 and x = 51 gives 1.
// Vertically the upper half is 1: at height 40, y = 20 gives 1 and y = 21 gives 0.
void SwitchButton::mousePressEvent(QMouseEvent *event) {
  const QPoint p = event->localPos().toPoint();
  if (m_orientation == Qt::Horizontal)
    setState(p.x() <= width() / 2 ? 0 : 1);
  else if (m_orientation == Qt::Vertical)
    setState(p.y() <= height() / 2 ? 1 : 0);
}

void SwitchButton::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  const QPixmap *picture = m_state == 0 ? &m_side1 : m_state == 1 ? &m_side2 : nullptr;
  if (!picture || picture->isNull())
    return;
  QPainter painter(this);
  painter.drawPixmap(rect(), *picture, picture->rect());
}

// ---------------------------------------------------- StandardGuiSwitchButton

StandardGuiSwitchButton::StandardGuiSwitchButton(QWidget *parent)
    : QWidget(parent), ui(new Ui::StandardGuiSwitchButton) {
  ui->setupUi(this);
  connect(ui->upper, &QToolButton::clicked, this, &StandardGuiSwitchButton::side1Pushed);
  connect(ui->under, &QToolButton::clicked, this, &StandardGuiSwitchButton::side2Pushed);
  connect(ui->right, &QToolButton::clicked, this, &StandardGuiSwitchButton::side2Pushed);
  // Connected before any outside slot can be, so m_state is already updated when a directly
  // connected listener of side1Pushed() or side2Pushed() runs.
  connect(this, &StandardGuiSwitchButton::side1Pushed, this,
          &StandardGuiSwitchButton::setStateByButton);
  connect(this, &StandardGuiSwitchButton::side2Pushed, this,
          &StandardGuiSwitchButton::setStateByButton);
  setReversed(false);
  setState(m_state);
}

StandardGuiSwitchButton::~StandardGuiSwitchButton() { delete ui; }

QToolButton *StandardGuiSwitchButton::upperButton() const { return ui->upper; }
QToolButton *StandardGuiSwitchButton::rightButton() const { return ui->right; }
QToolButton *StandardGuiSwitchButton::underButton() const { return ui->under; }

void StandardGuiSwitchButton::setOrientation(int orientation) {
  m_orientation = orientation;
  QToolButton *shown = nullptr;
  QToolButton *hidden = nullptr;
  if (orientation == Qt::Horizontal) {
    shown = ui->right;
    hidden = ui->under;
  } else if (orientation == Qt::Vertical) {
    shown = ui->under;
    hidden = ui->right;
  } else {
    return;
  }
  shown->setVisible(true);
  hidden->setVisible(false);
  // Both buttons stand for side 2, so the check moves along with the visible one. setChecked()
  // emits no clicked(), hence no state is announced.
  if (hidden->isChecked())
    shown->setChecked(true);
}

// Goes through click(), so setting the current state announces it again, and a disabled button
// leaves the state as it is.
void StandardGuiSwitchButton::setState(int state) {
  if (state == 0)
    ui->upper->click();
  else if (state == 1)
    (m_orientation == Qt::Horizontal ? ui->right : ui->under)->click();
}

void StandardGuiSwitchButton::setStateByButton() {
  m_state = ui->upper->isChecked() ? 0 : 1;
  emit stateChanged(m_state);
}

void StandardGuiSwitchButton::setTexts(const QString &first, const QString &second) {
  ui->upper->setText(first);
  ui->under->setText(second);
  ui->right->setText(second);
}

// Reversing swaps the rows of upper and under. The button right shares the row of upper both ways,
// so the horizontal order stays the same.
void StandardGuiSwitchButton::setReversed(bool reversed) {
  ui->gridLayout->removeWidget(ui->upper);
  ui->gridLayout->removeWidget(ui->under);
  ui->gridLayout->removeWidget(ui->right);
  ui->gridLayout->addWidget(ui->upper, reversed ? 1 : 0, 0);
  ui->gridLayout->addWidget(ui->under, reversed ? 0 : 1, 0);
  ui->gridLayout->addWidget(ui->right, reversed ? 1 : 0, 1);
  setOrientation(m_orientation);
}

// ------------------------------------------------------ IlluminatedSwitchButton

IlluminatedSwitchButton::IlluminatedSwitchButton(QWidget *parent) : QToolButton(parent) {
  setPalette(QPalette());
  if (QStyle *fusion = kiv::lorb::gui::sharedFusionStyle())
    setStyle(fusion);
  m_unlitPalette = palette();
  setLitColor(QColor(0, 255, 255));
  setState(false);
  // Bound to pressed(), so the state flips when the button goes down, not on release.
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
  // This overload carries the old state: a toggle from off emits true above and false here.
  emit stateChanged(this, previous);
}

void IlluminatedSwitchButton::toggle() { setState(!m_state); }

// While the switch is on, the colour is applied through setState(), so both stateChanged() signals
// go out although the state is the same.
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

// Choose the mode before the colours: a colour set in style-sheet mode is kept as text and does
// not reach the palettes. After the sheet is cleared, the palette for the current state is applied
// by the next setState().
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
