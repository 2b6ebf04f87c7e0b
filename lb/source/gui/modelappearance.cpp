#include "lb/source/gui/modelappearance.h"

#include "lb/source/data/dataresources.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/lbguiresources.h"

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
  if (const StyleSheetProvider &p = styleSheetProvider())
    return p(selector);
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  return model ? model->styleSheet(selector) : QString();
}

QString ModelAppearance::firstModelWindowIconPath() {
  if (const IconPathProvider &p = iconPathProvider())
    return p();
  data::ensureDataResources();
  ensureLbguiResources(); // the program's images
  const QList<const data::KeyboardInfo *> models = data::KeyboardInfo::knownModels();
  return models.isEmpty() ? QString() : models.first()->windowIconPath();
}

} // namespace gui
} // namespace lorb
} // namespace kiv
