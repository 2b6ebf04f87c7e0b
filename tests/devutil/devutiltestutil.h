#pragma once
// Helpers of the developer-utility tests: a tone-editor settings file in a
// temporary folder, and parameter-set and wave-data files written by hand.

#include "lb/source/midi/ps/ps.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "tests/tonefile/tonefiletestutil.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace devtest {

using kiv::ted::data::ToneEditorSettings;

inline bool writeFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  return tftest::writeAll(path, bytes);
}

inline QByteArray readFile(const QString &path) { return tftest::readAll(path); }

// A parameter-set text file: one "key<TAB>value" line per pair.
inline bool writeSet(const QString &path, const QList<QPair<QString, QString>> &values) {
  QByteArray text;
  for (const auto &v : values)
    text += v.first.toUtf8() + '\t' + v.second.toUtf8() + '\n';
  return writeFile(path, text);
}

// A WAVEPARAM set "<folder>/<name>.waveparam" with the given format text.
inline bool writeWaveParam(const QString &folder, const QString &name, const QString &format) {
  return writeSet(QDir(folder).filePath(name + ".waveparam"), {{"|WAVEPARAM_WAVE_FORMAT|0", format}});
}

// Deterministic bytes, differing by seed.
inline QByteArray bytes(int count, int seed) { return tftest::pcm(count, seed); }

// An enabled tone-editor settings instance over files in its own folder,
// installed as the process-wide one.
struct Settings {
  QTemporaryDir dir;
  ToneEditorSettings *settings = nullptr;
  Settings() { settings = ToneEditorSettings::create(dir.filePath("ToneEditor")); }
  void set(const QString &key, const QVariant &value) { settings->setValue(key, value); }
  QString folder(const QString &name) const {
    const QString path = dir.filePath(name);
    QDir().mkpath(path);
    return path;
  }
  // Points the category's "Directory" at a folder and returns it.
  QString setFolder(int category, const QString &name) {
    const QString path = folder(name);
    set(ToneEditorSettings::categoryKey(category, ToneEditorSettings::Directory), path);
    return path;
  }
  // Writes a name list file and makes it the category's list of the memory
  // type (PRESET .. DWL).
  void setList(int category, int memoryType, const QStringList &names) {
    const QString path = dir.filePath(QString("list_%1_%2.lst").arg(category).arg(memoryType));
    writeFile(path, names.join('\n').toUtf8() + '\n');
    set(ToneEditorSettings::categoryKey(category, ToneEditorSettings::PresetList + memoryType), path);
  }
};

} // namespace devtest
