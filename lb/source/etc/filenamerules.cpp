/*
 * Screens names and paths against character and name sets that are built once, on first use.
 * safeFileName rewrites a name into a form it would itself leave alone, so isSafeFileName can test
 * a name by comparing it with its rewritten form. printableAsciiText keeps the characters found in
 * the printableAsciiCharacters table and replaces the others. isContainedRelativePath accepts or
 * refuses a path and changes nothing.
 */
#include "lb/source/etc/filenamerules.h"

#include <QSet>

namespace kiv {
namespace lorb {
namespace etc {

namespace {

// The nine characters no file name may hold, and NUL, which ends a name for
// the operating system and so must never reach it.
const QSet<QChar> &invalidCharacters() {
  static const QSet<QChar> set{QLatin1Char('<'), QLatin1Char('>'), QLatin1Char(':'), QLatin1Char('"'),
                               QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('|'), QLatin1Char('?'),
                               QLatin1Char('*'), QChar(0)};
  return set;
}

// Entries must be lower case, because safeFileName lower-cases the name before it looks here.
const QSet<QString> &reservedNames() {
  static const QSet<QString> set = [] {
    QSet<QString> s{QStringLiteral("prn"), QStringLiteral("nul"), QStringLiteral("con"), QStringLiteral("aux")};
    for (int i = 1; i <= 9; ++i) {
      s.insert(QStringLiteral("com%1").arg(i));
      s.insert(QStringLiteral("lpt%1").arg(i));
    }
    return s;
  }();
  return set;
}

const QSet<QString> &dotNames() {
  static const QSet<QString> set{QStringLiteral("."), QStringLiteral("..")};
  return set;
}

const QSet<QChar> &printableSet() {
  static const QSet<QChar> set = [] {
    QSet<QChar> s;
    for (QChar c : printableAsciiCharacters())
      s.insert(c);
    return s;
  }();
  return set;
}

} // namespace

const QString &printableAsciiCharacters() {
  static const QString table = [] {
    QString t;
    // 0x21 to 0x7E gives 94 characters; the space appended afterwards makes 95.
    for (ushort c = 0x21; c <= 0x7E; ++c)
      t.append(QChar(c));
    t.append(QLatin1Char(' '));
    return t;
  }();
  return table;
}

QString safeFileName(const QString &name) {
  if (name.isEmpty())
    return QStringLiteral("_");
  // The whole name is compared, and its own letter case is kept: "CON" becomes "CON_".
  if (reservedNames().contains(name.toLower()))
    return name + QLatin1Char('_');
  if (dotNames().contains(name))
    return QStringLiteral("_");
  // Replacement is one for one, so ".a:b" becomes "_a_b". No reserved name contains "_", so a
  // replacement cannot produce one.
  QString result = name;
  if (result.at(0) == QLatin1Char('.'))
    result[0] = QLatin1Char('_');
  const QSet<QChar> &invalid = invalidCharacters();
  for (int i = 0; i < result.size(); ++i) {
    if (invalid.contains(result.at(i)))
      result[i] = QLatin1Char('_');
  }
  return result;
}

bool isSafeFileName(const QString &name) { return safeFileName(name) == name; }

QString printableAsciiText(const QString &text) {
  QString result = text;
  const QSet<QChar> &printable = printableSet();
  for (int i = 0; i < result.size(); ++i) {
    const QChar c = result.at(i);
    if (printable.contains(c))
      continue;
    // Works on UTF-16 units, so a character stored as a surrogate pair becomes "__".
    result[i] = c.unicode() == 0 ? QLatin1Char(' ') : QLatin1Char('_');
  }
  return result;
}

bool isContainedRelativePath(const QString &path) {
  if (path.isEmpty())
    return false;
  for (const QChar c : path)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      return false;
  if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
    return false;
  if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
    return false;
  QString normalised = path;
  normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Only a whole component counts: "a\..\b" is refused, while "a..b" passes.
  for (const QString &part : normalised.split(QLatin1Char('/')))
    if (part == QLatin1String(".."))
      return false;
  return true;
}

} // namespace etc
} // namespace lorb
} // namespace kiv
