/*
 * Keeps one process-wide pointer to the keyboard link and hands out a do-nothing link while none
 * is installed, so callers of keyboardLink() need no null check.
 */
#include "ted/data/pskeyboardlink.h"

namespace kiv {
namespace ted {
namespace data {

namespace {

// Until a keyboard communicator is wired in: nothing is sent, nothing read.
class NoKeyboardLink : public PsKeyboardLink {
public:
  void writeParameters(kiv::lorb::sysex::PS::Category, quint16, int, quint16,
                       quint16, const kiv::lorb::sysex::BlockNumber &,
                       kiv::lorb::sysex::PS::MemType) override {}
  int readParameter(kiv::lorb::sysex::PS::Category, quint16, quint16, quint16,
                    const kiv::lorb::sysex::BlockNumber &,
                    kiv::lorb::sysex::PS::MemType, bool *ok) override {
    // The caller may pass null for ok. The 0 returned below is no reading, and only ok tells the
    // two apart.
    if (ok)
      *ok = false;
    return 0;
  }
  int sendPsDataSync(const QList<Record> &, const Options &) override { return 1; }
  int sendPsData(kiv::lorb::sysex::PS::Category, const QByteArray &, int,
                 kiv::lorb::sysex::PS::MemType, const Options &) override {
    return 1;
  }
};

PsKeyboardLink *&installed() {
  // Being local to the function, the pointer is ready even when it is first used during static
  // initialisation.
  static PsKeyboardLink *link = nullptr;
  return link;
}

} // namespace

PsKeyboardLink::~PsKeyboardLink() = default;

PsKeyboardLink *keyboardLink() {
  if (PsKeyboardLink *l = installed())
    return l;
  static NoKeyboardLink none;
  return &none;
}

// Only the pointer is stored and nothing here deletes it, so the link must outlive its use.
// Passing null brings back the do-nothing link.
void setKeyboardLink(PsKeyboardLink *link) { installed() = link; }

} // namespace data
} // namespace ted
} // namespace kiv
