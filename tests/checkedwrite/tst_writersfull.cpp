// Every file the program writes, on a full disk: each writer runs with an
// older file at its target while no file may grow past 0 or 200 bytes.  It
// must report the failure (its result, exception or message), and the older
// file must be byte for byte what it was.  Every new content is larger than
// 200 bytes, so both limits cut it.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include "lb/source/comm/filecopycommand.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/datapackage.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/audio/samplingformatconverter.h"
#include "lb/source/etc/phraseconverter.h"
#include "lb/source/etc/settings.h"
#include "lb/source/etc/settingsfiletext.h"
#include "lb/source/etc/zipdeviceio.h"
#include "lb/source/etc/ziphandler.h"
#include "lb/source/file/packagefile.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "ted/data/container/heavyprocessmessenger.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pslist.h"
#include "ted/data/delegates/timbreeditdelegate.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/data/tonefile/userwavefilegenerator.h"
#include "ted/data/tonefile/wavedataexport.h"
#include "ted/data/tonefile/wavedatainfo.h"
#include "ted/gui/dsp/dsprammonitorunits.h"
#include "ted/gui/form/formresources.h"
#include "ted/gui/tables/curvetableeditors.h"
#include "ted/gui/usertone/usertoneeditstate.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/settingsfile.h"
#include "tests/support/testmain.h"

#include <functional>
#include <memory>

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::gui::MessageDialog;
using kiv::lorb::gui::RecordingMessagePresenter;

namespace {

QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writePlain(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

using vqtest::noise;

QByteArray le16(int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); }
QByteArray le32(quint32 v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); }
QByteArray be16(int v) { return QByteArray(1, char((v >> 8) & 0xFF)) + char(v & 0xFF); }
QByteArray be32(quint32 v) { return be16(int(v >> 16)) + be16(int(v & 0xFFFF)); }

// A 16-bit stereo WAV file of `frames` frames.
QByteArray stereoWav(quint32 rate, int frames) {
  const QByteArray data = noise(frames * 4, 3);
  return "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(2) +
         le32(rate) + le32(rate * 4) + le16(4) + le16(16) + "data" + le32(quint32(data.size())) + data;
}

// A format-0 Standard MIDI File of `notes` quarter notes on channel 1.
QByteArray song(int notes) {
  QByteArray track;
  for (int i = 0; i < notes; ++i) {
    track += QByteArray::fromHex("00903C64");   // on at once
    track += QByteArray::fromHex("8360803C40"); // off a quarter later (480)
  }
  track += QByteArray::fromHex("00FF2F00");
  return "MThd" + be32(6) + be16(0) + be16(1) + be16(480) + "MTrk" + be32(quint32(track.size())) + track;
}

// Gives the exported-wave writer of the tone delegates to the test.
struct WaveExport : kiv::ted::data::TimbreEditDelegate {
  using kiv::ted::data::TimbreEditDelegate::writeExportedWave;
};

} // namespace

class TestWritersFull : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;
  std::shared_ptr<RecordingMessagePresenter> m_boxes;
  std::shared_ptr<kiv::lorb::gui::MessagePresenter> m_previous;

  QString path(const QString &name) const { return m_dir->filePath(name); }
  // An enabled tone-editor settings instance over files in the test's folder.
  kiv::ted::data::ToneEditorSettings *makeToneSettings() const {
    const QString ini = path("ToneEditor.ini");
    if (!QFile::exists(ini) && !writePlain(ini, QByteArray()))
      return nullptr;
    return kiv::ted::data::ToneEditorSettings::create(ini);
  }

private slots:
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_boxes = std::make_shared<RecordingMessagePresenter>();
    m_boxes->defaultAnswer = QMessageBox::Ok;
    m_previous = MessageDialog::setPresenter(m_boxes);
  }
  void cleanup() {
    MessageDialog::setPresenter(m_previous);
    m_dir.reset();
  }

  void failedWriteKeepsOlderFile_data();
  void failedWriteKeepsOlderFile();
  void damagedSettingsFileKeepsReadableKeys_data();
  void damagedSettingsFileKeepsReadableKeys();
};

