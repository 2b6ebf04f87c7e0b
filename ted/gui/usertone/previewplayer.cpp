#include "ted/gui/usertone/previewplayer.h"

#include <QAudioDeviceInfo>
#include <QMediaContent>

namespace kiv {
namespace ted {
namespace gui {

namespace {
PreviewPlayer::Factory &factorySlot() {
  static PreviewPlayer::Factory factory;
  return factory;
}
} // namespace

PreviewPlayer::~PreviewPlayer() = default;

void PreviewPlayer::setFactory(Factory factory) { factorySlot() = std::move(factory); }

std::unique_ptr<PreviewPlayer> PreviewPlayer::create() {
  const Factory &factory = factorySlot();
  if (factory)
    return factory();
  return std::make_unique<MediaPreviewPlayer>();
}

MediaPreviewPlayer::MediaPreviewPlayer(QObject *parent) : PreviewPlayer(parent) {}

MediaPreviewPlayer::~MediaPreviewPlayer() = default;

// The audio outputs are looked for, and the media player made, when a wave
// is first played: both load the multimedia back ends, which costs the
// program's start some tens of milliseconds for a preview most runs never use.
QMediaPlayer *MediaPreviewPlayer::player() const {
  if (!m_looked) {
    m_looked = true;
    if (!QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).isEmpty()) {
      auto *self = const_cast<MediaPreviewPlayer *>(this);
      m_player = new QMediaPlayer(self);
      connect(m_player, &QMediaPlayer::stateChanged, self, &PreviewPlayer::stateChanged);
    }
  }
  return m_player;
}

bool MediaPreviewPlayer::isAvailable() const {
  QMediaPlayer *p = player();
  return p && p->isAvailable();
}

// A player not made yet has played nothing.
QMediaPlayer::State MediaPreviewPlayer::state() const {
  return m_player ? m_player->state() : QMediaPlayer::StoppedState;
}

void MediaPreviewPlayer::play(const QUrl &url) {
  if (!isAvailable())
    return;
  m_player->setMedia(QMediaContent(url));
  m_player->play();
}

void MediaPreviewPlayer::stop() {
  if (m_player)
    m_player->stop();
}

void MediaPreviewPlayer::clearMedia() {
  if (m_player)
    m_player->setMedia(QMediaContent());
}

} // namespace gui
} // namespace ted
} // namespace kiv
