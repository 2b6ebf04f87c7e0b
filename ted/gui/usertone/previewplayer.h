#pragma once
// The sample preview of the user tone editor behind a small seam: the page
// plays a wave file through a PreviewPlayer, which is a QMediaPlayer on a
// desktop with an audio output.  Without an audio output the player says it
// is unavailable and plays nothing; tests install a player of their own.

#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace kiv {
namespace ted {
namespace gui {

class PreviewPlayer : public QObject {
  Q_OBJECT
public:
  using Factory = std::function<std::unique_ptr<PreviewPlayer>()>;

  explicit PreviewPlayer(QObject *parent = nullptr) : QObject(parent) {}
  ~PreviewPlayer() override;

  // False when no audio output exists: play() then does nothing.
  virtual bool isAvailable() const = 0;
  virtual QMediaPlayer::State state() const = 0;
  // Starts playing the file.
  virtual void play(const QUrl &url) = 0;
  virtual void stop() = 0;
  // Gives the player an empty medium (no URL, no stream).
  virtual void clearMedia() = 0;

  // The player the next page gets; an empty function restores the default
  // (a QMediaPlayer when an audio output exists).
  static void setFactory(Factory factory);
  static std::unique_ptr<PreviewPlayer> create();

signals:
  void stateChanged(QMediaPlayer::State state);
};

// The desktop player over QMediaPlayer.  The media player is created only
// when an audio output exists, on first use.
class MediaPreviewPlayer : public PreviewPlayer {
  Q_OBJECT
public:
  explicit MediaPreviewPlayer(QObject *parent = nullptr);
  ~MediaPreviewPlayer() override;

  bool isAvailable() const override;
  QMediaPlayer::State state() const override;
  void play(const QUrl &url) override;
  void stop() override;
  void clearMedia() override;

private:
  QMediaPlayer *player() const;

  mutable bool m_looked = false;
  mutable QMediaPlayer *m_player = nullptr;
};

} // namespace gui
} // namespace ted
} // namespace kiv
