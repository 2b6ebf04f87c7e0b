/*
 * Keeps the editor's settings as key/value pairs in memory, backed by two INI files: one for
 * shared keys, one for keys that belong to the user. keyDefs() is the schema that drives both
 * directions: readFiles() fills values_ from it and writeFiles() stores the same keys back. An
 * enabled instance does both while it is constructed, so its files are completed with defaults at
 * once. Later changes stay in memory until writeFiles() is called. One instance is current at a
 * time, and the static lookups go through it.
 */
#include "ted/data/delegates/toneeditorsettings.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/settings.h"
#include "lb/source/etc/settingsfiletext.h"
#include "lb/source/midi/ps/ps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRect>
#include <QSettings>
#include <QStandardPaths>

#include <memory>
#include <vector>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// Indexed by the key kind, so the order here must follow the enum. The words become part of the
// keys in the INI files: changing one makes values stored under the old key go unread.
const char *const kKeyWords[ToneEditorSettings::KeyKindCount] = {
    "Directory",     "PresetList",     "UserList",       "Preset2List",
    "WorkList",      "DwlList",        "PresetNumber",   "UserNumber",
    "Preset2Number", "WorkNumber",     "DwlNumber",      "GenerateSource",
    "ConstPresetData", "WindowGeometry"};

struct Registry {
  ToneEditorSettings *current = nullptr;
  // Replaced instances stay alive: callers may still hold their pointer.
  std::vector<std::unique_ptr<ToneEditorSettings>> all;
};

// A function-local static is built on first use, so instances can be installed during start-up
// regardless of static initialisation order.
Registry &registry() {
  static Registry r;
  return r;
}

} // namespace

// A disabled instance touches no file: its paths and values_ stay empty, and both file methods
// return early.
ToneEditorSettings::ToneEditorSettings(const QString &path, bool enabled)
    : enabled_(enabled) {
  if (!enabled_)
    return;
  const QFileInfo given(path);
  // A path that names no existing file is not an error; it silently selects the per-user
  // configuration folder below. With a given file, shippedIniPath_ stays empty, so only built-in
  // defaults fill the gaps. baseName() stops at the first dot: "tone.v2.ini" is paired with
  // "tone.user.ini".
  if (!path.isEmpty() && given.exists() && given.isFile()) {
    iniPath_ = given.absoluteFilePath();
    userIniPath_ = QDir(given.absolutePath())
                       .filePath(given.baseName() + QStringLiteral(".user.ini"));
  } else {
    // The installed program writes nothing into its own folder: both files
    // live in the user's configuration folder, beside the program's main
    // settings, and a shared file shipped beside the program gives the
    // defaults of the shared keys the user's copy does not hold yet.
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    shippedIniPath_ = QDir(QCoreApplication::applicationDirPath()).filePath(base + QStringLiteral(".ini"));
    const QDir config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QLatin1Char('/') + lorb::etc::Settings::organizationName());
    iniPath_ = config.filePath(base + QStringLiteral(".ini"));
    userIniPath_ = config.filePath(base + QStringLiteral(".user.ini"));
  }
  // Reading must come first: writeFiles() takes its values from values_, and while that is empty
  // it would replace stored settings with invalid ones. A failed write does not stop construction;
  // it is only logged.
  readFiles();
  writeFiles();
}

// A kind outside the table yields just the category's name and the underscore.
QString ToneEditorSettings::categoryKey(int category, int kind) {
  QString key = PS::categoryInfo(category).name + QLatin1Char('_');
  if (kind >= 0 && kind < KeyKindCount)
    key += QLatin1String(kKeyWords[kind]);
  return key;
}

QString ToneEditorSettings::developerListFolder() {
  return QStringLiteral("DevShare/ToneEditor/List/");
}

QString ToneEditorSettings::developerSimulatorFolder() {
  return QStringLiteral("DevShare/Simulator/");
}

// Each entry holds the key, whether it goes to the user's file, and the default. Flipping the flag
// moves a key to the other file, where its stored value is no longer found.
QList<ToneEditorSettings::KeyDef> ToneEditorSettings::keyDefs() const {
  QList<KeyDef> defs;
  const QList<PS::CategoryInfo> infos = PS::allCategoryInfos();
  for (const PS::CategoryInfo &info : infos) {
    const QString &n = info.name;
    auto key = [&](int kind) { return categoryKey(info.category, kind); };
    defs.append({key(Directory), false, QStringLiteral("Data")});
    defs.append({key(PresetList), false, QStringLiteral("List/Preset") + n + ".lst"});
    defs.append({key(UserList), false, QStringLiteral("List/User") + n + ".lst"});
    defs.append({key(Preset2List), false, QStringLiteral("List/Preset2") + n + ".lst"});
    defs.append({key(WorkList), false, QStringLiteral("List/Work") + n + ".lst"});
    defs.append({key(DwlList), false, QStringLiteral("List/Dwl") + n + ".lst"});
    // Relies on the number kinds being consecutive and in memory type order: m = 2 picks
    // "Preset2Number" and must match count[2].
    for (int m = 0; m < PS::MEMTYPE_COUNT; ++m)
      defs.append({key(PresetNumber + m), false, uint(info.count[size_t(m)])});
    defs.append({key(GenerateSource), true, true});
    defs.append({key(ConstPresetData), true, true});
    // A rectangle with negative width and height is invalid to Qt, so a geometry never saved can
    // be told from a real one.
    defs.append({key(WindowGeometry), true, QRect(-1, -1, -1, -1)});
  }
  const QString list = developerListFolder();
  const QString sim = developerSimulatorFolder();
  defs.append({QStringLiteral("SourceOutputPath"), true, QStringLiteral("Source")});
  defs.append({QStringLiteral("LfoWaveListPath"), true, list + "lfowave.lst"});
  defs.append({QStringLiteral("TableListPath"), true, list + "table.lst"});
  // Loaded and saved like the others; empty selects the built-in list.
  defs.append({QStringLiteral("FilterTableListPath"), true, QString()});
  defs.append({QStringLiteral("DspListPath"), true, list + "dsp.lst"});
  defs.append({QStringLiteral("StretchTuneListPath"), true, list + "StretchTune.lst"});
  defs.append({QStringLiteral("PlsListPath"), true, list + "Pls/"});
  defs.append({QStringLiteral("MidiInDevice"), true, QString()});
  defs.append({QStringLiteral("MidiOutDevice"), true, QString()});
  defs.append({QStringLiteral("ToneSyncPart"), true, 0});
  defs.append({QStringLiteral("MidiThru"), true, QString()});
  defs.append({QStringLiteral("LogSentMidiMessages"), true, QString()});
  defs.append({QStringLiteral("WaveDataOffsetAdr"), true, 0});
  defs.append({QStringLiteral("DWLWaveDataOutputPath"), true, sim + "dwl_data"});
  defs.append({QStringLiteral("DWLWaveListPath"), true, sim + "rofs_list_dwl_wave_xxx"});
  defs.append({QStringLiteral("PSDirFilePath"), true, QString()});
  return defs;
}

