#include "lb/source/etc/settingsfiletext.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QUuid>
#include <QtDebug>

#include <algorithm>

namespace kiv {
namespace lorb {
namespace etc {

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// ---------------------------------------------------------------- lines
// The lines and values below are found the way Qt's INI parser finds them,
// so that a line is judged exactly as Qt would read it.

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isSpecial(char c) {
  return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

// One logical line from pos: a quoted line break or an escaped one goes on,
// a ";" outside quotes ends it (the rest is a comment).  False at the end.
bool nextLine(const QByteArray &data, int &pos, int &lineStart, int &lineLen, int &equalsPos) {
  const int size = data.size();
  bool inQuotes = false;
  equalsPos = -1;
  lineStart = pos;
  while (lineStart < size && isSpace(data.at(lineStart)))
    ++lineStart;
  int i = lineStart;
  while (i < size) {
    char ch = data.at(i);
    while (!isSpecial(ch)) {
      if (++i == size)
        goto done;
      ch = data.at(i);
    }
    ++i;
    if (ch == '=') {
      if (!inQuotes && equalsPos == -1)
        equalsPos = i - 1;
    } else if (ch == '\n' || ch == '\r') {
      if (i == lineStart + 1) {
        ++lineStart;
      } else if (!inQuotes) {
        --i;
        goto done;
      }
    } else if (ch == '\\') {
      if (i < size) {
        const char escaped = data.at(i++);
        if (i < size) {
          const char next = data.at(i);
          if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
            ++i;
        }
      }
    } else if (ch == '"') {
      inQuotes = !inQuotes;
    } else { // ';'
      if (i == lineStart + 1) {
        while (i < size && data.at(i) != '\n' && data.at(i) != '\r')
          ++i;
        while (i < size && isSpace(data.at(i)))
          ++i;
        lineStart = i;
      } else if (!inQuotes) {
        --i;
        goto done;
      }
    }
  }
done:
  pos = i;
  lineLen = i - lineStart;
  return lineLen > 0;
}

void chopTrailingSpaces(QString &s, int limit) {
  int n = s.size() - 1;
  while (n >= limit && (s.at(n) == QLatin1Char(' ') || s.at(n) == QLatin1Char('\t')))
    s.truncate(n--);
}

// The texts a value stands for: one, or the elements of a list (commas
// outside quotes), with the escapes resolved.
struct ValueTexts {
  QStringList texts;
  bool list = false;
};
ValueTexts valueTexts(const QByteArray &data, int from, int to, bool utf8) {
  static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                  {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
  QStringList list;
  bool isList = false;
  QString current;
  bool inQuotes = false;
  bool quoted = false;
  int chopLimit = 0;
  int i = from;
  const auto skipSpaces = [&] {
    while (i < to && (data.at(i) == ' ' || data.at(i) == '\t'))
      ++i;
  };
  const auto isHex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  };
  skipSpaces();
  chopLimit = current.size();
  while (i < to) {
    const char ch = data.at(i);
    if (ch == '\\') {
      if (++i >= to)
        break;
      const char e = data.at(i++);
      bool named = false;
      for (const auto &code : codes)
        if (e == code[0]) {
          current += QLatin1Char(code[1]);
          named = true;
          break;
        }
      if (named) {
        chopLimit = current.size();
        continue;
      }
      if (e == 'x' || (e >= '0' && e <= '7')) {
        const bool hex = e == 'x';
        quint16 value = hex ? 0 : quint16(e - '0');
        if (hex && (i >= to || !isHex(data.at(i)))) {
          chopLimit = current.size(); // "\x" without a digit stands for nothing
          continue;
        }
        while (i < to) {
          const char d = data.at(i);
          if (hex && isHex(d)) {
            const int digit = d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10;
            value = quint16((value << 4) + digit);
          } else if (!hex && d >= '0' && d <= '7') {
            value = quint16((value << 3) + (d - '0'));
          } else {
            break;
          }
          ++i;
        }
        current += QChar(value);
        chopLimit = current.size();
        continue;
      }
      if ((e == '\n' || e == '\r') && i < to) {
        const char next = data.at(i);
        if ((next == '\n' || next == '\r') && next != e)
          ++i;
      }
      chopLimit = current.size();
    } else if (ch == '"') {
      ++i;
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) {
        skipSpaces();
        chopLimit = current.size();
      }
    } else if (ch == ',' && !inQuotes) {
      if (!quoted)
        chopTrailingSpaces(current, chopLimit);
      list << current;
      current.clear();
      isList = true;
      quoted = false;
      ++i;
      skipSpaces();
      chopLimit = 0;
    } else {
      int j = i + 1;
      while (j < to && data.at(j) != '\\' && data.at(j) != '"' && data.at(j) != ',')
        ++j;
      current += utf8 ? QString::fromUtf8(data.constData() + i, j - i)
                      : QString::fromLatin1(data.constData() + i, j - i);
      i = j;
    }
  }
  if (!quoted)
    chopTrailingSpaces(current, chopLimit);
  list << current;
  return {list, isList};
}

// ---------------------------------------------------------------- typed values
// Walks the bytes of a typed value as QVariant's reader reads them and tells
// whether reading them is safe: every count the reader reserves room for
// must fit in the bytes left, nesting stays shallow, and only the types
// settings files hold are accepted (those of Qt's GUI library and types
// registered by programs read counts of their own that cannot be checked
// here).  Where the bytes run out the reader stops and reads nothing more,
// and so does this walk.

constexpr int kMaxDepth = 32;

class TypedValueWalk {
public:
  TypedValueWalk(const QByteArray &bytes, bool qt56) : m_bytes(bytes), m_qt56(qt56) {}

