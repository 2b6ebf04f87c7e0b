#pragma once
// Names of the wave map's keys, shared by the areas, the keyboard strip and
// the editor's original-key boxes.

#include <QString>
#include <QStringList>

namespace kiv {
namespace wavemap {

// "C", "C#", ..., "B": indexed by key % 12.
const QStringList &noteNames();
// "-1", "0", ..., "9": indexed by key / 12.
const QStringList &octaveNames();

// The note name of key % 12 followed at once by the octave name of key / 12:
// key 0 is "C-1", key 60 "C4", key 127 "G9".  The strip's right edge counts
// as key 128 ("G#9"); keys outside 0..131 have no name (empty text).
QString keyName(int key);

// The key that a note-name index (0..11) and an octave index (0..10) denote,
// name + 12 x octave, kept inside the MIDI range 0..127: "A" with "9" would
// be 129 and gives 127.
int keyFromNameAndOctave(int nameIndex, int octaveIndex);

} // namespace wavemap
} // namespace kiv
