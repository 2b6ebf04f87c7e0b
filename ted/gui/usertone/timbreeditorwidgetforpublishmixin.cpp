/*
 * Gives a sub-editor's place widget a fresh layout around the host's widget, or an empty one.
 */
#include "ted/gui/usertone/timbreeditorwidgetforpublishmixin.h"

#include <QHBoxLayout>
#include <QWidget>

namespace kiv {
namespace ted {
namespace gui {

void TimbreEditorWidgetForPublishMixin::refillPlace(QWidget *place, QWidget *content) {
  if (!place)
    return;
  // Qt refuses a second layout on a widget, so the old one goes first; the widgets it held
  // survive.
  delete place->layout();
  auto *box = new QHBoxLayout(place);
  box->setContentsMargins(0, 0, 0, 0);
  if (content)
    box->addWidget(content);
  place->resize(place->minimumSizeHint().expandedTo(QSize(0, 0)));
}

} // namespace gui
} // namespace ted
} // namespace kiv
