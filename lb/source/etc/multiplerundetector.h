#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;

namespace kiv {
namespace lorb {
namespace etc {

// Single-instance guard.  The constructor takes a lock file named after the
// product title; while the object lives no other instance can take it.  A
// lock left behind by an instance that crashed is stale and is taken over.
class MultipleRunDetector : public QObject {
  Q_OBJECT
public:
  // Name of the guard: the product title and " MultipleRunDetector".
  static QString guardName();
  // The lock file: in the user's runtime folder (else the temporary folder),
  // named after guardName().
  static QString defaultLockFilePath();

  explicit MultipleRunDetector(QObject *parent = nullptr);
  // A guard over a lock file of the caller's choice (tests).
  MultipleRunDetector(const QString &lockFilePath, QObject *parent = nullptr);
  ~MultipleRunDetector() override;

  // True when another instance holds the guard, or when it could not be taken.
  bool multipleRun = false;

private:
  void check(const QString &lockFilePath);

  std::unique_ptr<QLockFile> m_lock;
};

} // namespace etc
} // namespace lorb
} // namespace kiv
