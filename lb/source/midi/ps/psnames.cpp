/*
 * Translates parameter names to ids and back within a category, using the static nameTables.
 * Id-to-name reads a table slot directly. Name-to-id goes through findParameterId, which
 * parameterId and namedId wrap with different failure values, and a lazily built hash shared by
 * all callers. A category with no table index gives an empty or failure result.
 */
#include "lb/source/midi/ps/psnames.h"

#include <QHash>
#include <QtGlobal>

#include <mutex>

#include "lb/source/midi/ps/ps_p.h"

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {

namespace {

using detail::categoryIndex;
using detail::nameTables;

// Name-to-id tables, one per category, each built once on its first use.
struct NameIndex {
  std::once_flag once;
  QHash<QString, int> ids;
};

// The index is not checked here, so callers must first rule out a negative categoryIndex result.
const QHash<QString, int> &nameIndex(int index) {
  static NameIndex indexes[CATEGORY_COUNT];
  NameIndex &ni = indexes[index];
  // Threads racing on a category's first lookup wait until its hash is filled; afterwards it is
  // only read, so no lock is needed.
  std::call_once(ni.once, [&ni, index] {
    const detail::NameTable &t = nameTables[index];
    ni.ids.reserve(t.idListCount);
    for (int id = 0; id < t.idCount; ++id)
      if (t.names[id])
        ni.ids.insert(QString::fromLatin1(t.names[id]), id);
  });
  return ni.ids;
}

} // namespace

QString parameterName(Category category, int id) {
  const int index = categoryIndex(category);
  if (index < 0)
    return QString();
  const detail::NameTable &t = nameTables[index];
  // SYSTEM id 8 is below the count of 208 but has a null slot, hence the third test.
  if (id < 0 || id >= t.idCount || !t.names[id])
    return QString();
  return QString::fromLatin1(t.names[id]);
}

bool findParameterId(Category category, const QString &name, int *id) {
  const int index = categoryIndex(category);
  if (index < 0)
    return false;
  const QHash<QString, int> &ids = nameIndex(index);
  const auto it = ids.constFind(name);
  if (it == ids.constEnd())
    return false;
  if (id)
    *id = it.value();
  return true;
}

int parameterId(Category category, const QString &name) {
  int id = 0;
  return findParameterId(category, name, &id) ? id : 0;
}

int namedId(Category category, const char *name) {
  int id = -1;
  if (name && findParameterId(category, QLatin1String(name), &id))
    return id;
  qCritical("No item %s in category %s", name ? name : "(null)",
            qPrintable(categoryName(category)));
  return -1;
}

QList<int> parameterIdList(Category category) {
  const int index = categoryIndex(category);
  QList<int> list;
  if (index < 0)
    return list;
  const detail::NameTable &t = nameTables[index];
  list.reserve(t.idListCount);
  // Walking idList instead of the name slots skips unassigned ids and keeps SPEC's non-ascending
  // order.
  for (int i = 0; i < t.idListCount; ++i)
    list.append(t.idList[i]);
  return list;
}

} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv
