#pragma once
// The memory card's audio page: the WAV files of the data folder beside the
// audio list of the card chosen among the drives, the card's audio capacity
// as a bar, a reload button and a trash label.

#include <QDir>
#include <QString>
#include <QWidget>

#include "lb/source/comm/commanderrorcode.h"

namespace Ui {
class CardAudioWidget;
}

namespace kiv {
namespace lorb {
namespace comm {
class KeyboardCommunicator;
}
namespace gui {

class CardAudioPlayOnlyTreeView;
class WaveFileTreeView;

class CardAudioWidget : public QWidget {
  Q_OBJECT
public:
  explicit CardAudioWidget(QWidget *parent = nullptr);
  ~CardAudioWidget() override;

  // Gives the communicator to both lists; without it their drops start nothing.
  void setCommunicator(comm::KeyboardCommunicator *communicator);

  WaveFileTreeView *waveFileView() const;
  CardAudioPlayOnlyTreeView *cardView() const;

signals:
  void notifyError(kiv::lorb::comm::CommandErrorCode::T code, const QString &text);

public slots:
  // Clicks the reload button.
  void reload();
  // Stores the chosen card root as the settings value "SdCardDirectory".
  void sdCardDirectoryChanged(const QDir &dir);
  void setAudioModeArrowMarkPos() {}
  void cardLoadSucceed() {}
  void cardLoadFailed() {}

private:
  Ui::CardAudioWidget *ui;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
