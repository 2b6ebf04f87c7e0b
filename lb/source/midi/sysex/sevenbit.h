#pragma once
// Numbers and data carried in 7-bit bytes inside SysEx messages.

#include <QByteArray>
#include <QtGlobal>

#include "lb/source/midi/ps/psattrib.h" // bit2byteLength

namespace kiv {
namespace lorb {
namespace sysex {

// Appends `value` as bit2byteLength(width) groups of seven bits, least
// significant group first.  Below 32 bits the value is first cut to its low
// `width` bits.
void appendSevenBitValue(QByteArray &bytes, int width, quint32 value);
// Reads a value written by appendSevenBitValue from bit2byteLength(width)
// bytes at `position` (the caller makes sure they exist).  Bits above bit 31
// are dropped; there is no sign extension.
quint32 readSevenBitValue(const char *position, int width);

// A 14-bit header number: two groups (upper bits of larger values are lost).
inline void appendFourteenBit(QByteArray &bytes, quint32 value) {
  appendSevenBitValue(bytes, 14, value);
}
inline quint32 readFourteenBit(const char *position) { return readSevenBitValue(position, 14); }

// Number of groups that carry `length` bytes in 7-in-8 packing: ceil(8 x length / 7).
constexpr int packedLength(int length) { return (length * 8 + 6) / 7; }
// Appends the bytes as one little-endian bit stream cut into 7-bit groups.
void appendPacked(QByteArray &out, const char *data, int length);
QByteArray packSevenInEight(const QByteArray &data);
// The inverse: unpacks groups from `groups` (at most `available` of them)
// until `length` bytes are produced or the groups run out.
QByteArray unpackSevenInEight(const char *groups, int available, int length);

} // namespace sysex
} // namespace lorb
} // namespace kiv
