#pragma once
// The list in which the user edits a data package, one category at a time:
// one row per user area of the package's keyboard model, each a slot for at
// most one data file.  Files dropped on rows fill slots, the trash empties
// them, filled slots dragged to a PC folder are extracted there, and the
// page's buttons make, open and save whole packages.  After every rebuild
// the view hands a copy of the package to the all-contents tree, names the
// package file and drives the phrase memory bar.  It starts no keyboard
// command: packages are sent from saved files on the package transfer page.

#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/gui/basetreeview.h"
#include "lb/source/gui/transfer/packageeditsession.h"

#include <QVariant>

class QStandardItemModel;

namespace kiv {
namespace lorb {
namespace gui {

class DataPackageContentsTreeView : public RemoteTreeView {
  Q_OBJECT
public:
  explicit DataPackageContentsTreeView(QWidget *parent = nullptr);
  ~DataPackageContentsTreeView() override;

  // True when the package may be dropped: nothing changed, nothing in it,
  // or the user saved it or chose not to.  Asks "Package Data has
  // Changed.\nSave Changes?" otherwise.
  bool confirmSaveIfChanged();

  // The package being edited (the page's category list reads its model).
  const file::PackageFile &package() const { return m_session.package(); }
  PackageEditSession &session() { return m_session; }
  const data::DataCategory *currentCategory() const { return m_currentCategory; }
  bool isChanged() const { return m_session.isChanged(); }

  // Longest file name the page's label shows in full.
  static constexpr int kShownFileNameLength = 20;

signals:
  void failedReload();
  void successReload();
  void successReload(bool);
  void successReload(QString);
  void reloaded(QVariant package);
  void notifyPackageFileName(QString name);
  void newCommandRegistered();
  void commandStarted(QVariant);
  void commandProgress(int, int);
  void commandFinished(QVariant);
  void notifyMemoryDisplayRequired(bool);
  void notifyCategoryCurrentMemory(int);
  void notifyCategoryTotalMemory(int);
  void notifyError(kiv::lorb::comm::CommandErrorCode::T, QString);

public slots:
  // A new empty package for the current keyboard model.
  virtual void initialize();
  virtual void initializeWithConfirm();
  virtual void reload(kiv::lorb::data::const_DataCategory *category);
  // Reads a package file.
  virtual void reload(const QString &filePath);
  // Rebuilds the rows of the current category.
  virtual void reload();
  // Saves under a name the user chooses; false when cancelled or failed.
  virtual bool save();
  virtual void openFile();
  virtual void openFileWithConfirm();
  virtual void clearSelectedArea();
  void sendToTrash() override;
  virtual void reloadMemoryBar(kiv::lorb::data::const_DataCategory *category);
  void onFinishCommand(const QVariant &value);

protected:
  void handleDrop(const QModelIndex &index, const QMimeData *data) override;
  data::MimeData *createMimeData(const QModelIndexList &indexes) override;
  QPixmap dragPixmap(const QModelIndexList &indexes) const override;
  bool acceptsFileName(const QString &fileName) const override;
  // Rows dragged onto rows of the same list do nothing.
  void handleInternalDrop(const QModelIndex &, const QMimeData *) override {}
  void resizeEvent(QResizeEvent *event) override;

private:
  void setPackageFile(const QString &path);
  QString dataFolder() const;
  void reportUnknownModel();

  QStandardItemModel *m_model;
  const data::DataCategory *m_currentCategory = nullptr;
  const data::DataCategory *m_previousCategory = nullptr;
  PackageEditSession m_session;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
