/*
 * Turns a path or a byte image into a data file object of a category, or into an error code when
 * it does not fit the named keyboard model. Both loaders first test the opening bytes for a user
 * tone file, then fill a new object from the category and pass it to checkDataFileForModel. The
 * path version tests the size on disk in between, before load is called. The error pointer may be
 * null, and the reason text is filled only by the test of the opening bytes.
 */
#include "lb/source/file/datafilecheck.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/file/vdfile.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>

namespace kiv {
namespace lorb {
namespace gui {

namespace {

void setError(file::FileError *error, file::FileError value) {
  if (error)
    *error = value;
}

// A new empty file of the category, filled by fill (load or parse), then
// checked against the model.
template <typename Fill>
QSharedPointer<file::AbstractFile> fillAndCheck(const data::DataCategory *category, const QString &modelName,
                                                file::FileError *error, Fill fill) {
  QSharedPointer<file::AbstractFile> f = category ? category->newFile() : QSharedPointer<file::VdFile>();
  // A null category, or one whose newFile gives null, ends as a format error without calling fill.
  if (!f) {
    setError(error, file::FileFormatError);
    return {};
  }
  const file::FileError result = fill(*f);
  return checkDataFileForModel(category, result, f, modelName, error);
}

} // namespace

file::FileError checkDataFileSize(const data::DataCategory *category, const QString &modelName,
                                  const QString &path) {
  if (!category)
    return file::FileOk;
  const QSharedPointer<file::VdFile> empty = category->newFile();
  if (!empty)
    return file::FileOk;
  // An unknown name falls back to the current or default model here; checkDataFileForModel is
  // where such a name is refused.
  const data::KeyboardInfo *model = data::KeyboardInfo::find(modelName.trimmed(), 1);
  if (!model)
    model = data::KeyboardInfo::currentOrDefault();
  const int limit = model ? model->maxItemSize(category) : -1;
  // The limit covers the item alone, so the header is added: with a 32-byte header and a limit of
  // 1000, a file of 1032 bytes passes and one of 1033 is too large. Without a positive limit the
  // reader's own maximum applies.
  const qint64 largest = limit > 0 ? qint64(empty->headerSize()) + limit : empty->maxFileSize();
  // QFileInfo gives size 0 for a missing file, so that error is left for load to report.
  return QFileInfo(path).size() > largest ? file::FileTooLarge : file::FileOk;
}

QString dataFileRefusalReason(const data::DataCategory *category, const QByteArray &head) {
  // Only the tone kinds have a user tone file beside their data file.
  if (category != data::MelodyDataCategory::instance() && category != data::DrumDataCategory::instance() &&
      category != data::LayerToneDataCategory::instance())
    return QString();
  const QSharedPointer<file::VdFile> empty = category->newFile();
  if (!empty || head.size() < 8)
    return QString();
  // The user tone file that Convert writes begins with its format version
  // where the data file has 0, then the same type letters and "F", then a
  // three-character model tag where the data file has zero bytes.
  if (head.at(0) == 0 || head.mid(1, 4) != empty->typeLetters().toLatin1() + 'F')
    return QString();
  // The cast is needed because isalnum is undefined for negative values, which bytes from 0x80 up
  // can be as plain char. A tag such as "A1b" passes; one with a space or zero byte gives no
  // reason.
  for (int i = 5; i < 8; ++i)
    if (!std::isalnum(static_cast<unsigned char>(head.at(i))))
      return QString();
  // arg with two strings fills both places in one pass, so a "%2" inside the type name would stay
  // as text.
  return QStringLiteral("This is a user tone file written by Convert, not the keyboard's %1 of the same "
                        "extension (%2). Load it into QPN by using USB Flash drive.")
      .arg(empty->typeName(), category->extension());
}

namespace {
// A file that dataFileRefusalReason refuses: format error and its reason.
bool refusedByHead(const data::DataCategory *category, const QByteArray &head, file::FileError *error,
                   QString *reason) {
  const QString why = dataFileRefusalReason(category, head);
  if (why.isEmpty())
    return false;
  setError(error, file::FileFormatError);
  if (reason)
    *reason = why;
  return true;
}
} // namespace

QSharedPointer<file::AbstractFile> loadDataFileForModel(const data::DataCategory *category, const QString &modelName,
                                                        const QString &path, file::FileError *error,
                                                        QString *reason) {
  if (reason)
    reason->clear();
  QFile head(path);
  // If the open fails, no reason is given and the later steps decide the error.
  if (head.open(QIODevice::ReadOnly) && refusedByHead(category, head.read(8), error, reason))
    return {};
  head.close();
  const file::FileError size = checkDataFileSize(category, modelName, path);
  if (size != file::FileOk) {
    setError(error, size);
    return {};
  }
  return fillAndCheck(category, modelName, error, [&path](file::AbstractFile &f) { return f.load(path); });
}

QSharedPointer<file::AbstractFile> parseDataFileForModel(const data::DataCategory *category, const QString &modelName,
                                                         const QByteArray &image, file::FileError *error,
                                                         QString *reason) {
  if (reason)
    reason->clear();
  if (refusedByHead(category, image.left(8), error, reason))
    return {};
  return fillAndCheck(category, modelName, error, [&image](file::AbstractFile &f) { return f.parse(image); });
}

QSharedPointer<file::AbstractFile> checkDataFileForModel(const data::DataCategory *category, file::FileError previous,
                                                         QSharedPointer<file::AbstractFile> file,
                                                         const QString &modelName, file::FileError *error) {
  if (previous != file::FileOk) {
    setError(error, previous);
    return {};
  }
  if (!file) {
    setError(error, file::FileFormatError);
    return {};
  }
  const data::KeyboardInfo *model = data::KeyboardInfo::find(modelName.trimmed(), 1);
  // Tested before the model name, so a file that fails both tests reports a format error and not a
  // model mismatch.
  if (!file->versionMatchesModel()) {
    setError(error, file::FileFormatError);
    return {};
  }
  // A name that no model description has: the data belong to another model.
  if (!model) {
    setError(error, file::FileModelMismatch);
    return {};
  }
  const int limit = model->maxItemSize(category);
  // Only the size of data() counts here, and a limit of 0 or less means that no limit is applied.
  if (limit > 0 && file->data().size() > limit) {
    setError(error, file::FileTooLarge);
    return {};
  }
  setError(error, file::FileOk);
  return file;
}

} // namespace gui
} // namespace lorb
} // namespace kiv
