/*
 * Reads start values that suit a wave from a resource table and copies one row of them into a
 * SPLIT parameter set. The constructor loads and caches the current model's table and copies the
 * wanted row over itself, parse turns the text into rows, and fillSplit writes a row out. The
 * valid flag links them: parse sets it once the lists have their full length, and fillSplit relies
 * on that when it indexes them.
 */
#include "ted/gui/layertone/initbywavetable.h"

#include "lb/source/data/keyboardinfo.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/listfilelines.h"

#include <QFile>
#include <QHash>
#include <QMutex>

namespace kiv {
namespace ted {
namespace gui {

namespace {
// Five single values, 2 x 3 pitch envelope values and 4 x 7 filter and amp envelope values: 5 + 6
// + 28 = 39.
constexpr int kColumns = 39;

// Needs first + count <= fields.size(), which the length check in parse ensures. Text that is not
// a number gives 0.
QList<int> take(const QList<QByteArray> &fields, int first, int count) {
  QList<int> values;
  for (int i = first; i < first + count; ++i)
    values.append(fields.at(i).trimmed().toInt());
  return values;
}
} // namespace

QList<InitByWaveTable> InitByWaveTable::parse(const QByteArray &text) {
  QList<InitByWaveTable> rows;
  for (const QByteArray &line : listFileLines(text)) {
    if (line.isEmpty())
      break;
    QList<QByteArray> fields;
    for (const QByteArray &f : line.split(','))
      if (!f.isEmpty())
        fields.append(f);
    // A short line would be read past its end: it gives no values to fill
    // from, but keeps its place, so every later row stays at its split number.
    InitByWaveTable row;
    if (fields.size() < kColumns) {
      rows.append(row);
      continue;
    }
    row.cutoff = fields.at(0).trimmed().toInt();
    row.resonance = fields.at(1).trimmed().toInt();
    row.filterType = fields.at(2).trimmed().toInt();
    row.pitchKey = fields.at(3).trimmed().toInt();
    row.pitchCent = fields.at(4).trimmed().toInt();
    row.pitchEnvRates = take(fields, 5, 3);
    row.pitchEnvLevels = take(fields, 8, 3);
    row.filterEnvRates = take(fields, 11, 7);
    row.filterEnvLevels = take(fields, 18, 7);
    row.ampEnvRates = take(fields, 25, 7);
    row.ampEnvLevels = take(fields, 32, 7);
    row.m_valid = true;
    rows.append(row);
  }
  return rows;
}

InitByWaveTable::InitByWaveTable(int index) {
  static QMutex mutex;
  static QHash<QString, QList<InitByWaveTable>> tables;
  const auto *info = kiv::lorb::data::KeyboardInfo::currentOrDefault();
  const QString path =
      QStringLiteral(":/") + (info ? info->resourceDir() : QString()) + QStringLiteral("/InitByWave.csv");
  // Held until the row is copied, because rows refers into the hash, which another thread could be
  // filling.
  QMutexLocker lock(&mutex);
  if (!tables.contains(path)) {
    QFile f(path);
    // A file that does not open is stored as an empty table, so it is not tried again.
    tables.insert(path, f.open(QIODevice::ReadOnly) ? parse(f.readAll()) : QList<InitByWaveTable>());
  }
  const QList<InitByWaveTable> &rows = tables[path];
  if (index >= 0 && index < rows.size())
    *this = rows.at(index);
}

void InitByWaveTable::fillSplit(kiv::ted::data::PsDataContainer *split) const {
  if (!m_valid || !split)
    return;
  using BN = kiv::lorb::sysex::BlockNumber;
  auto set = [split](int value, int id, const BN &blocks) {
    split->setIntValue(value, id, blocks, 0, false);
  };
  set(cutoff, 15, {});
  set(resonance, 14, {});
  set(filterType, 13, {});
  set(pitchKey, 0, {});
  set(pitchCent, 1, {});
  for (quint16 s = 0; s < 3; ++s) {
    set(pitchEnvRates.at(s), 4, {s});
    set(pitchEnvLevels.at(s), 3, {s});
  }
  // These blocks are {0, step}, while the pitch envelope uses {step} alone; initFromSplit reads
  // the same item numbers and blocks.
  for (quint16 s = 0; s < 7; ++s) {
    set(filterEnvRates.at(s), 46, {0, s});
    set(filterEnvLevels.at(s), 45, {0, s});
    set(ampEnvRates.at(s), 48, {0, s});
    set(ampEnvLevels.at(s), 47, {0, s});
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv
