#pragma once
// How an editor of one parameter set tells the keyboard which memory area to
// use, and learns which one it uses now: the switch parameter (category,
// id, blocks, index), the switch value of an area, how a value decodes into
// a memory type and number, and whether the switch is a parameter write or
// a special sequence.
//
// The editor shell switches in this order: when canSwitch, value :=
// valueForArea(area); when usesCustomSwitch, customSwitch(value) (non-zero
// fails); otherwise it writes the switch parameter (work memory) with the
// value; then it reads the parameter back.
//
// Reads block the calling thread (the GUI thread) until the communication
// thread has an answer.  The data-model namespace is kept, but the classes
// live with the tone data because they talk to the keyboard.

#include <QObject>

#include "lb/source/midi/ps/blocknumber.h"

namespace kiv {
namespace lorb {
namespace data {

// The first tone number of the user tones; lower numbers are presets.
constexpr unsigned FirstUserToneNumber = 1170;

// Category (5, 6 or 9), preset flag and area index of a keyboard tone
// number on the current model; a user tone's index is reduced by its
// category's user index offset.
void splitToneNumberForEditor(unsigned toneNumber, int *psCategory, bool *isPreset, int *index);

class AreaSwitchInfo : public QObject {
  Q_OBJECT
public:
  explicit AreaSwitchInfo(QObject *parent = nullptr);
  ~AreaSwitchInfo() override;

  virtual int switchCategory() const = 0;
  virtual int switchParameterId() const = 0;
  virtual sysex::BlockNumber switchBlock() const = 0;
  virtual int switchIndex() const = 0;
  virtual int valueForArea(int number) const = 0;
  // PS category of the data the switch selects.
  virtual int dataCategory() const = 0;
  virtual void decodeValue(int value, int *memType, int *number) const = 0;
  // Reads the switch and decodes it; false when the keyboard gives no answer.
  virtual bool readCurrentArea(int *memType, int *number);
  virtual bool canSwitch() const = 0;
  virtual bool usesCustomSwitch() const = 0;
  // The switch made by other means; 0 on success.
  virtual int customSwitch(int value);

  // The switch parameter read from the keyboard's work memory; -1 without
  // an answer.
  int readSwitchValue();
};

// Tones, switched through the tone number of a stage-setting part.
class ToneAreaSwitchInfo : public AreaSwitchInfo {
  Q_OBJECT
public:
  explicit ToneAreaSwitchInfo(QObject *parent = nullptr);

  int switchCategory() const override;
  int switchParameterId() const override;
  sysex::BlockNumber switchBlock() const override;
  int switchIndex() const override { return 0; }
  int valueForArea(int number) const override;
  // By the kind of the work tone numbered `part` as the keyboard reports
  // it: 5 melody, 6 drum, 9 Tessel Layer, 65 for anything else.
  int dataCategory() const override;
  void decodeValue(int value, int *memType, int *number) const override;
  bool canSwitch() const override { return true; }
  bool usesCustomSwitch() const override { return false; }

  int category = 0; // PS category of the tone data being switched
  int part = 0;     // stage-setting part index
};

// Settings: never switched; the current area is always work memory 0.
class SettingAreaSwitchInfo : public AreaSwitchInfo {
  Q_OBJECT
public:
  explicit SettingAreaSwitchInfo(QObject *parent = nullptr);

  int switchCategory() const override;
  int switchParameterId() const override { return 0; }
  sysex::BlockNumber switchBlock() const override { return sysex::BlockNumber(); }
  int switchIndex() const override { return 0; }
  int valueForArea(int number) const override { return number; }
  int dataCategory() const override;
  void decodeValue(int value, int *memType, int *number) const override;
  bool readCurrentArea(int *memType, int *number) override;
  bool canSwitch() const override { return false; }
  bool usesCustomSwitch() const override { return false; }
};

// Stage settings, selected on the keyboard by MIDI messages.
class PerformanceAreaSwitchInfo : public AreaSwitchInfo {
  Q_OBJECT
public:
  explicit PerformanceAreaSwitchInfo(QObject *parent = nullptr);

  int switchCategory() const override;
  int switchParameterId() const override { return 0; }
  sysex::BlockNumber switchBlock() const override { return sysex::BlockNumber(); }
  int switchIndex() const override { return 0; }
  int valueForArea(int number) const override { return number; }
  int dataCategory() const override;
  void decodeValue(int value, int *memType, int *number) const override;
  bool canSwitch() const override { return true; }
  bool usesCustomSwitch() const override { return true; }
  // Brings the keyboard to UI mode 2 and selects the stage setting by bank
  // select and program change, or by NRPN when program changes select
  // patches; 1 when a read fails.
  int customSwitch(int value) override;

  // Waits around the MIDI messages, in milliseconds (300 and 500).
  static void setWaits(int beforeMs, int afterMs);
};

} // namespace data
} // namespace lorb
} // namespace kiv
