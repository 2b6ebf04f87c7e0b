#pragma once
// The lists of audio files in the user's data folder beside the memory
// card's audio list.  Card entries dropped on them are copied (or, for the
// keyboard's recordings, exported) from the card into the data folder by
// commands of the communication thread; files dropped from other programs
// are copied in when they are WAV files.  The ".wav" list is the one the
// card audio page shows; the ".wv7" list keeps the card's own format.

#include <QIcon>
#include <QStringList>
#include <QVariant>

#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/file/cardaudiocontrolfile.h"
#include "lb/source/gui/transfer/localtreeview.h"

namespace kiv {
namespace lorb {
namespace gui {

class AbstractWaveFileTreeView : public PcTreeView {
  Q_OBJECT
public:
  explicit AbstractWaveFileTreeView(QWidget *parent = nullptr);

  // The name filters of the listed files.
  virtual QStringList nameFilters() const = 0;
  virtual QIcon fileIcon() const = 0;
  // What a dropped card entry of each kind becomes.
  virtual void copyRecordedEntry(const QString &path, const file::CardAudioEntry &entry) = 0;
  virtual void copy42819Entry(const QString &path, const file::CardAudioEntry &entry) = 0;
  virtual void copy44100Entry(const QString &path, const file::CardAudioEntry &entry) = 0;

  // The number of bytes of a card audio file up to the end of its sample
  // data; throws a kiv::lorb::comm::CommandErrorCode::T (3 no card audio, 6
  // unreadable).
  static qint64 checkCardWaveFile(const QString &path);
  // Queues the copy of the card file into the data folder under the
  // entry's name with the suffix.
  void startFileCopy(const QString &path, const file::CardAudioEntry &entry,
                     const QString &suffix, const QString &title);
  // Queues the export of a keyboard recording as a WAV file.
  void startRecordedAudioExport(const QString &path, const file::CardAudioEntry &entry,
                                const QString &title);
  // "Exporting " and the entry's trimmed title in double quotes.
  static QString exportTitle(const file::CardAudioEntry &entry);

  void handleDrop(const QModelIndex &index, const QMimeData *data) override;
  QString sizeText(quint64 bytes) const override;
  QPixmap dragPixmap(const QModelIndexList &indexes) const override;
  bool isAcceptableSuffix(const QString &suffix) const override;

protected:
  // The byte count of a card file for a copy; a refused file is reported
  // (notifyError, allReloadRequired) and gives false.
  bool checkOrReport(const QString &path, qint64 &byteCount);

signals:
  void notifyError(kiv::lorb::comm::CommandErrorCode::T code, QString text);

public slots:
  void reload() override;
  void sendToTrash() override;
  void onFinishFileAudioExportCommand(QVariant result);
  void onFinishFileCopyCommand(QVariant result);
};

class WaveFileTreeView : public AbstractWaveFileTreeView {
  Q_OBJECT
public:
  explicit WaveFileTreeView(QWidget *parent = nullptr);

  QStringList nameFilters() const override;
  QIcon fileIcon() const override;
  void copyRecordedEntry(const QString &path, const file::CardAudioEntry &entry) override;
  void copy42819Entry(const QString &, const file::CardAudioEntry &) override {}
  void copy44100Entry(const QString &path, const file::CardAudioEntry &entry) override;
};

class Wv7FileTreeView : public AbstractWaveFileTreeView {
  Q_OBJECT
public:
  explicit Wv7FileTreeView(QWidget *parent = nullptr);

  QStringList nameFilters() const override;
  QIcon fileIcon() const override;
  void copyRecordedEntry(const QString &path, const file::CardAudioEntry &entry) override;
  void copy42819Entry(const QString &path, const file::CardAudioEntry &entry) override;
  void copy44100Entry(const QString &, const file::CardAudioEntry &) override {}
};

} // namespace gui
} // namespace lorb
} // namespace kiv
