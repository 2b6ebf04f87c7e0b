#pragma once
// Records of a bulk send that travel in QVariants and queued signals: the
// result (also what a replace checker is asked about) and the start
// information shown by the progress panel.

#include <QMetaType>
#include <QString>

#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/midi/ps/ps.h"

namespace kiv {
namespace lorb {
namespace comm {

struct BulkSendCommandResult {
  CommandErrorCode::T code = CommandErrorCode::T(CommandErrorCode::NoResult);
  qint32 category = sysex::PS::NO_CATEGORY;
  qint32 memType = sysex::PS::NO_MEMTYPE;
  qint32 number = 0;
  // The keyboard ended the session with RJC (code 1 all the same).
  bool refusedByKeyboard = false;
  // Code 2 given because the replace checker (the user) refused the
  // replacement: nothing was sent and nothing failed.
  bool replaceRefused = false;
};

struct BulkSendCommandInfo {
  QString title;
  int category = sysex::PS::NO_CATEGORY;
  int number = 0;
};

} // namespace comm
} // namespace lorb
} // namespace kiv

Q_DECLARE_METATYPE(kiv::lorb::comm::BulkSendCommandResult)
Q_DECLARE_METATYPE(kiv::lorb::comm::BulkSendCommandInfo)
