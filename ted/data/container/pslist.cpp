/*
 * Reads, pads and writes text lists of parameter-set names, and finds the list file for a category
 * and memory area through the tone-editor settings. The area functions all end in fromSettings,
 * which loads the file afresh on each call and turns a failed open into an error entry. An entry's
 * position is its number within the area; firstNumber gives the offset that makes it absolute.
 */
#include "ted/data/container/pslist.h"

#include "ted/data/delegates/toneeditorsettings.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/midi/ps/ps.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <climits>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {
const QString kNotAvailable = QStringLiteral("//NA");
const QString kGroupHeader = QStringLiteral("$group ");
} // namespace

void PsList::load(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    throw QFileDevice::ReadError;
  names.clear();
  groups.clear();
  hasExtraLines = false;
  // Comments, blank lines and group headers take no number, so the names after them stay
  // consecutive. Names keep their surrounding spaces, and a '#' or "$group " counts only at the
  // very start of a line.
  while (!f.atEnd()) {
    QByteArray raw = f.readLine();
    if (raw.endsWith('\n'))
      raw.chop(1);
    const QString line = QString::fromLocal8Bit(raw);
    if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty()) {
      hasExtraLines = true;
    } else if (line.startsWith(kGroupHeader)) {
      hasExtraLines = true;
      // The size so far is the index of the next name: after two names, the group starts at entry
      // 2.
      groups.append(qMakePair(names.size(), line.mid(kGroupHeader.size()).trimmed()));
    } else {
      names.append(line);
    }
  }
}

void PsList::save(const QString &path) const {
  // Only the names could be written back, so saving would drop the comments and groups.
  if (hasExtraLines)
    return;
  QDir().mkpath(QFileInfo(path).absolutePath());
  // A failed write leaves the earlier list as it was.
  QByteArray out;
  for (const QString &n : names) {
    out += n.toLocal8Bit();
    out += '\n';
  }
  if (!kiv::lorb::etc::writeFileChecked(path, out, nullptr, QIODevice::Text))
    throw QFileDevice::WriteError;
}

void PsList::padTo(int count) {
  while (names.size() < count)
    names.append(kNotAvailable);
}

int PsList::capacity(int category) {
  // Negative counts add nothing, and the 64-bit sum is capped before narrowing: 128, -1 and 64
  // give 192.
  qint64 sets = 0;
  for (const qint32 n : PS::categoryInfo(category).count)
    sets += qMax(n, 0);
  return int(qMin<qint64>(sets, INT_MAX));
}

PsList PsList::fromSettings(int category, int keyKind) {
  const QString path = ToneEditorSettings::setting(
                           ToneEditorSettings::categoryKey(category, keyKind))
                           .toString();
  PsList list;
  try {
    list.load(path);
  } catch (QFileDevice::FileError) {
    return PsList(QStringList{QStringLiteral("/ERROR")});
  }
  return list;
}

PsList PsList::presetList(int category) { return fromSettings(category, 1); }
PsList PsList::userList(int category) { return fromSettings(category, 2); }
PsList PsList::preset2List(int category) { return fromSettings(category, 3); }
PsList PsList::workList(int category) { return fromSettings(category, 4); }
PsList PsList::dwlList(int category) { return fromSettings(category, 5); }

PsList PsList::forMemoryType(int category, int memoryType) {
  switch (memoryType) {
  case PS::USER:
    return userList(category);
  case PS::PRESET2:
    return preset2List(category);
  case PS::WORK:
    return workList(category);
  case PS::DWL:
    return dwlList(category);
  // Any other value, not just the preset type, gets the preset list.
  default:
    return presetList(category);
  }
}

int PsList::firstNumber(int category, int memoryTypeIndex) {
  if (memoryTypeIndex < 0 || memoryTypeIndex >= PS::MEMTYPE_COUNT)
    return 0;
  return PS::categoryInfo(category).first[size_t(memoryTypeIndex)];
}

} // namespace data
} // namespace ted
} // namespace kiv
