// Every reader of the program's settings files over damaged files: a
// byte-order mark right before the first key, and typed values whose
// claimed sizes their text cannot hold (which Qt's own parser does not
// survive).  Each reader reads every other key, and the next write keeps
// them and drops the damage.

#include "tests/support/childrun.h"
#include "tests/support/settingsfile.h"
#include "tests/support/testmain.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/settings.h"
#include "lb/source/etc/settingsfiletext.h"
#include "ted/data/delegates/toneeditorsettings.h"

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QDateTime>
#include <QEasingCurve>
#include <QFile>
#include <QFont>
#include <QKeySequence>
#include <QPointF>
#include <QPolygon>
#include <QRandomGenerator>
#include <QRect>
#include <QRegularExpression>
#include <QSizePolicy>
#include <QTemporaryDir>
#include <QTextLength>
#include <QTimeZone>
#include <QTransform>
#include <QUrl>
#include <QUuid>
#include <QVector3D>

#include <limits>

using kiv::lorb::etc::DetachableTabSettings;
using kiv::lorb::etc::Settings;
using kiv::ted::data::ToneEditorSettings;
using Values = QMap<QString, QVariant>;

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Keys of a file that tell its damage: the typed value's key, or a key
// whose name took the byte-order mark in.
QStringList damageKeys(const Values &values) {
  QStringList keys;
  for (const QString &key : values.keys())
    if (key.contains(QLatin1String("junk")) || key.at(0).unicode() > 127 || !key.at(0).isLetter())
      keys << key;
  return keys;
}

