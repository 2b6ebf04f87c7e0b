#include "tests/emu/emubulk.h"

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"
#include "lb/source/midi/sysex/msgerror.h"
#include "platform/virtualmidibackend.h"

namespace kiv {
namespace emu {

using namespace kiv::lorb::sysex;

namespace {

int fourteen(const QByteArray &m, int pos) {
  if (pos + 1 >= m.size())
    return 0;
  return (quint8(m.at(pos)) & 0x7F) | ((quint8(m.at(pos + 1)) & 0x7F) << 7);
}

EmuAreaKey scmKey(const QByteArray &m) {
  EmuAreaKey key;
  if (m.size() >= 11) {
    key.category = quint8(m.at(6));
    key.memType = quint8(m.at(7));
    key.number = fourteen(m, 8);
  }
  return key;
}

QString keyText(const EmuAreaKey &k) {
  return QStringLiteral("%1/%2/%3").arg(k.category).arg(k.memType).arg(k.number);
}

QByteArray scm(int code, const EmuAreaKey &k) {
  switch (code) {
  case ACK:
    return ACKEncoder(k.category, k.memType, quint16(k.number)).encoded();
  case RJC:
    return RJCEncoder(k.category, k.memType, quint16(k.number)).encoded();
  case ESS:
    return ESSEncoder(k.category, k.memType, quint16(k.number)).encoded();
  default:
    return QByteArray();
  }
}

const char *commandName(int code) {
  switch (code) {
  case IPR: return "IPR";
  case IPS: return "IPS";
  case HBR: return "HBR";
  case HBS: return "HBS";
  case SBS: return "SBS";
  case EXI: return "EXI";
  case ACK: return "ACK";
  case RJC: return "RJC";
  case ESS: return "ESS";
  case EBS: return "EBS";
  case ERR: return "ERR";
  default: return "?";
  }
}

} // namespace

EmuBulkKeyboard::EmuBulkKeyboard(std::shared_ptr<platform::VirtualMidiBackend> backend,
                                 const QString &portName)
    : m_backend(std::move(backend)), m_portName(portName) {
  m_in = m_backend->addInput(portName);
  m_out = m_backend->addOutput(portName);
  m_out->setListener([this](const QByteArray &message) { onMessage(message); });
}

EmuBulkKeyboard::~EmuBulkKeyboard() {
  if (m_out)
    m_out->setListener(nullptr);
  unplug();
}

void EmuBulkKeyboard::unplug() {
  std::shared_ptr<platform::VirtualMidiPort> in, out;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_plugged)
      return;
    m_plugged = false;
    m_sessionOpen = false;
    in = m_in;
    out = m_out;
  }
  m_backend->removePort(in);
  m_backend->removePort(out);
}

bool EmuBulkKeyboard::isPlugged() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_plugged;
}

void EmuBulkKeyboard::setModelName(const QString &name) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_modelName = name;
}

void EmuBulkKeyboard::setFirmwareRevision(const QString &digits) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_revision = digits;
}

void EmuBulkKeyboard::setArea(int category, int memType, int number, const QByteArray &data,
                              const QString &name) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_areas[EmuAreaKey{category, memType, number}] = EmuArea{data, name};
}

void EmuBulkKeyboard::removeArea(int category, int memType, int number) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_areas.remove(EmuAreaKey{category, memType, number});
}

bool EmuBulkKeyboard::hasArea(int category, int memType, int number) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_areas.contains(EmuAreaKey{category, memType, number});
}

QByteArray EmuBulkKeyboard::areaData(int category, int memType, int number) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_areas.value(EmuAreaKey{category, memType, number}).data;
}

QString EmuBulkKeyboard::areaName(int category, int memType, int number) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_areas.value(EmuAreaKey{category, memType, number}).name;
}

void EmuBulkKeyboard::setMemorySize(quint32 bytes) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_memorySize = bytes;
}

void EmuBulkKeyboard::setAvailableSizeOverride(qint64 bytes) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_availableOverride = bytes;
}

