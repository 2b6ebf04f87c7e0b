#pragma once
// The edit-state file "last_edit_status" of the user tone page: the keys of
// the drum instruments and of the Tessel Layer layers as tables (read by the
// page's writer and reader and by the tests), the conversions between the
// stored parameters and the numbers in the file, the careful reading of
// numbers from a file that may have been edited by hand, and the safe write.

#include "ted/data/dsp/dspalgorithmlist.h"

#include <QSettings>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <functional>

#include <vector>

namespace kiv {
namespace ted {
namespace gui {
namespace editstate {

// The only version whose file is read back.
extern const char *const Version;
constexpr int DrumKeys = 128;
constexpr int Layers = 6;
constexpr int DspPositions = 16;

// How a number in the file relates to the stored parameter p.
enum class Conv {
  AsIs,       // v = p
  Offset,     // v = p - offset
  Half,       // v = (p - 128) / 2 truncated; back 2v + 128, 255 above 253
  Time,       // v = the shown envelope time of the 10-bit rate p
  LayerDepth, // v = p / 2; back 2v, 255 for 127
  FineTune16, // v = p as a signed 16-bit number
  FilterType, // v = the filter combo's index of the stored type
  Choice,     // v = p, an item index; a number outside min..max is not written
  KeyName,    // v = p mod 12 (first of a name/octave pair)
  KeyOctave,  // v = p div 12 (second of the pair)
  Coarse,     // v = the semitone part of a packed pitch
  Fine,       // v = the 1/512 semitone part of a packed pitch
};

// One of the 25 values kept per drum key: "inst<K>" + name.
struct InstKey {
  const char *name;
  quint16 item;  // DRUM parameter id
  int point;     // second block number (envelope point), or -1: blocks {key}
  Conv conv;
  int min, max;  // what the file may hold; other numbers are limited or skipped
};
const std::vector<InstKey> &drumInstKeys();

// One of the 76 values kept per Tessel Layer layer: "layer<L>" + suffix.
struct LayerKey {
  const char *suffix;
  quint16 item;  // LAYERTONE parameter id
  int point;     // envelope point, or -1: blocks {layer}
  Conv conv;
  int offset;    // of Conv::Offset
  int min, max;  // the range of the layer's control
};
const std::vector<LayerKey> &tesselLayerKeys();

// The stored parameter to the number in the file and back (pairs, coarse
// and fine are handled by the caller).
int toFile(Conv conv, int offset, int p);
int toStored(Conv conv, int offset, int v);

// The key of a spin box or combo box: its object name without "SpinBox" or
// "ComboBox" ("tesselVolumeSpinBox" -> "tesselVolume").
QString keyOfControl(const char *objectName);

// An edit state key by key, as a save sets it and as the page reads it back.
using Values = QVariantMap;
// Every key of a settings object with its value.
Values valuesOf(const QSettings &state);

// The integer of a key: def when the key is missing, 0 when its text is not
// a number.
int intValue(const Values &state, const QString &key, int def = 0);

// The DSP algorithms in the order of their numbers (the order of the page's
// algorithm combo box).
const kiv::ted::data::DspAlgorithmList &dspAlgorithms();

// Why the state file must not be restored, or an empty text when it may be.
// A file is restored whole or not at all: one that the parser reports
// damaged or cannot read (a line Qt's reader cannot read safely, a line
// Qt's writer cannot write back as it was read, included), a wave record of the stored kind that lacks one of its keys, a
// wave record after a gap in the numbering of its list (records were lost),
// or a value that does not read as its kind (a number, a text, the path of a
// sample file) is damaged, since reading part of it would place silent waves
// (keys, velocities and volume 0), or too few, and the next save would keep
// that.  Only a file of Version is looked into; another version
// is not read at all and counts as damaged only when it cannot be parsed.
QString damage(const QSettings &state);

// Writes the state file of `state` in one piece: fill() sets the values on a
// scratch copy, which replaces the old file only once it is complete; then
// `state` reads the file back.  A failed write is logged and gives false;
// the old file then stays as it was, and `error` (when given) receives the
// failure as the user is told it: the file and the system's reason.
bool commit(QSettings &state, const std::function<void(QSettings &)> &fill,
            QString *error = nullptr);

} // namespace editstate
} // namespace gui
} // namespace ted
} // namespace kiv
