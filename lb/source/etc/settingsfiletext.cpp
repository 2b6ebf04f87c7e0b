#include "lb/source/etc/settingsfiletext.h"

#include <QAtomicInteger>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QTimeZone>
#include <QtEndian>
#include <QTemporaryFile>
#include <QtDebug>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kiv {
namespace lorb {
namespace etc {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// ---------------------------------------------------------------- typed values
// Walks the bytes of a typed value as QVariant's reader reads them and tells
// whether reading them is safe: every count the reader reserves room for
// must fit in the bytes left, and nesting stays shallow.  Types of fixed
// size, and those that read their data in pieces (texts, byte arrays), are
// safe whatever their bytes; a type whose reading this walk cannot follow is
// not.  Nor is a value the reader accepts but Qt's writer cannot write back
// as it was read: a date and time in a zone this system does not know (or
// in the system's zone, which may be unknown too), and a value that is a
// list and nothing else when that list is empty, which the writer writes as
// no value.  Where the bytes run out the reader stops and reads nothing
// more, and so does this walk.  A text whose byte length is odd is damaged:
// the reader takes its length alone and reads on from there, and so does
// this walk.  Either way a list being read when the reader stops is read
// as empty.

constexpr int kMaxDepth = 32;

enum class Verdict { Safe, Unsafe, Unwritable };

class TypedValueWalk {
public:
  // qt56: the stream of a "@DateTime(...)" value; else of a "@Variant(...)".
  // alone: the value is this typed value alone (not an element of a list).
  TypedValueWalk(const QByteArray &bytes, bool qt56, bool alone)
      : m_bytes(bytes), m_qt56(qt56), m_alone(alone) {}

  Verdict verdict() {
    if (variant(0))
      return Verdict::Safe;
    return m_unwritable ? Verdict::Unwritable : Verdict::Unsafe;
  }

private:
  // Not safe because Qt's writer cannot write the value back.
  bool unwritable() {
    m_unwritable = true;
    return false;
  }

  int left() const { return m_bytes.size() - m_pos; }

  // False once the bytes have run out: the reader stops there.
  bool skip(qint64 n) {
    if (m_ended || n > left()) {
      m_ended = true;
      return false;
    }
    m_pos += int(n);
    return true;
  }
  bool u32(quint32 &v) {
    if (m_ended || left() < 4) {
      m_ended = true;
      return false;
    }
    const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + m_pos);
    v = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
    m_pos += 4;
    return true;
  }
  bool u8(quint8 &v) {
    if (m_ended || left() < 1) {
      m_ended = true;
      return false;
    }
    v = quint8(m_bytes.at(m_pos++));
    return true;
  }
  // A text or byte array: its length, then its bytes (read in pieces, so a
  // length beyond the bytes left reserves nothing).
  QByteArray blob() {
    quint32 n = 0;
    if (!u32(n) || n == 0xFFFFFFFFu)
      return QByteArray();
    const int from = m_pos;
    return skip(n) ? m_bytes.mid(from, int(n)) : QByteArray();
  }
  // A text (UTF-16): its byte length, then its bytes.  An odd length is
  // damage the reader notes without reading the bytes: what follows the
  // length is read as the next item.
  QByteArray text() {
    quint32 n = 0;
    if (!u32(n) || n == 0xFFFFFFFFu)
      return QByteArray();
    if (n % 2 != 0) {
      m_corrupt = true;
      return QByteArray();
    }
    const int from = m_pos;
    return skip(n) ? m_bytes.mid(from, int(n)) : QByteArray();
  }
  // A count the reader reserves room for; each entry takes at least
  // `least` bytes.
  bool count(quint32 &n, int least) {
    if (!u32(n))
      return true;
    return qint64(n) * least <= left();
  }
  // A list of n entries of a fixed size, room reserved for all of them.
  bool fixedList(int size) {
    quint32 n = 0;
    if (!count(n, size))
      return false;
    skip(qint64(n) * size);
    return true;
  }

