/*
 * Checks the settings layer against real INI files in a temporary folder: defaults when no file
 * exists, the first window rectangle for several screen sizes, saving and loading, limits on
 * loaded numbers, and the list of blocking events. The usual path is raw text or a save into the
 * current test's file, then a new Settings object on the same path, whose constructor loads it. A
 * separate QSettings reads the file where the stored keys matter. A counter gives each test its
 * own path, but the screen area provider is shared and has to be put back.
 */
#include "tests/support/testmain.h"

#include "lb/source/etc/filefunctions.h"
#include "lb/source/etc/phraseconvertsettings.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/guihooks.h"

#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

using kiv::lorb::etc::DetachableTabSettings;
using kiv::lorb::etc::Settings;
using IntSet = QSet<int>;
// Test data columns are kept in QVariant, so QSet<int> must be a known metatype before
// addColumn<IntSet>() and QFETCH can use it.
Q_DECLARE_METATYPE(IntSet)

class TestSettings : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  // Raised by init(), so the first test uses settings1.ini; clamps() raises it once more to get a
  // second file within one row.
  int fileNumber = 0;
  // A fresh file for every test: the settings layer caches files by path.
  QString ini() const { return dir.filePath(QStringLiteral("settings%1.ini").arg(fileNumber)); }

  // Call this before a Settings object is built on the path, because cached content could hide a
  // later write. The QFile closes on return, which flushes the text before anything reads it.
  void writeRaw(const QString &text) {
    QFile f(ini());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
  }

