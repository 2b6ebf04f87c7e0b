#pragma once
// Sends a data package (".QPK") to the connected keyboard: every used slot
// becomes one bulk send into the user area of the same number.  Runs on the
// GUI thread: it opens a private copy of the package, checks the model and
// the phrase memory, and queues the sends through the communicator, which
// runs them later.  Items that could not be read or were not valid data for
// the model are listed by name for the caller to report.
//
// Use: construct, setReceivers, fill the canceler and suspender of
// `wiring`, set `capacityChecked`, checkPackage; only when that gives 0,
// checkAndSendPackage on the same object; then read the two lists.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include "lb/source/comm/progresswiring.h"

namespace kiv {
namespace lorb {
namespace file {
class PackageFile;
}
namespace comm {

class KeyboardCommunicator;

class PackageSender : public QObject {
  Q_OBJECT
public:
  // Result codes of checkPackage and checkAndSendPackage.
  enum Result {
    Success = 0,
    SizeReadFailed = 1,   // the area sizes read do not match the model's areas
    MemoryFull = 2,       // the items do not fit the category's memory
    CannotOpenFile = 4,   // the package file cannot be read
    NotAPackage = 5,      // not an archive, or its index is refused
    OtherModel = 6,       // made for another model than the current one
    NoCommunicator = 7,
  };

  PackageSender(KeyboardCommunicator *communicator, QObject *parent = nullptr);
  ~PackageSender() override;

  // Receivers of every queued send (SLOT()/SIGNAL() signatures); the
  // sender's newCommandRegistered() is connected to newCommandSignature.
  void setReceivers(QObject *receiver, const char *startedSlot, const char *finishedSlot,
                    const char *progressSignature, const char *newCommandSignature);

  // Reads the package and checks it (model and capacity); queues nothing.
  int checkPackage(const QString &packagePath);
  // Reads the package and queues one bulk send per used slot.
  int checkAndSendPackage(const QString &packagePath);

  // Names of the items whose data could not be read / were refused by the
  // model check during the last send.
  QStringList unreadableItems() const { return m_unreadableItems; }
  QStringList invalidItems() const { return m_invalidItems; }
  // The message detail of each refused item, in the order of invalidItems:
  // its file name, and on a line of its own why it was refused when that is
  // known.
  QStringList invalidItemDetails() const { return m_invalidItemDetails; }

  // Copied into every bulk send; the caller sets the canceler and suspender.
  ProgressWiring wiring;
  // The caller has just run the capacity check: the send skips it.
  bool capacityChecked = false;

signals:
  void newCommandRegistered();

private:
  int loadPackage(const QString &path, file::PackageFile *package);
  int checkCapacity(const file::PackageFile &package);
  int sendPackage(const file::PackageFile &package);

  KeyboardCommunicator *m_communicator;
  QTemporaryFile m_packageCopy;
  QStringList m_unreadableItems;
  QStringList m_invalidItems;
  QStringList m_invalidItemDetails;
};

} // namespace comm
} // namespace lorb
} // namespace kiv
