#pragma once
// The keyboard operations the parameter-set layer needs, behind one small
// interface.  The default link goes through the process-wide keyboard
// communicator; tests may install another one.

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QObject;

namespace kiv {
namespace ted {
namespace data {

class PsKeyboardLink {
public:
  // One parameter-set image of a bulk transfer.
  struct Record {
    kiv::lorb::sysex::PS::Category category;
    kiv::lorb::sysex::PS::MemType memoryType;
    int dataNumber;
    QByteArray image;
  };
  using Options = QHash<int, QVariant>;

  virtual ~PsKeyboardLink();

  // Queues one single-parameter write (IPS); returns at once.
  virtual void writeParameters(kiv::lorb::sysex::PS::Category category,
                               quint16 id, int value, quint16 index,
                               quint16 dataNumber,
                               const kiv::lorb::sysex::BlockNumber &blocks,
                               kiv::lorb::sysex::PS::MemType memoryType) = 0;
  // One single-parameter read (IPR), waiting for the answer.  *ok tells
  // whether a value came back.
  virtual int readParameter(kiv::lorb::sysex::PS::Category category,
                            quint16 id, quint16 index, quint16 dataNumber,
                            const kiv::lorb::sysex::BlockNumber &blocks,
                            kiv::lorb::sysex::PS::MemType memoryType,
                            bool *ok) = 0;
  // One bulk transfer of all records, waiting for its end; the command
  // status (0 success).  `records` is never empty.
  virtual int sendPsDataSync(const QList<Record> &records,
                             const Options &options) = 0;
  virtual int sendPsData(kiv::lorb::sysex::PS::Category category,
                         const QByteArray &image, int dataNumber,
                         kiv::lorb::sysex::PS::MemType memoryType,
                         const Options &options) = 0;
  // Whether the last bulk transfer failed because the keyboard refused it
  // (status 1 is also the status of a keyboard that did not answer).  A
  // link that cannot tell says false.
  virtual bool lastBulkTransferRefused() const;
  // Queues Reset All Controllers (control change 121, value 0) on the MIDI
  // channel (clamped to 0..15).  A link without MIDI channel messages
  // ignores it.
  virtual void sendResetAllControllers(int channel);
  // Single-parameter writes that failed so far (a count that only grows)
  // and why the last of them failed.  A link that cannot fail gives 0.
  virtual quint64 failedWriteCount() const;
  virtual QString writeFailure() const;
  // Runs done on context's thread once the writes queued so far have run;
  // at once by default.
  virtual void afterQueuedWrites(QObject *context, std::function<void()> done);
};

// The link in use: the one installed last, else the communicator's.
PsKeyboardLink *keyboardLink();
// Installs a link (not owned); null restores the communicator's.
void setKeyboardLink(PsKeyboardLink *link);

} // namespace data
} // namespace ted
} // namespace kiv
