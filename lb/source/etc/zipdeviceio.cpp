/*
 * Lets minizip write an archive through an open QIODevice by supplying a table of I/O callbacks.
 * zipCreateOnDevice puts the device pointer into the table's opaque field, openDevice hands it
 * back as the stream, and the other callbacks cast that stream to the device again. The position
 * lives in the device, so nothing else should move it while the archive is open.
 */
#include "lb/source/etc/zipdeviceio.h"

#include <QIODevice>

namespace kiv {
namespace lorb {
namespace etc {

namespace {

QIODevice *dev(voidpf stream) { return static_cast<QIODevice *>(stream); }

voidpf ZCALLBACK openDevice(voidpf opaque, const void *, int) { return opaque; }

uLong ZCALLBACK readDevice(voidpf, voidpf stream, void *buf, uLong size) {
  const qint64 got = dev(stream)->read(static_cast<char *>(buf), qint64(size));
  return got < 0 ? 0 : uLong(got);
}

uLong ZCALLBACK writeDevice(voidpf, voidpf stream, const void *buf, uLong size) {
  // A failed write (-1) becomes a count of 0, which minizip takes as fewer bytes than it asked
  // for.
  const qint64 put = dev(stream)->write(static_cast<const char *>(buf), qint64(size));
  return put < 0 ? 0 : uLong(put);
}

ZPOS64_T ZCALLBACK tellDevice(voidpf, voidpf stream) { return ZPOS64_T(dev(stream)->pos()); }

long ZCALLBACK seekDevice(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  QIODevice *d = dev(stream);
  qint64 target = qint64(offset);
  if (origin == ZLIB_FILEFUNC_SEEK_CUR)
    target += d->pos();
  else if (origin == ZLIB_FILEFUNC_SEEK_END)
    target += d->size();
  return d->seek(target) ? 0 : -1;
}

// The device belongs to the caller.
int ZCALLBACK closeDevice(voidpf, voidpf) { return 0; }

int ZCALLBACK deviceError(voidpf, voidpf) { return 0; }

} // namespace

zipFile zipCreateOnDevice(QIODevice *device) {
  // minizip seeks back to fill in the sizes and CRC of a member's local header, so a sequential
  // device cannot serve.
  if (!device || !device->isWritable() || device->isSequential())
    return nullptr;
  zlib_filefunc64_def functions{};
  functions.zopen64_file = openDevice;
  functions.zread_file = readDevice;
  functions.zwrite_file = writeDevice;
  functions.ztell64_file = tellDevice;
  functions.zseek64_file = seekDevice;
  functions.zclose_file = closeDevice;
  functions.zerror_file = deviceError;
  functions.opaque = device;
  // minizip wants a non-null name even though the device is already open.
  return zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
}

} // namespace etc
} // namespace lorb
} // namespace kiv
