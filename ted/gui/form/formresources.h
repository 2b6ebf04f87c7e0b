#pragma once
// Small helpers shared by the editor form's files: its compiled-in images,
// the tone-editor settings it reads, and writing a whole file safely.

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace kiv {
namespace ted {
namespace gui {

// Registers the form's images (":/glass.png"); the library is static, so
// the form calls this before its generated form is built.
void ensureFormResources();

// A tone-editor setting (an absent key is added with an empty value); an
// invalid value when no settings are installed.
QVariant formSetting(const QString &key);

// Writes the bytes to a temporary file beside `path` and renames it over
// `path`; the folder is created.  Throws the error text (QString) on
// failure, leaving an earlier file intact.
void writeWholeFile(const QString &path, const QByteArray &bytes);

} // namespace gui
} // namespace ted
} // namespace kiv
