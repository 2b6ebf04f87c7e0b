#pragma once
// The result of a bulk receive: the main block's data and name and every
// further block, or a failure code without data.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/data/bulkblock.h"

namespace kiv {
namespace lorb {
namespace comm {

struct BulkReceiveCommandResult {
  bool completed = false; // the session reached its end
  int category = sysex::PS::NO_CATEGORY; // the main block's category
  int memType = sysex::PS::NO_MEMTYPE;   // its memory type
  int number = 0;
  QByteArray data;        // the main block's received data
  QString name;           // the main block's name as the keyboard reports it
  CommandErrorCode::T code = CommandErrorCode::T(CommandErrorCode::NoResult);
  QList<BulkBlock> blocks; // every further block, in the command's order
  bool refusedByKeyboard = false; // the keyboard ended the session with RJC
  bool noSetAtTarget = false;     // the keyboard answered that it holds no set there
};

// Registers the bulk records (receive result, blocks) with the meta-type
// system under their full names.  Safe to call any number of times.
void registerBulkMetaTypes();

} // namespace comm
} // namespace lorb
} // namespace kiv

Q_DECLARE_METATYPE(kiv::lorb::comm::BulkReceiveCommandResult)
