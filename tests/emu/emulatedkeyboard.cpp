/*
 * Plays the keyboard's end of a virtual MIDI port pair. A message from the program reaches
 * onMessage, which picks a handler by command byte; handleIpr reads the parameter store and
 * answers, handleIps writes to it and then tells the write observers. Answers go through reply,
 * which applies the planned faults and injects the bytes at once or leaves them to the delay
 * thread. The store, faults, handlers, observers and received messages share m_mutex, while the
 * queue of delayed answers has its own mutex.
 */
#include "tests/emu/emulatedkeyboard.h"

#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"
#include "lb/source/midi/sysex/sevenbit.h"

#include <algorithm>
#include <chrono>

namespace kiv {
namespace emu {

using namespace kiv::lorb::sysex;

ParameterKey::ParameterKey(int category_, int memType_, int number_, int id_, int index_,
                           QList<quint16> blockList)
    : category(category_), memType(memType_), number(number_), id(id_), index(index_) {
  // Entries after the fourth are ignored.
  for (int i = 0; i < 4 && i < blockList.size(); ++i)
    blocks[i] = blockList.at(i);
}

EmulatedKeyboard::EmulatedKeyboard(std::shared_ptr<kiv::platform::VirtualMidiBackend> backend,
                                   std::shared_ptr<kiv::platform::VirtualMidiPort> programIn,
                                   std::shared_ptr<kiv::platform::VirtualMidiPort> programOut)
    : m_backend(std::move(backend)), m_in(std::move(programIn)), m_out(std::move(programOut)) {
  attach();
}

EmulatedKeyboard::EmulatedKeyboard(std::shared_ptr<kiv::platform::VirtualMidiBackend> backend,
                                   const QString &portName)
    : m_backend(std::move(backend)) {
  m_in = m_backend->addInput(portName);
  m_out = m_backend->addOutput(portName);
  attach();
}

EmulatedKeyboard::~EmulatedKeyboard() {
  if (m_out)
    m_out->setListener(nullptr); // waits for a delivery in progress
  {
    std::lock_guard<std::mutex> lock(m_delayMutex);
    // Set under the mutex so that delayLoop cannot test the flag, miss the notification and then
    // sleep for ever. The listener is already off, so no new message can queue an answer; answers
    // still waiting are discarded.
    m_stopping = true;
  }
  m_delayWake.notify_all();
  if (m_delayThread.joinable())
    m_delayThread.join();
}

void EmulatedKeyboard::attach() {
  setModelName(QStringLiteral("RT-9K   "));
  setFirmwareRevision(QStringLiteral("35520"));
  m_handlers[IPR] = [](EmulatedKeyboard &kbd, const QByteArray &m) { kbd.handleIpr(m); };
  m_handlers[IPS] = [](EmulatedKeyboard &kbd, const QByteArray &m) { kbd.handleIps(m); };
  // Installed last: from here messages may arrive on another thread, and they need the handlers
  // and identity values above.
  m_out->setListener([this](const QByteArray &message) { onMessage(message); });
}

void EmulatedKeyboard::setValue(const ParameterKey &key, quint32 value) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_store[key] = value;
}

void EmulatedKeyboard::forgetValues(int category) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  for (auto it = m_store.begin(); it != m_store.end();)
    it = it->first.category == category ? m_store.erase(it) : std::next(it);
}

// Fills consecutive indexes starting at the key's own: three values written at index 3 land in 3,
// 4 and 5.
void EmulatedKeyboard::setValues(const ParameterKey &key, const QList<quint32> &values) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  ParameterKey k = key;
  for (quint32 v : values) {
    m_store[k] = v;
    ++k.index;
  }
}

quint32 EmulatedKeyboard::value(const ParameterKey &key) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = m_store.find(key);
  if (it != m_store.end())
    return it->second;
  // A parameter never written reads as its default from the attribute table; hasValue tells the
  // two cases apart.
  return PsGetParameterAttrib(key.category, key.id).defaultValue;
}

bool EmulatedKeyboard::hasValue(const ParameterKey &key) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_store.count(key) != 0;
}

QList<quint32> EmulatedKeyboard::values(const ParameterKey &key, int count) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  QList<quint32> out;
  ParameterKey k = key;
  for (int i = 0; i < count; ++i, ++k.index)
    out << value(k);
  return out;
}

