#include "ted/data/tonefile/userwavetonegenerator.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/fileprotection.h"
#include "lb/source/midi/ps/psnames.h"
#include "lb/source/midi/sysex/crc32.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/tonefile/wavecipher.h"
#include "ted/data/tonefile/wavefileinfo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace tonefile {
const char ModelTag[4] = "K7A";
const char OtherModelTag[4] = "K9A";

QString channelLetter(int channelSelector) {
  static const std::map<int, QString> letters{
      {0, QStringLiteral("L")}, {1, QStringLiteral("R")}, {2, QStringLiteral("M")}};
  return letters.at(channelSelector);
}
QByteArray headerAndDirectory(quint8 formatVersion, const char magic[4], const char modelTag[3],
                              quint32 headerVersion, quint32 bodyCrc, quint32 directoryVersion,
                              const QVector<EntryHeader> &entries) {
  QByteArray out;
  out.reserve(FileHeaderSize + DirectoryHeaderSize + EntrySize * entries.size());
  auto u32 = [&out](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
  };
  out.append(char(formatVersion));
  out.append(magic, 4);
  out.append(modelTag, 3);
  u32(headerVersion);
  u32(bodyCrc);
  u32(directoryVersion);
  u32(quint32(entries.size()));
  for (const EntryHeader &e : entries) {
    u32(e.category);
    u32(e.size);
  }
  return out;
}
} // namespace tonefile

// One wave's work: its open samples, the identifier's bytes after the PCM,
// the block's offset in the file, and what the work gives: the block's
// CRC-32 and whether reading or writing failed.
struct WaveWork {
  std::unique_ptr<PcmReader> reader;
  QByteArray idTail;
  qint64 size = 0; // PCM bytes
  qint64 offset = 0;
  quint32 crc = 0;
  bool readFailed = false;
  bool writeFailed = false;
  QString writeError; // the system's reason of a failed write
};

namespace {

// Writes data whole; false with the system's reason in *reason otherwise.
// A write that stops part-way (full disk, file size limit) comes back as a
// short count without the reason: the rest, written once more, stops at
// its first byte and tells why.
bool writeWhole(QIODevice *device, const char *data, qint64 size, QString *reason) {
  const qint64 written = device->write(data, size);
  if (written == size)
    return true;
  if (written >= 0)
    device->write(data + written, size - written);
  *reason = device->errorString();
  return false;
}

// Writes data whole at offset of the open file fd; false with the system's
// reason in *reason otherwise.  A write that stops part-way is continued
// with the rest, whose first byte then tells why it stopped.
bool writeWholeAt(int fd, const char *data, qint64 size, qint64 offset, QString *reason) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      *reason = n < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                      : QStringLiteral("nothing more could be written");
      return false;
    }
    data += n;
    size -= n;
    offset += n;
  }
  return true;
}

// Pieces small enough to stay in the core's cache while the hash, the cipher
// and the checksum each pass over them.
constexpr qint64 PieceBytes = 32 * 1024;

// Reads one wave and writes its block (identifier, enciphered PCM) at its
// offset in one pass over pieces: MD5 of the plain samples, the cipher in
// place (its key stream starts afresh for every wave), the CRC-32 of the
// enciphered bytes, the write.  Without a file (fd -1) the block is only
// worked out.  A read that ends before the size fixed at open is a failed
// read: the directory must agree with the body.
void processWave(WaveWork &w, const WaveCipherKey &key, int fd) {
  const bool writing = fd >= 0;
  const qint64 size = w.size;
  QByteArray buffer(int(std::min(PieceBytes, std::max<qint64>(size, 1))), Qt::Uninitialized);
  char *piece = buffer.data();
  QCryptographicHash md5(QCryptographicHash::Md5);
  Encrypter cipher(key);
  quint32 crc = 0;
  qint64 done = 0;
  while (done < size) {
    const qint64 n = w.reader->read(piece, std::min<qint64>(buffer.size(), size - done));
    if (n <= 0) {
      w.readFailed = true;
      return;
    }
    md5.addData(piece, int(n));
    cipher.crypt(reinterpret_cast<quint8 *>(piece), std::size_t(n));
    crc = kiv::lorb::sysex::crc32Update(crc, piece, int(n));
    if (writing &&
        !writeWholeAt(fd, piece, n, w.offset + tonefile::WaveIdSize + done, &w.writeError)) {
      w.writeFailed = true;
      return;
    }
    done += n;
  }
  w.reader.reset();
  md5.addData(w.idTail);
  const QByteArray id = md5.result();
  w.crc = kiv::lorb::sysex::crc32Combine(kiv::lorb::sysex::crc32(id), crc, size);
  if (writing && !writeWholeAt(fd, id.constData(), id.size(), w.offset, &w.writeError)) {
    w.writeFailed = true;
    return;
  }
#ifdef Q_OS_LINUX
  // The block is complete: the system may take it to the disk now, while
  // the other waves are still being worked out, instead of all at once in
  // the checked writer's sync before the file takes the target's place.
  // Only a start: what fails shows at that sync.
  if (writing)
    ::sync_file_range(fd, w.offset, tonefile::WaveIdSize + size, SYNC_FILE_RANGE_WRITE);
#endif
}

