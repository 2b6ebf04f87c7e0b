#pragma once
// Bound line edits for names stored as array items: one element per
// character, each holding the character's code.  The line edit spans the
// whole item (elements 0 .. maxLength-1) whatever its "PSINDEX" says, and
// reports a finished edit as a run of single-element reports of which only
// the last is an undo target.

#include "ted/gui/framework/editorpartsmixin.h"

#include <QLineEdit>

namespace kiv {
namespace ted {
namespace gui {

class EditorPartsLineEdit : public QLineEdit, public EditorPartsMixin {
  Q_OBJECT
public:
  explicit EditorPartsLineEdit(QWidget *parent = nullptr);

  void setValueFromString(const QString &text) override;
  void setValueFromVariant(const QVariant &value) override;
  QWidget *widget() const override;
  void setValueTextList(const QStringList &names) override;
  QString valueString() const override;
  void setParameterAttrib(const PsParameterAttrib *attrib) override;
  int valueDistance(const QString &from, const QString &to) const override;
  QString steppedValue(const QString &value, int steps) const override;
  bool hasDefaultAction() const override;
  QString valueFromPsData(PsDataContainer *container) const override;
  void setValueToPsData(PsDataContainer *container, const QString &text) override;
  QString valueBeforeChange() const override;
  bool isUndoTarget() const override;
  // Text typed and not yet taken becomes the value, as leaving the field
  // makes it.
  void finishTyping() override;

  // The text as stored: trimmed and cut to maxLength characters.
  virtual QString normalizedText(const QString &text) const;

  // Shows the text and reports it as an edit.
  void setTextAndReport(const QString &text);
  int maxLength() const { return m_maxLength; }

  // The element text of a stored element: low 8 bits of its number (a text
  // that is no number gives NUL).
  static QChar characterOfElement(const QString &elementText);
  // The code stored for a character (0 above 255).
  static int codeOfCharacter(QChar c);

signals:
  void psDataChangeRequired(QString value);

public slots:
  void emitPsDataChangeRequired(const QString &text);
  void emitPsDataChangeRequired();
  void onTextEdited(const QString &text);
  void onEditingFinished();

protected:
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

  QString paddedText(const QString &text) const;

  int m_maxLength = 1;
  bool m_edited = false;
  bool m_undoTarget = false;
  QString m_valueBefore;
};

// The variant for data names: printable ASCII only.
class DataNameLineEdit : public EditorPartsLineEdit {
  Q_OBJECT
public:
  explicit DataNameLineEdit(QWidget *parent = nullptr);
  QString normalizedText(const QString &text) const override;
};

} // namespace gui
} // namespace ted
} // namespace kiv
