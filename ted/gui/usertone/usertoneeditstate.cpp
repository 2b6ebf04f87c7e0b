#include "ted/gui/usertone/usertoneeditstate.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/settingsfiletext.h"

#include "ted/gui/usertone/toneparameterconversions.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QtDebug>

#include <algorithm>
#include <deque>

namespace kiv {
namespace ted {
namespace gui {
namespace editstate {

const char *const Version = "1.1.0.0";

const std::vector<InstKey> &drumInstKeys() {
  // In the order they are written and restored.
  static const std::vector<InstKey> keys = {
      {"NoteOffMode", 2, -1, Conv::Choice, 0, 1},
      {"AssignGroup", 0, -1, Conv::Choice, 0, 15},
      {"DSP", 14, -1, Conv::Choice, 0, 1},
      {"ReverbSend", 12, -1, Conv::AsIs, 0, 127},
      {"ChorusSend", 11, -1, Conv::AsIs, 0, 127},
      {"DelaySend", 13, -1, Conv::AsIs, 0, 127},
      {"CoarseTune", 5, -1, Conv::Coarse, -64, 63},
      {"FineTune", 5, -1, Conv::Fine, -256, 255},
      {"PitchEnvInitialLevel", 16, 0, Conv::Half, -64, 63},
      {"PitchEnvAttackTime", 17, 1, Conv::Time, -64, 63},
      {"Cutoff", 6, -1, Conv::Half, -64, 63},
      {"Resonance", 7, -1, Conv::Half, -64, 63},
      {"FilterEnvDepth", 8, -1, Conv::AsIs, 0, 127},
      {"FilterEnvInitialLevel", 18, -1, Conv::Half, -64, 63},
      {"FilterEnvAttackLevel", 20, -1, Conv::Half, -64, 63},
      {"FilterEnvAttackTime", 19, -1, Conv::Half, -64, 63},
      {"FilterEnvDecayLevel", 22, -1, Conv::Half, -64, 63},
      {"FilterEnvDecayTime", 21, -1, Conv::Half, -64, 63},
      {"AmpVolume", 9, -1, Conv::AsIs, 0, 127},
      {"AmpPan", 10, -1, Conv::Offset, -64, 63}, // offset 64, see toFile
      {"AmpEnvInitialLevel", 23, -1, Conv::Half, -64, 63},
      {"AmpEnvAttackLevel", 25, -1, Conv::Half, -64, 63},
      {"AmpEnvAttackTime", 24, -1, Conv::Half, -64, 63},
      {"AmpEnvDecayLevel", 27, -1, Conv::Half, -64, 63},
      {"AmpEnvDecayTime", 26, -1, Conv::Half, -64, 63},
  };
  return keys;
}

namespace {
LayerKey plain(const char *s, quint16 item, int min = 0, int max = 127) {
  return {s, item, -1, Conv::AsIs, 0, min, max};
}
LayerKey offset(const char *s, quint16 item, int k, int min, int max) {
  return {s, item, -1, Conv::Offset, k, min, max};
}
LayerKey flag(const char *s, quint16 item) { return {s, item, -1, Conv::Choice, 0, 0, 1}; }
LayerKey depth(const char *s, quint16 item) { return {s, item, -1, Conv::LayerDepth, 0, 0, 127}; }
void pair(std::vector<LayerKey> &keys, const char *name, const char *octave, quint16 item) {
  keys.push_back({name, item, -1, Conv::KeyName, 0, 0, 11});
  keys.push_back({octave, item, -1, Conv::KeyOctave, 0, 0, 10});
}
LayerKey point(const char *s, quint16 item, int p, int k = 0) {
  return k ? LayerKey{s, item, p, Conv::Offset, k, -k, k - 1} : LayerKey{s, item, p, Conv::AsIs, 0, 0, 127};
}

// The filter and amp envelopes: seven points, each with a level (from the
// attack on also a time), named "<Env>Env" + corner + "Level" or "Time";
// the amp's last point ends at level 0 and has no level of its own.
void envelope(std::vector<LayerKey> &keys, const char *env, quint16 levelItem, quint16 timeItem,
              bool lastLevel) {
  static const char *const corners[] = {"Initial", "Attack",   "Decay1",  "Decay2",
                                        "Decay3",  "Release1", "Release2"};
  static std::deque<QByteArray> names; // keeps the built suffixes alive
  for (int c = 0; c < 7; ++c)
    for (bool time : {false, true}) {
      if ((time && c == 0) || (!time && c == 6 && !lastLevel))
        continue;
      names.push_back(QByteArray(env) + "Env" + corners[c] + (time ? "Time" : "Level"));
      keys.push_back(point(names.back().constData(), time ? timeItem : levelItem, c));
    }
}

std::vector<LayerKey> buildLayerKeys() {
  std::vector<LayerKey> k;
  k.push_back(flag("On", 0));
  pair(k, "KeyRangeLowName", "KeyRangeLowOctave", 4);
  pair(k, "KeyRangeHighName", "KeyRangeHighOctave", 5);
  k.push_back(plain("VelocityRangeLow", 6));
  k.push_back(plain("VelocityRangeHigh", 7));
  k.push_back(flag("StartTrigger", 3));
  k.push_back(flag("DSP", 8));
  k.push_back(plain("ReverbSend", 9));
  k.push_back(plain("ChorusSend", 10));
  k.push_back(plain("DelaySend", 11));
  k.push_back(offset("OctaveShift", 17, 4, -2, 2));
  k.push_back(offset("CoarseTune", 15, 64, -24, 24));
  k.push_back({"FineTune", 16, -1, Conv::FineTune16, 0, -256, 255});
  k.push_back(offset("PitchKeyFollow", 18, 128, -128, 127));
  pair(k, "PitchKeyFollowBaseName", "PitchKeyFollowBaseOctave", 19);
  k.push_back(offset("PitchSplitShift", 22, 12, -12, 12));
  k.push_back(depth("PitchLFOLayerDepth", 12));
  k.push_back(point("PitchEnvInitialLevel", 20, 0, 256));
  k.push_back(point("PitchEnvAttackLevel", 20, 1, 256));
  k.push_back(point("PitchEnvAttackTime", 21, 1));
  k.push_back(point("PitchEnvDecayLevel", 20, 2, 256));
  k.push_back(point("PitchEnvDecayTime", 21, 2));
  k.push_back(point("PitchEnvReleaseLevel", 20, 3, 256));
  k.push_back(point("PitchEnvReleaseTime", 21, 3));
  k.push_back({"FilterType", 23, -1, Conv::FilterType, 0, 0, 4});
  k.push_back(plain("Cutoff", 24));
  k.push_back(plain("Resonance", 25));
  k.push_back(offset("FilterVelocitySence", 26, 64, -64, 63));
  k.push_back(plain("FilterEnvDepth", 29));
  k.push_back(offset("FilterDecayTimeKeyFollow", 43, 64, -64, 63));
  k.push_back(offset("FilterLowKeyFollow", 27, 128, -128, 127));
  pair(k, "FilterLowKeyFollowBaseName", "FilterLowKeyFollowBaseOctave", 28);
  k.push_back(offset("FilterHighKeyFollow", 39, 128, -128, 127));
  pair(k, "FilterHighKeyFollowBaseName", "FilterHighKeyFollowBaseOctave", 40);
  k.push_back(depth("FilterLFOLayerDepth", 13));
  envelope(k, "Filter", 30, 31, true);
  k.push_back(plain("AmpVolume", 32));
  k.push_back(offset("AmpPan", 33, 64, -64, 63));
  k.push_back(offset("AmpVelocitySence", 34, 64, -64, 63));
  k.push_back(offset("AmpDecayTimeKeyFollow", 44, 64, -64, 63));
  k.push_back(offset("AmpLowKeyFollow", 35, 128, -128, 127));
  pair(k, "AmpLowKeyFollowBaseName", "AmpLowKeyFollowBaseOctave", 36);
  k.push_back(offset("AmpHighKeyFollow", 41, 128, -128, 127));
  pair(k, "AmpHighKeyFollowBaseName", "AmpHighKeyFollowBaseOctave", 42);
  k.push_back(depth("AmpLFOLayerDepth", 14));
  envelope(k, "Amp", 37, 38, false);
  return k;
}
} // namespace

const std::vector<LayerKey> &tesselLayerKeys() {
  static const std::vector<LayerKey> keys = buildLayerKeys();
  return keys;
}

int toFile(Conv conv, int offset, int p) {
  using namespace toneconv;
  switch (conv) {
  case Conv::AsIs:
  case Conv::Choice: return p;
  case Conv::Offset: return p - offset;
  case Conv::Half: return levelFromData(p);
  case Conv::Time: return pitchLevelToDisplay(p);
  case Conv::LayerDepth: return layerDepthFromData(p);
  case Conv::FineTune16: return fineTune16FromData(p);
  case Conv::FilterType: return filterTypeFromData(p);
  case Conv::KeyName: return p % 12;
  case Conv::KeyOctave: return p / 12;
  case Conv::Coarse:
  case Conv::Fine: {
    int semitone = 0, fine = 0;
    unpackPitch(p, semitone, fine);
    return conv == Conv::Coarse ? semitone : fine;
  }
  }
  return p;
}

int toStored(Conv conv, int offset, int v) {
  using namespace toneconv;
  switch (conv) {
  case Conv::Offset: return v + offset;
  case Conv::Half: return levelToData(v);
  case Conv::Time: return timeToRate(v);
  case Conv::LayerDepth: return layerDepthToData(v);
  case Conv::FineTune16: return fineTune16ToData(v);
  case Conv::FilterType: return filterTypeToData(v);
  default: return v;
  }
}

QString keyOfControl(const char *objectName) {
  QString key = QLatin1String(objectName);
  for (const char *suffix : {"SpinBox", "ComboBox"})
    if (key.endsWith(QLatin1String(suffix)))
      key.chop(int(qstrlen(suffix)));
  return key;
}

Values valuesOf(const QSettings &state) {
  Values values;
  for (const QString &key : state.allKeys())
    values.insert(key, state.value(key));
  return values;
}

int intValue(const Values &state, const QString &key, int def) {
  const QVariant v = state.value(key);
  return v.isValid() ? v.toInt() : def;
}

const kiv::ted::data::DspAlgorithmList &dspAlgorithms() {
  static const kiv::ted::data::DspAlgorithmList list = [] {
    kiv::ted::data::DspAlgorithmList l;
    l.fill();
    return l;
  }();
  return list;
}

namespace {

QString tr(const char *text) { return QCoreApplication::translate("EditState", text); }

// The keys of one placed sample after its prefix, by the kind's number.
const QStringList &waveRecordKeys(int kind) {
  static const QStringList melody = {"DataPath",     "KeyLow",          "KeyHigh",
                                     "VelocityLow",  "VelocityHigh",    "Volume",
                                     "OriginalKeyName", "OriginalKeyOctave", "Cent"};
  static const QStringList drum = {"DataPath", "Key"};
  static const QStringList layer = {"DataPath",        "KeyLow",            "KeyHigh",
                                    "Volume",          "OriginalKeyName",   "OriginalKeyOctave",
                                    "Cent",            "ImportChannel"};
  return kind == 1 ? drum : kind == 2 ? layer : melody;
}

// The kind's wave prefix ("wave<N>" or "layer<L>wave<N>") and the rest.
const QRegularExpression &wavePrefixPattern(int kind) {
  static const QRegularExpression waves(QStringLiteral("^(wave[1-9][0-9]*)([A-Za-z]+)$"));
  static const QRegularExpression layers(
      QStringLiteral("^(layer[1-6]wave[1-9][0-9]*)([A-Za-z]+)$"));
  return kind == 2 ? layers : waves;
}

} // namespace

QString damage(const QSettings &state) {
  // The file's text is judged before any parser reads its values: a line
  // Qt's parser cannot read, or a typed value whose sizes the text cannot
  // hold (which Qt's parser would not survive), is damage.
  bool readable = true;
  const kiv::lorb::etc::ParsedSettings text =
      kiv::lorb::etc::parseSettingsFile(state.fileName(), &readable);
  if (!readable || state.status() == QSettings::AccessError)
    return tr("The file cannot be read.");
  if (text.damaged)
    return tr("The file is damaged: not every line reads as a setting.");
  const QStringList keys = state.allKeys();
  if (state.status() == QSettings::AccessError)
    return tr("The file cannot be read.");
  if (state.status() == QSettings::FormatError)
    return tr("The file is damaged: not every line reads as a setting.");
  if (state.value(QStringLiteral("version")).toString() != QLatin1String(Version))
    return QString();

  // Every value as its kind: texts, the sample paths, and numbers for the
  // rest (a number cut after its minus sign, or with nothing after its "=",
  // reads as none).
  static const QStringList texts = {"version", "toneFileName", "melodyFormat"};
  for (const QString &key : keys) {
    const QVariant v = state.value(key);
    if (texts.contains(key)) {
      if (v.userType() != QMetaType::QString)
        return tr("\"%1\" holds no text.").arg(key);
    } else if (key.endsWith(QLatin1String("DataPath"))) {
      // A value cut inside its typed notation reads as a text, or as an
      // empty address.
      if (v.userType() != QMetaType::QUrl || v.toUrl().toLocalFile().isEmpty())
        return tr("\"%1\" holds no file path.").arg(key);
    } else {
      bool number = false;
      v.toInt(&number);
      if (!number)
        return tr("\"%1\" holds no number.").arg(key);
    }
  }

  // Every wave record of the stored kind whole, its path included.
  const int stored = state.value(QStringLiteral("timbreType"), 0).toInt();
  const int kind = stored == 1 || stored == 2 ? stored : 0;
  const QStringList &recordKeys = waveRecordKeys(kind);
  QMap<QString, QSet<QString>> records;
  for (const QString &key : keys) {
    const QRegularExpressionMatch m = wavePrefixPattern(kind).match(key);
    if (m.hasMatch() && recordKeys.contains(m.captured(2)))
      records[m.captured(1)].insert(m.captured(2));
  }
  for (auto it = records.cbegin(); it != records.cend(); ++it)
    for (const QString &suffix : recordKeys)
      if (!it.value().contains(suffix))
        return tr("The wave \"%1\" lacks its key \"%2\".").arg(it.key(), it.key() + suffix);

  // The waves are written numbered from 1 without a gap (in each layer):
  // a record after a gap means that the records in between were lost, as
  // when a file is cut at a line end (with ten waves or more, "wave10" and
  // "wave11" come before "wave2").
  static const QRegularExpression numbered(QStringLiteral("^(.*wave)([0-9]+)$"));
  QMap<QString, QList<int>> numbers; // by "wave" or "layer<L>wave"
  for (auto it = records.cbegin(); it != records.cend(); ++it) {
    const QRegularExpressionMatch m = numbered.match(it.key());
    numbers[m.captured(1)] << m.captured(2).toInt();
  }
  for (auto it = numbers.begin(); it != numbers.end(); ++it) {
    std::sort(it.value().begin(), it.value().end());
    for (int i = 0; i < it.value().size(); ++i)
      if (it.value().at(i) != i + 1)
        return tr("The wave \"%1\" is stored, but not the wave \"%2\".")
            .arg(it.key() + QString::number(it.value().at(i)), it.key() + QString::number(i + 1));
  }
  return QString();
}

bool commit(QSettings &state, const std::function<void(QSettings &)> &fill, QString *error) {
  QString why;
  const bool written = kiv::lorb::etc::writeSettingsChecked(state.fileName(), fill, &why);
  if (error)
    *error = written ? QString() : why;
  // The page's settings object holds no change of its own: it reads back
  // what the file holds now, the new state or the kept older one.
  state.sync();
  if (written)
    return true;
  qWarning("The edit state could not be written to %s (the previous file is kept): %s",
           qPrintable(state.fileName()), qPrintable(why));
  return false;
}

} // namespace editstate
} // namespace gui
} // namespace ted
} // namespace kiv
