/*
 * Carries parameter reads, parameter writes and bulk transfers to the keyboard. keyboardLink()
 * chooses the link at each call: the installed one if there is one, otherwise a single adapter
 * that forwards to the process-wide communicator. The adapter keeps no state, so refusals and
 * write failures are read back from the communicator. The base class gives default answers for the
 * operations a link may leave out.
 */
#include "ted/data/container/pskeyboardlink.h"

#include "ted/comm/keyboardcommunicatorted.h"
#include "lb/source/data/bulkblock.h"

namespace kiv {
namespace ted {
namespace data {

namespace {

namespace comm = kiv::ted::comm;

// The keyboard through the process-wide communicator.
class CommunicatorLink : public PsKeyboardLink {
public:
  void writeParameters(kiv::lorb::sysex::PS::Category category, quint16 id,
                       int value, quint16 index, quint16 dataNumber,
                       const kiv::lorb::sysex::BlockNumber &blocks,
                       kiv::lorb::sysex::PS::MemType memoryType) override {
    comm::KeyboardCommunicatorTed::instance()->writeParameters(
        category, id, value, index, dataNumber, blocks, memoryType);
  }
  int readParameter(kiv::lorb::sysex::PS::Category category, quint16 id,
                    quint16 index, quint16 dataNumber,
                    const kiv::lorb::sysex::BlockNumber &blocks,
                    kiv::lorb::sysex::PS::MemType memoryType,
                    bool *ok) override {
    bool read = false;
    const int v = comm::KeyboardCommunicatorTed::instance()->readParameter(
        category, id, index, dataNumber, blocks, memoryType, &read);
    // A failed read returns 0, which can also be a real value, so only ok tells the two apart. It
    // may be null.
    if (ok)
      *ok = read;
    return read ? v : 0;
  }
  int sendPsDataSync(const QList<Record> &records,
                     const Options &options) override {
    QList<kiv::lorb::comm::BulkBlock> blocks;
    for (const Record &r : records)
      blocks.append(kiv::lorb::comm::BulkBlock(r.category, r.memoryType,
                                               r.dataNumber, r.image));
    return comm::KeyboardCommunicatorTed::instance()->sendPsDataSync(blocks,
                                                                     options);
  }
  // The options are not passed on here, unlike in sendPsDataSync.
  int sendPsData(kiv::lorb::sysex::PS::Category category,
                 const QByteArray &image, int dataNumber,
                 kiv::lorb::sysex::PS::MemType memoryType,
                 const Options &) override {
    return comm::KeyboardCommunicatorTed::instance()->sendPsData(
        category, image, dataNumber, memoryType);
  }
  bool lastBulkTransferRefused() const override {
    return comm::KeyboardCommunicatorTed::instance()->lastPsTransferRefused();
  }
  void sendResetAllControllers(int channel) override {
    comm::KeyboardCommunicatorTed::instance()->sendResetAllControllers(channel);
  }
  // writeParameters returns nothing, so a failure shows as a rise in this count: 3 before and 5
  // after means two writes failed in between.
  quint64 failedWriteCount() const override {
    return comm::KeyboardCommunicatorTed::instance()->failedParameterWrites();
  }
  QString writeFailure() const override {
    return comm::KeyboardCommunicatorTed::instance()->parameterWriteFailure();
  }
  void afterQueuedWrites(QObject *context, std::function<void()> done) override {
    comm::KeyboardCommunicatorTed::instance()->afterQueuedParameterWrites(context, std::move(done));
  }
};

// Returns a reference, so keyboardLink() reads and setKeyboardLink() assigns the same pointer.
PsKeyboardLink *&installed() {
  static PsKeyboardLink *link = nullptr;
  return link;
}

} // namespace

PsKeyboardLink::~PsKeyboardLink() = default;

void PsKeyboardLink::sendResetAllControllers(int) {}

bool PsKeyboardLink::lastBulkTransferRefused() const { return false; }

quint64 PsKeyboardLink::failedWriteCount() const { return 0; }

QString PsKeyboardLink::writeFailure() const { return QString(); }

// Runs done on the calling thread before returning and ignores context. An empty function is
// skipped, since calling it would throw std::bad_function_call.
void PsKeyboardLink::afterQueuedWrites(QObject *, std::function<void()> done) {
  if (done)
    done();
}

PsKeyboardLink *keyboardLink() {
  if (PsKeyboardLink *l = installed())
    return l;
  static CommunicatorLink communicator;
  return &communicator;
}

// The link must stay alive while installed; pointers fetched earlier from keyboardLink() still
// refer to the previous one.
void setKeyboardLink(PsKeyboardLink *link) { installed() = link; }

} // namespace data
} // namespace ted
} // namespace kiv
