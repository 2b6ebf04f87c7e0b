#pragma once
// Telling the user that a file could not be written: "File Write Error"
// with a detail that names the file and gives the system's reason.

#include <QString>

namespace kiv {
namespace lorb {
namespace etc {
class Settings;
}
namespace gui {

// Shows the failure at once when called on the GUI thread (so a window that
// is closing tells it before it goes), else requests it from the message
// service.  While messages are switched off (the main window is being
// built) it is kept until tellHeldWriteFailures().
void tellWriteFailure(const QString &detail);
// Tells the failures kept while messages were switched off; called right
// after they are switched on.
void tellHeldWriteFailures();

// Saves the settings; a file that could not be written is told, with the
// system's reason.  False then; the file keeps what it held.
bool saveSettingsTelling(etc::Settings *settings);

} // namespace gui
} // namespace lorb
} // namespace kiv
