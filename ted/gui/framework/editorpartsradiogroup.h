#pragma once
// Bound radio group (the buttons are the item's value names) and the hidden
// part, which holds one value text that the program sets and reports.

#include "ted/gui/framework/editorpartsmixin.h"
#include "widgets/radiogroup.h"

namespace kiv {
namespace ted {
namespace gui {

class EditorPartsRadioGroup : public kiv::RadioGroup, public EditorPartsMixin {
  Q_OBJECT
public:
  explicit EditorPartsRadioGroup(QWidget *parent = nullptr);

  void setValueFromString(const QString &text) override;
  void setValueFromVariant(const QVariant &value) override;
  QWidget *widget() const override;
  void setValueTextList(const QStringList &names) override;
  QString valueString() const override;
  void setParameterAttrib(const PsParameterAttrib *attrib) override;
  int valueDistance(const QString &from, const QString &to) const override;
  QString steppedValue(const QString &value, int steps) const override;

signals:
  void psDataChangeRequired(QString value);

public slots:
  void emitPsDataChangeRequired(const QString &text);
};

// A part without visible content.  setData stores and reports a value like a
// user change; setValueFromString only stores it.  Concrete hidden parts
// answer setValueFromVariant, valueDistance and steppedValue.
class EditorPartsHidden : public QWidget, public EditorPartsMixin {
  Q_OBJECT
public:
  explicit EditorPartsHidden(QWidget *parent = nullptr);

  void setValueFromString(const QString &text) override;
  QWidget *widget() const override;
  void setValueTextList(const QStringList &names) override;
  QString valueString() const override;
  void setParameterAttrib(const PsParameterAttrib *attrib) override;

signals:
  void psDataChangeRequired(QString value);

public slots:
  void setData(const QString &s);
  void emitPsDataChangeRequired(const QString &text);

protected:
  QString m_data;
};

// The hidden part of a value without a scale: set from a string variant,
// never moved by relative synchronisation.
class EditorPartsHiddenText : public EditorPartsHidden {
  Q_OBJECT
public:
  using EditorPartsHidden::EditorPartsHidden;
  void setValueFromVariant(const QVariant &value) override;
  int valueDistance(const QString &from, const QString &to) const override;
  QString steppedValue(const QString &value, int steps) const override;
};

} // namespace gui
} // namespace ted
} // namespace kiv
