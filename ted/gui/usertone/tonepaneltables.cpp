/*
 * Describes each control of the user tone page as a PanelRow: object name, the tone item it
 * addresses and the conversion between shown and stored value. Small helpers fill rows by
 * position, and each table function builds its table once, on first call, and then hands out the
 * same vector by reference. Two tables are generated, the LFO rows from one shared list and the
 * Tessel envelope rows from corner names. Envelope rows also carry an envelope and corner number
 * that tie them to an adjuster widget. The checks at the end compare the tables with the parameter
 * attributes and, given a page, with its widgets.
 */
#include "ted/gui/usertone/tonepaneltables.h"

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/gui/framework/bindingrows.h"

#include <QByteArray>
#include <QPair>
#include <QWidget>

namespace kiv {
namespace ted {
namespace gui {

using toneconv::Kind;

// Indexed by the envelope number stored in the rows: 0 to 2 are the melody pitch, filter and amp
// envelopes, 3 to 5 the layer ones, 6 to 8 the drum instrument ones. The rows hold bare numbers,
// and buildEnvelopeRows computes 3 + e, so reordering the names would attach rows to the wrong
// adjuster without a compile error.
const char *const envelopeAdjusterNames[EnvelopeAdjusterCount] = {
    "melodyPitchGraphicalEnvelopeAdjuster", "melodyFilterGraphicalEnvelopeAdjuster",
    "melodyAmpGraphicalEnvelopeAdjuster",   "layerPitchGraphicalEnvelopeAdjuster",
    "layerFilterGraphicalEnvelopeAdjuster", "layerAmpGraphicalEnvelopeAdjuster",
    "instPitchGraphicalEnvelopeAdjuster",   "instFilterGraphicalEnvelopeAdjuster",
    "instAmpGraphicalEnvelopeAdjuster"};

namespace PS = kiv::lorb::sysex::PS;

namespace {
// An item number has a meaning only together with its category. Number 5, for example, is the amp
// velocity sense in Tone, the upper key limit in Layer and the tuning in Drum, so a row copied
// between tables needs its category checked as well as its number.
constexpr int Tone = PS::TONE;
constexpr int Drum = PS::DRUM;
constexpr int Layer = PS::LAYERTONE;

// PanelRow is filled by position, so inserting or moving a member there means changing every brace
// list here. The two -1 values are envelope and corner, meaning that the row belongs to no
// envelope; members after the last one given keep their defaults.
PanelRow spin(const char *control, const char *dial, quint16 item, Kind kind, int offset,
              const char *key) {
  return {control, dial, Tone, item, {}, kind, offset, 0, key, -1, -1, false};
}
// A null dial and a count above 0 mark a combo box row. The count is the number of entries that
// checkPanelRows converts and compares with the item's range, so it has to follow the box's item
// list.
PanelRow combo(const char *control, quint16 item, int count, const char *key) {
  return {control, nullptr, Tone, item, {}, Kind::AsIs, 0, count, key, -1, -1, false};
}
// Stages are the block numbers in the tone data, corner is the point in the adjuster, and the two
// need not agree. One control may cover several stages: the melody filter decay level lists {2, 3,
// 4} at corner 2, so a single value goes to all three.
PanelRow env(const char *control, quint16 item, std::vector<quint16> stages, int envelope,
             int corner, bool time, const char *key) {
  // The time flag picks the conversion as well as being stored in the row, so a time and a level
  // of the same corner differ in item, kind and flag.
  return {control, nullptr, Tone, item, std::move(stages), time ? Kind::Time : Kind::Level, 0,
          0, key, envelope, corner, time};
}
} // namespace

// The filter and amp envelopes fold seven stages into four corners: 0, 1, then 2 to 4, then 5 and
// 6. The pitch envelope does it differently: its release is stage 2 but corner 3, and no row uses
// corner 2. Two corners lack a level row, the pitch attack and the amp release.
const std::vector<PanelRow> &melodyPanelRows() {
  static const std::vector<PanelRow> rows = {
      spin("melodyReverbSendSpinBox", "melodyReverbSendDial", 50, Kind::AsIs, 0, "melodyReverbSend"),
      spin("melodyChorusSendSpinBox", "melodyChorusSendDial", 49, Kind::AsIs, 0, "melodyChorusSend"),
      spin("melodyDelaySendSpinBox", "melodyDelaySendDial", 51, Kind::AsIs, 0, "melodyDelaySend"),
      combo("melodyPanPositionComboBox", 76, 2, "melodyPanPosition"),
      combo("melodyDynamicPanningComboBox", 75, 2, "melodyDynamicPanning"),
      combo("melodyPortamentoModeComboBox", 94, 3, "melodyPortamentoMode"),
      spin("melodyPortamentoTimeSpinBox", "melodyPortamentoTimeDial", 93, Kind::AsIs, 0,
           "melodyPortamentoTime"),
      combo("melodyPitchBendModeComboBox", 105, 2, "melodyPitchBendMode"),
      spin("melodyOctaveShiftSpinBox", "melodyOctaveShiftDial", 39, Kind::Offset, 4,
           "melodyOctaveShift"),
      combo("melodyStretchTuneComboBox", 73, 8, "melodyStretchTune"),
      env("melodyPitchEnvInitialLevelSpinBox", 6, {0}, 0, 0, false, "melodyPitchEnvInitialLevel"),
      env("melodyPitchEnvAttackTimeSpinBox", 7, {1}, 0, 1, true, "melodyPitchEnvAttackTime"),
      env("melodyPitchEnvReleaseLevelSpinBox", 6, {2}, 0, 3, false, "melodyPitchEnvReleaseLevel"),
      env("melodyPitchEnvReleaseTimeSpinBox", 7, {2}, 0, 3, true, "melodyPitchEnvReleaseTime"),
      spin("melodyCutoffSpinBox", "melodyCutoffDial", 12, Kind::Level, 0, "melodyCutoff"),
      spin("melodyResonanceSpinBox", "melodyResonanceDial", 13, Kind::Level, 0, "melodyResonance"),
      spin("melodyFilterVelocitySenceSpinBox", "melodyFilterVelocitySenceDial", 4, Kind::Offset, 64,
           "melodyFilterVelocitySence"),
      spin("melodyFilterEnvDepthSpinBox", "melodyFilterEnvDepthDial", 14, Kind::AsIs, 0,
           "melodyFilterEnvDepth"),
      env("melodyFilterEnvInitialLevelSpinBox", 15, {0}, 1, 0, false, "melodyFilterEnvInitialLevel"),
      env("melodyFilterEnvAttackLevelSpinBox", 15, {1}, 1, 1, false, "melodyFilterEnvAttackLevel"),
      env("melodyFilterEnvAttackTimeSpinBox", 16, {1}, 1, 1, true, "melodyFilterEnvAttackTime"),
      env("melodyFilterEnvDecayLevelSpinBox", 15, {2, 3, 4}, 1, 2, false, "melodyFilterEnvDecayLevel"),
      env("melodyFilterEnvDecayTimeSpinBox", 16, {2, 3, 4}, 1, 2, true, "melodyFilterEnvDecayTime"),
      env("melodyFilterEnvReleaseLevelSpinBox", 15, {5, 6}, 1, 3, false, "melodyFilterEnvReleaseLevel"),
      env("melodyFilterEnvReleaseTimeSpinBox", 16, {5, 6}, 1, 3, true, "melodyFilterEnvReleaseTime"),
      spin("melodyAmpVolumeSpinBox", "melodyAmpVolumeDial", 41, Kind::AsIs, 0, "melodyAmpVolume"),
      spin("melodyAmpVelocitySenceSpinBox", "melodyAmpVelocitySenceDial", 5, Kind::Offset, 64,
           "melodyAmpVelocitySence"),
      env("melodyAmpEnvInitialLevelSpinBox", 17, {0}, 2, 0, false, "melodyAmpEnvInitialLevel"),
      env("melodyAmpEnvAttackLevelSpinBox", 17, {1}, 2, 1, false, "melodyAmpEnvAttackLevel"),
      env("melodyAmpEnvAttackTimeSpinBox", 18, {1}, 2, 1, true, "melodyAmpEnvAttackTime"),
      env("melodyAmpEnvDecayLevelSpinBox", 17, {2, 3, 4}, 2, 2, false, "melodyAmpEnvDecayLevel"),
      env("melodyAmpEnvDecayTimeSpinBox", 18, {2, 3, 4}, 2, 2, true, "melodyAmpEnvDecayTime"),
      env("melodyAmpEnvReleaseTimeSpinBox", 18, {5, 6}, 2, 3, true, "melodyAmpEnvReleaseTime"),
  };
  return rows;
}

namespace {

// One LFO control: its combo box or spin box and dial, its Tone item and its
// Tessel Layer item.  Melody values are centred on 64; Tessel Layer depths on
// 128, its other values as is.
struct LfoControl {
  const char *control;
  // Null marks the entry as a combo box; lfoRows takes its offset and entry count from this.
  const char *dial;
  quint16 toneItem;
  quint16 layerItem;
  // Makes a difference only for Tessel Layer rows, where it selects the offset 128 instead of 0.
  // Melody rows with a dial use 64 either way.
  bool depth;
  const char *key;
};

// In every entry the layer item is the tone item minus 3, which gives a quick check when an entry
// is added or changed. The filter and the amp share one form and one rate, while depth, delay,
// rise and modulation depth are separate.
const LfoControl lfoControls[] = {
    {"lfoPitchFormComboBox", nullptr, 52, 49, false, "lfoPitchForm"},
    {"lfoPitchRateSpinBox", "lfoPitchRateDial", 53, 50, false, "lfoPitchRate"},
    {"lfoPitchDepthSpinBox", "lfoPitchDepthDial", 56, 53, true, "lfoPitchDepth"},
    {"lfoPitchDelaySpinBox", "lfoPitchDelayDial", 54, 51, false, "lfoPitchDelay"},
    {"lfoPitchRiseSpinBox", "lfoPitchRiseDial", 55, 52, false, "lfoPitchRise"},
    {"lfoPitchModDepthSpinBox", "lfoPitchModDepthDial", 57, 54, false, "lfoPitchModDepth"},
    {"lfoFilterAmpFormComboBox", nullptr, 59, 56, false, "lfoFilterAmpForm"},
    {"lfoFilterAmpRateSpinBox", "lfoFilterAmpRateDial", 60, 57, false, "lfoFilterAmpRate"},
    {"lfoFilterDepthSpinBox", "lfoFilterDepthDial", 63, 60, true, "lfoFilterDepth"},
    {"lfoFilterDelaySpinBox", "lfoFilterDelayDial", 61, 58, false, "lfoFilterDelay"},
    {"lfoFilterRiseSpinBox", "lfoFilterRiseDial", 62, 59, false, "lfoFilterRise"},
    {"lfoFilterModDepthSpinBox", "lfoFilterModDepthDial", 64, 61, false, "lfoFilterModDepth"},
    {"lfoAmpDepthSpinBox", "lfoAmpDepthDial", 68, 65, true, "lfoAmpDepth"},
    {"lfoAmpDelaySpinBox", "lfoAmpDelayDial", 66, 63, false, "lfoAmpDelay"},
    {"lfoAmpRiseSpinBox", "lfoAmpRiseDial", 67, 64, false, "lfoAmpRise"},
    {"lfoAmpModDepthSpinBox", "lfoAmpModDepthDial", 69, 66, false, "lfoAmpModDepth"},
};
constexpr int LfoForms = 7; // "Sine" .. "Puls 3:1"

// Builds the melody or the Tessel version of the same controls, so both tables have the same
// control names in the same order. The layer argument changes only category, item and offset. The
// trailing members keep their defaults, so unlike the rows of tesselLayerRows these do not set the
// per-layer flag.
std::vector<PanelRow> lfoRows(bool layer) {
  std::vector<PanelRow> rows;
  for (const LfoControl &c : lfoControls) {
    const bool combo = c.dial == nullptr;
    // Form boxes have no offset in either version. For lfoPitchDepth this gives 128 with item 53
    // for the layer and 64 with item 56 for melody; for lfoPitchRate it gives 0 with item 50 and
    // 64 with item 53.
    const int offset = combo ? 0 : layer ? (c.depth ? 128 : 0) : 64;
    // An offset of 0 turns into Kind::AsIs, so Kind::Offset appears only with a real shift. Inside
    // this loop the local flag combo hides the helper function of the same name.
    rows.push_back({c.control, c.dial, layer ? Layer : Tone, layer ? c.layerItem : c.toneItem,
                    {}, offset ? Kind::Offset : Kind::AsIs, offset, combo ? LfoForms : 0, c.key,
                    -1, -1, false});
  }
  return rows;
}
} // namespace

// Holds the settings that belong to the whole tone and not to one layer, even where the category
// is Layer. None of these rows sets the per-layer flag, so checkPanelRows expects their items to
// have no block levels.
const std::vector<PanelRow> &tesselCommonRows() {
  auto spinT = [](const char *c, const char *d, int cat, quint16 item) {
    return PanelRow{c, d, cat, item, {}, Kind::AsIs, 0, 0, "", -1, -1, false};
  };
  // The element picks one value inside an item that holds several; -1 means that the row names
  // none. The three pitch lock boxes share item 47 and differ only by elements 0, 1 and 2, for
  // layers 1/2, 3/4 and 5/6.
  auto comboT = [](const char *c, int cat, quint16 item, int count, int element = -1) {
    return PanelRow{c, nullptr, cat, item, {}, Kind::AsIs, 0, count, "", -1, -1, false, element};
  };
  static const std::vector<PanelRow> rows = {
      comboT("tesselModeComboBox", Layer, 48, 3),
      spinT("tesselVolumeSpinBox", "tesselVolumeDial", Layer, 45),
      comboT("tesselKeyOffVelocityModeComboBox", Tone, 38, 3),
      comboT("tesselLegatoComboBox", Tone, 95, 2),
      comboT("tesselPitchBendModeComboBox", Tone, 105, 2),
      spinT("tesselReverbSendSpinBox", "tesselReverbSendDial", Tone, 50),
      spinT("tesselChorusSendSpinBox", "tesselChorusSendDial", Tone, 49),
      spinT("tesselDelaySendSpinBox", "tesselDelaySendDial", Tone, 51),
      spinT("tesselDetuneSpinBox", "tesselDetuneDial", Layer, 46),
      comboT("tesselPitchLockLayer12ComboBox", Layer, 47, 2, 0),
      comboT("tesselPitchLockLayer34ComboBox", Layer, 47, 2, 1),
      comboT("tesselPitchLockLayer56ComboBox", Layer, 47, 2, 2),
      comboT("tesselStretchTuneComboBox", Tone, 73, 8),
      comboT("tesselPortamentoModeComboBox", Tone, 94, 3),
      spinT("tesselPortamentoTimeSpinBox", "tesselPortamentoTimeDial", Tone, 93),
      comboT("tesselChromaticComboBox", Tone, 99, 2),
      comboT("tesselPanPositionComboBox", Tone, 76, 2),
      comboT("tesselDynamicPanningComboBox", Tone, 75, 2),
  };
  return rows;
}

// Each row here sets the per-layer flag, the last true in the helpers' lists, so one row serves
// every layer and the layer index is supplied when a value is read or written.
const std::vector<PanelRow> &tesselLayerRows() {
  auto spinL = [](const char *c, const char *d, quint16 item, Kind kind, int offset = 0) {
    return PanelRow{c, d, Layer, item, {}, kind, offset, 0, "", -1, -1, false, -1, true};
  };
  // The kind can be chosen because the filter type's entry number is not the stored value. Its
  // five entries go through Kind::FilterType, and the check tests the converted values, not 0 to
  // 4.
  auto comboL = [](const char *c, quint16 item, int count, Kind kind = Kind::AsIs) {
    return PanelRow{c, nullptr, Layer, item, {}, kind, 0, count, "", -1, -1, false, -1, true};
  };
  // A key (name and octave combo boxes), ordered against partner when that
  // is 0 or more.
  auto keyL = [](const char *name, const char *octave, quint16 item, int partner = -1,
                 bool low = false) {
    // The control is the note name box and octave names the second box; the key comes from both.
    // The entry count therefore stays 0, which keeps checkPanelRows from treating a note name's
    // index as a stored value.
    return PanelRow{name, nullptr, Layer, item, {}, Kind::AsIs, 0, 0, "", -1, -1, false, -1,
                    true, false, octave, partner, low};
  };
  // The partner has no default here, so each velocity row is one end of an ordered pair. The two
  // rows must name each other's item with opposite low flags: the high end is item 7 with partner
  // 6 and false, the low end item 6 with partner 7 and true. applyRow depends on this to keep the
  // range in order.
  auto velocityL = [](const char *c, const char *d, quint16 item, quint16 partner, bool low) {
    return PanelRow{c, d, Layer, item, {}, Kind::AsIs, 0, 0, "", -1, -1, false, -1, true, false,
                    nullptr, partner, low};
  };
  static const std::vector<PanelRow> rows = {
      comboL("layerOnComboBox", 0, 2),
      keyL("layerKeyRangeHighNameComboBox", "layerKeyRangeHighOctaveComboBox", 5, 4, false),
      keyL("layerKeyRangeLowNameComboBox", "layerKeyRangeLowOctaveComboBox", 4, 5, true),
      velocityL("layerVelocityRangeHighSpinBox", "layerVelocityRangeHighDial", 7, 6, false),
      velocityL("layerVelocityRangeLowSpinBox", "layerVelocityRangeLowDial", 6, 7, true),
      comboL("layerStartTriggerComboBox", 3, 2),
      comboL("layerDSPComboBox", 8, 2),
      spinL("layerReverbSendSpinBox", "layerReverbSendDial", 9, Kind::AsIs),
      spinL("layerChorusSendSpinBox", "layerChorusSendDial", 10, Kind::AsIs),
      spinL("layerDelaySendSpinBox", "layerDelaySendDial", 11, Kind::AsIs),
      spinL("layerOctaveShiftSpinBox", "layerOctaveShiftDial", 17, Kind::Offset, 4),
      spinL("layerCoarseTuneSpinBox", "layerCoarseTuneDial", 15, Kind::Offset, 64),
      spinL("layerFineTuneSpinBox", "layerFineTuneDial", 16, Kind::FineTune16),
      spinL("layerPitchKeyFollowSpinBox", "layerPitchKeyFollowDial", 18, Kind::Offset, 128),
      keyL("layerPitchKeyFollowBaseNameComboBox", "layerPitchKeyFollowBaseOctaveComboBox", 19),
      spinL("layerPitchSplitShiftSpinBox", "layerPitchSplitShiftDial", 22, Kind::Offset, 12),
      spinL("layerPitchLFOLayerDepthSpinBox", "layerPitchLFOLayerDepthDial", 12, Kind::LayerDepth),
      comboL("layerFilterTypeComboBox", 23, 5, Kind::FilterType),
      spinL("layerCutoffSpinBox", "layerCutoffDial", 24, Kind::AsIs),
      spinL("layerResonanceSpinBox", "layerResonanceDial", 25, Kind::AsIs),
      spinL("layerFilterVelocitySenceSpinBox", "layerFilterVelocitySenceDial", 26, Kind::Offset, 64),
      spinL("layerFilterEnvDepthSpinBox", "layerFilterEnvDepthDial", 29, Kind::AsIs),
      spinL("layerFilterDecayTimeKeyFollowSpinBox", "layerFilterDecayTimeKeyFollowDial", 43,
            Kind::Offset, 64),
      spinL("layerFilterHighKeyFollowSpinBox", "layerFilterHighKeyFollowDial", 39, Kind::Offset, 128),
      keyL("layerFilterHighKeyFollowBaseNameComboBox", "layerFilterHighKeyFollowBaseOctaveComboBox",
           40, 28, false),
      spinL("layerFilterLowKeyFollowSpinBox", "layerFilterLowKeyFollowDial", 27, Kind::Offset, 128),
      keyL("layerFilterLowKeyFollowBaseNameComboBox", "layerFilterLowKeyFollowBaseOctaveComboBox",
           28, 40, true),
      spinL("layerFilterLFOLayerDepthSpinBox", "layerFilterLFOLayerDepthDial", 13, Kind::LayerDepth),
      spinL("layerAmpVolumeSpinBox", "layerAmpVolumeDial", 32, Kind::AsIs),
      spinL("layerAmpPanSpinBox", "layerAmpPanDial", 33, Kind::Offset, 64),
      spinL("layerAmpVelocitySenceSpinBox", "layerAmpVelocitySenceDial", 34, Kind::Offset, 64),
      spinL("layerAmpDecayTimeKeyFollowSpinBox", "layerAmpDecayTimeKeyFollowDial", 44,
            Kind::Offset, 64),
      spinL("layerAmpHighKeyFollowSpinBox", "layerAmpHighKeyFollowDial", 41, Kind::Offset, 128),
      keyL("layerAmpHighKeyFollowBaseNameComboBox", "layerAmpHighKeyFollowBaseOctaveComboBox", 42,
           36, false),
      spinL("layerAmpLowKeyFollowSpinBox", "layerAmpLowKeyFollowDial", 35, Kind::Offset, 128),
      keyL("layerAmpLowKeyFollowBaseNameComboBox", "layerAmpLowKeyFollowBaseOctaveComboBox", 36, 42,
           true),
      spinL("layerAmpLFOLayerDepthSpinBox", "layerAmpLFOLayerDepthDial", 14, Kind::LayerDepth),
  };
  return rows;
}

namespace {
// The spin box names are "layer" + envelope + "Env" + corner + "Level" or
// "Time" + "SpinBox".
std::vector<PanelRow> buildEnvelopeRows() {
  // These words become part of the widget names, so they must match the form's object names
  // exactly. Their position is both the corner number and the stage number.
  static const char *const pitchCorners[] = {"Initial", "Attack", "Decay", "Release"};
  static const char *const longCorners[] = {"Initial", "Attack",   "Decay1",  "Decay2",
                                            "Decay3",  "Release1", "Release2"};
  // One entry for each envelope of a layer. The corner count must equal the length of the name
  // array beside it, because the loop indexes that array up to the count.
  struct Env {
    const char *name;
    quint16 levelItem, timeItem;
    int corners;
    const char *const *cornerNames;
    // Shift between the shown and the stored level. Only the pitch envelope has one, 256; times
    // never use it.
    int levelOffset;
  };
  const Env envs[] = {{"Pitch", 20, 21, 4, pitchCorners, 256},
                      {"Filter", 30, 31, 7, longCorners, 0},
                      {"Amp", 37, 38, 7, longCorners, 0}};
  static std::vector<QByteArray> names; // keeps the built object names alive
  // The loops produce 32 names: 7 for pitch, 13 for filter and 12 for amp. They fit in the
  // reserved space, so the vector does not reallocate while rows are taking pointers into its
  // strings.
  names.reserve(64);
  std::vector<PanelRow> rows;
  for (int e = 0; e < 3; ++e) {
    const Env &env = envs[e];
    for (int c = 0; c < env.corners; ++c)
      for (bool time : {false, true}) {
        if (time && c == 0)
          continue; // the initial point has no time
        if (!time && e == 2 && c == 6)
          continue; // the amp's Release2 ends at level 0: no level spin box
        // For e = 1, c = 4 and time true this gives "layerFilterEnvDecay3TimeSpinBox", and the row
        // below gets item 31, stage 4, envelope 4 and corner 4.
        names.push_back(QByteArray("layer") + env.name + "Env" + env.cornerNames[c] +
                        (time ? "TimeSpinBox" : "LevelSpinBox"));
        const int offset = time ? 0 : env.levelOffset;
        // The row keeps only a raw pointer to the name, which is why the string has to live in the
        // static vector and not in a temporary. Here each corner has exactly one stage with the
        // same number, unlike the melody envelopes, and times are stored as is, not through
        // Kind::Time.
        rows.push_back({names.back().constData(), nullptr, Layer,
                        time ? env.timeItem : env.levelItem, {quint16(c)},
                        offset ? Kind::Offset : Kind::AsIs, offset, 0, "", 3 + e, c, time, -1,
                        true});
      }
  }
  return rows;
}
} // namespace

// The builder appends to its static name list, so it should run once; the static initialiser here
// ensures that, even if the first calls come from several threads.
const std::vector<PanelRow> &tesselEnvelopeRows() {
  static const std::vector<PanelRow> rows = buildEnvelopeRows();
  return rows;
}

// Supplies the row for a level that is part of an envelope but has no spin box, which is why
// control and dial are null. Only envelope 5, corner 6 has one; all other corners give a null
// pointer that the caller must test for. The row is in none of the tables that checkPanelTables
// goes through, so a change to its item or stage has to be compared with the amp entry in
// buildEnvelopeRows by hand.
const PanelRow *heldLevelRow(int envelope, int corner) {
  // LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL at {layer, 6}.
  static const PanelRow ampRelease2Level{nullptr, nullptr, Layer, 37, {6}, Kind::AsIs, 0, 0, "",
                                         5, 6, false, -1, true};
  return envelope == ampRelease2Level.envelope && corner == ampRelease2Level.corner
             ? &ampRelease2Level
             : nullptr;
}

// These are Tone items, not Drum items: they apply to the drum tone as a whole and take no key
// index. They use the same item numbers as the matching melody rows.
const std::vector<PanelRow> &drumCommonRows() {
  static const std::vector<PanelRow> rows = {
      spin("drumReverbSendSpinBox", "drumReverbSendDial", 50, Kind::AsIs, 0, "drumReverbSend"),
      spin("drumChorusSendSpinBox", "drumChorusSendDial", 49, Kind::AsIs, 0, "drumChorusSend"),
      spin("drumDelaySendSpinBox", "drumDelaySendDial", 51, Kind::AsIs, 0, "drumDelaySend"),
      combo("drumPanPositionComboBox", 76, 2, "drumPanPosition"),
      combo("drumDynamicPanningComboBox", 75, 2, "drumDynamicPanning"),
  };
  return rows;
}

// One row serves every drum key: the last true in each helper marks the row as addressed by a key,
// and the false before it is the per-layer flag. Coarse and fine tune are two rows on the same
// item 5, told apart only by their kind.
const std::vector<PanelRow> &instPanelRows() {
  auto spinI = [](const char *c, const char *d, quint16 item, Kind kind, const char *key,
                  int offset = 0) {
    return PanelRow{c, d, Drum, item, {}, kind, offset, 0, key, -1, -1, false, -1, false, true};
  };
  auto comboI = [](const char *c, quint16 item, int count, const char *key) {
    return PanelRow{c, nullptr, Drum, item, {}, Kind::AsIs, 0, count, key, -1, -1, false, -1,
                    false, true};
  };
  // Envelope spin boxes: the pitch envelope's items have a stage block
  // (level stage 0, rate stage 1); the filter and amp envelopes are one item
  // per value, their times 8-bit like the levels.
  auto envI = [](const char *c, quint16 item, std::vector<quint16> stages, int envelope,
                 int corner, bool time, Kind kind, const char *key) {
    // The kind is passed in and not derived from the time flag, because filter and amp times use
    // Kind::Level. The flag must still be true for them, since it is what tells the time of a
    // corner from its level.
    return PanelRow{c, nullptr, Drum, item, std::move(stages), kind, 0, 0, key, envelope,
                    corner, time, -1, false, true};
  };
  static const std::vector<PanelRow> rows = {
      comboI("instNoteOffModeComboBox", 2, 2, "NoteOffMode"),
      comboI("instAssignGroupComboBox", 0, 16, "AssignGroup"),
      comboI("instDSPComboBox", 14, 2, "DSP"),
      spinI("instReverbSendSpinBox", "instReverbSendDial", 12, Kind::AsIs, "ReverbSend"),
      spinI("instChorusSendSpinBox", "instChorusSendDial", 11, Kind::AsIs, "ChorusSend"),
      spinI("instDelaySendSpinBox", "instDelaySendDial", 13, Kind::AsIs, "DelaySend"),
      spinI("instCoarseTuneSpinBox", "instCoarseTuneDial", 5, Kind::PitchCoarse, "CoarseTune"),
      spinI("instFineTuneSpinBox", "instFineTuneDial", 5, Kind::PitchFine, "FineTune"),
      envI("instPitchEnvInitialLevelSpinBox", 16, {0}, 6, 0, false, Kind::Level,
           "PitchEnvInitialLevel"),
      envI("instPitchEnvAttackTimeSpinBox", 17, {1}, 6, 1, true, Kind::Time,
           "PitchEnvAttackTime"),
      spinI("instCutoffSpinBox", "instCutoffDial", 6, Kind::Level, "Cutoff"),
      spinI("instResonanceSpinBox", "instResonanceDial", 7, Kind::Level, "Resonance"),
      spinI("instFilterEnvDepthSpinBox", "instFilterEnvDepthDial", 8, Kind::AsIs,
            "FilterEnvDepth"),
      envI("instFilterEnvInitialLevelSpinBox", 18, {}, 7, 0, false, Kind::Level,
           "FilterEnvInitialLevel"),
      envI("instFilterEnvAttackLevelSpinBox", 20, {}, 7, 1, false, Kind::Level,
           "FilterEnvAttackLevel"),
      envI("instFilterEnvAttackTimeSpinBox", 19, {}, 7, 1, true, Kind::Level,
           "FilterEnvAttackTime"),
      envI("instFilterEnvDecayLevelSpinBox", 22, {}, 7, 2, false, Kind::Level,
           "FilterEnvDecayLevel"),
      envI("instFilterEnvDecayTimeSpinBox", 21, {}, 7, 2, true, Kind::Level,
           "FilterEnvDecayTime"),
      spinI("instAmpVolumeSpinBox", "instAmpVolumeDial", 9, Kind::AsIs, "AmpVolume"),
      spinI("instAmpPanSpinBox", "instAmpPanDial", 10, Kind::Offset, "AmpPan", 64),
      envI("instAmpEnvInitialLevelSpinBox", 23, {}, 8, 0, false, Kind::Level,
           "AmpEnvInitialLevel"),
      envI("instAmpEnvAttackLevelSpinBox", 25, {}, 8, 1, false, Kind::Level,
           "AmpEnvAttackLevel"),
      envI("instAmpEnvAttackTimeSpinBox", 24, {}, 8, 1, true, Kind::Level, "AmpEnvAttackTime"),
      envI("instAmpEnvDecayLevelSpinBox", 27, {}, 8, 2, false, Kind::Level,
           "AmpEnvDecayLevel"),
      envI("instAmpEnvDecayTimeSpinBox", 26, {}, 8, 2, true, Kind::Level, "AmpEnvDecayTime"),
  };
  return rows;
}

const std::vector<PanelRow> &lfoMelodyRows() {
  static const std::vector<PanelRow> rows = lfoRows(false);
  return rows;
}

const std::vector<PanelRow> &lfoTesselRows() {
  static const std::vector<PanelRow> rows = lfoRows(true);
  return rows;
}

// ------------------------------------------------------------- the check

QStringList checkPanelRows(const QString &table, const std::vector<PanelRow> &rows,
                           const QWidget *page) {
  // An empty list means that the table passed. Checking goes on after a bad row, so one run shows
  // the problems of the whole table.
  QStringList errors;
  for (size_t i = 0; i < rows.size(); ++i) {
    const PanelRow &row = rows[i];
    // Rows are counted from 1 in the messages, so the first melody row appears as: melodyPanelRows
    // row 1 ("melodyReverbSendSpinBox").
    const QString where = QStringLiteral("%1 row %2 (\"%3\")")
                              .arg(table)
                              .arg(i + 1)
                              .arg(QLatin1String(row.control ? row.control : ""));
    const QString category = PS::categoryName(row.category);
    const QString item = PS::parameterName(row.category, row.item);
    // Without a known item there are no attributes to compare with, so the remaining checks of
    // this row, its widgets included, are skipped.
    if (item.isEmpty()) {
      errors << where + QStringLiteral(": id %1 of %2 names no item").arg(row.item).arg(category);
      continue;
    }
    const PsParameterAttrib &a = PsGetParameterAttrib(row.category, row.item);
    // The blocks a row writes: the layer or drum key, then the stage.
    const int levels = (row.isIndexed() ? 1 : 0) + (row.stages.empty() ? 0 : 1);
    // The stage test hangs on the else branch because it indexes blockCounts by the row's own
    // level count, which is valid only when the two counts agree.
    if (a.blockCounts.size() != levels) {
      errors << where + QStringLiteral(": %1 block numbers written, %2 has %3 block levels")
                            .arg(levels)
                            .arg(item)
                            .arg(a.blockCounts.size());
    } else if (!row.stages.empty()) {
      // The stage is the innermost block, so its size is the last count. The stage list is not
      // empty here, so levels is at least 1 and the index cannot be negative.
      const int size = a.blockCounts[levels - 1];
      for (quint16 stage : row.stages)
        if (stage >= size)
          errors << where + QStringLiteral(": stage %1 is not below the %2 blocks of %3")
                                .arg(stage)
                                .arg(size)
                                .arg(item);
    }
    // The comparison is made in int so that element -1, meaning none, passes; compared as unsigned
    // it would be larger than any count.
    if (row.element >= int(a.count))
      errors << where + QStringLiteral(": element %1 is not below the element count %2 of %3")
                            .arg(row.element)
                            .arg(a.count)
                            .arg(item);
    // The partner is looked up in the row's own category, so both ends of a pair must be in the
    // same one. The isOrdered test comes first because a row without a partner holds -1, which is
    // no item number.
    if (row.isOrdered() && PS::parameterName(row.category, row.partnerItem).isEmpty())
      errors << where + QStringLiteral(": partner id %1 of %2 names no item")
                            .arg(row.partnerItem)
                            .arg(category);
    // A count of 0, as spin boxes and keys have, skips this loop. For an LFO form box it tries
    // entries 0 to 6.
    for (int v = 0; v < row.comboCount; ++v) {
      const qint64 d = toneconv::toData(row.kind, row.offset, v);
      // Both limits are widened to 64 bits so that a negative converted value is compared as
      // negative. Only the first entry out of range is reported for a row.
      if (d < qint64(a.minimum) || d > qint64(a.maximum)) {
        errors << where + QStringLiteral(": entry %1 writes %2, outside %3..%4 of %5")
                              .arg(v)
                              .arg(d)
                              .arg(a.minimum)
                              .arg(a.maximum)
                              .arg(item);
        break;
      }
    }
    // A null page limits the check to the tables and the parameter attributes, so it can run
    // without building the form.
    if (!page)
      continue;
    // Dial and octave are null in many rows and are skipped. The search covers nested children and
    // accepts any widget type, so it proves that the name exists, not that it is a spin box or a
    // combo box.
    for (const char *name : {row.control, row.dial, row.octave})
      if (name && !page->findChild<QWidget *>(QLatin1String(name)))
        errors << where + QStringLiteral(": no control \"%1\"").arg(QLatin1String(name));
  }
  return errors;
}

// Hands all messages of one table over in a single report, under the page's class name, or
// "PanelRow" when there is no page.
bool checkPanelTable(const QWidget *page, const QString &table, const std::vector<PanelRow> &rows) {
  const QStringList errors = checkPanelRows(table, rows, page);
  if (!errors.isEmpty())
    reportBindingErrors(QString::fromLatin1(page ? page->metaObject()->className() : "PanelRow"),
                        errors);
  return errors.isEmpty();
}

// Returns true only if all the tables pass. A new table function must be added to this list to be
// checked.
bool checkPanelTables(const QWidget *page) {
  const QPair<const char *, const std::vector<PanelRow> *> tables[] = {
      {"melodyPanelRows", &melodyPanelRows()}, {"tesselCommonRows", &tesselCommonRows()},
      {"tesselLayerRows", &tesselLayerRows()}, {"tesselEnvelopeRows", &tesselEnvelopeRows()},
      {"drumCommonRows", &drumCommonRows()},   {"instPanelRows", &instPanelRows()},
      {"lfoMelodyRows", &lfoMelodyRows()},     {"lfoTesselRows", &lfoTesselRows()},
  };
  bool ok = true;
  // The check stands to the left of && so that it runs for every table; with ok first, the first
  // failure would keep the later tables from being checked and reported.
  for (const auto &t : tables)
    ok = checkPanelTable(page, QLatin1String(t.first), *t.second) && ok;
  return ok;
}

} // namespace gui
} // namespace ted
} // namespace kiv