void EmuBulkKeyboard::setBulkSessionEnabled(bool enabled) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_bulkEnabled = enabled;
}

void EmuBulkKeyboard::setBlockLength(int bytes) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_blockLength = qBound(1, bytes, 152);
}

void EmuBulkKeyboard::setApoValues(int apoMode, int autoResume) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_apoMode = apoMode;
  m_autoResume = autoResume;
}

void EmuBulkKeyboard::setSentSizeSkew(int bytes) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_sizeSkew = bytes;
}

void EmuBulkKeyboard::setSystemReadsSilent(bool silent) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_silentReads = silent;
}

void EmuBulkKeyboard::addFault(const EmuBulkFault &fault) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_faults.append(fault);
}

void EmuBulkKeyboard::clearFaults() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_faults.clear();
}

void EmuBulkKeyboard::setUnplugHandler(std::function<void()> handler) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_unplugHandler = std::move(handler);
}

bool EmuBulkKeyboard::isSessionOpen() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_sessionOpen;
}

int EmuBulkKeyboard::sessionCount() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_sessionCount;
}

int EmuBulkKeyboard::exiCount() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_exiCount;
}

int EmuBulkKeyboard::rejectCount() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_rejectCount;
}

QList<EmuAreaKey> EmuBulkKeyboard::seriesEnds() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_seriesEnds;
}

QByteArray EmuBulkKeyboard::lastDisplayImage() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_displayImage;
}

QStringList EmuBulkKeyboard::trace() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_trace;
}

void EmuBulkKeyboard::clearTrace() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_trace.clear();
}

QList<qint64> EmuBulkKeyboard::writtenValues(int category, int id) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_written.value(QStringLiteral("%1/%2").arg(category).arg(id));
}

// --- message handling -----------------------------------------------------

void EmuBulkKeyboard::onMessage(const QByteArray &message) {
  if (message.size() < 7 || quint8(message.at(0)) != 0xF0 || quint8(message.at(1)) != 0x7D)
    return;
  const int code = quint8(message.at(5));
  if (code == IPR)
    handleIpr(message);
  else if (code == IPS)
    handleIps(message);
  else
    handleBulk(code, message);

  std::function<void()> unplugHandler;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_pendingUnplug)
      return;
    m_pendingUnplug = false;
    unplugHandler = m_unplugHandler;
  }
  if (unplugHandler)
    unplugHandler();
  else
    unplug();
}

void EmuBulkKeyboard::emitLocked(const QByteArray &message) {
  if (!m_plugged || message.isEmpty())
    return;
  const int code = message.size() > 5 ? quint8(message.at(5)) : -1;
  QString line = QStringLiteral("kb ") + QLatin1String(commandName(code));
  if (code == HBS && message.size() >= 12)
    line += QStringLiteral(" ") + keyText(scmKey(message)) + QStringLiteral(" ") +
            QString::number(fourteen(message, 10));
  else if ((code == ESS || code == RJC) && message.size() >= 11)
    line += QStringLiteral(" ") + keyText(scmKey(message));
  m_trace.append(line);
  m_in->inject(message);
}

void EmuBulkKeyboard::handleIpr(const QByteArray &m) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m.size() != 25)
    return;
  const int category = quint8(m.at(6));
  const int memType = quint8(m.at(7));
  const int number = fourteen(m, 8);
  BlockNumber blocks;
  blocks << quint16(fourteen(m, 16)) << quint16(fourteen(m, 14)) << quint16(fourteen(m, 12))
         << quint16(fourteen(m, 10));
  const int id = fourteen(m, 18);
  const int index = fourteen(m, 20);
  const int count = fourteen(m, 22) + 1;
  m_trace.append(QStringLiteral("IPR %1/%2").arg(category).arg(id));
  if (m_silentReads)
    return;

  QList<quint32> values;
  if (category == 0)
    values = systemValues(id, index, count);
  else if (category == 42 && id == 18)
    values = QList<quint32>{quint32(m_apoMode)};
  else if (category == 42 && id == 19)
    values = QList<quint32>{quint32(m_autoResume)};
  while (values.size() < count)
    values.append(0);
  values = values.mid(0, count);

  IPSEncoder answer(category, memType);
  answer.setNumber(quint16(number));
  answer.setBlockNumbers(blocks);
  answer.setParameterId(quint16(id));
  answer.setIndex(quint16(index));
  QList<qint32> signedValues;
  for (quint32 v : values)
    signedValues.append(qint32(v));
  answer.setValues(signedValues);
  emitLocked(answer.encoded());
}

