// Single-parameter writes, two ways:
//
//  - throughput: queued writes per second through the communicator, its
//    communication thread, the device handler (send interval 0) and the
//    virtual MIDI backend, against the codec alone (building and encoding
//    the same IPS messages);
//  - latency: one write at a time, from the parameter-set container's change
//    (what a control bound to the container does) to the bytes leaving the
//    virtual output port, p50 and p99, beside the codec alone (building and
//    encoding one IPS message).
//
//   bench_commwrites [count] [latencyCount]   defaults 20000 and 10000

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "lb/source/comm/basekeyboardcommunicator.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/sysex/encoder.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/teddataresources.h"

namespace {

// A melody-tone parameter in work memory, as live editing writes.
constexpr int Category = kiv::lorb::sysex::PS::MELODY;
constexpr int ParameterId = 3;
constexpr int MemType = kiv::lorb::sysex::PS::WORK;

double perSecond(int count, qint64 ns) { return ns > 0 ? count * 1e9 / double(ns) : 0.0; }

qint64 nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The value at the given fraction of the sorted samples.
double percentileUs(std::vector<qint64> samples, double fraction) {
  if (samples.empty())
    return 0.0;
  std::sort(samples.begin(), samples.end());
  const size_t at = std::min(samples.size() - 1, size_t(fraction * double(samples.size())));
  return double(samples[at]) / 1000.0;
}

// Counts and time-stamps what leaves the virtual output port.
struct PortWatch {
  std::mutex mutex;
  std::condition_variable arrived;
  int received = 0;
  qint64 lastArrivalNs = 0;

  void onMessage() {
    const qint64 t = nowNs();
    std::lock_guard<std::mutex> lock(mutex);
    ++received;
    lastArrivalNs = t;
    arrived.notify_all();
  }
  void reset() {
    std::lock_guard<std::mutex> lock(mutex);
    received = 0;
  }
  bool waitFor(int count, int seconds) {
    std::unique_lock<std::mutex> lock(mutex);
    return arrived.wait_for(lock, std::chrono::seconds(seconds),
                            [&] { return received >= count; });
  }
};

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const int count = argc > 1 ? qMax(1, QString(argv[1]).toInt()) : 20000;
  const int latencyCount = argc > 2 ? qMax(1, QString(argv[2]).toInt()) : 10000;
  QTextStream out(stdout);
  vqInitSchemaResources();
  vqInitTedDataResources();

  // Codec alone: throughput, and the time of each single encode.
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
  std::vector<qint64> codecSamples;
  codecSamples.reserve(size_t(latencyCount));
  for (int i = 0; i < latencyCount; ++i) {
    const qint64 t0 = nowNs();
    kiv::lorb::sysex::IPSEncoder encoder(Category, MemType);
    encoder.setParameterId(ParameterId);
    encoder.setValue(i & 1);
    bytes += encoder.encoded().size() & 1;
    codecSamples.push_back(nowNs() - t0);
  }

  // Through the thread and the virtual backend.
  auto backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
  kiv::platform::setMidiBackend(backend);
  auto in = backend->addInput("Bench");
  auto port = backend->addOutput("Bench");
  PortWatch watch;
  port->setListener([&](const QByteArray &) { watch.onMessage(); });
  kiv::lorb::comm::BaseKeyboardCommunicator::setDeviceHandlerSetup(
      [](kiv::lorb::midi::DeviceHandler *h) { h->setSearchReplyTimeout(1); });
  // The process-wide communicator: the container writes through it.
  kiv::ted::comm::KeyboardCommunicatorTed *comm = kiv::lorb::comm::KeyboardCommunicator::instance();
  if (!comm->reconnectByNames("Bench", "Bench")) {
    out << "cannot open the virtual ports\n";
    return 1;
  }
  comm->deviceHandler()->setSendInterval(0);
  // The search request of the construction is not a write.
  watch.reset();

  timer.restart();
  for (int i = 0; i < count; ++i)
    comm->writeParameters(Category, ParameterId, i & 0x7F, 0, 0, {}, MemType);
  const qint64 queueNs = timer.nsecsElapsed();
  watch.waitFor(count, 120);
  const qint64 threadNs = timer.nsecsElapsed();
  const int delivered = watch.received;

  // Latency: one change of the container at a time, waiting for its bytes.
  kiv::ted::data::PsDataContainer container(kiv::lorb::sysex::PS::MELODY);
  container.setMemory(MemType, 0);
  container.unlock();
  std::vector<qint64> endToEnd;
  endToEnd.reserve(size_t(latencyCount));
  watch.reset();
  bool complete = true;
  for (int i = 0; i < latencyCount && complete; ++i) {
    const qint64 t0 = nowNs();
    container.setIntValue(i & 1, ParameterId, kiv::lorb::sysex::BlockNumber(), 0, true);
    complete = watch.waitFor(i + 1, 10);
    std::lock_guard<std::mutex> lock(watch.mutex);
    endToEnd.push_back(watch.lastArrivalNs - t0);
  }

  delete kiv::lorb::comm::KeyboardCommunicator::instance();
  kiv::platform::setMidiBackend(nullptr);

  const double codec50 = percentileUs(codecSamples, 0.50);
  const double codec99 = percentileUs(codecSamples, 0.99);
  const double e2e50 = percentileUs(endToEnd, 0.50);
  const double e2e99 = percentileUs(endToEnd, 0.99);
  out << "writes: " << count << " (" << bytes / count << " bytes each)\n";
  out << QString("codec alone:          %1 writes/s\n").arg(perSecond(count, codecNs), 12, 'f', 0);
  out << QString("queueing (GUI side):  %1 writes/s\n").arg(perSecond(count, queueNs), 12, 'f', 0);
  out << QString("through the thread:   %1 writes/s (%2 delivered)\n")
             .arg(perSecond(delivered, threadNs), 12, 'f', 0)
             .arg(delivered);
  out << "single-write latency over " << endToEnd.size() << " writes, send gap 0:\n";
  out << QString("  codec alone:                    p50 %1 us   p99 %2 us\n")
             .arg(codec50, 9, 'f', 1)
             .arg(codec99, 9, 'f', 1);
  out << QString("  container change to port bytes: p50 %1 us   p99 %2 us\n")
             .arg(e2e50, 9, 'f', 1)
             .arg(e2e99, 9, 'f', 1);
  out << QString("  p99 over the codec's: %1 ms (goal: at most 1 ms)\n")
             .arg((e2e99 - codec99) / 1000.0, 0, 'f', 3);
  return delivered >= count && complete ? 0 : 1;
}
