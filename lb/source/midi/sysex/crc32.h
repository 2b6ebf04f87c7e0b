#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kiv {
namespace lorb {
namespace sysex {

// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320, initial value all
// ones, final inversion); the empty input gives 0.  Thread-safe.
quint32 crc32(const QByteArray &bytes);
quint32 crc32(const char *data, int size);
// Continues a CRC over more bytes: crc32(a + b) == crc32Update(crc32(a), b).
quint32 crc32Update(quint32 crc, const char *data, int size);
// The CRC of two pieces one after the other, from the CRC of each and the
// second one's length.
quint32 crc32Combine(quint32 first, quint32 second, qint64 secondLength);

} // namespace sysex
} // namespace lorb
} // namespace kiv
