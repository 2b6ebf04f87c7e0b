#pragma once
// The user tone page's edit-state file as the tests open it: the same file
// the page reads at its start and writes at its end.

#include "lb/source/etc/settings.h"

#include <QSettings>

#include <memory>

namespace editstatetest {

inline std::unique_ptr<QSettings> editStateFile() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     kiv::lorb::etc::Settings::organizationName(),
                                     QStringLiteral("last_edit_status"));
}

// Empties the file, so the next page starts without an edit state.
inline void clearEditState() {
  const std::unique_ptr<QSettings> state = editStateFile();
  state->clear();
  state->sync();
}

} // namespace editstatetest