  // The type numbers of streams older than Qt 5 in today's numbering.
  // A number no type has gives -1.
  static int currentType(quint32 type) {
    if (type == 75)
      return QMetaType::QSizePolicy;
    if (type >= 76 && type <= 86)
      return int(type) - 1; // from QKeySequence to QQuaternion
    if (type >= 128 && type - 97 < quint32(QMetaType::User))
      return int(type - 97); // the extended core types
    return type < 75 ? int(type) : -1;
  }

  bool variant(int depth) {
    if (depth > kMaxDepth)
      return false;
    quint32 stored = 0;
    if (!u32(stored))
      return true;
    int type = int(stored);
    if (m_qt56) {
      quint8 isNull = 0;
      if (!u8(isNull))
        return true;
      // Only this number is followed by a name; the reader takes a larger
      // one as the number of a type registered in this process, whose data
      // this walk cannot judge (and which Qt cannot load where none is).
      if (stored == QMetaType::User)
        return namedType(depth);
      if (stored > QMetaType::User)
        return false;
    } else {
      if (stored == 127)
        return namedType(depth);
      type = currentType(stored);
    }
    return data(type, depth);
  }

  // A type stored by its name: one Qt knows is walked as that type; a name
  // no type of the process has stops the reader; a type registered by a
  // program or library reads its data in its own way, which this walk
  // cannot judge.
  bool namedType(int depth) {
    const QByteArray name = blob();
    if (m_ended)
      return true;
    const int type = QMetaType::type(name.left(name.indexOf('\0')).constData());
    if (type == QMetaType::UnknownType) {
      m_ended = true;
      return true;
    }
    return type < QMetaType::User && data(type, depth);
  }

  bool data(int type, int depth) {
    const int doubleSize = m_qt56 ? 8 : 4; // a float as the stream writes it
    switch (type) {
    case QMetaType::UnknownType:
      if (!m_qt56)
        text(); // older streams hold an empty text here
      return true;
    case QMetaType::Nullptr: return true;
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::QCborSimpleType: skip(1); return true;
    case QMetaType::QChar:
    case QMetaType::Short:
    case QMetaType::UShort: skip(2); return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::QTime:
    case QMetaType::QSizePolicy: skip(4); return true;
    case QMetaType::Float: skip(doubleSize); return true;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::QSize:
    case QMetaType::QPoint: skip(8); return true;
    case QMetaType::QColor: skip(11); return true;
    case QMetaType::QFont:
      // Family, point size, pixel size, hints and flags; later stream
      // versions add fields this walk does not follow.
      text();
      skip(17);
      return !m_qt56;
    case QMetaType::QTextLength: skip(12); return true;
    case QMetaType::QRect:
    case QMetaType::QSizeF:
    case QMetaType::QLine:
    case QMetaType::QPointF:
    case QMetaType::QUuid: skip(16); return true;
    case QMetaType::QRectF:
    case QMetaType::QLineF: skip(32); return true;
    case QMetaType::QMatrix: skip(48); return true;
    case QMetaType::QTransform: skip(72); return true;
    case QMetaType::QVector2D: skip(2 * doubleSize); return true;
    case QMetaType::QVector3D: skip(3 * doubleSize); return true;
    case QMetaType::QVector4D:
    case QMetaType::QQuaternion: skip(4 * doubleSize); return true;
    case QMetaType::QMatrix4x4: skip(16 * doubleSize); return true;
    case QMetaType::QDate: skip(m_qt56 ? 8 : 4); return true;
    case QMetaType::QDateTime: return dateTime();
    case QMetaType::QEasingCurve: {
      quint8 hasConfig = 0;
      return !skip(9) || !u8(hasConfig) || hasConfig == 0; // a configuration holds a list
    }
    case QMetaType::QString:
    case QMetaType::QLocale: text(); return true;
    case QMetaType::QByteArray:
    case QMetaType::QUrl: blob(); return true;
    case QMetaType::QRegion: return region(blob());
    case QMetaType::QRegExp: text(); skip(3); return true;
    case QMetaType::QRegularExpression: text(); skip(4); return true;
    case QMetaType::QBitArray: {
      quint32 bits = 0;
      if (u32(bits))
        skip((qint64(bits) + 7) / 8);
      return true;
    }
    case QMetaType::QKeySequence: {
      // Key by key, at most the four a key sequence holds, whatever the
      // count claims.
      quint32 n = 0;
      if (u32(n))
        skip(qint64(std::min(n, 4u)) * 4);
      return true;
    }
    case QMetaType::QPolygon: return fixedList(8);
    case QMetaType::QPolygonF: return fixedList(16);
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList: {
      quint32 n = 0;
      if (!count(n, 4))
        return false;
      for (quint32 k = 0; k < n && !m_ended; ++k)
        type == QMetaType::QStringList ? text() : blob();
      return type == QMetaType::QByteArrayList || writtenBack(n, depth);
    }
    case QMetaType::QVariantList: {
      quint32 n = 0;
      if (!count(n, 4))
        return false;
      for (quint32 k = 0; k < n && !m_ended; ++k)
        if (!variant(depth + 1))
          return false;
      return writtenBack(n, depth);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
      // Entry by entry, no room reserved.
      quint32 n = 0;
      if (!u32(n))
        return true;
      for (quint32 k = 0; k < n && !m_ended; ++k) {
        text();
        if (!variant(depth + 1))
          return false;
      }
      return true;
    }
    default: return false;
    }
  }

