#include "tests/emu/emuloadhandshake.h"

#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psnames.h"
#include "lb/source/midi/sysex/crc32.h"

#include <QFile>
#include <QHash>
#include <QtEndian>

namespace kiv {
namespace emu {

namespace PS = kiv::lorb::sysex::PS;

namespace {
constexpr int MaxPsNumber = 182;
constexpr int EditorCommand = 206;
constexpr int EditorData = 207;
constexpr int PatchPartToneNum = 228;
constexpr int WaveData = 15;

struct Field {
  QList<quint16> blocks;
  int id = 0;
  int index = 0;
  quint32 first = 0;
  quint32 last = 0;
};

// The fields of a category's byte image, from its bit-placement table.
QList<Field> fieldsOf(int category) {
  QList<Field> fields;
  QFile table(PS::bitPlacementResource(category));
  if (!table.open(QIODevice::ReadOnly))
    return fields;
  const QList<QByteArray> lines = table.readAll().split('\n');
  for (const QByteArray &line : lines) {
    const QList<QByteArray> parts = line.split(',');
    if (parts.size() != 3)
      continue;
    const QList<QByteArray> key = parts.at(0).split('|');
    if (key.size() != 3)
      continue;
    Field f;
    kiv::lorb::sysex::BlockNumber blocks;
    if (!kiv::lorb::sysex::blockNumberFromString(QString::fromLatin1(key.at(0)), &blocks))
      continue;
    for (quint16 b : blocks)
      f.blocks << b;
    f.id = PS::parameterId(category, QString::fromLatin1(key.at(1)));
    f.index = key.at(2).toInt();
    f.first = parts.at(1).toUInt();
    f.last = parts.at(2).trimmed().toUInt();
    if (f.last >= f.first && f.last - f.first < 32)
      fields << f;
  }
  return fields;
}

quint32 bitsOf(const QByteArray &image, quint32 first, quint32 last) {
  quint32 value = 0;
  for (quint32 bit = first; bit <= last; ++bit) {
    const int byte = int(bit / 8);
    if (byte < image.size() && (quint8(image.at(byte)) >> (bit % 8)) & 1)
      value |= 1u << (bit - first);
  }
  return value;
}

quint32 u32At(const QByteArray &bytes, int offset) {
  return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData() + offset));
}
} // namespace

EmuLoadHandshake::EmuLoadHandshake(EmulatedKeyboard &keyboard, EmuSystem &system)
    : m_kbd(keyboard), m_sys(system) {
  vqInitSchemaResources();
  m_sys.setToneLayoutAnswer(m_total);
  m_kbd.setValue(ParameterKey::system(MaxPsNumber), 8);
  m_kbd.addWriteObserver([this](EmulatedKeyboard &, const ParameterKey &key,
                                const QList<quint32> &values) { onWrite(key, values); });
}

EmuLoadHandshake::~EmuLoadHandshake() {
  // The observer cannot be removed from the keyboard; it is turned off.
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_alive = false;
}

void EmuLoadHandshake::setWaveMemory(quint32 total, quint32 used, quint32 capacity) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_total = total;
  m_used = used;
  m_capacity = capacity;
  m_sys.setToneLayoutAnswer(total);
}

void EmuLoadHandshake::setMaxLayerToneNumber(quint32 value) {
  m_kbd.setValue(ParameterKey::system(MaxPsNumber), value);
}

bool EmuLoadHandshake::expectingLoad() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_expecting;
}

int EmuLoadHandshake::expectedKind() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_expectedKind;
}

QList<int> EmuLoadHandshake::reloadRequests() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_reloads;
}

