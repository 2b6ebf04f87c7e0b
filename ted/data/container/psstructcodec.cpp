#include "ted/data/container/psstructcodec.h"

#include "ted/data/container/placeholderscan.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pssourcetemplate.h"
#include "ted/data/container/textnumber.h"
#include "ted/data/container/waitingflag.h"

#include "lb/source/midi/ps/bitplacement.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>

#include <mutex>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {

struct Field {
  QString key;
  quint32 first;
  quint32 last;
};

// Largest image the codec will grow to; far above every real structure.
constexpr quint64 kMaxImageBytes = 64u * 1024u * 1024u;

// Reads a bit-placement table.  Lines are trimmed and reading stops at the
// first empty one.  A line is skipped when it has fewer than three parts,
// a bit number that is not a number, a last bit below its first, a field
// wider than 32 bits, or (when limitBits is not 0) a field reaching past
// limitBits.
QVector<Field> readTable(const QString &path, quint64 limitBits) {
  QVector<Field> fields;
  if (path.isEmpty())
    return fields;
  if (path.startsWith(QLatin1Char(':')))
    vqInitSchemaResources();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return fields;
  const QByteArray all = f.readAll();
  int pos = 0;
  while (pos < all.size()) {
    int end = all.indexOf('\n', pos);
    if (end < 0)
      end = all.size();
    const QByteArray line = all.mid(pos, end - pos).trimmed();
    pos = end + 1;
    if (line.isEmpty())
      break;
    const QList<QByteArray> parts = line.split(',');
    if (parts.size() < 3)
      continue;
    quint32 first = 0, last = 0;
    if (!parseUnsignedDecimal(QString::fromLatin1(parts.at(1)), &first) ||
        !parseUnsignedDecimal(QString::fromLatin1(parts.at(2)), &last))
      continue;
    if (last < first || last - first >= 32)
      continue;
    if (limitBits && quint64(last) >= limitBits)
      continue;
    QByteArray key = parts.at(0);
    const int nul = key.indexOf('\0');
    if (nul >= 0)
      key.truncate(nul);
    fields.append({QString::fromLatin1(key), first, last});
  }
  return fields;
}

// The category's table, limited to its struct size.  The tables are
// compiled in, so each is read once.
QVector<Field> categoryTable(PS::Category category) {
  static QMutex mutex;
  static QHash<int, QVector<Field>> cache;
  QMutexLocker locker(&mutex);
  const auto it = cache.constFind(category);
  if (it != cache.constEnd())
    return it.value();
  const int size = psStructSize(category);
  const QVector<Field> fields =
      size <= 0 ? QVector<Field>()
                : readTable(PS::bitPlacementResource(category), quint64(size) * 8u);
  cache.insert(category, fields);
  return fields;
}

// The width of the field each key of the category's table is placed in
// (the narrowest where a key is placed twice).
QHash<QString, quint32> fieldWidths(PS::Category category) {
  static QMutex mutex;
  static QHash<int, QHash<QString, quint32>> cache;
  QMutexLocker locker(&mutex);
  const auto it = cache.constFind(category);
  if (it != cache.constEnd())
    return it.value();
  QHash<QString, quint32> widths;
  for (const Field &f : categoryTable(category)) {
    const quint32 width = f.last - f.first + 1;
    auto w = widths.find(f.key);
    if (w == widths.end())
      widths.insert(f.key, width);
    else if (width < w.value())
      w.value() = width;
  }
  cache.insert(category, widths);
  return widths;
}

// A table line with its key taken apart once: what replaceFromImage needs to
// store the line's value without parsing the key again for every image.
struct PlannedField {
  Field field;
  PsDataContainer::ItemAddress address;
  bool hasId = false;
  bool canonicalKey = false; // the key is the one the container makes for the address
};

QVector<PlannedField> imagePlan(const PsDataContainer *container) {
  static QMutex mutex;
  static QHash<int, QVector<PlannedField>> cache;
  QMutexLocker locker(&mutex);
  const auto it = cache.constFind(container->category);
  if (it != cache.constEnd())
    return it.value();
  QVector<PlannedField> plan;
  const QVector<Field> fields = categoryTable(container->category);
  plan.reserve(fields.size());
  for (const Field &f : fields) {
    PlannedField p;
    p.field = f;
    container->parseKeyRecord(f.key, &p.address);
    p.hasId = container->hasItemId(f.key);
    p.canonicalKey =
        container->makeKey(p.address.id, p.address.blocks, p.address.index) == f.key;
    plan.append(p);
  }
  cache.insert(container->category, plan);
  return plan;
}

PsStructCodec::PairList decodeFields(const QVector<Field> &fields,
                                     const QByteArray &image) {
  PsStructCodec::PairList result;
  result.reserve(fields.size());
  for (const Field &fl : fields)
    result.append(qMakePair(
        fl.key, int(quint32(PsStructCodec::getBits(image, fl.first, fl.last)))));
  return result;
}

