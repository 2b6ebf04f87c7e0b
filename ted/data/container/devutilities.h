#pragma once
// Developer utilities of the parameter-set layer: the MIDI pair named in the
// tone-editor settings, the parameter-list CSV export and the MIDI note
// names the developer screens list keys with.

#include "lb/source/midi/ps/ps.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;

// Closes both MIDI devices of the keyboard communicator.
void closeMidiDevices();
// Opens the input and output whose names equal the given ones exactly.
// True at once when a pair is already open (nothing is reopened); false,
// with nothing opened, when either name matches no device.
bool openMidiDevicesByName(const QString &inputName, const QString &outputName);
// The same with the settings "MidiInDevice" and "MidiOutDevice".
bool openMidiDevicesFromSettings();

// The whole resource ":/tmpl/ParameterList_<name>.csv.tmpl" (display name
// in lower case); empty when the category has none.
QByteArray parameterListTemplate(kiv::lorb::sysex::PS::Category category);

// Writes the values of the listed parameter-set files as CSV, filling the
// category's parameter-list template once per file (the three heading lines
// only for the first).  Opens the device itself and leaves it open; throws
// its error text (QString) when it cannot be opened.  A file that cannot be
// loaded contributes the items' default values.
void outputParameterListCsv(kiv::lorb::sysex::PS::Category category,
                            kiv::lorb::sysex::PS::MemType memoryType,
                            const QStringList &files, QIODevice *device);

// One filled copy of a template text for the file at `position` (the
// container already holds its values): every tag "<key>" becomes the
// value, in one pass from left to right.
QString fillParameterListText(const QString &text, const PsDataContainer *container,
                              int position, const QString &fileName);

// The 128 MIDI note names, four characters each: "C -1" .. "G  9".
QStringList midiNoteNames();

} // namespace data
} // namespace ted
} // namespace kiv
