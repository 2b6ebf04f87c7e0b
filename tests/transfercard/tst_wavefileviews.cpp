// The PC wave-file lists: the card file check, what each kind of dropped
// card entry becomes on the ".wav" and ".wv7" lists (copies and exports
// through the communicator, never over an existing file), the listing of a
// card's own audio folder, and files dropped from other programs.

#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

#include "lb/source/comm/filecopycommand.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/transfer/wavefiletreeview.h"
#include "tests/audio/wavtestutil.h"
#include "tests/emu/emufixture.h"
#include "tests/support/testmain.h"
#include "tests/transfercard/cardtestutil.h"

using namespace cardtest;
using kiv::lorb::comm::FileCopyCommandResult;
using kiv::lorb::gui::AbstractWaveFileTreeView;
using kiv::lorb::gui::WaveFileTreeView;
using kiv::lorb::gui::Wv7FileTreeView;

Q_DECLARE_METATYPE(kiv::lorb::comm::CommandErrorCode::T)

namespace {

// A WAV header declaring `seconds` of 16-bit stereo at the rate; the file
// is sparse, so even an hour and a half of audio costs no disk space.
bool writeLongWave(const QString &path, quint32 rate, quint32 seconds) {
  const quint32 dataBytes = seconds * rate * 4;
  QByteArray head = kiv::lorb::file::wavFileHeaderBytes(dataBytes, rate, 16, 2);
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(head) == head.size() &&
         f.resize(qint64(head.size()) + dataBytes);
}

QStringList namesIn(const QDir &dir) { return dir.entryList(QDir::Files, QDir::Name); }

} // namespace

class TestWaveFileViews : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<kiv::lorb::etc::Settings> m_settings;
  kiv::emu::EmuFixture m_emu;

  QDir dataDir() const { return QDir(m_dir->filePath(QStringLiteral("data"))); }

  template <typename View> std::unique_ptr<View> makeView() {
    auto view = std::make_unique<View>();
    view->setSettings(m_settings.get());
    view->setCommunicator(m_emu.comm.get());
    return view;
  }

  // A card whose entries' files are real card-format WAV files.
  void prepareCard(Card &card, const QList<CardAudioEntry> &entries) {
    QVERIFY(card.write(entries, false));
    for (const CardAudioEntry &e : entries) {
      const QString source = wavtest::fixture(e.rateCode == 2 ? "sine_44100_stereo_16.wav"
                                                              : "sine_42819_stereo_16.wav");
      QVERIFY(QFile::copy(source, card.filePath(e)));
    }
  }

  kiv::lorb::data::MimeData *cardPayload(const Card &card, const QList<CardAudioEntry> &entries) {
    auto *payload = new kiv::lorb::data::MimeData(nullptr);
    for (const CardAudioEntry &e : entries) {
      payload->filePaths << card.filePath(e);
      payload->cardAudioEntries << e;
    }
    return payload;
  }