  // Whether Qt's writer writes back a list of texts or values of n entries
  // just read: as the whole value it must not be empty, and the reader
  // empties a list it stops in.
  bool writtenBack(quint32 n, int depth) {
    if (depth > 0 || !m_alone)
      return true;
    return (n > 0 && !m_ended && !m_corrupt) || unwritable();
  }

  bool dateTime() {
    if (!m_qt56) {
      skip(9);
      return true;
    }
    quint8 spec = 0;
    if (!skip(12) || !u8(spec))
      return true;
    if (spec == Qt::OffsetFromUTC)
      skip(4);
    if (spec == Qt::TimeZone)
      return timeZone() || unwritable();
    // The reader takes any other number as a zone it does not know.
    return spec <= Qt::TimeZone;
  }

  // A zone's name; a zone of a fixed offset follows with its own name, the
  // offset, its two display names, a country and a comment.  The reader
  // accepts a name no zone of this system has, and a zone of a fixed offset
  // without a name of its own, and takes the system's zone for either (or
  // for no name at all), which may be unknown too: Qt's writer cannot write
  // such a date and time back (it ends the process), so it is not safe.
  bool timeZone() {
    const QByteArray name = text();
    if (name.isEmpty())
      return false;
    if (name != QByteArray::fromRawData("\0O\0f\0f\0s\0e\0t\0F\0r\0o\0m\0U\0t\0c", 26)) {
      const QString id(reinterpret_cast<const QChar *>(name.constData()), name.size() / 2);
      QString fromBigEndian;
      for (const QChar c : id)
        fromBigEndian += QChar(qFromBigEndian(c.unicode()));
      return QTimeZone(fromBigEndian.toUtf8()).isValid();
    }
    if (text().isEmpty())
      return false;
    skip(4);
    text();
    text();
    skip(4);
    text();
    return true;
  }

