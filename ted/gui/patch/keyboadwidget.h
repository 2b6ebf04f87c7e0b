#pragma once
// A painted piano keyboard for the developer editor's screens.
//
// The keyboard draws its keys from a few geometry numbers (white and black
// key widths and heights) in one of two layouts, maps mouse presses to key
// numbers and reports a chosen key through selectKey, which subclasses fill.
// It binds no parameter itself; its psCategory is left to the subclass.
//
//   layout 1 (Layout88):  88 keys from A, key 0 = MIDI note 21, 52 white keys
//   layout 2 (Layout128): the 128 MIDI notes from C, key k = note k, 75 white
//
// A press can also play the key: with a note channel set (setNoteChannel),
// a press sends note on and the release the matching note off, each as one
// MIDI message through the keyboard communicator.  Subclasses decide the
// channels per key with notesForKey.

#include "ted/gui/framework/editorwidgetbase.h"

#include <QList>
#include <QPair>

namespace Ui {
class KeyboadWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class KeyboadWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  enum Layout { Layout88 = 1, Layout128 = 2 };

  explicit KeyboadWidget(QWidget *parent, int whiteKeyWidth = 16, int whiteKeyHeight = 60,
                         int blackKeyWidth = 10, int blackKeyHeight = 40, int layout = 0);
  ~KeyboadWidget() override;

  void setupParts() override;

  // Left edge of a key's rectangle in pixels; *isBlack tells its colour.
  int keyPosition(int key, bool *isBlack = nullptr) const;
  static int keyPosition(int key, int layout, int whiteKeyWidth, int blackKeyWidth,
                         bool *isBlack);
  // The key a press at `pos` selects on the 88-key layout, -1 outside.
  int keyAtPress(const QPoint &pos) const;

  // What a chosen key does; the base makes it the current key.
  virtual void selectKey(int key);
  // Stores the current key (-1: none); does not repaint.
  virtual void setCurrentKey(int key);

  int currentKey() const { return m_currentKey; }
  int whiteKeyWidth() const { return m_whiteKeyWidth; }
  int whiteKeyHeight() const { return m_whiteKeyHeight; }
  int blackKeyWidth() const { return m_blackKeyWidth; }
  int blackKeyHeight() const { return m_blackKeyHeight; }
  int whiteKeyCount() const { return m_whiteKeyCount; }
  int keyboardLayout() const { return m_keyboardLayout; }
  int keyCount() const;
  // The MIDI note a key plays.
  int midiNote(int key) const;

  // Channel (0..15) on which presses play their key; -1 (the default):
  // presses play nothing.
  void setNoteChannel(int channel) { m_noteChannel = channel; }
  int noteChannel() const { return m_noteChannel; }
  void setNoteVelocity(int velocity) { m_noteVelocity = velocity; }

signals:
  // A key was pressed or released with the mouse (after selectKey).
  void keyPressed(int key);
  void keyReleased(int key);

protected:
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

  // The (channel, note) pairs a press of `key` plays; the base gives the
  // note channel's one note, or none without a channel.
  virtual QList<QPair<int, int>> notesForKey(int key) const;
  // Starts the notes of `key` (note on) and remembers them for stopNotes.
  void startNotes(int key);
  // Sends note off for every note started by the last press.
  void stopNotes();
  // Ends the press that plays notes: note off, then keyReleased.  The left
  // release does it, and so does anything that shows the release went
  // elsewhere (see event).
  void releaseNotes();

  int m_currentKey = -1;
  int m_whiteKeyWidth;
  int m_whiteKeyHeight;
  int m_blackKeyWidth;
  int m_blackKeyHeight;
  int m_showCurrentKey = 0;
  int m_whiteKeyCount = 0;
  int m_keyboardLayout;

private:
  Ui::KeyboadWidget *ui;
  QWidget *m_parentWidget;
  int m_noteChannel = -1;
  int m_noteVelocity = 100;
  int m_pressedKey = -1;
  QList<QPair<int, int>> m_sounding;
};

} // namespace gui
} // namespace ted
} // namespace kiv
