// Sample-rate conversion of long stereo recordings: time and peak memory of
// our converter (42,819 to 44,100 Hz, 16-bit stereo, 8 taps) against sox on
// the same files in the same run.  The files are generated here (1 and 10
// minutes by default; other lengths as arguments, in minutes) in a temporary
// folder and removed afterwards.
//
// Each conversion runs in a child process of its own, so the peak resident
// memory reported is that conversion's alone: with the paged arrays it must
// stay flat as the file grows.
//
//   bench_samplerate [minutes...]
//   bench_samplerate --convert input output [target rate]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "lb/source/audio/samplingformatconverter.h"
#include "lb/source/file/wavefileheader.h"

namespace {

constexpr quint32 SourceRate = 42819;
constexpr quint32 TargetRate = 44100;

// A 16-bit stereo file of the given length: two sines and a little noise,
// written in blocks so that the generator itself stays small.
bool writeSource(const QString &path, double minutes) {
  const quint64 frames = quint64(minutes * 60.0 * SourceRate);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  f.write(kiv::lorb::file::wavFileHeaderBytes(quint32(frames * 4), SourceRate, 16, 2));
  std::vector<qint16> block(2 * 65536);
  quint32 noise = 12345;
  for (quint64 done = 0; done < frames;) {
    const quint64 n = qMin<quint64>(65536, frames - done);
    for (quint64 i = 0; i < n; ++i) {
      const double t = double(done + i) / SourceRate;
      noise = noise * 1664525u + 1013904223u;
      const double dither = (double(noise >> 16) / 65536.0 - 0.5) * 200.0;
      block[2 * i] = qint16(12000 * std::sin(2 * M_PI * 440.0 * t) + dither);
      block[2 * i + 1] = qint16(9000 * std::sin(2 * M_PI * 1250.0 * t) - dither);
    }
    if (f.write(reinterpret_cast<const char *>(block.data()), qint64(n * 4)) != qint64(n * 4))
      return false;
    done += n;
  }
  return true;
}

struct Run {
  bool ok = false;
  double seconds = 0;
  double peakMiB = 0;
};

// Runs argv in a child with its output discarded; wall time and the child's
// own peak resident memory.
Run runChild(const std::vector<std::string> &args) {
  Run run;
  std::vector<char *> argv;
  for (const std::string &a : args)
    argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  QElapsedTimer timer;
  timer.start();
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0)
    return run;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid)
    return run;
  run.seconds = timer.nsecsElapsed() / 1e9;
  run.peakMiB = usage.ru_maxrss / 1024.0; // kilobytes on Linux
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

qint64 frames(const QString &path) {
  kiv::lorb::file::WavFileHeader h;
  if (h.parse(path) != kiv::lorb::file::WaveFileHeader::ParseOk || h.blockAlign() == 0)
    return -1;
  return h.dataLength() / h.blockAlign();
}

} // namespace

int main(int argc, char *argv[]) {
  // The child that converts: bench_samplerate --convert in out [rate]
  // (also handy for comparing outputs of two builds).
  if ((argc == 4 || argc == 5) && QByteArray(argv[1]) == "--convert") {
    QCoreApplication app(argc, argv);
    kiv::lorb::audio::SamplingFormatConverter converter;
    const quint32 rate = argc == 5 ? QByteArray(argv[4]).toUInt() : TargetRate;
    return converter.convert(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), 8,
                             rate);
  }

  QCoreApplication app(argc, argv);
  QList<double> lengths;
  for (int i = 1; i < argc; ++i)
    lengths << QString::fromLocal8Bit(argv[i]).toDouble();
  if (lengths.isEmpty())
    lengths << 1 << 10;

  QTemporaryDir dir;
  if (!dir.isValid())
    return 1;
  const bool haveSox = runChild({"sox", "--version"}).ok;
  const std::string self = QCoreApplication::applicationFilePath().toStdString();

  std::printf("16-bit stereo %u Hz -> %u Hz, 8 taps; temporary folder %s\n", SourceRate,
              TargetRate, qPrintable(QDir::tempPath()));
  std::printf("%8s %9s | %9s %10s %10s | %9s %10s %10s | %7s\n", "minutes", "input MB",
              "ours s", "ours MiB", "frames", "sox s", "sox MiB", "frames", "ratio");
  for (double minutes : lengths) {
    const QString in = dir.filePath(QStringLiteral("in_%1.wav").arg(minutes));
    const QString ours = dir.filePath(QStringLiteral("ours_%1.wav").arg(minutes));
    const QString theirs = dir.filePath(QStringLiteral("sox_%1.wav").arg(minutes));
    if (!writeSource(in, minutes)) {
      std::printf("cannot write %s\n", qPrintable(in));
      return 1;
    }
    const Run a = runChild({self, "--convert", in.toStdString(), ours.toStdString()});
    Run b;
    if (haveSox)
      b = runChild({"sox", in.toStdString(), "-b", "16", theirs.toStdString(), "rate",
                    std::to_string(TargetRate)});
    // Our time as a multiple of sox's on the same file in the same run.
    char ratio[32] = "-";
    if (a.ok && b.ok && b.seconds > 0)
      std::snprintf(ratio, sizeof ratio, "%.2fx", a.seconds / b.seconds);
    std::printf("%8.1f %9.1f | %9.2f %10.1f %10lld | %9.2f %10.1f %10lld | %7s%s\n", minutes,
                QFileInfo(in).size() / 1e6, a.seconds, a.peakMiB,
                static_cast<long long>(a.ok ? frames(ours) : -1), b.seconds, b.peakMiB,
                static_cast<long long>(b.ok ? frames(theirs) : -1), ratio,
                haveSox ? "" : "  (sox not installed)");
    std::fflush(stdout);
    QFile::remove(in);
    QFile::remove(ours);
    QFile::remove(theirs);
  }
  return 0;
}
