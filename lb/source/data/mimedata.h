#pragma once

#include <QList>
#include <QMap>
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "lb/source/file/cardaudiocontrolfile.h"

namespace kiv {
namespace lorb {
namespace file {
class PackageFile;
}
namespace data {

class DataCategory;

// One keyboard area as the keyboard area list shows it.  A dragged area
// carries it so the receiver can check the area still holds that item; a
// bulk send takes the destination's entry the same way.
struct AreaItem {
  bool checkable = false; // the category's items can be checked on the keyboard
  bool hasData = false;   // the area's Size cell is not empty
  QString name;           // the Data Name cell; empty without data
  int size = 0;           // the raw byte count behind the Size cell; 0 without data

  bool operator==(const AreaItem &o) const {
    return checkable == o.checkable && hasData == o.hasData && name == o.name && size == o.size;
  }
};

// The drag payload understood inside the program only: it declares no MIME
// format of its own.  The object that starts the drag is its source; the
// views fill the fields they deal in.  Owned by the QDrag that carries it.
class MimeData : public QMimeData {
  Q_OBJECT
public:
  explicit MimeData(QObject *source) : source(source) {}

  // Dragged files (absolute paths).  The PC lists also put the same files
  // into the standard URL list.
  QStringList filePaths;
  // Dragged keyboard areas (area numbers) or package rows.
  QList<int> itemNumbers;
  // For each dragged keyboard area: the row as it was shown.
  QMap<int, AreaItem> areaItems;
  // The view or label that started the drag.
  QPointer<QObject> source;
  // Entries of dragged card audio files.
  QList<file::CardAudioEntry> cardAudioEntries;
  // The category of the dragged items.
  const DataCategory *category = nullptr;
  // The package being edited, when its items are dragged.
  file::PackageFile *package = nullptr;
  // Whether the items may be deleted by a drop on the trash.
  bool deletable = true;
};

} // namespace data
} // namespace lorb
} // namespace kiv
