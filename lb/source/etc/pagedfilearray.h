#pragma once
// An array of fixed-size elements that lives in a file and keeps one window
// of 1024 consecutive elements in memory, so that signals of any length are
// worked on in a fixed amount of memory.
//
// Element i lies at byte i x sizeof(T) of the device.  A miss moves the
// window so that it starts at the element asked for (windows are not aligned);
// the old window is written back first.  The array never makes its device
// grow: the owner sizes the file beforehand, and elements beyond its end are
// neither read nor written back.
//
// A failed seek, read or write makes the array failed() for good: the
// owner asks at its report points and when it is done (finish()), so that
// a file system that runs out of room never leaves unnoticed holes that
// read back as zeros.  Only a window that was asked for through at() is
// written back; value() reads without that.

#include <QDir>
#include <QFileDevice>
#include <QIODevice>
#include <QTemporaryFile>

#include <cstring>
#include <type_traits>

namespace kiv {
namespace lorb {
namespace etc {

// A temporary file opened without Qt's own read buffer: the array reads and
// writes whole windows and keeps them itself.
class UnbufferedTemporaryFile : public QTemporaryFile {
public:
  using QTemporaryFile::QTemporaryFile;
  bool openUnbuffered() { return open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
};

template <typename T>
class PagedFileArray {
  static_assert(std::is_trivially_copyable<T>::value, "elements are stored as raw bytes");

public:
  static constexpr qint64 WindowElements = 1024;

  // An array on a new temporary file in the system's temporary folder,
  // removed with the array.  Call openTemporary() before use.
  PagedFileArray()
      : m_ownsDevice(true),
        m_device(new UnbufferedTemporaryFile(
            QDir::temp().filePath(QStringLiteral("vq_paged_XXXXXX")))) {}

  // An array over an open device that the caller owns and keeps open.
  explicit PagedFileArray(QIODevice *device) : m_ownsDevice(false), m_device(device) {}

  ~PagedFileArray() {
    flush();
    if (m_ownsDevice)
      delete m_device;
  }

  PagedFileArray(const PagedFileArray &) = delete;
  PagedFileArray &operator=(const PagedFileArray &) = delete;

  // Opens the temporary file for reading and writing and sizes it for n
  // elements.  False (and the array failed) when either fails.
  bool openTemporary(qint64 elements) {
    auto *file = m_ownsDevice ? static_cast<UnbufferedTemporaryFile *>(m_device) : nullptr;
    if (!file || elements < 0 || !file->openUnbuffered() ||
        !file->resize(elements * qint64(sizeof(T))))
      m_failed = true;
    return !m_failed;
  }

  QIODevice *device() const { return m_device; }
  qint64 windowStart() const { return m_windowStart; }
  bool isLoaded() const { return m_loaded; }
  // A seek, read or write of the device failed (or the temporary file could
  // not be opened and sized): what the array holds cannot be trusted.
  bool failed() const { return m_failed; }

  // The element at index i for reading and writing, valid until the next
  // access to this array.  Its window is written back when it moves.
  T &at(qint64 i) {
    T &element = load(i);
    m_dirty = true;
    return element;
  }

  // The element at index i, read only: the window is not written back for it.
  T value(qint64 i) { return load(i); }

  // Runs of elements straight from and to the device, for walks that go
  // through a signal in order: one call moves a whole run instead of one
  // window per 1024 elements.  The window is written back first (when it
  // was written) and given up, so both ways of access always agree.
  //
  // read(): count elements from first into dst; elements past the end of
  // the device read as zero.  False once the array has failed.
  bool read(qint64 first, T *dst, qint64 count) {
    dropWindow();
    if (first < 0 || count < 0) {
      m_failed = true;
      return false;
    }
    const qint64 bytes = count * qint64(sizeof(T));
    const qint64 position = first * qint64(sizeof(T));
    const qint64 available = qBound<qint64>(0, m_device->size() - position, bytes);
    qint64 got = 0;
    if (available > 0) {
      if (!m_device->seek(position))
        m_failed = true;
      else
        got = readFully(reinterpret_cast<char *>(dst), available);
    }
    std::memset(reinterpret_cast<char *>(dst) + got, 0, size_t(bytes - got));
    return !m_failed;
  }

  // write(): count elements from src at first, never past the end of the
  // device.  False once the array has failed.
  bool write(qint64 first, const T *src, qint64 count) {
    dropWindow();
    if (first < 0 || count < 0) {
      m_failed = true;
      return false;
    }
    const qint64 position = first * qint64(sizeof(T));
    const qint64 bytes =
        qBound<qint64>(0, m_device->size() - position, count * qint64(sizeof(T)));
    if (bytes > 0 && (!m_device->seek(position) ||
                      m_device->write(reinterpret_cast<const char *>(src), bytes) != bytes))
      m_failed = true;
    return !m_failed;
  }

  // Writes the window back, never past the end of the device; false once
  // the array has failed.
  bool flush() {
    if (!m_loaded || !m_dirty)
      return !m_failed;
    m_dirty = false;
    const qint64 position = m_windowStart * qint64(sizeof(T));
    const qint64 room = m_device->size() - position;
    if (position < 0 || room <= 0)
      return !m_failed;
    const qint64 bytes = qMin(WindowElements * qint64(sizeof(T)), room);
    if (!m_device->seek(position) ||
        m_device->write(reinterpret_cast<const char *>(m_window), bytes) != bytes)
      m_failed = true;
    return !m_failed;
  }

  // Writes the window back and, for a buffered file, what the file still
  // holds in memory; true when every write so far reached the device.
  bool finish() {
    flush();
    if (auto *file = qobject_cast<QFileDevice *>(m_device))
      if (file->isOpen() && !file->flush())
        m_failed = true;
    return !m_failed;
  }

private:
  void dropWindow() {
    flush();
    m_loaded = false;
  }

  // Reads until bytes have come or the device has no more; sets failed on
  // an error.  The bytes read.
  qint64 readFully(char *dst, qint64 bytes) {
    qint64 got = 0;
    while (got < bytes) {
      const qint64 n = m_device->read(dst + got, bytes - got);
      if (n < 0) {
        m_failed = true;
        break;
      }
      if (n == 0)
        break;
      got += n;
    }
    return got;
  }

  T &load(qint64 i) {
    if (m_loaded && quint64(i - m_windowStart) < quint64(WindowElements))
      return m_window[i - m_windowStart];
    if (m_loaded)
      flush();
    m_loaded = true;
    m_windowStart = i;
    // Seeking past the end could make some devices grow: only read what is there.
    const qint64 position = i * qint64(sizeof(T));
    if (position >= 0 && position < m_device->size()) {
      if (!m_device->seek(position) ||
          m_device->read(reinterpret_cast<char *>(m_window),
                         WindowElements * qint64(sizeof(T))) < 0)
        m_failed = true;
    }
    return m_window[0];
  }

  bool m_ownsDevice;
  QIODevice *m_device;
  T m_window[WindowElements] = {};
  bool m_loaded = false;
  bool m_dirty = false;
  bool m_failed = false;
  qint64 m_windowStart = 0;
};

} // namespace etc
} // namespace lorb
} // namespace kiv