// One row per writer and limit.
void TestWritersFull::failedWriteKeepsOlderFile_data() {
  QTest::addColumn<QString>("writer");
  QTest::addColumn<quint64>("limit");
  const QStringList writers{
      "keyboard data file",     // saveAs: Save, received areas, backups, phrase results
      "data package list",      // DataPackage::save
      "package archive",        // PackageFile::save
      "archive member",         // ZipHandler::extractEntry
      "file copy",              // FileCopyCommand::copyFile
      "phrase conversion",      // convertSmfToPhrase
      "sample-rate conversion", // SamplingFormatConverter::convert
      "parameter set",          // PsDataContainer::save: Save, unsaved buffer
      "category list",          // PsList::save
      "editor form export",     // writeWholeFile: CSV, C source, headers, import
      "wave-data C source",     // outputWaveData: "wavedata.c"
      "wave-data binary",       // outputWaveData: "wavedata.bin"
      "user-wave container",    // UserWaveFileGenerator::generate
      "RAM monitor dump",       // DspRamMonitorRamUnitWidget::saveTo
      "curve editor MIDI file", // TableEditorWidget::writeMidiArrangeData
      "exported wave",          // TimbreEditDelegate::writeExportedWave
      "application settings",   // Settings::save
      "detached tab record",    // Settings::saveDetachableTabSettings
      "tone-editor settings",   // ToneEditorSettings::writeFiles, shared file
      "tone-editor user settings", // ToneEditorSettings::writeFiles, the user's file
      "edit state",             // editstate::commit
  };
  for (const QString &w : writers)
    for (quint64 limit : {quint64(0), quint64(200)})
      QTest::newRow(qPrintable(QStringLiteral("%1, limit %2").arg(w).arg(limit))) << w << limit;
}

