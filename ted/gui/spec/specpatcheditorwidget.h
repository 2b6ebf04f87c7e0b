#pragma once
// The master volume and pan of a stage setting (PATCH) for SPEC screens,
// which places the two dials into its own form.  Its local keys are every
// other PATCH key, so its container holds only the two master values.

#include "ted/gui/framework/editorwidgetbase.h"

namespace kiv {
namespace ted {
namespace gui {

class EditorPartsDial2;

class SpecPatchEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit SpecPatchEditorWidget(QWidget *parent = nullptr);
  ~SpecPatchEditorWidget() override;

  void setupParts() override;
  QSet<QString> localKeys() const override;
  Category psCategory() const override;

  EditorPartsDial2 *masterVolumeDial;
  EditorPartsDial2 *masterPanDial;
};

} // namespace gui
} // namespace ted
} // namespace kiv
