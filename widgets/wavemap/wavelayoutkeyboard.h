#pragma once
// The keyboard strip along the top 48 px of the wave map: one 4 px column per
// MIDI key, white and black keys, dotted guide lines at keys 36 and 97 and a
// small C on key 60.  Hovering names the key under the pointer.

#include <QGraphicsItem>
#include <QImage>
#include <QRectF>

class WaveLayoutKeyboard : public QGraphicsItem {
public:
  explicit WaveLayoutKeyboard(QGraphicsItem *parent = nullptr);
  ~WaveLayoutKeyboard() override;

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

  // The tooltip text for a pointer at scene x: always 4 px per key.
  static QString keyTextAt(double sceneX);
  // The centre-key mark drawn on key 60 (":/images/center_key_mark.png").
  static const QImage &centreKeyImage();

protected:
  void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
  QRectF m_rect;
};
