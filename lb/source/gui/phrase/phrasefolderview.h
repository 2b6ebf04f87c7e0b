#pragma once
// The common base of the two file lists of the phrase-convert page: the
// files of the user's data folder that a subclass picks, in two columns
// ("File Name", "Size"), dragged out as file URLs, deleted through the trash
// and taking files dropped onto them.  The lists also pass on the progress
// of the commands they raise.

#include <QDir>
#include <QFileInfoList>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include "lb/source/gui/basetreeview.h"

class QMimeData;
class QStandardItemModel;
class QSortFilterProxyModel;

namespace kiv {
namespace lorb {
namespace etc {
class Settings;
}
namespace gui {

class PhraseFolderView : public BaseTreeView {
  Q_OBJECT
public:
  // The item data role under which the size column keeps the byte count.
  static constexpr int SizeRole = Qt::UserRole + 100;

  explicit PhraseFolderView(QWidget *parent = nullptr);
  ~PhraseFolderView() override;

  // The settings object whose data folder is listed (the process-wide one
  // unless replaced, e.g. by tests).
  void setSettings(etc::Settings *settings) { m_settings = settings; }
  etc::Settings *settings() const;
  // The data folder of the settings, created when missing.
  QDir folder() const;

  // The absolute paths of the listed files, in display order.
  QStringList listedPaths() const;
  // The absolute paths of the selected files.
  QStringList selectedPaths() const;
  // The payload a drag of the selected files carries: the program's own
  // payload with this view as its source, and the files as URLs.
  QMimeData *selectionMimeData();

  // Handles dropped data as a drop on the view does.
  virtual void handleDrop(const QMimeData *data) = 0;
  void handleDrop(const QModelIndex &, const QMimeData *data) override { handleDrop(data); }
  data::MimeData *createMimeData(const QModelIndexList &indexes) override;
  bool acceptsExternalFiles() const override { return true; }
  // The dropped files: the program's own payload's paths, else the local
  // files of the data's URLs.
  static QStringList droppedFilePaths(const QMimeData *data);

signals:
  void commandStarted(QVariant info);
  void commandProgress(int done, int total);
  void commandFinished(QVariant result);
  void newCommandRegistered();

public slots:
  virtual void reload() = 0;
  // Moves the selected files to the trash and reloads the list.
  void sendToTrash() override;

protected:
  // Rebuilds the rows from the files, each shown with the icon.
  void showFiles(const QFileInfoList &files, const QIcon &icon);
  // The picture under the mouse while files are dragged.
  virtual QPixmap dragPixmap() const = 0;

  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  QStandardItemModel *m_model;
  QSortFilterProxyModel *m_proxy;
  etc::Settings *m_settings = nullptr;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
