#include "lb/source/gui/transfer/columnfit.h"

#include <QHeaderView>
#include <QTreeView>

namespace kiv {
namespace lorb {
namespace gui {

namespace {

// What a column needs to show its contents and its header text.
int contentWidth(const QTreeView *view, int column) {
  // QTreeView hides the size hint that QAbstractItemView publishes.
  const QAbstractItemView *items = view;
  return qMax(items->sizeHintForColumn(column), view->header()->sectionSizeHint(column));
}

// The width the visible columns other than a and b take: their contents'
// width when they size to their contents, else their current width.
int otherColumnsWidth(const QTreeView *view, int a, int b) {
  const QHeaderView *header = view->header();
  int width = 0;
  for (int c = 0; c < header->count(); ++c) {
    if (c == a || c == b || header->isSectionHidden(c))
      continue;
    width += header->sectionResizeMode(c) == QHeaderView::ResizeToContents
                 ? contentWidth(view, c)
                 : header->sectionSize(c);
  }
  return width;
}

// The column takes the spare width, or exactly width when there is none.
void stretchOrSet(QHeaderView *header, int column, bool stretch, int width) {
  if (stretch) {
    header->setSectionResizeMode(column, QHeaderView::Stretch);
  } else {
    header->setSectionResizeMode(column, QHeaderView::Interactive);
    header->resizeSection(column, width);
  }
}

} // namespace

void stretchColumnUnlessCut(QTreeView *view, int column) {
  if (!view->model() || column >= view->model()->columnCount())
    return;
  const int wanted = contentWidth(view, column);
  const bool fits = otherColumnsWidth(view, column, -1) + wanted <= view->viewport()->width();
  stretchOrSet(view->header(), column, fits, wanted);
}

void fitColumnsWithin(QTreeView *view, int stretch, int flexible, int preferred, int least) {
  const int columns = view->model() ? view->model()->columnCount() : 0;
  if (stretch >= columns || flexible >= columns)
    return;
  QHeaderView *header = view->header();
  const int stretchLeast = header->sectionSizeHint(stretch);
  const int room = view->viewport()->width() - otherColumnsWidth(view, stretch, flexible);
  const int flexibleWidth = qMax(least, qMin(preferred, room - stretchLeast));
  header->setSectionResizeMode(flexible, QHeaderView::Fixed);
  header->resizeSection(flexible, flexibleWidth);
  const bool fits = room - flexibleWidth >= stretchLeast;
  stretchOrSet(header, stretch, fits, stretchLeast);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
