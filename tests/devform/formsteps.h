#pragma once
// What the undo tests of the developer editor forms share: the screen's
// own actions by their text, and the comparison of a set with the state it
// should be in, key for key (whether each key is held, and its text).

#include "tests/devform/formcontrols.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/form/editorformbase.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/gui/framework/editorpartsmixin.h"

#include <QAction>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace formtest {

inline bool triggerScreenAction(kiv::ted::gui::EditorFormBase *form, const QString &text) {
  QAction *a = screenAction(form, text);
  if (!a)
    return false;
  a->trigger();
  QCoreApplication::processEvents();
  return true;
}

// The keys whose state differs (valueDifferences).
inline QString differences(const kiv::ted::data::PsDataContainer::ValueMap &held,
                           const kiv::ted::data::PsDataContainer::ValueMap &expected) {
  return valueDifferences(held, expected);
}

// The keys whose state differs between two states of a set.
inline QStringList changedKeys(const kiv::ted::data::PsDataContainer::ValueMap &a,
                               const kiv::ted::data::PsDataContainer::ValueMap &b) {
  QStringList keys = a.keys() + b.keys();
  keys.removeDuplicates();
  QStringList changed;
  for (const QString &key : keys)
    if (a.contains(key) != b.contains(key) || a.value(key) != b.value(key))
      changed << key;
  return changed;
}

// A value of the control a few steps from the shown one that is none of
// `taken`; the shown one when there is none.
inline QString anotherValue(kiv::ted::gui::EditorPartsMixin *part, const QStringList &taken) {
  const QString shown = part->valueString();
  for (int steps : {1, -1, 2, -2, 3, -3}) {
    const QString v = part->steppedValue(shown, steps);
    if (!taken.contains(v))
      return v;
  }
  return shown;
}

// The first bound control of the form's set that a user reaches and that
// takes two values besides the shown one; with `withDefault`, one that
// offers "Default" too.
inline kiv::ted::gui::EditorPartsMixin *firstEditableControl(kiv::ted::gui::EditorFormBase *form,
                                                             bool withDefault = false) {
  kiv::ted::data::PsDataContainer *c = form->psDataContainer();
  for (kiv::ted::gui::EditorPartsMixin *part : form->screen()->allParts()) {
    if (!part->ownerEditor || part->ownerEditor->psDataContainer() != c || !part->isBound() ||
        !part->widget()->isVisibleTo(form) || !part->widget()->isEnabled() ||
        showsItself(c->category, part->widget()) || (withDefault && !part->hasDefaultAction()))
      continue;
    const QString shown = part->valueString();
    const QString one = anotherValue(part, {shown});
    if (one != shown && anotherValue(part, {shown, one}) != shown)
      return part;
  }
  return nullptr;
}

// The "Default" action of a control's context menu.
inline QAction *defaultAction(kiv::ted::gui::EditorPartsMixin *part) {
  for (QAction *a : part->contextMenu.actions())
    if (a->text() == QLatin1String("Default"))
      return a;
  return nullptr;
}

// A TONE set's DSP block: the algorithm and the 7-bit entries from 0 on.
inline QString dspParameter7(int entry) { return QStringLiteral("|TONE_TONE_DSP_PARAMETER7|%1").arg(entry); }
inline QString dspAlgorithmKey() { return QStringLiteral("|TONE_TONE_DSP_ALGORITHM|0"); }

inline QList<QPair<QString, QString>> dspBlock(const QString &algorithm, const QList<int> &entries) {
  QList<QPair<QString, QString>> pairs{{dspAlgorithmKey(), algorithm}};
  for (int j = 0; j < entries.size(); ++j)
    pairs.append({dspParameter7(j), QString::number(entries.at(j))});
  return pairs;
}

// `count` numbers from `first` on, `step` apart.
inline QList<int> run(int first, int count, int step = 1) {
  QList<int> values;
  for (int i = 0; i < count; ++i)
    values << first + i * step;
  return values;
}

} // namespace formtest
