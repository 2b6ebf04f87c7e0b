// Every reader of the program's settings files over damaged files: a
// byte-order mark right before the first key, and typed values whose
// claimed sizes their text cannot hold (which Qt's own parser does not
// survive).  Each reader reads every other key, and the next write keeps
// them and drops the damage.

#include "tests/support/settingsfile.h"
#include "tests/support/testmain.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/settings.h"
#include "lb/source/etc/settingsfiletext.h"
#include "ted/data/delegates/toneeditorsettings.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QUrl>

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
        QTest::addRow("%s, %s", reader, shape.name) << r << shape.make(clean);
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
    QTest::newRow("a short but harmless typed value")
        << QByteArray("s=@Variant(\\0\\0\\0\\n\\xff\\xff\\xff\\xfe)\n"
                      "u=@Variant(\\0\\0\\0\\x11\\xff\\xff\\xff\\xfe)\n"
                      "m=@Variant(\\0\\0\\0\\b\\xff\\xff\\xff\\xff)\n"
                      "l=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x2\\0\\0\\0\\x2\\0\\0\\0\\x1)\n");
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
};

VQ_TEST_MAIN(TestDamagedSettings)
#include "tst_damagedsettings.moc"
