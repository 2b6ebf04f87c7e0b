/*
 * Lets a tree of menu actions act as one value, each action carrying its value in a property.
 * Registering a menu indexes its actions by that value, submenus included; choosing one marks it
 * and then reports its value. The marks are the state: the chosen action and the titles of the
 * menus around it are checked, and valueString() finds the value again by following them down from
 * the root. The button wraps such an object, forwards its signals and shows the path of the chosen
 * action as its text.
 */
#include "ted/gui/framework/editorpartsmenu.h"

#include <QAction>
#include <QMenu>

namespace kiv {
namespace ted {
namespace gui {

namespace {
// Values are compared as strings, so an action whose property holds the number 5 is found by "5".
const char *const ValueProperty = "VALUE";
}

EditorPartsMenu::EditorPartsMenu(QWidget *parent) : QWidget(parent) {}

void EditorPartsMenu::setMenu(QMenu *menu) {
  m_menu = menu;
  if (menu)
    registerMenuActions(menu);
}

// Recurses into submenus; the unique connection keeps an action registered twice from reporting
// twice.
void EditorPartsMenu::registerMenuActions(QWidget *widget) {
  const QList<QAction *> actions = widget->actions();
  for (QAction *action : actions) {
    action->setChecked(false);
    action->setCheckable(false);
    connect(action, &QAction::triggered, this,
            qOverload<>(&EditorPartsMenu::emitPsDataChangeRequired), Qt::UniqueConnection);
    m_actionByValue.insert(action->property(ValueProperty).toString(), action);
    if (QMenu *sub = action->menu())
      registerMenuActions(sub);
  }
}

void EditorPartsMenu::emitPsDataChangeRequired() {
  // Works only as a slot of an action: called directly, sender() is null and nothing is reported.
  auto *action = qobject_cast<QAction *>(sender());
  if (!action)
    return;
  const QString value = action->property(ValueProperty).toString();
  // Triggering a checkable action toggles it, so choosing the current one again unticks it; this
  // call puts the tick back before the report.
  setValueFromString(value);
  emitPsDataChangeRequired(value);
}

void EditorPartsMenu::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

// Moves the marks without reporting a change, so it also serves to show a value that was set
// elsewhere.
void EditorPartsMenu::setValueFromString(const QString &text) {
  for (QAction *a : qAsConst(m_checkedActions)) {
    a->setChecked(false);
    a->setCheckable(false);
  }
  m_checkedActions.clear();
  QAction *action = m_actionByValue.value(text);
  // An unknown value leaves nothing checked, and listeners get a null action, for which the button
  // shows "/ERROR".
  if (!action) {
    emit currentActionChanged(nullptr);
    return;
  }
  // Qt lets only checkable actions be checked, so this has to precede setChecked().
  action->setCheckable(true);
  action->setChecked(true);
  m_checkedActions.insert(action);
  m_currentAction = action;
  emit currentActionChanged(action);
  // Climbs the parents while they are menus and ticks each one's title. This relies on an action
  // being a child of the menu that shows it; valueString() needs these ticks to descend into
  // submenus.
  for (QObject *p = action->parent(); auto *menu = qobject_cast<QMenu *>(p); p = menu->parent()) {
    QAction *title = menu->menuAction();
    title->setCheckable(true);
    title->setChecked(true);
    m_checkedActions.insert(title);
  }
}

void EditorPartsMenu::setValueFromVariant(const QVariant &value) {
  if (value.type() == QVariant::String)
    setValueFromString(value.toString());
}

QWidget *EditorPartsMenu::widget() const { return const_cast<EditorPartsMenu *>(this); }
void EditorPartsMenu::setValueTextList(const QStringList &) {}

// Follows the first checked action of each level: a title leads into its submenu, a plain action
// ends the search with its value. A level with nothing checked gives a null string.
QString EditorPartsMenu::valueString() const {
  QMenu *menu = m_menu;
  while (menu) {
    QAction *checked = nullptr;
    for (QAction *a : menu->actions())
      if (a->isChecked()) {
        checked = a;
        break;
      }
    if (!checked)
      return QString();
    if (!checked->menu())
      return checked->property(ValueProperty).toString();
    menu = checked->menu();
  }
  return QString();
}

void EditorPartsMenu::setParameterAttrib(const PsParameterAttrib *) {}
int EditorPartsMenu::valueDistance(const QString &, const QString &) const { return 0; }
QString EditorPartsMenu::steppedValue(const QString &value, int) const { return value; }

QStringList EditorPartsMenu::actionTextPath(QAction *action) const {
  if (!action)
    return {QStringLiteral("/ERROR")};
  QStringList path{action->text()};
  for (QObject *p = action->parent(); auto *menu = qobject_cast<QMenu *>(p); p = menu->parent()) {
    // The root menu's own title is left out: "Hall" in a submenu "Reverb" of the root gives
    // "Reverb", "Hall".
    if (menu == m_menu)
      break;
    path.prepend(menu->menuAction()->text());
  }
  return path;
}

// ---------------------------------------------------------------- button

EditorPartsMenuButton::EditorPartsMenuButton(QWidget *parent)
    : QToolButton(parent), m_partsMenu(new EditorPartsMenu(parent ? parent : this)) {
  // The helper is a child widget used only for its logic, so it is hidden to keep it from
  // appearing with its parent.
  m_partsMenu->hide();
  setPopupMode(QToolButton::InstantPopup);
  connect(m_partsMenu, &EditorPartsMenu::psDataChangeRequired, this,
          &EditorPartsMenuButton::emitPsDataChangeRequired);
  connect(m_partsMenu, &EditorPartsMenu::currentActionChanged, this,
          &EditorPartsMenuButton::currentActionChanged);
  // Slots run in the order of connection, so listeners directly connected to the button's
  // currentActionChanged run before its text is updated.
  connect(m_partsMenu, &EditorPartsMenu::currentActionChanged, this,
          &EditorPartsMenuButton::setTextByAction);
}

void EditorPartsMenuButton::setMenu(QMenu *menu) {
  // The same menu goes to both: the helper tracks values and marks, while the tool button pops it
  // up.
  m_partsMenu->setMenu(menu);
  QToolButton::setMenu(menu);
}

void EditorPartsMenuButton::setTextByAction(QAction *action) {
  setText(m_partsMenu->actionTextPath(action).join(QStringLiteral(" > ")));
}

void EditorPartsMenuButton::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

void EditorPartsMenuButton::setValueFromString(const QString &text) {
  m_partsMenu->setValueFromString(text);
}
void EditorPartsMenuButton::setValueFromVariant(const QVariant &value) {
  m_partsMenu->setValueFromVariant(value);
}
QWidget *EditorPartsMenuButton::widget() const { return const_cast<EditorPartsMenuButton *>(this); }
void EditorPartsMenuButton::setValueTextList(const QStringList &names) {
  m_partsMenu->setValueTextList(names);
}
QString EditorPartsMenuButton::valueString() const { return m_partsMenu->valueString(); }
void EditorPartsMenuButton::setParameterAttrib(const PsParameterAttrib *attrib) {
  m_partsMenu->setParameterAttrib(attrib);
}
int EditorPartsMenuButton::valueDistance(const QString &, const QString &) const { return 0; }
QString EditorPartsMenuButton::steppedValue(const QString &value, int) const { return value; }

} // namespace gui
} // namespace ted
} // namespace kiv
