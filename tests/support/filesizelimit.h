#pragma once
// While a FileSizeLimit lives, no file of the process may grow past the given
// size: writes and sizing beyond it fail as they do on a volume that has run
// full (SIGXFSZ is ignored, so the call fails instead of the process ending).
// No special file system is needed, and it holds for root as well.

#include <QtGlobal>

#include <signal.h>
#include <sys/resource.h>

namespace vqtest {

class FileSizeLimit {
public:
  explicit FileSizeLimit(quint64 bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = rlim_t(bytes);
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
  }
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;
  bool isActive() const { return m_active; }

private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
  bool m_active = false;
};

} // namespace vqtest