quint32 EmuBulkKeyboard::usedBytes(int category) const {
  quint32 used = 0;
  for (auto it = m_areas.cbegin(); it != m_areas.cend(); ++it)
    if (it.key().category == category && it.key().memType == 1)
      used += quint32(it.value().data.size());
  return used;
}

QList<quint32> EmuBulkKeyboard::systemValues(int id, int index, int count) const {
  auto text = [&](const QString &s, int length) {
    QList<quint32> out;
    for (int i = index; i < index + count && i < length; ++i)
      out.append(i < s.size() ? quint32(s.at(i).unicode()) : 0u);
    return out;
  };
  const EmuAreaKey selected{m_selCategory, m_selMemory, m_selNumber};
  const bool exists = m_areas.contains(selected);
  const EmuArea area = m_areas.value(selected);
  switch (id) {
  case 0:
    return text(m_modelName, 8);
  case 2:
    return text(m_revision, 6);
  case 175:
    return {exists ? 1u : 0u};
  case 176:
    return {quint32(area.data.size())};
  case 177:
    return text(area.name, 16);
  case 179:
    return {m_memorySize};
  case 180: {
    if (m_availableOverride >= 0)
      return {quint32(m_availableOverride)};
    const qint64 room = qint64(m_memorySize) - usedBytes(m_selCategory) + area.data.size();
    return {quint32(qMax<qint64>(0, room))};
  }
  case 181:
    return {quint32(qMax<qint64>(0, qint64(m_memorySize) - usedBytes(m_selCategory)))};
  case 183:
    return {m_bulkEnabled ? 1u : 0u};
  default:
    return {};
  }
}

void EmuBulkKeyboard::handleIps(const QByteArray &m) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  IPSDecoder decoder;
  try {
    decoder.decode(m);
  } catch (const msg_error &) {
    m_trace.append(QStringLiteral("IPS ?"));
    return;
  }
  const QList<quint32> values = decoder.values();
  const qint64 value = values.isEmpty() ? 0 : qint64(values.first());
  m_trace.append(
      QStringLiteral("IPS %1/%2 %3").arg(decoder.category()).arg(decoder.parameterId()).arg(value));
  m_written[QStringLiteral("%1/%2").arg(decoder.category()).arg(decoder.parameterId())].append(
      value);
  if (decoder.category() == 0) {
    switch (decoder.parameterId()) {
    case 167: m_selCategory = int(value); break;
    case 168: m_selMemory = int(value); break;
    case 169: m_selNumber = int(value); break;
    default: break;
    }
  } else if (decoder.category() == 42 && decoder.parameterId() == 18) {
    m_apoMode = int(value);
  }
}

bool EmuBulkKeyboard::takeFault(EmuBulkFault::Trigger trigger, int hbsIndex,
                                EmuBulkFault::Kind *kind) {
  int found = -1;
  if (m_lastFaulted && m_armedFault >= 0 && m_armedFault < m_faults.size()) {
    // A retry of the message that was just faulted: the fault goes on.
    found = m_armedFault;
  } else {
    m_armedFault = -1;
    for (int i = 0; i < m_faults.size() && found < 0; ++i) {
      const EmuBulkFault &f = m_faults.at(i);
      if (f.at == trigger && (trigger != EmuBulkFault::AtHbs || f.index == hbsIndex))
        found = i;
      else if (f.at == EmuBulkFault::AtAnyHbs && trigger == EmuBulkFault::AtHbs &&
               hbsIndex >= f.index)
        found = i;
    }
  }
  m_lastFaulted = found >= 0;
  if (found < 0)
    return false;
  EmuBulkFault &f = m_faults[found];
  *kind = f.kind;
  if (f.times > 0 && --f.times == 0) {
    m_faults.removeAt(found);
    m_armedFault = -1;
    // The next retry is answered normally.
    m_lastFaulted = false;
  } else {
    m_armedFault = found;
  }
  return true;
}

