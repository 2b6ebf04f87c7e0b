#pragma once
// The PC folder lists: the data files of one category in a folder of the
// computer, sorted naturally, renamed in place, deleted to the trash,
// dragged to the keyboard-side lists, and taking files dropped on them
// (files from other programs are copied in, keyboard areas are received,
// package items are written out).

#include <QDir>
#include <QFileInfoList>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>

#include "lb/source/data/datacategory.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/gui/basetreeview.h"

class QItemSelection;

namespace kiv {
namespace lorb {
namespace comm {
class KeyboardCommunicator;
}
namespace etc {
class Settings;
}
namespace gui {

// Natural order of file names (a leading number by value), numeric order
// of sizes.
class LocalTreeViewSortFilterProxyModel : public QSortFilterProxyModel {
  Q_OBJECT
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // Whether file name a sorts before b.
  static bool fileNameLessThan(const QString &a, const QString &b);
  // Whether the byte count under SizeRole of left is below that of right.
  static bool sizeLessThan(const QModelIndex &left, const QModelIndex &right);

protected:
  bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

// Turns an edited name into a rename of the file; the extension stays.
class LocalTreeViewDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override;

signals:
  void modelDataChanged() const;
};

class LocalTreeView : public BaseTreeView {
  Q_OBJECT
public:
  explicit LocalTreeView(QWidget *parent = nullptr);
  ~LocalTreeView() override;

  // The communicator through which dropped keyboard areas are received;
  // none (the start) means they are received nowhere.
  void setCommunicator(comm::KeyboardCommunicator *communicator);
  comm::KeyboardCommunicator *communicator() const;

  // Whether a file with this suffix (with its dot, any letter case) may be
  // dropped into the folder.
  virtual bool isAcceptableSuffix(const QString &suffix) const;
  // The folder the list shows.
  virtual QDir folder() const = 0;

  // The suffixes files dropped into a folder may have: the data files of
  // the keyboard model in use when first asked, packages and MIDI files.
  static const QStringList &acceptableSuffixes();

  // Copies the files with an acceptable suffix into the folder.  A file of
  // the same name there is never replaced without asking; a data file
  // larger than its category allows is refused before it is copied.  The
  // files that could not be copied are told in one "File Write Error", each
  // with its path in the folder and the system's reason.
  void copyFilesHere(const QStringList &paths);
  // Queues the receive of one keyboard area into the folder.
  void beginBulkReceive(const data::DataCategory *category, int areaNumber,
                        const data::AreaItem &areaItem);
  // Writes dragged package items into the folder.
  void extractPackageItems(const data::MimeData *payload);

  // The absolute paths of the listed files, top to bottom (none for the
  // "No File" row), and of the selected ones.
  QStringList listedPaths() const;
  QStringList selectedPaths() const;
  // The payload a drag of the selection carries (null when nothing is
  // selected); the caller owns it.
  data::MimeData *selectionMimeData();

  // ----- Base operations
  void handleDrop(const QModelIndex &index, const QMimeData *data) override;
  data::MimeData *createMimeData(const QModelIndexList &indexes) override;
  QPixmap dragPixmap(const QModelIndexList &indexes) const override;
  bool acceptsExternalFiles() const override { return true; }

signals:
  void commandStarted(QVariant info);
  void commandProgress(int done, int total);
  void commandFinished(QVariant result);
  void newCommandRegistered();
  void selected(QStringList paths);
  void entiretyKeyboardDropped();
  void fileDeleted();
  void fileRenamed();
  void multipleBulkSendEndCommandStarted();

public slots:
  virtual void reload(kiv::lorb::data::const_DataCategory *category);
  virtual void reload(const QFileInfoList &files, const QIcon &icon);
  virtual void reload(const QFileInfoList &files, const QHash<QString, QIcon> &icons);
  virtual void reload();
  virtual bool deleteSelectedFile();
  void sendToTrash() override;

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  // The category's large icon as a 24-pixel drag picture.
  static QPixmap iconPixmap(const QIcon &icon);
  QStandardItemModel *sourceModel() const { return itemModel(); }
  LocalTreeViewSortFilterProxyModel *proxyModel() const { return m_proxy; }

private slots:
  void emitCommandTitle(QVariant info);
  void emitCommandProgress(int done, int total);
  void onFinishBulkReceive(QVariant result);
  void emitSelectedFileName(const QItemSelection &selected, const QItemSelection &deselected);

private:
  void fitColumns();
  // Whether the folder takes a new file (a probe file is made and removed);
  // when not, *reason is the system's text.
  bool folderIsWritable(QString *reason) const;

  LocalTreeViewSortFilterProxyModel *m_proxy;
  QPointer<comm::KeyboardCommunicator> m_communicator;
  // Receives queued by this list and not finished yet: only the last one
  // of a drop ends the keyboard's series.
  int m_pendingReceives = 0;
};

// The list of the user's data folder (the settings' data directory).
class PcTreeView : public LocalTreeView {
  Q_OBJECT
public:
  explicit PcTreeView(QWidget *parent = nullptr);

  // The settings whose data folder is listed (the process-wide ones unless
  // replaced, e.g. by tests).
  void setSettings(etc::Settings *settings) { m_settings = settings; }
  etc::Settings *settings() const;
  // The data folder, created with its missing parents when asked for.
  QDir folder() const override;

private:
  etc::Settings *m_settings = nullptr;
};

// The package files (".QPK") of the data folder.
class DataPackageFileTreeView : public PcTreeView {
  Q_OBJECT
public:
  explicit DataPackageFileTreeView(QWidget *parent = nullptr);

  QPixmap dragPixmap(const QModelIndexList &indexes) const override;
  using LocalTreeView::reload;

public slots:
  // Lists the package files of the data folder.
  void reload() override;

private:
  QIcon packageIcon;
};

// The backups: the package files of the data folder's "Backup" folder.
class BackupFileTreeView : public DataPackageFileTreeView {
  Q_OBJECT
public:
  explicit BackupFileTreeView(QWidget *parent = nullptr);

  // Name of the backup folder inside the data folder.
  static QString folderName();
  // The backup folder, created with its missing parents when asked for.
  QDir folder() const override;
  // Only packages are taken into the backup folder.
  bool isAcceptableSuffix(const QString &suffix) const override;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