QSet<QPair<int, int>> &firstSendSet() {
  static QSet<QPair<int, int>> set;
  return set;
}

} // namespace

// ------------------------------------------------------------------ sizes

int psStructSize(PS::Category category) {
  static std::once_flag once;
  static QVector<int> sizes;
  std::call_once(once, [] {
    vqInitSchemaResources();
    QFile f(PS::structSizeResource());
    if (!f.open(QIODevice::ReadOnly))
      return;
    while (!f.atEnd()) {
      const QByteArray line = f.readLine().trimmed();
      if (line.isEmpty())
        break;
      quint32 v = 0;
      sizes.append(parseUnsignedDecimal(QString::fromLatin1(line), &v) &&
                           v <= kMaxImageBytes
                       ? int(v)
                       : 0);
    }
  });
  if (category < 0 || category >= sizes.size())
    return 0;
  return sizes.at(category);
}

bool hasByteImage(PS::Category category) { return !categoryTable(category).isEmpty(); }

quint32 memberWithoutIdNumber(const PsDataContainer *container, const QString &key) {
  if (!container || !container->contains(key))
    return 0;
  qint64 n = 0;
  if (!parseSignedDecimal(container->values.value(key), &n))
    return 0;
  const quint32 width = qMin(fieldWidths(container->category).value(key, 32u), 32u);
  return quint32(qBound(qint64(0), n, (qint64(1) << width) - 1));
}

// --------------------------------------------------------------- key list

QStringList placeholderKeys(const QByteArray &templateText) {
  QByteArray bytes = templateText;
  const int nul = bytes.indexOf('\0');
  if (nul >= 0)
    bytes.truncate(nul);
  const QString text = QString::fromLatin1(bytes);
  QStringList keys;
  int start = 0, keyStart = 0, keyLength = 0;
  int from = 0;
  while (findPlaceholder(text, from, &start, &keyStart, &keyLength)) {
    keys.append(text.mid(keyStart, keyLength));
    // The next search starts one character after the start of this match.
    from = start + 1;
  }
  return keys;
}

QStringList parameterKeys(PS::Category category) {
  // Templates are compiled in, so each category's list is worked out once.
  static QMutex mutex;
  static QMap<PS::Category, QStringList> cache;
  QMutexLocker locker(&mutex);
  auto it = cache.constFind(category);
  if (it != cache.constEnd())
    return it.value();
  const QStringList keys = placeholderKeys(readPsSourceTemplate(category));
  cache.insert(category, keys);
  return keys;
}

// ------------------------------------------------------------------ codec

qint64 PsStructCodec::getBits(const QByteArray &image, quint32 first,
                              quint32 last) {
  if (last < first)
    return -1;
  // Wider fields than 32 bits do not occur; read their low 32 bits.
  if (last - first >= 32)
    last = first + 31;
  const quint32 width = last - first + 1;
  const quint64 firstByte = first / 8u;
  const quint64 lastByte = last / 8u;
  const quint64 size = quint64(image.size());
  quint64 acc = 0;
  for (quint64 i = firstByte; i <= lastByte; ++i) {
    if (i >= size)
      break;
    acc |= quint64(quint8(image.at(int(i)))) << (8u * (i - firstByte));
  }
  acc >>= (first % 8u);
  acc &= (quint64(1) << width) - 1u;
  return qint64(acc);
}

bool PsStructCodec::setBits(QByteArray &image, quint32 value, quint32 first,
                            quint32 last) {
  if (last < first)
    return false;
  const quint64 firstByte = first / 8u;
  const quint64 lastByte = last / 8u;
  if (lastByte + 1u > kMaxImageBytes)
    return false;
  if (quint64(image.size()) < lastByte + 1u)
    image.append(QByteArray(int(lastByte + 1u - quint64(image.size())), '\0'));
  char *d = image.data();
  // Clear the field's bits.
  for (quint64 i = firstByte; i <= lastByte; ++i) {
    quint8 keep = 0;
    if (i == firstByte)
      keep |= quint8((1u << (first % 8u)) - 1u);
    if (i == lastByte)
      keep |= quint8(~((2u << (last % 8u)) - 1u));
    d[i] = char(quint8(d[i]) & keep);
  }
  const quint32 width = last - first + 1;
  quint64 v = value;
  if (width < 32)
    v &= (quint64(1) << width) - 1u;
  v <<= (first % 8u);
  for (quint64 j = 0; j < 8 && firstByte + j <= lastByte; ++j)
    d[firstByte + j] = char(quint8(d[firstByte + j]) | quint8(v >> (8u * j)));
  return true;
}

PsStructCodec::PairList PsStructCodec::decode(PS::Category category,
                                              const QByteArray &image) {
  return decodeFields(categoryTable(category), image);
}

PsStructCodec::PairList PsStructCodec::decodeFile(const QString &path,
                                                  const QByteArray &image) {
  return decodeFields(readTable(path, 0), image);
}

