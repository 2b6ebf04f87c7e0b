// Throughput of a bulk send: 100 KB sent to the emulated keyboard through
// the communicator (send interval 0), whole sessions including the checks
// before them, against the codec alone (HBS encode + decode of the same
// pieces, as bench_hbscodec measures it).  Prints bytes per second.
//
// Usage: bench_bulksend [kilobytes, default 100] [rounds, default 5]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "lb/source/comm/bulksendcommand.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"
#include "platform/virtualmidibackend.h"
#include "tests/emu/emubulk.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"

using namespace kiv::lorb;

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const int kilobytes = argc > 1 ? std::atoi(argv[1]) : 100;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (kilobytes <= 0 || kilobytes > 4096 || rounds <= 0) {
    std::fprintf(stderr, "kilobytes 1..4096, rounds > 0\n");
    return 2;
  }
  const int size = kilobytes * 1024;
  QByteArray data(size, 0);
  for (int i = 0; i < size; ++i)
    data[i] = char(QRandomGenerator::global()->bounded(256));

  auto backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
  kiv::platform::setMidiBackend(backend);
  kiv::emu::EmulatedKeyboard keyboard(backend, QStringLiteral("QP-N Keyboard"));
  kiv::emu::EmuSystem system(keyboard);
  kiv::emu::EmuBulk bulk(keyboard, system);
  system.setCategoryMemory(35, 64u << 20);

  int status = 0;
  {
    comm::KeyboardCommunicator communicator;
    if (!communicator.isConnected()) {
      std::fprintf(stderr, "emulated keyboard not found\n");
      return 1;
    }
    communicator.deviceHandler()->setSendInterval(0);
    data::KeyboardInfo::current = data::KeyboardInfo::find(QStringLiteral("RT-9K"), 35520);

    // One unmeasured round first: the first session pays for the start-up
    // of the ports' delivery and the resources.
    if (communicator.sendPsData(35, data, 0, 1) != 0) {
      std::fprintf(stderr, "warm-up send failed\n");
      return 1;
    }
    double best = 0, total = 0;
    for (int r = 0; r < rounds; ++r) {
      QElapsedTimer timer;
      timer.start();
      const int code = communicator.sendPsData(35, data, 0, 1);
      const double seconds = double(timer.nsecsElapsed()) / 1e9;
      if (code != 0 || bulk.areaData(35, 1, 0) != data) {
        std::fprintf(stderr, "send failed with code %d\n", code);
        status = 1;
        break;
      }
      const double rate = double(size) / seconds;
      best = qMax(best, rate);
      total += rate;
      std::printf("round %d: %8.1f ms  %12.0f bytes/s\n", r + 1, seconds * 1e3, rate);
    }

    // The codec alone over the same pieces.
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    for (int r = 0; r < rounds; ++r)
      for (int pos = 0; pos < size; pos += comm::BulkSendCommand::DefaultChunkLength) {
        sysex::HBSEncoder encoder(35, 1, 0);
        encoder.setData(data.mid(pos, comm::BulkSendCommand::DefaultChunkLength));
        sysex::HBSDecoder decoder;
        decoder.decode(encoder.encoded());
        bytes += decoder.data().size();
      }
    const double codec = double(bytes) / (double(timer.nsecsElapsed()) / 1e9);

    if (status == 0) {
      std::printf("bulk send of %d bytes, send interval 0, %d rounds\n", size, rounds);
      std::printf("bulk send (best):   %12.0f bytes/s\n", best);
      std::printf("bulk send (mean):   %12.0f bytes/s\n", total / rounds);
      std::printf("codec only:         %12.0f bytes/s  (see also bench_hbscodec)\n", codec);
      std::printf("ratio codec/send:   %.1f\n", codec / best);
    }
  }
  kiv::platform::setMidiBackend(nullptr);
  return status;
}
