/*
 * Translates between the keyboard's switch values and memory areas for tones, settings and stage
 * settings. The base class reads the switch parameter from work memory and leaves the decoding to
 * the subclass. Tones map through the current keyboard model, settings never ask the keyboard, and
 * stage settings are switched by a timed series of MIDI messages. The two waits of that series are
 * shared by the whole process.
 */
#include "ted/data/areaswitch/areaswitchinfo.h"

#include "lb/source/comm/keyboarduimode.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/keyboardtonequery.h"

#include <atomic>

namespace kiv {
namespace lorb {
namespace data {

namespace {

namespace PS = sysex::PS;
using kiv::ted::comm::KeyboardCommunicatorTed;

constexpr int PatchPartToneNumber = 228; // PATCH_PART_TONE_NUM
constexpr int SpecPatchPcEnable = 48;    // SPEC_PATCH_PC_ENABLE
constexpr int SpecBasicChannel = 53;     // SPEC_BASIC_CH
constexpr int SpecAdditionalMidiRx = 72; // SPEC_ADDITIONAL_MIDI_RX_FLAG
constexpr int MidiPriority = 3;

// Atomic, so setWaits may run on another thread than customSwitch; the two values are still not
// changed as a pair.
std::atomic<int> waitBeforeMs{300};
std::atomic<int> waitAfterMs{500};

// A work-memory SPEC value; false without an answer.
bool readSpec(KeyboardCommunicatorTed *c, int id, int *value) {
  // The value is overwritten even when the read fails, so callers must test the return value
  // first.
  bool ok = false;
  *value = c->readParameter(PS::SPEC, id, 0, 0, sysex::BlockNumber(), PS::WORK, &ok);
  return ok;
}

void writeSpec(KeyboardCommunicatorTed *c, int id, int value) {
  c->writeParameters(PS::SPEC, id, value, 0, 0, sysex::BlockNumber(), PS::WORK);
}

// Puts the channel into the low four bits of the status: 0xB0 on channel 2 gives 0xB2. A negative
// second leaves out the third byte, as a program change has only one data byte.
QByteArray channelMessage(int status, int channel, int first, int second = -1) {
  QByteArray m;
  m.append(char(status | (channel & 0x0F)));
  m.append(char(first & 0xFF));
  if (second >= 0)
    m.append(char(second & 0xFF));
  return m;
}

} // namespace

void splitToneNumberForEditor(unsigned toneNumber, int *psCategory, bool *isPreset, int *index) {
  const KeyboardInfo *model = KeyboardInfo::currentOrDefault();
  const int category = model ? model->psCategoryOfTone(int(toneNumber)) : 0;
  int at = model ? model->indexOfTone(int(toneNumber)) : 0;
  const bool preset = toneNumber < FirstUserToneNumber;
  // Tone 1169 is the last preset and 1170 the first user tone. A user tone at model index 12 in a
  // category with an offset of 10 gets index 2; if the category is not a tone category, the index
  // stays as it is.
  if (!preset) {
    const auto *tone = qobject_cast<const ToneDataCategory *>(DataCategory::categoryFromPsCategory(category));
    if (tone)
      at -= tone->userIndexOffset();
  }
  if (psCategory)
    *psCategory = category;
  if (isPreset)
    *isPreset = preset;
  if (index)
    *index = at;
}

// ----- AreaSwitchInfo

AreaSwitchInfo::AreaSwitchInfo(QObject *parent) : QObject(parent) {}

AreaSwitchInfo::~AreaSwitchInfo() = default;

// Leaves both outputs untouched when it returns false.
bool AreaSwitchInfo::readCurrentArea(int *memType, int *number) {
  const int value = readSwitchValue();
  if (value < 0)
    return false;
  decodeValue(value, memType, number);
  return true;
}

// Does nothing and reports success; a class whose usesCustomSwitch is true overrides it.
int AreaSwitchInfo::customSwitch(int) { return 0; }

int AreaSwitchInfo::readSwitchValue() {
  bool ok = false;
  const int value = KeyboardCommunicatorTed::instance()->readParameter(
      switchCategory(), switchParameterId(), 0, 0, switchBlock(), PS::WORK, &ok);
  return ok ? value : -1;
}

// ----- tones

ToneAreaSwitchInfo::ToneAreaSwitchInfo(QObject *parent) : AreaSwitchInfo(parent) {}

int ToneAreaSwitchInfo::switchCategory() const { return PS::PATCH; }

int ToneAreaSwitchInfo::switchParameterId() const { return PatchPartToneNumber; }

// The block number selects the part whose tone number is read or written.
sysex::BlockNumber ToneAreaSwitchInfo::switchBlock() const {
  sysex::BlockNumber blocks;
  blocks.append(quint16(part));
  return blocks;
}

// Goes by the category field, not by dataCategory(), so the caller has to set the field first.
// Without a model the area number itself is the value.
int ToneAreaSwitchInfo::valueForArea(int number) const {
  const KeyboardInfo *model = KeyboardInfo::currentOrDefault();
  return model ? model->toneNumberFor(DataCategory::categoryFromPsCategory(category), number, PS::TONE)
               : number;
}

// Runs the query on each call and ignores the category field.
int ToneAreaSwitchInfo::dataCategory() const {
  switch (kiv::ted::data::keyboardToneQuery(part)) {
  case 0:
  case 1:
  case 3:
  case 4:
    return PS::MELODY;
  case 2:
    return PS::DRUM;
  case 5:
    return PS::LAYERTONE;
  default:
    return PS::NO_CATEGORY;
  }
}

// A negative value would become a large unsigned number and count as a user tone; readCurrentArea
// turns those away before decoding.
void ToneAreaSwitchInfo::decodeValue(int value, int *memType, int *number) const {
  int index = 0;
  splitToneNumberForEditor(unsigned(value), nullptr, nullptr, &index);
  if (memType)
    *memType = unsigned(value) < FirstUserToneNumber ? PS::PRESET : PS::USER;
  if (number)
    *number = index;
}

// ----- settings

SettingAreaSwitchInfo::SettingAreaSwitchInfo(QObject *parent) : AreaSwitchInfo(parent) {}

// No category of the schema: the switch is never written (canSwitch is false).
int SettingAreaSwitchInfo::switchCategory() const { return PS::NO_CATEGORY; }

int SettingAreaSwitchInfo::dataCategory() const { return PS::SPEC; }

void SettingAreaSwitchInfo::decodeValue(int, int *memType, int *number) const {
  if (memType)
    *memType = PS::WORK;
  if (number)
    *number = 0;
}

// Skips the base class read, because there is no switch parameter to ask for, and so cannot fail.
bool SettingAreaSwitchInfo::readCurrentArea(int *memType, int *number) {
  decodeValue(0, memType, number);
  return true;
}

// ----- stage settings

PerformanceAreaSwitchInfo::PerformanceAreaSwitchInfo(QObject *parent) : AreaSwitchInfo(parent) {}

int PerformanceAreaSwitchInfo::switchCategory() const { return PS::SPEC; }

int PerformanceAreaSwitchInfo::dataCategory() const { return PS::PATCH; }

// The value read from the switch is the stage setting number as it stands.
void PerformanceAreaSwitchInfo::decodeValue(int value, int *memType, int *number) const {
  if (memType)
    *memType = PS::USER;
  if (number)
    *number = value;
}

// Negative waits count as 0.
void PerformanceAreaSwitchInfo::setWaits(int beforeMs, int afterMs) {
  waitBeforeMs = qMax(0, beforeMs);
  waitAfterMs = qMax(0, afterMs);
}

// The reads all come before the first parameter write, so a failed read leaves the receive flag as
// it was, though the UI mode may already have changed.
int PerformanceAreaSwitchInfo::customSwitch(int value) {
  if (!gui::returnKeyboardToUimMode2())
    return 1;
  KeyboardCommunicatorTed *c = KeyboardCommunicatorTed::instance();
  int pcEnable = 0;
  int channel = 0;
  if (!readSpec(c, SpecPatchPcEnable, &pcEnable) || !readSpec(c, SpecBasicChannel, &channel))
    return 1;
  channel &= 0x0F;
  const KeyboardInfo *model = KeyboardInfo::currentOrDefault();
  const bool additional = model && model->hasAdditionalSpec();
  int rxFlag = 0;
  if (additional) {
    if (!readSpec(c, SpecAdditionalMidiRx, &rxFlag))
      return 1;
    // The flag is 0 while the messages go out and gets its saved value back after the second wait.
    writeSpec(c, SpecAdditionalMidiRx, 0);
  }
  c->enqueueWait(waitBeforeMs, MidiPriority);
  const int v = value & 0xFF;
  // Bank select has to come before the program change, which is what makes it take effect. Value 5
  // sends controller 0 with 112, controller 32 with 0, then program 5.
  if (pcEnable == 0) {
    c->sendMidiMessage(channelMessage(0xB0, channel, 0x00, 0x70)); // bank select MSB 112
    c->sendMidiMessage(channelMessage(0xB0, channel, 0x20, 0x00)); // bank select LSB 0
    c->sendMidiMessage(channelMessage(0xC0, channel, v));          // program change
  } else {
    // The parameter number must be selected before data entry, which acts on the parameter
    // selected last. Value 5 sends 64 and then 5 as the data.
    c->sendMidiMessage(channelMessage(0xB0, channel, 0x63, 0x24)); // NRPN MSB 36
    c->sendMidiMessage(channelMessage(0xB0, channel, 0x62, 0x00)); // NRPN LSB 0
    c->sendMidiMessage(channelMessage(0xB0, channel, 0x06, 0x40)); // data entry MSB 64
    c->sendMidiMessage(channelMessage(0xB0, channel, 0x26, v));    // data entry LSB
    // Deselects the parameter, so a later data entry message changes nothing by accident.
    c->sendMidiMessage(channelMessage(0xB0, channel, 0x65, 0x7F)); // RPN null
    c->sendMidiMessage(channelMessage(0xB0, channel, 0x64, 0x7F));
  }
  c->enqueueWait(waitAfterMs, MidiPriority);
  if (additional)
    writeSpec(c, SpecAdditionalMidiRx, rxFlag);
  // Success means only that the sequence was issued; whether the keyboard followed shows when the
  // switch is read back.
  return 0;
}

} // namespace data
} // namespace lorb
} // namespace kiv
