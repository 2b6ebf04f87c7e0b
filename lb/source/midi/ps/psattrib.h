#pragma once
// Compiled-in attribute records of the keyboard's parameters.
//
// Every category has one constant table indexed by parameter id; the record at
// position k describes id k.  Unassigned ids carry the placeholder record
// (count 1, bitWidth 0, range 0..1).  The tables are constant-initialised
// (no code runs to build them), so they are valid before main() and can be
// read from any thread without locking.

#include <QVector>
#include <QtGlobal>

#include "lb/source/midi/ps/ps.h"

// Number of blocks at each block level, outermost first (at most three levels).
// Behaves like a small read-only list: size(), isEmpty(), operator[], range-for.
struct PsBlockCounts {
  static constexpr int MaxLevels = 3;

  quint16 levels[MaxLevels];
  quint8 levelCount;

  constexpr PsBlockCounts() : levels{0, 0, 0}, levelCount(0) {}
  constexpr PsBlockCounts(quint16 a) : levels{a, 0, 0}, levelCount(1) {}
  constexpr PsBlockCounts(quint16 a, quint16 b) : levels{a, b, 0}, levelCount(2) {}
  constexpr PsBlockCounts(quint16 a, quint16 b, quint16 c)
      : levels{a, b, c}, levelCount(3) {}

  constexpr int size() const { return levelCount; }
  constexpr int count() const { return levelCount; }
  constexpr bool isEmpty() const { return levelCount == 0; }
  // Level i (0 = outermost); 0 for a level the parameter does not have.
  constexpr quint16 operator[](int i) const {
    return (i >= 0 && i < levelCount) ? levels[i] : quint16(0);
  }
  constexpr quint16 at(int i) const { return (*this)[i]; }
  constexpr const quint16 *begin() const { return levels; }
  constexpr const quint16 *end() const { return levels + levelCount; }
  // Number of instances: product of the levels (1 when there are no blocks).
  constexpr int instanceCount() const {
    int n = 1;
    for (int i = 0; i < levelCount; ++i)
      n *= levels[i];
    return n;
  }
  QVector<quint16> toVector() const {
    return QVector<quint16>(begin(), end());
  }
  friend constexpr bool operator==(const PsBlockCounts &a, const PsBlockCounts &b) {
    if (a.levelCount != b.levelCount)
      return false;
    for (int i = 0; i < a.levelCount; ++i)
      if (a.levels[i] != b.levels[i])
        return false;
    return true;
  }
  friend constexpr bool operator!=(const PsBlockCounts &a, const PsBlockCounts &b) {
    return !(a == b);
  }
};

// The description of one parameter id.
struct PsParameterAttrib {
  quint16 count;         // elements; item index runs 0..count-1
  quint16 bitWidth;      // significant bits of one element; 0 = unassigned id
  quint32 minimum;       // smallest element value (unsigned)
  quint32 maximum;       // largest element value (unsigned; may be 4294967295)
  quint32 defaultValue;  // initial element value
  quint32 center;        // value that stands for zero in a bipolar parameter, else 0
  PsBlockCounts blockCounts;

  // A parameter id with a name (the placeholder and the empty record have width 0).
  constexpr bool isAssigned() const { return bitWidth != 0; }

  friend constexpr bool operator==(const PsParameterAttrib &a, const PsParameterAttrib &b) {
    return a.count == b.count && a.bitWidth == b.bitWidth && a.minimum == b.minimum &&
           a.maximum == b.maximum && a.defaultValue == b.defaultValue &&
           a.center == b.center && a.blockCounts == b.blockCounts;
  }
  friend constexpr bool operator!=(const PsParameterAttrib &a, const PsParameterAttrib &b) {
    return !(a == b);
  }
};

// The record of parameter `id` of `category`.  A code that is no category, a
// negative id and an id at or beyond the category's record count all give the
// shared empty record (every field 0, no blocks); nothing is read outside a
// table.  Constant time, no allocation, no lock; the reference stays valid
// for the whole run.
// The id is taken as a 64-bit number so that both signed and unsigned callers
// reach the same bounds check.
const PsParameterAttrib &PsGetParameterAttrib(kiv::lorb::sysex::PS::Category category,
                                              qint64 id);

// The shared empty record.
const PsParameterAttrib &PsEmptyParameterAttrib();

// The placeholder record of an unassigned id: 1, 0, 0, 1, 0, 0, no blocks.
constexpr PsParameterAttrib PsPlaceholderParameterAttrib{1, 0, 0, 1, 0, 0, PsBlockCounts()};

// Number of records (ids) of a category's table; 0 for a code that is no category.
int PsParameterAttribCount(kiv::lorb::sysex::PS::Category category);

// The per-category tables, in id order.
extern const PsParameterAttrib PsAttrib_SYSTEM[208];
extern const PsParameterAttrib PsAttrib_SETUP[32];
extern const PsParameterAttrib PsAttrib_PATCH[854];
extern const PsParameterAttrib PsAttrib_TONE[107];
extern const PsParameterAttrib PsAttrib_PIANO[30];
extern const PsParameterAttrib PsAttrib_MELODY[28];
extern const PsParameterAttrib PsAttrib_DRUM[55];
extern const PsParameterAttrib PsAttrib_LMPIANO[34];
extern const PsParameterAttrib PsAttrib_LMMELODY[33];
extern const PsParameterAttrib PsAttrib_LAYERTONE[69];
extern const PsParameterAttrib PsAttrib_VERSATILE[33];
extern const PsParameterAttrib PsAttrib_DRAWBAR[12];
extern const PsParameterAttrib PsAttrib_SPLIT[49];
extern const PsParameterAttrib PsAttrib_INST[31];
extern const PsParameterAttrib PsAttrib_WAVEPARAM[21];
extern const PsParameterAttrib PsAttrib_WAVEDATA[2];
extern const PsParameterAttrib PsAttrib_DSP[5];
extern const PsParameterAttrib PsAttrib_KEYSCANNER[28];
extern const PsParameterAttrib PsAttrib_SCALETUNE[2];
extern const PsParameterAttrib PsAttrib_STRETCHTUNE[1];
extern const PsParameterAttrib PsAttrib_EXTTBL[1];
extern const PsParameterAttrib PsAttrib_TABLE[1];
extern const PsParameterAttrib PsAttrib_TONESTRETCHTUNE[1];
extern const PsParameterAttrib PsAttrib_SMF[3];
extern const PsParameterAttrib PsAttrib_ARPEGGIODIR[3];
extern const PsParameterAttrib PsAttrib_PHRASEDIR[3];
extern const PsParameterAttrib PsAttrib_SONGDIR[3];
extern const PsParameterAttrib PsAttrib_LCDCONTROLLER[2];
extern const PsParameterAttrib PsAttrib_SPEC[82];
extern const PsParameterAttrib PsAttrib_RESONATOR[21];
extern const PsParameterAttrib PsAttrib_ARTICULATIONLFO[6];
extern const PsParameterAttrib PsAttrib_TONESETTING[14];
extern const PsParameterAttrib PsAttrib_DEVELOPMENT[2];

namespace kiv {
namespace lorb {
namespace sysex {

// Number of 7-bit data bytes that carry one value of `width` bits: width / 7
// rounded up (0 -> 0, 7 -> 1, 8 -> 2, 14 -> 2, 16 -> 3, 32 -> 5).  The width
// is taken as an unsigned 8-bit number, as the SysEx codec does.
constexpr int bit2byteLength(quint8 width) { return (int(width) + 6) / 7; }

} // namespace sysex
} // namespace lorb
} // namespace kiv
