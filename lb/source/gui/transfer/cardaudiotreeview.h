#pragma once
// The lists of the memory card's audio folder: the entries of the card's
// control file ("ORNAKWAV.DIR" in "MUSICDAT" below the chosen card root),
// with the card's audio capacity.  The play-only list shows the audio put on
// the card from a computer, imports wave files dropped on it and deletes
// entries dropped on the trash; the recordable list shows what the keyboard
// recorded and takes neither drops nor deletions.

#include <QDir>
#include <QIcon>
#include <QVariant>

#include "lb/source/file/abstractfile.h"
#include "lb/source/file/cardaudiocontrolfile.h"
#include "lb/source/gui/basetreeview.h"

namespace kiv {
namespace lorb {
namespace comm {
class KeyboardCommunicator;
}
namespace gui {

// A size as the card and audio lists show it: whole MiB, at least 1 for
// anything above nothing, in the system locale, followed by " MB".
QString megabyteSizeText(quint64 bytes);

class CardAudioTreeView : public BaseTreeView {
  Q_OBJECT
public:
  explicit CardAudioTreeView(QWidget *parent = nullptr);

  // The card's audio folder below rootPath.
  static QDir audioFolder(const QString &rootPath);
  // Reads the control file of the card at rootPath into controlFile():
  // 0 read, 1 missing or unreadable (the entries stay as they were), 3
  // malformed.
  int loadControlFile(const QString &rootPath);
  // Reads the control file of cardRoot() again, whatever the result.
  const file::CardAudioControlFile &reloadControlFile();
  // Writes the file as the control file of cardRoot(), protected again after.
  file::FileError saveControlFile(file::CardAudioControlFile &file);
  // The entry a listed row stands for in controlFile(), or null.
  const file::CardAudioEntry *entryAtRow(int row);

  QDir cardRoot() const { return m_cardRoot; }
  const file::CardAudioControlFile &controlFile() const { return m_controlFile; }

  // Whether the list shows the entry.
  virtual bool isListedEntry(const file::CardAudioEntry &entry) const = 0;
  // Whether the listed entries are the keyboard's recordings.
  virtual bool listsRecordingEntries() const = 0;
  virtual QIcon entryIcon(const file::CardAudioEntry &entry) const = 0;

  // The free and total bytes of the volume holding a folder
  // (kiv::lorb::etc::diskSpace unless replaced, e.g. by tests; an empty
  // function restores it).
  static void setDiskSpaceQuery(file::AbstractFile::DiskSpaceQuery query);

  data::MimeData *createMimeData(const QModelIndexList &indexes) override;
  QPixmap dragPixmap(const QModelIndexList &indexes) const override;
  QString sizeText(quint64 bytes) const override;
  bool acceptsExternalFiles() const override { return false; }

signals:
  void commandStarted(QVariant info);
  void commandProgress(int done, int total);
  void commandFinished(QVariant result);
  void newCommandRegistered();
  void cardLoadSucceeded();
  void cardLoadFailed();
  void resized();
  void requireAudioSizeReset();
  // The card's audio capacity in MiB, and what the listed entries take.
  void notifyAudioSizeTotal(int mib);
  void notifyAudioSizeCurrent(int mib);

public slots:
  // Lists the card whose root folder is sdDir.
  virtual void reload(const QDir &sdDir);
  // Lists cardRoot() again.
  virtual void reload();

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  // Fills the rows from controlFile() and reports the capacity; free is
  // the volume's free byte count.
  void showEntries(quint64 freeBytes);
  void showFailure();
  void finishRows();

  QDir m_cardRoot;
  file::CardAudioControlFile m_controlFile;
};

class CardAudioPlayOnlyTreeView : public CardAudioTreeView {
  Q_OBJECT
public:
  explicit CardAudioPlayOnlyTreeView(QWidget *parent = nullptr);

  // Not owned; null until the host hands it over, and without it drops
  // start nothing.
  comm::KeyboardCommunicator *communicator = nullptr;

  bool isListedEntry(const file::CardAudioEntry &entry) const override;
  bool listsRecordingEntries() const override { return false; }
  QIcon entryIcon(const file::CardAudioEntry &entry) const override;
  // Queues one card import per dropped file.
  void handleDrop(const QModelIndex &index, const QMimeData *data) override;

public slots:
  // Deletes the selected entries' files from the card and the entries
  // whose files are gone from the control file.
  void sendToTrash() override;
  void onFinishCommand(QVariant result);
};

class CardAudioRecordableTreeView : public CardAudioTreeView {
  Q_OBJECT
public:
  explicit CardAudioRecordableTreeView(QWidget *parent = nullptr);

  bool isListedEntry(const file::CardAudioEntry &entry) const override;
  bool listsRecordingEntries() const override { return true; }
  QIcon entryIcon(const file::CardAudioEntry &entry) const override;
  void handleDrop(const QModelIndex &, const QMimeData *) override {}

public slots:
  void reload(const QDir &sdDir) override;
  void reload() override;
  void sendToTrash() override {}

protected:
  void changeEvent(QEvent *event) override;

private:
  // Header plus five rows plus 10 pixels, as minimum and maximum height.
  void fixHeight();
};

} // namespace gui
} // namespace lorb
} // namespace kiv
