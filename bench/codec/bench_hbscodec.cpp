// Throughput of HBS bulk blocks: encode + decode (packing, CRC, checks)
// against a plain memcpy of the same bytes.  Prints bytes per second.
//
// Usage: bench_hbscodec [block size, default 152] [seconds per run, default 1]

#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace kiv::lorb::sysex;

namespace {

// Calls round in batches until the requested time has passed, then divides the bytes handled by
// the time really taken. With 152 bytes per round, 1000 batches are 64000 rounds; in 1.0 s that
// gives 9728000 bytes/s.
template <class F> double bytesPerSecond(qint64 bytesPerRound, double seconds, F &&round) {
  QElapsedTimer timer;
  timer.start();
  qint64 rounds = 0;
  const qint64 limit = qint64(seconds * 1e9);
  while (timer.nsecsElapsed() < limit) {
    // The clock is read once per 64 rounds, so its cost barely weighs on short rounds.
    for (int i = 0; i < 64; ++i)
      round();
    rounds += 64;
  }
  // The timer is read again here because the last batch usually overruns the limit.
  return double(bytesPerRound) * double(rounds) / (double(timer.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char **argv) {
  const int blockSize = argc > 1 ? std::atoi(argv[1]) : 152;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 1.0;
  // Text that is not a number parses as 0, which passes as a block size but is refused as a
  // duration.
  if (blockSize < 0 || blockSize > HBSEncoder::MaxDataLength || seconds <= 0) {
    std::fprintf(stderr, "block size 0..%d, seconds > 0\n", HBSEncoder::MaxDataLength);
    return 2;
  }

  QByteArray data(blockSize, 0);
  for (int i = 0; i < blockSize; ++i)
    data[i] = char(QRandomGenerator::global()->bounded(256));

  // Volatile, so the compiler must perform each update and cannot drop the result as unused.
  volatile quint64 sink = 0;
  // Encoder, decoder and message are built anew each round, so their construction counts in the
  // figure.
  const double codec = bytesPerSecond(blockSize, seconds, [&] {
    HBSEncoder encoder(3, 1, 5);
    encoder.setData(data);
    QByteArray message;
    encoder.encode(message);
    HBSDecoder decoder;
    decoder.decode(message);
    sink = sink + quint64(decoder.data().size());
  });
  if (sink != 0) {
    // The contents are compared outside the timed rounds, which only add up sizes.
    HBSEncoder check(3, 1, 5);
    check.setData(data);
    HBSDecoder decoder;
    decoder.decode(check.encoded());
    if (decoder.data() != data) {
      std::fprintf(stderr, "round trip failed\n");
      return 1;
    }
  }

  // The extra byte keeps target[0] valid for a block size of 0.
  std::vector<char> target(size_t(blockSize) + 1);
  const double copy = bytesPerSecond(blockSize, seconds, [&] {
    std::memcpy(target.data(), data.constData(), size_t(blockSize));
    sink = sink + quint64(quint8(target[0]));
  });

  std::printf("HBS block of %d bytes (%d-byte message)\n", blockSize, hbsMessageLength(blockSize));
  std::printf("encode+decode: %12.0f bytes/s\n", codec);
  std::printf("memcpy:        %12.0f bytes/s\n", copy);
  std::printf("ratio memcpy/codec: %.1f\n", copy / codec);
  return 0;
}
