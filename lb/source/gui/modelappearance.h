#pragma once

#include <QString>
#include <functional>

namespace kiv {
namespace lorb {
namespace gui {

// What the shell's windows take from the keyboard model descriptions: the
// window-icon image of the first known model (splash window).  It comes
// from kiv::lorb::data::KeyboardInfo unless a provider is installed (tests
// install their own).
class ModelAppearance {
public:
  using IconPathProvider = std::function<QString()>;

  static void setWindowIconPathProvider(IconPathProvider provider);

  // Resource path of the first known model's window-icon image.
  static QString firstModelWindowIconPath();
};

} // namespace gui
} // namespace lorb
} // namespace kiv