// Running this again discards changes made through setValue() that were not written yet.
void ToneEditorSettings::readFiles() {
  if (!enabled_)
    return;
  QSettings shared(iniPath_, lorb::etc::readableIniFormat());
  QSettings user(userIniPath_, lorb::etc::readableIniFormat());
  std::unique_ptr<QSettings> shipped;
  if (!shippedIniPath_.isEmpty() && QFileInfo::exists(shippedIniPath_))
    shipped = std::make_unique<QSettings>(shippedIniPath_, lorb::etc::readableIniFormat());
  for (const KeyDef &d : keyDefs()) {
    if (d.perUser) {
      values_.insert(d.key, user.value(d.key, d.defaultValue));
    } else {
      // The order is the user's copy, the shipped file, then the built-in default. Once
      // writeFiles() has stored the key in the user's copy, a later change in the shipped file no
      // longer shows.
      const QVariant fallback = shipped ? shipped->value(d.key, d.defaultValue) : d.defaultValue;
      values_.insert(d.key, shared.value(d.key, fallback));
    }
  }
}

// Returns false if either file failed, yet still tries the second after a failure of the first. A
// disabled instance reports success, having nothing to store.
bool ToneEditorSettings::writeFiles(QString *error) {
  if (!enabled_)
    return true;
  bool written = true;
  for (const bool perUser : {false, true}) {
    const QString &path = perUser ? userIniPath_ : iniPath_;
    // A file is written only when it does not hold every value yet: a start
    // that finds both files complete rewrites neither.  Then every key is
    // written: the checked writer replaces a file the parser cannot read
    // whole, and in a readable one the keys it held keep their values.
    QMap<QString, QVariant> values;
    bool changed = false;
    {
      // The enclosing block ends this reader before the checked writer works on the same path.
      const QSettings current(path, lorb::etc::readableIniFormat());
      for (const KeyDef &d : keyDefs()) {
        if (d.perUser != perUser)
          continue;
        const QVariant value = values_.value(d.key);
        changed = changed || !current.contains(d.key) || current.value(d.key) != value;
        values.insert(d.key, value);
      }
    }
    if (!changed)
      continue;
    QString why;
    const bool ok = lorb::etc::writeSettingsChecked(
        path,
        [&values](QSettings &s) {
          for (auto it = values.cbegin(); it != values.cend(); ++it)
            s.setValue(it.key(), it.value());
        },
        &why);
    if (!ok) {
      qWarning("%s", qPrintable(why));
      // Only the first failure reaches the caller; with both files failing that is the shared
      // one's, and the other is just logged.
      if (error && written)
        *error = why;
      written = false;
    }
  }
  return written;
}

// An unknown key gives an invalid QVariant, and operator[] also inserts it into values_. Such an
// entry never reaches a file, because writeFiles() walks keyDefs().
QVariant ToneEditorSettings::value(const QString &key) {
  return values_[key];
}

// Changes memory only, and a key that keyDefs() does not list is never saved.
void ToneEditorSettings::setValue(const QString &key, const QVariant &value) {
  values_.insert(key, value);
}

ToneEditorSettings *ToneEditorSettings::instance() { return registry().current; }

ToneEditorSettings *ToneEditorSettings::create(const QString &path) {
  auto *s = new ToneEditorSettings(path, true);
  install(s);
  return s;
}

// Takes ownership, so the object must come from new and the caller must not delete it. Null is
// ignored and leaves the current instance in place.
void ToneEditorSettings::install(ToneEditorSettings *settings) {
  Registry &r = registry();
  if (!settings)
    return;
  bool owned = false;
  for (const auto &p : r.all)
    owned = owned || p.get() == settings;
  // Installing an instance again only makes it current; a second unique_ptr to it would delete it
  // twice at exit.
  if (!owned)
    r.all.emplace_back(settings);
  r.current = settings;
}

// Gives an invalid QVariant while no instance is installed, so callers can ask before create() has
// run.
QVariant ToneEditorSettings::setting(const QString &key) {
  ToneEditorSettings *s = instance();
  return s ? s->value(key) : QVariant();
}

} // namespace data
} // namespace ted
} // namespace kiv
