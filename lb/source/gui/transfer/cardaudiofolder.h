#pragma once
// The memory card's music folder and a few small helpers of the transfer
// views: a folder that is created on demand, the listing of a stand-in
// keyboard folder ("RemoteDir", one file per user area) and a replace
// question with "to All" answers.

#include <QDir>
#include <QList>
#include <QString>

class QWidget;

namespace kiv {
namespace lorb {
namespace data {
class DataCategory;
}
namespace gui {

// The folder directly below the card's root that holds its audio files and
// their control file.  Made once, before the application object exists, so
// it reads "MUSICDAT".
extern const QString cardAudioFolderName;

// The folder at path, created with its parents when it is missing; whether
// the creation succeeded is not reported.
QDir ensureDir(const QString &path);

// One user area of a category as the stand-in keyboard folder holds it.
struct RemoteDirAreaEntry {
  RemoteDirAreaEntry() = default;
  RemoteDirAreaEntry(bool exists, const QString &name, int size)
      : exists(exists), name(name), size(size) {}

  bool exists = false; // the area's file is present
  QString name;        // the first line of that file: the area's data name
  int size = 0;        // the file's size in bytes

  bool operator==(const RemoteDirAreaEntry &o) const {
    return exists == o.exists && name == o.name && size == o.size;
  }
};

// One entry per area number of a category, index = area number, read from
// the folder "RemoteDir" of the working directory, where area n of a
// category is the file "<n><extension>" (for example "17.QPH").
class RemoteDirAreaList : public QList<RemoteDirAreaEntry> {
public:
  // Replaces the contents with areas 0 to the current model's last area
  // number of the category; creates "RemoteDir" when it is missing.
  void load(const data::DataCategory *category);
};

// A replace question answered for many files at once: after "Yes to All"
// or "No to All" the same object answers without asking.
class FourAnswerQuestion {
public:
  explicit FourAnswerQuestion(QWidget *parent = nullptr) : parent(parent) {}

  // Asks (title, text) with Yes, Yes to All, No and No to All, default No;
  // true for Yes and Yes to All.  While messages are switched off nothing
  // is asked and the answer is No.
  bool ask(const QString &title, const QString &text);

  bool yesToAll = false;
  bool noToAll = false;
  QWidget *parent = nullptr;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
