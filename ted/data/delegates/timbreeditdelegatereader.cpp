#include "ted/data/delegates/timbreeditdelegatereader.h"

#include "ted/data/tonefile/usertonefilereader.h"

#include <QFile>

namespace kiv {
namespace ted {
namespace data {

ToneFileContents readUserToneFile(int category, const QString &path) {
  ToneFileContents contents;
  const std::shared_ptr<kiv::lorb::file::QpnFile> reader =
      kiv::lorb::file::createQpnFile(category);
  if (!reader)
    return contents;
  contents.result = int(reader->load(path));
  if (contents.result != 0) {
    // The reader tells only that it could not open the file; the system's
    // reason (no permission, no such file) is learnt by opening it here.
    QFile file(path);
    if (contents.result == 1 && !file.open(QIODevice::ReadOnly))
      contents.unreadable = file.errorString();
    return contents;
  }
  contents.entries = reader->blocks();
  contents.sourceNames = reader->sourceLines();
  contents.extraEntries = reader->extraBlocks();
  return contents;
}

} // namespace data
} // namespace ted
} // namespace kiv
