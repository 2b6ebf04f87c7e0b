#pragma once
// A yes/no decision asked by a command on the communication thread (for
// example whether data on the keyboard may be replaced).  While a checker
// waits for an answer it emits waitRequired() again and again, on the
// waiting thread, so that the asking command can keep its keyboard session
// alive from there.

#include <QCoreApplication>
#include <QObject>
#include <QVariant>

namespace kiv {
namespace lorb {
namespace etc {

class GenericChecker : public QObject {
  Q_OBJECT
public:
  explicit GenericChecker(QObject *parent = nullptr) : QObject(parent) {}
  virtual bool check(QVariant value) = 0;

signals:
  void waitRequired();
};

// Allows every replacement without asking.
class AlwaysYesChecker : public GenericChecker {
  Q_OBJECT
public:
  explicit AlwaysYesChecker(QObject *parent = nullptr) : GenericChecker(parent) {}
  bool check(QVariant) override { return true; }

  // The process-wide one (made on first use, owned by the application
  // object), for sends that never ask.
  static AlwaysYesChecker *shared() {
    static AlwaysYesChecker *checker = new AlwaysYesChecker(QCoreApplication::instance());
    return checker;
  }
};

} // namespace etc
} // namespace lorb
} // namespace kiv