private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    kiv::lorb::gui::installGuiHooks();
  }
  // Qt Test calls this before each test function and again before each data row, so rows do not
  // see one another's files.
  void init() { ++fileNumber; }

  void defaultsWithoutFile() {
    Settings s(ini());
    QCOMPARE(s.dataDirectory,
             QDir(kiv::lorb::etc::documentsFolderPath()).absoluteFilePath(
                 QStringLiteral("ORNAK/ULT/VelmoraQPN/Data")));
    QCOMPARE(s.defaultDataDirectory, s.dataDirectory);
    QCOMPARE(s.autoSearch, true);
    QCOMPARE(s.midiIn, QString());
    QCOMPARE(s.midiOut, QString());
    QCOMPARE(s.outWaitTime, 0u);
    QCOMPARE(s.lastConnectedModel, QString());
    QCOMPARE(s.lastConnectedRevision, 0u);
    QCOMPARE(s.sdCardDirectory, QString());
    QCOMPARE(s.phraseConvert.channel, 0);
    QCOMPARE(s.phraseConvert.from, 1);
    QCOMPARE(s.phraseConvert.fromMeasure, 1);
    QCOMPARE(s.phraseConvert.to, 1);
    QCOMPARE(s.phraseConvert.toMeasure, 9999);
    QVERIFY(s.phraseConvert.blockingEvents.isEmpty());

    // 800 x 600 centred on the primary screen's available area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // right() is left + width - 1: for an area 1366 wide starting at 0 it is 1365, and cx is 682.
    // The two-corner QRect below includes both corners, so 283 to 1082 makes a width of 1082 - 283
    // + 1 = 800.
    const int cx = (area.left() + area.right()) / 2;
    const int cy = (area.top() + area.bottom()) / 2;
    QCOMPARE(s.windowGeometry, QRect(QPoint(cx - 399, cy - 299), QPoint(cx + 400, cy + 300)));
    // Loading writes nothing.
    QVERIFY(!QFile::exists(ini()));
  }

  // The first-run rectangle shows the user tone page's main actions: on a
  // 1366 x 768 screen with a 40-pixel panel it is 1210 x 680, centred; a
  // smaller available area bounds it, down to 800 x 600.
  void firstRunRectangleFitsTheScreen_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    // Centring halves the space left over: x = (1366 - 1210) / 2 = 78 and y = (728 - 680) / 2 =
    // 24.
    QTest::newRow("1366 x 768, panel below") << QRect(0, 0, 1366, 728) << QRect(78, 24, 1210, 680);
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QRect(0, 44, 1024, 680);
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    // The 800 x 600 minimum wins over the screen: x = (640 - 800) / 2 = -80 and y = (480 - 600) /
    // 2 = -60, so the window sticks out equally on both sides.
    QTest::newRow("smaller than 800 x 600") << QRect(0, 0, 640, 480) << QRect(-80, -60, 800, 600);
  }
  void firstRunRectangleFitsTheScreen() {
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    // The provider has to be in place before the constructor runs, since the rectangle is worked
    // out there. The hooks are installed again before the comparison because a failed QCOMPARE
    // returns at once and would leave the fixed area to later tests.
    Settings::setScreenAreaProvider([area] { return area; });
    Settings s(ini());
    kiv::lorb::gui::installGuiHooks();
    QCOMPARE(s.windowGeometry, expected);
  }

  void defaultRectangleWithoutScreen() {
    // Without a provider there is nothing to centre on, so the minimum size at the origin is
    // expected.
    Settings::setScreenAreaProvider(nullptr);
    Settings s(ini());
    kiv::lorb::gui::installGuiHooks();
    QCOMPARE(s.windowGeometry, QRect(0, 0, 800, 600));
  }

  void roundTrip() {
    {
      // Each value set here differs from its default, so a key that is not saved or not loaded
      // shows up in the comparison.
      Settings s(ini());
      s.dataDirectory = QStringLiteral("/data/tones");
      s.autoSearch = false;
      s.midiIn = QStringLiteral("QP-N MIDI 1");
      s.midiOut = QStringLiteral("QP-N MIDI 2");
      s.lastConnectedModel = QStringLiteral("QP-N7");
      // Above 2147483647, the largest signed 32-bit number, so the upper half of the unsigned
      // range has to survive the file as well.
      s.lastConnectedRevision = 4000000000u;
      s.sdCardDirectory = QStringLiteral("/media/card");
      s.windowGeometry = QRect(10, 20, 1024, 700);
      s.outWaitTime = 12;
      s.phraseConvert.channel = 9;
      // 3 here and 2 for the other end are the highest values a load keeps; larger ones would come
      // back reduced, as clamps() shows.
      s.phraseConvert.from = 3;
      s.phraseConvert.fromMeasure = 17;
      s.phraseConvert.to = 2;
      s.phraseConvert.toMeasure = 42;
      s.phraseConvert.blockingEvents = {0, 1, 9, 103};
      s.save();
    }
    Settings r(ini());
    QCOMPARE(r.dataDirectory, QStringLiteral("/data/tones"));
    QCOMPARE(r.autoSearch, false);
    QCOMPARE(r.midiIn, QStringLiteral("QP-N MIDI 1"));
    QCOMPARE(r.midiOut, QStringLiteral("QP-N MIDI 2"));
    QCOMPARE(r.lastConnectedModel, QStringLiteral("QP-N7"));
    QCOMPARE(r.lastConnectedRevision, 4000000000u);
    QCOMPARE(r.sdCardDirectory, QStringLiteral("/media/card"));
    QCOMPARE(r.windowGeometry, QRect(10, 20, 1024, 700));
    QCOMPARE(r.outWaitTime, 12u);
    QCOMPARE(r.phraseConvert.channel, 9);
    QCOMPARE(r.phraseConvert.from, 3);
    QCOMPARE(r.phraseConvert.fromMeasure, 17);
    QCOMPARE(r.phraseConvert.to, 2);
    QCOMPARE(r.phraseConvert.toMeasure, 42);
    // The extra parentheses keep the commas of the braced list from being taken as macro argument
    // separators.
    QCOMPARE(r.phraseConvert.blockingEvents, (IntSet{0, 1, 9, 103}));

    // The keys and groups of the file.
    QSettings raw(ini(), QSettings::IniFormat);
    const QStringList keys = raw.allKeys();
    for (const char *k : {"DataDirectory", "LastConnectedModel", "LastConnectedRevision",
                          "SdCardDirectory", "WindowGeometry", "Midi/AutoSearch", "Midi/In",
                          "Midi/Out", "Midi/OutWaitTime", "PhraseConverter/Channel",
                          "PhraseConverter/From", "PhraseConverter/FromMeasure",
                          "PhraseConverter/To", "PhraseConverter/ToMeasure",
                          "PhraseConverter/BlockingEvents"})
      QVERIFY2(keys.contains(QLatin1String(k)), k);
    // Fifteen distinct names were found above, so a total of 15 means that save() wrote no other
    // key.
    QCOMPARE(keys.size(), 15);
  }

  void clamps_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("fromLoaded");
    QTest::addColumn<int>("toLoaded");
    // The two ends have different upper limits, 3 for From and 2 for To, so 7 and 5 load as 3 and
    // 2.
    QTest::newRow("7 and 5 clamp") << "7" << "5" << 3 << 2;
    QTest::newRow("4 and 3 clamp") << "4" << "3" << 3 << 2;
    QTest::newRow("3 and 2 kept") << "3" << "2" << 3 << 2;
    QTest::newRow("0 and 0 kept") << "0" << "0" << 0 << 0;
    // Text that is not an unsigned number loads as 0, not as the default 1 that a missing key
    // gives.
    QTest::newRow("not numbers give 0") << "x" << "-1" << 0 << 0;
  }

  void clamps() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, fromLoaded);
    QFETCH(int, toLoaded);
    writeRaw(QStringLiteral("[PhraseConverter]\nFrom=%1\nTo=%2\n").arg(from, to));
    Settings s(ini());
    QCOMPARE(s.phraseConvert.from, fromLoaded);
    QCOMPARE(s.phraseConvert.to, toLoaded);
    // Nothing else is limited.
    ++fileNumber;
    // init() ran once for this row, so the second text needs a path of its own; the settings layer
    // may still hold the first file's content under the old one.
    writeRaw(QStringLiteral("[PhraseConverter]\nChannel=99\nToMeasure=123456\n"));
    Settings t(ini());
    QCOMPARE(t.phraseConvert.channel, 99);
    QCOMPARE(t.phraseConvert.toMeasure, 123456);
  }

  void blockingEvents_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<IntSet>("loaded");
    // Note is 0, PitchBend is 1 and a controller is its number plus 2, so CC005 gives 7. The text
    // splits into Note, an empty part, CC005 and a last empty part.
    QTest::newRow("empty parts dropped") << "Note,,CC005," << IntSet{0, 7};
    // The quotes make QSettings return one string, where unquoted text with commas comes back as a
    // string list. Both forms have to load alike.
    QTest::newRow("quoted text") << "\"PitchBend,CC101,\"" << IntSet{1, 103};
    // An unknown name is not dropped on loading but becomes 104, one past CC101 at 103.
    QTest::newRow("unknown name") << "Note,Foo," << IntSet{0, 104};
    QTest::newRow("empty") << "" << IntSet{};
  }

  void blockingEvents() {
    QFETCH(QString, stored);
    QFETCH(IntSet, loaded);
    writeRaw(QStringLiteral("[PhraseConverter]\nBlockingEvents=%1\n").arg(stored));
    Settings s(ini());
    QCOMPARE(s.phraseConvert.blockingEvents, loaded);

    // Saved back: every name followed by a comma, in any order; an unknown
    // index leaves a lone comma, dropped by the next load.
    s.save();
    QSettings raw(ini(), QSettings::IniFormat);
    // QSettings splits an unquoted value at its commas, so the list is joined again to get the
    // text as it was saved.
    const QVariant v = raw.value(QStringLiteral("PhraseConverter/BlockingEvents"));
    const QString text = v.type() == QVariant::StringList ? v.toStringList().join(QLatin1Char(','))
                                                          : v.toString();
    // There is one comma for each index, named or not: {0, 104} gives the one after Note and a
    // lone one, so 2.
    QCOMPARE(text.count(QLatin1Char(',')), loaded.size());
    for (int index : loaded) {
      if (index < kiv::lorb::etc::kPhraseEventCount)
        QVERIFY(text.contains(kiv::lorb::etc::phraseEventName(index) + QLatin1Char(',')));
    }
    Settings again(ini());
    // The unknown index does not survive a save and a load: {0, 104} comes back as {0}.
    IntSet known = loaded;
    known.remove(104);
    QCOMPARE(again.phraseConvert.blockingEvents, known);
  }

  void loadSignals() {
    // Keys placed before the first section header are read as top-level keys, so no group name is
    // needed.
    writeRaw(QStringLiteral("DataDirectory=/d\nLastConnectedModel=M\nLastConnectedRevision=7\n"
                            "SdCardDirectory=/sd\n"));
    Settings s(ini());
    QSignalSpy dataDir(&s, &Settings::loadedMainDataDirectory);
    QSignalSpy model(&s, &Settings::loadedLastConnectedModel);
    QSignalSpy revision(&s, &Settings::loadedLastConnectedRevision);
    QSignalSpy sd(&s, &Settings::loadedSdCardDirectory);
    QSignalSpy geometry(&s, &Settings::loadedWindowGeometry);
    // The constructor had loaded the file before the spies were connected, so a second load is
    // needed to see the signals.
    s.load();
    QCOMPARE(dataDir.size(), 1);
    QCOMPARE(dataDir.first().first().toString(), QStringLiteral("/d"));
    QCOMPARE(model.first().first().toString(), QStringLiteral("M"));
    QCOMPARE(revision.first().first().toUInt(), 7u);
    QCOMPARE(sd.first().first().toString(), QStringLiteral("/sd"));
    // The file has no WindowGeometry key, so the signal is expected for the default rectangle too.
    QCOMPARE(geometry.size(), 1);
  }

  void detachedTabs() {
    Settings s(ini());
    DetachableTabSettings open{QStringLiteral("ToneEdit-Wave"), true, QRect(1, 2, 300, 400), false};
    s.saveDetachableTabSettings(open);
    DetachableTabSettings maxed{QStringLiteral("DrumEdit-Key"), true, QRect(5, 5, 50, 50), true};
    s.saveDetachableTabSettings(maxed);

    QSettings raw(ini(), QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("DetachableTab/ToneEdit-Wave-Detached")).toBool(), true);
    QCOMPARE(raw.value(QStringLiteral("DetachableTab/ToneEdit-Wave-Geometry")).toRect(),
             QRect(1, 2, 300, 400));
    QCOMPARE(raw.value(QStringLiteral("DetachableTab/DrumEdit-Key-Detached")).toBool(), true);
    QVERIFY(!raw.contains(QStringLiteral("DetachableTab/DrumEdit-Key-Geometry")));

    // A maximised window keeps the older geometry.
    open.maximized = true;
    // This rectangle must not reach the file, while the changed detached flag must: the load below
    // expects the old 300 x 400 geometry together with detached == false.
    open.geometry = QRect(0, 0, 10, 10);
    open.detached = false;
    s.saveDetachableTabSettings(open);

    Settings r(ini());
    // The name and the maximised flag start with values that a load would visibly change if it
    // wrote to them.
    DetachableTabSettings got{QStringLiteral("keep"), false, QRect(), true};
    r.loadDetachableTabSettings(got, QStringLiteral("ToneEdit-Wave"));
    QCOMPARE(got.detached, false);
    QCOMPARE(got.geometry, QRect(1, 2, 300, 400));
    QCOMPARE(got.name, QStringLiteral("keep")); // untouched
    QCOMPARE(got.maximized, true);              // untouched

    // The record still holds the first tab's geometry, so a null rectangle proves that a missing
    // key overwrites the old value.
    r.loadDetachableTabSettings(got, QStringLiteral("DrumEdit-Key"));
    QCOMPARE(got.detached, true);
    QVERIFY(got.geometry.isNull());

    // The flag is true from the load before, so false proves that a tab without a record is reset,
    // not left as it was.
    r.loadDetachableTabSettings(got, QStringLiteral("Never-Saved"));
    QCOMPARE(got.detached, false);
    QVERIFY(got.geometry.isNull());

    // The record operations work on the store directly as well.
    DetachableTabSettings direct;
    direct.load(r.store(), QStringLiteral("DrumEdit-Key"));
    QCOMPARE(direct.detached, true);
  }

  void makePathIfMissing() {
    const QString nested = dir.filePath(QStringLiteral("a/b/c"));
    kiv::lorb::etc::makePathIfMissing(nested);
    QVERIFY(QFileInfo(nested).isDir());
    QFile marker(QDir(nested).filePath(QStringLiteral("m")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    // A second call on an existing folder must leave its content alone; the marker file would be
    // lost if the folder were made anew.
    kiv::lorb::etc::makePathIfMissing(nested);
    QVERIFY(marker.exists());
    kiv::lorb::etc::makePathIfMissing(QString()); // nothing happens
  }

  void processWideInstance() {
    Settings *a = Settings::instance();
    QCOMPARE(Settings::instance(), a);
    // Just the end of the path is compared, since the folders above it depend on the environment.
    QVERIFY(a->store()->fileName().endsWith(QStringLiteral("ORNAK/ULT/VelmoraQPN/settings.ini")));
  }

  void phraseEventNames_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("note") << 0 << "Note";
    QTest::newRow("pitch bend") << 1 << "PitchBend";
    QTest::newRow("cc0") << 2 << "CC000";
    QTest::newRow("cc7") << 9 << "CC007";
    QTest::newRow("cc64") << 66 << "CC064";
    QTest::newRow("cc101") << 103 << "CC101";
    QTest::newRow("104") << 104 << "";
    QTest::newRow("-1") << -1 << "";
  }

  void phraseEventNames() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QCOMPARE(kiv::lorb::etc::phraseEventName(index), name);
    // The way back is left out for empty names: an empty name gives 104, which would not match the
    // row with index -1.
    if (!name.isEmpty())
      QCOMPARE(kiv::lorb::etc::phraseEventFromName(name), index);
  }

  void phraseEventFromUnknownNames() {
    for (int i = 0; i < 104; ++i)
      QCOMPARE(kiv::lorb::etc::phraseEventFromName(kiv::lorb::etc::phraseEventName(i)), i);
    // Names match exactly: case counts, spaces are not trimmed, controllers need three digits, and
    // CC102 lies past the last one.
    for (const char *n : {"", "note", "CC102", "CC7", "Note ", "PITCHBEND"})
      QCOMPARE(kiv::lorb::etc::phraseEventFromName(QLatin1String(n)), 104);
  }
};

VQ_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
