// Without an ALSA sequencer or a JACK server the MIDI systems' complaints go
// through the program's log, one line per system that cannot start, however
// often the ports are listed; nothing reaches the standard error stream
// directly.  A program of its own: each system is reported once per process.

#include "tests/support/testmain.h"

#include "platform/rtmidibackend.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

QStringList g_logged;

void collect(QtMsgType, const QMessageLogContext &, const QString &message) { g_logged << message; }

// Sends this process's standard error stream into a file while it lives.
class StderrToFile {
public:
  explicit StderrToFile(const QString &path) {
    std::fflush(stderr);
    m_saved = ::dup(2);
    m_file = std::fopen(QFile::encodeName(path).constData(), "w");
    if (m_file)
      ::dup2(::fileno(m_file), 2);
  }
  ~StderrToFile() {
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
    if (m_file)
      std::fclose(m_file);
  }

private:
  int m_saved = -1;
  FILE *m_file = nullptr;
};

} // namespace

class TestRtMidiLog : public QObject {
  Q_OBJECT

private slots:
  void unavailableSystemsAreLoggedOnceEach() {
    if (QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
      QSKIP("this machine has an ALSA sequencer");
    QTemporaryFile stderrFile;
    QVERIFY(stderrFile.open());
    {
      const QtMessageHandler previous = qInstallMessageHandler(&collect);
      StderrToFile redirect(stderrFile.fileName());
      kiv::platform::RtMidiBackend backend;
      for (int i = 0; i < 3; ++i) {
        QVERIFY(backend.inputPorts().isEmpty());
        QVERIFY(backend.outputPorts().isEmpty());
      }
      kiv::platform::MidiPortInfo ghost;
      ghost.name = ghost.systemName = QStringLiteral("No such port");
      QVERIFY(!backend.createInPort(ghost)->open([](const QByteArray &) {}));
      QVERIFY(!backend.createOutPort(ghost)->open());
      qInstallMessageHandler(previous);
    }
    const QByteArray printed = stderrFile.readAll();
    QVERIFY2(printed.isEmpty(), printed.constData());
    QCOMPARE(g_logged.filter(QStringLiteral("ALSA")).size(), 1);
    QVERIFY2(g_logged.filter(QStringLiteral("ALSA")).first().contains(QStringLiteral("/dev/snd/seq")),
             qPrintable(g_logged.join(QLatin1Char('\n'))));
    // JACK, when this build of the MIDI library has it and no server runs.
    QVERIFY(g_logged.filter(QStringLiteral("JACK"), Qt::CaseInsensitive).size() <= 1);
    QVERIFY2(g_logged.size() <= 2, qPrintable(g_logged.join(QLatin1Char('\n'))));
  }

  // A system found unavailable is taken as such for the recheck time: the
  // listings of one search (and of start-up's two) probe it once; with no
  // recheck time every listing probes again.
  void unavailableSystemsAreProbedOncePerRecheckTime() {
    using kiv::platform::RtMidiBackend;
    if (QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
      QSKIP("this machine has an ALSA sequencer");
    const QtMessageHandler previous = qInstallMessageHandler(&collect);
    RtMidiBackend backend;
    RtMidiBackend::setUnavailableRecheckMs(600000);
    int before = RtMidiBackend::systemProbeCount();
    QVERIFY(backend.inputPorts().isEmpty());
    const int systems = RtMidiBackend::systemProbeCount() - before;
    QVERIFY(systems >= 1);
    for (int i = 0; i < 3; ++i) {
      QVERIFY(backend.outputPorts().isEmpty());
      QVERIFY(backend.inputPorts().isEmpty());
    }
    QCOMPARE(RtMidiBackend::systemProbeCount() - before, systems);

    RtMidiBackend::setUnavailableRecheckMs(0);
    before = RtMidiBackend::systemProbeCount();
    for (int i = 0; i < 3; ++i) {
      QVERIFY(backend.inputPorts().isEmpty());
      QVERIFY(backend.outputPorts().isEmpty());
    }
    QCOMPARE(RtMidiBackend::systemProbeCount() - before, 6 * systems);
    RtMidiBackend::setUnavailableRecheckMs(RtMidiBackend::DefaultUnavailableRecheckMs);
    qInstallMessageHandler(previous);
  }
};

VQ_TEST_MAIN_CORE(TestRtMidiLog)
#include "tst_rtmidilog.moc"