void TestWritersFull::failedWriteKeepsOlderFile() {
  QFETCH(QString, writer);
  QFETCH(quint64, limit);
  const QByteArray older = "older file, which a failed write must leave as it is\n";

  // Each case prepares its inputs and the older file at `target` (before the
  // limit holds), then `write` runs the writer and answers whether it
  // reported success.
  QString target;
  std::function<bool()> write;
  // Objects the writer needs alive while it runs.
  QObject owner;
  std::unique_ptr<vqtest::ScreenHost> host;
  std::unique_ptr<QWidget> widget;
  std::unique_ptr<kiv::ted::data::HeavyProcessMessenger> messenger;
  QList<double> progress;
  std::unique_ptr<kiv::lorb::etc::Settings> settings;
  kiv::ted::data::ToneEditorSettings *toneSettings = nullptr;

  if (writer == "keyboard data file") {
    target = path("a.QAR");
    write = [&] {
      kiv::lorb::file::VdArpeggioDataFile f;
      f.adoptModelVersion();
      f.setData(noise(400));
      return f.saveAs(target) == kiv::lorb::file::FileOk;
    };
  } else if (writer == "data package list") {
    target = path("list.cpk");
    write = [&] {
      kiv::lorb::data::DataPackage p;
      for (int i = 0; i < 20; ++i)
        p.append(kiv::lorb::data::DataPackageElement(kiv::lorb::data::MelodyDataCategory::instance(), i,
                                                     QStringLiteral("melody_%1.QTN").arg(i)));
      return p.save(target);
    };
  } else if (writer == "package archive") {
    target = path("p.QPK");
    const QString item = path("item.QDR");
    QVERIFY(writePlain(item, noise(600)));
    write = [&, item] {
      kiv::lorb::file::PackageFile p({{"DRUM", 3}}, "RT-9K");
      p.addItem("DRUM", 0, item);
      return p.save(target);
    };
  } else if (writer == "archive member") {
    target = path("member.bin");
    const QString archive = path("a.zip");
    {
      QFile f(archive);
      QVERIFY(f.open(QIODevice::WriteOnly));
      zipFile z = kiv::lorb::etc::zipCreateOnDevice(&f);
      QVERIFY(z);
      QVERIFY(kiv::lorb::file::PackageFile::addMember(z, "m.bin", noise(600)));
      QCOMPARE(zipClose(z, nullptr), ZIP_OK);
    }
    write = [&, archive] { return kiv::lorb::etc::ZipHandler::extractEntry(archive, "m.bin", target) == 0; };
  } else if (writer == "file copy") {
    target = path("copy.bin");
    const QString source = path("source.bin");
    QVERIFY(writePlain(source, noise(600)));
    write = [&, source] {
      kiv::lorb::comm::FileCopyCommand copy(source, "copy", ".bin", QDir(m_dir->path()),
                                            kiv::lorb::comm::FileCopyCommand::WholeFile);
      return copy.copyFile(source, target, kiv::lorb::comm::FileCopyCommand::WholeFile) == 0;
    };
  } else if (writer == "phrase conversion") {
    target = path("out.phrase");
    const QString midi = path("in.mid");
    QVERIFY(writePlain(midi, song(80)));
    write = [&, midi] {
      kiv::lorb::etc::PhraseConvertSettings s;
      s.channel = 0;
      s.from = 0;
      s.to = 0;
      kiv::lorb::etc::PhraseConverter converter;
      return converter.convert(s, midi, target) == 0;
    };
  } else if (writer == "sample-rate conversion") {
    target = path("out.wav");
    const QString input = path("in.wav");
    QVERIFY(writePlain(input, stereoWav(44100, 2000)));
    write = [&, input] {
      kiv::lorb::audio::SamplingFormatConverter converter;
      return converter.convert(input, target, 8, 22050) == 0;
    };
  } else if (writer == "parameter set") {
    target = path("set.waveparam");
    write = [&] {
      auto *set = new kiv::ted::data::PsDataContainer(PS::WAVEPARAM, &owner);
      for (int i = 0; i < 20; ++i)
        set->values.insert(QStringLiteral("|WAVEPARAM_ITEM_%1|0").arg(i), QString::number(i));
      try {
        set->save(target);
      } catch (int) {
        return false;
      }
      return true;
    };
  } else if (writer == "category list") {
    target = path("names.lst");
    write = [&] {
      QStringList names;
      for (int i = 0; i < 40; ++i)
        names << QStringLiteral("Set_%1").arg(i);
      try {
        kiv::ted::data::PsList(names).save(target);
      } catch (QFileDevice::FileError) {
        return false;
      }
      return true;
    };
  } else if (writer == "editor form export") {
    target = path("ps_tone.c");
    write = [&] {
      try {
        kiv::ted::gui::writeWholeFile(target, QByteArray(400, 'c'));
      } catch (const QString &) {
        return false;
      }
      return true;
    };
  } else if (writer.startsWith("wave-data")) {
    toneSettings = makeToneSettings();
    const QString params = path("params"), waves = path("waves"), out = path("out");
    QDir().mkpath(params);
    QDir().mkpath(out);
    QStringList files;
    // The binary case needs a wave; the C source case an empty list, whose
    // binary and log stay empty, so the limit meets the C source.  (The log
    // is always smaller than the binary's fills, which fail first.)
    if (writer == "wave-data binary") {
      QVERIFY(writePlain(QDir(params).filePath("W.waveparam"), "|WAVEPARAM_WAVE_FORMAT|0\tStore\n"));
      QVERIFY(writePlain(QDir(waves).filePath("W.wavedata"), noise(600)));
      files << QDir(params).filePath("W.waveparam");
    }
    target = writer == "wave-data binary" ? QDir(out).filePath("wavedata.bin") : path("wavedata.c");
    messenger = std::make_unique<kiv::ted::data::HeavyProcessMessenger>();
    connect(messenger.get(), &kiv::ted::data::HeavyProcessMessenger::progressSignal,
            [&progress](double f) { progress << f; });
    write = [&, files, waves, out] {
      try {
        kiv::ted::data::outputWaveData(files, waves, out, path("wavedata.c"), path("wavedata.log"),
                                       messenger.get());
      } catch (int) {
        return false;
      } catch (const QString &) {
        return false;
      }
      return true;
    };
  } else if (writer == "user-wave container") {
    toneSettings = makeToneSettings();
    const QString folder = path("waveparam");
    toneSettings->setValue(
        kiv::ted::data::ToneEditorSettings::categoryKey(PS::WAVEPARAM,
                                                        kiv::ted::data::ToneEditorSettings::Directory),
        folder);
    QVERIFY(writePlain(QDir(folder).filePath("Piano_C4.waveparam"), "|WAVEPARAM_WAVE_FORMAT|0\tPCM\n"));
    QVERIFY(writePlain(QDir(folder).filePath(kiv::ted::data::WaveDataInfo::fileName("Piano_C4", "PCM")),
                       noise(400)));
    target = path("out.bin");
    write = [&] {
      kiv::ted::data::UserWaveFileGenerator gen;
      try {
        gen.generate(PS::PRESET, {"Piano_C4"}, target);
      } catch (int) {
        return false;
      }
      return true;
    };
  } else if (writer == "RAM monitor dump") {
    target = path("DSP_DRAM.txt");
    auto *unit = new kiv::ted::gui::DspRamMonitorDRamUnitWidget;
    widget.reset(unit);
    QTableWidget *t = unit->tableWidget();
    t->setColumnCount(1);
    t->setRowCount(20);
    for (int r = 0; r < 20; ++r) {
      t->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(0x40 + r, 16)));
      t->setItem(r, 0, new QTableWidgetItem(QStringLiteral("%1").arg(r, 8, 10, QLatin1Char('0'))));
    }
    write = [&, unit] { return unit->saveTo(target); };
  } else if (writer == "curve editor MIDI file") {
    vqtest::ScreenHost::Options options;
    options.dataNumber = 2;
    host = std::make_unique<vqtest::ScreenHost>(options);
    auto *screen = new kiv::ted::gui::TableEditorWidget;
    QVERIFY(host->install(screen));
    screen->findChild<QPushButton *>("straightButton")->click();
    host->container()->name = QStringLiteral("curve");
    target = path("curve.dat");
    write = [&, screen] {
      QString error;
      const bool ok = screen->writeMidiArrangeData(m_dir->path(), &error);
      return ok || error.isEmpty();
    };
  } else if (writer == "exported wave") {
    target = path("wave.wav");
    write = [&] {
      QFile file(target);
      try {
        WaveExport::writeExportedWave(file, QByteArray(44, 'h'), noise(400));
      } catch (const kiv::ted::data::WaveExportFailed &) {
        return false;
      }
      return true;
    };
  } else if (writer == "application settings" || writer == "detached tab record") {
    target = path("settings.ini");
    settings = std::make_unique<kiv::lorb::etc::Settings>(target);
    QVERIFY(settings->save()); // the older file, as the program wrote it
    write = [&] {
      if (writer == "detached tab record") {
        kiv::lorb::etc::DetachableTabSettings tab;
        tab.name = QString(300, 'T');
        tab.detached = true;
        tab.geometry = QRect(1, 2, 3, 4);
        return settings->saveDetachableTabSettings(tab);
      }
      settings->dataDirectory = QString(300, 'd');
      return settings->save();
    };
  } else if (writer.startsWith("tone-editor")) {
    toneSettings = makeToneSettings();
    QVERIFY(toneSettings);
    const bool user = writer.contains("user");
    target = user ? toneSettings->userIniPath() : toneSettings->iniPath();
    QVERIFY(QFileInfo(target).size() > 0); // as the program wrote it
    write = [&, user] {
      toneSettings->setValue(user ? QStringLiteral("WaveDataOffsetAdr")
                                  : kiv::ted::data::ToneEditorSettings::categoryKey(
                                        PS::TONE, kiv::ted::data::ToneEditorSettings::Directory),
                             QString(300, 'F'));
      QString error;
      const bool ok = toneSettings->writeFiles(&error);
      return ok || error.isEmpty();
    };
  } else if (writer == "edit state") {
    target = path("last_edit_status.ini");
    write = [&] {
      QSettings state(target, QSettings::IniFormat);
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The edit state could not be written to .*"));
      return kiv::ted::gui::editstate::commit(state, [](QSettings &s) {
        for (int i = 0; i < 20; ++i)
          s.setValue(QStringLiteral("key%1").arg(i), QString(20, 'v'));
      });
    };
  } else {
    QFAIL("unknown writer");
  }

  // The older file: what the program left there before, or plain bytes.
  if (!QFile::exists(target))
    QVERIFY(writePlain(target, older));
  const QByteArray before = readAll(target);
  QVERIFY(before.size() > 0);

  bool reported;
  {
    vqtest::FileSizeLimit full(limit);
    QVERIFY(full.isActive());
    reported = !write();
  }
  QVERIFY2(reported, "the writer reported success");
  QCOMPARE(readAll(target), before);
  if (writer.startsWith("wave-data"))
    QVERIFY2(!progress.contains(1.0), "the export's progress claimed its end");
}

