#pragma once

#include <QString>
#include <functional>

namespace kiv {
namespace lorb {
namespace gui {

// What the shell's windows take from the keyboard model descriptions: the
// group-box style sheet of the current model (detached tab windows) and the
// window-icon image of the first known model (splash window).  They come
// from kiv::lorb::data::KeyboardInfo unless a provider is installed (tests
// install their own).
class ModelAppearance {
public:
  using StyleSheetProvider = std::function<QString(const QString &selector)>;
  using IconPathProvider = std::function<QString()>;

  static void setStyleSheetProvider(StyleSheetProvider provider);
  static void setWindowIconPathProvider(IconPathProvider provider);

  // The current model's style sheet for selector (for example "QGroupBox").
  static QString currentModelStyleSheet(const QString &selector);
  // Resource path of the first known model's window-icon image.
  static QString firstModelWindowIconPath();
};

} // namespace gui
} // namespace lorb
} // namespace kiv
