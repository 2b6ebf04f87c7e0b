#include "ted/gui/framework/editorpartsdial.h"

#include "lb/source/gui/fusionstyle.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/simplefader.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace kiv {
namespace ted {
namespace gui {

namespace {
struct DialColours {
  QColor upper, lower, cap, capFocus;
};
const DialColours &dialColours(bool enabled) {
  static const DialColours on{QColor(51, 255, 0), QColor(237, 0, 126), QColor(32, 32, 48),
                              QColor(0, 0, 102)};
  static const DialColours off{QColor(Qt::darkCyan), QColor(Qt::darkMagenta),
                               QColor(204, 204, 204), QColor(Qt::darkYellow)};
  return enabled ? on : off;
}

constexpr int HideDelayMs = 500;
} // namespace

// ------------------------------------------------------------------ dial

EditorPartsDial::EditorPartsDial(QWidget *parent) : kiv::UpDownDial(parent) {
  if (QStyle *fusion = kiv::lorb::gui::sharedFusionStyle())
    setStyle(fusion);
  connect(this, &QDial::valueChanged, this,
          qOverload<int>(&EditorPartsDial::emitPsDataChangeRequired));
  setFocusPolicy(Qt::StrongFocus);
  setStepCount(m_stepCount);
}

void EditorPartsDial::setStepCount(int steps) {
  m_stepCount = steps;
  setSensitivity(unitsPerLength(minimum(), maximum(), steps));
}

void EditorPartsDial::emitPsDataChangeRequired(int value) {
  emitPsDataChangeRequired(QString::number(value));
}

void EditorPartsDial::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

void EditorPartsDial::setValueFromString(const QString &text) {
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  setValue(ok ? v : m_defaultValue);
}

void EditorPartsDial::setValueFromVariant(const QVariant &value) {
  setSliderValueFromVariant(this, this, value);
}

QWidget *EditorPartsDial::widget() const { return const_cast<EditorPartsDial *>(this); }
void EditorPartsDial::setValueTextList(const QStringList &) {}
QString EditorPartsDial::valueString() const { return QString::number(value()); }

void EditorPartsDial::setParameterAttrib(const PsParameterAttrib *attrib) {
  if (!attrib)
    return;
  setMinimum(int(attrib->minimum));
  setMaximum(int(attrib->maximum));
  setValue(int(attrib->defaultValue));
  m_centerValue = int(attrib->center);
  m_defaultValue = int(attrib->defaultValue);
  reapplyStepCount();
}

int EditorPartsDial::angleOf(int v) const {
  // (v - min) * -300 / (max - min), truncated; an empty range gives 0.
  const qint64 span = qint64(maximum()) - minimum();
  if (span <= 0)
    return 0;
  return int((qint64(v) - minimum()) * -300 / span);
}

int EditorPartsDial::valueAngle() const { return angleOf(value()); }
int EditorPartsDial::centerAngle() const { return angleOf(m_centerValue); }

void EditorPartsDial::wheelEvent(QWheelEvent *event) {
  setFocus(Qt::OtherFocusReason);
  kiv::UpDownDial::wheelEvent(event);
}

void EditorPartsDial::focusInEvent(QFocusEvent *event) {
  kiv::UpDownDial::focusInEvent(event);
  update();
}

void EditorPartsDial::focusOutEvent(QFocusEvent *event) {
  kiv::UpDownDial::focusOutEvent(event);
  update();
}

void EditorPartsDial::paintFace(QPainter &painter) {
  const DialColours &c = dialColours(isEnabled());
  const int w = width();
  const int h = height();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QBrush(QColor(102, 102, 102)), 0, Qt::SolidLine, Qt::SquareCap,
                      Qt::BevelJoin));
  const int va = valueAngle();
  const int ca = centerAngle();
  QPainterPath wedge;
  // The centre of the maximum size is the widget's centre for the fixed-size
  // dials of the forms; a dial that can grow uses its own centre.
  const QSize m = maximumSize();
  const QPointF centre = (m.width() < QWIDGETSIZE_MAX && m.height() < QWIDGETSIZE_MAX)
                             ? QPointF(m.width() / 2.0, m.height() / 2.0)
                             : QPointF(w / 2.0, h / 2.0);
  wedge.moveTo(centre);
  wedge.arcTo(QRectF(2, 2, w - 4, h - 4), -120 + ca, va - ca);
  wedge.closeSubpath();
  painter.setBrush(value() >= m_centerValue ? c.upper : c.lower);
  painter.drawPath(wedge);
  painter.setBrush(hasFocus() ? c.capFocus : c.cap);
  painter.drawEllipse(QRectF(5, 5, w - 10, h - 10));
}

void EditorPartsDial::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paintFace(painter);
}

// ------------------------------------------------- dial with input box

