// The MIDI and phrase lists of the phrase-convert page: what they list,
// and MIDI files dropped onto the phrase list converted through the
// communicator, with their progress reported in order, numbered names for
// taken ones and errors passed on.

#include <QApplication>
#include <QSemaphore>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/phraseconvertcommand.h"
#include "lb/source/etc/settings.h"
#include "lb/source/file/abstractfile.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/phrase/phrasefileviews.h"
#include "lb/source/midi/devicehandler.h"
#include "platform/midibackend.h"
#include "platform/virtualmidibackend.h"
#include "tests/phrase/phrasetestutil.h"
#include "tests/support/testmain.h"
#include "tests/support/writehindrance.h"

namespace CommandErrorCode = kiv::lorb::comm::CommandErrorCode;
using kiv::lorb::comm::PhraseConvertCommandResult;
using kiv::lorb::gui::MidiFileTreeView;
using kiv::lorb::gui::PhraseFileTreeView;

using phrasetest::fixture;

namespace {

// Sorted by character code, so the checks do not hang on the order of the view: "LOUD.MID" comes
// before "song.mid", and "song(2).QPH" before "song.QPH" because "(" sorts before ".".
QStringList names(const QStringList &paths) {
  QStringList out;
  for (const QString &p : paths)
    out << QFileInfo(p).fileName();
  out.sort();
  return out;
}

// Drops the data on the view as a drag from another program would.
void drop(QAbstractItemView *view, QMimeData *data) {
  // In a scrolling view the drag events arrive at the viewport, not at the view itself, so they
  // are sent there with positions in its coordinates.
  QWidget *target = view->viewport();
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // A refused drag would never become a drop in a real session, so the drop is sent only after the
  // enter event was accepted. A failure here marks the test as failed but returns only from this
  // helper.
  QVERIFY(enter.isAccepted());
  QDropEvent dropEvent(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &dropEvent);
  QVERIFY(dropEvent.isAccepted());
}

QMimeData *urls(const QStringList &paths) {
  auto *data = new QMimeData;
  QList<QUrl> list;
  for (const QString &p : paths)
    list << QUrl::fromLocalFile(p);
  data->setUrls(list);
  return data;
}

// A keyboard transfer that holds the communication thread until it is let
// go and then fails, as a send to an unplugged keyboard does.
class HeldFailingTransfer : public kiv::lorb::comm::AbstractCommand {
public:
  HeldFailingTransfer() : AbstractCommand(nullptr) {}
  QSemaphore letGo;
  QVariant result() override { return QVariant(int(errorCode())); }

protected:
  void step() override {
    // Blocks the thread that runs the command until the test releases the semaphore. The wait ends
    // after 20 seconds in any case, and the transfer then fails just the same, so a broken test
    // cannot hang for good.
    letGo.tryAcquire(1, 20000);
    // The code is set before finish(), so that whoever is told of the end already finds the
    // failure in place.
    setErrorCode(CommandErrorCode::CommunicationFailure);
    finish();
  }
  bool clearQueueBeforeStart() const override { return false; }
};

} // namespace

class TestPhraseFileViews : public QObject {
  Q_OBJECT

  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  // One communicator serves all tests, while folders, settings and views are made anew for each.
  // The views get a plain pointer to it, so it has to outlive them.
  std::unique_ptr<kiv::lorb::comm::KeyboardCommunicator> m_comm;
  std::unique_ptr<QTemporaryDir> m_dir;
  QDir m_data;
  // Stands for a folder of another program: its files are not in the lists and reach them only by
  // being dropped.
  QDir m_elsewhere;
  std::unique_ptr<kiv::lorb::etc::Settings> m_settings;
  std::unique_ptr<MidiFileTreeView> m_midi;
  std::unique_ptr<PhraseFileTreeView> m_phrase;

