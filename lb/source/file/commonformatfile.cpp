/*
 * Converts between a byte image, made of a 276-byte header and a body, and an object that keeps
 * the header fields in members and the body in the base class's data. parse fills these from an
 * image, and build writes them back in the same order. adoptModelVersion instead takes the type
 * text from the subclass and the name and version from the current or default keyboard model.
 */
#include "lb/source/file/commonformatfile.h"

#include "lb/source/data/keyboardinfo.h"

#include <QtEndian>

namespace kiv {
namespace lorb {
namespace file {

namespace {

QString readLatin1(const QByteArray &image, int offset, int count) {
  return QString::fromLatin1(image.constData() + offset, count);
}

void appendLe32(QByteArray &out, qint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

} // namespace

void CommonFormatFile::adoptModelVersion() {
  m_typeText = expectedTypeText();
  // Without a model the name is empty and the version 0, and versionMatchesModel then fails.
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  m_modelName = model ? model->modelName() : QString();
  for (int i = 0; i < ReservedWords; ++i)
    m_reserved.append(0);
  m_version = model ? model->dataVersion(dataCategory()) : 0;
}

bool CommonFormatFile::typeMatches() const { return m_typeText == expectedTypeText(); }

// A parsed name is always 8 characters long, so the length test bears on names taken from the
// model or set by the caller.
bool CommonFormatFile::versionMatchesModel() const {
  return m_modelName.size() == 8 && typeMatches();
}

void CommonFormatFile::setReserved(const QList<int> &reserved) {
  m_reserved = reserved;
  while (m_reserved.size() < ReservedWords)
    m_reserved.append(0);
}

FileError CommonFormatFile::parse(const QByteArray &image) {
  if (image.size() <= HeaderSize)
    return FileFormatError; // the body has at least one byte
  const char *p = image.constData();
  m_typeText = readLatin1(image, 0, 4);
  m_modelName = readLatin1(image, 4, 8);
  const qint64 length = qFromLittleEndian<qint32>(p + 12);
  m_version = qFromBigEndian<qint32>(p + 16);
  m_reserved.clear();
  for (int i = 0; i < ReservedWords; ++i)
    m_reserved.append(qFromLittleEndian<qint32>(p + 20 + 4 * i));
  // The length counts the body alone: an image of 300 bytes must state 24. The sum is 64-bit, so a
  // length near the int32 limit does not overflow.
  if (length < 0 || image.size() != length + HeaderSize)
    return FileFormatError;
  setData(image.mid(HeaderSize));
  return FileOk;
}

FileError CommonFormatFile::build(QByteArray &out) {
  out.clear();
  out.append(m_typeText.toLatin1());
  out.append(m_modelName.toLatin1());
  appendLe32(out, qint32(m_data.size()));
  char version[4];
  qToBigEndian(qint32(m_version), version);
  out.append(version, 4);
  for (int word : m_reserved)
    appendLe32(out, word);
  out.append(m_data);
  return FileOk;
}

} // namespace file
} // namespace lorb
} // namespace kiv
