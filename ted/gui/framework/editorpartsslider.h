#pragma once
// The press/release undo protocol of sliders and dials: every value of a drag
// is written at once, yet the whole drag becomes one undo step whose old
// value is the value at the press.  EditorPartsSliderMixin records the stored
// values at the press and tells the editor when the gesture is over;
// EditorPartsSlider is the bound QSlider built on it.

#include "ted/gui/framework/editorpartsmixin.h"

#include <QList>
#include <QSlider>

#include <functional>

class QEvent;
class QMouseEvent;

namespace kiv {
namespace ted {
namespace gui {

// Whether the event takes a held control out of the user's hand: the
// control hidden (its window closed or hidden, its page put away), its
// window no longer the active one (another window or program took the
// keyboard and the pointer), a menu opened over it, another button than
// the left one pressed on it, or the pointer moved with the left button
// up.  No release of the left button reaches the control after these, so
// the control ends its drag there as the release would: the drag so far
// becomes its step.
bool takesHeldControlAway(const QEvent *event);

class EditorPartsSliderMixin {
public:
  EditorPartsSliderMixin();
  virtual ~EditorPartsSliderMixin();

  // valueAtPress of every affected slider-type part := its stored text.
  void recordValuesAtPress();
  // Whether some affected slider-type part's stored text differs from its
  // value at press.
  bool valuesChangedSincePress() const;
  // False while this control's handle, or that of any affected part or of
  // sliderParts, is held down.
  bool isEditingFinished() const;
  // Hands out valueAtPress once (when editing is finished and it is set);
  // otherwise a null text.
  QString takeValueAtPress();
  // Ends the drag of a held handle as the release of the mouse button does:
  // `release` is the widget's own handling of a left-button release; the
  // handle is up afterwards in any case (one held without the mouse).
  // Nothing happens while the handle is not held.
  void endHeldDrag(const std::function<void(QMouseEvent *)> &release);

  QString valueAtPress;
  QList<EditorPartsMixin *> sliderParts;

protected:
  // The bound control this object also is (set by the derived constructor).
  EditorPartsMixin *boundSelf() const;
};

class EditorPartsSlider : public QSlider,
                          public EditorPartsNumericMixin,
                          public EditorPartsSliderMixin {
  Q_OBJECT
public:
  explicit EditorPartsSlider(QWidget *parent = nullptr);

  void setValueFromString(const QString &text) override;
  void setValueFromVariant(const QVariant &value) override;
  QWidget *widget() const override;
  void setValueTextList(const QStringList &names) override;
  QString valueString() const override;
  void setParameterAttrib(const PsParameterAttrib *attrib) override;
  bool isEditingFinished() const override;
  QString valueBeforeChange() const override;
  void releaseHold() override;

  int centerValue() const { return m_centerValue; }
  // The text the value tool tip shows: value - centre.
  QString toolTipText(int value) const { return QString::number(value - m_centerValue); }

signals:
  void psDataChangeRequired(QString value);

public slots:
  void emitPsDataChangeRequired(const QString &text);
  void emitPsDataChangeRequired(int value);
  void onSliderPressed();
  void onSliderReleased();

protected:
  qint64 rangeMinimum() const override { return minimum(); }
  qint64 rangeMaximum() const override { return maximum(); }
  void showValueToolTip(int value);
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

private:
  int m_centerValue = 0;
};

} // namespace gui
} // namespace ted
} // namespace kiv