// The settings writers over a file the parser reports damaged: the save
// keeps every key the parser could still read (the program's own, those of
// other tabs, those a newer version wrote) as a save over an undamaged file
// holding the same keys does, and the file parses again.  Only what cannot
// be read is lost: binary junk loses everything.
void TestWritersFull::damagedSettingsFileKeepsReadableKeys_data() {
  using kiv::ted::data::ToneEditorSettings;
  QTest::addColumn<QString>("writer");
  QTest::addColumn<QByteArray>("damaged");
  QTest::addColumn<int>("readable"); // keys the parser reads from it
  QTest::addColumn<QByteArray>("line"); // a line the reader leaves out, set in whole; or empty
  // Each writer's file as a whole, starting with a section header.
  const QByteArray application =
      "[General]\nDataDirectory=/home/u/Data\nLastConnectedModel=QP-N7\n"
      "SdCardDirectory=/media/card\nWindowGeometry=@Rect(10 20 800 600)\n"
      "[Midi]\nAutoSearch=false\nIn=Port A\nOut=Port B\nOutWaitTime=10\n"
      "[DetachableTab]\n0-Home-Detached=true\n0-Home-Geometry=@Rect(1 2 300 200)\n"
      "[Future]\nOption=7\n";
  const QList<std::pair<QString, QByteArray>> writers{
      {"application settings", application},
      {"detached tab record", application},
      {"tone-editor settings",
       "[General]\n" +
           ToneEditorSettings::categoryKey(PS::TONE, ToneEditorSettings::Directory).toLatin1() +
           "=Sets\nFutureSharedKey=shared\n"},
      {"tone-editor user settings",
       "[General]\nWaveDataOffsetAdr=16\nMidiInDevice=Port A\nFutureUserKey=user\n"},
      {"edit state", "[General]\nversion=1.1.0.0\ntoneFileName=Older\ntimbreType=1\n"},
  };
  for (const auto &w : writers) {
    const QByteArray &whole = w.second;
    const int keys = whole.count('=');
    const int firstLine = whole.indexOf('\n') + 1;
    const int secondLine = whole.indexOf('\n', firstLine) + 1;
    const auto row = [&](const char *shape, const QByteArray &bytes, int readable,
                         const QByteArray &line = QByteArray()) {
      QTest::newRow(qPrintable(w.first + QStringLiteral(", ") + QLatin1String(shape)))
          << w.first << bytes << readable << line;
    };
    row("byte-order mark", "\xEF\xBB\xBF" + whole, keys);
    row("comment line", whole.left(secondLine) + "# a comment\n" + whole.mid(secondLine), keys);
    row("line without =", whole.left(secondLine) + "no value here\n" + whole.mid(secondLine), keys);
    row("last line cut inside its key", whole + "NextKe", keys);
    row("section header cut short", whole + "[Phrase", keys);
    row("binary junk", noise(300), 0);
    // A typed value Qt's parser does not survive, or a line Qt's writer
    // cannot write back as it was read: that line alone is lost.
    for (const vqtest::DamagedLine &d : vqtest::damagedLines())
      row(d.name.constData(), whole.left(secondLine) + d.line + '\n' + whole.mid(secondLine), keys,
          d.line);
  }
}

