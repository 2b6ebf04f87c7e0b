#pragma once
// Bound combo box (items whose values have names: the value text is the
// chosen name) and bound check box (value texts "1" and "0").

#include "ted/gui/framework/editorpartsmixin.h"

#include <QCheckBox>
#include <QComboBox>

namespace kiv {
namespace ted {
namespace gui {

class EditorPartsComboBox : public QComboBox, public EditorPartsMixin {
  Q_OBJECT
public:
  explicit EditorPartsComboBox(QWidget *parent = nullptr);

  // An empty text selects nothing; otherwise the trimmed text as an entry,
  // else as an index below the entry count; anything else is thrown.
  void setValueFromString(const QString &text) override;
  void setValueFromVariant(const QVariant &value) override;
  QWidget *widget() const override;
  // Rebuilds the entries and keeps the current text selected when it is
  // still an entry.
  void setValueTextList(const QStringList &names) override;
  QString valueString() const override;
  void setParameterAttrib(const PsParameterAttrib *attrib) override;
  int valueDistance(const QString &from, const QString &to) const override;
  QString steppedValue(const QString &value, int steps) const override;

  // Keeps two boxes that choose the lower and upper limit of one range in
  // order after `changed` moved; true when one was moved.
  static bool stepIndexWithin(EditorPartsComboBox *changed, EditorPartsComboBox *low,
                              EditorPartsComboBox *high, bool allowEqual);

signals:
  void psDataChangeRequired(QString value);

public slots:
  void emitPsDataChangeRequired(const QString &text);

protected:
  // The index of an entry with exactly this text, or -1.
  int exactIndex(const QString &text) const;
  // The index a value text selects: the entry of that name, else the
  // number as an index below the entry count (-1 for a negative one);
  // false when the text is neither.
  bool indexOfValue(const QString &trimmed, int *index) const;
};

class EditorPartsCheckBox : public QCheckBox, public EditorPartsMixin {
  Q_OBJECT
public:
  explicit EditorPartsCheckBox(QWidget *parent = nullptr);

  void setValueFromString(const QString &text) override;
  void setValueFromVariant(const QVariant &value) override;
  QWidget *widget() const override;
  void setValueTextList(const QStringList &names) override;
  QString valueString() const override;
  void setParameterAttrib(const PsParameterAttrib *attrib) override;
  int valueDistance(const QString &from, const QString &to) const override;
  QString steppedValue(const QString &value, int steps) const override;

  // Checked -> "1"; unchecked and partially checked -> "0".
  static QString valueTextOfState(int state);
  // The empty text and "false", "x", "0", "no", "ng", "unchecked" (after
  // lower-casing, untrimmed) read as unchecked; everything else as checked.
  static Qt::CheckState checkStateOfText(const QString &text);

signals:
  void psDataChangeRequired(QString value);

public slots:
  void emitPsDataChangeRequired(const QString &text);
  void emitPsDataChangeRequired(int state);
};

// The words read as "off" by the check box and the switches: compared with
// the lower-cased text.
bool isUncheckedWord(const QString &text);

} // namespace gui
} // namespace ted
} // namespace kiv
