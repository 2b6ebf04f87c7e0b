#include "lb/source/gui/fusionstyle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

namespace kiv {
namespace lorb {
namespace gui {

QStyle *sharedFusionStyle() {
  // GUI thread only, like every widget.
  static QPointer<QStyle> style;
  if (!style) {
    style = QStyleFactory::create(QStringLiteral("fusion"));
    if (style)
      style->setParent(QCoreApplication::instance());
  }
  return style;
}

} // namespace gui
} // namespace lorb
} // namespace kiv
