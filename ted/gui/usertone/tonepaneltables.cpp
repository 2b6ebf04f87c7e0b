#include "ted/gui/usertone/tonepaneltables.h"

namespace kiv {
namespace ted {
namespace gui {

using toneconv::Kind;

const char *const melodyAdjusterNames[3] = {"melodyPitchGraphicalEnvelopeAdjuster",
                                            "melodyFilterGraphicalEnvelopeAdjuster",
                                            "melodyAmpGraphicalEnvelopeAdjuster"};

namespace {
constexpr int Tone = 3;

PanelRow spin(const char *control, const char *dial, quint16 item, Kind kind, int offset,
              const char *key) {
  return {control, dial, Tone, item, {}, kind, offset, 0, key, -1, -1, false};
}
PanelRow combo(const char *control, quint16 item, int count, const char *key) {
  return {control, nullptr, Tone, item, {}, Kind::AsIs, 0, count, key, -1, -1, false};
}
PanelRow env(const char *control, quint16 item, std::vector<quint16> stages, int envelope,
             int corner, bool time, const char *key) {
  return {control, nullptr, Tone, item, std::move(stages), time ? Kind::Time : Kind::Level, 0,
          0, key, envelope, corner, time};
}
} // namespace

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

} // namespace gui
} // namespace ted
} // namespace kiv
