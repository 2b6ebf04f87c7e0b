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

MediaPreviewPlayer::MediaPreviewPlayer(QObject *parent) : PreviewPlayer(parent) {
  if (QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).isEmpty())
    return;
  m_player = new QMediaPlayer(this);
  connect(m_player, &QMediaPlayer::stateChanged, this, &PreviewPlayer::stateChanged);
}

MediaPreviewPlayer::~MediaPreviewPlayer() = default;

bool MediaPreviewPlayer::isAvailable() const {
  return m_player && m_player->isAvailable();
}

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
