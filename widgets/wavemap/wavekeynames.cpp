/*
 * Converts between key numbers and their note and octave names by splitting a key into remainder
 * and quotient by 12.
 */
#include "widgets/wavemap/wavekeynames.h"

#include <QtGlobal>

namespace kiv {
namespace wavemap {

const QStringList &noteNames() {
  static const QStringList names{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return names;
}

const QStringList &octaveNames() {
  static const QStringList names{"-1", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  return names;
}

QString keyName(int key) {
  // Negatives need their own test: -1 / 12 is 0 and would pass, yet -1 % 12 is -1, outside the
  // list.
  if (key < 0 || key / 12 >= octaveNames().size())
    return QString();
  return noteNames().at(key % 12) + octaveNames().at(key / 12);
}

int keyFromNameAndOctave(int nameIndex, int octaveIndex) {
  return qBound(0, nameIndex + 12 * octaveIndex, 127);
}

} // namespace wavemap
} // namespace kiv
