#include "ted/data/tonefile/usertonefilereader.h"

#include "ted/data/container/psstructcodec.h"
#include "ted/data/tonefile/userwavetonegenerator.h"
#include "ted/data/tonefile/wavecipher.h"
#include "ted/data/tonefile/wavefileinfo.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace kiv {
namespace lorb {
namespace file {

namespace tf = kiv::ted::data::tonefile;

namespace {

constexpr int kDrumCategory = 6;

// The largest valid tone file: header and directory, up to 256 sets of each
// of a kind's four categories (at most the DRUM image each), 256 waves of
// full length, the extra DRUM image and 256 source lines of a long name.
constexpr qint64 kLargestToneFile =
    tf::FileHeaderSize + tf::DirectoryHeaderSize + tf::EntrySize * qint64(5 * 256) +
    qint64(4 * 256) * 21272 +
    qint64(256) * (tf::WaveIdSize + kiv::ted::data::WaveFileInfo::MaxBytesPerChannel) + 21272 +
    qint64(256) * 4096;
static_assert(kLargestToneFile < QpnFile::kMaxToneFileSize,
              "the tone-file limit must take every valid tone file");

void appendU32(QByteArray &out, quint32 v) {
  for (int b = 0; b < 4; ++b)
    out.append(char((v >> (8 * b)) & 0xFF));
}

} // namespace

QpnFile::QpnFile() = default;
QpnFile::~QpnFile() = default;

QByteArray QpnFile::taggedMagic(const QByteArray &tag) const {
  QByteArray m;
  m.append(char(tf::FormatVersion));
  m.append(typeLetters().toUtf8());
  m.append('F');
  m.append(tag);
  return m;
}

QByteArray QpnFile::decipherWave(const QByteArray &chunk) {
  QByteArray pcm = chunk.mid(tf::WaveIdSize);
  kiv::ted::data::Encrypter().crypt(pcm);
  return pcm;
}

FileError QpnFile::parse(const QByteArray &image) {
  const qint64 size = image.size();

  // Magic and model tag, with the leading version byte set aside.
  QByteArray head = image.left(8);
  const char lead = head.isEmpty() ? '\0' : head.at(0);
  if (!head.isEmpty())
    head[0] = char(tf::FormatVersion);
  if (head != taggedMagic(QByteArray(tf::ModelTag, 3)) &&
      head != taggedMagic(QByteArray(tf::OtherModelTag, 3)))
    return FileFormatError;
  if (quint8(lead) != tf::FormatVersion)
    return FileLeadByteError;
  if (size < tf::FileHeaderSize + tf::DirectoryHeaderSize)
    return FileFormatError;
  if (u32At(image, 8) != quint32(kind()))
    return FileFormatError;
  const quint32 crc = u32At(image, 12);
  m_version = u32At(image, 16);

  // Every count and size is checked against the image, in 64-bit
  // arithmetic, before anything is taken or allocated.
  const qint64 n = u32At(image, 20);
  const qint64 bodyOffset = tf::FileHeaderSize + tf::DirectoryHeaderSize + tf::EntrySize * n;
  if (bodyOffset > size)
    return FileFormatError;
  QVector<QPair<int, qint64>> table;
  table.reserve(int(n));
  qint64 total = 0;
  for (qint64 i = 0; i < n; ++i) {
    const quint32 category = u32At(image, 24 + 8 * i);
    const qint64 bytes = u32At(image, 28 + 8 * i);
    if (category == quint32(tf::WaveDataCategory)) {
      if (bytes < tf::WaveIdSize)
        return FileFormatError;
    } else {
      // A parameter-set block is exactly its category's struct size.
      const int structSize = kiv::ted::data::psStructSize(int(category));
      if (structSize <= 0 || bytes != structSize)
        return FileFormatError;
    }
    total += bytes;
    if (bodyOffset + total > size)
      return FileFormatError;
    table.append(qMakePair(int(category), bytes));
  }

  const QByteArray body = image.mid(int(bodyOffset), int(total));
  if (bodyCrc(body) != crc)
    return FileFormatError;

  m_entries.clear();
  qint64 at = 0;
  for (const auto &entry : table) {
    QByteArray chunk = body.mid(int(at), int(entry.second));
    qint64 expected = entry.second;
    if (entry.first == tf::WaveDataCategory) {
      chunk = decipherWave(chunk);
      expected -= tf::WaveIdSize;
    }
    if (chunk.size() != expected)
      return FileFormatError;
    m_entries.append(qMakePair(entry.first, chunk));
    at += entry.second;
  }
  parseTail(image, bodyOffset + total);
  return FileOk;
}

FileError QpnFile::build(QByteArray &out) {
  out.clear();
  return FileWriteError;
}

void QpnFile::setBlocks(const BlockList &blocks) {
  m_entries = orderedByCategories(blocks, categories());
}

QByteArray QpnFile::payload() const {
  QByteArray p;
  for (const Block &b : m_entries)
    p.append(b.second);
  return p;
}

QByteArray QpnFile::table() const {
  QByteArray t;
  appendU32(t, m_version);
  appendU32(t, quint32(categories().size()));
  for (const Block &b : m_entries) {
    appendU32(t, quint32(b.first));
    appendU32(t, quint32(b.second.size()));
  }
  return t;
}

void QpnFile::parseTail(const QByteArray &image, qint64 offset) { readSourceLines(image, offset); }

void QpnFile::readSourceLines(const QByteArray &image, qint64 offset) {
  m_sourceLines.clear();
  if (offset >= image.size())
    return;
  const QByteArray text = image.mid(int(offset));
  QTextStream in(text); // the locale's codec, as the writer uses
  QString line;
  while (in.readLineInto(&line))
    m_sourceLines.append(line);
}

void QpnDrumFile::parseTail(const QByteArray &image, qint64 offset) {
  // The extra DRUM image; a file that ends inside it gives a shorter block.
  const int size = kiv::ted::data::psStructSize(kDrumCategory);
  const QByteArray extra = offset < image.size() ? image.mid(int(offset), size) : QByteArray();
  m_extraBlocks.append(qMakePair(kDrumCategory, extra));
  readSourceLines(image, offset + size);
}

std::shared_ptr<QpnFile> createQpnFile(int psCategory) {
  switch (psCategory) {
  case 5:
    return std::make_shared<QpnMelodyFile>();
  case 6:
    return std::make_shared<QpnDrumFile>();
  case 9:
    return std::make_shared<QpnLayerToneFile>();
  default:
    return nullptr;
  }
}

} // namespace file
} // namespace lorb
} // namespace kiv
