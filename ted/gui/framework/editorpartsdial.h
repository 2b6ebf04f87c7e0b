#pragma once
// Bound dials: a knob turned by vertical drags and the wheel.
//   EditorPartsDial   paints a wedge from the item's centre to the value.
//   EditorPartsDial2  also writes the value (minus the centre) on the knob,
//                     offers a pop-up input box (a child placed on the dial
//                     while the box is enabled) and makes a whole drag one
//                     undo step (the slider's press/release protocol).
//   MasterTuneDial    shows the master tuning in hertz with one decimal.

#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "widgets/updowndial.h"

class QTimer;

namespace kiv {
namespace ted {
namespace gui {

class SimpleFaderLineEdit;

class EditorPartsDial : public kiv::UpDownDial, public EditorPartsNumericMixin {
  Q_OBJECT
public:
  explicit EditorPartsDial(QWidget *parent = nullptr);

  int centerValue() const { return m_centerValue; }
  void setCenterValue(int v) { m_centerValue = v; }
  int defaultValue() const { return m_defaultValue; }
  void setDefaultValue(int v) { m_defaultValue = v; }
  int stepCount() const { return m_stepCount; }
  // Sensitivity := (maximum - minimum) / steps units per pixel (0 for an
  // empty range or no steps).
  void setStepCount(int steps);
  void reapplyStepCount() { setStepCount(m_stepCount); }

  // Angles of the painted face in whole degrees (0 .. -300); an empty range
  // puts everything at the start instead of dividing by zero.
  int valueAngle() const;
  int centerAngle() const;

  void setValueFromString(const QString &text) override;
  void setValueFromVariant(const QVariant &value) override;
  QWidget *widget() const override;
  void setValueTextList(const QStringList &names) override;
  QString valueString() const override;
  void setParameterAttrib(const PsParameterAttrib *attrib) override;

signals:
  void psDataChangeRequired(QString value);

public slots:
  void emitPsDataChangeRequired(const QString &text);
  void emitPsDataChangeRequired(int value);

protected:
  qint64 rangeMinimum() const override { return minimum(); }
  qint64 rangeMaximum() const override { return maximum(); }
  void wheelEvent(QWheelEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void paintFace(QPainter &painter);
  int angleOf(int v) const;

private:
  int m_centerValue = 0;
  int m_defaultValue = 0;
  int m_stepCount = 256;
};

class EditorPartsDial2 : public EditorPartsDial, public EditorPartsSliderMixin {
  Q_OBJECT
public:
  explicit EditorPartsDial2(QWidget *parent = nullptr);
  ~EditorPartsDial2() override;

  void setParameterAttrib(const PsParameterAttrib *attrib) override;
  void setInputBoxEnabled(bool enabled) override;
  void setupContextMenu() override;
  bool isEditingFinished() const override;
  QString valueBeforeChange() const override;
  // A number typed into the input box and not yet taken becomes the value,
  // as leaving the box makes it.
  void finishTyping() override;
  void releaseHold() override;

  virtual void setInputBoxText(const QString &text);
  // The text on the knob and in the box for a value.
  virtual QString valueText(int v) const;
  // The font the knob's text is drawn in: `base`, made smaller when the
  // text would be wider than `width` (the knob's cap), down to 5 points.
  static QFont fittedFont(const QFont &base, const QString &text, int width);

  // The box in use (the one on the dial while the input box is enabled).
  SimpleFaderLineEdit *inputBox() const { return m_inputBox; }
  QTimer *hideTimer() const { return m_hideTimer; }

public slots:
  void performSliderPress();
  void performSliderRelease();
  virtual void onDialValueChanged(int value);
  virtual void onLineEditEditingFinished();
  void hideLineEdit();
  void onLineEditKeyPressed(int key);
  void showLineEdit();
  void onSliderPressed();
  void onSliderReleased();

protected:
  // Wires an input box to the dial: without parent the dial's own pop-up
  // window, else a child sitting on the dial.  Wiring sends the box events
  // that pass through the dial's filter, which compares with the box in
  // use, so a box is wired only once the dial holds it.
  void wireInputBox(SimpleFaderLineEdit *box);
  bool eventFilter(QObject *watched, QEvent *event) override;
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

  // The box in use: the pop-up, or the box on the dial while the input box
  // is enabled.
  SimpleFaderLineEdit *m_inputBox;
  QTimer *m_hideTimer;
  bool m_inputBoxEnabled = false;
  SimpleFaderLineEdit *m_popupBox;          // owned, a window of its own
  SimpleFaderLineEdit *m_dialBox = nullptr; // child of the dial, made when first enabled
};

class MasterTuneDial : public EditorPartsDial2 {
  Q_OBJECT
public:
  explicit MasterTuneDial(QWidget *parent = nullptr);

  int frequencyOffset() const { return m_frequencyOffset; }
  void setInputBoxText(const QString &text) override;
  // "%1.%2" of (v - offset) / 10 and its remainder: 512 -> "440.0".
  QString valueText(int v) const override;

public slots:
  void onLineEditEditingFinished() override;

private:
  int m_frequencyOffset;
};

} // namespace gui
} // namespace ted
} // namespace kiv