  void copyFixture(const QString &name, const QDir &to, const QString &as) {
    QVERIFY(QFile::copy(fixture(name), to.filePath(as)));
  }

private slots:
  void initTestCase() {
    // No keyboard: conversions need none.
    m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
    // The backend and the handler setup are put in place before the communicator is made, so that
    // it starts with the virtual MIDI system and the short reply timeout, not with real devices.
    kiv::platform::setMidiBackend(m_backend);
    kiv::lorb::comm::BaseKeyboardCommunicator::setDeviceHandlerSetup(
        [](kiv::lorb::midi::DeviceHandler *h) { h->setSearchReplyTimeout(50); });
    m_comm = std::make_unique<kiv::lorb::comm::KeyboardCommunicator>();
  }
  void cleanupTestCase() { m_comm.reset(); }

  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir(m_dir->path()).mkdir(QStringLiteral("data"));
    QDir(m_dir->path()).mkdir(QStringLiteral("elsewhere"));
    m_data = QDir(m_dir->filePath(QStringLiteral("data")));
    m_elsewhere = QDir(m_dir->filePath(QStringLiteral("elsewhere")));
    // The settings file lies beside the data folder, not in it, so the checks that the data folder
    // is empty do not find it.
    m_settings = std::make_unique<kiv::lorb::etc::Settings>(m_dir->filePath("settings.ini"));
    m_settings->dataDirectory = m_data.path();
    m_settings->phraseConvert.from = 0;
    m_settings->phraseConvert.to = 0;
    m_midi = std::make_unique<MidiFileTreeView>();
    m_midi->setSettings(m_settings.get());
    m_phrase = std::make_unique<PhraseFileTreeView>();
    m_phrase->setSettings(m_settings.get());
    m_phrase->setCommunicator(m_comm.get());
    // The view is never shown, so it is given a size here; drop() aims at the centre of the
    // viewport and needs a real area.
    m_phrase->resize(300, 300);
  }
  // The views hold a plain pointer to the settings, so they go first and the settings last.
  void cleanup() {
    m_midi.reset();
    m_phrase.reset();
    m_settings.reset();
  }

  void listsTheirFiles() {
    // The suffix is matched without regard to case, and as a whole: LOUD.MID and x.qph are listed,
    // long.midi is in neither list.
    for (const char *name : {"song.mid", "LOUD.MID", "long.midi", "old.QPH", "x.qph", "y.txt"})
      QVERIFY(phrasetest::writeFile(m_data.filePath(QLatin1String(name)), "x"));
    QSignalSpy midiReloaded(m_midi.get(), &MidiFileTreeView::reloaded);
    m_midi->reload();
    m_phrase->reload();
    QCOMPARE(midiReloaded.count(), 1);
    QCOMPARE(names(m_midi->listedPaths()), (QStringList{"LOUD.MID", "song.mid"}));
    QCOMPARE(names(m_phrase->listedPaths()), (QStringList{"old.QPH", "x.qph"}));
  }

  void emptyFolderShowsNoFile() {
    m_phrase->reload();
    QCOMPARE(m_phrase->listedPaths(), QStringList());
    // The model has a row to show even in an empty folder, so code that walks the rows must not
    // take it for a file; listedPaths() leaves it out.
    QCOMPARE(m_phrase->model()->index(0, 0).data().toString(), QStringLiteral("No File"));
  }

  // Files dragged from the MIDI list, and from elsewhere, onto the phrase
  // list: the MIDI files are converted one command each, in order, with
  // their progress between start and end; other data files are copied.
  void dropConvertsAndCopies() {
    // The two names test how the phrase file is named. "a.b.MID" is cut at its first dot and gives
    // a.QPH; "song.mid" would give song.QPH, which is taken, so the next numbered name is used.
    copyFixture(QStringLiteral("multitrack.mid"), m_data, QStringLiteral("song.mid"));
    copyFixture(QStringLiteral("longnote.mid"), m_data, QStringLiteral("a.b.MID"));
    QVERIFY(phrasetest::writeFile(m_data.filePath(QStringLiteral("song.QPH")), "old"));
    QVERIFY(phrasetest::writeFile(m_elsewhere.filePath(QStringLiteral("keep.QPH")), "phrase"));
    // Neither a MIDI file by its suffix nor another data file the list takes, so it must be passed
    // over without an error.
    QVERIFY(phrasetest::writeFile(m_elsewhere.filePath(QStringLiteral("x.midi")), "x"));
    m_settings->phraseConvert.channel = 0;

    m_midi->reload();
    m_midi->selectAll();
    std::unique_ptr<QMimeData> fromList(m_midi->selectionMimeData());
    QStringList paths;
    for (const QUrl &u : fromList->urls())
      paths << u.toLocalFile();
    QCOMPARE(names(paths), (QStringList{"a.b.MID", "song.mid"}));
    paths << m_elsewhere.filePath(QStringLiteral("keep.QPH"))
          << m_elsewhere.filePath(QStringLiteral("x.midi"));

    // One log of every report in arrival order.
    QStringList log;
    connect(m_phrase.get(), &PhraseFileTreeView::commandStarted, this,
            [&](const QVariant &v) { log << QStringLiteral("start ") + v.toString(); });
    connect(m_phrase.get(), &PhraseFileTreeView::commandProgress, this,
            [&](int done, int total) { log << QStringLiteral("%1/%2").arg(done).arg(total); });
    connect(m_phrase.get(), &PhraseFileTreeView::commandFinished, this, [&](const QVariant &v) {
      log << QStringLiteral("end %1").arg(v.value<PhraseConvertCommandResult>().errorCode);
    });
    QSignalSpy registered(m_phrase.get(), &PhraseFileTreeView::newCommandRegistered);
    QSignalSpy finished(m_phrase.get(), &PhraseFileTreeView::commandFinished);
    int errors = 0;
    connect(m_phrase.get(), &PhraseFileTreeView::notifyError, this, [&] { ++errors; });

    drop(m_phrase.get(), urls(paths));
    // Both commands are registered by the time the drop returns, while the conversions themselves
    // run later; only their ends have to be waited for.
    QCOMPARE(registered.count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 20000);
    QCOMPARE(errors, 0);

    // Each command: its start, then progress from 0 to 100 in order, then
    // its end.
    QStringList order;
    QList<int> done;
    // Progress lines are gathered until an "end" line closes the command, then checked and
    // cleared. Progress that arrived after its own end would fall into the next command's list and
    // spoil its order, or break its start at 0.
    for (const QString &line : log) {
      if (line.startsWith(QLatin1String("start")) || line.startsWith(QLatin1String("end"))) {
        order << line;
        if (line.startsWith(QLatin1String("end"))) {
          QCOMPARE(done.first(), 0);
          QCOMPARE(done.last(), 100);
          QVERIFY(std::is_sorted(done.begin(), done.end()));
          done.clear();
        }
      } else {
        QVERIFY2(line.endsWith(QLatin1String("/100")), qPrintable(line));
        done << line.section(QLatin1Char('/'), 0, 0).toInt();
      }
    }
    // The expected order is taken from the dropped paths, since the order in which the MIDI list
    // hands out its selection is not fixed by this test.
    const QString first = QFileInfo(paths.at(0)).fileName();
    const QString second = QFileInfo(paths.at(1)).fileName();
    QCOMPARE(order, (QStringList{"start Converting " + first, "end 0", "start Converting " + second,
                                 "end 0"}));

    // Four files: the converted a.QPH and song(2).QPH, the copied keep.QPH and the song.QPH that
    // was there before.
    QCOMPARE(names(m_phrase->listedPaths()),
             (QStringList{"a.QPH", "keep.QPH", "song(2).QPH", "song.QPH"}));
    QCOMPARE(phrasetest::readFile(m_data.filePath(QStringLiteral("song.QPH"))), QByteArray("old"));
    QCOMPARE(phrasetest::readFile(m_data.filePath(QStringLiteral("keep.QPH"))),
             QByteArray("phrase"));
    QVERIFY(!m_data.exists(QStringLiteral("x.midi")));
    // The converted file holds phrase data after its 28-byte header.
    QCOMPARE(phrasetest::readFile(m_data.filePath(QStringLiteral("a.QPH"))).mid(28, 4),
             QByteArray("PDRQ"));
  }

  // A failed conversion passes its error on with the file's name and, on a
  // line of its own, why the file was refused; the list reloads all the
  // same.
  void failureIsReported_data() {
    // Empty content stands for the multitrack fixture, which is a good file; that row fails for
    // its channel. Channel 7 counts from 0 and is therefore called channel 8 in the reason.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a MIDI file") << QByteArray("plain text") << 0 << 3
                                     << "The file is not a Standard MIDI File: it does not begin with \"MThd\".";
    QTest::newRow("nothing on the channel") << QByteArray() << 7 << 9
                                            << "Channel 8 holds no notes; the file's notes are on channels 1 and 2.";
  }
  void failureIsReported() {
    QFETCH(QByteArray, content);
    QFETCH(int, channel);
    QFETCH(int, code);
    QFETCH(QString, reason);
    const QString path = m_elsewhere.filePath(QStringLiteral("bad.mid"));
    if (content.isEmpty())
      QVERIFY(QFile::copy(fixture(QStringLiteral("multitrack.mid")), path));
    else
      QVERIFY(phrasetest::writeFile(path, content));
    m_settings->phraseConvert.channel = channel;
    // Done before the spy on reloaded is connected, so the single reload counted below is the one
    // that follows the failed conversion.
    m_phrase->reload();
    QList<QPair<int, QString>> errors;
    connect(m_phrase.get(), &PhraseFileTreeView::notifyError, this,
            [&](CommandErrorCode::T c, const QString &text) { errors.append({int(c), text}); });
    QSignalSpy reloaded(m_phrase.get(), &PhraseFileTreeView::reloaded);
    QSignalSpy finished(m_phrase.get(), &PhraseFileTreeView::commandFinished);
    drop(m_phrase.get(), urls({path}));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first, code);
    QCOMPARE(errors.first().second, QStringLiteral("bad.mid\n") + reason);
    QCOMPARE(reloaded.count(), 1);
    QCOMPARE(m_phrase->listedPaths(), QStringList());
  }

  // Every MIDI file of a drop is converted on its own, whichever way the
  // files come: a file the converter refuses is told with its name and
  // reason and the files after it are converted all the same, and a
  // keyboard transfer failing ahead of them stops none of them.
  void everyFileOfABatchIsConverted_data() {
    // The two ways matter because the data differs: the MIDI list hands over its own MimeData type
    // with a list of paths, another program plain URLs.
    QTest::addColumn<bool>("fromMidiList"); // else from another program
    QTest::addColumn<bool>("failingTransfer");
    QTest::newRow("refused file, from the MIDI list") << true << false;
    QTest::newRow("refused file, from another program") << false << false;
    QTest::newRow("failing transfer, from the MIDI list") << true << true;
    QTest::newRow("failing transfer, from another program") << false << true;
  }
  void everyFileOfABatchIsConverted() {
    QFETCH(bool, fromMidiList);
    QFETCH(bool, failingTransfer);
    const QDir source = fromMidiList ? m_data : m_elsewhere;
    QStringList files{"multitrack.mid", "longnote.mid"};
    // The refused file goes into the middle, so that when the paths are dropped as URLs one file
    // comes before it and one after it. With the failing transfer it is left out, so any error
    // seen would have to come from the transfer.
    if (!failingTransfer)
      files.insert(1, QStringLiteral("ch2.mid"));
    for (const QString &name : files)
      copyFixture(name, source, name);
    m_settings->phraseConvert.channel = 0;

    QMimeData *data = nullptr;
    if (fromMidiList) {
      m_midi->reload();
      m_midi->selectAll();
      data = m_midi->selectionMimeData();
      // The cast succeeds only for the program's own type, which makes sure that this row really
      // takes the path for data from the list.
      QCOMPARE(names(qobject_cast<kiv::lorb::data::MimeData *>(data)->filePaths), names(files));
    } else {
      QStringList paths;
      for (const QString &name : files)
        paths << source.filePath(name);
      data = urls(paths);
    }

    QList<QPair<int, QString>> errors;
    connect(m_phrase.get(), &PhraseFileTreeView::notifyError, this,
            [&](CommandErrorCode::T c, const QString &text) { errors.append({int(c), text}); });
    QSignalSpy finished(m_phrase.get(), &PhraseFileTreeView::commandFinished);
    QSharedPointer<HeldFailingTransfer> transfer;
    if (failingTransfer) {
      // Queued before the drop and held, so the conversions line up behind it. It is let go only
      // after the drop, which puts its failure at the moment when all of them are waiting.
      transfer.reset(new HeldFailingTransfer);
      m_comm->connectCancel(transfer);
      QVERIFY(m_comm->enqueue(transfer, 4));
    }
    drop(m_phrase.get(), data);
    // The data is gone before the conversions are waited for, so the view has to take the paths
    // out of it while it handles the drop.
    delete data;
    if (transfer)
      transfer->letGo.release();
    // A refused conversion reports its end as well, so the count is that of the dropped files, not
    // of the phrases written.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), files.size(), 20000);

    QStringList failed;
    for (const QList<QVariant> &f : finished) {
      const auto r = f.first().value<PhraseConvertCommandResult>();
      if (r.errorCode != 0)
        failed << QStringLiteral("%1 %2").arg(r.errorCode).arg(r.fileName);
    }
    // The transfer was not started by the phrase list, so its failure must show up neither in the
    // list's results nor in its errors.
    if (failingTransfer) {
      QCOMPARE(failed, QStringList());
      QCOMPARE(errors.count(), 0);
    } else {
      QCOMPARE(failed, QStringList{"9 ch2.mid"});
      QCOMPARE(errors.count(), 1);
      QCOMPARE(errors.first().first, int(CommandErrorCode::PhraseConvertFailed));
      QCOMPARE(errors.first().second,
               QStringLiteral("ch2.mid\nChannel 1 holds no notes; the file's notes are on channel 2."));
    }
    // The same two phrases are expected in every row; the refused ch2.mid leaves no file of its
    // own.
    QCOMPARE(names(m_phrase->listedPaths()), (QStringList{"longnote.QPH", "multitrack.QPH"}));
    for (const QString &phrase : {QStringLiteral("longnote.QPH"), QStringLiteral("multitrack.QPH")})
      QCOMPARE(phrasetest::readFile(m_data.filePath(phrase)).mid(28, 4), QByteArray("PDRQ"));
  }

  // Files dragged from another program onto a list whose folder cannot take
  // them (no write permission, a full disk): MIDI files onto the MIDI list,
  // phrase files onto the phrase list.  One "File Write Error" names each
  // file in the folder with the system's reason; nothing is left behind.
  void failedCopiesNameFileAndReason_data() {
    // The hindrance decides the reason: a folder without write permission gives EACCES, a file
    // grown past the size limit gives EFBIG.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("hindrance");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("error");
    QTest::newRow("MIDI list, read-only folder") << "midi" << "read-only" << "mid" << EACCES;
    QTest::newRow("MIDI list, full disk") << "midi" << "size limit" << "mid" << EFBIG;
    QTest::newRow("phrase list, read-only folder") << "phrase" << "read-only" << "QPH" << EACCES;
    QTest::newRow("phrase list, full disk") << "phrase" << "size limit" << "QPH" << EFBIG;
  }
  void failedCopiesNameFileAndReason() {
    QFETCH(QString, list);
    QFETCH(QString, hindrance);
    QFETCH(QString, suffix);
    QFETCH(int, error);
    kiv::lorb::gui::MessageDialog::createInstance();
    kiv::lorb::gui::MessageDialog::setEnabled(true);
    // Records the message boxes and answers them with Ok, so that no real dialog waits for a user.
    auto boxes = std::make_shared<kiv::lorb::gui::RecordingMessagePresenter>();
    boxes->defaultAnswer = QMessageBox::Ok;
    const auto oldPresenter = kiv::lorb::gui::MessageDialog::setPresenter(boxes);
    const QStringList files{"one." + suffix, "two." + suffix};
    QStringList paths;
    for (const QString &file : files) {
      paths << m_elsewhere.filePath(file);
      QFile out(paths.last());
      QVERIFY(out.open(QIODevice::WriteOnly));
      // 300 bytes are well over the 100 passed to the hindrance below, so a copy cannot fit under
      // the size limit.
      out.write(QByteArray(300, 'x'));
    }
    // The two views are different classes, and the conditional needs one common type; casting the
    // first lets the second convert to it.
    QAbstractItemView *view = list == "midi" ? static_cast<QAbstractItemView *>(m_midi.get()) : m_phrase.get();
    // Only the phrase list is given a size in init(), so the MIDI list needs one here before it
    // can take a drop.
    view->resize(300, 300);
    {
      vqtest::WriteHindrance hindered(hindrance, m_data.path(), 100);
      QVERIFY(hindered.isActive());
      std::unique_ptr<QMimeData> data(urls(paths));
      drop(view, data.get());
    }
    // Lets events still waiting run while the recording presenter is in place, so a box that comes
    // late is counted too.
    QCoreApplication::processEvents();
    kiv::lorb::gui::MessageDialog::setPresenter(oldPresenter);
    QStringList texts;
    for (const auto &box : boxes->shown)
      texts << box.text;
    const QString failure =
        QStringLiteral("%1 could not be written: ") + QString::fromLocal8Bit(std::strerror(error));
    // The list of texts has one entry: both failures share a single box, with an empty line
    // between them, rather than one box for each file.
    QCOMPARE(texts, QStringList{QStringLiteral("File Write Error\n") + failure.arg(m_data.filePath(files.at(0))) +
                                QStringLiteral("\n\n") + failure.arg(m_data.filePath(files.at(1)))});
    // Hidden files are listed as well, so a temporary file under a hidden name would be found.
    QCOMPARE(m_data.entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  // A conversion into a data folder that has run full is told with the
  // phrase file's path and the reason, once; nothing is left behind.
  void aFullDataFolderIsToldWithTheFileAndTheReason() {
    kiv::lorb::gui::MessageDialog::createInstance();
    kiv::lorb::gui::MessageDialog::setEnabled(true);
    auto boxes = std::make_shared<kiv::lorb::gui::RecordingMessagePresenter>();
    boxes->defaultAnswer = QMessageBox::Ok;
    const auto oldPresenter = kiv::lorb::gui::MessageDialog::setPresenter(boxes);
    // Reports no free space at all. The query is static, so it also reaches the file written by
    // the command, and it has to stay until that command has finished.
    kiv::lorb::file::AbstractFile::setDiskSpaceQuery(
        [](const QDir &) { return qMakePair(quint64(0), quint64(1) << 30); });
    const QString path = m_elsewhere.filePath(QStringLiteral("song.mid"));
    QVERIFY(QFile::copy(fixture(QStringLiteral("multitrack.mid")), path));
    m_settings->phraseConvert.channel = 0;
    int errors = 0;
    connect(m_phrase.get(), &PhraseFileTreeView::notifyError, this, [&] { ++errors; });
    QSignalSpy finished(m_phrase.get(), &PhraseFileTreeView::commandFinished);
    drop(m_phrase.get(), urls({path}));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    // The box may follow the end of the command, and a second one would be a fault; the short wait
    // gives either the time to appear before the presenter is put back.
    QTest::qWait(20);
    QCoreApplication::processEvents();
    kiv::lorb::file::AbstractFile::setDiskSpaceQuery({});
    kiv::lorb::gui::MessageDialog::setPresenter(oldPresenter);
    QCOMPARE(finished.first().first().value<PhraseConvertCommandResult>().errorCode,
             int(CommandErrorCode::FileWrite));
    // The result carries the write error, but notifyError stays silent because the message box
    // already tells it; both together would inform the user twice.
    QCOMPARE(errors, 0);
    QCOMPARE(boxes->shown.size(), 1);
    const QString expected = QStringLiteral("File Write Error\n") +
                             m_data.absoluteFilePath(QStringLiteral("song.QPH")) +
                             QStringLiteral(" could not be written: ") +
                             QString::fromLocal8Bit(std::strerror(ENOSPC)) +
                             QStringLiteral(" (0 bytes free, ");
    QVERIFY2(boxes->shown.first().text.startsWith(expected), qPrintable(boxes->shown.first().text));
    QCOMPARE(m_data.entryList(QDir::Files), QStringList());
  }
};

VQ_TEST_MAIN(TestPhraseFileViews)
#include "tst_phrasefileviews.moc"
