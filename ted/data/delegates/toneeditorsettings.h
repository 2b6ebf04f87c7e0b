#pragma once
// Developer configuration of the tone editor: per-category folders, list
// files and area sizes, window switches and developer paths.  An enabled
// instance keeps them in two INI files, a shared "<base>.ini" and a per-user
// "<base>.user.ini"; a disabled one touches no file and holds no values.

#include <QHash>
#include <QString>
#include <QVariant>

namespace kiv {
namespace ted {
namespace data {

class ToneEditorSettings {
public:
  // Key kinds of the per-category keys.
  enum KeyKind {
    Directory = 0,
    PresetList,
    UserList,
    Preset2List,
    WorkList,
    DwlList,
    PresetNumber,
    UserNumber,
    Preset2Number,
    WorkNumber,
    DwlNumber,
    GenerateSource,
    ConstPresetData,
    WindowGeometry,
    KeyKindCount
  };

  // When enabled: picks the two file paths from `path`, then reads and
  // writes both files at once, so they hold every key afterwards.  A path
  // that names no existing file selects the installed program's files, both
  // in the user's configuration folder ("<program>.ini" and
  // "<program>.user.ini"); a "<program>.ini" shipped beside the program
  // gives the shared keys' defaults and is never written.
  ToneEditorSettings(const QString &path, bool enabled);

  // Display name of the category, "_" and the key word of the kind (only
  // "<name>_" for a kind outside 0..13).
  static QString categoryKey(int category, int kind);

  void readFiles();
  // Writes each file that does not hold every value of its keys yet, with
  // all of its keys, through the checked writer (which replaces a file it
  // cannot parse whole).  False (with the reason in *error) when a
  // file could not be written whole; that file keeps its older content.
  bool writeFiles(QString *error = nullptr);

  // A key not in the map is added with an invalid value.
  QVariant value(const QString &key);
  void setValue(const QString &key, const QVariant &value);

  QString iniPath() const { return iniPath_; }
  QString userIniPath() const { return userIniPath_; }
  QString shippedIniPath() const { return shippedIniPath_; }
  bool isEnabled() const { return enabled_; }

  // The process-wide instance; null until one is installed.
  static ToneEditorSettings *instance();
  // Makes an enabled instance for `path` and makes it the process-wide one.
  static ToneEditorSettings *create(const QString &path);
  // Makes `settings` the process-wide instance (it is kept until exit).
  static void install(ToneEditorSettings *settings);

  // The value of the process-wide instance; invalid when there is none.
  static QVariant setting(const QString &key);

  // Folder that stands in for the developer list share ("lfowave.lst",
  // "table.lst", ...), and for the developer simulator share.
  static QString developerListFolder();
  static QString developerSimulatorFolder();

private:
  struct KeyDef {
    QString key;
    bool perUser;
    QVariant defaultValue;
  };
  QList<KeyDef> keyDefs() const;

  QHash<QString, QVariant> values_;
  QString iniPath_;
  QString userIniPath_;
  bool enabled_;
  // The installed program's shipped defaults of the shared keys, beside
  // the program; read when present, never written.  Empty otherwise.
  QString shippedIniPath_;
};

} // namespace data
} // namespace ted
} // namespace kiv