  // A region's byte array: blocks of rectangles, each a block number (10),
  // a count and that many rectangles of four numbers, as Qt writes them.
  // The reader goes through a count without checking it against the bytes
  // (for minutes or until the memory runs out), and it knows other block
  // kinds this walk does not follow.
  static bool region(const QByteArray &bytes) {
    const auto number = [&bytes](int at) {
      const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
      return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
    };
    constexpr quint32 kRectangles = 10;
    int at = 0;
    while (bytes.size() - at >= 4) {
      if (number(at) != kRectangles)
        return false;
      at += 4;
      if (bytes.size() - at < 4)
        return true; // the count runs out: nothing is read
      const quint32 n = number(at);
      at += 4;
      if (qint64(n) * 16 > bytes.size() - at)
        return false;
      at += int(n) * 16;
    }
    return true;
  }

  const QByteArray &m_bytes;
  const bool m_qt56;
  const bool m_alone;
  int m_pos = 0;
  bool m_ended = false;
  bool m_corrupt = false;    // a text's length was odd
  bool m_unwritable = false; // why the value is not safe
};

// ---------------------------------------------------------------- lines
// Where Qt's INI format puts lines, keys and values, as far as this module
// needs it: the lines that set a key, the parts of the key's name, and the
// text of each element of their values.

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isBreak(char c) { return c == '\n' || c == '\r'; }

// One line setting a key: its bytes [begin, end) of the text, the value from
// valueBegin (after the "="), and the name of the section it is in, the
// bytes [sectionBegin, sectionEnd) (-1 when the text names no section
// before it).
struct KeyLine {
  int begin;
  int valueBegin;
  int end;
  int sectionBegin;
  int sectionEnd;
};

// Every line of the text that sets a key.  A line starts at its first
// character that is no blank or line break.  Within it a backslash takes the
// next character (with its partner, if that is one of a CR LF pair) out of
// the line's structure, and double quotes hold line breaks, ";" and "=" in.
// A line ends at a line break or a ";" outside quotes; from such a ";", and
// in a line that starts with one, the rest of the physical line is a
// comment.  Its first "=" outside quotes starts the value; a line starting
// with "[" names a section: what follows up to the first "]" (or the line's
// end).
QList<KeyLine> keyLines(const QByteArray &t) {
  QList<KeyLine> lines;
  const int n = t.size();
  int i = 0;
  int sectionBegin = -1;
  int sectionEnd = -1;
  while (i < n) {
    if (isBlank(t.at(i)) || isBreak(t.at(i))) {
      ++i;
      continue;
    }
    if (t.at(i) == ';') {
      while (i < n && !isBreak(t.at(i)))
        ++i;
      continue;
    }
    const int begin = i;
    int equals = -1;
    bool quoted = false;
    for (; i < n; ++i) {
      const char c = t.at(i);
      if (c == '\\') {
        if (++i < n && isBreak(t.at(i)) && i + 1 < n && isBreak(t.at(i + 1)) &&
            t.at(i + 1) != t.at(i))
          ++i;
      } else if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && (isBreak(c) || c == ';')) {
        break;
      } else if (!quoted && c == '=' && equals < 0) {
        equals = i;
      }
    }
    i = std::min(i, n);
    if (t.at(begin) == '[') {
      sectionBegin = begin + 1;
      const int close = t.indexOf(']', sectionBegin);
      sectionEnd = close >= 0 && close < i ? close : i;
    } else if (equals >= 0) {
      lines.append({begin, equals + 1, i, sectionBegin, sectionEnd});
    }
  }
  return lines;
}

int digitValue(char c, int base) {
  const int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : 99;
  return v < base ? v : -1;
}

