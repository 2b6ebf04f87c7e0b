// Writes a melody tone from 16 one-channel samples of 786,432 bytes each
// (the largest the editor accepts) and compares the time with md5sum, run as
// a process over the same sample files: every wave is read and hashed once
// by the writer, so hashing the input is the floor it is measured against.
// Both run on all of the machine's cores, then again pinned to one core.
//
// Usage: bench_tonefile [rounds]   (default 5; the best round is reported)

#include "lb/source/file/wavefileheader.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/tonefile/userwavetonewriters.h"
#include "ted/data/tonefile/wavecipher.h"
#include "ted/data/tonefile/wavefileinfo.h"
#include "lb/source/midi/sysex/crc32.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;

namespace {

constexpr int kWaves = 16;
constexpr int kBytes = 786432;

// The number matters for the WAVEPARAM sets, which main() numbers 0 to 15 like the waveIndex of
// the sources; the other sets keep 0.
QSharedPointer<PsDataContainer> makeSet(int category, int number = 0) {
  QSharedPointer<PsDataContainer> s(new PsDataContainer(category));
  s->unlock();
  s->dataNumber = number;
  return s;
}

// Taking the minimum drops rounds slowed by other load or by cold caches. It needs rounds of at
// least 1, since with none it would return the largest double.
double best(int rounds, const std::function<double()> &once) {
  double b = std::numeric_limits<double>::max();
  for (int r = 0; r < rounds; ++r)
    b = std::min(b, once());
  return b;
}

// Keeps this process, and the threads and processes it starts from now on,
// on the first core it may use.
bool pinToOneCore() {
#ifdef Q_OS_LINUX
  cpu_set_t set;
  CPU_ZERO(&set);
  // The 0 names the calling thread, whose mask is inherited by threads and processes created
  // later. Choosing from the current mask matters because a fixed core 0 may be outside the set
  // this process is allowed, and setting it would then fail.
  if (sched_getaffinity(0, sizeof set, &set) != 0)
    return false;
  int first = -1;
  for (int c = 0; c < CPU_SETSIZE && first < 0; ++c)
    if (CPU_ISSET(c, &set))
      first = c;
  CPU_ZERO(&set);
  CPU_SET(first, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0;
#else
  return false;
#endif
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  // A word that is not a number reads as 0 and so becomes one round.
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  WaveCipherKey::setCurrent(WaveCipherKey::builtIn());

  // The folder is deleted with all its contents when dir goes out of scope, so it has to outlive
  // every measurement below.
  QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "no temporary folder\n");
    return 1;
  }
  QStringList files;
  std::vector<WaveSource> sources;
  // The fixed seed gives the same samples on every run, so times can be compared between runs. The
  // state carries on from one wave to the next, which keeps their contents different.
  quint32 x = 12345;
  for (int w = 0; w < kWaves; ++w) {
    QByteArray pcm(kBytes, '\0');
    for (int n = 0; n < kBytes; ++n) {
      // The product wraps modulo 2^32 by design. The byte comes from bits 16 to 23 because the
      // lowest bits of such a generator repeat after short periods.
      x = x * 1103515245u + 12345u;
      pcm[n] = char(x >> 16);
    }
    const QString path = dir.filePath(QStringLiteral("Sample_%1.wav").arg(w, 3, 10, QLatin1Char('0')));
    // Leaving the loop body closes the file and flushes it, so the data is complete before a later
    // step reads it.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(kiv::lorb::file::wavFileHeaderBytes(kBytes, 44100, 16, 1) + pcm) != kBytes + 44) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    files << path;
    WaveSource s;
    s.setPath(path, 0);
    s.waveIndex = quint8(w);
    sources.push_back(s);
  }