// The waves are independent of each other: several threads take them in
// turn.
void processWaves(std::vector<WaveWork> &work, const WaveCipherKey &key, int fd) {
  const int threads =
      int(std::min<std::size_t>(work.size(), std::size_t(std::max(1, QThread::idealThreadCount()))));
  std::atomic<std::size_t> next(0);
  auto run = [&] {
    for (std::size_t i = next++; i < work.size(); i = next++)
      processWave(work[i], key, fd);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t)
    pool.emplace_back(run);
  run();
  for (std::thread &t : pool)
    t.join();
}

// Why the tone file cannot be written at all, before the checked writer is
// asked: a folder in its place, no folder to hold it, or a read-only file
// (the writer's new file would replace it, and its protection, all the
// same).  Where the folder takes no new file, the folder is the cause.
// Empty when nothing stands in the way.
QString refusalOf(const QString &target) {
  const QFileInfo fi(target);
  if (fi.isDir())
    return QStringLiteral("a folder has this name");
  if (!QFileInfo(fi.path()).isDir())
    return QStringLiteral("the folder does not exist");
  if (kiv::lorb::etc::isReadOnlyFile(target)) {
    const QString folder = kiv::lorb::etc::folderRefusalOf(target);
    return folder.isEmpty() ? QStringLiteral("the file is read-only") : folder;
  }
  return QString();
}

} // namespace

UserWaveToneGenerator::UserWaveToneGenerator() { resetReferencedNames(); }

UserWaveToneGenerator::~UserWaveToneGenerator() = default;

void UserWaveToneGenerator::resetReferencedNames() {
  m_referencedNames.clear();
  for (int c : {5, 6, 9, 7, 10, 12, 13, 14})
    m_referencedNames.insert(c, QStringList());
}

void UserWaveToneGenerator::setParameterSets(const SetMap &sets) { m_sets = sets; }

void UserWaveToneGenerator::setWaveSources(const std::vector<WaveSource> &sources) {
  m_sources = sources;
}

void UserWaveToneGenerator::setExtraParameterSet(const QSharedPointer<PsDataContainer> &) {}

void UserWaveToneGenerator::prepareContainer(PsDataContainer *) {}

void UserWaveToneGenerator::checkComplete() const {}

QString UserWaveToneGenerator::outputPathFor(const QString &path) const {
  const QFileInfo fi(path);
  return QDir(fi.path()).filePath(fi.baseName() + fileSuffix());
}

std::vector<WaveSource> UserWaveToneGenerator::sortedSources() const {
  return oneSourcePerWave(m_sources);
}

