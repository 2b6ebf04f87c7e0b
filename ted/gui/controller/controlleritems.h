#pragma once
// The item lists of the controller test panel's combo boxes.  In every list
// an item's index is the number the panel sends; the text only shows it.

#include <QStringList>

namespace kiv {
namespace ted {
namespace gui {
namespace ctlitems {

QStringList channels();        // "1".."16"
QStringList monoModes();       // "Off", "1".."16"
QStringList gsResetDevices();  // "1".."31", "7F BroadCast"
QStringList programs();        // "001".."128"
QStringList controllers();     // "00 BankMSB".."77 reserved"
QStringList notes();           // "00 C -1".."7F G  9"
QStringList rpns();
QStringList nrpns();
QStringList reverbTypes();
QStringList chorusTypes();

// First indices.
enum {
  FirstGsResetDevice = 16,
  FirstAss1 = 0x07,
  FirstAss2 = 0x0A,
  FirstAss3 = 0x49,
  FirstAss4 = 0x4A,
  FirstAss5 = 0x10,
};

} // namespace ctlitems
} // namespace gui
} // namespace ted
} // namespace kiv
