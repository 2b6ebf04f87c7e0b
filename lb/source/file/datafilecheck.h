#pragma once
// Loading a data file with its category's file class and testing it against
// a keyboard model, before it is sent or listed in a package.  A null result
// means failure; the code is in *error.

#include "lb/source/file/abstractfile.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

namespace kiv {
namespace lorb {
namespace data {
class DataCategory;
}
namespace gui {

// 5 (too large) when the file at path is larger on disk than a data file of
// the category can be for the named model (the current one when the name is
// unknown): its header plus the model's item limit, or the largest file the
// category's reader takes in; else 0 (also without a category).  Nothing is
// read, so a huge dropped file is refused before it is loaded.
file::FileError checkDataFileSize(const data::DataCategory *category, const QString &modelName,
                                  const QString &path);
// Why a file is not a data file of the category, when its first bytes tell
// more than a file error can; empty otherwise.
QString dataFileRefusalReason(const data::DataCategory *category, const QByteArray &head);

// checkDataFileSize, then newFile of the category, load(path), then
// checkDataFileForModel.  A file that dataFileRefusalReason refuses is a
// format error (3) before anything else is tested; its reason goes to
// *reason when given (empty for every other outcome).
QSharedPointer<file::AbstractFile> loadDataFileForModel(const data::DataCategory *category, const QString &modelName,
                                                        const QString &path, file::FileError *error,
                                                        QString *reason = nullptr);
// The same for a file's bytes: newFile of the category, parse(image), then
// checkDataFileForModel.
QSharedPointer<file::AbstractFile> parseDataFileForModel(const data::DataCategory *category, const QString &modelName,
                                                         const QByteArray &image, file::FileError *error,
                                                         QString *reason = nullptr);
// previous when not 0; 3 when the file's version is not the current model's;
// 4 when no model description has the name; 5 when the item is larger than
// the named model's limit for the category; else 0 and the file.
QSharedPointer<file::AbstractFile> checkDataFileForModel(const data::DataCategory *category, file::FileError previous,
                                                         QSharedPointer<file::AbstractFile> file,
                                                         const QString &modelName, file::FileError *error);

} // namespace gui
} // namespace lorb
} // namespace kiv
