#include "lb/source/gui/modelappearance.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {

ModelAppearance::StyleSheetProvider &styleSheetProvider() {
  static ModelAppearance::StyleSheetProvider p;
  return p;
}

ModelAppearance::IconPathProvider &iconPathProvider() {
  static ModelAppearance::IconPathProvider p;
  return p;
}

} // namespace

void ModelAppearance::setStyleSheetProvider(StyleSheetProvider provider) {
  styleSheetProvider() = std::move(provider);
}

void ModelAppearance::setWindowIconPathProvider(IconPathProvider provider) {
  iconPathProvider() = std::move(provider);
}

QString ModelAppearance::currentModelStyleSheet(const QString &selector) {
  const StyleSheetProvider &p = styleSheetProvider();
  return p ? p(selector) : QString();
}

QString ModelAppearance::firstModelWindowIconPath() {
  const IconPathProvider &p = iconPathProvider();
  return p ? p() : QString();
}

} // namespace gui
} // namespace lorb
} // namespace kiv
