#pragma once
// An INI settings file as a parser that has never seen it reads it.  Qt
// shares one parsed copy of a file among the settings objects of a process
// and may answer from it without reading the file again, so the file is
// copied to a name of its own first.

#include <QDataStream>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>

#include <functional>

namespace vqtest {

struct SettingsFile {
  bool read = false; // the file could be copied
  QSettings::Status status = QSettings::AccessError;
  QMap<QString, QVariant> values;
};

// Qt's serialised form of a value: a value holding a number that is not a
// number equals nothing, itself included, but serialises as it did.
inline QByteArray serialised(const QVariant &value) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << value;
  return bytes;
}

inline SettingsFile readSettingsFile(const QString &path) {
  SettingsFile file;
  QTemporaryDir dir;
  const QString copy = dir.filePath(QStringLiteral("copy.ini"));
  file.read = dir.isValid() && QFile::copy(path, copy);
  if (!file.read)
    return file;
  const QSettings s(copy, QSettings::IniFormat);
  for (const QString &key : s.allKeys())
    file.values.insert(key, s.value(key));
  file.status = s.status(); // known once every section was parsed
  return file;
}

// A fixed run of random bytes for a seed: no compression makes it smaller,
// and as a settings file it is binary junk.
inline QByteArray noise(int count, quint32 seed = 7) {
  QByteArray out(count, '\0');
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    out[i] = char(seed >> 16);
  }
  return out;
}


// Damaged shapes of a settings file that starts with "[General]" and a
// line break: each makes the text of such a file into the damaged one.
// Every key of the clean file stays readable in each of them; the lines
// they add hold nothing that may be read.
struct DamagedSettingsShape {
  QByteArray name;
  std::function<QByteArray(const QByteArray &clean)> make;
};

namespace detail {
inline QByteArray withLine(const QByteArray &clean, const QByteArray &line) {
  const QByteArray head("[General]\n");
  return head + line + '\n' + clean.mid(head.size());
}
inline QByteArray nestedLists(int depth) {
  QByteArray value("junk=@Variant(");
  for (int i = 0; i < depth; ++i)
    value += "\\0\\0\\0\\t\\0\\0\\0\\x1"; // a list of one entry, the next list
  return value + "\\0\\0\\0\\x2\\0\\0\\0\\0)";
}
} // namespace detail

// Typed values (as a settings file's text holds them) that Qt's parser
// reads without a fault of its text but does not survive, or reads into
// a value its writer cannot write back.
struct DamagedTypedValue {
  const char *name;
  const char *text;
};