void UserWaveToneGenerator::generate(const QString &path) {
  if (m_sets.empty())
    throw generate_error(generate_error::NothingToWrite, QStringLiteral("nothing to write"));
  checkComplete();

  fillCategories();
  m_body.clear();
  m_setEntries.clear();
  m_waveEntries.clear();
  std::vector<WaveWork> work;
  try {
    // Everything that can be refused on the sources is checked before the
    // file is touched: the sets' images, then every source usable and open,
    // which also fixes every wave's size.
    buildSetImages();
    work = collectWaves();
  } catch (const generate_error &) {
    reset();
    throw;
  }

  m_formatVersion = tonefile::FormatVersion;
  const QByteArray mg = magic();
  std::fill(std::begin(m_magic), std::end(m_magic), 0);
  std::copy(mg.constBegin(), mg.constBegin() + std::min(mg.size(), 4), m_magic);
  std::copy(tonefile::ModelTag, tonefile::ModelTag + 3, m_modelTag);
  m_headerVersion = tonefile::HeaderVersion;
  m_directoryVersion = tonefile::DirectoryVersion;
  m_entryCount = quint32(m_setEntries.size() + m_waveEntries.size());

  // The waves go straight into their places in a temporary file beside the
  // target, which replaces the old file only when all of it is written: a
  // failed write keeps the previous file.
  m_outputPath = outputPathFor(path);
  const qint64 bodyOffset =
      tonefile::FileHeaderSize + tonefile::DirectoryHeaderSize + tonefile::EntrySize * qint64(m_entryCount);
  qint64 offset = bodyOffset + m_body.size();
  for (WaveWork &w : work) {
    w.offset = offset;
    offset += tonefile::WaveIdSize + w.size;
  }
  // The checked writer makes the file beside the target and puts it in the
  // target's place only when complete, as every writer of this program
  // does.  A tone is made from its samples: the file, new or replaced, is
  // no more open to the group and others than every sample is (private
  // samples give a private tone, also over a tone that was open to
  // others).  The waves go straight into their places through its
  // descriptor, from several threads; the rest goes through its device.
  const QString refusal = refusalOf(m_outputPath);
  kiv::lorb::etc::CheckedFileWriter file(m_outputPath);
  for (const WaveEntry &entry : m_waveEntries)
    file.setNoMoreOpenThan(entry.source.path());
  const bool opened = refusal.isEmpty() && file.open();
  // Even when the file cannot be opened the waves are worked through: the
  // body checksum of the unwritten file is kept, as after a complete build.
  processWaves(work, WaveCipherKey::current(), opened ? file.handle() : -1);
  quint32 crc = kiv::lorb::sysex::crc32(m_body);
  bool readFailed = false, writeFailed = false;
  QString writeError;
  for (const WaveWork &w : work) {
    readFailed |= w.readFailed;
    writeFailed |= w.writeFailed;
    if (writeError.isEmpty())
      writeError = w.writeError;
    crc = kiv::lorb::sysex::crc32Combine(crc, w.crc, tonefile::WaveIdSize + w.size);
  }
  m_bodyCrc = crc;
  work.clear();
  if (readFailed) {
    reset();
    throw generate_error(generate_error::SourceUnreadable,
                         QStringLiteral("a source sample could not be read"));
  }
  if (!opened) {
    reset();
    throw generate_error(generate_error::CannotOpen, refusal.isEmpty() ? file.reason() : refusal);
  }
  try {
    if (writeFailed)
      throw generate_error(generate_error::WriteFailed, writeError);
    QIODevice *device = file.device();
    if (!device->seek(0))
      throw generate_error(generate_error::WriteFailed, device->errorString());
    writeBytes(device, headerAndDirectory());
    writeBytes(device, m_body);
    if (!device->seek(offset))
      throw generate_error(generate_error::WriteFailed, device->errorString());
    writeTrailer(device);
    if (!file.commit())
      throw generate_error(generate_error::WriteFailed, file.reason());
  } catch (const generate_error &error) {
    file.cancel();
    reset();
    throw generate_error(generate_error::WriteFailed, error.reason());
  } catch (...) {
    file.cancel();
    reset();
    throw generate_error(generate_error::WriteFailed);
  }
  reset();
}

void UserWaveToneGenerator::buildSetImages() {
  for (int category : m_categories) {
    SetList &list = m_sets[category];
    buildBlocks(list, category);
    for (const QSharedPointer<PsDataContainer> &set : list) {
      if (!set)
        continue;
      const int size = psStructSize(set->category);
      auto entry = std::make_shared<DataAttributeHeader>();
      entry->category = quint32(set->category);
      entry->size = quint32(size);
      prepareContainer(set.data());
      QByteArray image = toBulkImage(set.data());
      // The directory gives the struct size; the image is exactly that long.
      image.resize(size);
      m_setEntries.push_back(entry);
      m_body.append(image);
    }
  }
}

