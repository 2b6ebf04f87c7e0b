#pragma once
// General-purpose switch controls of namespace kiv.  They know nothing of
// parameters; the bound switches and the sync button are built on them.

#include <QColor>
#include <QPalette>
#include <QString>
#include <QToolButton>

namespace kiv {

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

private:
  bool m_state = false;
  bool m_inverted = false;
  QPalette m_unlitPalette;
  QPalette m_litPalette;
  bool m_useStyleSheet = true;
  QString m_unlitColorText;
  QString m_litColorText;
};

} // namespace kiv
