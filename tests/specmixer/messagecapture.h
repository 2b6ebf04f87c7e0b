#pragma once
// The message service of a screen test: every box is recorded instead of
// shown.

#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"

#include <memory>

namespace specmixertest {

inline std::shared_ptr<kiv::lorb::gui::RecordingMessagePresenter> captureMessages() {
  using kiv::lorb::gui::MessageDialog;
  MessageDialog::createInstance();
  auto presenter = std::make_shared<kiv::lorb::gui::RecordingMessagePresenter>();
  MessageDialog::setPresenter(presenter);
  MessageDialog::setEnabled(true);
  return presenter;
}

inline void releaseMessages() { kiv::lorb::gui::MessageDialog::setPresenter(nullptr); }

} // namespace specmixertest