std::vector<WaveWork> UserWaveToneGenerator::collectWaves() {
  const SetList waveParams = m_sets.count(PS::WAVEPARAM) ? m_sets[PS::WAVEPARAM] : SetList();
  // On this thread: every source checked and opened, and what its identifier
  // needs of its WAVEPARAM set read, before any wave is worked on.
  std::vector<WaveWork> work;
  qint64 total = m_body.size();
  for (const WaveSource &source : sortedSources()) {
    const WaveFileInfo info(source.path());
    // A placed source that is no longer usable would shift every later wave
    // onto the wrong WAVEPARAM set: the write is refused instead.
    QString unreadable = QStringLiteral("%1 cannot be read").arg(source.path());
    if (!info.readError().isEmpty())
      unreadable += QStringLiteral(": ") + info.readError();
    if (!info.isUsable()) {
      const QString reason = info.refusalReason();
      throw generate_error(generate_error::SourceUnreadable,
                           reason.isEmpty() ? unreadable
                                            : QStringLiteral("%1 cannot be used: %2").arg(source.path(), reason));
    }
    if (source.waveIndex >= waveParams.size() || !waveParams[source.waveIndex])
      throw generate_error(generate_error::WaveIndexOutOfRange,
                           QStringLiteral("wave %1 has no wave parameters").arg(source.waveIndex));
    WaveWork w;
    w.reader = openSourcePcm(info, source);
    if (!w.reader)
      throw generate_error(generate_error::SourceUnreadable, unreadable);
    // The identifier covers the plain PCM and the wave's WAVEPARAM set, whose
    // data number is the wave's position among the WAVEPARAM sets.
    int originalKey = 0, cent = 0;
    WaveFileInfo::waveIdValues(*waveParams[source.waveIndex], &originalKey, &cent);
    w.idTail = WaveFileInfo::waveIdTail(source.waveIndex, originalKey, cent);
    w.size = w.reader->size();

    WaveEntry entry;
    entry.header = std::make_shared<WaveDataHeader>();
    entry.header->size = quint32(tonefile::WaveIdSize + w.size);
    entry.source = source;
    m_waveEntries.push_back(entry);
    total += entry.header->size;
    if (total > std::numeric_limits<int>::max())
      throw generate_error(generate_error::WriteFailed, QStringLiteral("the tone is too large"));
    work.push_back(std::move(w));
  }
  return work;
}

std::unique_ptr<PcmReader> UserWaveToneGenerator::openSourcePcm(const WaveFileInfo &info,
                                                               const WaveSource &source) const {
  std::unique_ptr<PcmReader> reader(new PcmReader(info, source.channelSelector));
  if (!reader->open())
    return nullptr;
  return reader;
}

QByteArray UserWaveToneGenerator::headerAndDirectory() const {
  QVector<tonefile::EntryHeader> entries;
  entries.reserve(int(m_entryCount));
  for (const auto &e : m_setEntries)
    entries.append({e->category, e->size});
  for (const WaveEntry &w : m_waveEntries)
    entries.append({w.header->category, w.header->size});
  return tonefile::headerAndDirectory(m_formatVersion, m_magic, m_modelTag, m_headerVersion,
                                      m_bodyCrc, m_directoryVersion, entries);
}

void UserWaveToneGenerator::writeTrailer(QIODevice *device) { writeSourceList(device); }

void UserWaveToneGenerator::writeSourceList(QIODevice *device) {
  QByteArray bytes;
  {
    QTextStream out(&bytes); // the locale's codec; "\n" stays "\n"
    for (const WaveSource &s : sortedSources())
      out << s.name() << '/' << tonefile::channelLetter(s.channelSelector) << '\n';
  }
  writeBytes(device, bytes);
}

void UserWaveToneGenerator::writeBytes(QIODevice *device, const QByteArray &bytes) {
  QString reason;
  if (!writeWhole(device, bytes.constData(), bytes.size(), &reason))
    throw generate_error(generate_error::WriteFailed, reason);
}

void UserWaveToneGenerator::reset() {
  m_sets.clear();
  m_sources.clear();
  m_referencedNames.clear();
  m_body.clear();
  m_body.squeeze();
  m_setEntries.clear();
  m_waveEntries.clear();
}

void UserWaveToneGenerator::renumberTimbreNumbers(SetList &toneSets) {
  const quint32 threshold = quint32(firstUserNumber());
  const int ids[] = {2, 20}; // TONE_TONE_KEYON_TIMBRE_NUM, TONE_TONE_KEYOFF_TIMBRE_NUM
  std::vector<quint32> found;
  for (const auto &set : toneSets)
    if (set)
      for (int id : ids) {
        const quint32 v = quint32(set->intValue(id, {}, 0));
        if (v >= threshold)
          found.push_back(v);
      }
  std::sort(found.begin(), found.end());
  for (const auto &set : toneSets)
    if (set)
      for (int id : ids) {
        const quint32 v = quint32(set->intValue(id, {}, 0));
        if (v < threshold)
          continue;
        const auto pos = std::lower_bound(found.begin(), found.end(), v) - found.begin();
        set->setIntValue(int(threshold + quint32(pos)), id, {}, 0, false);
      }
}

void UserWaveToneGenerator::sortUnique(std::vector<int> &v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

int UserWaveToneGenerator::indexOf(const std::vector<int> &v, int value) {
  const auto it = std::find(v.begin(), v.end(), value);
  return int(it - v.begin());
}

} // namespace data
} // namespace ted
} // namespace kiv