bool EmuBulkKeyboard::reply(const QByteArray &message, EmuBulkFault::Trigger trigger,
                            int hbsIndex) {
  EmuBulkFault::Kind kind;
  const bool faulted = takeFault(trigger, hbsIndex, &kind);
  return deliver(message, trigger, hbsIndex, faulted, kind);
}

bool EmuBulkKeyboard::deliver(const QByteArray &message, EmuBulkFault::Trigger trigger,
                              int hbsIndex, bool faulted, EmuBulkFault::Kind kind) {
  m_lastReply = message;
  m_lastReplyTrigger = trigger;
  m_lastReplyIndex = hbsIndex;
  if (!faulted) {
    emitLocked(message);
    return true;
  }
  switch (kind) {
  case EmuBulkFault::RefuseBlock:
    m_lastReply = ERREncoder(2).encoded();
    emitLocked(m_lastReply);
    return false;
  case EmuBulkFault::DropReply:
    m_trace.append(QStringLiteral("kb (dropped)"));
    return false;
  case EmuBulkFault::CorruptCrc: {
    QByteArray damaged = message;
    if (damaged.size() > 13)
      damaged[12] = char(quint8(damaged.at(12)) ^ 0x01);
    emitLocked(damaged);
    return false;
  }
  case EmuBulkFault::Reject:
    emitLocked(scm(RJC, m_itemKey));
    resetSessionLocked();
    return false;
  case EmuBulkFault::Unplug:
    m_trace.append(QStringLiteral("kb (unplugged)"));
    m_pendingUnplug = true;
    resetSessionLocked();
    return false;
  }
  return false;
}

void EmuBulkKeyboard::resetSessionLocked() {
  m_sessionOpen = false;
  m_itemOpen = false;
  m_pending.clear();
  m_lastReply.clear();
  m_lastFaulted = false;
  m_armedFault = -1;
}

void EmuBulkKeyboard::sendNextBlockLocked(bool first) {
  if (m_outgoingPos < m_outgoing.size()) {
    const QByteArray piece = m_outgoing.mid(m_outgoingPos, m_blockLength);
    m_outgoingPos += piece.size();
    HBSEncoder block(m_itemKey.category, m_itemKey.memType, quint16(m_itemKey.number));
    block.setData(piece);
    const EmuBulkFault::Trigger trigger = first ? EmuBulkFault::AtHbr : EmuBulkFault::AtHbs;
    EmuBulkFault::Kind kind = EmuBulkFault::DropReply;
    const int index = m_hbsIndex++;
    bool faulted = takeFault(trigger, index, &kind);
    if (!faulted && first)
      faulted = takeFault(EmuBulkFault::AtHbs, index, &kind);
    deliver(block.encoded(), EmuBulkFault::AtHbs, index, faulted, kind);
    return;
  }
  m_outgoingEssSent = true;
  reply(scm(ESS, m_itemKey), EmuBulkFault::AtEss, 0);
}

