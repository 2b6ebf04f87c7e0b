#pragma once
// An INI settings file as a parser that has never seen it reads it.  Qt
// shares one parsed copy of a file among the settings objects of a process
// and may answer from it without reading the file again, so the file is
// copied to a name of its own first.

#include <QFile>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace vqtest {

struct SettingsFile {
  bool read = false; // the file could be copied
  QSettings::Status status = QSettings::AccessError;
  QMap<QString, QVariant> values;
};

inline SettingsFile readSettingsFile(const QString &path) {
  SettingsFile file;
  QTemporaryDir dir;
  const QString copy = dir.filePath(QStringLiteral("copy.ini"));
  file.read = dir.isValid() && QFile::copy(path, copy);
  if (!file.read)
    return file;
  const QSettings s(copy, QSettings::IniFormat);
  for (const QString &key : s.allKeys())
    file.values.insert(key, s.value(key));
  file.status = s.status(); // known once every section was parsed
  return file;
}

// A fixed run of random bytes for a seed: no compression makes it smaller,
// and as a settings file it is binary junk.
inline QByteArray noise(int count, quint32 seed = 7) {
  QByteArray out(count, '\0');
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    out[i] = char(seed >> 16);
  }
  return out;
}

} // namespace vqtest