// The text Qt's INI writer gives the values (after the "[General]" line).
QByteArray writtenByQt(const QString &folder, const QVariantMap &values) {
  static int number = 0;
  const QString path = QDir(folder).filePath(QStringLiteral("qt-written-%1.ini").arg(++number));
  {
    QSettings s(path, QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      s.setValue(it.key(), it.value());
  }
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of a value as Qt's INI writer writes it.
QByteArray valueText(const QString &folder, const QVariant &value) {
  const QByteArray text = writtenByQt(folder, {{QStringLiteral("k"), value}});
  const int from = text.indexOf("\nk=") + 3;
  return text.mid(from, text.indexOf('\n', from) - from);
}

// Values of types Qt writes as typed values besides the ones the reader
// knew first: fixed in size, or lists whose counts it checks.
QList<QPair<const char *, QVariant>> otherTypedValues() {
  return {{"QColor", QColor(10, 20, 30, 40)},
          {"QColor by hue", QColor::fromHsv(10, 20, 30)},
          {"QByteArrayList", QVariant::fromValue(QByteArrayList{"a", "b,c", ""})},
          {"QUuid", QUuid(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"))},
          {"QPolygon", QPolygon(QVector<QPoint>{{1, 2}, {3, 4}})},
          {"QPolygonF", QPolygonF(QVector<QPointF>{{1.5, 2}})},
          {"QKeySequence", QKeySequence(QStringLiteral("Ctrl+A, B"))},
          {"QTransform", QTransform(1, 2, 3, 4, 5, 6, 7, 8, 9)},
          {"QVector3D", QVector3D(1, 2, 3)},
          {"QRegularExpression", QRegularExpression(QStringLiteral("a(b|c)"))},
          {"QEasingCurve", QEasingCurve(QEasingCurve::InQuad)},
          {"QTextLength", QVariant::fromValue(QTextLength(QTextLength::FixedLength, 3))},
          {"QSizePolicy",
           QVariant::fromValue(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed))},
          {"QFont", QFont(QStringLiteral("Sans"), 10)},
          {"list of colors", QVariantList{QColor(Qt::red), QColor(Qt::blue)}}};
}

// Whether a value read holds a brush (a type whose typed value the reader
// leaves out: it cannot follow every brush's data), itself or in a list.
bool holdsBrush(const QVariant &v) {
  if (v.userType() == QMetaType::QBrush)
    return true;
  if (v.userType() == QMetaType::QVariantList)
    for (const QVariant &e : v.toList())
      if (holdsBrush(e))
        return true;
  return false;
}

// Whether a value read is a list (of texts or of values) and empty: Qt's
// writer writes it as no value, so the reader leaves it out.
bool emptyList(const QVariant &v) {
  return (v.userType() == QMetaType::QVariantList || v.userType() == QMetaType::QStringList) &&
         v.toList().isEmpty();
}

// Whether a key as Qt's parser names it is reached by Qt's lookups: a name
// with an empty part ("k/", "/k", "a//b") is not, and the reader leaves it
// out.
bool reachable(const QString &key) {
  return !key.isEmpty() && !key.split(QLatin1Char('/')).contains(QString());
}

// Equal, or (a value holding a number that is not a number equals nothing)
// serialised alike.
bool same(const QVariant &a, const QVariant &b) {
  return a == b || vqtest::serialised(a) == vqtest::serialised(b);
}

// The file's settings as a parser that has never seen the text reads it.
Values readByQt(const QString &path, const QByteArray &text, bool utf8, bool *formatError) {
  writeBytes(path, text);
  QSettings s(path, QSettings::IniFormat);
  if (utf8)
    s.setIniCodec("UTF-8");
  Values values;
  for (const QString &key : s.allKeys())
    values.insert(key, key.count(QLatin1Char('/')) == key.size() ? QVariant() : s.value(key));
  *formatError = s.status() == QSettings::FormatError;
  return values;
}

// Reading without memory files, or without a temporary folder that can
// hold files, or both, while it lives.  The temporary folder is one of the
// test's own (in folder), so that the files other programs make in the
// machine's temporary folder meanwhile do not count.
struct NoRoomToRead {
  NoRoomToRead(const QString &folder, bool memory, bool scratch) : old(qgetenv("TMPDIR")) {
    kiv::lorb::etc::setMemoryFilesUsed(memory);
    if (scratch) {
      const QString own = QDir(folder).filePath(QStringLiteral("tmp"));
      QDir().mkpath(own);
      qputenv("TMPDIR", QFile::encodeName(own));
    } else {
      const QString blocker = QDir(folder).filePath(QStringLiteral("blocker"));
      writeBytes(blocker, "a file, so no folder can be made under it");
      qputenv("TMPDIR", QFile::encodeName(blocker + QStringLiteral("/tmp")));
    }
  }
  ~NoRoomToRead() {
    kiv::lorb::etc::setMemoryFilesUsed(true);
    if (old.isNull())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", old);
  }
  const QByteArray old;
};

} // namespace

class TestDamagedSettings : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  int fileNumber = 0;

private slots:
  void initTestCase() { QVERIFY(dir.isValid()); }

  void damagedFileKeepsReadableKeys_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("damaged");
    for (const char *reader : {"application settings", "developer shared file",
                               "developer user file", "checked writer"})
      for (const vqtest::DamagedSettingsShape &shape : vqtest::damagedSettingsShapes()) {
        const QString r = QLatin1String(reader);
        const QByteArray clean =
            r == QLatin1String("application settings")
                ? QByteArray("[General]\nDataDirectory=/data/here\nSdCardDirectory=/card\n"
                             "[DetachableTab]\nmain-Detached=true\n[Midi]\nIn=Port A\n")
            : r == QLatin1String("developer user file")
                ? QByteArray("[General]\nSourceOutputPath=MySource\nMidiInDevice=Port A\n")
                : QByteArray("[General]\nTone_Directory=MyData\nPatch_Directory=PatchData\n");
        QTest::addRow("%s, %s", reader, shape.name.constData()) << r << shape.make(clean);
      }
  }
  void damagedFileKeepsReadableKeys() {
    QFETCH(QString, reader);
    QFETCH(QByteArray, damaged);
    const QString folder = dir.filePath(QString::number(++fileNumber));
    QVERIFY(QDir().mkpath(folder));
    // The file a reader reads (and then writes).
    QString path = QDir(folder).filePath(QStringLiteral("settings.ini"));
    Values expected;

    if (reader == QLatin1String("application settings")) {
      QVERIFY(writeBytes(path, damaged));
      Settings s(path);
      QCOMPARE(s.dataDirectory, QStringLiteral("/data/here"));
      QCOMPARE(s.sdCardDirectory, QStringLiteral("/card"));
      QCOMPARE(s.midiIn, QStringLiteral("Port A"));
      DetachableTabSettings tab;
      s.loadDetachableTabSettings(tab, QStringLiteral("main"));
      QVERIFY(tab.detached);
      QVERIFY2(s.save(), qPrintable(s.writeError()));
      expected = {{"DataDirectory", "/data/here"},
                  {"SdCardDirectory", "/card"},
                  {"DetachableTab/main-Detached", "true"},
                  {"Midi/In", "Port A"}};
    } else if (reader.startsWith(QLatin1String("developer"))) {
      const bool user = reader == QLatin1String("developer user file");
      const QString shared = QDir(folder).filePath(QStringLiteral("velmora-qpn.ini"));
      const QString userFile = QDir(folder).filePath(QStringLiteral("velmora-qpn.user.ini"));
      QVERIFY(writeBytes(shared, user ? QByteArray() : damaged));
      if (user)
        QVERIFY(writeBytes(userFile, damaged));
      path = user ? userFile : shared;
      // Reads both files and writes each that lacks a key.
      ToneEditorSettings settings(shared, true);
      const QStringList keys = user ? QStringList{"SourceOutputPath", "MidiInDevice"}
                                    : QStringList{"Tone_Directory", "Patch_Directory"};
      const QStringList values = user ? QStringList{"MySource", "Port A"}
                                      : QStringList{"MyData", "PatchData"};
      for (int i = 0; i < 2; ++i) {
        QCOMPARE(settings.value(keys[i]).toString(), values[i]);
        expected.insert(keys[i], values[i]);
      }
    } else {
      QVERIFY(writeBytes(path, damaged));
      QString error;
      QVERIFY2(kiv::lorb::etc::writeSettingsChecked(
                   path, [](QSettings &s) { s.setValue(QStringLiteral("Midi/Out"), 3); }, &error),
               qPrintable(error));
      expected = {{"Tone_Directory", "MyData"}, {"Patch_Directory", "PatchData"}, {"Midi/Out", "3"}};
    }

    // The file written: every readable key as it was, no trace of the
    // damage (Qt's parser reads it whole).
    const vqtest::SettingsFile written = vqtest::readSettingsFile(path);
    QCOMPARE(written.status, QSettings::NoError);
    QCOMPARE(damageKeys(written.values), QStringList());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
      QCOMPARE(written.values.value(it.key()).toString(), it.value().toString());
  }

  // The same where the system's zone is one this system does not know:
  // every row runs in a child started with that zone, since Qt's writer
  // may end the process on a date and time it cannot write.
  void damagedFileKeepsReadableKeysInAnUnknownZone() {
    VQ_RUN_IN_CHILD_IN_AN_UNKNOWN_ZONE("damagedFileKeepsReadableKeys");
  }

  // A file without such damage reads through the readable text exactly as
  // Qt's own parser reads it: every key, every value of its kind, and the
  // same verdict on lines that read as no setting.
  void readsWhatQtReads_data() {
    QTest::addColumn<QByteArray>("text");
    const QString path = dir.filePath(QStringLiteral("written-by-qt.ini"));
    {
      QSettings s(path, QSettings::IniFormat);
      QByteArray binary;
      for (int i = 0; i < 256; ++i)
        binary += char(i);
      const QStringList texts = {"a,b",  " lead", "trail ", "@at",         "quote\"", "tab\t",
                                 "line\nbreak", "\xC3\xA4\xE2\x82\xAC", "semi;colon", "back\\slash",
                                 "=eq", ""};
      for (int i = 0; i < texts.size(); ++i)
        s.setValue(QStringLiteral("text%1").arg(i), QString::fromUtf8(texts[i].toUtf8()));
      s.setValue("int", -42);
      s.setValue("double", 1.5);
      s.setValue("bool", true);
      s.setValue("list", QStringList{"a", "b c", ""});
      s.setValue("one", QStringList{"only"});
      s.setValue("variants", QVariantList{1, "x", QUrl::fromLocalFile("/a b/(2).wav")});
      s.setValue("url", QUrl::fromLocalFile("/take (2)/mono.wav"));
      s.setValue("rect", QRect(-1, 2, 300, 400));
      s.setValue("size", QSize(3, 4));
      s.setValue("point", QPoint(-5, 6));
      s.setValue("bytes", binary);
      s.setValue("when", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC));
      s.setValue("map", QVariantMap{{"k", QVariantList{1, 2}}, {"m", QVariantMap{{"z", "y"}}}});
      s.setValue("key with space", 1);
      s.setValue(QString::fromUtf8("\xC3\xBC" "mlaut"), 2);
      s.setValue("Group/Sub/key", 3);
      s.setValue("General/x", 4);
      s.setValue("Midi/In", "Port A");
    }
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QTest::newRow("values Qt writes") << written.readAll();
    QTest::newRow("comments, blanks and spaces")
        << QByteArray("; note\n\n[S]\nk = v ; trailing note\nq=\"quoted, value\" \n  r  =  x  \n");
    QTest::newRow("escaped line break") << QByteArray("k=a\\\nb\nn=1\n");
    QTest::newRow("CR LF line ends") << QByteArray("a=1\r\n[G]\r\nb=2\r\n");
    QTest::newRow("hex and octal escapes") << QByteArray("k=\\x41\\102\\x263a\\x\\q\nn=\\0\n");
    QTest::newRow("@@, @Invalid and unknown notations")
        << QByteArray("k=@@x\nn=@Invalid()\nu=@Other(1)\nr=@Rect(1 2)\nl=@@a, b\nm=@Size(1 2), c\n");
    QTest::newRow("quoted list elements") << QByteArray("k=\"a,b\", c ,\"\" , d\n");
    QTest::newRow("escaped key names") << QByteArray("a%20b=1\nc%U00e4d=2\ne\\f=3\ng%zz=4\n[%General]\nh=5\n");
    QTest::newRow("same key twice") << QByteArray("k=1\n[S]\nk=2\n[General]\nk=3\n[S]\nk=4\n");
    QTest::newRow("section header without ]") << QByteArray("a=1\n[abc\nk=1\n");
    QTest::newRow("a line without =") << QByteArray("a=1\nnothing here\nb=2\n");
    QVariantMap typed;
    for (const auto &v : otherTypedValues())
      typed.insert(QString::fromLatin1(v.first), v.second);
    typed.insert("local", QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
    typed.insert("offset", QDateTime(QDate(2021, 3, 4), QTime(5, 6), Qt::OffsetFromUTC, 3600));
    typed.insert("zone", QDateTime(QDate(2021, 3, 4), QTime(5, 6), QTimeZone(3600)));
    QTest::newRow("typed values of the other types Qt writes") << writtenByQt(dir.path(), typed);
    QTest::newRow("[General] and other sections")
        << QByteArray("[General]\na=1\n[Other]\nb=2\n[general]\nc=3\n[Other]\nd=4\n");
    QTest::newRow("a key before any section") << QByteArray("top=1\n[S]\nk=2\n");
    QTest::newRow("keys with spaces, /, %-escapes and non-ASCII letters")
        << QByteArray("key with space=1\na/b=2\nc%2Fd=3\ne%U00fcf=4\n\xC3\xBC=5\n\xFC=6\nk%-1=7\n"
                      "%=8\n%U=9\n");
    QTest::newRow("a key reachable through two section spellings")
        << QByteArray("[a/b]\nc=2\n[a]\nb/c=1\n");
    QTest::newRow("a NUL inside a section name") << QByteArray("[a\0b]\nk=1\n", 11);
    QTest::newRow("quoted values with commas and semicolons")
        << QByteArray("k=\"a, b; c\"\nl=\"x;y\", \"z,w\"\nm=\"a\nb\"\nn= \" x \" \n");
    QTest::newRow("the backslash escapes")
        << QByteArray("k=\\a\\b\\f\\n\\r\\t\\v\\\"\\?\\'\\\\\nx=\\x10041\\1234567\\x4g\n");
    QTest::newRow("a value ending in a backslash") << QByteArray("k=abc\\\nn=1\nm=x\\\r\ny=2\n");
    QTest::newRow("a value ending in a backslash at the end of the file")
        << QByteArray("a=1\nk=abc\\");
    QTest::newRow("@ByteArray") << QByteArray("b=@ByteArray(\\0\\x1\\xff)\nc=@ByteArray()\nd=@ByteArray(a)b)\n");
    QTest::newRow("@Rect, @Size and @Point")
        << QByteArray("r=@Rect(1 2 3 4)\ns=@Size(5 6)\np=@Point(-7 8)\nq=@Size(1)2)\nt=@Rect(1  2 3 4)\n");
    QTest::newRow("string lists") << QByteArray("l=a, b, c\nm=\"a\", \"b\"\nn=a,\no=,\np=@@a,@@b\n");
    QTest::newRow("empty values") << QByteArray("e=\nf=\"\"\ng= \nh=\t\n");
    QTest::newRow("CR LF in quotes and after a backslash")
        << QByteArray("k=\"a\r\nb\"\r\nl=a\\\r\nb\r\n[S]\r\nm=1");
    QTest::newRow("UTF-8 and Latin-1 bytes") << QByteArray("u=\xC3\xA4\xE2\x82\xAC\nl=\xE4\xF6\nb=\xC3\n");
    QTest::newRow("comment lines")
        << QByteArray("; c1\n;c2=x\n  ; c3\nk=1 ; c\n[S] ; c\nl=\"a;b\" ; c \"\nm=2\n");
    QTest::newRow("repeated keys and sections")
        << QByteArray("[S]\na=1\n[T]\nb=1\n[S]\na=2\nc=3\n[T]\nb=@Size(1 2)\n");
    // (A list cut short reads as an empty list, which Qt's writer cannot
    // write back: it is among the damaged typed values.)
    QTest::newRow("a short but harmless typed value")
        << QByteArray("s=@Variant(\\0\\0\\0\\n\\xff\\xff\\xff\\xfe)\n"
                      "u=@Variant(\\0\\0\\0\\x11\\xff\\xff\\xff\\xfe)\n"
                      "m=@Variant(\\0\\0\\0\\b\\xff\\xff\\xff\\xff)\n");
    QTest::newRow("typed values in a list, empty ones among them")
        << QByteArray("a=@Variant(\\0\\0\\0\\t\\0\\0\\0\\0), x\n"
                      "b=@Variant(\\0\\0\\0\\v\\0\\0\\0\\0),\n"
                      "c=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\t\\0\\0\\0\\0)\n"
                      "d=@Variant(\\0\\0\\0\\b\\0\\0\\0\\0)\n");
    QTest::newRow("spellings Qt reads as names its lookups reach")
        << QByteArray("[ a ]\nk=1\n%u+2fk=2\n%u002fk=3\n%U+2F=4\nk%3D=5\n\"b=c\"=6\n\fl=7\n"
                      "%U-02Fk=8\n[\xA0]\nk=9\n[\f a \v]\nm=10\n");
    QTest::newRow("keys whose names Qt's lookups reach")
        << QByteArray("[a%2Fb]\nc=1\n[ General ]\nd=2\n[%General]\ne=3\n[x]\n%2=4\n%U00=5\n");
  }
  void readsWhatQtReads() {
    QFETCH(QByteArray, text);
    const QString qtPath = dir.filePath(QStringLiteral("qt%1.ini").arg(++fileNumber));
    const QString ourPath = dir.filePath(QStringLiteral("ours%1.ini").arg(fileNumber));
    QVERIFY(writeBytes(qtPath, text));
    QVERIFY(writeBytes(ourPath, text));
    const QSettings qt(qtPath, QSettings::IniFormat);
    const QSettings ours(ourPath, kiv::lorb::etc::readableIniFormat());
    QCOMPARE(ours.allKeys(), qt.allKeys());
    for (const QString &key : qt.allKeys())
      QCOMPARE(ours.value(key), qt.value(key));
    QCOMPARE(kiv::lorb::etc::parseSettingsText(text).damaged,
             qt.status() == QSettings::FormatError);
  }

  // Random texts from the shapes users' files hold: what the reader reads is
  // what Qt's parser reads, less every line holding a typed value the reader
  // leaves out (a brush stands for them here: the reader does not walk one,
  // and Qt reads a plain one harmlessly), a value that is an empty list, or a
  // key Qt's lookups do not reach.  So each typed value Qt deserialises was
  // found and judged.  A file with a byte-order mark reads as Qt reads the
  // text after it in UTF-8.
  void randomTextsReadAsQtReadsThem() {
    const QByteArray brush = valueText(dir.path(), QBrush(Qt::red)).mid(1);
    const QByteArray number = valueText(dir.path(), QVariantList{7}).mid(1);
    QVERIFY(brush.startsWith("Variant(") && number.startsWith("Variant("));
    QRandomGenerator random(63);
    const auto pick = [&random](const QList<QByteArray> &pieces) {
      return pieces.at(random.bounded(pieces.size()));
    };
    // A typed value's "@" and bytes, escaped in one of the ways a hand may.
    const auto typed = [&](const QByteArray &rest) {
      return pick({"@", "@", "\\x40", "\\100", "\\x0040", "@@"}) + rest;
    };
    const QList<QByteArray> words = {"a", "b c", "\xC3\xA4", "\xE4", "x=y", "@Size(1 2)", "@Invalid()",
                                     "@ByteArray(q)", "@String(s)", "@@v", "@Other(1)", "%41", "k%-1"};
    const QList<QByteArray> marks = {",", ", ", " , ", "\"", "\";", ";", "=", " ", "\t", "\\",
                                     "\\\n", "\\\r\n", "\\\"", "\\,", "\\x2c", "\\0",
                                     "\\n", "\n", "\r\n", "\r", "[", "]", "/", "\\x4", "\\7"};
    int dropped = 0;
    for (int round = 0; round < 3000; ++round) {
      QByteArray text;
      const int lines = 1 + random.bounded(6);
      for (int l = 0; l < lines; ++l) {
        switch (random.bounded(8)) {
        case 0: text += pick({"[General]", "[S]", "[a/b]", "[%General]", "[S", " [T] ; c"}); break;
        case 1: text += pick({"; note", ";k=@", "  ;", ""}); break;
        default: {
          text += pick({"k", "key", "a/b", "k k", "\xC3\xBC", "k%2F", "\"q\"", "k\\"}) + pick({"=", " = ", "=="});
          const int parts = 1 + random.bounded(5);
          for (int p = 0; p < parts; ++p) {
            switch (random.bounded(4)) {
            case 0: text += typed(random.bounded(2) ? brush : number); break;
            case 1: text += pick(marks); break;
            default: text += pick(words); break;
            }
          }
        }
        }
        text += pick({"\n", "\n", "\r\n", "\r", " \n", "\\\n", ""});
      }
      const bool mark = random.bounded(4) == 0;
      const kiv::lorb::etc::ParsedSettings ours =
          kiv::lorb::etc::parseSettingsText(mark ? "\xEF\xBB\xBF" + text : text);
      bool formatError = false;
      const QString path = dir.filePath(QStringLiteral("random-%1.ini").arg(round));
      const Values qt = readByQt(path, text, mark, &formatError);
      QFile::remove(path);
      const QByteArray shown = text.toPercentEncoding(" =;,\"[]/@()\\");
      QVERIFY2(!ours.unread, shown.constData());
      for (auto it = ours.values.cbegin(); it != ours.values.cend(); ++it) {
        QVERIFY2(!holdsBrush(it.value()) && !emptyList(it.value()), shown.constData());
        QVERIFY2(reachable(it.key()) && qt.contains(it.key()), shown.constData());
      }
      for (auto it = qt.cbegin(); it != qt.cend(); ++it)
        if (!holdsBrush(it.value()) && !emptyList(it.value()) && reachable(it.key()))
          QVERIFY2(ours.values.contains(it.key()) && ours.values.value(it.key()) == it.value(),
                   shown.constData());
      QVERIFY2(ours.damaged == (formatError || !ours.droppedLines.isEmpty()), shown.constData());
      dropped += ours.droppedLines.size();
    }
    QVERIFY(dropped > 100); // the brushes were there to be found
  }

  // Random names of sections and keys, spelt in the ways a hand may: the
  // reader reads every key Qt's lookups reach, with its value, and leaves
  // out each line whose key they do not reach ("/k", "a//b", any key under
  // "[]"), telling why.
  void randomKeyNamesReadAsQtReadsThem() {
    QRandomGenerator random(105);
    const auto pick = [&random](const QList<QByteArray> &pieces) {
      return pieces.at(random.bounded(pieces.size()));
    };
    const auto name = [&](const QList<QByteArray> &pieces) {
      QByteArray out;
      for (int n = random.bounded(4); n > 0; --n)
        out += pick(pieces);
      return out;
    };
    const QList<QByteArray> sectionPieces = {
        "a", "General", "general", " General ", "%General", "%general", "/", "\\", "%2F", "%2f",
        "%U002F", "%U002f", "%u002f", " ", "%20", "%", "%2", "%U00", "x y", "%5C", "%U0047eneral",
        "%U+02F", "%U 02F", "%U0x2F", "\f", "\v", "%u+2f"};
    const QList<QByteArray> keyPieces = {"k", "/", "\\", "%2F", "%2f", "%U002F", " ", "\t", "%20", "%",
                                         "%2", "%U", "%u002f", "a b", "%41", "%%2F", "%5C", "\\\\",
                                         "%U+02F", "%U 02F", "%U0x2F", "%U-02F", "\f", "%u+2f"};
    int unreached = 0;
    for (int round = 0; round < 2000; ++round) {
      QByteArray text;
      for (int l = random.bounded(1, 7); l > 0; --l) {
        if (random.bounded(3) == 0)
          text += '[' + name(sectionPieces) + "]\n";
        else
          text += name(keyPieces) + '=' + QByteArray::number(l) + '\n';
      }
      const kiv::lorb::etc::ParsedSettings ours = kiv::lorb::etc::parseSettingsText(text);
      bool formatError = false;
      const QString path = dir.filePath(QStringLiteral("names-%1.ini").arg(round));
      const Values qt = readByQt(path, text, false, &formatError);
      QFile::remove(path);
      const QByteArray shown = text.toPercentEncoding(" =[]/\\%");
      QVERIFY2(ours.damaged == (formatError || !ours.droppedLines.isEmpty()), shown.constData());
      for (auto it = ours.values.cbegin(); it != ours.values.cend(); ++it)
        QVERIFY2(reachable(it.key()) && qt.contains(it.key()), shown.constData());
      bool anyUnreached = false;
      for (auto it = qt.cbegin(); it != qt.cend(); ++it) {
        if (reachable(it.key()))
          QVERIFY2(ours.values.value(it.key()) == it.value(), shown.constData());
        else
          anyUnreached = true;
      }
      QVERIFY2(ours.droppedLines.isEmpty() == !anyUnreached, shown.constData());
      for (const kiv::lorb::etc::DroppedLine &line : ours.droppedLines)
        QVERIFY2(line.reason == kiv::lorb::etc::DroppedLineReason::UnreachableKey,
                 shown.constData());
      unreached += ours.droppedLines.size();
    }
    QVERIFY(unreached > 500);
  }

  // Qt re-reads a path only when the file's size or time changed, and the
  // paths of the texts handed to it come back: two texts of equal size read
  // one after the other give each its own values, through every way a text
  // goes to the parser.
  void equalSizedTextsReadEachTheirOwn_data() {
    QTest::addColumn<bool>("memoryFiles");
    QTest::newRow("memory files") << true;
    QTest::newRow("scratch files") << false;
  }
  void equalSizedTextsReadEachTheirOwn() {
    QFETCH(bool, memoryFiles);
    kiv::lorb::etc::setMemoryFilesUsed(memoryFiles);
    const QString first = dir.filePath(QStringLiteral("equal-a.ini"));
    const QString second = dir.filePath(QStringLiteral("equal-b.ini"));
    for (int i = 0; i < 100; ++i) {
      const QByteArray text = QByteArray("k=") + QByteArray::number(100 + i) + '\n';
      QCOMPARE(kiv::lorb::etc::parseSettingsText(text).values.value("k").toString(),
               QString::number(100 + i));
      // The file itself (its text needs no change) alternately from two paths.
      const QString path = i % 2 ? second : first;
      QVERIFY(writeBytes(path, text));
      bool readable = false;
      QCOMPARE(kiv::lorb::etc::parseSettingsFile(path, &readable).values.value("k").toString(),
               QString::number(100 + i));
      QVERIFY(readable);
    }
    kiv::lorb::etc::setMemoryFilesUsed(true);
  }

  // A sound typed value of a type the reader knows only as fixed in size, or
  // as a list whose count it checks, is read and kept by the next save.  So
  // is a value holding a float that is not a number, which equals nothing
  // (itself included) but which Qt's writer writes back bit for bit.
  void soundTypedValuesSurviveReadAndSave_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QVariant>("value");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QList<QPair<const char *, QVariant>> values = otherTypedValues();
    values << QPair<const char *, QVariant>("a float that is not a number", nan)
           << QPair<const char *, QVariant>("a point whose x is not a number",
                                            QPointF(double(nan), 1))
           << QPair<const char *, QVariant>("a map holding a float that is not a number",
                                            QVariantMap{{"a", nan}, {"b", 2}});
    for (const char *reader : {"application settings", "developer shared file",
                               "developer user file", "checked writer", "edit state"})
      for (const auto &v : values)
        QTest::addRow("%s, %s", reader, v.first) << QString::fromLatin1(reader) << v.second;
  }
  void soundTypedValuesSurviveReadAndSave() {
    QFETCH(QString, reader);
    QFETCH(QVariant, value);
    const QString folder = dir.filePath(QString::number(++fileNumber));
    QVERIFY(QDir().mkpath(folder));
    const QString shared = QDir(folder).filePath(QStringLiteral("velmora-qpn.ini"));
    const QString path = reader == QLatin1String("developer shared file") ? shared
                         : reader == QLatin1String("developer user file")
                             ? QDir(folder).filePath(QStringLiteral("velmora-qpn.user.ini"))
                             : QDir(folder).filePath(QStringLiteral("settings.ini"));
    QVERIFY(writeBytes(path, writtenByQt(folder, {{"DataDirectory", "/data/here"},
                                                  {"Extra/value", value}})));

    bool readable = false;
    const kiv::lorb::etc::ParsedSettings read = kiv::lorb::etc::parseSettingsFile(path, &readable);
    QVERIFY(readable);
    QVERIFY(!read.damaged);
    QVERIFY(same(read.values.value(QStringLiteral("Extra/value")), value));

    // A key the road writes, when it writes.
    QString writtenKey;
    if (reader.startsWith(QLatin1String("developer"))) {
      if (path != shared)
        QVERIFY(writeBytes(shared, QByteArray()));
      // Reads both files and writes each that lacks a key.
      ToneEditorSettings settings(shared, true);
      writtenKey = path == shared ? QStringLiteral("Tone_Directory")
                                  : QStringLiteral("SourceOutputPath");
    } else if (reader == QLatin1String("application settings")) {
      Settings s(path);
      QCOMPARE(s.dataDirectory, QStringLiteral("/data/here"));
      QVERIFY2(s.save(), qPrintable(s.writeError()));
    } else if (reader == QLatin1String("checked writer")) {
      QString error;
      QVERIFY2(kiv::lorb::etc::writeSettingsChecked(
                   path, [](QSettings &s) { s.setValue(QStringLiteral("Midi/Out"), 3); }, &error),
               qPrintable(error));
    } else {
      // The edit state's road: a settings object of the program's format.
      QSettings state(path, kiv::lorb::etc::readableIniFormat());
      QVERIFY(same(state.value(QStringLiteral("Extra/value")), value));
      QCOMPARE(state.status(), QSettings::NoError);
    }
    const vqtest::SettingsFile written = vqtest::readSettingsFile(path);
    QCOMPARE(written.status, QSettings::NoError);
    QVERIFY(same(written.values.value(QStringLiteral("Extra/value")), value));
    if (!writtenKey.isEmpty())
      QVERIFY2(written.values.contains(writtenKey), qPrintable(writtenKey));
    QCOMPARE(written.values.value(QStringLiteral("DataDirectory")).toString(),
             QStringLiteral("/data/here"));
  }

  // Each line left out is told once by the readers, by its number and why,
  // and the other keys are read.
  void droppedLinesAreTold_data() {
    using Reason = kiv::lorb::etc::DroppedLineReason;
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<QList<int>>("reasons");
    QTest::addColumn<QStringList>("told"); // after "<file>: "
    const auto reasons = [](std::initializer_list<Reason> list) {
      QList<int> out;
      for (Reason r : list)
        out << int(r);
      return out;
    };
    const QString unsafe = QStringLiteral("holds a typed value that Qt's reader cannot read safely");
    const QString unwritable =
        QStringLiteral("holds a value that Qt's settings writer cannot write back as it was read");
    const QString unreachable =
        QStringLiteral("sets a key whose name has an empty part, which no lookup reaches");
    const auto told = [](const QString &lines, const QString &why) {
      return QStringLiteral("line %1 %2; it is not read").arg(lines, why);
    };
    QTest::newRow("a key under a section without a name")
        << QByteArray("a=1\n[]\nk=1\n[General]\nb=2\n") << QList<int>{3}
        << reasons({Reason::UnreachableKey}) << QStringList{told("3", unreachable)};
    QTest::newRow("keys whose names start with a slash, plain and escaped")
        << QByteArray("a=1\n/k=1\n[S]\n%2Fk=1\n[General]\nb=2\n") << QList<int>{2, 4}
        << reasons({Reason::UnreachableKey, Reason::UnreachableKey})
        << QStringList{told("2, 4", unreachable)};
    QTest::newRow("an empty list, a float that is not a number")
        << QByteArray("a=1\nk=@Variant(\\0\\0\\0\\t\\0\\0\\0\\0)\n"
                      "n=@Variant(\\0\\0\\0\\x87\\x7f\\xc0\\0\\0)\nb=2\n")
        << QList<int>{2} << reasons({Reason::UnwritableValue}) << QStringList{told("2", unwritable)};
    // A value alone that reads as null is written back as "false" or "0",
    // which reads back as that text: every save would be refused.
    QTest::newRow("a truth value cut off before its null mark, between two keys")
        << QByteArray("a=1\nk=@DateTime(\\0\\0\\0\\x1)\nb=2\n") << QList<int>{2}
        << reasons({Reason::UnwritableValue}) << QStringList{told("2", unwritable)};
    // Three zero bytes and the closing ")" make the type number of a value
    // holding a value, cut off before its null mark: Qt reads it, and its
    // writer writes it back as a value the next reading leaves out.
    QTest::newRow("a value holding a value, cut off before its null mark")
        << QByteArray("a=1\nk=@DateTime(\\0\\0\\0)\nb=2\n") << QList<int>{2}
        << reasons({Reason::UnsafeValue}) << QStringList{told("2", unsafe)};
    QTest::newRow("a number marked null, and the same in a list, which keeps it")
        << QByteArray("a=1\nk=@DateTime(\\0\\0\\0\\x2\\x1\\0\\0\\0\\x5)\n"
                      "l=@DateTime(\\0\\0\\0\\x2\\x1\\0\\0\\0\\x5), x\nb=2\n")
        << QList<int>{2} << reasons({Reason::UnwritableValue}) << QStringList{told("2", unwritable)};
    // Only a name Qt takes as a zone's id is a zone Qt's writer writes back.
    QTest::newRow("a date and time in an offset-from-UTC zone whose name starts with a NUL")
        << QByteArray("a=1\nk=") +
               vqtest::damagedTypedValue(
                   "a date and time in an offset-from-UTC zone whose name starts with a NUL") + QByteArray("\nb=2\n")
        << QList<int>{2} << reasons({Reason::UnwritableValue}) << QStringList{told("2", unwritable)};
    QTest::newRow("a date-time stream holding the type number 1025")
        << QByteArray("a=1\nk=@DateTime(\\0\\0\\x4\\x1\\0\\0\\0\\0\\x1x)\nb=2\n") << QList<int>{2}
        << reasons({Reason::UnsafeValue}) << QStringList{told("2", unsafe)};
    // Qt's own reading decides which keys no lookup reaches, whatever the
    // spelling: "%U" with a sign, a blank or "0x" before its digits, a
    // section named by white space alone, a header whose backslash takes
    // its line break in.
    QTest::newRow("a key whose name starts with %U+02F")
        << QByteArray("a=1\n%U+02Fk=1\nb=2\n") << QList<int>{2}
        << reasons({Reason::UnreachableKey}) << QStringList{told("2", unreachable)};
    QTest::newRow("a key under a section named by a form feed")
        << QByteArray("a=1\n[\f]\nk=1\n[General]\nb=2\n") << QList<int>{3}
        << reasons({Reason::UnreachableKey}) << QStringList{told("3", unreachable)};
    QTest::newRow("a key under a section header ending in a backslash")
        << QByteArray("a=1\n[x\\\n\nk=1\n[General]\nb=2\n") << QList<int>{4}
        << reasons({Reason::UnreachableKey}) << QStringList{told("4", unreachable)};
    QTest::newRow("the same unreachable key on two lines, spelt two ways")
        << QByteArray("a=1\n%U 02Fk=1\nb=2\n%U0x2Fk=2\n") << QList<int>{2, 4}
        << reasons({Reason::UnreachableKey, Reason::UnreachableKey})
        << QStringList{told("2, 4", unreachable)};
    QTest::newRow("a key without a name") << QByteArray("a=1\n=1\nb=2\n") << QList<int>{2}
        << reasons({Reason::UnreachableKey}) << QStringList{told("2", unreachable)};
    QTest::newRow("one of each")
        << QByteArray("a=1\nk=@Variant(\\0\\0\\0\\t\\x10\\0\\0\\0)\nb=2\n"
                      "l=@Variant(\\0\\0\\0\\v\\0\\0\\0\\0)\n/m=1\n")
        << QList<int>{2, 4, 5}
        << reasons({Reason::UnsafeValue, Reason::UnwritableValue, Reason::UnreachableKey})
        << QStringList{told("2", unsafe), told("4", unwritable), told("5", unreachable)};
  }
  void droppedLinesAreTold() {
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, lines);
    QFETCH(QList<int>, reasons);
    QFETCH(QStringList, told);
    const kiv::lorb::etc::ParsedSettings parsed = kiv::lorb::etc::parseSettingsText(text);
    QVERIFY(parsed.damaged);
    QList<int> numbers;
    QList<int> why;
    for (const kiv::lorb::etc::DroppedLine &line : parsed.droppedLines) {
      numbers << line.number;
      why << int(line.reason);
    }
    QCOMPARE(numbers, lines);
    QCOMPARE(why, reasons);

    const QString path = dir.filePath(QStringLiteral("told%1.ini").arg(++fileNumber));
    QVERIFY(writeBytes(path, text));
    for (const QString &message : told)
      QTest::ignoreMessage(QtWarningMsg, qPrintable(path + QStringLiteral(": ") + message));
    const QSettings s(path, kiv::lorb::etc::readableIniFormat());
    QCOMPARE(s.value(QStringLiteral("a")).toString(), QStringLiteral("1"));
    QCOMPARE(s.value(QStringLiteral("b")).toString(), QStringLiteral("2"));
    QCOMPARE(s.status(), QSettings::NoError);
  }

  // Without memory files and scratch files the file itself is read as it
  // is, but no other text can be handed to the parser to find the line of
  // a key no lookup reaches: that key is still left out, and told by its
  // name; the save goes through.
  void unreachedKeyWithoutRoomIsToldByName() {
    const QString folder = dir.filePath(QString::number(++fileNumber));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("settings.ini"));
    QVERIFY(writeBytes(path, "[General]\nDataDirectory=/data/here\n%U+02Fk=1\n[Midi]\nIn=A\n"));
    {
      NoRoomToRead noRoom(folder, false, false);
      bool readable = false;
      const kiv::lorb::etc::ParsedSettings read = kiv::lorb::etc::parseSettingsFile(path, &readable);
      QVERIFY(readable);
      QVERIFY(read.damaged);
      QCOMPARE(read.values.keys(), (QStringList{"DataDirectory", "Midi/In"}));
      QCOMPARE(read.droppedLines.size(), 1);
      QCOMPARE(read.droppedLines.first().number, 0);
      QCOMPARE(read.droppedLines.first().key, QStringLiteral("/k"));
      QTest::ignoreMessage(QtWarningMsg,
                           qPrintable(path + QStringLiteral(": the key \"/k\" has a name with an "
                                                            "empty part, which no lookup reaches; it "
                                                            "is not read")));
      Settings s(path);
      QCOMPARE(s.dataDirectory, QStringLiteral("/data/here"));
      QVERIFY2(s.save(), qPrintable(s.writeError()));
    }
    const vqtest::SettingsFile written = vqtest::readSettingsFile(path);
    QCOMPARE(written.status, QSettings::NoError);
    // Qt's writer would write "/k" as "k".
    QVERIFY(!written.values.contains(QStringLiteral("k")));
    QCOMPARE(written.values.value(QStringLiteral("Midi/In")).toString(), QStringLiteral("A"));
  }

  // Memory files need no folder.  Without them the text goes through a
  // scratch file in the temporary folder, or a file that needs no change is
  // read as it is.  Only a file whose text must be changed
  // first cannot be read then: it is not read as empty, and no save replaces
  // its keys with defaults; the save says why.
  void readsWithoutMemoryFiles_data() {
    QTest::addColumn<bool>("memory");
    QTest::addColumn<bool>("scratch");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("memory files, no scratch files, damaged file") << true << false << true;
    QTest::newRow("scratch files, sound file") << false << true << false;
    QTest::newRow("scratch files, damaged file") << false << true << true;
    QTest::newRow("no scratch files, sound file") << false << false << false;
    QTest::newRow("no scratch files, damaged file") << false << false << true;
  }
  void readsWithoutMemoryFiles() {
    QFETCH(bool, memory);
    QFETCH(bool, scratch);
    QFETCH(bool, damaged);
    const QString folder = dir.filePath(QString::number(++fileNumber));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("settings.ini"));
    const QByteArray sound("[General]\nDataDirectory=/data/here\n[Midi]\nIn=Port A\n");
    const QByteArray text =
        damaged ? vqtest::damagedSettingsShapes().at(2).make(sound) : sound;
    QVERIFY(writeBytes(path, text));

    NoRoomToRead noRoom(folder, memory, scratch);
    const QString temp = QDir::tempPath();
    if (scratch)
      QCOMPARE(temp, QDir(folder).filePath(QStringLiteral("tmp")));
    const QStringList tempBefore = QDir(temp).entryList(QDir::Files | QDir::Hidden);
    bool readable = false;
    const kiv::lorb::etc::ParsedSettings read = kiv::lorb::etc::parseSettingsFile(path, &readable);
    const bool unreadable = damaged && !memory && !scratch;
    QCOMPARE(readable, !unreadable);
    QCOMPARE(read.unread, unreadable);
    if (unreadable) {
      QVERIFY(read.values.isEmpty());
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
          QStringLiteral("line 2 holds a typed value that Qt's reader cannot read safely")));
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
          "settings\\.ini cannot be read: neither a memory file nor a scratch file could hold its "
          "text \\(there is no temporary folder\\)")));
    } else {
      QCOMPARE(read.values.value(QStringLiteral("DataDirectory")).toString(),
               QStringLiteral("/data/here"));
      QCOMPARE(read.values.value(QStringLiteral("Midi/In")).toString(), QStringLiteral("Port A"));
      if (damaged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
            QStringLiteral("line 2 holds a typed value that Qt's reader cannot read safely")));
    }

    Settings s(path);
    if (!unreadable) {
      QCOMPARE(s.dataDirectory, QStringLiteral("/data/here"));
      QCOMPARE(s.midiIn, QStringLiteral("Port A"));
      QVERIFY2(s.save(), qPrintable(s.writeError()));
      QCOMPARE(vqtest::readSettingsFile(path).values.value(QStringLiteral("Midi/In")).toString(),
               QStringLiteral("Port A"));
    } else {
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
          QStringLiteral("cannot be read: neither a memory file nor a scratch file")));
      QVERIFY(!s.save());
      QCOMPARE(s.writeError(), QStringLiteral("%1 cannot be read: neither a memory file nor a "
                                              "scratch file could hold its text (there is no "
                                              "temporary folder)")
                                   .arg(path));
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QCOMPARE(f.readAll(), text); // kept as it was
    }
    // No scratch file is left behind.
    QCOMPARE(QDir(temp).entryList(QDir::Files | QDir::Hidden), tempBefore);
  }
};

VQ_TEST_MAIN(TestDamagedSettings)
#include "tst_damagedsettings.moc"
