/*
 * Draws a piano keyboard and tints the key range of each split. The static functions turn a note
 * into its place among the white or black keys, keyRect turns that into pixels, and splitRegion
 * joins the keys of a range into a clip region. paintEvent draws the plain keys first and then
 * lays one translucent colour per split over them.
 */
#include "ted/gui/split/keysplitview.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QVector>

namespace kiv {
namespace ted {
namespace gui {

namespace {

// Indexed by note % 12, starting at C; -1 marks a key of the other colour.
constexpr int WhiteOfSemitone[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
constexpr int BlackOfSemitone[12] = {-1, 0, -1, 1, -1, -1, 2, -1, 3, -1, 4, -1};

int nearInt(double x) { return int(x + 0.5); }

const QVector<QColor> &colourTable() {
  static QMutex mutex;
  static QVector<QColor> table;
  QMutexLocker lock(&mutex);
  if (table.isEmpty()) {
    for (int k = 0; k < KeySplitView::ColourCount; ++k) {
      // Neighbouring entries lie about 120 degrees apart, and each group of three is turned by a
      // further 22.5. Entry 4 gives int(22.5 + 480) % 360 = 142.
      const int hue = int(22.5 * (k / 3) + 120 * k) % 360;
      table.append(QColor::fromHsv(hue, 255, 255, 255));
    }
  }
  return table;
}

} // namespace

KeySplitView::KeySplitView(QWidget *parent) : QWidget(parent) {}
KeySplitView::~KeySplitView() = default;

int KeySplitView::whiteIndex(int note) { return note < 0 ? -1 : WhiteOfSemitone[note % 12]; }
int KeySplitView::blackIndex(int note) { return note < 0 ? -1 : BlackOfSemitone[note % 12]; }

int KeySplitView::whiteKeyNumber(int note) {
  const int w = whiteIndex(note);
  // Note 60 is white key 0 + 7 * 5 = 35. Note 127 is 74, hence the 75 white keys in the widths.
  return w < 0 ? -1 : w + 7 * (note / 12);
}

int KeySplitView::blackKeyNumber(int note) {
  const int b = blackIndex(note);
  return b < 0 ? -1 : b + 5 * (note / 12);
}

QRect KeySplitView::keyRect(int note) const {
  const double f = whiteKeyWidth();
  if (isWhite(note))
    return QRect(nearInt(whiteKeyNumber(note) * f), 0, nearInt(f), height());
  // A black key is centred on the right edge of the white key below it. The note must not be
  // negative, or this recursion would find no white key to stop at.
  const QRect left = keyRect(note - 1);
  return QRect(left.right() + 1 - nearInt(0.5 * 0.7 * f), 0, nearInt(0.7 * f),
               nearInt(0.6 * height()));
}

QRegion KeySplitView::splitRegion(int low, int high) const {
  QRegion region;
  if (low > high)
    return region;
  for (int n = qMax(low, 0); n <= qMin(high, 127); ++n)
    region += keyRect(n);
  // A black key beside the range's white end keys belongs to the
  // neighbouring split.
  if (isWhite(low) && low > 0)
    region -= keyRect(low - 1);
  if (isWhite(high) && high != 127 && high < 127)
    region -= keyRect(high + 1);
  return region;
}

QColor KeySplitView::splitColour(int k) {
  return colourTable().at(((k % ColourCount) + ColourCount) % ColourCount);
}

void KeySplitView::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  const int w = width(), h = height();
  painter.fillRect(rect(), Qt::white);
  painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
  for (int i = 1; i <= 74; ++i) {
    const int x = int(w / 75.0 * i);
    painter.drawLine(x, 0, x, h);
    // No black key lies between B and C (i % 7 == 0) or between E and F (i % 7 == 3).
    if (i % 7 != 0 && i % 7 != 3) {
      const double bw = w / 75.0 * 0.7;
      const int left = int(x - bw / 2);
      const int right = left + int(bw) - 1;
      painter.drawRect(QRect(QPoint(left, 0), QPoint(right, int(0.6 * h))));
    }
  }
  for (int k = 0; k < upperKeys.size(); ++k) {
    const int low = k == 0 ? 0 : upperKeys.at(k - 1) + 1;
    const int high = upperKeys.at(k);
    if (low > high)
      continue;
    painter.setClipRegion(splitRegion(low, high));
    QColor colour = splitColour(k);
    colour.setAlpha(128);
    painter.setBrush(colour);
    painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 1, h - 1)));
    // The range has reached note 127, so later entries have no keys left.
    if (high > 126)
      break;
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv
