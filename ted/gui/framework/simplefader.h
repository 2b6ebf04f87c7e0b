#pragma once
// A compact bound control for one unsigned 64-bit value: a text field that
// shows the value (minus a display offset) and takes a typed one, and a
// strip dragged sideways to change it.  A drag shows every value at once but
// announces at most one per announce interval (100 ms) and always announces
// the last one, an interval of twice that after the drag pauses.

#include "ted/gui/framework/editorpartsmixin.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace Ui {
class SimpleFader;
}

namespace kiv {
namespace ted {
namespace gui {

// The drag strip: reports horizontal movement while a button is held.
class MouseTracker : public QFrame {
  Q_OBJECT
public:
  explicit MouseTracker(QWidget *parent = nullptr);
  bool isPressed() const { return m_pressed; }
  // Ends a press as the release of the button ends it; nothing when the
  // strip is not pressed.
  void endPress();

signals:
  void tracking(int dx);
  void pressed();
  void released();

protected:
  // A press held when the strip is hidden, its window stops being the
  // active one, a menu opens or another button is pressed ends there, as a
  // release would end it.
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

private:
  int m_lastX = 0;
  bool m_pressed = false;
};

// A line edit that reports every key after handling it.
class SimpleFaderLineEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit SimpleFaderLineEdit(QWidget *parent = nullptr) : QLineEdit(parent) {}

signals:
  void keyPressed(int key);

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

class SimpleFader : public QWidget, public EditorPartsNumericMixin {
  Q_OBJECT
public:
  explicit SimpleFader(QWidget *parent = nullptr);
  ~SimpleFader() override;

  // Clamps, shows and announces (every call); returns the clamped value.
  quint64 setValue(quint64 v);
  quint64 value() const { return m_value; }
  void setMaximum(quint64 m);
  void setMinimum(quint64 m);
  void setRange(quint64 minimum, quint64 maximum);
  quint64 maximum() const { return m_maximum; }
  quint64 minimum() const { return m_minimum; }
  void setDefaultValue(quint64 v) { m_defaultValue = v; }
  // The value setValueFromString takes for a text that is no number.
  quint64 defaultValue() const { return m_defaultValue; }
  void setDisplayOffset(qint64 offset) { m_displayOffset = offset; }
  qint64 displayOffset() const { return m_displayOffset; }
  // 0 decimal, 1 upper-case hexadecimal, any other number: automatic (a
  // typed "0x" prefix reads hexadecimal); for display and typed entry.
  void setDisplayBase(int base) { m_displayBase = base; }
  void setNumberBase(int base) { setDisplayBase(base); }
  int numberBase() const { return m_displayBase; }
  void setWheelStep(int step) { m_wheelStep = step; }
  void setKeyStep(int step) { m_keyStep = step; }
  void setDragLength(qint64 pixels);
  void updatePixelsPerStep();
  int dragScale() const { return m_dragScale; }
  // Time between two announcements during a drag; the pause timer waits
  // twice as long.
  void setAnnounceInterval(int ms);
  int announceInterval() const { return m_announceInterval; }
  // The millisecond clock of the announcement rule (tests give their own).
  void setClock(std::function<qint64()> msNow);

  SimpleFaderLineEdit *lineEdit() const;
  MouseTracker *tracker() const;

  // The overridable conversions: the number the line edit shows for a value
  // (value minus the display offset), the value of a typed number (plus the
  // offset), and showing a value (resets the text colour and emits both
  // valueChanged signals, the text one becoming psDataChangeRequired).
  virtual qint64 toDisplayNumber(qint64 value) const;
  virtual qint64 fromDisplayNumber(qint64 number) const;
  virtual void showValue(qint64 value);

  void setValueFromString(const QString &text) override;
  void setValueFromVariant(const QVariant &value) override;
  QWidget *widget() const override;
  void setValueTextList(const QStringList &names) override;
  QString valueString() const override;
  void setParameterAttrib(const PsParameterAttrib *attrib) override;
  // A drag on the tracker is one gesture: every announced value is written
  // at once, but the undo step is made at the release, with the value the
  // item held at the press as its old value.
  bool isEditingFinished() const override;
  QString valueBeforeChange() const override;
  // A drag held on the strip ends as the release ends it.  (A number typed
  // into the field is taken by Return only, also when the field is left:
  // its red text tells that it is not the value.)
  void releaseHold() override;

signals:
  void valueChanged(qint64 value);
  void valueChanged(const QString &value);
  void psDataChangeRequired(QString value);

public slots:
  void setValueByDrag(int pixels);
  void setValueByLineEdit();
  void setValueByLineEditKeyEvent(int key);
  void changeLineEditTextColor();
  void resetLineEditTextColor();
  void timerSlot();
  void emitPsDataChangeRequired(const QString &text);
  void beginDrag();
  void endDrag();

protected:
  qint64 rangeMinimum() const override { return qint64(quint32(m_minimum)); }
  qint64 rangeMaximum() const override { return qint64(quint32(m_maximum)); }
  void wheelEvent(QWheelEvent *event) override;

private:
  quint64 clamped(quint64 v) const;
  // A signed number (typed, or read from a value text) in the range.
  quint64 clampedNumber(qint64 v) const;
  void showText(quint64 v);
  static quint64 saturatedAdd(quint64 v, qint64 step);

  Ui::SimpleFader *ui;
  mutable QString m_valueAtPress; // stored text at the press of a drag
  quint64 m_maximum = 100;
  quint64 m_minimum = 0;
  quint64 m_value = 0;
  quint64 m_defaultValue = 0;
  qint64 m_displayOffset = 0;
  int m_dragScale = 1;
  int m_announceInterval = 100;
  int m_wheelStep = 1;
  int m_keyStep = 1;
  int m_displayBase = 0;
  qint64 m_dragLength = 256;
  QElapsedTimer m_elapsed;
  std::function<qint64()> m_now;
  qint64 m_lastAnnounce = 0;
  QTimer m_timer;
  quint64 m_pendingValue = 0;
  QColor m_normalTextColor;
};

} // namespace gui
} // namespace ted
} // namespace kiv
