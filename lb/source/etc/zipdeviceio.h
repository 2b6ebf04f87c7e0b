#pragma once
// minizip over a QIODevice: lets an archive be written into a QSaveFile, so
// that a new archive replaces the old file only when every byte of it was
// written.

#include <minizip/zip.h>

class QIODevice;

namespace kiv {
namespace lorb {
namespace etc {

// Starts a new archive (minizip create mode) on a device that is open for
// writing and seekable; the device stays owned by the caller and must
// outlive the handle.  zipClose does not close the device.  Null when
// minizip refuses.
zipFile zipCreateOnDevice(QIODevice *device);

} // namespace etc
} // namespace lorb
} // namespace kiv