inline const QVector<DamagedTypedValue> &damagedTypedValues() {
  static const QVector<DamagedTypedValue> values = {
      {"a map whose key's text has an odd length, then a text list claiming 268,435,455 entries",
       "@Variant(\\0\\0\\0\\b\\0\\0\\0\\x1\\0\\0\\0\\t\\0\\0\\0\\v\\xf\\xff\\xff\\xff)"},
      {"a key sequence claiming 6 keys, then a text list claiming 268,435,455 entries",
       "@Variant(\\0\\0\\0\\t\\0\\0\\0\\x2\\0\\0\\0L\\0\\0\\0\\x6\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0"
       "\\0\\0\\0\\0\\0\\0\\0\\v\\xf\\xff\\xff\\xff)"},
      {"a region claiming 268,435,455 points",
       "@Variant(\\0\\0\\0H\\0\\0\\0\\b\\0\\0\\0\\x3\\xf\\xff\\xff\\xff)"},
      {"a region claiming 2,147,483,647 rectangles",
       "@Variant(\\0\\0\\0H\\0\\0\\0\\b\\0\\0\\0\\n\\x7f\\xff\\xff\\xff)"},
      {"a date and time in a zone this system does not know",
       "@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\x3\\0\\0\\0\\x2\\0x)"},
      {"a date and time of a kind of zone Qt does not know",
       "@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\a)"},
      {"a type number past the signed range", "@Variant(\\x80\\0\\0\\0)"},
      // Qt's writer writes an empty list as no value at all; a list the
      // reader stops in reads as empty.
      {"an empty list", "@Variant(\\0\\0\\0\\t\\0\\0\\0\\0)"},
      {"an empty text list", "@Variant(\\0\\0\\0\\v\\0\\0\\0\\0)"},
      {"a list of two numbers cut after the first",
       "@Variant(\\0\\0\\0\\t\\0\\0\\0\\x2\\0\\0\\0\\x2\\0\\0\\0\\x1)"},
      // Qt reads a type's name only after the number 1024; it takes 1025
      // as a type registered in the process.
      {"a date-time stream holding the type number 1025",
       "@DateTime(\\0\\0\\x4\\x1\\0\\0\\0\\0\\x1x)"},
      // Read in the system's zone; Qt's writer ends the process on it when
      // that zone is unknown.
      {"a date and time in an offset-from-UTC zone without a name",
       "@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x86\\x8e\\x1\\x18&\\xc0\\x3\\0\\0\\0\\x1a"
       "\\0O\\0\\x66\\0\\x66\\0s\\0\\x65\\0t\\0\\x46\\0r\\0o\\0m\\0U\\0t\\0\\x63\\0\\0\\0\\0"
       "\\0\\0\\xe\\x10\\0\\0\\0\\b\\0N\\0\\x61\\0m\\0\\x65\\0\\0\\0\\b\\0\\x41\\0\\x62\\0\\x62\\0r"
       "\\0\\0\\0\\0\\xff\\xff\\xff\\xff)"},
      // Qt's writer cuts the zone's own name at the NUL and writes it as
      // none, which reads as the system's zone; where that zone is unknown
      // the writer ends the process.
      {"a date and time in an offset-from-UTC zone whose name starts with a NUL",
       "@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x86\\x8e\\x1\\x18&\\xc0\\x3\\0\\0\\0\\x1a"
       "\\0O\\0\\x66\\0\\x66\\0s\\0\\x65\\0t\\0\\x46\\0r\\0o\\0m\\0U\\0t\\0\\x63\\0\\0\\0\\n"
       "\\0\\0\\0N\\0\\x61\\0m\\0\\x65\\0\\0\\xe\\x10\\0\\0\\0\\b\\0N\\0\\x61\\0m\\0\\x65"
       "\\0\\0\\0\\b\\0\\x41\\0\\x62\\0\\x62\\0r\\0\\0\\0\\0\\xff\\xff\\xff\\xff)"},
      // A value alone that reads as null: Qt's writer writes a null truth
      // value or number as the text of false or 0, which reads back as
      // that text, not as the null value.
      {"a truth value cut off before its null mark", "@DateTime(\\0\\0\\0\\x1)"},
      {"a truth value marked null", "@DateTime(\\0\\0\\0\\x1\\x1\\x1)"},
      {"a whole number marked null", "@DateTime(\\0\\0\\0\\x2\\x1\\0\\0\\0\\x5)"},
      // The ")" closing three zero bytes completes the number of a value
      // that holds a value, cut off before its null mark: Qt reads it, and
      // its writer writes it back in a form the next reading leaves out.
      {"a value holding a value, cut off before its null mark", "@DateTime(\\0\\0\\0)"},
  };
  return values;
}

// The text of the typed value of that name above (empty: none).
inline QByteArray damagedTypedValue(const char *name) {
  for (const DamagedTypedValue &v : damagedTypedValues())
    if (qstrcmp(v.name, name) == 0)
      return v.text;
  return QByteArray();
}

// Lines of a settings file that a reader leaves out, each setting the key
// "junk" in the "[General]" section (and leaving that section open): the
// key set to each typed value above, and the key under names with an empty
// part, which no lookup of Qt reaches and Qt's writer writes under another
// name.
struct DamagedLine {
  QByteArray name;
  QByteArray line;
};

