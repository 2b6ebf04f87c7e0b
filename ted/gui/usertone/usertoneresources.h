#pragma once

class QWidget;

namespace kiv {
namespace ted {
namespace gui {

// Registers the compiled-in images of the user tone editor page (file-bar
// icons, spin-box and combo-box arrows).  The library is static, so the page
// calls this before its form is built; calling it again does nothing.
void ensureUserToneResources();

// Gives the built form the 10-pixel font for which its fixed places and
// sizes are made, so captions fit whatever the desktop's default font is.
// The font is set on every widget of the form: the form's style sheets and
// its parentless tab pages keep a font set on the host alone from reaching
// the controls.
void applyToneFormFont(QWidget *host);

} // namespace gui
} // namespace ted
} // namespace kiv