EditorPartsDial2::EditorPartsDial2(QWidget *parent)
    : EditorPartsDial(parent), m_inputBox(new SimpleFaderLineEdit), m_hideTimer(new QTimer(this)),
      m_popupBox(m_inputBox) {
  wireInputBox(m_popupBox);
  sliderParts.append(this);
  connect(this, &QDial::valueChanged, this, &EditorPartsDial2::onDialValueChanged);
  connect(this, &QDial::sliderPressed, this, &EditorPartsDial2::onSliderPressed);
  connect(this, &QDial::sliderReleased, this, &EditorPartsDial2::onSliderReleased);
  connect(m_hideTimer, &QTimer::timeout, this, &EditorPartsDial2::hideLineEdit);
  m_hideTimer->setInterval(HideDelayMs);
  onDialValueChanged(value());
}

EditorPartsDial2::~EditorPartsDial2() { delete m_popupBox; }

void EditorPartsDial2::wireInputBox(SimpleFaderLineEdit *box) {
  connect(box, &SimpleFaderLineEdit::keyPressed, this, &EditorPartsDial2::onLineEditKeyPressed);
  connect(box, &QLineEdit::editingFinished, this, &EditorPartsDial2::onLineEditEditingFinished);
  if (!box->parentWidget())
    box->setWindowFlags(Qt::Popup);
  box->installEventFilter(this);
  box->hide();
}

QString EditorPartsDial2::valueText(int v) const { return QString::number(v - centerValue()); }

void EditorPartsDial2::setParameterAttrib(const PsParameterAttrib *attrib) {
  EditorPartsDial::setParameterAttrib(attrib);
  // The default may equal the value shown before, so no value change
  // refreshes the box; the new centre changes its text all the same.
  onDialValueChanged(value());
}

void EditorPartsDial2::setInputBoxText(const QString &text) { m_inputBox->setText(text); }

void EditorPartsDial2::onDialValueChanged(int value) { setInputBoxText(QString::number(value - centerValue())); }

void EditorPartsDial2::showLineEdit() {
  m_inputBox->resize(width(), m_inputBox->sizeHint().height());
  const QPoint middle((width() - m_inputBox->width()) / 2, (height() - m_inputBox->height()) / 2);
  onDialValueChanged(value());
  if (m_inputBox->isWindow()) {
    m_inputBox->move(mapToGlobal(middle));
    m_inputBox->setVisible(isVisible());
  } else {
    // On the dial it is shown whenever the dial is.
    m_inputBox->move(middle);
    m_inputBox->show();
  }
}

void EditorPartsDial2::hideLineEdit() {
  if (!m_inputBoxEnabled)
    m_inputBox->hide();
}

void EditorPartsDial2::setInputBoxEnabled(bool enabled) {
  m_inputBoxEnabled = enabled;
  // Enabled, the box stays shown on every dial of the screen at once, so it
  // sits on its dial as a child: it moves and hides with the dial (a
  // scrolled screen, a hidden page) and takes no input from the rest of
  // the window, as a pop-up window would.  Otherwise it is the dial's own
  // pop-up again.  (The pop-up is kept rather than turned into a child:
  // its window would be made anew, and destroying a pop-up's window takes
  // the activation from the dial's window on some platforms.)
  if (enabled && !m_dialBox) {
    m_dialBox = new SimpleFaderLineEdit(this);
    wireInputBox(m_dialBox);
  }
  SimpleFaderLineEdit *box = enabled ? m_dialBox : m_popupBox;
  if (box != m_inputBox) {
    // The box in use is hidden first, so a number being typed is applied
    // as it loses the focus.
    m_inputBox->hide();
    m_inputBox = box;
    onDialValueChanged(value());
  }
  if (enabled)
    showLineEdit();
  else
    m_inputBox->hide();
}

void EditorPartsDial2::setupContextMenu() {
  QAction *show = contextMenu.addAction(QStringLiteral("Show Input Box"));
  connect(show, &QAction::triggered, this, &EditorPartsDial2::showLineEdit);
}

void EditorPartsDial2::onLineEditKeyPressed(int key) {
  switch (key) {
  case Qt::Key_Escape:
  case Qt::Key_Return:
    m_inputBox->setText(QString());
    m_inputBox->clearFocus();
    // A box that stays shown covers the number on the knob: it shows the
    // value again once the editing has ended.
    if (m_inputBoxEnabled)
      onDialValueChanged(value());
    break;
  case Qt::Key_Up:
    if (value() < maximum())
      setValue(value() + 1);
    break;
  case Qt::Key_Down:
    if (value() > minimum())
      setValue(value() - 1);
    break;
  default:
    break;
  }
}

void EditorPartsDial2::onLineEditEditingFinished() {
  bool ok = false;
  const qint64 n = m_inputBox->text().toLongLong(&ok, 10);
  // Summed wide and clamped, so a typed number far off the range is its
  // nearer end and cannot overflow into the other one.
  const qint64 far = qint64(1) << 40;
  if (ok)
    setValue(int(qBound<qint64>(minimum(), qBound(-far, n, far) + centerValue(), maximum())));
  hideLineEdit();
}

void EditorPartsDial2::onSliderPressed() {
  valueAtPress = ownerEditor && ownerEditor->psDataContainer()
                     ? storedValue(ownerEditor->psDataContainer())
                     : QString();
  recordValuesAtPress();
}