// Writes exactly `elements` codes, cutting longer text and padding shorter text with 0: "35520" in
// 6 elements becomes five character codes and one 0, so nothing of a longer earlier text remains.
void EmulatedKeyboard::setText(const ParameterKey &key, const QString &text, int elements) {
  QList<quint32> codes;
  for (int i = 0; i < elements; ++i)
    codes << (i < text.size() ? quint32(text.at(i).unicode()) : 0u);
  setValues(key, codes);
}

void EmulatedKeyboard::setModelName(const QString &name) {
  setText(ParameterKey::system(ModelNameId), name, 8);
}

void EmulatedKeyboard::setFirmwareRevision(const QString &digits) {
  setText(ParameterKey::system(FirmwareRevisionId), digits, 6);
}

void EmulatedKeyboard::setFirmwareRevision(quint32 revision) {
  setFirmwareRevision(QString::number(revision));
}

void EmulatedKeyboard::setFaults(const Faults &faults) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_faults = faults;
}

EmulatedKeyboard::Faults EmulatedKeyboard::faults() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_faults;
}

void EmulatedKeyboard::unplug() {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Set before the ports go: a message still arriving is recorded but not handled, and reply
    // sends nothing more.
    m_unplugged = true;
  }
  m_backend->removePort(m_in);
  m_backend->removePort(m_out);
}

// Replaces the handler for that command, built-in ones included; an empty handler makes onMessage
// ignore the command.
void EmulatedKeyboard::setCommandHandler(int command, CommandHandler handler) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_handlers[command] = std::move(handler);
}

int EmulatedKeyboard::addWriteObserver(WriteObserver observer) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_observers.emplace_back(++m_lastObserver, std::move(observer));
  return m_lastObserver;
}

void EmulatedKeyboard::removeWriteObserver(int observer) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [observer](const auto &o) { return o.first == observer; }),
                      m_observers.end());
  }
  // Erasing is not enough, because handleIps calls a copy of the list and may be inside this
  // observer now. The wait happens without m_mutex, which a running handler may need in order to
  // finish.
  waitForHandlers();
}

void EmulatedKeyboard::waitForHandlers() {
  // Every message reaches the handlers through the output port's listener.
  if (m_out)
    m_out->waitForDelivery();
}

QList<QByteArray> EmulatedKeyboard::receivedMessages() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_received;
}

void EmulatedKeyboard::clearReceivedMessages() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_received.clear();
}

// Counts everything recorded since the last clear, and returns at once when there is enough. A
// counted message may not have been handled yet, since onMessage records it before running its
// handler.
bool EmulatedKeyboard::waitForReceived(int count, int timeoutMs) const {
  std::unique_lock<std::recursive_mutex> lock(m_mutex);
  return m_receivedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return m_received.size() >= count; });
}

void EmulatedKeyboard::onMessage(const QByteArray &message) {
  CommandHandler handler;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_received << message;
    m_receivedChanged.notify_all();
    // Recording comes first, so messages rejected here still show up in receivedMessages. The
    // length check covers the command byte at offset 5 and at least one byte after it.
    if (m_unplugged || message.size() < 7 || quint8(message.at(0)) != 0xF0 ||
        message.mid(1, 4) != QByteArray::fromHex("7d17027f"))
      return;
    auto it = m_handlers.find(quint8(message.at(5)));
    if (it == m_handlers.end() || !it->second)
      return;
    // Copied so that it can run without the lock, even if setCommandHandler replaces the entry
    // meanwhile.
    handler = it->second;
  }
  handler(*this, message);
}

void EmulatedKeyboard::reply(const QByteArray &message) {
  QByteArray out = message;
  int delay = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_unplugged || m_faults.silent)
      return;
    // A dropped answer does not use up a corruption: with one of each planned, the first answer
    // vanishes, the second goes out damaged and the third is intact.
    if (m_faults.dropReplies > 0) {
      --m_faults.dropReplies;
      return;
    }
    if (m_faults.corruptReplies > 0 && out.size() >= 3) {
      --m_faults.corruptReplies;
      const int pos = out.size() - 2; // the last byte before F7
      // Flipping only the lowest bit keeps a data byte below 0x80, so the message framing survives
      // and just the content is wrong.
      out[pos] = char(quint8(out.at(pos)) ^ 0x01);
    }
    delay = m_faults.replyDelayMs;
  }
  if (delay > 0)
    sendLater(out, delay);
  else
    m_in->inject(out);
}