void TestWritersFull::damagedSettingsFileKeepsReadableKeys() {
  QFETCH(QString, writer);
  QFETCH(QByteArray, damaged);
  QFETCH(int, readable);
  QFETCH(QByteArray, line);
  using kiv::ted::data::ToneEditorSettings;
  const bool toneEditor = writer.startsWith("tone-editor");
  const bool user = writer.contains("user");
  const QString fileName = writer == "edit state"           ? QStringLiteral("last_edit_status.ini")
                           : toneEditor && user             ? QStringLiteral("ToneEditor.user.ini")
                           : toneEditor                     ? QStringLiteral("ToneEditor.ini")
                                                            : QStringLiteral("settings.ini");

  // Runs the writer over the file `fileName` in folder.
  std::vector<std::unique_ptr<QObject>> keep;
  std::vector<std::unique_ptr<ToneEditorSettings>> toneSettings;
  const auto save = [&](const QString &folder) -> bool {
    const QString target = QDir(folder).filePath(fileName);
    if (writer == "application settings" || writer == "detached tab record") {
      auto *settings = new kiv::lorb::etc::Settings(target);
      keep.emplace_back(settings);
      if (writer == "detached tab record") {
        kiv::lorb::etc::DetachableTabSettings tab;
        tab.name = QStringLiteral("1-Data");
        tab.detached = true;
        tab.geometry = QRect(10, 20, 300, 200);
        return settings->saveDetachableTabSettings(tab);
      }
      settings->midiIn = QStringLiteral("Port C");
      return settings->save();
    }
    if (toneEditor) {
      // The instance reads both files and writes what they lack at once.
      const QString shared = QDir(folder).filePath(QStringLiteral("ToneEditor.ini"));
      if (!QFile::exists(shared) && !writePlain(shared, QByteArray()))
        return false;
      toneSettings.push_back(std::make_unique<ToneEditorSettings>(shared, true));
      return toneSettings.back()->iniPath() == shared;
    }
    QSettings state(target, QSettings::IniFormat);
    return kiv::ted::gui::editstate::commit(state, [](QSettings &s) {
      s.clear();
      s.setValue(QStringLiteral("version"), QStringLiteral("1.1.0.0"));
      s.setValue(QStringLiteral("toneFileName"), QStringLiteral("Newer"));
    });
  };

  const QString target = path(fileName);
  QVERIFY(writePlain(target, damaged));
  // Qt's parser does not survive some damaged typed values, and others
  // read as what Qt's writer cannot write back: the keys that can be read
  // are those of the text without that line, which the program's parser
  // leaves out.
  vqtest::SettingsFile before;
  if (!line.isEmpty()) {
    const int at = damaged.indexOf('\n' + line + '\n');
    QVERIFY(at >= 0);
    QList<int> dropped;
    for (const kiv::lorb::etc::DroppedLine &d : kiv::lorb::etc::parseSettingsText(damaged).droppedLines)
      dropped << d.number;
    // The line that sets the key "junk".
    QCOMPARE(dropped, QList<int>{damaged.left(damaged.indexOf("junk", at)).count('\n') + 1});
    const QString readablePart = path("without-damaged-line.ini");
    QVERIFY(writePlain(readablePart, damaged.left(at) + damaged.mid(at + line.size() + 1)));
    before = vqtest::readSettingsFile(readablePart);
    QFile::remove(readablePart);
    QCOMPARE(before.status, QSettings::NoError);
  } else {
    before = vqtest::readSettingsFile(target);
    QCOMPARE(before.status, QSettings::FormatError);
  }
  QCOMPARE(before.values.size(), readable);

  // The same writer over an undamaged file holding the keys that could be
  // read gives what the damaged file must become.
  const QString clean = path("clean");
  QVERIFY(QDir().mkpath(clean));
  {
    QSettings s(QDir(clean).filePath(fileName), QSettings::IniFormat);
    for (auto it = before.values.cbegin(); it != before.values.cend(); ++it)
      s.setValue(it.key(), it.value());
  }
  QVERIFY(save(clean));
  const QMap<QString, QVariant> expected = vqtest::readSettingsFile(QDir(clean).filePath(fileName)).values;
  QVERIFY(!expected.isEmpty());

  QVERIFY(save(m_dir->path()));
  const vqtest::SettingsFile file = vqtest::readSettingsFile(target);
  QCOMPARE(file.status, QSettings::NoError);
  QCOMPARE(file.values.keys(), expected.keys());
  for (auto it = expected.cbegin(); it != expected.cend(); ++it)
    QVERIFY2(file.values.value(it.key()) == it.value(),
             qPrintable(QStringLiteral("%1: %2, expected %3")
                            .arg(it.key(), file.values.value(it.key()).toString(), it.value().toString())));
  // Nothing readable was lost, unless the writer itself replaces it.
  if (writer != "edit state")
    for (const QString &key : before.values.keys())
      QVERIFY2(file.values.contains(key), qPrintable(key));
  QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".ini.")),
           QStringList()); // no scratch file left
}

VQ_TEST_MAIN(TestWritersFull)
#include "tst_writersfull.moc"
