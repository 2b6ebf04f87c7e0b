#pragma once
// Value conversions between the controls of the user tone page's parameter
// panels and the values stored in the tone data.  Pure functions: the panels'
// tables name one of these for each control, and the writers, the loaders and
// the tests all go through them.

namespace kiv {
namespace ted {
namespace gui {
namespace toneconv {

// The conversion a table row names.
enum class Kind {
  AsIs,        // d = v
  Offset,      // d = v + k
  Level,       // 8-bit items with centre 128: d = 2v + 128, 255 for 63
  Time,        // 10-bit envelope rates with centre 512 (rate table)
  LayerDepth,  // Tessel Layer LFO layer depths: d = 2v, 255 for 127
  FineTune16,  // 16-bit two's complement of the control value
  FilterType,  // Tessel Layer filter type combo order to stored type
  PitchCoarse, // drum key pitch: the semitone half of the packed value
  PitchFine,   // drum key pitch: the fine half of the packed value
};

// Level: control -64..63 to stored 0, 2, .. 252, then 255 for 63.
int levelToData(int v);
// Stored level to control: (d - 128) / 2 truncated toward zero.
int levelFromData(int d);

// Envelope time: control -64..63 to a stored rate 0..1023 (0 gives 512).
int timeToRate(int t);
// Stored rate to control time; the exact inverse of timeToRate over -64..63.
// A rate below 48 gives 64, which the spin boxes limit to 63.
int pitchLevelToDisplay(int rate);

// Drum key pitch: coarse semitone s and fine f (512 to the semitone) packed
// into one signed 16-bit value 512 * s + f.
int packPitch(int semitone, int fine);
void unpackPitch(int stored, int &semitone, int &fine);

// Tessel Layer LFO layer depth: 0..127 to 2v, 255 for 127; back: d div 2.
int layerDepthToData(int v);
int layerDepthFromData(int d);

// 16-bit fine tune: the low 16 bits of the value; back: read as signed.
int fineTune16ToData(int v);
int fineTune16FromData(int d);

// Filter type: combo order "LPF1", "LPF2", "LPF3", "BPF", "HPF" to the stored
// types 3, 4, 0, 2, 1 (any other index writes 3) and back (any value outside
// 0..4 shows "LPF1").
int filterTypeToData(int index);
int filterTypeFromData(int d);

// Fine tune of a wave source (1/512 semitone, signed 16-bit) to cent,
// truncated toward zero.
int centFromFineTune(int fine);

// A row's conversion in each direction (k is the offset of Kind::Offset).
// The two pitch halves replace their part of the value stored before
// (toDataOver); toData takes 0 for it.
int toData(Kind kind, int k, int v);
int toDataOver(Kind kind, int k, int v, int stored);
int fromData(Kind kind, int k, int d);

} // namespace toneconv
} // namespace gui
} // namespace ted
} // namespace kiv
