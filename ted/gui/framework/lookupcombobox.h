#pragma once
// Bound combo boxes for long value lists.
//   LookupComboBox    editable; typing shows the entries containing the text
//                     (any letter case, blanks not counted) in a pop-up list
//                     under the box.  The typed entry becomes the box's value
//                     only when the typing ends (Return, Enter, Tab, leaving
//                     the box, a candidate clicked, the box's window closed
//                     or hidden); Escape gives the value back.
//   PsLookupComboBox  adds "Open Editor", asking the hosting editor to open
//                     the data the shown entry names.
//   ToneNumComboBox   tone numbers; relative stepping stays inside a tone
//                     group and puts the group's user tones after its presets.
//   ObsoleteLookupComboBox, PsListComboBox  completer-based variants.

#include "ted/gui/framework/editorpartscombobox.h"

#include <functional>

class QListView;
class QSortFilterProxyModel;

namespace kiv {
namespace ted {
namespace gui {

class LookupComboBox : public EditorPartsComboBox {
  Q_OBJECT
public:
  explicit LookupComboBox(QWidget *parent = nullptr);

  // A value the list has no entry for (no name, no index below the entry
  // count) is never refused: it is shown as its text, with no entry
  // selected (showUnlistedValue), so the box shows what the set holds
  // whatever the list offers, also when the item has no list at all.
  void setValueFromString(const QString &text) override;
  // The box's edit field shows any text, with or without entries.
  bool showUnlistedValue(const QString &text) override;

  // A screen's rule between this box and another (a range end kept at or
  // inside its partner): `keeps` tells whether the rule keeps an entry as
  // it is.  The candidate list shows the entries the rule would not keep
  // greyed, as it shows the entries outside the item's range, so the user
  // sees why a typed entry ends elsewhere.  The screen's rule itself
  // still decides what is written.
  void setEntryRule(std::function<bool(int entry)> keeps);

  void setControlFont(const QFont &font);
  void showPopup() override;
  QListView *candidateList() const { return m_candidates; }
  bool isCandidateListShown() const { return m_candidateShown; }
  // Whether the field holds typed text that is not the value's.
  bool isTyping() const;
  // Ends the typing as leaving the box does: the entry the text names
  // becomes the value (one change), else the field shows the value again.
  void finishTyping() override;
  // Ends the typing without a change: the field shows the value again.
  void dropTyping();

public slots:
  // Return or Enter while the list is shown: the highlighted candidate.
  void decideCurrentCandidate();
  void changeSearchText(const QString &text);
  void showCandidate();

protected:
  // Undo and Redo keys are the field's own only while a name is being
  // typed; otherwise they are the form's, and the field's text stays the
  // value the box holds.
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  // A pop-up opening (the candidate list, the drop-down, a menu) takes no
  // focus from the typing: the field is not told it lost the focus.
  void focusOutEvent(QFocusEvent *event) override;
  // The box going out of sight (its window hidden, its page switched away)
  // ends the typing as leaving it does.
  void hideEvent(QHideEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  // The candidate's entry becomes the value unless it lies outside the
  // item's range; the list closes and the field shows the value.
  void decideCandidate(const QModelIndex &candidate);
  // The typing ends: with `take`, the entry the text names (its name, in
  // any letter case) becomes the value; the field then shows the value.
  void endTyping(bool take);
  // The entry the typed text names, or -1: an entry of exactly that name,
  // else of that name in any letter case, else the one name that reads the
  // same with the blanks left out (the note name "C  3" typed "C 3" or
  // "c3").  Among entries of that name: the shown one (retyping the shown
  // name keeps it), else the first that can be chosen, else the first.
  int typedEntry(const QString &text) const;
  // Highlights the typed entry among the candidates, else the first one
  // that can be chosen, else the first.
  void highlightCandidate(const QString &text);
  // Closes the list and puts the value's text back into the field.
  void hideCandidates();
  void showValueAgain();
  // Watches the box's current window (a detached tab moves the box into a
  // window of its own and back): its closing ends the typing before the
  // window acts on it (a detached tab's window hands its page back, a form
  // asks whether to save).
  void watchWindow();

  QSortFilterProxyModel *m_filter;
  QListView *m_candidates;
  bool m_candidateShown = false;
};

class PsLookupComboBox : public LookupComboBox {
  Q_OBJECT
public:
  explicit PsLookupComboBox(QWidget *parent = nullptr);

  QAction *openEditorAction() const { return m_openEditor; }
  void connectPsFileSpecified(QObject *receiver, const char *member);
  void disconnectPsFileSpecified(QObject *receiver, const char *member);

signals:
  void psFileSpecified(int category, const QString &name);

public slots:
  void onTrigger();

public:
  // The category "Open Editor" asks for; the owner sets it.
  int targetCategory = -1;

private:
  QAction *m_openEditor;
};

// One group of tone numbers: presets, then user tones placed in the slots
// directly after the presets.
struct ToneGroup {
  int presetCount, firstPreset, lastPreset;
  int userCount, firstUser, lastUser;
  int firstSlot, lastSlot;
};

class ToneNumComboBox : public PsLookupComboBox {
  Q_OBJECT
public:
  explicit ToneNumComboBox(QWidget *parent = nullptr);

  int valueDistance(const QString &from, const QString &to) const override;
  QString steppedValue(const QString &value, int steps) const override;

  // The eight tone groups (process-wide, read-only).
  static const QList<ToneGroup> &toneGroups();
  // The group holding a tone number, or -1; `preset` tells which range.
  static int groupOfRow(int row, bool *preset);
};

class ObsoleteLookupComboBox : public EditorPartsComboBox {
  Q_OBJECT
public:
  explicit ObsoleteLookupComboBox(QWidget *parent = nullptr);
};

class PsListComboBox : public EditorPartsComboBox {
  Q_OBJECT
public:
  explicit PsListComboBox(QWidget *parent = nullptr);
  // One row per name: column 0 "%4d:" (not selectable), column 1 the name.
  void setNumberedList(const QStringList &names);
};

} // namespace gui
} // namespace ted
} // namespace kiv
