#pragma once
// A generic data-file layout beside the keyboard's data files: a 276-byte
// header naming the data kind and the keyboard model, then the body.
//
//   0 type text, 4 Latin-1 characters | 4 model name, 8 Latin-1 characters |
//   12 body length, int32 little-endian | 16 data version, int32 BIG-endian |
//   20 64 reserved int32, little-endian | 276 body
//
// Abstract: a data kind of this layout derives from it and names its type
// text and data category.  No kind uses it yet.

#include "lb/source/file/abstractfile.h"

#include <QList>
#include <QString>

namespace kiv {
namespace lorb {
namespace data {
class DataCategory;
}
namespace file {

class CommonFormatFile : public AbstractFile {
public:
  static constexpr int HeaderSize = 276;
  static constexpr int ReservedWords = 64;

  void adoptModelVersion() override;
  FileError parse(const QByteArray &image) override;
  FileError build(QByteArray &out) override;
  // The model name has exactly 8 characters and the type text is the kind's.
  bool versionMatchesModel() const override;
  int headerSize() const override { return HeaderSize; }

  virtual bool typeMatches() const;
  virtual QString expectedTypeText() const = 0;
  // The category whose data version the file carries.
  virtual const data::DataCategory *dataCategory() const = 0;

  // The list, then zeros until it has 64 entries (a longer list stays longer).
  void setReserved(const QList<int> &reserved);

  QString typeText() const { return m_typeText; }
  QString modelName() const { return m_modelName; }
  int version() const { return m_version; }
  QList<int> reserved() const { return m_reserved; }
  void setTypeText(const QString &text) { m_typeText = text; }
  void setModelName(const QString &name) { m_modelName = name; }
  void setVersion(int version) { m_version = version; }

protected:
  QString m_typeText;
  QString m_modelName;
  int m_version = 0;
  QList<int> m_reserved;
};

} // namespace file
} // namespace lorb
} // namespace kiv
