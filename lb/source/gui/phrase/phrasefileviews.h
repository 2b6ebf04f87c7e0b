#pragma once
// The two lists of the phrase-convert page, PC folder lists of the data
// folder: its MIDI files, and its phrase data files (".QPH"), onto which MIDI
// files are dropped to be converted.  Reloading either list reloads the
// other.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/gui/transfer/localtreeview.h"

namespace kiv {
namespace lorb {
namespace comm {
class KeyboardCommunicator;
}
namespace gui {

class MidiFileTreeView : public PcTreeView {
  Q_OBJECT
public:
  explicit MidiFileTreeView(QWidget *parent = nullptr);
  QPixmap dragPixmap(const QModelIndexList &indexes) const override;
  using PcTreeView::reload;

signals:
  void reloaded();

public slots:
  // Lists the "*.mid" files (any letter case) of the data folder.
  void reload() override;

private:
  bool m_reloading = false;
};

class PhraseFileTreeView : public PcTreeView {
  Q_OBJECT
public:
  explicit PhraseFileTreeView(QWidget *parent = nullptr);

  // The communicator that runs the conversions: the one set on the list,
  // else the process-wide one.
  comm::KeyboardCommunicator *converter() const;

  // MIDI files are converted, one command each; other files the data
  // folder takes are copied into it.
  void handleDrop(const QModelIndex &index, const QMimeData *data) override;
  QPixmap dragPixmap(const QModelIndexList &indexes) const override;
  using PcTreeView::reload;

signals:
  void notifyError(kiv::lorb::comm::CommandErrorCode::T code, QString text);
  void reloaded();

public slots:
  // Lists the phrase data files of the data folder.
  void reload() override;
  void onStartPhraseConvert(QVariant info);
  void onFinishPhraseConvert(QVariant result);
  void onProgressPhraseConvert(int done, int total);

private:
  void convert(const QStringList &midiPaths);

  bool m_reloading = false;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