  bool safe() { return variant(0); }

private:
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
  void blob() {
    quint32 n = 0;
    if (u32(n) && n != 0xFFFFFFFFu)
      skip(n);
  }
  // A count the reader reserves room for; each entry takes at least
  // `least` bytes.
  bool count(quint32 &n, int least) {
    if (!u32(n))
      return true;
    return qint64(n) * least <= left();
  }

  bool variant(int depth) {
    if (depth > kMaxDepth)
      return false;
    quint32 type = 0;
    if (!u32(type))
      return true;
    if (m_qt56) {
      quint8 isNull = 0;
      if (!u8(isNull))
        return true;
    } else if (type >= 128 && type != 127) {
      type -= 97; // the numbering of the extended core types before Qt 5
    }
    switch (type) {
    case QMetaType::UnknownType:
      if (!m_qt56)
        blob(); // older streams hold an empty text here
      return true;
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: skip(1); return true;
    case QMetaType::QChar:
    case QMetaType::Short:
    case QMetaType::UShort: skip(2); return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::QTime: skip(4); return true;
    case QMetaType::Float: skip(m_qt56 ? 8 : 4); return true;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::QSize:
    case QMetaType::QPoint: skip(8); return true;
    case QMetaType::QRect:
    case QMetaType::QSizeF:
    case QMetaType::QLine:
    case QMetaType::QPointF:
    case QMetaType::QUuid: skip(16); return true;
    case QMetaType::QRectF:
    case QMetaType::QLineF: skip(32); return true;
    case QMetaType::QDate: skip(m_qt56 ? 8 : 4); return true;
    case QMetaType::QDateTime: {
      if (!m_qt56) {
        skip(9);
        return true;
      }
      quint8 spec = 0;
      if (!skip(12) || !u8(spec))
        return true;
      if (spec == Qt::OffsetFromUTC)
        skip(4);
      return spec != Qt::TimeZone; // a zone reads names and rules of its own
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QUrl:
    case QMetaType::QLocale: blob(); return true;
    case QMetaType::QBitArray: {
      quint32 bits = 0;
      if (u32(bits))
        skip((qint64(bits) + 7) / 8);
      return true;
    }
    case QMetaType::QStringList: {
      quint32 n = 0;
      if (!count(n, 4))
        return false;
      for (quint32 k = 0; k < n && !m_ended; ++k)
        blob();
      return true;
    }
    case QMetaType::QVariantList: {
      quint32 n = 0;
      if (!count(n, 4))
        return false;
      for (quint32 k = 0; k < n && !m_ended; ++k)
        if (!variant(depth + 1))
          return false;
      return true;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
      quint32 n = 0;
      if (!u32(n))
        return true;
      for (quint32 k = 0; k < n && !m_ended; ++k) {
        blob();
        if (!variant(depth + 1))
          return false;
      }
      return true;
    }
    default: return false;
    }
  }

  const QByteArray &m_bytes;
  const bool m_qt56;
  int m_pos = 0;
  bool m_ended = false;
};

// Whether Qt may turn the text of one value (or list element) into a value.
bool safeValueText(const QString &s) {
  if (!s.startsWith(QLatin1Char('@')) || !s.endsWith(QLatin1Char(')')))
    return true;
  const bool variant = s.startsWith(QLatin1String("@Variant("));
  if (!variant && !s.startsWith(QLatin1String("@DateTime(")))
    return true;
  const QByteArray bytes = s.mid(variant ? 9 : 10).toLatin1();
  return TypedValueWalk(bytes, !variant).safe();
}

// ---------------------------------------------------------------- parsing
// Qt's INI reader, in memory: the same keys, sections and values, so that a
// file reads here as Qt's own parser reads it, less what it cannot survive.

// A key or section name: "%XX" and "%UXXXX" escapes, "\" for "/".
QString unescapedKey(const QByteArray &data, int from, int to) {
  QString result;
  int i = from;
  while (i < to) {
    const char ch = data.at(i);
    if (ch == '\\') {
      result += QLatin1Char('/');
      ++i;
      continue;
    }
    if (ch != '%' || i == to - 1) {
      result += QLatin1Char(ch);
      ++i;
      continue;
    }
    int digits = 2;
    int first = i + 1;
    if (data.at(i + 1) == 'U') {
      ++first;
      digits = 4;
    }
    bool ok = false;
    const ushort code = first + digits > to ? 0 : data.mid(first, digits).toUShort(&ok, 16);
    if (!ok) {
      result += QLatin1Char('%');
      ++i;
      continue;
    }
    result += QChar(code);
    i = first + digits;
  }
  return result;
}

// The numbers of "@Rect(1 2 3 4)" and its kin, split at the spaces.
QStringList splitArgs(const QString &s, int open) {
  QStringList result;
  QString item;
  for (int i = open + 1; i < s.size(); ++i) {
    const QChar c = s.at(i);
    if (c == QLatin1Char(')')) {
      result << item;
      item.clear();
    } else if (c == QLatin1Char(' ')) {
      result << item;
      item.clear();
    } else {
      item += c;
    }
  }
  return result;
}

// One value's text as a value (the typed notations included); the text has
// passed safeValueText.
QVariant valueFromText(const QString &s) {
  if (s.startsWith(QLatin1Char('@'))) {
    if (s.endsWith(QLatin1Char(')'))) {
      if (s.startsWith(QLatin1String("@ByteArray(")))
        return QVariant(s.mid(11, s.size() - 12).toLatin1());
      if (s.startsWith(QLatin1String("@String(")))
        return QVariant(s.mid(8, s.size() - 9));
      const bool variant = s.startsWith(QLatin1String("@Variant("));
      if (variant || s.startsWith(QLatin1String("@DateTime("))) {
        QByteArray bytes = s.mid(variant ? 9 : 10).toLatin1();
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        stream.setVersion(variant ? QDataStream::Qt_4_0 : QDataStream::Qt_5_6);
        QVariant result;
        stream >> result;
        return result;
      }
      if (s.startsWith(QLatin1String("@Rect("))) {
        const QStringList a = splitArgs(s, 5);
        if (a.size() == 4)
          return QVariant(QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()));
      } else if (s.startsWith(QLatin1String("@Size("))) {
        const QStringList a = splitArgs(s, 5);
        if (a.size() == 2)
          return QVariant(QSize(a[0].toInt(), a[1].toInt()));
      } else if (s.startsWith(QLatin1String("@Point("))) {
        const QStringList a = splitArgs(s, 6);
        if (a.size() == 2)
          return QVariant(QPoint(a[0].toInt(), a[1].toInt()));
      } else if (s == QLatin1String("@Invalid()")) {
        return QVariant();
      }
    }
    if (s.startsWith(QLatin1String("@@")))
      return QVariant(s.mid(1));
  }
  return QVariant(s);
}

// A list: texts, unless an element is a typed notation ("@" but not "@@").
QVariant valueFromList(const QStringList &texts) {
  QStringList strings = texts;
  for (QString &text : strings) {
    if (!text.startsWith(QLatin1Char('@')))
      continue;
    if (text.size() >= 2 && text.at(1) == QLatin1Char('@')) {
      text.remove(0, 1);
      continue;
    }
    QVariantList values;
    for (const QString &t : texts)
      values << valueFromText(t);
    return values;
  }
  return strings;
}

// Every key of text into values; false where a line reads as no setting (a
// line without "=" that is no comment, a section header without "]").
bool parseIni(const QByteArray &text, bool utf8, QMap<QString, QVariant> &values) {
  bool ok = true;
  QString section; // "" or the section's name and "/"
  int pos = 0, lineStart = 0, lineLen = 0, equalsPos = -1;
  while (nextLine(text, pos, lineStart, lineLen, equalsPos)) {
    const char first = text.at(lineStart);
    if (first == '[') {
      const int close = text.indexOf(']', lineStart);
      QByteArray name;
      if (close == -1 || close >= lineStart + lineLen) {
        ok = false;
        name = text.mid(lineStart + 1, lineLen - 1);
      } else {
        name = text.mid(lineStart + 1, close - lineStart - 1);
      }
      name = name.trimmed();
      if (qstricmp(name.constData(), "general") == 0) {
        section.clear();
      } else {
        section = qstricmp(name.constData(), "%general") == 0
                      ? QString::fromLatin1(name.mid(1))
                      : unescapedKey(name, 0, name.size());
        section += QLatin1Char('/');
      }
      continue;
    }
    if (equalsPos == -1) {
      if (first != ';')
        ok = false;
      continue;
    }
    int keyEnd = equalsPos;
    while (keyEnd > lineStart && (text.at(keyEnd - 1) == ' ' || text.at(keyEnd - 1) == '\t'))
      --keyEnd;
    const ValueTexts value = valueTexts(text, equalsPos + 1, lineStart + lineLen, utf8);
    values.insert(section + unescapedKey(text, lineStart, keyEnd),
                  value.list ? valueFromList(value.texts) : valueFromText(value.texts.first()));
  }
  return ok;
}

QString scratchName() {
  return QDir(QDir::tempPath())
      .filePath(QStringLiteral(".vq-settings-%1.ini")
                    .arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
}

void removeScratch(const QString &path) {
  QFile::remove(path);
  QFile::remove(path + QStringLiteral(".lock"));
}

bool readIni(QIODevice &device, QSettings::SettingsMap &map) {
  const ParsedSettings parsed = parseSettingsText(device.readAll());
  if (!parsed.droppedLines.isEmpty()) {
    const auto *file = qobject_cast<const QFile *>(&device);
    QStringList lines;
    for (int line : parsed.droppedLines)
      lines << QString::number(line);
    qWarning("%s: line %s holds a typed value whose sizes its text cannot hold; it is not read",
             qPrintable(file ? file->fileName() : QStringLiteral("settings")),
             qPrintable(lines.join(QStringLiteral(", "))));
  }
  for (auto it = parsed.values.cbegin(); it != parsed.values.cend(); ++it)
    map.insert(it.key(), it.value());
  // Every key that could be read counts, as with Qt's own reader; the
  // damage is told by parseSettingsFile to those it matters to.
  return true;
}

bool writeIni(QIODevice &device, const QSettings::SettingsMap &map) {
  const QString scratch = scratchName();
  QByteArray bytes;
  bool ok = false;
  {
    QSettings s(scratch, QSettings::IniFormat);
    for (auto it = map.cbegin(); it != map.cend(); ++it)
      s.setValue(it.key(), it.value());
    s.sync();
    ok = s.status() == QSettings::NoError;
  }
  QFile written(scratch);
  ok = ok && written.open(QIODevice::ReadOnly);
  if (ok)
    bytes = written.readAll();
  written.close();
  removeScratch(scratch);
  return ok && device.write(bytes) == bytes.size();
}

} // namespace

ReadableSettingsText readableSettingsText(const QByteArray &fileText) {
  ReadableSettingsText out;
  out.byteOrderMark = fileText.startsWith(kByteOrderMark);
  const QByteArray data = out.byteOrderMark ? fileText.mid(kByteOrderMark.size()) : fileText;
  int pos = 0, lineStart = 0, lineLen = 0, equalsPos = -1;
  int kept = 0; // data before this is in out.text
  int lineNumber = 1, counted = 0;
  while (nextLine(data, pos, lineStart, lineLen, equalsPos)) {
    if (equalsPos < 0 || data.at(lineStart) == '[')
      continue;
    const QStringList texts =
        valueTexts(data, equalsPos + 1, lineStart + lineLen, out.byteOrderMark).texts;
    if (std::all_of(texts.cbegin(), texts.cend(), safeValueText))
      continue;
    lineNumber += data.mid(counted, lineStart - counted).count('\n');
    counted = lineStart;
    out.droppedLines << lineNumber;
    out.text += data.mid(kept, lineStart - kept);
    kept = lineStart + lineLen;
  }
  out.text += data.mid(kept);
  return out;
}

ParsedSettings parseSettingsText(const QByteArray &fileText) {
  ParsedSettings out;
  const ReadableSettingsText readable = readableSettingsText(fileText);
  out.byteOrderMark = readable.byteOrderMark;
  out.droppedLines = readable.droppedLines;
  out.damaged = !parseIni(readable.text, readable.byteOrderMark, out.values) ||
                !readable.droppedLines.isEmpty();
  return out;
}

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
  return parseSettingsText(file.readAll());
}

QSettings::Format readableIniFormat() {
  static const QSettings::Format format =
      QSettings::registerFormat(QStringLiteral("ini"), readIni, writeIni);
  return format;
}

} // namespace etc
} // namespace lorb
} // namespace kiv
