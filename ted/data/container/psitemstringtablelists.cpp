// Value-name registrations from list files and parameter-set name lists.

#include "ted/data/container/psitemstringtable.h"

#include "ted/data/container/pslist.h"
#include "ted/data/container/teddataresources.h"
#include "ted/data/delegates/toneeditorsettings.h"

#include "lb/source/gui/messagedialog.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// Names of the list file named by the setting, or of the built-in list when
// the setting is empty.
QStringList listFromSetting(const char *settingKey, const char *builtIn) {
  QString path =
      ToneEditorSettings::setting(QLatin1String(settingKey)).toString();
  if (path.isEmpty()) {
    vqInitTedDataResources();
    path = QLatin1String(builtIn);
  }
  return PsItemStringTable::readListFile(path);
}

// A list file named by a setting that cannot be read leaves its items with
// the single name "/ERROR": the user is told which file it is and why, once
// a run for each file (every screen that registers its list reads it
// again).  An empty path names no file: nothing is configured to tell of.
void tellUnreadableListFile(const QString &path, const QString &reason) {
  if (path.isEmpty() || !kiv::lorb::gui::MessageDialog::instance())
    return;
  const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  static QSet<QString> told;
  if (told.contains(file))
    return;
  told.insert(file);
  kiv::lorb::gui::MessageDialog::request(kiv::lorb::gui::MessageDialog::FileReadError,
                                         kiv::lorb::gui::MessageDialog::detailWithReason(file, reason));
}

} // namespace

QStringList PsItemStringTable::readListFile(const QString &path) {
  if (path.startsWith(QLatin1Char(':')))
    vqInitTedDataResources();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    tellUnreadableListFile(path, f.errorString());
    return QStringList{QStringLiteral("/ERROR")};
  }
  QStringList lines;
  while (!f.atEnd()) {
    QByteArray raw = f.readLine();
    if (raw.endsWith('\n'))
      raw.chop(1);
    lines.append(QString::fromLocal8Bit(raw));
  }
  return lines;
}

void PsItemStringTable::registerPsList(int category, int id, int listCategory) {
  registerList(category, id, PsList::presetList(listCategory).names);
}

void PsItemStringTable::registerTableList(int category, int id) {
  registerList(category, id, listFromSetting("TableListPath", ":/list/table.lst"));
}

void PsItemStringTable::registerFilterTableList(int category, int id) {
  registerList(category, id,
               listFromSetting("FilterTableListPath", ":/list/filter_table.lst"));
}

void PsItemStringTable::registerLfoWaveList(int category, int id) {
  const QStringList names =
      listFromSetting("LfoWaveListPath", ":/list/lfowave.lst");
  QList<int> values;
  for (int i = 0; i < names.size(); ++i)
    values.append(i);
  registerList(category, id, names, values);
}

void PsItemStringTable::registerStretchTuneList(int category, int id) {
  // There is no built-in stretch-tune list: without a path the item carries
  // the single name "/ERROR".
  const QString path =
      ToneEditorSettings::setting(QStringLiteral("StretchTuneListPath")).toString();
  registerList(category, id, readListFile(path));
}

void PsItemStringTable::registerCategoryPsLists(int category, int id,
                                                const QList<int> &categories) {
  QStringList names;
  QList<int> values;
  for (int c : categories) {
    const QString suffix =
        QLatin1Char('.') + PS::categoryInfo(c).name.toLower();
    const QStringList entries = PsList::presetList(c).names;
    for (int i = 0; i < entries.size(); ++i) {
      names.append(entries.at(i) + suffix);
      values.append(i);
    }
  }
  registerList(category, id, names, values);
}

void PsItemStringTable::registerMemoryAreaLists(int category, int id,
                                                int listCategory,
                                                const QList<int> &memoryTypes) {
  QStringList names;
  QList<int> values;
  for (int m : memoryTypes) {
    const int first = PsList::firstNumber(listCategory, m);
    const QStringList entries = PsList::forMemoryType(listCategory, m).names;
    for (int i = 0; i < entries.size(); ++i) {
      names.append(entries.at(i));
      values.append(first + i);
    }
  }
  registerList(category, id, names, values);
}

// ------------------------------------------------ items named by the schema

void PsItemStringTable::registerList(int category, const char *item, const QStringList &names,
                                     const QList<int> &values) {
  const int id = PS::namedId(category, item);
  if (id >= 0)
    registerList(category, id, names, values);
}

void PsItemStringTable::registerPsList(int category, const char *item, int listCategory) {
  const int id = PS::namedId(category, item);
  if (id >= 0)
    registerPsList(category, id, listCategory);
}

void PsItemStringTable::registerTableList(int category, const char *item) {
  const int id = PS::namedId(category, item);
  if (id >= 0)
    registerTableList(category, id);
}

void PsItemStringTable::registerLfoWaveList(int category, const char *item) {
  const int id = PS::namedId(category, item);
  if (id >= 0)
    registerLfoWaveList(category, id);
}

void PsItemStringTable::registerStretchTuneList(int category, const char *item) {
  const int id = PS::namedId(category, item);
  if (id >= 0)
    registerStretchTuneList(category, id);
}

} // namespace data
} // namespace ted
} // namespace kiv
