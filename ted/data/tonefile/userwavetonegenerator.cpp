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
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <thread>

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

// Pieces small enough to stay in the core's cache while the hash, the cipher
// and the checksum each pass over them.
constexpr qint64 PieceBytes = 32 * 1024;

// Reads one wave and writes its block (identifier, enciphered PCM) at its
// offset in one pass over pieces: MD5 of the plain samples, the cipher in
// place (its key stream starts afresh for every wave), the CRC-32 of the
// enciphered bytes, the write.  Without a file (partPath empty) the block is
// only worked out.  A read that ends before the size fixed at open is a
// failed read: the directory must agree with the body.
void processWave(WaveWork &w, const WaveCipherKey &key, const QString &partPath) {
  QFile out(partPath);
  const bool writing = !partPath.isEmpty();
  if (writing && (!out.open(QIODevice::ReadWrite | QIODevice::Unbuffered) ||
                  !out.seek(w.offset + tonefile::WaveIdSize))) {
    w.writeFailed = true;
    w.writeError = out.errorString();
    return;
  }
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
    if (writing && !writeWhole(&out, piece, n, &w.writeError)) {
      w.writeFailed = true;
      return;
    }
    done += n;
  }
  w.reader.reset();
  md5.addData(w.idTail);
  const QByteArray id = md5.result();
  w.crc = kiv::lorb::sysex::crc32Combine(kiv::lorb::sysex::crc32(id), crc, size);
  if (writing && !(out.seek(w.offset) && writeWhole(&out, id.constData(), id.size(), &w.writeError) &&
                   out.flush())) {
    w.writeFailed = true;
    if (w.writeError.isEmpty())
      w.writeError = out.errorString();
  }
}

// The waves are independent of each other: several threads take them in
// turn.
void processWaves(std::vector<WaveWork> &work, const WaveCipherKey &key, const QString &partPath) {
  const int threads =
      int(std::min<std::size_t>(work.size(), std::size_t(std::max(1, QThread::idealThreadCount()))));
  std::atomic<std::size_t> next(0);
  auto run = [&] {
    for (std::size_t i = next++; i < work.size(); i = next++)
      processWave(work[i], key, partPath);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t)
    pool.emplace_back(run);
  run();
  for (std::thread &t : pool)
    t.join();
}

// The output written to a new file beside the target, which takes the
// target's place only when complete; a cancelled or failed write leaves the
// target as it was.  Nothing waits for the disk: the rename makes the
// file's appearance all-or-nothing.
class ReplacingFile {
public:
  explicit ReplacingFile(const QString &target) : m_target(target) {}
  ~ReplacingFile() { cancel(); }

  bool open() {
    const QFileInfo fi(m_target);
    if (fi.isDir()) {
      m_error = QStringLiteral("a folder has this name");
      return false;
    }
    if (!QFileInfo(fi.path()).isDir()) {
      m_error = QStringLiteral("the folder does not exist");
      return false;
    }
    // A read-only target is one that cannot be opened for writing: the
    // rename would replace it (and its protection) all the same.  Where
    // the folder takes no new file, the folder is the cause.
    if (kiv::lorb::etc::isReadOnlyFile(m_target)) {
      m_error = kiv::lorb::etc::folderRefusalOf(m_target);
      if (m_error.isEmpty())
        m_error = QStringLiteral("the file is read-only");
      return false;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
      m_file.setFileName(QDir(fi.path()).filePath(
          QStringLiteral(".%1.%2.part")
              .arg(fi.fileName())
              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
      // Unbuffered: a failed write shows at the write that failed, where
      // its reason can still be learnt.
      if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return true;
      m_error = m_file.errorString();
      if (m_file.exists())
        continue; // a name taken: try another
      // The part file goes beside the target: a folder that takes none is
      // the cause, also where the target itself may be written.
      const QString folder = kiv::lorb::etc::folderRefusalOf(m_target);
      if (!folder.isEmpty())
        m_error = folder;
      return false;
    }
    return false;
  }
  // Why open() or commit() failed.
  QString errorString() const { return m_error; }
  QIODevice *device() { return &m_file; }
  QString partPath() const { return m_file.fileName(); }

  bool commit() {
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) {
      m_error = m_file.errorString();
      return false;
    }
    const QByteArray from = QFile::encodeName(m_file.fileName());
    const QByteArray to = QFile::encodeName(m_target);
    if (std::rename(from.constData(), to.constData()) != 0) {
      m_error = QString::fromLocal8Bit(std::strerror(errno));
      // Where a rename does not replace an existing file.
      if (!QFile::exists(m_target) || !QFile::remove(m_target) ||
          std::rename(from.constData(), to.constData()) != 0)
        return false;
    }
    m_committed = true;
    return true;
  }

  void cancel() {
    if (m_committed || m_file.fileName().isEmpty())
      return;
    m_file.close();
    QFile::remove(m_file.fileName());
    m_file.setFileName(QString());
  }

private:
  QString m_target;
  QFile m_file;
  QString m_error;
  bool m_committed = false;
};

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
  ReplacingFile file(m_outputPath);
  const bool opened = file.open();
  // Even when the file cannot be opened the waves are worked through: the
  // body checksum of the unwritten file is kept, as after a complete build.
  processWaves(work, WaveCipherKey::current(), opened ? file.partPath() : QString());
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
    throw generate_error(generate_error::CannotOpen, file.errorString());
  }
  try {
    if (writeFailed)
      throw generate_error(generate_error::WriteFailed, writeError);
    if (!file.device()->seek(0))
      throw generate_error(generate_error::WriteFailed, file.device()->errorString());
    writeBytes(file.device(), headerAndDirectory());
    writeBytes(file.device(), m_body);
    if (!file.device()->seek(offset))
      throw generate_error(generate_error::WriteFailed, file.device()->errorString());
    writeTrailer(file.device());
    if (!file.commit())
      throw generate_error(generate_error::WriteFailed, file.errorString());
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
