#pragma once
// The desktop's icon of a file type, found once per suffix by asking the icon
// resolver about a temporary file with that suffix and kept for the run.

#include <QFileInfo>
#include <QIcon>
#include <QString>

#include <functional>

namespace kiv {
namespace lorb {
namespace file {

// Icon of the files ending in "." + suffix (case-sensitive suffix).
QIcon fileIconForSuffix(const QString &suffix);
// fileIconForSuffix("wav").
QIcon wavFileIcon();
// fileIconForSuffix("mid").
QIcon midiFileIcon();

// What gives the icon of an existing file.  The default asks the MIME
// database and the icon theme; the widget layer may install the platform's
// file icon provider.  An empty function restores the default.
using FileIconResolver = std::function<QIcon(const QFileInfo &)>;
void setFileIconResolver(FileIconResolver resolver);

} // namespace file
} // namespace lorb
} // namespace kiv
