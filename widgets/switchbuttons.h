#pragma once
// General-purpose switch controls of namespace kiv.  They know nothing of
// parameters; the bound switches and the sync button are built on them.

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace Ui {
class StandardGuiSwitchButton;
}

namespace kiv {

// A two-state switch drawn as one of two pictures; a press on one half of it
// chooses that side (left/right when horizontal, upper = side 2 when
// vertical).
class SwitchButton : public QWidget {
  Q_OBJECT
public:
  explicit SwitchButton(QWidget *parent = nullptr);

  // Emits side1Pushed/side2Pushed and stateChanged only when the state changes.
  void setState(int state);
  int state() const { return m_state; }
  void setOrientation(int orientation) { m_orientation = orientation; }
  int orientation() const { return m_orientation; }
  void setPictures(const QPixmap &side1, const QPixmap &side2);

signals:
  void side1Pushed();
  void side2Pushed();
  void stateChanged(int state);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  int m_orientation = Qt::Horizontal;
  QPixmap m_side1;
  QPixmap m_side2;
  int m_state = 0;
};

// A two-state switch made of two checkable tool buttons: `upper` is side 1,
// `under` (vertical) or `right` (horizontal) is side 2.
class StandardGuiSwitchButton : public QWidget {
  Q_OBJECT
public:
  explicit StandardGuiSwitchButton(QWidget *parent = nullptr);
  ~StandardGuiSwitchButton() override;

  void setOrientation(int orientation);
  int orientation() const { return m_orientation; }
  // Clicks the button of that state (0 or 1); other values do nothing.
  void setState(int state);
  int state() const { return m_state; }
  void setTexts(const QString &first, const QString &second);
  void setReversed(bool reversed);

  QToolButton *upperButton() const;
  QToolButton *rightButton() const;
  QToolButton *underButton() const;

public slots:
  // state := 0 when `upper` is checked, else 1; announced every time.
  void setStateByButton();

signals:
  void side1Pushed();
  void side2Pushed();
  void stateChanged(int state);

private:
  Ui::StandardGuiSwitchButton *ui;
  int m_orientation = Qt::Vertical;
  int m_state = 0;
};

// A tool button with a lamp state that a press toggles.  Its look follows
// the state through two palettes (palette mode) or a style sheet
// (style-sheet mode, the default).  It shows its unlit look while the state
// equals the inverted flag and its lit look otherwise.
class IlluminatedSwitchButton : public QToolButton {
  Q_OBJECT
public:
  explicit IlluminatedSwitchButton(QWidget *parent = nullptr);

  // Stores the state, applies the look and emits both stateChanged signals,
  // every time, changed or not.
  virtual void setState(bool on);
  bool state() const { return m_state; }
  bool isOff() const { return !m_state; }
  bool isInverted() const { return m_inverted; }
  void setInverted(bool inverted) { m_inverted = inverted; }

  void setLitColor(const QColor &colour);
  void setUnlitColor(const QColor &colour);
  void setUseStyleSheet(bool on);
  bool usesStyleSheet() const { return m_useStyleSheet; }

  const QPalette &litPalette() const { return m_litPalette; }
  const QPalette &unlitPalette() const { return m_unlitPalette; }
  QString litColorText() const { return m_litColorText; }
  QString unlitColorText() const { return m_unlitColorText; }

  // The style sheet of the unlit look in style-sheet mode.
  static QString unlitStyleSheet();

public slots:
  void toggle();

signals:
  void stateChanged(bool on);
  void stateChanged(QWidget *button, bool previous);

protected:
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

  bool m_state = false; // derived switches that paint their own look store it

private:
  bool m_inverted = false;
  QPalette m_unlitPalette;
  QPalette m_litPalette;
  bool m_useStyleSheet = true;
  QString m_unlitColorText;
  QString m_litColorText;
};

} // namespace kiv