void EmulatedKeyboard::handleIpr(const QByteArray &message) {
  if (message.size() != 25 || quint8(message.at(24)) != 0xF7)
    return;
  const char *p = message.constData();
  ParameterKey key;
  key.category = quint8(p[6]);
  key.memType = quint8(p[7]);
  key.number = int(readFourteenBit(p + 8));
  // The blocks travel in reverse order: block 0 is at bytes 16 and 17, block 3 at bytes 10 and 11.
  for (int k = 0; k < 4; ++k)
    key.blocks[k] = quint16(readFourteenBit(p + 16 - 2 * k));
  key.id = int(readFourteenBit(p + 18));
  key.index = int(readFourteenBit(p + 20));
  // The message carries the count less one, so 0 asks for a single value.
  const int count = int(readFourteenBit(p + 22)) + 1;

  const QList<quint32> stored = values(key, count);
  QList<qint32> answerValues;
  for (quint32 v : stored)
    answerValues << qint32(v);

  int answerId = key.id;
  // Only the id is shifted; the values remain those of the parameter that was asked for.
  if (faults().answerWrongParameter)
    answerId = key.id + 1;
  IPSEncoder answer(key.category, key.memType);
  answer.setNumber(quint16(key.number));
  answer.setBlockNumbers(BlockNumber{key.blocks[0], key.blocks[1], key.blocks[2], key.blocks[3]});
  answer.setParameterId(quint16(answerId));
  answer.setIndex(quint16(key.index));
  answer.setValues(answerValues);
  const QByteArray bytes = answer.encoded();
  if (!bytes.isEmpty())
    reply(bytes);
}

void EmulatedKeyboard::handleIps(const QByteArray &message) {
  IPSDecoder decoder;
  try {
    decoder.decode(message);
  } catch (...) {
    return; // the keyboard ignores what it cannot read
  }
  const QList<quint16> blocks = decoder.blockNumbers();
  ParameterKey key(decoder.category(), decoder.memType(), decoder.number(), decoder.parameterId(),
                   decoder.index(), blocks);
  const QList<quint32> written = decoder.values();
  std::vector<std::pair<int, WriteObserver>> observers;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // setValues locks m_mutex again, which the recursive mutex allows. The values are stored
    // before the observers run, so an observer reading the keyboard sees the new ones.
    setValues(key, written);
    observers = m_observers;
  }
  for (const auto &observer : observers)
    observer.second(*this, key, written);
}

void EmulatedKeyboard::sendLater(const QByteArray &message, int delayMs) {
  std::lock_guard<std::mutex> lock(m_delayMutex);
  if (m_stopping)
    return;
  // The thread starts with the first delayed answer and then serves all later ones.
  if (!m_delayThread.joinable())
    m_delayThread = std::thread([this] { delayLoop(); });
  // Ordered by due time, not by arrival: an answer delayed 50 ms overtakes one queued just before
  // it with 200 ms. The loop is woken because the new entry may be due before the one it is
  // waiting for.
  m_delayed.emplace(std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs), message);
  m_delayWake.notify_all();
}

void EmulatedKeyboard::delayLoop() {
  std::unique_lock<std::mutex> lock(m_delayMutex);
  while (!m_stopping) {
    if (m_delayed.empty()) {
      m_delayWake.wait(lock);
      continue;
    }
    const auto due = m_delayed.begin()->first;
    if (std::chrono::steady_clock::now() < due) {
      m_delayWake.wait_until(lock, due);
      // Goes back to the top after any wake-up, as the keyboard may be stopping or an earlier
      // entry may have come in.
      continue;
    }
    const QByteArray message = m_delayed.begin()->second;
    m_delayed.erase(m_delayed.begin());
    // The entry is already copied and erased, so the queue is consistent while unlocked, and
    // sendLater need not wait for the injection.
    lock.unlock();
    m_in->inject(message);
    lock.lock();
  }
}

} // namespace emu
} // namespace kiv
