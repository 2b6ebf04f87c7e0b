#pragma once

#include "lb/source/etc/phraseconvertsettings.h"

#include <QObject>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QSettings;

namespace kiv {
namespace lorb {
namespace etc {

// State of one detachable tab as the main window stores it in the group
// "DetachableTab" of the settings file.
struct DetachableTabSettings {
  QString name;           // "<tab widget ID>-<tab text>"
  bool detached = false;  // shown in a window of its own
  QRect geometry;         // geometry of the tab's page window
  bool maximized = false; // whether that window is maximised

  // Writes "<name>-Detached" and, unless maximised, "<name>-Geometry" into
  // the store; the caller flushes it (once for all the tabs it writes).
  void save(QSettings *store) const;
  // Fills detached and geometry from the entries of key id; name and
  // maximized are left alone.
  void load(QSettings *store, const QString &id);
};

// The process-wide settings of the application over the per-user INI file
// "settings" (organisation "ORNAK/ULT/VelmoraQPN").  The values are public
// members: readers read them directly; writers assign and then call save(),
// which rewrites every key and writes the file through the checked writer.
class Settings : public QObject {
  Q_OBJECT
public:
  // The process-wide object, created and loaded on the first call.
  static Settings *instance();

  // A settings object over a file of its own (tests, tools); it is loaded at
  // once like the process-wide one.
  explicit Settings(const QString &iniFilePath, QObject *parent = nullptr);
  ~Settings() override;

  // The available area of the primary screen, used to centre the default
  // window rectangle.  This library has no GUI access of its own; the GUI
  // layer installs the provider before the first settings object is made.
  // Without a provider the default rectangle stays at (0, 0).
  static void setScreenAreaProvider(std::function<QRect()> provider);

  // The organisation name, "ORNAK/ULT/VelmoraQPN", shared with the edit-state file.
  static QString organizationName();

  QSettings *store() const { return m_store; }

  // Members, named after their keys.
  QString dataDirectory;           // "DataDirectory"
  bool autoSearch = true;          // "Midi/AutoSearch"
  QString midiIn;                  // "Midi/In"
  QString midiOut;                 // "Midi/Out"
  QString defaultDataDirectory;    // not stored: default of "DataDirectory"
  QString lastConnectedModel;      // "LastConnectedModel"
  quint32 lastConnectedRevision = 0; // "LastConnectedRevision"
  QString sdCardDirectory;         // "SdCardDirectory"
  QRect windowGeometry;            // "WindowGeometry"
  quint32 outWaitTime = 0;         // "Midi/OutWaitTime", milliseconds
  PhraseConvertSettings phraseConvert; // group "PhraseConverter"

  // Why the last write failed: the file and the system's reason; empty
  // after a write that succeeded.
  QString writeError() const { return m_writeError; }

  // Writes every member, and the given detached-tab records, in one write.
  // False when the file could not be written whole; the older file is kept.
  bool saveAll(const QList<kiv::lorb::etc::DetachableTabSettings> &tabs);

public slots:
  // False when the file could not be written whole; the older file is kept.
  bool save();
  void load();
  bool saveDetachableTabSettings(const kiv::lorb::etc::DetachableTabSettings &s);
  void loadDetachableTabSettings(kiv::lorb::etc::DetachableTabSettings &s, const QString &id);

signals:
  void loadedMainDataDirectory(const QString &path);
  void loadedLastConnectedModel(const QString &model);
  void loadedLastConnectedRevision(quint32 revision);
  void loadedSdCardDirectory(const QString &path);
  void loadedWindowGeometry(const QRect &geometry);

private:
  Settings(); // the process-wide object over the per-user file
  void initialize();
  void writeValues(QSettings &s) const;
  bool write(const std::function<void(QSettings &)> &fill);

  QSettings *m_store = nullptr;
  QString m_writeError;
};

// Creates path with every missing parent folder; does nothing when it exists.
void makePathIfMissing(const QString &path);

} // namespace etc
} // namespace lorb
} // namespace kiv
