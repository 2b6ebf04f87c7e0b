#pragma once
// Bound combo box (items whose values have names: the value text is the
// chosen name) and bound check box (value texts "1" and "0").

#include "ted/gui/framework/editorpartsmixin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>

namespace kiv {
namespace ted {
namespace gui {

class EditorPartsComboBox : public QComboBox, public EditorPartsMixin {
  Q_OBJECT
public:
  explicit EditorPartsComboBox(QWidget *parent = nullptr);

  // An empty text selects nothing; otherwise the trimmed text as an entry,
  // else as an index below the entry count; anything else is thrown.  The
  // entry "/ERROR" (what a list file that could not be read gives, alone or
  // within a list joined from several files) names no number: a number at
  // such an entry is thrown, not read as that entry.
  void setValueFromString(const QString &text) override;
  void setValueFromVariant(const QVariant &value) override;
  QWidget *widget() const override;
  // Rebuilds the entries and keeps the current text selected when it is
  // still an entry; an unlisted value shown stays shown while no entry is
  // selected.
  void setValueTextList(const QStringList &names) override;
  // The current entry's value text, else the unlisted value shown.
  QString valueString() const override;
  // A value the list has no entry for is shown as the box's text with no
  // entry selected and no change reported, so the box shows what the set
  // holds whatever the developer's list offers; a box without any entries
  // cannot (the text read through an empty list means nothing).
  bool showUnlistedValue(const QString &text) override;
  // The list is what a list file that cannot be read gives.
  bool isUnreadableList() const;
  // Takes the item's range: an entry that names a value outside it cannot
  // be chosen (the list may name more values than the item holds).
  void setParameterAttrib(const PsParameterAttrib *attrib) override;
  // Whether the entry names a value of the item's range: only such an
  // entry is ever selected as a change.
  bool isEntryChoosable(int index) const;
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
  // The text that stands for an entry's value: its name, or its index as a
  // number when an earlier entry has the same name (the "/ERROR" entries of
  // an unreadable list, the "//NA" placeholders of a filled-up one), as the
  // name would be read back as that earlier entry.
  QString entryValueText(int index) const;
  // The index a value text selects: the entry of that name, else the
  // number as an index below the entry count (-1 for a negative one) of an
  // entry other than "/ERROR"; false when the text is neither.
  bool indexOfValue(const QString &trimmed, int *index) const;
  // Selects no entry and shows the text (empty: nothing), quietly.
  void displayUnlisted(const QString &text);
  // A non-editable box draws the unlisted value as its current text.
  void paintEvent(QPaintEvent *event) override;
  // The text of the value the box shows: its current entry's, else the
  // unlisted value shown.
  QString shownValueText() const;
  // The box's own drop-down takes a click only on the entry under the
  // pointer, and never on an entry outside the item's range (the entry
  // highlighted before, when the pointer passed over it, is not taken
  // instead).
  void showPopup() override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The value the entry at `index` names: its position, or the value the
  // item's list gives it.
  qint64 entryValue(int index, const QList<int> &listValues) const;
  // Makes the entries outside the item's range unselectable, the others
  // selectable.
  void markEntriesInRange();
  // A change to an entry outside the range (set by a screen, or by the
  // box's own edit field) is refused: the box shows what it showed before
  // and reports nothing.
  void refuseEntry();

  // The drop-down's viewport the box filters, once the drop-down opened.
  QPointer<QObject> m_dropDownViewport;
  QString m_unlisted; // shown by a non-editable box while no entry is selected
  // The item's range; none while the maximum lies below the minimum.
  qint64 m_minimum = 0;
  qint64 m_maximum = -1;
  // What the box last showed or reported: an entry, else (-1) a text.
  int m_shownIndex = -1;
  QString m_shownText;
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
