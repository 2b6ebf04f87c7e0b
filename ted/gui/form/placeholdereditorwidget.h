#pragma once
// The empty page a developer editor form shows while its category's screen
// is not built: an editor with no controls that reports the form's
// category.

#include "ted/gui/framework/editorwidgetbase.h"

namespace kiv {
namespace ted {
namespace gui {

class PlaceholderEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  PlaceholderEditorWidget(Category category, QWidget *parent = nullptr);
  Category psCategory() const override { return m_category; }

private:
  Category m_category;
};

} // namespace gui
} // namespace ted
} // namespace kiv
