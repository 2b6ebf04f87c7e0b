// Every reader of the program's settings files over damaged files: a
// byte-order mark right before the first key, and typed values whose
// claimed sizes their text cannot hold (which Qt's own parser does not
// survive).  Each reader reads every other key, and the next write keeps
// them and drops the damage.

#include "tests/support/settingsfile.h"
#include "tests/support/testmain.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/settings.h"
#include "ted/data/delegates/toneeditorsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
};

VQ_TEST_MAIN(TestDamagedSettings)
#include "tst_damagedsettings.moc"
