/*
 * Reads a TONE parameter of a numbered work-memory tone through the shared keyboard link; the
 * second function also writes the value it read back to the same tone.
 */
#include "ted/data/container/keyboardtonequery.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/pskeyboardlink.h"

namespace kiv {
namespace ted {
namespace data {

namespace {
constexpr quint16 ToneKindId = 1;
constexpr quint16 PortamentoModeId = 94;
}

int keyboardToneQuery(int number) {
  namespace PS = kiv::lorb::sysex::PS;
  // The link takes the data number as 16 bits: 65536 would wrap to 0 and ask about another tone.
  if (number < 0 || number > 0xFFFF)
    return -1;
  bool ok = false;
  const int value = keyboardLink()->readParameter(PS::TONE, ToneKindId, 0, quint16(number),
                                                  kiv::lorb::sysex::BlockNumber(), PS::WORK, &ok);
  return ok ? value : -1;
}

bool keyboardToneQuerySelect(int n) {
  namespace PS = kiv::lorb::sysex::PS;
  const quint16 number = quint16(n);
  bool ok = false;
  PsKeyboardLink *link = keyboardLink();
  const int value = link->readParameter(PS::TONE, PortamentoModeId, 0, number,
                                        kiv::lorb::sysex::BlockNumber(), PS::WORK, &ok);
  if (!ok)
    return false;
  // The value was read before this reset, so the write below restores the mode as it stood then.
  link->sendResetAllControllers(n);
  link->writeParameters(PS::TONE, PortamentoModeId, value, 0, number,
                        kiv::lorb::sysex::BlockNumber(), PS::WORK);
  return true;
}

} // namespace data
} // namespace ted
} // namespace kiv
