#include "lb/source/midi/sysex/crc32.h"

#include <zlib.h>

namespace kiv {
namespace lorb {
namespace sysex {

// The IEEE CRC-32 of the bulk protocol and the tone files is zlib's: one
// implementation for the whole program, and a fast one for megabyte bodies.
quint32 crc32Update(quint32 crc, const char *data, int size) {
  if (!data || size <= 0)
    return crc;
  return quint32(::crc32(uLong(crc), reinterpret_cast<const Bytef *>(data), uInt(size)));
}

quint32 crc32Combine(quint32 first, quint32 second, qint64 secondLength) {
  return quint32(::crc32_combine(uLong(first), uLong(second), z_off_t(secondLength)));
}

quint32 crc32(const char *data, int size) { return crc32Update(0, data, size); }

quint32 crc32(const QByteArray &bytes) { return crc32(bytes.constData(), bytes.size()); }

} // namespace sysex
} // namespace lorb
} // namespace kiv
