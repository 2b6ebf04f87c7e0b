/*
 * Describes keyboard models: how many areas a data category has, which tone numbers belong to it,
 * how areas are labelled and which resource files are used. Model constructors fill the area
 * table, and the base class answers category questions by searching it. Tone questions go to a
 * cache shared by the models, filled on first use from one resource file per folder and guarded by
 * a mutex. Models are single instances created on demand, and Ld520Info stands in when no current
 * model is set.
 */
#include "lb/source/data/keyboardinfo.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/dataresources.h"
#include "lb/source/midi/ps/ps.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>

namespace kiv {
namespace lorb {
namespace data {

// Null means that no model is set; currentOrDefault() then falls back to Ld520Info.
std::atomic<const KeyboardInfo *> KeyboardInfo::current{nullptr};

namespace PS = kiv::lorb::sysex::PS;

namespace {

// Bytes up to the first NUL, as Latin-1 text.
QString latin1UpToNul(const QByteArray &bytes) {
  const int zero = bytes.indexOf('\0');
  return QString::fromLatin1(zero >= 0 ? bytes.left(zero) : bytes);
}

// ---------------------------------------------------------------- tone tables

struct ToneTables {
  // Guards the three containers below. It is not recursive, so a tone query must not be made while
  // it is held.
  QMutex mutex;
  QSet<QString> loaded;
  // folder -> PS category -> tone numbers in file order
  QHash<QString, QHash<int, QList<int>>> lists;
  // folder -> tone number -> (PS category, index)
  QHash<QString, QHash<int, QPair<int, int>>> maps;
};

ToneTables &toneTables() {
  static ToneTables tables;
  return tables;
}

// Reads ":/<folder>/ToneArea.txt" once per folder.  Called with the mutex held.
void loadToneAreaTable(ToneTables &t, const QString &folder) {
  if (t.loaded.contains(folder))
    return;
  // Marked before the file is opened, so a folder without a readable table is tried once and then
  // gives the default answers of the queries.
  t.loaded.insert(folder);
  ensureDataResources();
  QFile file(QStringLiteral(":/") + folder + QStringLiteral("/ToneArea.txt"));
  if (!file.open(QIODevice::ReadOnly))
    return;
  QHash<int, QList<int>> &lists = t.lists[folder];
  QHash<int, QPair<int, int>> &map = t.maps[folder];
  while (!file.atEnd()) {
    // A line with an empty third field loses its last tab to the trimming, is left with two fields
    // and is skipped.
    const QString line = latin1UpToNul(file.readLine().trimmed());
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 3)
      continue;
    const int ps = PS::categoryFromName(fields.at(0));
    // Text that is not a number becomes 0 but keeps its place, so the positions after it do not
    // shift.
    QList<int> numbers;
    const QStringList parts = fields.at(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts)
      numbers.append(part.toInt());
    lists.insert(ps, numbers);
    // The reverse of the list: for "5,7,9", tone 7 maps to (ps, 1). A tone listed again takes its
    // last position.
    for (int i = 0; i < numbers.size(); ++i)
      map.insert(numbers.at(i), qMakePair(ps, i));
  }
}

} // namespace

// ---------------------------------------------------------------- free functions

int toneCategoryIndex(unsigned number) {
  // The bounds are inclusive: 9 gives 0 and 10 gives 1. A negative int passed in wraps to a large
  // unsigned value and ends at -1.
  if (number <= 9)
    return 0;
  if (number <= 29)
    return 1;
  if (number <= 39)
    return 2;
  if (number <= 49)
    return 3;
  if (number <= 99)
    return 4;
  if (number <= 129)
    return 5;
  return -1;
}

QString toneCategoryName(int group) {
  switch (group) {
  case 0:
    return QStringLiteral("Piano");
  case 1:
    return QStringLiteral("EPiano");
  case 2:
    return QStringLiteral("Organ");
  case 3:
    return QStringLiteral("Strings");
  case 4:
    return QStringLiteral("Guitar");
  case 5:
    return QStringLiteral("Various");
  case -1:
    return QStringLiteral("Unknown");
  default:
    return QString();
  }
}

// ---------------------------------------------------------------- KeyboardInfo

KeyboardInfo::KeyboardInfo(QObject *parent) : QObject(parent) {}

KeyboardInfo::~KeyboardInfo() = default;

const KeyboardInfo *KeyboardInfo::currentOrDefault() {
  // Read once, so the test and the result use the same pointer even if another thread changes the
  // current model in between.
  const KeyboardInfo *model = current.load();
  return model ? model : Ld520Info::instance();
}

QList<const KeyboardInfo *> KeyboardInfo::knownModels() {
  // The order matters to find(), which takes the first model whose name and revision fit.
  static const QList<const KeyboardInfo *> models{Ld520Info::instance(), Ld520v0100Info::instance(),
                                                  Ld520v0110Info::instance(), Ld470Info::instance()};
  return models;
}

const KeyboardInfo *KeyboardInfo::find(const QString &modelName, unsigned revision) {
  const QString name = modelName.trimmed();
  for (const KeyboardInfo *model : knownModels()) {
    if (model->modelName().trimmed() != name)
      continue;
    const QPair<quint32, quint32> range = model->revisionRange();
    if (range.first <= revision && revision <= range.second)
      return model;
  }
  return nullptr;
}

// Asks for revision 1, so a model whose range starts higher is not found here. The result is the
// model or null, not a bool.
const KeyboardInfo *KeyboardInfo::isKnownModel(const QString &modelName) { return find(modelName, 1); }

AreaTableRow KeyboardInfo::areaTableRow(const DataCategory *category) const {
  // A null category matches no row, not even one without a category. Without a match the result is
  // a default row, whose values the getters below then use.
  for (const AreaTableRow &row : m_areaTable) {
    if (category && row.category == category)
      return row;
  }
  return AreaTableRow();
}

int KeyboardInfo::areaCount(const DataCategory *category) const { return areaTableRow(category).areaCount; }

int KeyboardInfo::firstAreaNumber(const DataCategory *category) const { return areaTableRow(category).firstArea; }

int KeyboardInfo::lastAreaNumber(const DataCategory *category) const {
  const AreaTableRow row = areaTableRow(category);
  return row.firstArea + row.areaCount - 1;
}

int KeyboardInfo::dataVersion(const DataCategory *category) const { return areaTableRow(category).dataVersion; }

int KeyboardInfo::dataVersionOfPsCategory(int psCategory) const {
  return dataVersion(DataCategory::categoryFromPsCategory(psCategory, 0));
}

int KeyboardInfo::maxItemSize(const DataCategory *category) const {
  // A category must both report a limit and be a phrase category to get one; others get -1, and
  // memoryCapacity() follows the same pattern.
  if (category && category->hasItemSizeLimit() && qobject_cast<const PhraseDataCategory *>(category))
    return phraseItemSizeLimit();
  return -1;
}

int KeyboardInfo::memoryCapacity(const DataCategory *category) const {
  if (category && category->hasMemoryCapacity() && qobject_cast<const PhraseDataCategory *>(category))
    return phraseMemorySize();
  return -1;
}

QList<QPair<QString, int>> KeyboardInfo::areaCountsByKey() const {
  QList<QPair<QString, int>> result;
  for (const AreaTableRow &row : m_areaTable)
    result.append(qMakePair(row.category ? row.category->categoryKey() : QString(), row.areaCount));
  return result;
}

QList<AreaTableRow> KeyboardInfo::groupRowsByDataKind(const QList<AreaTableRow> &rows) {
  // Groups in ascending kind; the order of the groups is free.
  QMap<int, QList<AreaTableRow>> groups;
  // Rows without a category are grouped under kind -1. Appending keeps the table order inside each
  // group.
  for (const AreaTableRow &row : rows)
    groups[row.category ? row.category->dataKind() : -1].append(row);
  QList<AreaTableRow> result;
  for (auto it = groups.cbegin(); it != groups.cend(); ++it)
    result.append(it.value());
  return result;
}

QStringList KeyboardInfo::presetNames(const DataCategory *category) const {
  QStringList names;
  if (!category || category->presetNameListFile().isEmpty())
    return names;
  ensureDataResources();
  QFile file(QStringLiteral(":/") + resourceDir() + QLatin1Char('/') + category->presetNameListFile());
  if (!file.open(QIODevice::ReadOnly))
    return names;
  // Blank lines stay as empty names, so a name's position equals its line in the file.
  while (!file.atEnd())
    names.append(latin1UpToNul(file.readLine().trimmed()));
  return names;
}

int KeyboardInfo::toneNumberOf(int psCategory, int index) const {
  ToneTables &t = toneTables();
  QMutexLocker lock(&t.mutex);
  loadToneAreaTable(t, resourceDir());
  const QList<int> list = t.lists.value(resourceDir()).value(psCategory);
  return (index >= 0 && index < list.size()) ? list.at(index) : -1;
}

int KeyboardInfo::toneNumberFor(const DataCategory *category, int number, int requestedPsCategory) const {
  // Only a request for PS::TONE is translated, from an index within the category to a tone number;
  // -1 comes back when the index is outside the list.
  if (requestedPsCategory == PS::TONE && category)
    return toneNumberOf(category->psCategory(), number);
  return number;
}

int KeyboardInfo::psCategoryOfTone(int toneNumber) const {
  ToneTables &t = toneTables();
  QMutexLocker lock(&t.mutex);
  loadToneAreaTable(t, resourceDir());
  // An unknown tone yields 0 here and in indexOfTone(), not the -1 of toneNumberOf().
  return t.maps.value(resourceDir()).value(toneNumber, qMakePair(0, 0)).first;
}

int KeyboardInfo::indexOfTone(int toneNumber) const {
  ToneTables &t = toneTables();
  QMutexLocker lock(&t.mutex);
  loadToneAreaTable(t, resourceDir());
  return t.maps.value(resourceDir()).value(toneNumber, qMakePair(0, 0)).second;
}

QList<int> KeyboardInfo::lcdProgressPoints() const {
  const QList<int> weights = lcdProgressWeights();
  double total = 0;
  for (int w : weights)
    total += w;
  QList<int> points;
  double c = 0;
  // Each point is the share of the weights before it, scaled to 70 and rounded. The final 70
  // closes the list, so there is one point more than there are weights: seven equal weights give
  // 0, 10, 20 and so on to 70. A zero total gives 0 and avoids the division.
  for (int w : weights) {
    points.append(total > 0 ? int(c / total * 70 + 0.5) : 0);
    c += w;
  }
  points.append(70);
  return points;
}

QStringList KeyboardInfo::lcdProgressImagePaths(bool save) const {
  QStringList paths;
  for (int p : lcdProgressPoints())
    paths.append(QStringLiteral(":/lcd/all_%1_%2.lcd").arg(save ? QStringLiteral("save") : QStringLiteral("load")).arg(p));
  return paths;
}

QList<QByteArray> KeyboardInfo::lcdProgressImages(bool save) const {
  QList<QByteArray> images;
  for (const QString &path : lcdProgressImagePaths(save)) {
    QFile file(path);
    // An image that cannot be opened leaves an empty array, which keeps the images in step with
    // lcdProgressPoints().
    images.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
  }
  return images;
}

// ---------------------------------------------------------------- Ld520Info

Ld520Info::Ld520Info(QObject *parent) : KeyboardInfo(parent) {
  auto row = [](const DataCategory *c, int first, int count, int presets, int version) {
    AreaTableRow r;
    r.category = c;
    r.firstArea = first;
    r.areaCount = count;
    r.presetCount = presets;
    r.dataVersion = version;
    return r;
  };
  // The derived models start from these rows, so a change here reaches them too. DataPackage
  // checks list lines against the counts: 20 drum areas accept 0 to 19.
  m_areaTable = {row(PatchDataCategory::instance(), 0, 100, 0, 3),
                 row(MelodyDataCategory::instance(), 0, 180, 0, 3),
                 row(LayerToneDataCategory::instance(), 0, 150, 0, 3),
                 row(DrumDataCategory::instance(), 0, 20, 0, 3),
                 row(ArpeggioDataCategory::instance(), 0, 100, 100, 3),
                 row(PhraseDataCategory::instance(), 0, 1000, 0, 3),
                 row(SongDataCategory::instance(), 0, 10, 0, 3)};
}

const Ld520Info *Ld520Info::instance() {
  // The first caller's thread settles the parent. On the application's thread the model is deleted
  // with the application object, so the pointer must not be used after that.
  static const Ld520Info *model = new Ld520Info(instanceParent());
  return model;
}

QString Ld520Info::areaLabel(int psCategory, int memoryType, int number) const {
  // As unsigned, a negative tone or melody number fails the range tests below and gets the group
  // "---".
  const unsigned n = unsigned(number);
  if (DataCategory::isToneCategory(psCategory)) {
    QString group;
    QString letter;
    qint64 shown = number;
    if (psCategory == PS::TONE || psCategory == PS::MELODY) {
      if (memoryType == PS::PRESET) {
        letter = QStringLiteral("P");
        if (n < 40) {
          group = QStringLiteral("PNO");
        } else if (n < 115) {
          group = QStringLiteral("EPN");
          // Presets are counted from the start of their group: 50 becomes "EPN:P:10".
          shown = number - 40;
        } else if (n < 160) {
          group = QStringLiteral("ORG");
          shown = number - 115;
        } else if (n >= 425 && n < 440) {
          group = QStringLiteral("STR");
          shown = number - 425;
        } else if (n >= 245 && n < 374) {
          group = QStringLiteral("GTR");
          shown = number - 245;
        } else if (n >= 972 && n <= 1110) {
          group = QStringLiteral("VAR");
          shown = number - 972;
        } else {
          group = QStringLiteral("---");
        }
      } else if (memoryType == PS::USER) {
        letter = QStringLiteral("U");
        if (n < 10) {
          group = QStringLiteral("PNO");
          // User tones are numbered on from the presets of their group. Piano presets show 0 to
          // 39, so user tone 0 shows 40; organ presets show 0 to 44, so user tone 30 shows 45.
          // Moving a preset range means changing the matching offset here.
          shown = qint64(number) + 40;
        } else if (n < 30) {
          group = QStringLiteral("EPN");
          shown = qint64(number) + 65;
        } else if (n < 40) {
          group = QStringLiteral("ORG");
          shown = qint64(number) + 15;
        } else if (n >= 160 && n < 170) {
          group = QStringLiteral("STR");
          shown = number - 145;
        } else if (n >= 100 && n < 150) {
          group = QStringLiteral("GTR");
          shown = qint64(number) + 29;
        } else if (n >= 590 && n < 620) {
          group = QStringLiteral("VAR");
          shown = number - 451;
        } else {
          group = QStringLiteral("---");
        }
      } else {
        group = QStringLiteral("---");
        letter = QStringLiteral("U");
      }
    } else if (psCategory == PS::DRUM || psCategory == PS::LAYERTONE) {
      group = psCategory == PS::DRUM ? QStringLiteral("DRM") : QStringLiteral("TESSEL");
      letter = memoryType == PS::PRESET ? QStringLiteral("P") : QStringLiteral("U");
      // User drum 0 shows 39 and user layer tone 0 shows 100. A memory type that is neither user
      // nor preset gets the letter U but no shift.
      if (memoryType == PS::USER)
        shown = qint64(number) + (psCategory == PS::DRUM ? 39 : 100);
    } else {
      return QString::number(number);
    }
    const char *format = group == QLatin1String("VAR") ? "%03lld" : "%02lld";
    return group + QLatin1Char(':') + letter + QLatin1Char(':') + QString::asprintf(format, static_cast<long long>(shown));
  }
  switch (psCategory) {
  case PS::PATCH:
    // Ten patches share a first digit: 57 shows as "5-7".
    return QStringLiteral("%1-%2").arg(number / 10).arg(number % 10);
  case PS::ARPEGGIODIR:
    // User numbers follow the 100 presets in the area table: user 5 shows 105, preset 5 shows 005.
    return QString::asprintf("%03lld", static_cast<long long>(memoryType == PS::USER ? qint64(number) + 100 : number));
  case PS::PHRASEDIR:
    return memoryType == PS::USER ? QString::asprintf("%03d", number) : QString::number(number);
  default:
    return QString::number(number);
  }
}

QString Ld520Info::emptyToneTemplatePath(int area) const {
  // These bounds count areas and differ from the user numbers in areaLabel(): strings are 40 to 49
  // here, 160 to 169 there. Area 25 gives "Untitled_EPiano"; from 130 on the kind is "Unknown".
  const QString kind = toneCategoryName(toneCategoryIndex(unsigned(area)));
  return QStringLiteral(":/empty/") + emptyResourceDir() + QStringLiteral("/Untitled_") + kind +
         MelodyDataCategory::instance()->extension();
}

QString Ld520Info::styleSheet(const QString &selector) const {
  QString text = QStringLiteral(
      "%1 {    background-color: qlineargradient(        x1: 0, y1: 0, x2: 0.2, y2: 1,        stop: 0 #F7F7F7, "
      "stop: 1 #E7E7E7);    color: black;    border: 2px solid #191970;    border-radius: 3px;    font: bold;    "
      "padding-top: 10px;   margin-top: 3px;   border-bottom-width: 3px;   border-top-width: 5px;}%1::title {    "
      "margin-top: 3px;    background-color: #191970;    subcontrol-origin: margin;    color: #ffffff;    }");
  return text.replace(QStringLiteral("%1"), selector);
}

QList<int> Ld520Info::lcdProgressWeights() const { return QList<int>() << 0x1FFFC << 0x1FFFC << 0x1FFFC << 0x1FFFC << 0x1FFFC << 0x1FFFC << 0x1FFFC; }

// Each phrase area takes 4 from the total: with 1000 areas, (262143 - 1000) * 4 = 1044572. The
// area table must be filled before this is called.
int Ld520Info::phraseMemorySize() const { return (0x3FFFF - areaCount(PhraseDataCategory::instance())) * 4; }

// ---------------------------------------------------------------- the others

Ld520v0100Info::Ld520v0100Info(QObject *parent) : Ld520Info(parent) {}

const Ld520v0100Info *Ld520v0100Info::instance() {
  static const Ld520v0100Info *model = new Ld520v0100Info(instanceParent());
  return model;
}

Ld520v0110Info::Ld520v0110Info(QObject *parent) : Ld520Info(parent) {
  // The base constructor has already built the rows with version 3; this pass changes the version
  // alone, so the area counts stay the same.
  for (AreaTableRow &row : m_areaTable)
    row.dataVersion = 4;
}

const Ld520v0110Info *Ld520v0110Info::instance() {
  static const Ld520v0110Info *model = new Ld520v0110Info(instanceParent());
  return model;
}

Ld470Info::Ld470Info(QObject *parent) : Ld520Info(parent) {}

const Ld470Info *Ld470Info::instance() {
  static const Ld470Info *model = new Ld470Info(instanceParent());
  return model;
}

} // namespace data
} // namespace lorb
} // namespace kiv
