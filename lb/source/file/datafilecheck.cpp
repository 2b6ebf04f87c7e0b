#include "lb/source/file/datafilecheck.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/file/vdfile.h"

#include <QFileInfo>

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
  const data::KeyboardInfo *model = data::KeyboardInfo::find(modelName.trimmed(), 1);
  if (!model)
    model = data::KeyboardInfo::currentOrDefault();
  const int limit = model ? model->maxItemSize(category) : -1;
  const qint64 largest = limit > 0 ? qint64(empty->headerSize()) + limit : empty->maxFileSize();
  return QFileInfo(path).size() > largest ? file::FileTooLarge : file::FileOk;
}

QSharedPointer<file::AbstractFile> loadDataFileForModel(const data::DataCategory *category, const QString &modelName,
                                                        const QString &path, file::FileError *error) {
  const file::FileError size = checkDataFileSize(category, modelName, path);
  if (size != file::FileOk) {
    setError(error, size);
    return {};
  }
  return fillAndCheck(category, modelName, error, [&path](file::AbstractFile &f) { return f.load(path); });
}

QSharedPointer<file::AbstractFile> parseDataFileForModel(const data::DataCategory *category, const QString &modelName,
                                                         const QByteArray &image, file::FileError *error) {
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
