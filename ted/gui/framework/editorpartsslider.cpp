#include "ted/gui/framework/editorpartsslider.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QAbstractSlider>
#include <QCursor>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

namespace kiv {
namespace ted {
namespace gui {

namespace {
// The text the container of `owner` holds under the part's key.
QString storedText(const EditorPartsMixin *part, const EditorWidgetBase *owner) {
  if (!owner || !owner->psDataContainer())
    return QString();
  return part->storedValue(owner->psDataContainer());
}

bool isHeldDown(const EditorPartsMixin *part) {
  auto *slider = qobject_cast<QAbstractSlider *>(part->widget());
  return slider && slider->isSliderDown();
}
} // namespace

bool takesHeldControlAway(const QEvent *event) {
  switch (event->type()) {
  case QEvent::Hide:
  case QEvent::WindowDeactivate:
  // A menu opens over the control and takes the release of the button.
  case QEvent::ContextMenu:
    return true;
  // Only the left button holds a control: another button pressed while it
  // is held (the right one opening the control's menu or pulling the page)
  // ends the hold, and its release goes to the menu or the page.
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
    return static_cast<const QMouseEvent *>(event)->button() != Qt::LeftButton;
  // The left button is up, yet its release never reached the control.
  case QEvent::MouseMove:
    return !(static_cast<const QMouseEvent *>(event)->buttons() & Qt::LeftButton);
  default:
    return false;
  }
}

EditorPartsSliderMixin::EditorPartsSliderMixin() = default;
EditorPartsSliderMixin::~EditorPartsSliderMixin() = default;

EditorPartsMixin *EditorPartsSliderMixin::boundSelf() const {
  return dynamic_cast<EditorPartsMixin *>(const_cast<EditorPartsSliderMixin *>(this));
}

void EditorPartsSliderMixin::recordValuesAtPress() {
  EditorPartsMixin *self = boundSelf();
  if (!self)
    return;
  const EditorWidgetBase *owner = self->ownerEditor;
  for (EditorPartsMixin *part : EditorWidgetBase::affectedParts(self)) {
    if (auto *s = dynamic_cast<EditorPartsSliderMixin *>(part))
      s->valueAtPress = storedText(part, owner);
  }
}

bool EditorPartsSliderMixin::valuesChangedSincePress() const {
  EditorPartsMixin *self = boundSelf();
  if (!self)
    return true;
  for (EditorPartsMixin *part : EditorWidgetBase::affectedParts(self)) {
    auto *s = dynamic_cast<EditorPartsSliderMixin *>(part);
    if (s && storedText(part, part->ownerEditor) != s->valueAtPress)
      return true;
  }
  return false;
}

bool EditorPartsSliderMixin::isEditingFinished() const {
  EditorPartsMixin *self = boundSelf();
  if (!self || !qobject_cast<QAbstractSlider *>(self->widget()))
    return false;
  if (!self->ownerEditor)
    return !isHeldDown(self);
  QSet<EditorPartsMixin *> parts = EditorWidgetBase::affectedParts(self);
  for (EditorPartsMixin *p : sliderParts)
    parts.insert(p);
  for (EditorPartsMixin *p : qAsConst(parts))
    if (isHeldDown(p))
      return false;
  return true;
}

QString EditorPartsSliderMixin::takeValueAtPress() {
  if (!isEditingFinished() || valueAtPress.isEmpty())
    return QString();
  const QString v = valueAtPress;
  valueAtPress = QString();
  return v;
}

void EditorPartsSliderMixin::endHeldDrag(const std::function<void(QMouseEvent *)> &release) {
  EditorPartsMixin *self = boundSelf();
  auto *slider = self ? qobject_cast<QAbstractSlider *>(self->widget()) : nullptr;
  if (!slider || !slider->isSliderDown())
    return;
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  release(&up);
  slider->setSliderDown(false);
}

// ---------------------------------------------------------------- slider

EditorPartsSlider::EditorPartsSlider(QWidget *parent) : QSlider(parent) {
  sliderParts.append(this);
  connect(this, &QSlider::valueChanged, this,
          qOverload<int>(&EditorPartsSlider::emitPsDataChangeRequired));
  connect(this, &QSlider::sliderPressed, this, &EditorPartsSlider::onSliderPressed);
  connect(this, &QSlider::sliderReleased, this, &EditorPartsSlider::onSliderReleased);
}

void EditorPartsSlider::setValueFromString(const QString &text) { setValue(text.toInt(nullptr, 10)); }

void EditorPartsSlider::setValueFromVariant(const QVariant &value) {
  setSliderValueFromVariant(this, this, value);
}

QWidget *EditorPartsSlider::widget() const { return const_cast<EditorPartsSlider *>(this); }
void EditorPartsSlider::setValueTextList(const QStringList &) {}
QString EditorPartsSlider::valueString() const { return QString::number(value()); }

void EditorPartsSlider::setParameterAttrib(const PsParameterAttrib *attrib) {
  if (!attrib)
    return;
  setMinimum(int(attrib->minimum));
  setMaximum(int(attrib->maximum));
  setValue(int(attrib->defaultValue));
  m_centerValue = int(attrib->center);
}

bool EditorPartsSlider::isEditingFinished() const {
  return EditorPartsSliderMixin::isEditingFinished();
}

QString EditorPartsSlider::valueBeforeChange() const {
  // Handing the value at press out clears it: the next undo step must not
  // take an old press as its origin.
  const QString atPress = const_cast<EditorPartsSlider *>(this)->takeValueAtPress();
  return atPress.isNull() ? EditorPartsMixin::valueBeforeChange() : atPress;
}

void EditorPartsSlider::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

void EditorPartsSlider::emitPsDataChangeRequired(int value) {
  showValueToolTip(value);
  emitPsDataChangeRequired(QString::number(value));
}

void EditorPartsSlider::onSliderPressed() {
  valueAtPress = storedText(this, ownerEditor);
  recordValuesAtPress();
}

void EditorPartsSlider::onSliderReleased() {
  if (valuesChangedSincePress())
    emitPsDataChangeRequired(value());
  // The drag's step is complete once the handle is let go.
  if (EditorWidgetBase *owner = ownerEditor.data())
    owner->finishHeldChange();
}

void EditorPartsSlider::showValueToolTip(int value) {
  if (!isVisible())
    return;
  const QPoint pointer = QCursor::pos();
  const QPoint at = rect().contains(mapFromGlobal(pointer)) ? pointer : mapToGlobal(QPoint(0, 0));
  QToolTip::showText(at, toolTipText(value));
}

void EditorPartsSlider::releaseHold() {
  // A press on the groove pages the slider again and again until its
  // release: that ends here too.
  if (repeatAction() != QAbstractSlider::SliderNoAction) {
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QSlider::mouseReleaseEvent(&up);
    setRepeatAction(QAbstractSlider::SliderNoAction);
  }
  endHeldDrag([this](QMouseEvent *up) { mouseReleaseEvent(up); });
}

bool EditorPartsSlider::event(QEvent *event) {
  if (takesHeldControlAway(event))
    releaseHold();
  return QSlider::event(event);
}

void EditorPartsSlider::mousePressEvent(QMouseEvent *event) {
  // The slider's own handling would hold the handle for another button
  // too (a middle click jumps there and drags); only the left one holds.
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  QSlider::mousePressEvent(event);
}

void EditorPartsSlider::mouseMoveEvent(QMouseEvent *event) {
  QSlider::mouseMoveEvent(event);
  showValueToolTip(value());
}

void EditorPartsSlider::wheelEvent(QWheelEvent *event) {
  setFocus(Qt::OtherFocusReason);
  const QPoint delta = event->angleDelta();
  const int d = delta.y() != 0 ? delta.y() : delta.x();
  if (d > 0)
    setValue(value() + 1);
  else if (d < 0)
    setValue(value() - 1);
  else
    QAbstractSlider::wheelEvent(event);
  event->accept();
}

} // namespace gui
} // namespace ted
} // namespace kiv
