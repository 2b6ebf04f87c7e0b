#include "lb/source/midi/sysex/crc32.h"

#include <array>

namespace kiv {
namespace lorb {
namespace sysex {

namespace {

constexpr std::array<quint32, 256> makeTable() {
  std::array<quint32, 256> table{};
  for (quint32 n = 0; n < 256; ++n) {
    quint32 c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
    table[n] = c;
  }
  return table;
}

constexpr std::array<quint32, 256> CrcTable = makeTable();

} // namespace

quint32 crc32Update(quint32 crc, const char *data, int size) {
  quint32 value = ~crc;
  for (int i = 0; i < size; ++i)
    value = (value >> 8) ^ CrcTable[(value ^ quint8(data[i])) & 0xFF];
  return ~value;
}

quint32 crc32(const char *data, int size) { return crc32Update(0, data, size); }

quint32 crc32(const QByteArray &bytes) { return crc32(bytes.constData(), bytes.size()); }

} // namespace sysex
} // namespace lorb
} // namespace kiv
