/*
 * Finds the keyboard by asking each candidate pair for its model name and waiting for a parameter
 * message. The searching thread sends and sleeps in tryPair(), while the input's delivery calls
 * onReceived(), which decodes the message and sets the found flag that ends the sleep. m_mutex
 * guards the device being tried, and m_waitMutex belongs to the condition variable.
 */
#include "lb/source/midi/devicesearcher.h"

#include "lb/source/midi/indevice.h"
#include "lb/source/midi/outdevice.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"

#include <chrono>
#include <memory>

namespace kiv {
namespace lorb {
namespace midi {

DeviceSearcher::DeviceSearcher() = default;
DeviceSearcher::~DeviceSearcher() = default;

bool DeviceSearcher::search(const InDeviceInfoList &inList, const OutDeviceInfoList &outList,
                            InDeviceInfo *in, OutDeviceInfo *out) {
  for (const OutDeviceInfo &outInfo : outList) {
    std::unique_ptr<OutDevice> outDevice(new OutDevice(outInfo));
    if (!outDevice->manufacturerIsUnmapped())
      continue;
    // Outputs A, B and inputs X, Y are tried as AX, AY, BX, BY; at 500 ms each, four silent pairs
    // cost about two seconds.
    for (const InDeviceInfo &inInfo : inList) {
      std::unique_ptr<InDevice> inDevice(new InDevice(inInfo));
      if (!inDevice->manufacturerIsUnmapped())
        continue;
      if (tryPair(inDevice.get(), outDevice.get())) {
        if (in)
          *in = inInfo;
        if (out)
          *out = outInfo;
        return true;
      }
    }
  }
  return false;
}

bool DeviceSearcher::tryPair(AbstractInDevice *in, AbstractOutDevice *out) {
  bool tried = false;
  if (in->open() && out->open()) {
    tried = true;
    {
      QMutexLocker lock(&m_mutex);
      m_found = false;
      m_trying = in;
    }
    // Installed before the request goes out, so that even an immediate answer is noticed.
    in->setMidiInHandler(this);

    namespace PS = kiv::lorb::sysex::PS;
    kiv::lorb::sysex::IPREncoder request(PS::SYSTEM, PS::WORK);
    request.setNumber(0);
    request.setBlockNumbers(0, 0, 0, 0);
    request.setParameterId(PS::SystemParameter::ModelName);
    request.setIndex(0);
    request.setLength(0);
    out->send(request.encoded());

    std::unique_lock<std::mutex> wait(m_waitMutex);
    // The flag is tested before sleeping, so an answer that arrived during the send is not lost,
    // and a spurious wake-up does not end the wait.
    m_waitCondition.wait_for(wait, std::chrono::milliseconds(m_replyTimeoutMs),
                             [this] { return m_found.load(); });
  }
  {
    QMutexLocker lock(&m_mutex);
    // Once the handler is cleared no further onReceived() can start, so the caller may destroy the
    // input.
    in->setMidiInHandler(nullptr);
    m_trying = nullptr;
  }
  in->close();
  out->close();
  return tried && m_found.load();
}

void DeviceSearcher::onReceived() {
  // Runs on the input's delivery thread, which holds the device's locks:
  // never wait for the searcher mutex here (tryPair holds it while it takes
  // the input's handler mutex).
  if (!m_mutex.tryLock())
    return;
  if (m_trying)
    handle();
  m_mutex.unlock();
}

void DeviceSearcher::handle() {
  const QByteArray message = m_trying->takeMessage();
  if (message.isEmpty())
    return;
  try {
    kiv::lorb::sysex::IPSDecoder decoder;
    decoder.decode(message);
    // Any parameter message that decodes with at least one value counts; the model name itself is
    // not compared.
    if (decoder.values().isEmpty())
      return;
  } catch (...) {
    return; // not an answer
  }
  {
    // Setting the flag under the wait mutex keeps it from falling between the waiter's test and
    // its sleep, where the wake-up would be missed.
    std::lock_guard<std::mutex> lock(m_waitMutex);
    m_found = true;
  }
  m_waitCondition.notify_all();
}

} // namespace midi
} // namespace lorb
} // namespace kiv
