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

#include <QDir>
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
  // elements.  False when that fails (the array then reads stale or zero
  // elements and writes nothing).
  bool openTemporary(qint64 elements) {
    auto *file = m_ownsDevice ? static_cast<UnbufferedTemporaryFile *>(m_device) : nullptr;
    if (!file || !file->openUnbuffered())
      return false;
    return file->resize(elements * qint64(sizeof(T)));
  }

  QIODevice *device() const { return m_device; }
  qint64 windowStart() const { return m_windowStart; }
  bool isLoaded() const { return m_loaded; }

  // The element at index i, valid until the next at() on this array.
  T &at(qint64 i) {
    if (m_loaded && quint64(i - m_windowStart) < quint64(WindowElements))
      return m_window[i - m_windowStart];
    if (m_loaded)
      flush();
    m_loaded = true;
    m_windowStart = i;
    // Seeking past the end could make some devices grow: only read what is there.
    const qint64 position = i * qint64(sizeof(T));
    if (position >= 0 && position < m_device->size() && m_device->seek(position))
      m_device->read(reinterpret_cast<char *>(m_window), WindowElements * qint64(sizeof(T)));
    return m_window[0];
  }

  // Writes the window back, never past the end of the device.
  void flush() {
    if (!m_loaded)
      return;
    const qint64 position = m_windowStart * qint64(sizeof(T));
    const qint64 room = m_device->size() - position;
    if (position < 0 || room <= 0)
      return;
    const qint64 bytes = qMin(WindowElements * qint64(sizeof(T)), room);
    if (m_device->seek(position))
      m_device->write(reinterpret_cast<const char *>(m_window), bytes);
  }

private:
  bool m_ownsDevice;
  QIODevice *m_device;
  T m_window[WindowElements] = {};
  bool m_loaded = false;
  qint64 m_windowStart = 0;
};

} // namespace etc
} // namespace lorb
} // namespace kiv
