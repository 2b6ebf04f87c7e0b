#pragma once

#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QStringList>

namespace kiv {
namespace lorb {
namespace data {

class DataCategory;

// The drag payload understood inside the program only: it declares no MIME
// format of its own.  The object that starts the drag is its source; the
// views fill the lists they deal in.  Owned by the QDrag that carries it.
class MimeData : public QMimeData {
  Q_OBJECT
public:
  explicit MimeData(QObject *source) : source(source) {}

  QStringList filePaths;                 // dragged files (absolute paths)
  QList<int> itemNumbers;                // dragged keyboard areas or package rows
  QPointer<QObject> source;              // the view or label that started the drag
  const DataCategory *category = nullptr; // category of the dragged items
  bool deletable = true;                 // whether the items may go to the trash
};

} // namespace data
} // namespace lorb
} // namespace kiv
