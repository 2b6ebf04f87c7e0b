#pragma once
// What the developer editor form tests ask of a screen's controls: the
// bound controls of the form's set, the value each one shows, whether the
// screen hides it, the controls whose value the screen shows itself, the
// screen's own actions, and how two states of a set differ.

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/form/editorformbase.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QAction>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStringList>
#include <QWidget>

namespace formtest {

// The parts of the screen's editor tree that edit the container.
inline QList<kiv::ted::gui::EditorPartsMixin *> containerParts(kiv::ted::gui::EditorWidgetBase *screen,
                                                               kiv::ted::data::PsDataContainer *c) {
  QList<kiv::ted::gui::EditorPartsMixin *> result;
  for (kiv::ted::gui::EditorPartsMixin *part : screen->allParts())
    if (part->ownerEditor && part->ownerEditor->psDataContainer() == c && part->isBound())
      result.append(part);
  return result;
}

inline QString keyOf(kiv::ted::gui::EditorPartsMixin *part) {
  return part->ownerEditor->partKey(part->widget());
}

// The stored text the part's shown value stands for.
inline QString shownStored(kiv::ted::gui::EditorPartsMixin *part) {
  return part->ownerEditor->storedValue(part, part->valueString());
}

// Whether two texts of the key stand for the same value.
inline bool sameStored(kiv::ted::data::PsDataContainer *c, const QString &key, const QString &a,
                       const QString &b) {
  return a == b || c->toIntValueForKey(a, key) == c->toIntValueForKey(b, key);
}

// Where a widget sits, for messages: its object names up to `top`.
inline QString placeOf(const QWidget *w, const QWidget *top) {
  QStringList names;
  for (const QWidget *p = w; p && p != top; p = p->parentWidget())
    names.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                            : p->objectName());
  return names.join('/');
}

// Whether the screen hid the control, or a row or group holding it (a page
// of a tab or stack and a window of its own are only out of view).
inline bool hiddenByScreen(const QWidget *w, const QWidget *screen) {
  for (; w && w != screen; w = w->parentWidget()) {
    if (w->isWindow())
      return false;
    if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
      return true;
  }
  return false;
}

// Controls whose value their screen shows itself, so a change of them is
// no single stored and shown value: an LFO wave of 15 shows the wave the
// tone's timbre uses, read from the keyboard; the filter switches of the
// model settings screen show one bit each of a filter item.
inline bool showsItself(int category, const QWidget *w) {
  namespace PS = kiv::lorb::sysex::PS;
  const char *pattern = category == PS::TONE ? "lfoWaveList"
                        : category == PS::SPEC ? "ssfilter[A-Z].*|pedal[12]FilterSwitch|rxFilter.*"
                                               : nullptr;
  return pattern && QRegularExpression(QStringLiteral("^(%1)$").arg(QLatin1String(pattern)))
                        .match(w->objectName())
                        .hasMatch();
}

// The screen's action with the text (the copy and paste actions of its
// parameter groups, in the context menus of their controls).
inline QAction *screenAction(kiv::ted::gui::EditorFormBase *form, const QString &text) {
  for (QAction *a : form->screen()->findChildren<QAction *>())
    if (a->text() == text)
      return a;
  return nullptr;
}

// The keys whose state differs: "key: held text, expected text", a key the
// set does not hold written "(not held)".
inline QString valueDifferences(const kiv::ted::data::PsDataContainer::ValueMap &held,
                                const kiv::ted::data::PsDataContainer::ValueMap &expected) {
  QStringList keys = held.keys() + expected.keys();
  keys.removeDuplicates();
  keys.sort();
  QStringList lines;
  const auto text = [](const kiv::ted::data::PsDataContainer::ValueMap &m, const QString &key) {
    return m.contains(key) ? QLatin1Char('"') + m.value(key) + QLatin1Char('"') : QStringLiteral("(not held)");
  };
  for (const QString &key : keys)
    if (held.contains(key) != expected.contains(key) || held.value(key) != expected.value(key))
      lines << key + QStringLiteral(": ") + text(held, key) + QStringLiteral(", expected ") + text(expected, key);
  return lines.join(QLatin1String("; "));
}

} // namespace formtest