// The name of a key or a section, the bytes [from, to) of the text, as
// Qt's parser reads it as far as its parts go: blanks around it do not
// count, a backslash separates parts as "/" does, and "%XX" and "%UXXXX"
// stand for the character of that hexadecimal code (a "/" too).  Other
// bytes stand for themselves here.
QString nameText(const QByteArray &t, int from, int to) {
  while (from < to && isBlank(t.at(from)))
    ++from;
  while (to > from && isBlank(t.at(to - 1)))
    --to;
  const auto code = [&t, to](int at, int digits) {
    int value = 0;
    for (int k = at; k < at + digits; ++k) {
      if (k >= to || digitValue(t.at(k), 16) < 0)
        return -1;
      value = value * 16 + digitValue(t.at(k), 16);
    }
    return value;
  };
  QString name;
  for (int i = from; i < to; ++i) {
    const char c = t.at(i);
    if (c == '\\') {
      name += QLatin1Char('/');
    } else if (c == '%' && i + 1 < to && t.at(i + 1) == 'U' && code(i + 2, 4) >= 0) {
      name += QChar(ushort(code(i + 2, 4)));
      i += 5;
    } else if (c == '%' && code(i + 1, 2) >= 0) {
      name += QChar(ushort(code(i + 1, 2)));
      i += 2;
    } else {
      name += QLatin1Char(c);
    }
  }
  return name;
}

// Whether Qt's lookups reach the key a line sets.  Qt names it by its
// section's name, "/" and its own name (its own name alone in the general
// section, "General" in any case; "%General" names a section called
// "General"), and looks a key up by that name without its empty parts: a
// name with an empty part ("/k", "k/", "a//b", any key under "[]") is
// reached by no lookup, and Qt's writer writes it under another name.
bool reachableKey(const QByteArray &t, const KeyLine &line) {
  QString name = nameText(t, line.begin, line.valueBegin - 1);
  if (line.sectionBegin >= 0) {
    const QByteArray section =
        t.mid(line.sectionBegin, line.sectionEnd - line.sectionBegin).trimmed();
    if (qstricmp(section.constData(), "%general") == 0)
      name.prepend(QString::fromLatin1(section.mid(1)) + QLatin1Char('/'));
    else if (qstricmp(section.constData(), "general") != 0)
      name.prepend(nameText(t, line.sectionBegin, line.sectionEnd) + QLatin1Char('/'));
  }
  return !name.isEmpty() && !name.startsWith(QLatin1Char('/')) &&
         !name.endsWith(QLatin1Char('/')) && !name.contains(QLatin1String("//"));
}

// The characters a backslash escape names.
char namedEscape(char c) {
  switch (c) {
  case 'a': return '\a';
  case 'b': return '\b';
  case 'f': return '\f';
  case 'n': return '\n';
  case 'r': return '\r';
  case 't': return '\t';
  case 'v': return '\v';
  case '"':
  case '?':
  case '\'':
  case '\\': return c;
  default: return 0;
  }
}

// The texts of a value's elements (one, or more split at commas outside
// quotes): escapes stand for their characters ("\x" and "\" followed by an
// octal digit take every digit that follows, as a 16-bit code; an escaped
// line break or an unknown escape stands for nothing), quotes are dropped,
// and blanks at an element's start and after a closing quote are skipped.
// Other bytes are Latin-1, or UTF-8 in a file with a byte-order mark.
QStringList elementTexts(const QByteArray &t, int from, int to, bool utf8) {
  QStringList elements;
  QString text;
  bool quoted = false;
  int i = from;
  const auto skipBlanks = [&] {
    while (i < to && isBlank(t.at(i)))
      ++i;
  };
  skipBlanks();
  while (i < to) {
    const char c = t.at(i);
    if (c == ',' && !quoted) {
      elements << text;
      text.clear();
      ++i;
      skipBlanks();
    } else if (c == '"') {
      quoted = !quoted;
      ++i;
      if (!quoted)
        skipBlanks();
    } else if (c == '\\') {
      if (++i == to)
        break;
      const char e = t.at(i++);
      const int base = e == 'x' ? 16 : digitValue(e, 8) >= 0 ? 8 : 0;
      if (base) {
        int code = base == 8 ? digitValue(e, 8) : -1;
        for (; i < to && digitValue(t.at(i), base) >= 0; ++i)
          code = ((std::max(code, 0) * base) + digitValue(t.at(i), base)) & 0xFFFF;
        if (code >= 0)
          text += QChar(ushort(code));
      } else if (namedEscape(e)) {
        text += QLatin1Char(namedEscape(e));
      } else if (isBreak(e) && i < to && isBreak(t.at(i)) && t.at(i) != e) {
        ++i;
      }
    } else {
      int j = i;
      while (j < to && t.at(j) != '\\' && t.at(j) != '"' && (quoted || t.at(j) != ','))
        ++j;
      text += utf8 ? QString::fromUtf8(t.constData() + i, j - i)
                   : QString::fromLatin1(t.constData() + i, j - i);
      i = j;
    }
  }
  elements << text;
  return elements;
}