private slots:
  void initTestCase() {
    qRegisterMetaType<kiv::lorb::comm::CommandErrorCode::T>();
    kiv::lorb::gui::MessageDialog::createInstance();
    m_emu.install(kiv::emu::EmuFixture::answeredOptions());
    QVERIFY(m_emu.createCommunicator());
  }
  void cleanupTestCase() { m_emu.uninstall(); }
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings =
        std::make_unique<kiv::lorb::etc::Settings>(m_dir->filePath(QStringLiteral("settings.ini")));
    m_settings->dataDirectory = dataDir().absolutePath();
  }

  // The bytes a copy takes: up to the end of the sample data; anything but
  // 16-bit stereo card audio of at most 5,999 seconds is refused.
  void checkCardWaveFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("bytes"); // -code when refused
    QTest::newRow("44,100 Hz stereo 16") << "fixture:sine_44100_stereo_16.wav" << qint64(8864);
    QTest::newRow("42,819 Hz stereo 16") << "fixture:sine_42819_stereo_16.wav" << qint64(8608);
    QTest::newRow("mono 16") << "fixture:sine_44100_mono_16.wav" << qint64(-3);
    QTest::newRow("stereo 24") << "fixture:sine_44100_stereo_24.wav" << qint64(-3);
    QTest::newRow("22,050 Hz") << "fixture:sine_22050_mono_8.wav" << qint64(-3);
    QTest::newRow("chunk after data") << "after" << qint64(44 + 400);
    QTest::newRow("5,999 seconds") << "long5999" << qint64(44) + qint64(5999) * 42819 * 4;
    QTest::newRow("6,000 seconds") << "long6000" << qint64(-3);
    QTest::newRow("no WAV") << "text" << qint64(-3);
    QTest::newRow("missing") << "missing" << qint64(-6);
    // Malformed files, refused by the check every reader of sample files
    // applies (card format with less data than a frame passed before).
    QTest::newRow("less data than a frame") << "short" << qint64(-3);
    for (const QString &file : malformedsamples::files())
      QTest::newRow(qPrintable(file)) << "malformed:" + file << qint64(-3);
  }
  void checkCardWaveFile() {
    QFETCH(QString, file);
    QFETCH(qint64, bytes);
    QString path;
    if (file.startsWith(QLatin1String("fixture:"))) {
      path = wavtest::fixture(file.mid(8));
    } else if (file.startsWith(QLatin1String("malformed:"))) {
      path = malformedsamples::path(file.mid(10));
    } else {
      path = m_dir->filePath(file + QStringLiteral(".wav"));
      if (file == QLatin1String("after"))
        QVERIFY(wavtest::writeFile(path, wavtest::wavFile(44100, 2, 16, QByteArray(400, '\1'),
                                                          QByteArray(),
                                                          wavtest::chunk("LIST", "tail"))));
      else if (file == QLatin1String("long5999"))
        QVERIFY(writeLongWave(path, 42819, 5999));
      else if (file == QLatin1String("long6000"))
        QVERIFY(writeLongWave(path, 42819, 6000));
      else if (file == QLatin1String("short"))
        QVERIFY(wavtest::writeFile(
            path, wavtest::unconvertibleWav("2 channels of 16 bits, data shorter than a frame")));
      else if (file == QLatin1String("text"))
        QVERIFY(wavtest::writeFile(path, "not a wave file at all, just text"));
    }
    if (QFileInfo(path).isFile() && file.startsWith(QLatin1String("fixture:")) && bytes > 0) {
      kiv::lorb::file::WavFileHeader h;
      QCOMPARE(h.parse(path), kiv::lorb::file::WaveFileHeader::ParseOk);
      bytes = qint64(h.dataOffset()) + h.dataLength(); // the fixture's own layout
    }
    qint64 got = 0;
    try {
      got = AbstractWaveFileTreeView::checkCardWaveFile(path);
    } catch (kiv::lorb::comm::CommandErrorCode::T code) {
      got = -qint64(code);
    }
    QCOMPARE(got, bytes);
  }

  // What each kind of card entry becomes on each list.
  void dropRouting_data() {
    QTest::addColumn<bool>("wv7");
    QTest::addColumn<int>("rateCode");
    QTest::addColumn<QString>("title");    // start information; empty: nothing queued
    QTest::addColumn<QString>("fileName"); // what lands in the data folder
    QTest::newRow(".wav, recording") << false << 0 << "Exporting \"My Take\"" << "REC0001.WAV";
    QTest::newRow(".wav, 42,819 Hz") << false << 1 << QString() << QString();
    QTest::newRow(".wav, 44,100 Hz") << false << 2 << "Exporting \"My Take\"" << "REC0001.wav";
    QTest::newRow(".wv7, recording") << true << 0 << "" << "REC0001.wv7";
    QTest::newRow(".wv7, 42,819 Hz") << true << 1 << "" << "REC0001.wv7";
    QTest::newRow(".wv7, 44,100 Hz") << true << 2 << QString() << QString();
  }
  void dropRouting() {
    QFETCH(bool, wv7);
    QFETCH(int, rateCode);
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    Card card;
    const CardAudioEntry e = entry(QStringLiteral("REC0001"), rateCode, 8000,
                                   QStringLiteral(" My Take    "));
    prepareCard(card, {e});
    std::unique_ptr<AbstractWaveFileTreeView> view;
    if (wv7)
      view = makeView<Wv7FileTreeView>();
    else
      view = makeView<WaveFileTreeView>();
    QSignalSpy started(view.get(), &AbstractWaveFileTreeView::commandStarted);
    QSignalSpy finished(view.get(), &AbstractWaveFileTreeView::commandFinished);
    QSignalSpy registered(view.get(), &AbstractWaveFileTreeView::newCommandRegistered);
    QSignalSpy errors(view.get(), &AbstractWaveFileTreeView::notifyError);
    QSignalSpy reload(view.get(), &AbstractWaveFileTreeView::allReloadRequired);
    std::unique_ptr<kiv::lorb::data::MimeData> payload(cardPayload(card, {e}));
    view->handleDrop(QModelIndex(), payload.get());
    if (title.isNull()) {
      QCOMPARE(registered.count(), 0);
      QCOMPARE(namesIn(view->folder()), QStringList());
      return;
    }
    QCOMPARE(registered.count(), 1);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.first().first().toString(), title);
    QCOMPARE(finished.first().first().value<FileCopyCommandResult>().errorCode, 0);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().value<kiv::lorb::comm::CommandErrorCode::T>(),
             kiv::lorb::comm::CommandErrorCode::NoError);
    QCOMPARE(reload.count(), 1);
    QCOMPARE(namesIn(view->folder()), QStringList{fileName});
  }

  // Copying the same entry twice keeps both copies; the first is not replaced.
  void copiesNeverReplace() {
    Card card;
    const CardAudioEntry e = entry(QStringLiteral("SONG"), 2, 8000, QStringLiteral("Song"));
    prepareCard(card, {e});
    auto view = makeView<WaveFileTreeView>();
    QVERIFY(dataDir().mkpath(QStringLiteral(".")));
    QVERIFY(wavtest::writeFile(dataDir().absoluteFilePath(QStringLiteral("SONG.wav")), "mine"));
    QSignalSpy finished(view.get(), &AbstractWaveFileTreeView::commandFinished);
    std::unique_ptr<kiv::lorb::data::MimeData> payload(cardPayload(card, {e, e}));
    view->handleDrop(QModelIndex(), payload.get());
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(namesIn(dataDir()),
             (QStringList{"SONG(2).wav", "SONG(3).wav", "SONG.wav"}));
    QCOMPARE(wavtest::readFile(dataDir().absoluteFilePath(QStringLiteral("SONG.wav"))),
             QByteArray("mine"));
    // The copy holds the card file up to the end of its samples.
    QCOMPARE(wavtest::readFile(dataDir().absoluteFilePath(QStringLiteral("SONG(2).wav"))),
             wavtest::readFile(card.filePath(e))
                 .left(int(AbstractWaveFileTreeView::checkCardWaveFile(card.filePath(e)))));
  }

  // A card file that is no card audio is reported and starts nothing; the
  // other files of the same drop are still copied.  Without a communicator,
  // or with a payload that carries no card entries, nothing happens.
  void refusedAndIgnoredDrops() {
    Card card;
    const CardAudioEntry bad = entry(QStringLiteral("BAD"), 2, 8000, QStringLiteral("Bad"));
    const CardAudioEntry good = entry(QStringLiteral("GOOD"), 2, 8000, QStringLiteral("Good"));
    prepareCard(card, {good});
    QVERIFY(card.write({bad, good}, false));
    QVERIFY(QFile::copy(wavtest::fixture("sine_44100_mono_16.wav"), card.filePath(bad)));
    auto view = makeView<WaveFileTreeView>();
    QSignalSpy errors(view.get(), &AbstractWaveFileTreeView::notifyError);
    QSignalSpy registered(view.get(), &AbstractWaveFileTreeView::newCommandRegistered);
    QSignalSpy finished(view.get(), &AbstractWaveFileTreeView::commandFinished);
    std::unique_ptr<kiv::lorb::data::MimeData> payload(cardPayload(card, {bad, good}));
    view->handleDrop(QModelIndex(), payload.get());
    QCOMPARE(registered.count(), 1);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().value<kiv::lorb::comm::CommandErrorCode::T>(),
             kiv::lorb::comm::CommandErrorCode::NothingUsable);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(namesIn(dataDir()), QStringList{"GOOD.wav"});

    // A payload of file paths alone (the PC and keyboard lists' kind).
    kiv::lorb::data::MimeData files(nullptr);
    files.filePaths << card.filePath(good);
    view->handleDrop(QModelIndex(), &files);
    view->setCommunicator(nullptr);
    view->handleDrop(QModelIndex(), payload.get());
    QCOMPARE(registered.count(), 1);
  }

  // A failed copy leaves nothing behind in the data folder.
  void failedCopyLeavesNothing() {
    auto view = makeView<WaveFileTreeView>();
    QVERIFY(dataDir().mkpath(QStringLiteral(".")));
    const QString partial = dataDir().absoluteFilePath(QStringLiteral("PART.wav"));
    QVERIFY(wavtest::writeFile(partial, "half"));
    QSignalSpy errors(view.get(), &AbstractWaveFileTreeView::notifyError);
    FileCopyCommandResult result;
    result.errorCode = kiv::lorb::comm::CommandErrorCode::FileWrite;
    result.destinationPath = partial;
    view->onFinishFileCopyCommand(QVariant::fromValue(result));
    QVERIFY(!QFile::exists(partial));
    QCOMPARE(errors.first().first().value<kiv::lorb::comm::CommandErrorCode::T>(),
             kiv::lorb::comm::CommandErrorCode::FileWrite);
    // Another value counts as "no result" and removes nothing.
    view->onFinishFileAudioExportCommand(QVariant(42));
    QCOMPARE(errors.last().first().toInt(), kiv::lorb::comm::CommandErrorCode::NoResult);
  }

  // In a card's own audio folder only files that the control file does not
  // name are listed; matching ignores the letter case of the filter only.
  void listingOfCardFolder() {
    Card card;
    QVERIFY(card.write({entry(QStringLiteral("KNOWN"), 2, 10, QStringLiteral("K")),
                        entry(QStringLiteral("REC"), 0, 10, QStringLiteral("R"))}));
    QVERIFY(wavtest::writeFile(card.audio().absoluteFilePath(QStringLiteral("extra.WAV")), "x"));
    QVERIFY(wavtest::writeFile(card.audio().absoluteFilePath(QStringLiteral("known.WAV")), "x"));
    QVERIFY(wavtest::writeFile(card.audio().absoluteFilePath(QStringLiteral("note.txt")), "x"));
    m_settings->dataDirectory = card.audio().absolutePath();
    auto view = makeView<WaveFileTreeView>();
    view->reload();
    QStringList listed = listedNames(view.get());
    listed.sort();
    QCOMPARE(listed, (QStringList{"extra.WAV", "known.WAV"}));

    // Without a readable control file every WAV file is listed.
    kiv::lorb::etc::unhideAndUnprotectFile(card.controlPath());
    QVERIFY(wavtest::writeFile(card.controlPath(), QByteArray(31, 'x')));
    view->reload();
    listed = listedNames(view.get());
    listed.sort();
    QCOMPARE(listed, (QStringList{"KNOWN.WAV", "REC.WAV", "extra.WAV", "known.WAV"}));
  }

  // Files from other programs: WAV files (any letter case) are copied into
  // the data folder, anything else is refused.
  void shellDrop() {
    auto view = makeView<WaveFileTreeView>();
    view->reload();
    const QString upper = m_dir->filePath(QStringLiteral("LOUD.WAV"));
    const QString aiff = m_dir->filePath(QStringLiteral("sound.aif"));
    QVERIFY(QFile::copy(wavtest::fixture("sine_44100_stereo_16.wav"), upper));
    QVERIFY(wavtest::writeFile(aiff, "FORM"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(upper), QUrl::fromLocalFile(aiff)});
    view->handleDrop(QModelIndex(), &data);
    QCOMPARE(namesIn(dataDir()), QStringList{"LOUD.WAV"});
    QCOMPARE(listedNames(view.get()), QStringList{"LOUD.WAV"});
    QCOMPARE(view->sizeText(0), QStringLiteral("0 MB"));
    QVERIFY(view->isAcceptableSuffix(QStringLiteral(".wav")));
    QVERIFY(!view->isAcceptableSuffix(QStringLiteral(".QPH")));
  }
};

VQ_TEST_MAIN(TestWaveFileViews)
#include "tst_wavefileviews.moc"
