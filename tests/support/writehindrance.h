#pragma once
// While a WriteHindrance lives, a folder cannot take what is written into
// it: either the folder is read-only ("read-only", see UnwritableFolder) or
// the disk counts as full (any other kind: no file may grow past the given
// size, see FileSizeLimit).  The tables of the write-failure tests name the
// kind by these words.

#include <QString>

#include <memory>

#include "tests/support/filesizelimit.h"
#include "tests/support/unwritablefolder.h"

namespace vqtest {

class WriteHindrance {
public:
  WriteHindrance(const QString &kind, const QString &folder, quint64 sizeLimit) {
    if (kind == QLatin1String("read-only"))
      m_locked = std::make_unique<UnwritableFolder>(folder);
    else
      m_limit = std::make_unique<FileSizeLimit>(sizeLimit);
  }
  bool isActive() const { return m_locked ? m_locked->isActive() : m_limit->isActive(); }

private:
  std::unique_ptr<UnwritableFolder> m_locked;
  std::unique_ptr<FileSizeLimit> m_limit;
};

} // namespace vqtest
