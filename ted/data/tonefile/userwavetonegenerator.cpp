#include "ted/data/tonefile/userwavetonegenerator.h"

#include "lb/source/midi/ps/psnames.h"
#include "lb/source/midi/sysex/crc32.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/tonefile/wavecipher.h"
#include "ted/data/tonefile/wavefileinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <stdexcept>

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
} // namespace tonefile

namespace {

void appendU32(QByteArray &out, quint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

// Writes all bytes in one call; anything short is a failed write.
void writeExactly(QIODevice *device, const QByteArray &bytes) {
  if (device->write(bytes) != bytes.size())
    throw UserWaveToneGenerator::generate_error(UserWaveToneGenerator::generate_error::WriteFailed);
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
    throw generate_error(generate_error::NothingToWrite);
  checkComplete();

  fillCategories();
  m_body.clear();
  m_setEntries.clear();
  m_waveEntries.clear();
  try {
    // Everything that can fail on the sources happens before the file is
    // touched: the sets' images, then every wave read once, enciphered and
    // sized from what was actually read.
    buildSetImages();
    appendWaves();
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
  m_bodyCrc = kiv::lorb::sysex::crc32(m_body);
  m_directoryVersion = tonefile::DirectoryVersion;
  m_entryCount = quint32(m_setEntries.size() + m_waveEntries.size());

  m_outputPath = outputPathFor(path);
  // Written to a temporary file that replaces the old one only when all of
  // it is on disk: a failed write keeps the previous file.
  QSaveFile file(m_outputPath);
  if (!file.open(QIODevice::WriteOnly)) {
    reset();
    throw generate_error(generate_error::CannotOpen);
  }
  try {
    writeExactly(&file, headerAndDirectory());
    writeExactly(&file, m_body);
    writeTrailer(&file);
    if (!file.commit())
      throw generate_error(generate_error::WriteFailed);
  } catch (...) {
    file.cancelWriting();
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

void UserWaveToneGenerator::appendWaves() {
  const SetList waveParams = m_sets.count(PS::WAVEPARAM) ? m_sets[PS::WAVEPARAM] : SetList();
  // Every wave is read once; its block is sized from what was read, so the
  // directory always agrees with the body.
  std::vector<QByteArray> blocks;
  qint64 total = m_body.size();
  for (const WaveSource &source : sortedSources()) {
    const WaveFileInfo info(source.path());
    if (!info.isUsable())
      continue; // no wave; its trailer line is still written
    if (source.waveIndex >= waveParams.size() || !waveParams[source.waveIndex])
      throw generate_error(generate_error::WaveIndexOutOfRange);
    bool ok = false;
    QByteArray pcm = readSourcePcm(info, source, &ok);
    if (!ok)
      throw generate_error(generate_error::SourceUnreadable);

    // The identifier covers the plain PCM and the wave's WAVEPARAM set, whose
    // data number is the wave's position among the WAVEPARAM sets.
    int originalKey = 0, cent = 0;
    WaveFileInfo::waveIdValues(*waveParams[source.waveIndex], &originalKey, &cent);
    QByteArray block = WaveFileInfo::waveIdOf(pcm, source.waveIndex, originalKey, cent);
    Encrypter().crypt(pcm);
    block.append(pcm);
    pcm.clear();

    WaveEntry entry;
    entry.header = std::make_shared<WaveDataHeader>();
    entry.header->size = quint32(block.size());
    entry.source = source;
    m_waveEntries.push_back(entry);
    total += block.size();
    if (total > std::numeric_limits<int>::max())
      throw generate_error(generate_error::WriteFailed);
    blocks.push_back(block);
  }
  m_body.reserve(int(total));
  for (QByteArray &b : blocks) {
    m_body.append(b);
    b.clear();
  }
}

QByteArray UserWaveToneGenerator::readSourcePcm(const WaveFileInfo &info,
                                                const WaveSource &source, bool *ok) const {
  return info.readPcm(source.channelSelector, ok);
}

QByteArray UserWaveToneGenerator::headerAndDirectory() const {
  QByteArray out;
  out.reserve(tonefile::FileHeaderSize + tonefile::DirectoryHeaderSize +
              tonefile::EntrySize * int(m_entryCount));
  out.append(char(m_formatVersion));
  out.append(m_magic, 4);
  out.append(m_modelTag, 3);
  appendU32(out, m_headerVersion);
  appendU32(out, m_bodyCrc);
  appendU32(out, m_directoryVersion);
  appendU32(out, m_entryCount);
  for (const auto &e : m_setEntries) {
    appendU32(out, e->category);
    appendU32(out, e->size);
  }
  for (const WaveEntry &w : m_waveEntries) {
    appendU32(out, w.header->category);
    appendU32(out, w.header->size);
  }
  return out;
}

void UserWaveToneGenerator::writeTrailer(QIODevice *device) { writeSourceList(device); }

void UserWaveToneGenerator::writeSourceList(QIODevice *device) {
  QTextStream out(device); // the locale's codec; "\n" stays "\n"
  for (const WaveSource &s : sortedSources())
    out << s.name() << '/' << tonefile::channelLetter(s.channelSelector) << '\n';
  out.flush();
  if (out.status() != QTextStream::Ok)
    throw generate_error(generate_error::WriteFailed);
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
