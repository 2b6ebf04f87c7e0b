// Queued single-parameter writes per second: through the communicator, its
// communication thread, the device handler (send interval 0) and the virtual
// MIDI backend, against the codec alone (building and encoding the same IPS
// messages).
//
//   bench_commwrites [count]      default 20000 writes

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "lb/source/comm/basekeyboardcommunicator.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/sysex/encoder.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"

namespace {

// A melody-tone parameter in work memory, as live editing writes.
constexpr int Category = kiv::lorb::sysex::PS::MELODY;
constexpr int ParameterId = 3;
constexpr int MemType = kiv::lorb::sysex::PS::WORK;

double perSecond(int count, qint64 ns) { return ns > 0 ? count * 1e9 / double(ns) : 0.0; }

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const int count = argc > 1 ? qMax(1, QString(argv[1]).toInt()) : 20000;
  QTextStream out(stdout);

  // Codec alone.
  QElapsedTimer timer;
  timer.start();
  qint64 bytes = 0;
  for (int i = 0; i < count; ++i) {
    kiv::lorb::sysex::IPSEncoder encoder(Category, MemType);
    encoder.setParameterId(ParameterId);
    encoder.setValue(i & 0x7F);
    bytes += encoder.encoded().size();
  }
  const qint64 codecNs = timer.nsecsElapsed();

  // Through the thread and the virtual backend.
  auto backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
  kiv::platform::setMidiBackend(backend);
  auto in = backend->addInput("Bench");
  auto port = backend->addOutput("Bench");
  std::mutex mutex;
  std::condition_variable arrived;
  int received = 0;
  port->setListener([&](const QByteArray &) {
    std::lock_guard<std::mutex> lock(mutex);
    if (++received >= count)
      arrived.notify_all();
  });
  kiv::lorb::comm::BaseKeyboardCommunicator::setDeviceHandlerSetup(
      [](kiv::lorb::midi::DeviceHandler *h) { h->setSearchReplyTimeout(1); });
  auto comm = std::make_unique<kiv::ted::comm::KeyboardCommunicatorTed>();
  if (!comm->reconnectByNames("Bench", "Bench")) {
    out << "cannot open the virtual ports\n";
    return 1;
  }
  comm->deviceHandler()->setSendInterval(0);
  {
    // The search request of the construction is not a write.
    std::lock_guard<std::mutex> lock(mutex);
    received = 0;
  }

  timer.restart();
  for (int i = 0; i < count; ++i)
    comm->writeParameters(Category, ParameterId, i & 0x7F, 0, 0, {}, MemType);
  const qint64 queueNs = timer.nsecsElapsed();
  {
    std::unique_lock<std::mutex> lock(mutex);
    arrived.wait_for(lock, std::chrono::seconds(120), [&] { return received >= count; });
  }
  const qint64 threadNs = timer.nsecsElapsed();
  comm.reset();
  kiv::platform::setMidiBackend(nullptr);

  out << "writes: " << count << " (" << bytes / count << " bytes each)\n";
  out << QString("codec alone:          %1 writes/s\n").arg(perSecond(count, codecNs), 12, 'f', 0);
  out << QString("queueing (GUI side):  %1 writes/s\n").arg(perSecond(count, queueNs), 12, 'f', 0);
  out << QString("through the thread:   %1 writes/s (%2 delivered)\n")
             .arg(perSecond(received, threadNs), 12, 'f', 0)
             .arg(received);
  return received >= count ? 0 : 1;
}
