/*
 * Converts between ordinary integers or bytes and the 7-bit bytes that SysEx allows. Single
 * numbers are split into groups by width, while bulk data runs through an accumulator as one
 * continuous bit stream.
 */
#include "lb/source/midi/sysex/sevenbit.h"

namespace kiv {
namespace lorb {
namespace sysex {

void appendSevenBitValue(QByteArray &bytes, int width, quint32 value) {
  const quint8 w = quint8(width);
  // Width 32 skips the mask because shifting a 32-bit number by 32 is undefined. 300 at width 14
  // becomes 2C 02.
  if (w < 32)
    value &= (quint32(1) << w) - 1;
  const int groups = bit2byteLength(w);
  for (int i = 0; i < groups; ++i) {
    const int shift = 7 * i;
    bytes.append(char(shift < 32 ? (value >> shift) & 0x7F : 0));
  }
}

quint32 readSevenBitValue(const char *position, int width) {
  const int groups = bit2byteLength(quint8(width));
  quint32 value = 0;
  for (int i = 0; i < groups; ++i) {
    const int shift = 7 * i;
    if (shift < 32)
      value += quint32(quint8(position[i]) & 0x7F) << shift;
  }
  return value;
}

void appendPacked(QByteArray &out, const char *data, int length) {
  quint32 acc = 0; // pending bits, least significant first
  int bits = 0;
  for (int i = 0; i < length; ++i) {
    acc |= quint32(quint8(data[i])) << bits;
    bits += 8;
    // At most 6 bits wait here before a byte is added, so `acc` never holds more than 14. FF 01
    // becomes 7F 03 00.
    while (bits >= 7) {
      out.append(char(acc & 0x7F));
      acc >>= 7;
      bits -= 7;
    }
  }
  // The last group is filled up with zero bits; after every seventh byte nothing is left over.
  if (bits > 0)
    out.append(char(acc & 0x7F));
}

QByteArray packSevenInEight(const QByteArray &data) {
  QByteArray out;
  out.reserve(packedLength(data.size()));
  appendPacked(out, data.constData(), data.size());
  return out;
}

QByteArray unpackSevenInEight(const char *groups, int available, int length) {
  QByteArray out;
  if (length <= 0)
    return out;
  out.reserve(length);
  quint32 acc = 0;
  int bits = 0;
  // Stops at `length`, so the filling bits of the last group never become an extra byte. The
  // result is shorter when the groups run out.
  for (int i = 0; i < available && out.size() < length; ++i) {
    acc |= quint32(quint8(groups[i]) & 0x7F) << bits;
    bits += 7;
    if (bits >= 8) {
      out.append(char(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  }
  return out;
}

} // namespace sysex
} // namespace lorb
} // namespace kiv
