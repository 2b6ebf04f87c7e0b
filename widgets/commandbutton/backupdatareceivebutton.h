#pragma once
// The receive button of the backup page: backs up the whole keyboard into
// one data package (".QPK").  It reads which user areas of every category
// the package format knows hold data, receives each of them with a bulk
// receive, and once all have arrived writes them as one new package file
// into the backup folder.  A receive that fails or is cancelled leaves no
// file at all: a backup is whole or not written.
//
// The reading shows in the progress panel as one command of its own (its
// progress counts the areas read); each receive is one more command.

#include "widgets/commandbutton/abstractcommandbutton.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class QDateTime;
class QTemporaryDir;

namespace kiv {
namespace lorb {
namespace data {
class DataCategory;
class KeyboardInfo;
}
namespace gui {

class BackupDataReceiveButton : public AbstractCommandButton {
  Q_OBJECT
public:
  explicit BackupDataReceiveButton(QWidget *parent = nullptr);
  ~BackupDataReceiveButton() override;

  // The folder backups are written to, asked for at the start of each
  // backup (it may change between two); set by the owner.  Without one the
  // button starts nothing.
  void setFolderSource(std::function<QDir()> source) { m_folderSource = std::move(source); }
  // Whether a backup is being read or received.
  bool isRunning() const { return m_phase != Phase::Idle; }

  // The name of a backup file without extension: the model and the local
  // time to the minute, e.g. "RT-9K 2026-12-14 2315" (a second backup in
  // the same minute gets "(2)" after it).
  static QString backupBaseName(const QString &modelName, const QDateTime &when);
  // Title of the reading step in the progress panel.
  static QString readingTitle();

signals:
  // The reading of the areas begins: a long keyboard transfer starts now.
  void backupStarted();
  // A backup file was written at path.
  void backupWritten(const QString &path);
  // Cancels the queued and running receives of the backup.
  void receivesCancelRequested();

public slots:
  // Backs up the whole keyboard (also run by a click).  Does nothing while
  // the button is disabled, without communicator or folder, or while a
  // backup runs.
  void receiveAll();
  // The progress panel's cancel: the reading stops after the area being
  // read; the receives are cancelled through their own wiring.
  void cancel();

private slots:
  void onAreaRead(QVariant result);
  void onReceiveStart(QVariant info);
  void onReceiveFinish(QVariant result);

private:
  enum class Phase { Idle, Reading, Receiving };
  // One user area of the backup.
  struct Area {
    const data::DataCategory *category = nullptr;
    int slot = 0;   // its slot in the package: the index among the category's user areas
    int number = 0; // its area number on the keyboard
    QString name;   // the data name received
    QString path;   // the data file written for it, once received
  };

  void readNextArea();
  void readLost(int serial);
  void endReading(int errorCode);
  void startReceives();
  void endBackup();
  void reset();
  // Writes the received areas as one package; its path, or empty after a
  // reported failure.
  QString writeBackup();

  std::function<QDir()> m_folderSource;
  Phase m_phase = Phase::Idle;
  const data::KeyboardInfo *m_model = nullptr;
  QDir m_folder;
  // The received areas as data files until the package is written.
  std::unique_ptr<QTemporaryDir> m_staging;
  QList<Area> m_areas; // every user area of the model
  QList<Area> m_used;  // those holding data
  int m_readIndex = 0;
  int m_readSerial = 0;    // answers and losses of earlier reads are ignored
  // Receives still out: their main block (PS category, number) and the
  // index of their area in m_used.
  QHash<QPair<int, int>, int> m_pending;
  int m_outstanding = 0; // receives not finished yet
  // The last block of the last receive, which ends the keyboard's series.
  QPair<int, int> m_lastBlock;
  bool m_canceled = false;
  bool m_failed = false;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
