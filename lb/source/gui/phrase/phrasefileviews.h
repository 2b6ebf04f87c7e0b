#pragma once
// The two lists of the phrase-convert page: the MIDI files of the data
// folder, and its phrase data files (".QPH"), onto which MIDI files are
// dropped to be converted.  Reloading either list reloads the other.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/gui/phrase/phrasefolderview.h"

namespace kiv {
namespace lorb {
namespace comm {
class KeyboardCommunicator;
}
namespace gui {

class MidiFileTreeView : public PhraseFolderView {
  Q_OBJECT
public:
  explicit MidiFileTreeView(QWidget *parent = nullptr);
  void handleDrop(const QMimeData *data) override;

signals:
  void reloaded();

public slots:
  // Lists the "*.mid" files (any letter case) of the data folder.
  void reload() override;

protected:
  QPixmap dragPixmap() const override;

private:
  bool m_reloading = false;
};

class PhraseFileTreeView : public PhraseFolderView {
  Q_OBJECT
public:
  explicit PhraseFileTreeView(QWidget *parent = nullptr);

  // The communicator that runs the conversions (the process-wide one
  // unless replaced, e.g. by tests).
  void setCommunicator(comm::KeyboardCommunicator *communicator);
  comm::KeyboardCommunicator *communicator() const;
  // The signals that cancel and pause the conversions; none by default.
  void setCancelSource(QObject *source, const char *signal);
  void setSuspendSource(QObject *source, const char *signal);

  // MIDI files are converted, one command each; other files the data
  // folder takes are copied into it.
  void handleDrop(const QMimeData *data) override;
  // Whether a file with this suffix (with its dot) may be copied into the
  // data folder: the data files of the current model, packages and MIDI.
  static bool isAcceptableSuffix(const QString &suffix);

signals:
  void notifyError(kiv::lorb::comm::CommandErrorCode::T code, QString text);
  void reloaded();

public slots:
  // Lists the phrase data files of the data folder.
  void reload() override;
  void onStartPhraseConvert(QVariant info);
  void onFinishPhraseConvert(QVariant result);
  void onProgressPhraseConvert(int done, int total);

protected:
  QPixmap dragPixmap() const override;

private:
  void convert(const QStringList &midiPaths);

  bool m_reloading = false;
  QPointer<comm::KeyboardCommunicator> m_communicator;
  QPointer<QObject> m_canceler;
  QByteArray m_cancelSignal;
  QPointer<QObject> m_suspender;
  QByteArray m_suspendSignal;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
