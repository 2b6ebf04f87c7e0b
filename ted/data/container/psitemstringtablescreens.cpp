// The value names the editor screens show whose lists are written in the
// program itself (MIDI channels, sync modes, touch curves, note names, ...).
// They belong to the fixed vocabulary: registered with it on the table's
// first use, so a set loads, shows and sends the same whether or not a
// screen has opened, and a text that names none of their entries is no
// value of the item.  Lists that depend on the keyboard model or are read
// from list files and parameter-set name lists stay with the screens.

#include "ted/data/container/psitemstringtable.h"

#include "ted/data/container/assigntargets.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/timbretypes.h"

#include "lb/source/data/keyboardinfo.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psnames.h"

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {

QStringList numberNames(int first, int last) {
  QStringList names;
  names.reserve(last - first + 1);
  for (int i = first; i <= last; ++i)
    names << QString::number(i);
  return names;
}

// A list that follows the keyboard model current when it is asked: one list
// for the models with an extension (the model's switch), one for the others.
// Only the entries offered follow the model: a set written under either
// model holds names of either list, and the keyboard model may change after
// it is loaded, so the other list's names (its own spellings of shared
// codes, "2.5kHz" beside "2.5Hz", and the codes only it has) read as their
// codes under every model, and name the codes the current list lacks.
class ModelListDelegate : public PsItemStringTable::Delegate {
public:
  using Switch = bool (kiv::lorb::data::KeyboardInfo::*)() const;
  struct List {
    QStringList names;
    QList<int> values; // empty: a name's value is its position
  };
  ModelListDelegate(Switch extension, const List &plain, const List &extended)
      : extension(extension), plain(plain), extended(extended),
        plainOthers(namesBeyond(extended, plain)), extendedOthers(namesBeyond(plain, extended)) {}
  QStringList names() const override { return current().names; }
  QList<int> values() const override { return current().values; }
  void update(PsDataContainer *, const kiv::lorb::sysex::BlockNumber &, int) override {}
  QList<QPair<QString, int>> otherNames() const override {
    return isExtended() ? extendedOthers : plainOthers;
  }

private:
  bool isExtended() const {
    return (kiv::lorb::data::KeyboardInfo::currentOrDefault()->*extension)();
  }
  const List &current() const { return isExtended() ? extended : plain; }
  // The entries of `list` that `shown` has no entry of the same name for.
  static QList<QPair<QString, int>> namesBeyond(const List &list, const List &shown) {
    QList<QPair<QString, int>> others;
    for (int i = 0; i < list.names.size(); ++i)
      if (!shown.names.contains(list.names.at(i)))
        others.append({list.names.at(i), list.values.isEmpty() ? i : list.values.at(i)});
    return others;
  }
  Switch extension;
  List plain, extended;
  QList<QPair<QString, int>> plainOthers, extendedOthers;
};

struct Frequency {
  const char *name;
  int code;
};

template <int N> ModelListDelegate::List frequencyList(const Frequency (&list)[N]) {
  ModelListDelegate::List l;
  for (const Frequency &f : list) {
    l.names << QLatin1String(f.name);
    l.values << f.code;
  }
  return l;
}

// The short lists store the position.  The long lists in ascending
// frequency; the frequencies of the short lists keep their codes, the added
// ones take the codes after them.
const Frequency kLow[] = {{"200Hz", 0}, {"400Hz", 1}, {"800Hz", 2}};
const Frequency kLowLong[] = {{"50Hz", 3},   {"63Hz", 4},   {"80Hz", 5},  {"100Hz", 6},
                              {"125Hz", 7},  {"160Hz", 8},  {"200Hz", 0}, {"250Hz", 9},
                              {"315Hz", 10}, {"400Hz", 1},  {"500Hz", 11}, {"630Hz", 12},
                              {"800Hz", 2}};
const Frequency kMid[] = {{"1.0kHz", 0}, {"1.3kHz", 1}, {"1.6kHz", 2}, {"2.0kHz", 3},
                          {"2.5kHz", 4}, {"3.2kHz", 5}, {"4.0kHz", 6}, {"5.0kHz", 7}};
const Frequency kMidLong[] = {{"100Hz", 8},  {"125Hz", 9},  {"160Hz", 10}, {"200Hz", 11},
                              {"250Hz", 12}, {"315Hz", 13}, {"400Hz", 14}, {"500Hz", 15},
                              {"630Hz", 16}, {"800Hz", 17}, {"1.0kHz", 0}, {"1.3kHz", 1},
                              {"1.6kHz", 2}, {"2.0kHz", 3}, {"2.5Hz", 4},  {"3.2kHz", 5},
                              {"4.0kHz", 6}, {"5.0kHz", 7}, {"6.3kHz", 18}, {"8.0kHz", 19}};
const Frequency kHigh[] = {{"6.0kHz", 0}, {"8.0kHz", 1}, {"10.0kHz", 2}};
const Frequency kHighLong[] = {{"2.0kHz", 3}, {"2.5kHz", 4}, {"3.2kHz", 5}, {"4.0kHz", 6},
                               {"5.0kHz", 7}, {"6.0kHz", 0}, {"8.0kHz", 1}, {"10kHz", 2},
                               {"13kHz", 8},  {"16kHz", 9}};

template <int N, int M>
void registerEqFrequencies(const char *item, const Frequency (&plain)[N],
                           const Frequency (&extended)[M]) {
  const int id = PS::namedId(PS::PATCH, item);
  if (id < 0)
    return;
  ModelListDelegate::List positions = frequencyList(plain);
  positions.values.clear();
  PsItemStringTable::insert(
      PS::PATCH, id,
      new ModelListDelegate(&kiv::lorb::data::KeyboardInfo::hasExtendedEqFrequencies, positions,
                            frequencyList(extended)));
}

void registerAssignTargets(const char *item, AssignTargetKind kind) {
  const int id = PS::namedId(PS::PATCH, item);
  if (id < 0)
    return;
  ModelListDelegate::List lists[2];
  for (bool extended : {false, true})
    for (const auto &entry : assignTargetList(kind, extended)) {
      lists[extended].names << entry.first;
      lists[extended].values << entry.second;
    }
  PsItemStringTable::insert(
      PS::PATCH, id,
      new ModelListDelegate(&kiv::lorb::data::KeyboardInfo::hasExtendedAssignTargets, lists[0],
                            lists[1]));
}

void registerSpecLists() {
  const int spec = PS::SPEC;
  PsItemStringTable::registerList(spec, "SPEC_BASIC_CH", numberNames(1, 16));
  QList<int> deviceValues;
  for (int i = 0; i < 16; ++i)
    deviceValues << i;
  deviceValues << 127;
  PsItemStringTable::registerList(spec, "SPEC_DEVICE_ID",
                                  numberNames(1, 16) << QStringLiteral("All"), deviceValues);
  PsItemStringTable::registerList(spec, "SPEC_USBOUT_SELECT",
                                  {QStringLiteral("Keyboard"), QStringLiteral("MIDI IN")});
  PsItemStringTable::registerList(
      spec, "SPEC_MIDIOUT_SELECT",
      {QStringLiteral("Keyboard"), QStringLiteral("MIDI IN"), QStringLiteral("USB IN")});
  PsItemStringTable::registerList(
      spec, "SPEC_SYNC_MODE", {QStringLiteral("Off"), QStringLiteral("Master"), QStringLiteral("Slave")});
  PsItemStringTable::registerList(spec, "SPEC_PATCH_PC_ENABLE",
                                  {QStringLiteral("Prog.Change Bank"), QStringLiteral("NRPN")});
  PsItemStringTable::registerList(
      spec, "SPEC_TEMPER_TEMPER_TYPE",
      {QStringLiteral("00:Equal"), QStringLiteral("01:Pure Major"), QStringLiteral("02:Pure Minor"),
       QStringLiteral("03:Pythagorean"), QStringLiteral("04:Kirnberger 3"),
       QStringLiteral("05:Werckmeister"), QStringLiteral("06:Mean-Tone"), QStringLiteral("07:Rast"),
       QStringLiteral("08:Bayati"), QStringLiteral("09:Hijaz"), QStringLiteral("10:Saba"),
       QStringLiteral("11:Dashti"), QStringLiteral("12:Chahargah"), QStringLiteral("13:Segah"),
       QStringLiteral("14:Gurjari Todi"), QStringLiteral("15:Chandrakauns"),
       QStringLiteral("16:Charukeshi")});
  PsItemStringTable::registerList(
      spec, "SPEC_TEMPER_BASE_NOTE",
      {QStringLiteral("C"), QStringLiteral("C#"), QStringLiteral("D"), QStringLiteral("Eb"),
       QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("F#"), QStringLiteral("G"),
       QStringLiteral("Ab"), QStringLiteral("A"), QStringLiteral("Bb"), QStringLiteral("B")});
  PsItemStringTable::registerList(
      spec, "SPEC_PHRASE_PRECOUNT",
      {QStringLiteral("Off"), QStringLiteral("1 Measure"), QStringLiteral("2 Measure")});
  PsItemStringTable::registerList(spec, "SPEC_TOUCH_CURVE",
                                  {QStringLiteral("Off"), QStringLiteral("Light"),
                                   QStringLiteral("Normal"), QStringLiteral("Heavy")});
  const QStringList stageFilter = {QStringLiteral("Off"), QStringLiteral("On"),
                                   QStringLiteral("Stage Inc"), QStringLiteral("Stage Dec")};
  PsItemStringTable::registerList(spec, "SPEC_PEDAL1_FILTER", stageFilter);
  PsItemStringTable::registerList(spec, "SPEC_PEDAL2_FILTER", stageFilter);
}

void registerDrumLists() {
  PsItemStringTable::registerList(PS::DRUM, "DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP",
                                  QStringList{QStringLiteral("OFF")} + numberNames(1, 15));
}

void registerLayerToneLists() {
  const int layer = PS::LAYERTONE;
  const QStringList notes = midiNoteNames();
  for (const char *item :
       {"LAYERTONE_LAYERTONE_OSC_KEY_RANGE_LOW", "LAYERTONE_LAYERTONE_OSC_KEY_RANGE_HIGH",
        "LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW_BASE",
        "LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW_BASE",
        "LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW_BASE",
        "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE",
        "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE"})
    PsItemStringTable::registerList(layer, item, notes);
  // The start trigger: 0 (key off) or 1 (key on).
  PsItemStringTable::registerList(layer, "LAYERTONE_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF",
                                  numberNames(0, 1));
}

void registerPatchLists() {
  const int patch = PS::PATCH;
  const QStringList off{QStringLiteral("Off")};
  // Common and effects.
  PsItemStringTable::registerList(patch, "PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD",
                                  off + QStringList{QStringLiteral("On"), QStringLiteral("Hold")});
  PsItemStringTable::registerList(patch, "PATCH_ETC_PHRASE_SEQ_NUMBER", numberNames(0, 999));
  PsItemStringTable::registerList(patch, "PATCH_COMP_POSITION",
                                  {QStringLiteral("Pre EQ"), QStringLiteral("Post EQ")});
  registerEqFrequencies("PATCH_MAS_EQ_LOW_FREQ", kLow, kLowLong);
  registerEqFrequencies("PATCH_MAS_EQ_MID1_FREQ", kMid, kMidLong);
  registerEqFrequencies("PATCH_MAS_EQ_MID2_FREQ", kMid, kMidLong);
  registerEqFrequencies("PATCH_MAS_EQ_HIGH_FREQ", kHigh, kHighLong);
  PsItemStringTable::registerList(
      patch, "PATCH_SYS_DEL_TEMPO_SYNC",
      off + QStringList{QStringLiteral("1/4"), QStringLiteral("1/3"), QStringLiteral("3/8"),
                        QStringLiteral("1/2"), QStringLiteral("2/3"), QStringLiteral("3/4"),
                        QStringLiteral("1"), QStringLiteral("4/3"), QStringLiteral("3/2"),
                        QStringLiteral("2")});
  PsItemStringTable::registerList(patch, "PATCH_SYS_CHO_TYPE",
                                  {QStringLiteral("Light Cho"), QStringLiteral("Chorus"),
                                   QStringLiteral("FB Chorus"), QStringLiteral("Flanger")});
  // Zones.
  PsItemStringTable::registerList(patch, "PATCH_ETC_ZONE_ARPEGGIO_TARGET",
                                  {QStringLiteral("Arpeggio"), QStringLiteral("Phrase Seq")});
  PsItemStringTable::registerList(patch, "PATCH_ETC_ZONE_PROGBANK_MIDI_OUT",
                                  off + QStringList{QStringLiteral("Prg"), QStringLiteral("Bank")});
  const QStringList notes = midiNoteNames();
  PsItemStringTable::registerList(patch, "PATCH_ETC_ZONE_KEYRANGE_LOW", notes);
  PsItemStringTable::registerList(patch, "PATCH_ETC_ZONE_KEYRANGE_HI", notes);
  PsItemStringTable::registerList(patch, "PATCH_ETC_ZONE_ARPEGGIO_ORIGINAL_KEY",
                                  notes + QStringList{QStringLiteral("Fix")});
  // The zones' hidden arpeggio and phrase boxes hold a combined index: one
  // entry per number.
  PsItemStringTable::registerList(patch, "PATCH_ETC_ZONE_ARPEGGIO_ARP_NUMBER", numberNames(0, 199));
  PsItemStringTable::registerList(patch, "PATCH_ETC_ZONE_ARPEGGIO_PHRASE_NUMBER",
                                  numberNames(0, 999));
  PsItemStringTable::registerList(patch, "PATCH_ETC_MIDI_OUTCH", numberNames(1, 48));
  PsItemStringTable::registerList(patch, "PATCH_ETC_MIDI_INCH", off + numberNames(1, 48));
  // Knob, slider, wheel and pedal assignments.
  const QStringList sendData{QStringLiteral("MSB"), QStringLiteral("LSB")};
  for (const char *item :
       {"PATCH_ETC_KNOB_ASSIGNABLE_DATATYPE", "PATCH_ETC_SLIDER_ASSIGNABLE_DATATYPE",
        "PATCH_ETC_MODULATION_ASSIGNABLE_DATATYPE", "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_DATATYPE"})
    PsItemStringTable::registerList(patch, item, sendData);
  PsItemStringTable::registerList(patch,
                                  "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG",
                                  {QStringLiteral("Momentary"), QStringLiteral("Toggle")});
  for (const char *item : {"PATCH_ETC_KNOB_ASSIGNABLE_PARAM", "PATCH_ETC_SLIDER_ASSIGNABLE_PARAM",
                           "PATCH_ETC_MODULATION_ASSIGNABLE_PARAM"})
    registerAssignTargets(item, AssignTargetKind::KnobSlider);
  registerAssignTargets("PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM", AssignTargetKind::Pedal);
}

void registerToneLists() {
  QStringList names;
  QList<int> values;
  for (const TimbreType &type : timbreTypes()) {
    names << PS::categoryInfo(type.category).name;
    values << type.value;
  }
  PsItemStringTable::registerList(PS::TONE, "TONE_TONE_KEYON_TIMBRE_TYPE", names, values);
  PsItemStringTable::registerList(PS::TONE, "TONE_TONE_KEYOFF_TIMBRE_TYPE", names, values);
}

} // namespace

const QList<TimbreType> &timbreTypes() {
  static const QList<TimbreType> types{{PS::MELODY, 0},   {PS::DRUM, 2},    {PS::PIANO, 1},
                                       {PS::LMMELODY, 3}, {PS::LMPIANO, 4}, {PS::LAYERTONE, 5}};
  return types;
}

void PsItemStringTable::registerScreenLists() {
  registerSpecLists();
  registerToneLists();
  registerDrumLists();
  registerLayerToneLists();
  registerPatchLists();
}

} // namespace data
} // namespace ted
} // namespace kiv
