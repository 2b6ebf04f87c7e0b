/*
 * Builds and parses images in two layouts: a fixed header with one body, or a header with a table
 * of several blocks. Both layouts share the magic, CRC and version helpers, while subclasses
 * supply the type letters and PS categories. Parsing checks the structure and CRC first and
 * compares the version with the current keyboard model last. Building writes the stored version as
 * it stands, so it must be set beforehand. Parsing assigns members as it goes, so a refused image
 * can leave the object partly changed.
 */
#include "lb/source/file/vdfile.h"

#include "lb/source/data/keyboardinfo.h"

#include <QtEndian>

#include <algorithm>

#include <zlib.h>

namespace kiv {
namespace lorb {
namespace file {

namespace {

void appendU32(QByteArray &out, quint32 v) {
  char c[4];
  qToLittleEndian(v, c);
  // The explicit count keeps zero bytes, at which a plain C-string append would stop.
  out.append(c, 4);
}

} // namespace

// ---------------------------------------------------------------- VdFile

unsigned VdFile::modelVersion() const {
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  return unsigned(model->dataVersionOfPsCategory(mainCategory()));
}

void VdFile::adoptModelVersion() { setVersion(modelVersion()); }

bool VdFile::versionMatchesModel() const { return modelVersion() == versionValue().toUInt(); }

QByteArray VdFile::magic() const {
  QByteArray m(1, '\0');
  // Letters "QTN" give 00 'Q' 'T' 'N' 'F' 00 00 00. Longer text is cut but shorter text is not
  // padded, so fewer than three letters would shift every later field.
  m.append(typeLetters().toUtf8().left(3));
  m.append('F');
  m.append(3, '\0');
  return m;
}

QByteArray VdFile::headerStart(const QByteArray &body) const {
  QByteArray out = magic();
  appendU32(out, quint32(kind()));
  appendU32(out, bodyCrc(body));
  return out;
}

quint32 VdFile::bodyCrc(const QByteArray &bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes 32-bit lengths; feed large arrays in pieces.
  const char *p = bytes.constData();
  qint64 left = bytes.size();
  // Passing crc back in makes the pieces equal to one pass; an empty array skips the loop and
  // gives 0.
  while (left > 0) {
    const uInt n = uInt(std::min<qint64>(left, 1 << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef *>(p), n);
    p += n;
    left -= n;
  }
  return quint32(crc);
}

quint32 VdFile::u32At(const QByteArray &image, qint64 offset) {
  quint32 v = 0;
  for (int i = 0; i < 4; ++i) {
    const qint64 at = offset + i;
    if (at < 0 || at >= image.size())
      break;
    // Going through quint8 stops a byte such as 0xFF from being sign-extended over the higher
    // bytes. Bytes 34 12 at the end of an image read as 0x1234.
    v |= quint32(quint8(image.at(int(at)))) << (8 * i);
  }
  return v;
}

FileError VdFile::checkVersion() {
  const quint32 model = modelVersion();
  const quint32 version = versionValue().toUInt();
  if (version == model)
    return FileOk;
  if (version == 3 && model == 4) {
    // Only the stored version changes, so a later build writes 4 with the same body.
    setVersion(4);
    return FileOk;
  }
  return FileFormatError;
}

BlockList VdFile::orderedByCategories(const BlockList &incoming, const QList<int> &categories) {
  BlockList result;
  // The flags let a category listed twice take two different blocks. A category without a block
  // leaves no gap, so the result can be shorter than the list.
  QVector<bool> taken(incoming.size(), false);
  for (int c : categories) {
    for (int i = 0; i < incoming.size(); ++i) {
      if (!taken[i] && incoming.at(i).first == c) {
        taken[i] = true;
        result.append(incoming.at(i));
        break;
      }
    }
  }
  return result;
}

// The lists are copies, so sorting leaves the caller's order alone. Repeats count: {1, 1, 2}
// differs from {1, 2, 2}.
bool VdFile::sameCategories(QList<int> a, QList<int> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

// ---------------------------------------------------------------- kind 0

FileError Vd0File::build(QByteArray &out) {
  out.clear();
  out.append(headerStart(m_data));
  appendU32(out, m_version);
  appendU32(out, quint32(psCategory()));
  appendU32(out, quint32(m_data.size()));
  out.append(m_data);
  return FileOk;
}

FileError Vd0File::parse(const QByteArray &image) {
  if (image.left(8) != magic())
    return FileFormatError;
  if (u32At(image, 8) != quint32(kind()))
    return FileFormatError;
  const quint32 crc = u32At(image, 12);
  m_version = u32At(image, 16);
  if (u32At(image, 20) != quint32(psCategory()))
    return FileFormatError;
  // Signed 64-bit arithmetic makes the right side negative for an image under 28 bytes, which no
  // stated length can equal. A 30-byte image must state 2.
  if (qint64(u32At(image, 24)) != qint64(image.size()) - 28)
    return FileFormatError;
  setData(image.mid(28));
  if (bodyCrc(m_data) != crc)
    return FileFormatError;
  return checkVersion();
}

void Vd0File::setBlocks(const BlockList &blocks) {
  // An empty list keeps the current data; the category of the first block is not checked.
  if (!blocks.isEmpty())
    setData(blocks.first().second);
}

BlockList Vd0File::blocks() const { return {Block(psCategory(), m_data)}; }

// ---------------------------------------------------------------- kind 1

FileError Vd1File::build(QByteArray &out) {
  out.clear();
  QList<int> blockCategories;
  for (const Block &b : m_blocks)
    blockCategories.append(b.first);
  if (!sameCategories(blockCategories, categories()))
    return FileFormatError;
  // The payload is joined first because its CRC precedes the table in the file.
  QByteArray payload;
  for (const Block &b : m_blocks)
    payload.append(b.second);
  out.append(headerStart(payload));
  appendU32(out, m_version);
  appendU32(out, quint32(categories().size()));
  // The table must follow the payload's block order, since parsing finds each block by summing the
  // lengths before it.
  for (const Block &b : m_blocks) {
    appendU32(out, quint32(b.first));
    appendU32(out, quint32(b.second.size()));
  }
  out.append(payload);
  return FileOk;
}

FileError Vd1File::parse(const QByteArray &image) {
  if (image.left(8) != magic() || u32At(image, 8) != 1)
    return FileFormatError;
  const quint32 crc = u32At(image, 12);
  m_version = u32At(image, 16);
  const QList<int> expected = categories();
  const quint32 n = u32At(image, 20);
  if (n != quint32(expected.size()))
    return FileFormatError;
  // The table must lie inside the image.
  const qint64 tableEnd = 24 + 8 * qint64(n);
  if (tableEnd > image.size())
    return FileFormatError;
  QList<int> tableCategories;
  QList<quint32> lengths;
  for (quint32 i = 0; i < n; ++i) {
    // Entry 1 has its category at offset 32 and its length at 36.
    tableCategories.append(int(u32At(image, 24 + 8 * qint64(i))));
    lengths.append(u32At(image, 28 + 8 * qint64(i)));
  }
  if (!sameCategories(tableCategories, expected))
    return FileFormatError;
  const QByteArray body = image.mid(int(tableEnd));
  if (bodyCrc(body) != crc)
    return FileFormatError;
  // Earlier refusals leave the previous blocks in place.
  m_blocks.clear();
  qint64 offset = 0;
  for (int i = 0; i < tableCategories.size(); ++i) {
    const qint64 length = lengths.at(i);
    // The CRC does not cover the table, so each length still needs this bound; 64-bit sums cannot
    // wrap here.
    if (offset + length > body.size())
      return FileFormatError;
    m_blocks.append(Block(tableCategories.at(i), body.mid(int(offset), int(length))));
    offset += length;
  }
  return checkVersion();
}

// A missing category passes silently here and is refused by build.
void Vd1File::setBlocks(const BlockList &blocks) { m_blocks = orderedByCategories(blocks, categories()); }

} // namespace file
} // namespace lorb
} // namespace kiv
