/*
 * Finds the window-icon path for the first known keyboard model, asking an installed provider
 * first and the model list otherwise.
 */
#include "lb/source/gui/modelappearance.h"

#include "lb/source/data/dataresources.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/lbguiresources.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {

// A function-local static is built on first use, so installing a provider does not depend on
// static initialisation order.
ModelAppearance::IconPathProvider &iconPathProvider() {
  static ModelAppearance::IconPathProvider p;
  return p;
}

} // namespace

void ModelAppearance::setWindowIconPathProvider(IconPathProvider provider) {
  iconPathProvider() = std::move(provider);
}

QString ModelAppearance::firstModelWindowIconPath() {
  if (const IconPathProvider &p = iconPathProvider())
    return p();
  data::ensureDataResources();
  ensureLbguiResources(); // the program's images
  const QList<const data::KeyboardInfo *> models = data::KeyboardInfo::knownModels();
  // With no known model the path is empty.
  return models.isEmpty() ? QString() : models.first()->windowIconPath();
}

} // namespace gui
} // namespace lorb
} // namespace kiv
