#pragma once
// Bound menu and menu button: an item whose many values are offered in a
// nested menu prepared by the caller.  Each leaf action's dynamic property
// "VALUE" holds the value text; the chosen action and the menus above it are
// shown checked, and the button shows the path ("Group > Value").

#include "ted/gui/framework/editorpartsmixin.h"

#include <QHash>
#include <QSet>
#include <QToolButton>
#include <QWidget>

class QAction;
class QMenu;

namespace kiv {
namespace ted {
namespace gui {

class EditorPartsMenu : public QWidget, public EditorPartsMixin {
  Q_OBJECT
public:
  explicit EditorPartsMenu(QWidget *parent = nullptr);

  void setMenu(QMenu *menu);
  QMenu *menu() const { return m_menu; }
  QAction *currentAction() const { return m_currentAction; }
  // The titles of the menus above the action (below the bound menu) and the
  // action's text; "/ERROR" for no action.
  QStringList actionTextPath(QAction *action) const;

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
  void currentActionChanged(QAction *action);

public slots:
  void emitPsDataChangeRequired(const QString &text);
  // An action was triggered: shows and reports its value.
  void emitPsDataChangeRequired();

private:
  void registerMenuActions(QWidget *widget);

  QMenu *m_menu = nullptr;
  QHash<QString, QAction *> m_actionByValue;
  QSet<QAction *> m_checkedActions;
  QAction *m_currentAction = nullptr;
};

class EditorPartsMenuButton : public QToolButton, public EditorPartsMixin {
  Q_OBJECT
public:
  explicit EditorPartsMenuButton(QWidget *parent = nullptr);

  void setMenu(QMenu *menu);
  EditorPartsMenu *partsMenu() const { return m_partsMenu; }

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
  void currentActionChanged(QAction *action);

public slots:
  void emitPsDataChangeRequired(const QString &text);
  void setTextByAction(QAction *action);

private:
  EditorPartsMenu *m_partsMenu;
};

} // namespace gui
} // namespace ted
} // namespace kiv
