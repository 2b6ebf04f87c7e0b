/*
 * Builds a page without controls that only remembers its category and keeps a minimum size of 240
 * by 200.
 */
#include "ted/gui/form/placeholdereditorwidget.h"

namespace kiv {
namespace ted {
namespace gui {

PlaceholderEditorWidget::PlaceholderEditorWidget(Category category, QWidget *parent)
    : EditorWidgetBase(parent), m_category(category) {
  setObjectName(QStringLiteral("placeholderPage"));
  setMinimumSize(240, 200);
}

} // namespace gui
} // namespace ted
} // namespace kiv
