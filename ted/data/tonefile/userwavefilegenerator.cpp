/*
 * Packs named WAVEPARAM sets and their wave data into one container file. generate loads the sets
 * and checks their wave-data files first, then gathers the set images and after them the
 * enciphered waves in m_body. Checksum and directory come last, since they need the finished body
 * and the converted sizes. Sets and waves both follow the order of the given names, so the wave at
 * position i belongs to the set at position i.
 */
#include "ted/data/tonefile/userwavefilegenerator.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/midi/sysex/crc32.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/data/tonefile/userwavetonegenerator.h"
#include "ted/data/tonefile/wavecipher.h"
#include "ted/data/tonefile/wavedatainfo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

UserWaveFileGenerator::UserWaveFileGenerator() = default;
UserWaveFileGenerator::~UserWaveFileGenerator() = default;

QString UserWaveFileGenerator::parameterSetPath(int category, const QString &name) {
  // Both the set and its wave data sit in the WAVEPARAM folder.
  return QDir(developerFolder(PS::WAVEPARAM)).filePath(PsDataContainer::fileName(category, name));
}

QString UserWaveFileGenerator::waveDataPath(const PsDataContainer &waveParam) {
  return developerWaveDataPath(waveParam);
}

QByteArray UserWaveFileGenerator::convertWaveData(QIODevice *device, const QString &format) {
  return convertWaveBytes(device->readAll(), format, OddByte::ZeroWord);
}

// Runs at the start of a build, not at its end, so the entries and the checksum stay readable
// through the accessors until the next generate.
void UserWaveFileGenerator::reset() {
  m_body.clear();
  m_bodyCrc = 0;
  m_entryCount = 0;
  m_setEntries.clear();
  m_waveEntries.clear();
}

void UserWaveFileGenerator::generate(const PS::MemType &memoryType, const QStringList &names,
                                     const QString &outputPath) {
  reset();
  // Every file the container is made from: the sets' and their wave data's.
  QStringList madeFrom;
  std::vector<std::shared_ptr<PsDataContainer>> sets;
  for (const QString &name : names) {
    // The name becomes a file name inside the set folder.
    if (!isPlainSetName(name))
      throw int(BadName);
    auto set = std::make_shared<PsDataContainer>(PS::WAVEPARAM);
    set->keepsValuesAsWritten = true;
    const QString setPath = parameterSetPath(PS::WAVEPARAM, name);
    set->load(setPath, name, memoryType, 0);
    sets.push_back(set);
    madeFrom << setPath;
  }

  // Every wave-data file must be there: the directory announces each one.
  qint64 total = 0;
  for (const auto &set : sets) {
    WaveEntry entry;
    entry.format = waveFormatText(*set);
    const QString path = waveDataPath(*set);
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
      throw int(WaveDataUnreadable);
    entry.header = std::make_shared<WaveDataHeader>();
    total += info.size() + 16 + 2;
    // Each wave counts its file size plus 18, so 1000 bytes count as 1018, and the sum may reach
    // 1,073,741,823. The body is one QByteArray with int sizes, and the set images must fit into
    // it too.
    if (total > std::numeric_limits<int>::max() / 2)
      throw int(TooLarge);
    entry.header->size = quint32(info.size() + 16);
    entry.source.setPath(path, 0);
    m_waveEntries.push_back(entry);
    madeFrom << path;
  }

  // Repeated names count too: 260 sets are reported as 4 over the limit. Abort returns normally
  // instead of throwing.
  if (int(sets.size()) > SetLimit) {
    kiv::lorb::gui::MessageBoxSpec spec;
    spec.icon = QMessageBox::Warning;
    spec.title = QStringLiteral("Warning");
    spec.text = QStringLiteral("The number of data is ") + QString::number(int(sets.size()) - SetLimit) +
                QStringLiteral(" more than the upper limit");
    spec.buttons = {QMessageBox::Abort, QMessageBox::Ignore};
    spec.defaultButton = QMessageBox::Abort;
    if (kiv::lorb::gui::MessageDialog::presenter()->present(spec) == QMessageBox::Abort)
      return;
  }

  for (const auto &set : sets) {
    auto entry = std::make_shared<DataAttributeHeader>();
    entry->category = quint32(set->category);
    entry->size = quint32(psStructSize(set->category));
    QByteArray image = toBulkImage(set.get());
    // Blocks are found by adding up the directory's sizes, so an image of another length would
    // displace every block after it.
    image.resize(int(entry->size));
    m_setEntries.push_back(entry);
    m_body.append(image);
  }

  for (WaveEntry &entry : m_waveEntries) {
    QFile file(entry.source.path());
    if (!file.open(QIODevice::ReadOnly))
      throw int(WaveDataUnreadable);
    QByteArray converted = convertWaveData(&file, entry.format);
    // readAll has no failure result of its own and may return only part of the data, so the
    // device's error state is checked afterwards.
    if (file.error() != QFileDevice::NoError)
      throw int(WaveDataUnreadable);
    // The directory gives the size the data has after conversion.
    entry.header->size = quint32(converted.size() + 16);
    // Taken before crypt changes the bytes in place, so the digest covers the plain converted
    // data. 1000 converted bytes give a block of 16 + 1000 = 1016, the size set in the entry.
    m_body.append(QCryptographicHash::hash(converted, QCryptographicHash::Md5));
    Encrypter cipher;
    cipher.crypt(converted);
    m_body.append(converted);
  }

  // Covers the set images and the waves as enciphered, but neither header nor directory.
  m_bodyCrc = kiv::lorb::sysex::crc32(m_body);
  m_entryCount = quint32(m_setEntries.size() + m_waveEntries.size());
  QVector<tonefile::EntryHeader> entries;
  for (const auto &e : m_setEntries)
    entries.append({e->category, e->size});
  for (const WaveEntry &w : m_waveEntries)
    entries.append({w.header->category, w.header->size});

  const QByteArray head = tonefile::headerAndDirectory(m_formatVersion, m_magic, m_modelTag, m_headerVersion,
                                                       m_bodyCrc, m_directoryVersion, entries);
  // The container holds what its set and wave data files hold: it is no
  // more open to the group and others than every one of them is, new or
  // replaced.
  kiv::lorb::etc::CheckedFileWriter out(outputPath);
  for (const QString &source : madeFrom)
    out.setNoMoreOpenThan(source);
  // The chain stops at the first failure, so commit is reached only after both writes succeeded.
  if (!out.open() || !out.write(head) || !out.write(m_body) || !out.commit())
    throw int(OutputUnwritable);
}

} // namespace data
} // namespace ted
} // namespace kiv
