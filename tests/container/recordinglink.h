/*
 * Stands in for the keyboard link while a test runs: the object registers itself when built, logs
 * each call it receives and transmits nothing. A test sets the answers, the failure point and the
 * bulk status first, then inspects the logs.
 */
#pragma once
// A keyboard link for tests: records every write and answers reads from a
// table (or fails them).

#include "ted/data/container/pskeyboardlink.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kiv {
namespace ted {
namespace data {

class RecordingLink : public PsKeyboardLink {
public:
  struct Write {
    int category;
    int id;
    int value;
    int index;
    int dataNumber;
    kiv::lorb::sysex::BlockNumber blocks;
    int memoryType;
  };
  struct Read {
    int category;
    int id;
    int index;
    int dataNumber;
    kiv::lorb::sysex::BlockNumber blocks;
    int memoryType;
  };

  // Keep one alive at a time: the destructor sets the link to null and does not restore an earlier
  // one.
  RecordingLink() { setKeyboardLink(this); }
  ~RecordingLink() override { setKeyboardLink(nullptr); }

  void writeParameters(kiv::lorb::sysex::PS::Category category, quint16 id,
                       int value, quint16 index, quint16 dataNumber,
                       const kiv::lorb::sysex::BlockNumber &blocks,
                       kiv::lorb::sysex::PS::MemType memoryType) override {
    writes.append({category, id, value, index, dataNumber, blocks, memoryType});
  }
  int readParameter(kiv::lorb::sysex::PS::Category category, quint16 id,
                    quint16 index, quint16 dataNumber,
                    const kiv::lorb::sysex::BlockNumber &blocks,
                    kiv::lorb::sysex::PS::MemType memoryType,
                    bool *ok) override {
    // Logged before the check, so the size includes this read: with failAfter 2 the third read
    // fails (3 > 2), and with 0 the first does. Clearing reads restarts the count.
    reads.append({category, id, index, dataNumber, blocks, memoryType});
    const bool fail = failAfter >= 0 && reads.size() > failAfter;
    if (ok)
      *ok = !fail;
    return fail ? 0 : answer(id, index);
  }
  int sendPsDataSync(const QList<Record> &records, const Options &) override {
    bulkCalls.append(records);
    return bulkStatus;
  }
  int sendPsData(kiv::lorb::sysex::PS::Category category, const QByteArray &image,
                 int dataNumber, kiv::lorb::sysex::PS::MemType memoryType,
                 const Options &) override {
    // Wrapped as a one-record list, so both kinds of send add one entry per call.
    bulkCalls.append({{category, memoryType, dataNumber, image}});
    return bulkStatus;
  }

  // Reads answer id * 1000 + index unless the table says otherwise.
  int answer(int id, int index) const {
    // The key is "id/index", so category, blocks and memory do not affect the answer. Item 4 at
    // index 2 gives 4002 by default.
    return answers.value(QString("%1/%2").arg(id).arg(index), id * 1000 + index);
  }

  QList<Write> writes;
  QList<Read> reads;
  QList<QList<Record>> bulkCalls;
  QHash<QString, int> answers;
  int failAfter = -1; // reads after this many fail (-1: none fail)
  int bulkStatus = 0;
};

} // namespace data
} // namespace ted
} // namespace kiv
