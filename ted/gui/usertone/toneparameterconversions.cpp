/*
 * Converts between control values and stored tone data. toDataOver and fromData pick a conversion
 * by Kind and pass the value to the small functions above them, while toData is toDataOver with 0
 * as the earlier stored value. Nothing is kept between calls but constant lookup tables. AsIs and
 * Offset check no range, so a value outside the item's range comes out unlimited.
 */
#include "ted/gui/usertone/toneparameterconversions.h"

#include <array>
#include <cstdlib>

namespace kiv {
namespace ted {
namespace gui {
namespace toneconv {

namespace {

// rate(t) for t = 1..63 (index t - 1): the keyboard's envelope-time curve.
std::array<int, 63> buildRates() {
  std::array<int, 63> r{};
  int t = 0;
  r[t++] = 491;
  for (int v = 488; t < 10; v -= 3)
    r[t++] = v;                 // t = 2..10: 488 .. 464
  for (int v = 460; t < 54; v -= 4)
    r[t++] = v;                 // t = 11..54: 460 .. 288
  for (int v : {280, 272, 256, 240, 224, 208, 176, 144, 80})
    r[t++] = v;                 // t = 55..63
  return r;
}

const std::array<int, 63> &rates() {
  static const std::array<int, 63> r = buildRates();
  return r;
}

// Rounds down for negative values too, where plain division would truncate: -127 gives -64, not
// -63.
int floorDiv2(int x) { return x >= 0 ? x / 2 : -((-x + 1) / 2); }

} // namespace

int levelToData(int v) {
  const int d = 2 * v + 128;
  // 63 would give 254; it is raised to 255 so that the top of the control reaches the top of the
  // byte. levelFromData(255) still gives 63.
  return d <= 253 ? d : 255;
}

int levelFromData(int d) { return (d - 128) / 2; }

int timeToRate(int t) {
  if (t == 0)
    return 512;
  if (t > 0)
    return rates()[size_t(t > 63 ? 62 : t - 1)];
  // Catching -64 and below here keeps the index -t - 1 within the table's 63 entries.
  if (t <= -64)
    return 1023;
  // Mirrors the positive side around 512: 1 gives 491 and -1 gives 533.
  return 1024 - rates()[size_t(-t - 1)];
}

int pitchLevelToDisplay(int rate) {
  // Twice the signed distance from the centre 512. The bands below turn its size into b, 127 near
  // the centre down to 0 at the ends; rate 464 has m = 96, b = 132 - 24 = 108 and shows 10.
  const int e = 2 * rate - 1024;
  if (e == 0)
    return 0;
  const int m = std::abs(e);
  int b;
  if (m <= 41)
    b = 127;
  else if (m <= 95)
    b = 140 - m / 3;
  else if (m <= 447)
    b = 132 - m / 4;
  else if (m <= 479)
    b = 76 - m / 8;
  else if (m <= 607)
    b = 46 - m / 16;
  else if (m <= 735)
    b = 27 - m / 32;
  else if (m <= 864)
    b = 15 - m / 64;
  else if (m <= 928)
    b = 1;
  else
    b = 0;
  return rate < 512 ? floorDiv2(128 - b) : floorDiv2(b - 128);
}

int packPitch(int semitone, int fine) {
  // Seven-bit wrap of the semitone into -64..63.
  int s = ((semitone + 64) % 128 + 128) % 128 - 64;
  return 512 * s + fine;
}

// The fine part is signed, so nine low bits above 255 belong to the next semitone: -1 splits into
// semitone 0, fine -1. The wrap from 64 to -64 undoes packPitch(-64, -1), whose low 16 bits read
// as 32767.
void unpackPitch(int stored, int &semitone, int &fine) {
  const int p = int(short(stored & 0xFFFF));
  int s = p >> 9;
  const int f9 = p & 0x1FF;
  if (f9 > 255) {
    s += 1;
    fine = f9 - 512;
    if (s == 64)
      s = -64;
  } else {
    fine = f9;
  }
  semitone = s;
}

int layerDepthToData(int v) { return v >= 127 ? 255 : 2 * v; }
int layerDepthFromData(int d) { return d / 2; }

int fineTune16ToData(int v) { return v & 0xFFFF; }
int fineTune16FromData(int d) { return int(short(d & 0xFFFF)); }

int filterTypeToData(int index) {
  static const int types[] = {3, 4, 0, 2, 1};
  return index >= 0 && index < 5 ? types[index] : 3;
}

int filterTypeFromData(int d) {
  switch (d) {
  case 0: return 2; // LPF3
  case 1: return 4; // HPF
  case 2: return 3; // BPF
  case 4: return 1; // LPF2
  default: return 0; // LPF1
  }
}

int centFromFineTune(int fine) {
  const int f = int(short(fine & 0xFFFF));
  return f * 100 / 512; // C++ division truncates toward zero
}

int toData(Kind kind, int k, int v) { return toDataOver(kind, k, v, 0); }

int toDataOver(Kind kind, int k, int v, int stored) {
  switch (kind) {
  case Kind::AsIs: return v;
  case Kind::Offset: return v + k;
  case Kind::Level: return levelToData(v);
  case Kind::Time: return timeToRate(v);
  case Kind::LayerDepth: return layerDepthToData(v);
  case Kind::FineTune16: return fineTune16ToData(v);
  case Kind::FilterType: return filterTypeToData(v);
  case Kind::PitchCoarse:
  case Kind::PitchFine: {
    int semitone = 0, fine = 0;
    // Unpacking first keeps the other half: stored 1034 (semitone 2, fine 10) with coarse 3
    // becomes 1546.
    unpackPitch(stored, semitone, fine);
    (kind == Kind::PitchCoarse ? semitone : fine) = v;
    return packPitch(semitone, fine);
  }
  }
  return v;
}

int fromData(Kind kind, int k, int d) {
  switch (kind) {
  case Kind::AsIs: return d;
  case Kind::Offset: return d - k;
  case Kind::Level: return levelFromData(d);
  case Kind::Time: return pitchLevelToDisplay(d);
  case Kind::LayerDepth: return layerDepthFromData(d);
  case Kind::FineTune16: return fineTune16FromData(d);
  case Kind::FilterType: return filterTypeFromData(d);
  case Kind::PitchCoarse:
  case Kind::PitchFine: {
    int semitone = 0, fine = 0;
    unpackPitch(d, semitone, fine);
    return kind == Kind::PitchCoarse ? semitone : fine;
  }
  }
  return d;
}

} // namespace toneconv
} // namespace gui
} // namespace ted
} // namespace kiv