QHash<QString, int> PsStructCodec::decodeToHash(PS::Category category,
                                                const QByteArray &image) {
  QHash<QString, int> h;
  const PairList pairs = decode(category, image);
  h.reserve(pairs.size());
  for (const Pair &p : pairs)
    h.insert(p.first, p.second);
  return h;
}

QByteArray PsStructCodec::encode(PS::Category category,
                                 const QHash<QString, int> &values) {
  QByteArray image;
  const int size = psStructSize(category);
  image.reserve(size);
  const QVector<Field> fields = categoryTable(category);
  for (const Field &fl : fields)
    setBits(image, quint32(values.value(fl.key, 0)), fl.first, fl.last);
  if (image.size() < size)
    image.append(QByteArray(size - image.size(), '\0'));
  return image;
}

QByteArray PsStructCodec::encode(PS::Category category, const PairList &values) {
  QHash<QString, int> h;
  h.reserve(values.size());
  for (const Pair &p : values)
    h.insert(p.first, p.second);
  return encode(category, h);
}

// ------------------------------------------------------- container <-> image

QByteArray toBulkImage(const PsDataContainer *container) {
  if (!container)
    return QByteArray();
  const QStringList keys = parameterKeys(container->category);
  QHash<QString, int> numbers;
  numbers.reserve(keys.size());
  // Each value in its item's range, or a member without an id in its
  // field's: a field holds only the low bits of a value beyond it.
  PsDataContainer::ItemAddress address;
  for (const QString &key : keys) {
    if (!container->hasItemId(key)) {
      numbers.insert(key, int(memberWithoutIdNumber(container, key)));
      continue;
    }
    container->parseKeyRecord(key, &address);
    const int value = container->toIntValue(container->valueForKey(key), address.id,
                                            address.blocks, address.index);
    numbers.insert(key, int(quint32(container->clampedToRange(key, address.id,
                                                              qint64(quint32(value))))));
  }
  // The structure also places a few fields under names without an id, which
  // no template key names; a value the set holds for one (from a received
  // image or a file) still goes into the image, so a set sent back keeps it.
  for (const PlannedField &p : imagePlan(container))
    if (!p.hasId && container->contains(p.field.key) && !numbers.contains(p.field.key))
      numbers.insert(p.field.key, int(memberWithoutIdNumber(container, p.field.key)));
  return PsStructCodec::encode(container->category, numbers);
}

void replaceFromImage(PsDataContainer *container, const QByteArray &image) {
  if (!container)
    return;
  container->sendEnable -= 1;
  container->clear(false);
  // What applyDecodedValues does for decoded pairs, with every key taken
  // apart once per category instead of several times per item.
  // Names are looked up as each item is stored: a name list may follow
  // items stored before it (the first-send items go first for that).
  const QVector<PlannedField> plan = imagePlan(container);
  for (bool firstSend : {true, false}) {
    for (const PlannedField &p : plan) {
      if (isPleaseWaitShown())
        QCoreApplication::processEvents();
      if (container->localKeys.contains(p.field.key))
        continue;
      if (isFirstSendItem(container->category, p.address.id) != firstSend)
        continue;
      quint32 raw = quint32(PsStructCodec::getBits(image, p.field.first, p.field.last));
      // A field's bits can hold more than its item's range allows.
      if (p.hasId)
        raw = quint32(container->clampedToRange(p.field.key, p.address.id, qint64(raw)));
      const int value = int(raw);
      container->setValueForKey(
          PsDataContainer::valueString(container, container->category, p.address.id, value,
                                       p.address.blocks, p.address.index),
          p.field.key, p.address, p.hasId, p.canonicalKey);
    }
  }
  container->sendEnable += 1;
}

void applyDecodedValues(PsDataContainer *container,
                        const PsStructCodec::PairList &pairs, bool firstSend) {
  if (!container)
    return;
  for (const PsStructCodec::Pair &p : pairs) {
    if (isPleaseWaitShown())
      QCoreApplication::processEvents();
    if (container->localKeys.contains(p.first))
      continue;
    const int id = container->itemIdOfKey(p.first);
    if (isFirstSendItem(container->category, id) != firstSend)
      continue;
    // A field's bits can hold more than its item's range allows.
    const int value = container->hasItemId(p.first)
                          ? int(quint32(container->clampedToRange(p.first, id, qint64(quint32(p.second)))))
                          : p.second;
    container->setValueForKey(container->valueStringForKey(p.first, value), p.first);
  }
}

const QSet<QPair<int, int>> &firstSendItems() { return firstSendSet(); }

void addFirstSendItem(const QPair<int, int> &item) { firstSendSet().insert(item); }

bool isFirstSendItem(int category, int id) {
  return firstSendSet().contains(qMakePair(category, id));
}

} // namespace data
} // namespace ted
} // namespace kiv