// Whether Qt may turn the texts of a value's elements into a value, and
// write that back: only "@Variant(...)" and "@DateTime(...)" elements are
// deserialised.  Blanks after the ")" are ignored whatever their origin, so
// that a doubtful element is walked rather than passed.
Verdict valueVerdict(const QStringList &elements) {
  Verdict verdict = Verdict::Safe;
  for (QString text : elements) {
    while (!text.isEmpty() &&
           (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\t'))))
      text.chop(1);
    if (!text.endsWith(QLatin1Char(')')))
      continue;
    const bool variant = text.startsWith(QLatin1String("@Variant("));
    if (!variant && !text.startsWith(QLatin1String("@DateTime(")))
      continue;
    const QByteArray bytes = text.mid(variant ? 9 : 10).toLatin1();
    switch (TypedValueWalk(bytes, !variant, elements.size() == 1).verdict()) {
    case Verdict::Safe: break;
    case Verdict::Unsafe: return Verdict::Unsafe;
    case Verdict::Unwritable: verdict = Verdict::Unwritable; break;
    }
  }
  return verdict;
}

// ---------------------------------------------------------------- handing over
// Qt's parser reads files only.  It keeps one parse per path and reads a
// path again only when the file's size or modification time changed; the
// paths handed to it here (a descriptor's "/proc/self/fd/N", a scratch
// name) come back, so each hand-over gets a modification time of its own.

QAtomicInt memoryFilesUsed(1);
QAtomicInteger<qint64> handOvers(0);

QMutex &stampMutex() {
  static QMutex m;
  return m;
}
// The size and modification time Qt last saw at each descriptor path.
QHash<QString, QPair<qint64, qint64>> &stamps() {
  static QHash<QString, QPair<qint64, qint64>> s;
  return s;
}
// Records the stamp a path is handed over with; false when Qt saw this
// stamp at this path before (and would answer from its old parse).
bool newStamp(const QString &path) {
  const QFileInfo info(path);
  const QPair<qint64, qint64> stamp(info.size(), info.lastModified().toMSecsSinceEpoch());
  QMutexLocker lock(&stampMutex());
  auto it = stamps().find(path);
  if (it != stamps().end() && it.value() == stamp)
    return false;
  stamps().insert(path, stamp);
  return true;
}

// False when Qt could not read the file.
bool readWithQt(const QString &path, bool utf8, ParsedSettings &out) {
  QSettings s(path, QSettings::IniFormat);
  if (utf8)
    s.setIniCodec("UTF-8");
  const QStringList keys = s.allKeys();
  if (s.status() == QSettings::AccessError)
    return false;
  // A key of slashes alone names nothing Qt looks up (and it warns).
  for (const QString &key : keys)
    out.values.insert(key, key.count(QLatin1Char('/')) == key.size() ? QVariant() : s.value(key));
  out.damaged = out.damaged || s.status() == QSettings::FormatError;
  return true;
}

// Writes text to a new file and gives it a modification time no hand-over
// had before.
bool fill(QFile &file, const QByteArray &text) {
  const qint64 seconds = handOvers.fetchAndAddOrdered(1) + 1;
  return file.write(text) == text.size() && file.flush() &&
         file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC),
                          QFileDevice::FileModificationTime);
}

#ifdef Q_OS_LINUX
QString descriptorPath(int fd) { return QStringLiteral("/proc/self/fd/%1").arg(fd); }
#endif

