#include "lb/source/gui/transfer/columnfit.h"

#include <QHeaderView>
#include <QTreeView>

namespace kiv {
namespace lorb {
namespace gui {

void stretchColumnUnlessCut(QTreeView *view, int column) {
  QHeaderView *header = view->header();
  // QTreeView hides the size hint that QAbstractItemView publishes.
  const QAbstractItemView *items = view;
  if (!view->model() || column >= view->model()->columnCount())
    return;
  int others = 0;
  for (int c = 0; c < header->count(); ++c) {
    if (c == column || header->isSectionHidden(c))
      continue;
    others += header->sectionResizeMode(c) == QHeaderView::ResizeToContents
                  ? qMax(items->sizeHintForColumn(c), header->sectionSizeHint(c))
                  : header->sectionSize(c);
  }
  const int wanted = qMax(items->sizeHintForColumn(column), header->sectionSizeHint(column));
  const bool fits = others + wanted <= view->viewport()->width();
  if (fits) {
    header->setSectionResizeMode(column, QHeaderView::Stretch);
  } else {
    header->setSectionResizeMode(column, QHeaderView::Interactive);
    header->resizeSection(column, wanted);
  }
}

} // namespace gui
} // namespace lorb
} // namespace kiv