  qint64 fileSize = 0;
  bool failed = false;
  // Each round uses a new generator and builds its parameter sets before the timer starts; only
  // handing over the inputs and generate() are timed. A failed round still returns a time, so the
  // caller must check failed before using any result.
  auto writeOnce = [&]() -> double {
    UserWaveQtnGenerator g;
    UserWaveToneGenerator::SetMap sets;
    sets[PS::TONE] = {makeSet(PS::TONE)};
    sets[PS::MELODY] = {makeSet(PS::MELODY)};
    sets[PS::SPLIT] = {makeSet(PS::SPLIT)};
    for (int w = 0; w < kWaves; ++w)
      sets[PS::WAVEPARAM].push_back(makeSet(PS::WAVEPARAM, w));
    QElapsedTimer t;
    t.start();
    g.setParameterSets(sets);
    g.setWaveSources(sources);
    try {
      g.generate(dir.filePath(QStringLiteral("Bench.qtn")));
    } catch (const UserWaveToneGenerator::generate_error &e) {
      std::fprintf(stderr, "generate failed with code %d\n", e.code());
      failed = true;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    fileSize = QFileInfo(g.outputPath()).size();
    return ms;
  };
  // The time covers starting the process, hashing all files and waiting for its end.
  // waitForFinished() also returns false when md5sum cannot be started, or after 60 seconds.
  auto md5sumOnce = [&]() -> double {
    QProcess md5;
    QElapsedTimer t;
    t.start();
    md5.start(QStringLiteral("md5sum"), files);
    if (!md5.waitForFinished(60000) || md5.exitCode() != 0) {
      std::fprintf(stderr, "md5sum could not be run\n");
      failed = true;
    }
    return t.nsecsElapsed() / 1e6;
  };

  const double writeAll = best(rounds, writeOnce);
  const double md5All = best(rounds, md5sumOnce);
  if (failed)
    return 1;

  // The writer's stages on their own, for the breakdown.
  double tRead = 0, tMd5 = 0, tRc4 = 0, tCrc = 0, tSave = 0;
  {
    QElapsedTimer t;
    QByteArray body;
    std::vector<QByteArray> pcms;
    t.start();
    for (const QString &path : files)
      pcms.push_back(WaveFileInfo(path).readPcm(2));
    tRead = t.nsecsElapsed() / 1e6;
    t.restart();
    // The ids must be taken before the next stage, which encrypts the same buffers in place.
    for (const QByteArray &p : pcms)
      body.append(WaveFileInfo::waveIdOf(p, 0, 60, 0));
    tMd5 = t.nsecsElapsed() / 1e6;
    t.restart();
    for (QByteArray &p : pcms)
      Encrypter().crypt(p);
    tRc4 = t.nsecsElapsed() / 1e6;
    for (const QByteArray &p : pcms)
      body.append(p);
    // Restarting here keeps the appending of the samples out of both the rc4 and the crc32 time.
    t.restart();
    // Storing to a volatile keeps the compiler from dropping a checksum that nothing else uses.
    volatile quint32 crc = kiv::lorb::sysex::crc32(body);
    (void)crc;
    tCrc = t.nsecsElapsed() / 1e6;
    t.restart();
    QSaveFile out(dir.filePath(QStringLiteral("Stages.bin")));
    if (out.open(QIODevice::WriteOnly)) {
      out.write(body);
      // QSaveFile writes to a temporary file and renames it on commit(), so the rename is part of
      // the measured time.
      out.commit();
    }
    tSave = t.nsecsElapsed() / 1e6;
  }

  // Nothing lifts the pinning again, so the measurements on all cores and the stages have to come
  // before it.
  const bool pinned = pinToOneCore();
  const double writeOne = pinned ? best(rounds, writeOnce) : 0;
  const double md5One = pinned ? best(rounds, md5sumOnce) : 0;
  if (failed)
    return 1;

  std::printf("tone file of %d waves x %d bytes: %lld bytes\n", kWaves, kBytes,
              static_cast<long long>(fileSize));
  std::printf("all %2d cores: write %8.2f ms, md5sum %8.2f ms, write / md5sum %.2f (goal 1)\n",
              QThread::idealThreadCount(), writeAll, md5All, writeAll / md5All);
  // A ratio above 1 means the writer is slower: 30 ms against 20 ms prints 1.50. The goals are
  // only printed and do not affect the exit code.
  if (pinned)
    std::printf("one core:     write %8.2f ms, md5sum %8.2f ms, write / md5sum %.2f (goal 2)\n",
                writeOne, md5One, writeOne / md5One);
  else
    std::printf("one core:     not measured (no way to pin the process here)\n");
  std::printf("stages on their own: read %.2f, md5 %.2f, rc4 %.2f, crc32 %.2f, save %.2f ms\n",
              tRead, tMd5, tRc4, tCrc, tSave);
  return 0;
}
