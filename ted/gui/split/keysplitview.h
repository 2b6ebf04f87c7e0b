#pragma once
// A keyboard of the 128 MIDI notes drawn across the widget's width, with
// the key range of each split coloured in its own colour.  Display only:
// the owner sets `upperKeys` (entry k is the highest note of split k; split
// 0 starts at note 0, split k one note above entry k - 1) and repaints.

#include <QColor>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QWidget>

namespace kiv {
namespace ted {
namespace gui {

class KeySplitView : public QWidget {
public:
  explicit KeySplitView(QWidget *parent = nullptr);
  ~KeySplitView() override;

  // Highest note of each split, in split order.
  QList<int> upperKeys;

  // Key geometry of a note (side-effect free).
  static int whiteIndex(int note); // -1 for a black key or a negative note
  static int blackIndex(int note); // -1 for a white key or a negative note
  static bool isWhite(int note) { return whiteIndex(note) >= 0; }
  static bool isBlack(int note) { return blackIndex(note) >= 0; }
  static int whiteKeyNumber(int note);
  static int blackKeyNumber(int note);
  double whiteKeyWidth() const { return width() / 75.0; }
  double blackKeyWidth() const { return whiteKeyWidth() * 0.7; }

  // Rectangle of note n (0..127) on this widget.
  QRect keyRect(int note) const;
  // The region coloured for the notes low..high (empty when low > high).
  QRegion splitRegion(int low, int high) const;

  // Colour k of the split table.  The table has 16 entries; splits past
  // the 16th reuse them in turn.
  static QColor splitColour(int k);
  static constexpr int ColourCount = 16;

protected:
  void paintEvent(QPaintEvent *event) override;
};

} // namespace gui
} // namespace ted
} // namespace kiv