inline const QVector<DamagedLine> &damagedLines() {
  static const QVector<DamagedLine> lines = [] {
    QVector<DamagedLine> out;
    for (const DamagedTypedValue &v : damagedTypedValues())
      out.append(DamagedLine{v.name, QByteArray("junk=") + v.text});
    out.append(DamagedLine{"a key under a section without a name", "[]\njunk=1\n[General]"});
    out.append(DamagedLine{"a key whose name starts with a slash", "/junk=1"});
    out.append(DamagedLine{"a key whose name ends in an escaped slash", "junk%2F=1"});
    // Qt reads the hexadecimal digits after "%U" as a number, so a sign, a
    // blank or "0x" among them still spell a slash; lowercase "%u" spells
    // nothing (a plain key, read as such).
    out.append(DamagedLine{"a key whose name starts with %U002F", "%U002Fjunk=1"});
    out.append(DamagedLine{"a key whose name starts with %U+02F", "%U+02Fjunk=1"});
    out.append(DamagedLine{"a key whose name starts with %U and a blank", "%U 02Fjunk=1"});
    out.append(DamagedLine{"a key whose name starts with %U0x2F", "%U0x2Fjunk=1"});
    out.append(DamagedLine{"a key whose name starts with %U+02F and holds an escaped =",
                           "%U+02Fjunk%3Dx=1"});
    out.append(DamagedLine{"a key whose name starts with a backslash escape", "\\x2fjunk=1"});
    out.append(DamagedLine{"a key whose name ends in a backslash", "junk\\ =1"});
    // Qt trims every white-space character around a section's name.
    out.append(DamagedLine{"a key under a section named by a form feed", "[\f]\njunk=1\n[General]"});
    out.append(DamagedLine{"a key under a section named by a vertical tab",
                           "[\v]\njunk=1\n[General]"});
    out.append(DamagedLine{"a key under a section named by a carriage return",
                           "[\r]\njunk=1\n[General]"});
    out.append(DamagedLine{"a key under a section whose name is %U+02F",
                           "[%U+02F]\njunk=1\n[General]"});
    // The backslash at the header's end takes its line break in: the name
    // ends in a slash.
    out.append(DamagedLine{"a key under a section header ending in a backslash",
                           "[a\\\n\njunk=1\n[General]"});
    out.append(DamagedLine{"a key under a section whose name ends in a backslash",
                           "[a\\]\njunk=1\n[General]"});
    return out;
  }();
  return lines;
}

inline const QVector<DamagedSettingsShape> &damagedSettingsShapes() {
  static const QVector<DamagedSettingsShape> shapes = {
      {"byte-order mark before the first key",
       [](const QByteArray &clean) {
         return QByteArray("\xEF\xBB\xBF") + clean.mid(int(qstrlen("[General]\n")));
       }},
      {"byte-order mark before a section line",
       [](const QByteArray &clean) { return QByteArray("\xEF\xBB\xBF") + clean; }},
      {"a list claiming 268,435,456 entries",
       [](const QByteArray &clean) {
         return detail::withLine(clean, "junk=@Variant(\\0\\0\\0\\t\\x10\\0\\0\\0)");
       }},
      {"a text list claiming 268,435,456 entries",
       [](const QByteArray &clean) {
         return detail::withLine(clean, "junk=@Variant(\\0\\0\\0\\v\\x10\\0\\0\\0)");
       }},
      {"such a list inside a map",
       [](const QByteArray &clean) {
         return detail::withLine(
             clean, "junk=@Variant(\\0\\0\\0\\b\\0\\0\\0\\x1\\0\\0\\0\\0\\0\\0\\0\\t\\x10\\0\\0\\0)");
       }},
      {"such a list as the second element of a list",
       [](const QByteArray &clean) {
         return detail::withLine(clean, "junk=a, @Variant(\\0\\0\\0\\t\\x10\\0\\0\\0)");
       }},
      {"such a list behind an escaped @",
       [](const QByteArray &clean) {
         return detail::withLine(clean, "junk=\\x40Variant(\\0\\0\\0\\t\\x10\\0\\0\\0)");
       }},
      {"such a list as a date and time",
       [](const QByteArray &clean) {
         return detail::withLine(clean, "junk=@DateTime(\\0\\0\\0\\t\\0\\x10\\0\\0\\0)");
       }},
      {"lists nested 100,000 deep",
       [](const QByteArray &clean) { return detail::withLine(clean, detail::nestedLists(100000)); }},
  };
  // And each of the damaged lines above.
  static const QVector<DamagedSettingsShape> all = [] {
    QVector<DamagedSettingsShape> out = shapes;
    for (const DamagedLine &d : damagedLines()) {
      const QByteArray line = d.line;
      out.append({d.name, [line](const QByteArray &clean) { return detail::withLine(clean, line); }});
    }
    return out;
  }();
  return all;
}

} // namespace vqtest