bool readThroughMemoryFile(const QByteArray &text, bool utf8, ParsedSettings &out) {
#ifdef Q_OS_LINUX
  if (!memoryFilesUsed.loadAcquire())
    return false;
  const int fd = int(memfd_create("settings", MFD_CLOEXEC));
  if (fd < 0)
    return false;
  QFile file;
  if (!file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return fill(file, text) && newStamp(descriptorPath(fd)) &&
         readWithQt(descriptorPath(fd), utf8, out);
#else
  Q_UNUSED(text)
  Q_UNUSED(utf8)
  Q_UNUSED(out)
  return false;
#endif
}

// The file itself, through a descriptor of its own (its text needs no
// change): nothing is written.
bool readThroughFile(int fileDescriptor, bool utf8, ParsedSettings &out) {
#ifdef Q_OS_LINUX
  if (fileDescriptor < 0)
    return false;
  int above = 0;
  for (int tries = 0; tries < 64; ++tries) {
    const int fd = ::fcntl(fileDescriptor, F_DUPFD_CLOEXEC, above);
    if (fd < 0)
      return false;
    const bool fresh = newStamp(descriptorPath(fd));
    const bool read = fresh && readWithQt(descriptorPath(fd), utf8, out);
    ::close(fd);
    if (fresh)
      return read;
    above = fd + 1;
  }
#else
  Q_UNUSED(fileDescriptor)
  Q_UNUSED(utf8)
  Q_UNUSED(out)
#endif
  return false;
}

// The name pattern of a scratch file in the temporary folder; empty when
// there is no such folder (Qt names none when the one the environment names
// is missing, and a relative name would put the scratch file elsewhere).
QString scratchPattern() {
  const QString folder = QDir::tempPath();
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
    return QString();
  return QDir(folder).filePath(QStringLiteral(".vq-settings-XXXXXX.ini"));
}

bool readThroughScratch(const QByteArray &text, bool utf8, ParsedSettings &out) {
  if (scratchPattern().isEmpty())
    return false;
  QTemporaryFile file(scratchPattern());
  return file.open() && fill(file, text) && readWithQt(file.fileName(), utf8, out);
}

// fileDescriptor: one open on the file whose text this is, or -1.
ParsedSettings parse(const QByteArray &fileText, int fileDescriptor) {
  ParsedSettings out;
  const ReadableSettingsText readable = readableSettingsText(fileText);
  out.byteOrderMark = readable.byteOrderMark;
  out.droppedLines = readable.droppedLines;
  out.damaged = !readable.droppedLines.isEmpty();
  if (readable.text.isEmpty())
    return out;
  const bool asItIs = readable.text.size() == fileText.size();
  if (readThroughMemoryFile(readable.text, readable.byteOrderMark, out) ||
      (asItIs && readThroughFile(fileDescriptor, false, out)) ||
      readThroughScratch(readable.text, readable.byteOrderMark, out))
    return out;
  out.values.clear();
  out.damaged = true;
  out.unread = true;
  const QString folder = QDir::tempPath();
  out.unreadReason =
      folder.isEmpty()
          ? QStringLiteral("neither a memory file nor a scratch file could hold its text (there is "
                           "no temporary folder)")
          : QStringLiteral("neither a memory file nor a scratch file in %1 could hold its text")
                .arg(QDir::toNativeSeparators(folder));
  return out;
}

bool readIni(QIODevice &device, QSettings::SettingsMap &map) {
  const auto *file = qobject_cast<const QFile *>(&device);
  const QString name = file ? file->fileName() : QStringLiteral("settings");
  const ParsedSettings parsed = parse(device.readAll(), file ? file->handle() : -1);
  // Each kind of dropped line is told once, with the numbers of its lines.
  const QList<QPair<DroppedLineReason, const char *>> told = {
      {DroppedLineReason::UnsafeValue, "holds a typed value that Qt's reader cannot read safely"},
      {DroppedLineReason::UnwritableValue,
       "holds a value that Qt's settings writer cannot write back as it was read"},
      {DroppedLineReason::UnreachableKey,
       "sets a key whose name has an empty part, which no lookup reaches"},
  };
  for (const auto &kind : told) {
    QStringList lines;
    for (const DroppedLine &line : parsed.droppedLines)
      if (line.reason == kind.first)
        lines << QString::number(line.number);
    if (!lines.isEmpty())
      qWarning("%s: line %s %s; it is not read", qPrintable(name),
               qPrintable(lines.join(QStringLiteral(", "))), kind.second);
  }
  if (parsed.unread) {
    qWarning("%s cannot be read: %s", qPrintable(name), qPrintable(parsed.unreadReason));
    return false;
  }
  for (auto it = parsed.values.cbegin(); it != parsed.values.cend(); ++it)
    map.insert(it.key(), it.value());
  // Every key that could be read counts, as with Qt's own reader; the
  // damage is told by parseSettingsFile to those it matters to.
  return true;
}

bool writeIni(QIODevice &device, const QSettings::SettingsMap &map) {
  QTemporaryFile scratch(scratchPattern());
  if (scratchPattern().isEmpty() || !scratch.open())
    return false;
  scratch.close();
  bool ok = false;
  {
    QSettings s(scratch.fileName(), QSettings::IniFormat);
    for (auto it = map.cbegin(); it != map.cend(); ++it)
      s.setValue(it.key(), it.value());
    s.sync();
    ok = s.status() == QSettings::NoError;
  }
  QFile::remove(scratch.fileName() + QStringLiteral(".lock"));
  QFile written(scratch.fileName());
  if (!ok || !written.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = written.readAll();
  return device.write(bytes) == bytes.size();
}

} // namespace

ReadableSettingsText readableSettingsText(const QByteArray &fileText) {
  ReadableSettingsText out;
  out.byteOrderMark = fileText.startsWith(kByteOrderMark);
  const QByteArray text = out.byteOrderMark ? fileText.mid(kByteOrderMark.size()) : fileText;
  int copied = 0; // text before this is in out.text
  for (const KeyLine &line : keyLines(text)) {
    const Verdict value =
        valueVerdict(elementTexts(text, line.valueBegin, line.end, out.byteOrderMark));
    DroppedLineReason reason;
    if (value == Verdict::Unsafe)
      reason = DroppedLineReason::UnsafeValue;
    else if (value == Verdict::Unwritable)
      reason = DroppedLineReason::UnwritableValue;
    else if (!reachableKey(text, line))
      reason = DroppedLineReason::UnreachableKey;
    else
      continue;
    out.droppedLines << DroppedLine{text.left(line.begin).count('\n') + 1, reason};
    out.text += text.mid(copied, line.begin - copied);
    copied = line.end;
  }
  out.text += text.mid(copied);
  return out;
}

ParsedSettings parseSettingsText(const QByteArray &fileText) { return parse(fileText, -1); }

ParsedSettings parseSettingsFile(const QString &path, bool *readable) {
  if (readable)
    *readable = true;
  QFile file(path);
  if (!file.exists())
    return ParsedSettings();
  if (!file.open(QIODevice::ReadOnly)) {
    if (readable)
      *readable = false;
    return ParsedSettings();
  }
  const ParsedSettings parsed = parse(file.readAll(), file.handle());
  if (readable && parsed.unread)
    *readable = false;
  return parsed;
}

QSettings::Format readableIniFormat() {
  static const QSettings::Format format =
      QSettings::registerFormat(QStringLiteral("ini"), readIni, writeIni);
  return format;
}

void setMemoryFilesUsed(bool used) { memoryFilesUsed.storeRelease(used ? 1 : 0); }

} // namespace etc
} // namespace lorb
} // namespace kiv
