/*
 * Turns dragging, typing, the Up and Down keys and the wheel into one clamped unsigned value and
 * reports it to the bound editor. Typing, keys and wheel go through setValue(), which announces at
 * once through showValue(); its text signal leads on to psDataChangeRequired and reported(). A
 * drag goes through setValueByDrag(), which may hold an announcement back in m_pendingValue for
 * the timer or endDrag() to send. From press to release m_valueAtPress keeps the old stored text
 * for the undo step.
 */
#include "ted/gui/framework/simplefader.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/undobuffer.h"

#include "ui_simplefader.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <limits>

namespace kiv {
namespace ted {
namespace gui {

// ------------------------------------------------------------ drag strip

MouseTracker::MouseTracker(QWidget *parent) : QFrame(parent) { setFrameShadow(QFrame::Raised); }

bool MouseTracker::event(QEvent *event) {
  if (takesHeldControlAway(event))
    endPress();
  return QFrame::event(event);
}

void MouseTracker::endPress() {
  if (!m_pressed)
    return;
  // Goes through the normal release handler, so a press that is cut short emits released() and
  // runs endDrag() like any other.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(m_lastX, 0), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  mouseReleaseEvent(&up);
}

void MouseTracker::mousePressEvent(QMouseEvent *event) {
  // Only the left button drags the strip.  The right one brings the
  // fader's menu or pulls the page, and its release goes there: a press
  // of it taken as a drag would stay held.
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  m_lastX = qRound(event->localPos().x());
  m_pressed = true;
  setFrameShadow(QFrame::Sunken);
  event->accept();
  emit pressed();
}

void MouseTracker::mouseMoveEvent(QMouseEvent *event) {
  if (m_pressed) {
    const int x = qRound(event->localPos().x());
    // Reports the distance since the previous move, not since the press: a press at 10 followed by
    // moves to 13 and 18 emits 3 and 5.
    emit tracking(x - m_lastX);
    m_lastX = x;
  }
  event->accept();
}

void MouseTracker::mouseReleaseEvent(QMouseEvent *event) {
  if (!m_pressed || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  // Must be cleared before released() is emitted: endDrag() may announce a last value, and
  // isEditingFinished() and valueBeforeChange() then have to see the strip as let go.
  m_pressed = false;
  setFrameShadow(QFrame::Raised);
  event->accept();
  emit released();
}

void SimpleFaderLineEdit::keyPressEvent(QKeyEvent *event) {
  QLineEdit::keyPressEvent(event);
  // QLineEdit ignores keys it has no use for, such as Up and Down; accepting them keeps them from
  // reaching the parent widget as well.
  event->accept();
  emit keyPressed(event->key());
}

// ----------------------------------------------------------------- fader

SimpleFader::SimpleFader(QWidget *parent) : QWidget(parent), ui(new Ui::SimpleFader) {
  ui->setupUi(this);
  connect(ui->tracker, &MouseTracker::tracking, this, &SimpleFader::setValueByDrag);
  connect(ui->tracker, &MouseTracker::pressed, this, &SimpleFader::beginDrag);
  connect(ui->tracker, &MouseTracker::released, this, &SimpleFader::endDrag);
  connect(ui->lineEdit, &QLineEdit::textEdited, this, &SimpleFader::changeLineEditTextColor);
  connect(ui->lineEdit, &QLineEdit::returnPressed, this, &SimpleFader::setValueByLineEdit);
  connect(ui->lineEdit, &SimpleFaderLineEdit::keyPressed, this,
          &SimpleFader::setValueByLineEditKeyEvent);
  connect(this, qOverload<const QString &>(&SimpleFader::valueChanged), this,
          &SimpleFader::emitPsDataChangeRequired);
  ui->lineEdit->setMinimumWidth(36);
  m_elapsed.start();
  m_now = [this] { return m_elapsed.elapsed(); };
  m_lastAnnounce = m_now();
  connect(&m_timer, &QTimer::timeout, this, &SimpleFader::timerSlot);
  // Single shot and restarted by each drag step that is held back, so it fires only once the drag
  // has paused.
  m_timer.setSingleShot(true);
  m_timer.setInterval(2 * m_announceInterval);
  m_normalTextColor = ui->lineEdit->palette().color(QPalette::WindowText);
}

SimpleFader::~SimpleFader() { delete ui; }

SimpleFaderLineEdit *SimpleFader::lineEdit() const { return ui->lineEdit; }
MouseTracker *SimpleFader::tracker() const { return ui->tracker; }

void SimpleFader::setAnnounceInterval(int ms) {
  m_announceInterval = qMax(0, ms);
  m_timer.setInterval(2 * m_announceInterval);
}

void SimpleFader::setClock(std::function<qint64()> msNow) {
  m_now = msNow ? std::move(msNow) : std::function<qint64()>([this] { return m_elapsed.elapsed(); });
  // Times from two clocks can't be compared, so the announce interval starts afresh on the new
  // one.
  m_lastAnnounce = m_now();
}

quint64 SimpleFader::clamped(quint64 v) const {
  if (v > m_maximum)
    v = m_maximum;
  if (v < m_minimum)
    v = m_minimum;
  return v;
}

quint64 SimpleFader::clampedNumber(qint64 v) const {
  // A number below 0 is below every minimum: it must not wrap to a huge
  // unsigned value and come out as the maximum.
  return v < 0 ? m_minimum : clamped(quint64(v));
}

qint64 SimpleFader::toDisplayNumber(qint64 value) const {
  qint64 shown = 0;
  // Saturates instead of wrapping. With an offset of 64, the value 64 shows as 0 and 60 as -4.
  if (__builtin_sub_overflow(value, m_displayOffset, &shown))
    shown = m_displayOffset > 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
  return shown;
}

qint64 SimpleFader::fromDisplayNumber(qint64 number) const {
  qint64 value = 0;
  if (__builtin_add_overflow(number, m_displayOffset, &value))
    value = number > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
  return value;
}

void SimpleFader::showText(quint64 v) {
  const qint64 shown = toDisplayNumber(qint64(v));
  QString text;
  if (m_displayBase == 1)
    text = (shown < 0 ? QStringLiteral("-") : QString()) +
           QString::number(quint64(shown < 0 ? -shown : shown), 16).toUpper();
  else
    text = QString::number(shown);
  ui->lineEdit->setText(text);
}

quint64 SimpleFader::setValue(quint64 v) {
  m_value = clamped(v);
  showText(m_value);
  showValue(qint64(m_value));
  // Read back from m_value after the signals, since a slot may have set another value meanwhile. A
  // timer still running from a drag then announces this value, not a stale one.
  m_pendingValue = m_value;
  return m_value;
}

void SimpleFader::setMaximum(quint64 m) {
  if (m < m_minimum)
    return;
  m_maximum = m;
  if (m_value > m)
    setValue(m);
}

void SimpleFader::setMinimum(quint64 m) {
  if (m > m_maximum)
    return;
  m_minimum = m;
  if (m_value < m)
    setValue(m);
}

void SimpleFader::setRange(quint64 minimum, quint64 maximum) {
  if (maximum < minimum)
    return;
  // Both ends change together, so a range can move clear of the old one: going from 0..100 to
  // 200..300, setMinimum(200) alone would be refused. The value is announced even if it already
  // fits.
  m_minimum = minimum;
  m_maximum = maximum;
  setValue(m_value);
}

void SimpleFader::setDragLength(qint64 pixels) {
  m_dragLength = pixels;
  updatePixelsPerStep();
}

void SimpleFader::updatePixelsPerStep() {
  // An empty range or a drag length of 0 gives a scale of 0, never a
  // division by zero.
  const double scale = m_dragLength > 0 ? double(m_maximum - m_minimum) / double(m_dragLength) : 0.0;
  // Value units per pixel, cut to a whole number: a range of 0..1000 over 256 pixels gives 3.9, so
  // 3. It is computed from the range at the time of the call.
  m_dragScale = int(qMin(scale, double(std::numeric_limits<int>::max())));
}

void SimpleFader::showValue(qint64 value) {
  resetLineEditTextColor();
  emit valueChanged(value);
  emit valueChanged(QString::number(qulonglong(value)));
}

quint64 SimpleFader::saturatedAdd(quint64 v, qint64 step) {
  if (step < 0) {
    // Adding 1 before negating keeps the lowest qint64 from overflowing. For a step of -3 this
    // gives 2 + 1 = 3, and a value of 2 then stops at 0.
    const quint64 down = quint64(-(step + 1)) + 1;
    return down > v ? 0 : v - down;
  }
  const quint64 up = quint64(step);
  return std::numeric_limits<quint64>::max() - v < up ? std::numeric_limits<quint64>::max() : v + up;
}

void SimpleFader::setValueByDrag(int pixels) {
  m_value = clamped(saturatedAdd(m_value, qint64(pixels) * m_dragScale));
  showText(m_value);
  const qint64 now = m_now();
  // With an interval of 100 and the last announcement at 0 ms, moves at 40 and 90 only restart the
  // timer, and one at 120 announces and stops it. If the drag pauses after 90 instead, the timer
  // announces at 290.
  if (now - m_lastAnnounce > m_announceInterval) {
    m_lastAnnounce = now;
    showValue(qint64(m_value));
    m_timer.stop();
  } else {
    m_timer.start();
  }
  m_pendingValue = m_value;
}

void SimpleFader::timerSlot() { showValue(qint64(m_pendingValue)); }

void SimpleFader::setValueByLineEdit() {
  bool ok = false;
  const QString text = ui->lineEdit->text();
  // Base 0 lets Qt judge by the prefix: "0x10" reads as 16 and "010" as octal 8.
  const qint64 n = m_displayBase == 1 ? text.toLongLong(&ok, 16)
                   : m_displayBase == 0 ? text.toLongLong(&ok, 10)
                                        : text.toLongLong(&ok, 0);
  // Text that is no number sets the current value again, which restores the field's text and
  // colour.
  setValue(ok ? clampedNumber(fromDisplayNumber(n)) : m_value);
}

// Steps from m_value, not from the text in the field, so a number typed but not confirmed is
// replaced.
void SimpleFader::setValueByLineEditKeyEvent(int key) {
  if (key == Qt::Key_Up)
    setValue(saturatedAdd(m_value, m_keyStep));
  else if (key == Qt::Key_Down)
    setValue(saturatedAdd(m_value, -qint64(m_keyStep)));
}

void SimpleFader::wheelEvent(QWheelEvent *event) {
  const QPoint delta = event->angleDelta();
  // Only the direction counts: an event moves the value by one wheel step however large its delta
  // is. Sideways movement is used when there is no vertical one.
  const int d = delta.y() != 0 ? delta.y() : delta.x();
  setValue(saturatedAdd(m_value, d < 0 ? -qint64(m_wheelStep) : qint64(m_wheelStep)));
  event->accept();
}

// Runs on textEdited, which setText() doesn't emit, so values shown by the program don't turn red.
void SimpleFader::changeLineEditTextColor() {
  QPalette p = ui->lineEdit->palette();
  p.setColor(QPalette::Text, QColor(255, 0, 0));
  ui->lineEdit->setPalette(p);
}

void SimpleFader::resetLineEditTextColor() {
  QPalette p = ui->lineEdit->palette();
  p.setColor(QPalette::Text, m_normalTextColor);
  ui->lineEdit->setPalette(p);
}

bool SimpleFader::isEditingFinished() const { return !ui->tracker->isPressed(); }

QString SimpleFader::valueBeforeChange() const {
  if (!m_valueAtPress.isNull() && !ui->tracker->isPressed()) {
    const QString v = m_valueAtPress;
    // Reading the text uses it up: the first change reported after the release gets the value from
    // the press, and later ones get the mixin's answer again.
    m_valueAtPress = QString();
    return v;
  }
  return EditorPartsMixin::valueBeforeChange();
}

void SimpleFader::releaseHold() { ui->tracker->endPress(); }

void SimpleFader::beginDrag() { m_valueAtPress = EditorPartsMixin::valueBeforeChange(); }

void SimpleFader::endDrag() {
  if (m_timer.isActive()) {
    // The last value of the drag is still pending: announcing it now makes
    // the drag's undo step.
    m_timer.stop();
    showValue(qint64(m_pendingValue));
  }
  // Cleared only after the pending value is announced, which may still need it as its old value.
  // If nothing was pending, this keeps a later change from picking it up.
  m_valueAtPress = QString();
  // Every value of the drag is already written into the step waiting for
  // the handle to be let go: that step is complete now.
  if (EditorWidgetBase *owner = ownerEditor.data())
    owner->finishHeldChange();
}

void SimpleFader::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

void SimpleFader::setValueFromString(const QString &text) {
  bool ok = false;
  // Stored texts are plain decimal values, so neither the display base nor the display offset
  // applies here, unlike in setValueByLineEdit().
  const qint64 n = text.toLongLong(&ok, 10);
  setValue(ok ? clampedNumber(n) : m_defaultValue);
}

void SimpleFader::setValueFromVariant(const QVariant &value) {
  const quint64 before = m_value;
  switch (int(value.type())) {
  case QMetaType::Int:
  case QMetaType::UInt:
    setValue(quint32(value.toUInt()));
    break;
  case QMetaType::QString:
    setValueFromString(value.toString());
    break;
  default:
    break;
  }
  // A variant type the switch doesn't take leaves the value alone, but it is still announced.
  if (m_value == before)
    showValue(qint64(m_value));
}

QWidget *SimpleFader::widget() const { return const_cast<SimpleFader *>(this); }
void SimpleFader::setValueTextList(const QStringList &) {}
QString SimpleFader::valueString() const { return QString::number(qulonglong(m_value)); }

void SimpleFader::setParameterAttrib(const PsParameterAttrib *attrib) {
  if (!attrib)
    return;
  // The range comes first so that the default is clamped to it, and the offset precedes setValue()
  // because setting it doesn't redraw the text. With range 0..127, center 64 and default 64, the
  // field shows 0. Both setRange() and setValue() announce.
  setRange(quint32(attrib->minimum), quint32(attrib->maximum));
  m_displayOffset = qint64(quint32(attrib->center));
  setValue(quint32(attrib->defaultValue));
  m_defaultValue = quint32(attrib->defaultValue);
}

} // namespace gui
} // namespace ted
} // namespace kiv