void EmuLoadHandshake::onWrite(const ParameterKey &key, const QList<quint32> &values) {
  if (key.category != 0 || key.id != EditorCommand || values.isEmpty())
    return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_alive)
    return;
  const quint32 command = values.first();
  switch (command) {
  case 0:
    if (m_kbd.value(ParameterKey::system(EditorData, 0)) == 0) {
      m_expecting = true;
      m_expectedKind = int(m_kbd.value(ParameterKey::system(EditorData, 1)));
    } else {
      m_expecting = false;
    }
    break;
  case 1:
    m_reloads << int(m_kbd.value(ParameterKey::system(EditorData, 1)));
    break;
  case 4:
    m_kbd.setValue(ParameterKey::system(EditorData, 0), m_total);
    break;
  case 5:
    m_kbd.setValue(ParameterKey::system(EditorData, 0), m_used);
    break;
  case 6:
    m_kbd.setValue(ParameterKey::system(EditorData, 0), m_capacity);
    break;
  default:
    break;
  }
}

quint32 EmuLoadHandshake::bodyCrc(const QByteArray &file) {
  if (file.size() < 24)
    return 0;
  const quint32 n = u32At(file, 20);
  if (n > quint32(file.size() - 24) / 8)
    return 0;
  quint64 total = 0;
  for (quint32 i = 0; i < n; ++i)
    total += u32At(file, int(28 + 8 * i));
  const quint64 start = 24 + 8 * quint64(n);
  if (start + total > quint64(file.size()))
    return 0;
  return kiv::lorb::sysex::crc32(file.mid(int(start), int(total)));
}

bool EmuLoadHandshake::storeToneFile(const QByteArray &file, int toneSlot) {
  if (file.size() < 24 || file.mid(5, 3) != "K7A")
    return false;
  const quint32 n = u32At(file, 20);
  if (n > quint32(file.size() - 24) / 8)
    return false;
  int offset = int(24 + 8 * n);
  QHash<int, int> counts;
  QHash<int, QList<Field>> tables;
  for (quint32 i = 0; i < n; ++i) {
    const int category = int(u32At(file, int(24 + 8 * i)));
    const int size = int(u32At(file, int(28 + 8 * i)));
    if (size < 0 || offset + size > file.size())
      return false;
    if (category != WaveData) {
      if (!tables.contains(category))
        tables.insert(category, fieldsOf(category));
      const QByteArray image = file.mid(offset, size);
      const int number = counts.value(category, 0);
      counts[category] = number + 1;
      for (const Field &f : tables.value(category))
        m_kbd.setValue(ParameterKey(category, PS::USER, number, f.id, f.index, f.blocks),
                       bitsOf(image, f.first, f.last));
    }
    offset += size;
  }
  const int firstTone = PS::categoryInfo(PS::TONE, false).first[PS::USER];
  m_kbd.setValue(ParameterKey(PS::PATCH, PS::WORK, 0, PatchPartToneNum, 0, {0}),
                 quint32(firstTone + toneSlot));
  return true;
}

bool EmuLoadHandshake::loadToneFile(const QString &path, int toneSlot) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = f.readAll();
  if (!storeToneFile(bytes, toneSlot))
    return false;
  reportLoad(bodyCrc(bytes));
  return true;
}

quint32 EmuLoadHandshake::placeToneFile(const QString &path, int toneSlot, bool *ok) {
  QFile f(path);
  const bool read = f.open(QIODevice::ReadOnly);
  const QByteArray bytes = read ? f.readAll() : QByteArray();
  const bool stored = read && storeToneFile(bytes, toneSlot);
  if (ok)
    *ok = stored;
  return stored ? bodyCrc(bytes) : 0;
}

bool EmuLoadHandshake::loadOtherToneFile(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = f.readAll();
  if (!storeToneFile(bytes, 0))
    return false;
  reportLoad(~bodyCrc(bytes));
  return true;
}

void EmuLoadHandshake::reportLoad(quint32 crc) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_expecting = false;
  }
  m_kbd.setValue(ParameterKey::system(EditorData, 9), crc);
  m_sys.sendNotice(EditorCommand, 3);
}

} // namespace emu
} // namespace kiv
