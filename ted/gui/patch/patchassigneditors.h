#pragma once
// The assignment editors of the common page: what one knob, slider, the
// modulation wheel or one pedal does in a stage setting.  Each controller
// has two assignments (buttons "1" and "2"), one page of controls each, of
// which one is shown at a time.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

class QButtonGroup;
class QPushButton;

namespace Ui {
class PatchCommonKnobSliEditWidget;
class PatchCommonPedalEditWidget;
} // namespace Ui

namespace kiv {
namespace ted {
namespace gui {

// The behaviour both assignment editors share: the two assignment buttons
// and pages, and the controller reset after a new target.
class PatchAssignEditorBase : public EditorWidgetBase {
  Q_OBJECT
public:
  using EditorWidgetBase::EditorWidgetBase;
  Category psCategory() const override { return Category(2); }
  int assignId() const { return m_assignId; }

  static QString selectedAssignButtonStyle();
  static QString unselectedAssignButtonStyle();

public slots:
  void setAssignId(int id);

protected:
  // Links the buttons (ids 0 and 1) and pages; shows assignment 0.
  void setupAssignButtons(QButtonGroup *group, QPushButton *first, QPushButton *second,
                          QWidget *firstPage, QWidget *secondPage);
  void showCurrentAssign();
  // After the base write: a new target of `part` (one of the two target
  // boxes) resets the controller on the zones whose switch `enableItemId`
  // is on.
  void resetAfterTarget(QWidget *part, QWidget *target1, QWidget *target2, int enableItemId);

private:
  int m_assignId = 0;
  QPushButton *m_buttons[2] = {nullptr, nullptr};
  QWidget *m_pages[2] = {nullptr, nullptr};
};

class PatchCommonKnobSliEditWidget : public PatchAssignEditorBase {
  Q_OBJECT
public:
  enum Kind { Knob = 1, Slider = 2, Modulation = 3 };
  PatchCommonKnobSliEditWidget(QWidget *parent, int number, int kind);
  ~PatchCommonKnobSliEditWidget() override;

  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;

  int number() const { return m_number; }
  int kind() const { return m_kind; }
  // The rows of a kind (blocks: [number, assignment] as {Unit0, n}, or
  // [assignment] for the modulation wheel).
  static const BindingRow *bindingRows(int kind, int *count);

private:
  Ui::PatchCommonKnobSliEditWidget *ui;
  int m_number;
  int m_kind;
};

class PatchCommonPedalEditWidget : public PatchAssignEditorBase {
  Q_OBJECT
public:
  PatchCommonPedalEditWidget(QWidget *parent, int number);
  ~PatchCommonPedalEditWidget() override;

  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;

  int number() const { return m_number; }
  static const BindingRow *bindingRows(int *count);

private:
  Ui::PatchCommonPedalEditWidget *ui;
  int m_number;
};

} // namespace gui
} // namespace ted
} // namespace kiv
