#pragma once
// The switches of widgets/switchbuttons.h bound to one on/off parameter.

#include "ted/gui/framework/editorpartsmixin.h"
#include "widgets/switchbuttons.h"

namespace kiv {
namespace ted {
namespace gui {

// Two tool buttons showing the item's two value texts.  It sets no value
// from a variant of its own: a concrete switch answers setValueFromVariant.
class EditorPartsSwitchButton : public kiv::StandardGuiSwitchButton, public EditorPartsMixin {
  Q_OBJECT
public:
  explicit EditorPartsSwitchButton(QWidget *parent = nullptr);

  void setValueFromString(const QString &text) override;
  QWidget *widget() const override;
  // Side 1 := entry 0, side 2 := entry 1 (missing entries give empty texts).
  void setValueTextList(const QStringList &names) override;
  QString valueString() const override;
  void setParameterAttrib(const PsParameterAttrib *attrib) override;
  int valueDistance(const QString &from, const QString &to) const override;
  QString steppedValue(const QString &value, int steps) const override;

  // 0 for the side-1 text, 1 for the side-2 text, 0 for anything else.
  int stateOfText(const QString &text) const;

signals:
  void psDataChangeRequired(QString value);

public slots:
  void emitPsDataChangeRequired(const QString &text);
  void emitPsDataChangeRequired(int state);

protected:
  QString m_side1Text;
  QString m_side2Text;
};

// The dark button with a lamp that the developer screens place in numbers.
class EditorPartsIlluminatedSwitchButton : public kiv::IlluminatedSwitchButton,
                                           public EditorPartsMixin {
  Q_OBJECT
public:
  explicit EditorPartsIlluminatedSwitchButton(QWidget *parent = nullptr);

  // Stores the state and repaints; the look is painted, not styled.
  void setState(bool on) override;

  // Whether the button's text is painted right of the lamp (off by default:
  // most screens caption their switches with a label of their own).  The
  // lamp is then at most one text line high, the text wraps at its spaces,
  // and the size hints leave room for the lamp and the whole text.
  void setTextShown(bool shown);
  bool isTextShown() const { return m_textShown; }
  // The lamp's square, and where the text is painted: right of the lamp.
  QRect lampRect() const;
  QRect textRect() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  void setValueFromString(const QString &text) override;
  void setValueFromVariant(const QVariant &value) override;
  QWidget *widget() const override;
  void setValueTextList(const QStringList &names) override;
  QString valueString() const override;
  void setParameterAttrib(const PsParameterAttrib *attrib) override;
  int valueDistance(const QString &from, const QString &to) const override;
  QString steppedValue(const QString &value, int steps) const override;

  // True for the on text, false for the off text, else false only for the
  // words that read as "off" in any letter case.
  bool stateOfText(const QString &text) const;

signals:
  void psDataChangeRequired(QString value);

public slots:
  void emitPsDataChangeRequired(const QString &text);
  void emitPsDataChangeRequired(bool on);

protected:
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  QString m_offText = QStringLiteral("0");
  QString m_onText = QStringLiteral("1");
  bool m_textShown = false;
};

} // namespace gui
} // namespace ted
} // namespace kiv