void EditorPartsDial2::onSliderReleased() {
  if (valuesChangedSincePress())
    emit valueChanged(value());
  // The drag's step is complete once the handle is let go.
  if (EditorWidgetBase *owner = ownerEditor.data())
    owner->finishHeldChange();
}

// setSliderDown announces a change of the handle state itself, which runs
// the handler through its connection; the handler is called directly only
// when the state does not change, so a release is reported once, not twice.
void EditorPartsDial2::performSliderPress() {
  if (isSliderDown())
    onSliderPressed();
  else
    setSliderDown(true);
}

void EditorPartsDial2::performSliderRelease() {
  if (!isSliderDown())
    onSliderReleased();
  else
    setSliderDown(false);
}

bool EditorPartsDial2::isEditingFinished() const {
  return EditorPartsSliderMixin::isEditingFinished();
}

QString EditorPartsDial2::valueBeforeChange() const {
  const QString atPress = const_cast<EditorPartsDial2 *>(this)->takeValueAtPress();
  return atPress.isNull() ? EditorPartsMixin::valueBeforeChange() : atPress;
}

bool EditorPartsDial2::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_inputBox && event->type() == QEvent::MouseButtonPress) {
    auto *me = static_cast<QMouseEvent *>(event);
    if (!m_inputBox->rect().contains(me->pos())) {
      hideLineEdit();
      return true;
    }
  }
  return EditorPartsDial::eventFilter(watched, event);
}

void EditorPartsDial2::finishTyping() {
  if (!m_inputBox->isVisible() || !m_inputBox->isModified())
    return;
  m_inputBox->setModified(false);
  onLineEditEditingFinished();
}

void EditorPartsDial2::releaseHold() {
  endHeldDrag([this](QMouseEvent *up) { mouseReleaseEvent(up); });
}

bool EditorPartsDial2::event(QEvent *event) {
  if (takesHeldControlAway(event))
    releaseHold();
  return EditorPartsDial::event(event);
}

void EditorPartsDial2::mousePressEvent(QMouseEvent *event) {
  EditorPartsDial::mousePressEvent(event);
  m_hideTimer->stop();
}

void EditorPartsDial2::mouseReleaseEvent(QMouseEvent *event) {
  EditorPartsDial::mouseReleaseEvent(event);
  if (event->button() == Qt::RightButton)
    m_inputBox->setFocus(Qt::OtherFocusReason);
  else
    hideLineEdit();
}

void EditorPartsDial2::wheelEvent(QWheelEvent *event) {
  EditorPartsDial::wheelEvent(event);
  m_hideTimer->start();
}

void EditorPartsDial2::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return)
    showLineEdit();
  else
    EditorPartsDial::keyPressEvent(event);
}

QFont EditorPartsDial2::fittedFont(const QFont &base, const QString &text, int width) {
  const int advance = QFontMetrics(base).horizontalAdvance(text);
  if (advance <= width || advance <= 0 || width <= 0)
    return base;
  QFont font = base;
  const double scale = double(width) / advance;
  if (base.pointSizeF() > 0)
    font.setPointSizeF(qMax(5.0, base.pointSizeF() * scale));
  else
    font.setPixelSize(qMax(7, int(base.pixelSize() * scale)));
  // Rounding of the glyph widths may leave it a little wide: step down.
  while (QFontMetrics(font).horizontalAdvance(text) > width && font.pointSizeF() > 5.0)
    font.setPointSizeF(qMax(5.0, font.pointSizeF() - 0.5));
  return font;
}

void EditorPartsDial2::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  paintFace(painter);
  painter.setPen(Qt::white);
  // The value stays on the cap (inset 5 pixels each side) however long it is
  // ("441.4" on a 35-pixel knob).
  const QString text = valueText(value());
  painter.setFont(fittedFont(font(), text, width() - 12));
  painter.drawText(QRect(0, 0, width(), height()), Qt::AlignCenter, text);
}

// ------------------------------------------------------ master tuning

namespace {
int tuneFrequencyOffset() {
  namespace PS = kiv::lorb::sysex::PS;
  constexpr uint SpecSettingTune = 3;
  return int(PsGetParameterAttrib(PS::SPEC, SpecSettingTune).center) - 4400;
}
} // namespace

MasterTuneDial::MasterTuneDial(QWidget *parent)
    : EditorPartsDial2(parent), m_frequencyOffset(tuneFrequencyOffset()) {
  onDialValueChanged(value());
}

QString MasterTuneDial::valueText(int v) const {
  const int a = v - m_frequencyOffset;
  return QStringLiteral("%1.%2").arg(a / 10).arg(a % 10);
}

void MasterTuneDial::setInputBoxText(const QString &) { m_inputBox->setText(valueText(value())); }

void MasterTuneDial::onLineEditEditingFinished() {
  bool ok = false;
  const double x = m_inputBox->text().toDouble(&ok);
  if (ok && std::isfinite(x)) {
    const double raw = std::round(x * 10.0) + m_frequencyOffset;
    setValue(int(qBound(-2147483648.0, raw, 2147483647.0)));
  }
  hideLineEdit();
}

} // namespace gui
} // namespace ted
} // namespace kiv