void EmuBulkKeyboard::handleBulk(int code, const QByteArray &m) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  QString line = QLatin1String(commandName(code));
  switch (code) {
  case SBS:
    line += QStringLiteral(" %1").arg(m.size() > 6 ? quint8(m.at(6)) : -1);
    break;
  case HBS:
    line += QStringLiteral(" ") + keyText(scmKey(m)) + QStringLiteral(" ") +
            QString::number(fourteen(m, 10));
    break;
  case ESS:
  case HBR:
  case RJC:
  case EBS:
    line += QStringLiteral(" ") + keyText(scmKey(m));
    break;
  case ERR:
    line += QStringLiteral(" %1").arg(m.size() > 6 ? quint8(m.at(6)) : -1);
    break;
  default:
    break;
  }
  m_trace.append(line);
  if (!m_plugged)
    return;

  switch (code) {
  case SBS: {
    resetSessionLocked();
    m_sessionOpen = true;
    m_sessionMode = m.size() > 6 ? quint8(m.at(6)) : 0;
    m_hbsIndex = 0;
    ++m_sessionCount;
    reply(scm(ACK, EmuAreaKey{0, 0, 0}), EmuBulkFault::AtSbs, 0);
    break;
  }
  case HBS: {
    if (!m_sessionOpen || m_sessionMode != 3) {
      emitLocked(scm(RJC, scmKey(m)));
      break;
    }
    const int index = m_hbsIndex++;
    HBSDecoder decoder;
    try {
      decoder.decode(m);
    } catch (const msg_error &e) {
      m_lastReply = ERREncoder(quint8(e.code)).encoded();
      emitLocked(m_lastReply);
      break;
    }
    const EmuAreaKey key = scmKey(m);
    // A refused block is not kept: decide on the fault before storing.
    EmuBulkFault::Kind kind = EmuBulkFault::DropReply;
    const bool faulted = takeFault(EmuBulkFault::AtHbs, index, &kind);
    if (!(faulted && kind == EmuBulkFault::RefuseBlock)) {
      if (!m_itemOpen || !(key == m_itemKey)) {
        m_itemOpen = true;
        m_itemKey = key;
        m_pending.clear();
      }
      m_pending += decoder.data();
    }
    deliver(scm(ACK, key), EmuBulkFault::AtHbs, index, faulted, kind);
    break;
  }
  case ESS: {
    const EmuAreaKey key = scmKey(m);
    if (!m_sessionOpen) {
      emitLocked(scm(RJC, key));
      break;
    }
    if (m_sessionMode == 3) {
      const QByteArray bytes = (m_itemOpen && key == m_itemKey) ? m_pending : QByteArray();
      if (key.category == 40)
        m_displayImage = bytes;
      else
        m_areas[key] = EmuArea{bytes, m_areas.value(key).name};
      m_itemOpen = false;
      m_pending.clear();
    }
    reply(scm(ACK, key), EmuBulkFault::AtEss, 0);
    break;
  }
  case HBR: {
    if (!m_sessionOpen || m_sessionMode != 2) {
      emitLocked(scm(RJC, scmKey(m)));
      break;
    }
    m_itemKey = scmKey(m);
    m_itemOpen = true;
    m_outgoing = m_areas.value(m_itemKey).data;
    if (m_sizeSkew > 0)
      m_outgoing += QByteArray(m_sizeSkew, char(0x5A));
    else if (m_sizeSkew < 0)
      m_outgoing.chop(qMin(-m_sizeSkew, m_outgoing.size()));
    m_outgoingPos = 0;
    m_outgoingEssSent = false;
    sendNextBlockLocked(true);
    break;
  }
  case ACK: {
    if (!m_sessionOpen || m_sessionMode != 2 || !m_itemOpen)
      break;
    if (m_outgoingEssSent) {
      m_itemOpen = false; // the computer acknowledged the end of the item
      break;
    }
    sendNextBlockLocked();
    break;
  }
  case ERR: {
    if (!m_sessionOpen || m_lastReply.isEmpty())
      break;
    // The computer missed or refused the last message: send it again.
    const QByteArray again = m_lastReply;
    reply(again, EmuBulkFault::Trigger(m_lastReplyTrigger), m_lastReplyIndex);
    break;
  }
  case EXI:
    ++m_exiCount;
    if (m_sessionOpen && !m_itemOpen)
      m_sessionOpen = false;
    break;
  case RJC:
    ++m_rejectCount;
    resetSessionLocked();
    break;
  case EBS:
    m_seriesEnds.append(scmKey(m));
    break;
  default:
    break;
  }
}

} // namespace emu
} // namespace kiv
