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
#include <QSet>
#include <QTimeZone>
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
      // A value whose null mark is set, or cut off before it, reads as a
      // null value.  Alone, a null number or truth value is written back
      // as the text of 0 or false, which reads back as that text, not as
      // the null value read: Qt's comparison cannot convert a null value.
      quint8 isNull = 0;
      const bool read = u8(isNull);
      // Without the mark the reader still makes a value of the type and
      // loads it from the stream that has run out, so the type is judged
      // as when the mark is there (the ")" closing "\0\0\0" completes the
      // number of QVariant, a type this walk cannot follow).
      if ((!read || isNull != 0) && depth == 0 && m_alone && writtenAsText(type))
        return unwritable();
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

  // Types whose value alone Qt's writer writes as plain text.
  static bool writtenAsText(int type) {
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QKeySequence: return true;
    default: return false;
    }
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
  // with any name of its own (none, or one holding a NUL, which Qt's writer
  // cuts there), and takes the system's zone for a name it cannot use, and
  // for no name at all; that zone may be unknown too.  Qt's writer cannot
  // write such a date and time back as it was read (where the system's
  // zone is unknown it ends the process), so only names Qt takes as a
  // zone's id are safe.
  bool timeZone() {
    const QByteArray name = text();
    if (name.isEmpty())
      return false;
    if (name != QByteArray::fromRawData("\0O\0f\0f\0s\0e\0t\0F\0r\0o\0m\0U\0t\0c", 26))
      return isZoneId(name);
    if (!isZoneId(text()))
      return false;
    skip(4);
    text();
    text();
    skip(4);
    text();
    return true;
  }

  // Whether a zone's name (UTF-16, big-endian, as the stream holds it) is
  // an id Qt takes: one of the system's zones or of Qt's fixed offsets,
  // without a NUL.
  static bool isZoneId(const QByteArray &utf16) {
    QString id;
    for (int i = 0; i + 1 < utf16.size(); i += 2)
      id += QChar(ushort((uchar(utf16.at(i)) << 8) | uchar(utf16.at(i + 1))));
    const QByteArray zone = id.toUtf8();
    if (zone.isEmpty() || zone.contains('\0'))
      return false;
    return QTimeZone::isTimeZoneIdAvailable(zone) || QTimeZone(zone).isValid();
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
// needs it: the lines that set a key, and the text of each element of their
// values.  The names of keys and sections are not decoded here: which keys
// Qt's lookups reach is told by Qt's own reading of the text.

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isBreak(char c) { return c == '\n' || c == '\r'; }

// One line setting a key: its bytes [begin, end) of the text, the value from
// valueBegin (after the "=").
struct KeyLine {
  int begin;
  int valueBegin;
  int end;
};

// Every line of the text that sets a key.  A line starts at its first
// character that is no blank or line break.  Within it a backslash takes the
// next character (with its partner, if that is one of a CR LF pair) out of
// the line's structure, and double quotes hold line breaks, ";" and "=" in.
// A line ends at a line break or a ";" outside quotes; from such a ";", and
// in a line that starts with one, the rest of the physical line is a
// comment.  Its first "=" outside quotes starts the value; a line starting
// with "[" names a section and sets no key.
QList<KeyLine> keyLines(const QByteArray &t) {
  QList<KeyLine> lines;
  const int n = t.size();
  int i = 0;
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
    if (t.at(begin) != '[' && equals >= 0)
      lines.append({begin, equals + 1, i});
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

// What Qt's parser reads in a text.
struct QtReading {
  QMap<QString, QVariant> values; // the keys its lookups reach, with their values
  QStringList unreached;          // the keys it lists that no lookup reaches
  bool formatError = false;       // it found a line it could not read
};

// Whether a lookup of Qt reaches the key Qt's parser lists under this name.
// A lookup takes the name without its empty parts ("/k" is looked up as
// "k", "a//b" as "a/b"), so it reaches the key only when that leaves the
// name as it is; Qt itself is asked what a name becomes (a group takes its
// name as a lookup takes a key's).  Qt refuses to look up the empty name.
bool reachedByLookup(QSettings &s, const QString &key) {
  if (key.isEmpty())
    return false;
  s.beginGroup(key);
  const bool reached = s.group() == key;
  s.endGroup();
  return reached;
}

// False when Qt could not read the file.
bool readWithQt(const QString &path, bool utf8, QtReading &out) {
  QSettings s(path, QSettings::IniFormat);
  if (utf8)
    s.setIniCodec("UTF-8");
  const QStringList keys = s.allKeys();
  if (s.status() == QSettings::AccessError)
    return false;
  for (const QString &key : keys) {
    if (reachedByLookup(s, key))
      out.values.insert(key, s.value(key));
    else
      out.unreached << key;
  }
  out.formatError = s.status() == QSettings::FormatError;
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

bool readThroughMemoryFile(const QByteArray &text, bool utf8, QtReading &out) {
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
bool readThroughFile(int fileDescriptor, bool utf8, QtReading &out) {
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

bool readThroughScratch(const QByteArray &text, bool utf8, QtReading &out) {
  if (scratchPattern().isEmpty())
    return false;
  QTemporaryFile file(scratchPattern());
  return file.open() && fill(file, text) && readWithQt(file.fileName(), utf8, out);
}

// Qt's reading of a text, handed over in the first way that works: a
// memory file, the file itself (fileDescriptor: one open on a file holding
// exactly this text, or -1), a scratch file.
bool readText(const QByteArray &text, bool utf8, int fileDescriptor, QtReading &out) {
  return readThroughMemoryFile(text, utf8, out) || readThroughFile(fileDescriptor, utf8, out) ||
         readThroughScratch(text, utf8, out);
}

// Finds the lines of a text that set the keys Qt lists but no lookup
// reaches.  The text is read by Qt with only some of its lines that set a
// key kept (sections and comments stay): a half of the lines keeping such
// a key listed holds a line setting it, and the halves are halved down to
// single lines.  So Qt's reading alone names the keys, and each line is
// found in a few readings.  A key listed with no such line kept at all is
// set where this module sees no line setting a key; it is not looked for.
class UnreachedLineFinder {
public:
  UnreachedLineFinder(const QByteArray &text, bool utf8)
      : m_text(text), m_utf8(utf8), m_lines(keyLines(text)) {}

  // The lines setting the keys, each with the key (a key found on no line
  // has the number 0).
  QList<DroppedLine> find(const QStringList &unreached) {
    QList<DroppedLine> out;
    QSet<QString> listed(unreached.cbegin(), unreached.cend());
    QSet<QString> withoutLines;
    if (readKeeping(0, 0, withoutLines)) {
      listed.subtract(withoutLines);
      search(0, int(m_lines.size()), listed, out);
    }
    QStringList left = unreached;
    for (const DroppedLine &line : out)
      left.removeAll(line.key);
    for (const QString &key : left)
      out << DroppedLine{0, DroppedLineReason::UnreachableKey, key};
    return out;
  }

private:
  // Qt's reading of the text with only the key lines [from, to) kept: the
  // unreached keys it lists.  False when the text could not be handed over.
  bool readKeeping(int from, int to, QSet<QString> &unreached) {
    QByteArray text;
    int copied = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
      if (i >= from && i < to)
        continue;
      text += m_text.mid(copied, m_lines[i].begin - copied);
      copied = m_lines[i].end;
    }
    text += m_text.mid(copied);
    QtReading reading;
    if (!readText(text, m_utf8, -1, reading))
      return false;
    unreached = QSet<QString>(reading.unreached.cbegin(), reading.unreached.cend());
    return true;
  }

  // The key lines [from, to) keep the keys `listed` listed.
  void search(int from, int to, QSet<QString> listed, QList<DroppedLine> &out) {
    if (listed.isEmpty() || from >= to)
      return;
    if (to - from == 1) {
      QStringList keys = listed.values();
      keys.sort();
      out << DroppedLine{m_text.left(m_lines[from].begin).count('\n') + 1,
                         DroppedLineReason::UnreachableKey, keys.first()};
      return;
    }
    const int middle = from + (to - from) / 2;
    for (const auto &half : {qMakePair(from, middle), qMakePair(middle, to)}) {
      QSet<QString> kept;
      if (readKeeping(half.first, half.second, kept))
        search(half.first, half.second, kept.intersect(listed), out);
    }
  }

  const QByteArray &m_text;
  const bool m_utf8;
  const QList<KeyLine> m_lines;
};

ParsedSettings parse(const QByteArray &fileText, int fileDescriptor) {
  ParsedSettings out;
  const ReadableSettingsText readable = readableSettingsText(fileText);
  out.byteOrderMark = readable.byteOrderMark;
  out.droppedLines = readable.droppedLines;
  out.damaged = !readable.droppedLines.isEmpty();
  if (readable.text.isEmpty())
    return out;
  const bool asItIs = readable.text.size() == fileText.size();
  QtReading reading;
  if (readText(readable.text, readable.byteOrderMark, asItIs ? fileDescriptor : -1, reading)) {
    out.values = reading.values;
    out.damaged = out.damaged || reading.formatError;
    // A key no lookup reaches is left out of the values; its line is told.
    if (!reading.unreached.isEmpty()) {
      out.damaged = true;
      out.droppedLines << UnreachedLineFinder(readable.text, readable.byteOrderMark)
                              .find(reading.unreached);
      std::stable_sort(out.droppedLines.begin(), out.droppedLines.end(),
                       [](const DroppedLine &a, const DroppedLine &b) {
                         return unsigned(a.number - 1) < unsigned(b.number - 1);
                       });
    }
    return out;
  }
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
      if (line.reason == kind.first && line.number > 0)
        lines << QString::number(line.number);
    if (!lines.isEmpty())
      qWarning("%s: line %s %s; it is not read", qPrintable(name),
               qPrintable(lines.join(QStringLiteral(", "))), kind.second);
  }
  // A key whose line was not found is told by its name.
  for (const DroppedLine &line : parsed.droppedLines)
    if (line.number <= 0)
      qWarning("%s: the key \"%s\" has a name with an empty part, which no lookup reaches; it is "
               "not read",
               qPrintable(name), qPrintable(line.key));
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
    if (value == Verdict::Safe)
      continue;
    const DroppedLineReason reason = value == Verdict::Unsafe ? DroppedLineReason::UnsafeValue
                                                              : DroppedLineReason::UnwritableValue;
    out.droppedLines << DroppedLine{text.left(line.begin).count('\n') + 1, reason, QString()};
    out.text += text.mid(copied, line.begin - copied);
    // The line's own line breaks stay (as empty lines), so that the lines
    // after it keep their numbers.
    out.text += QByteArray(text.mid(line.begin, line.end - line.begin).count('\n'), '\n');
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
