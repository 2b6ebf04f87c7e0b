#include "ted/gui/patch/keyboadwidget.h"

#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ui_keyboadwidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace kiv {
namespace ted {
namespace gui {

namespace {

// Position within the octave of each white key, and the white index after
// which each black key lies, per layout (index 0: layout 1 from A, index 1:
// layout 2 from C).  -1 marks a black position in the first table.
const int kWhiteIndex[2][12] = {
    {0, -1, 1, 2, -1, 3, -1, 4, 5, -1, 6, -1},  // A A# B C C# D D# E F F# G G#
    {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6}}; // C C# D D# E F F# G G# A A# B
const int kBlackAfter[2][12] = {
    {0, 0, 0, 0, 2, 0, 3, 0, 0, 5, 0, 6},
    {0, 0, 0, 1, 0, 0, 3, 0, 4, 0, 5, 0}};
const int kWhitePosition[2][7] = {{0, 2, 3, 5, 7, 8, 10}, {0, 2, 4, 5, 7, 9, 11}};

int layoutRow(int layout) { return layout == KeyboadWidget::Layout128 ? 1 : 0; }

} // namespace

KeyboadWidget::KeyboadWidget(QWidget *parent, int whiteKeyWidth, int whiteKeyHeight,
                             int blackKeyWidth, int blackKeyHeight, int layout)
    : EditorWidgetBase(parent), m_whiteKeyWidth(whiteKeyWidth),
      m_whiteKeyHeight(whiteKeyHeight), m_blackKeyWidth(blackKeyWidth),
      m_blackKeyHeight(blackKeyHeight), m_keyboardLayout(layout), ui(new Ui::KeyboadWidget),
      m_parentWidget(parent) {
  ui->setupUi(this);
}

KeyboadWidget::~KeyboadWidget() {
  stopNotes();
  delete ui;
}

void KeyboadWidget::setupParts() {
  m_showCurrentKey = 1;
  m_whiteKeyCount = m_keyboardLayout == Layout88 ? 52 : m_keyboardLayout == Layout128 ? 75 : 0;
}

int KeyboadWidget::keyCount() const {
  return m_keyboardLayout == Layout128 ? 128 : m_keyboardLayout == Layout88 ? 88 : 0;
}

int KeyboadWidget::midiNote(int key) const {
  return m_keyboardLayout == Layout128 ? key : key + 21;
}

int KeyboadWidget::keyPosition(int key, int layout, int whiteKeyWidth, int blackKeyWidth,
                               bool *isBlack) {
  const int row = layoutRow(layout);
  const int octave = key / 12;
  const int p = key - 12 * octave;
  const int white = kWhiteIndex[row][p];
  if (isBlack)
    *isBlack = white < 0;
  if (white >= 0)
    return (7 * octave + white) * whiteKeyWidth;
  return (7 * octave + kBlackAfter[row][p] + 1) * whiteKeyWidth - blackKeyWidth / 2;
}

int KeyboadWidget::keyPosition(int key, bool *isBlack) const {
  return keyPosition(key, m_keyboardLayout, m_whiteKeyWidth, m_blackKeyWidth, isBlack);
}

int KeyboadWidget::keyAtPress(const QPoint &pos) const {
  const int x = pos.x();
  const int y = pos.y();
  if (y < 0 || y >= m_whiteKeyHeight || x < 0 || x >= m_whiteKeyWidth * m_whiteKeyCount ||
      m_whiteKeyWidth <= 0)
    return -1;
  const int row = layoutRow(m_keyboardLayout);
  const int count = keyCount();
  if (y < m_blackKeyHeight) {
    for (int k = 0; k < count; ++k) {
      bool black = false;
      const int left = keyPosition(k, &black);
      if (black && x >= left && x <= left + m_blackKeyWidth - 1)
        return k;
    }
  }
  const int white = x / m_whiteKeyWidth;
  const int key = 12 * (white / 7) + kWhitePosition[row][white % 7];
  return key < count ? key : -1;
}

void KeyboadWidget::selectKey(int key) { setCurrentKey(key); }

void KeyboadWidget::setCurrentKey(int key) { m_currentKey = key; }

void KeyboadWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Qt::black, 2));
  const int right = m_whiteKeyWidth * m_whiteKeyCount;
  bool currentBlack = false;
  const bool showCurrent = m_showCurrentKey && m_currentKey >= 0 && m_currentKey < keyCount();
  const int currentX = showCurrent ? keyPosition(m_currentKey, &currentBlack) : 0;

  painter.setBrush(QBrush(Qt::white));
  for (int x = 0; m_whiteKeyWidth > 0 && x < right; x += m_whiteKeyWidth)
    painter.drawRect(x, 0, m_whiteKeyWidth, m_whiteKeyHeight);
  if (showCurrent && !currentBlack) {
    painter.setBrush(QBrush(Qt::yellow));
    painter.drawRect(currentX, 0, m_whiteKeyWidth, m_whiteKeyHeight);
  }

  // Black keys stand on the lines between white keys, except on the two
  // lines of each octave without one (B-C and E-F).
  painter.setBrush(QBrush(Qt::black));
  const int skipA = m_keyboardLayout == Layout88 ? 1 : 2;
  const int skipB = m_keyboardLayout == Layout88 ? 4 : 6;
  int gap = 0;
  for (int x = m_whiteKeyWidth - m_blackKeyWidth / 2;
       m_whiteKeyWidth > 0 && x < m_whiteKeyWidth * (m_whiteKeyCount - 1); x += m_whiteKeyWidth) {
    if (gap != skipA && gap != skipB)
      painter.drawRect(x, 0, m_blackKeyWidth, m_blackKeyHeight);
    gap = (gap + 1) % 7;
  }
  if (showCurrent && currentBlack) {
    painter.setBrush(QBrush(Qt::yellow));
    painter.drawRect(currentX, 0, m_blackKeyWidth, m_blackKeyHeight);
  }
}

// Any button selects a key; only the left one plays it, as only the left
// button holds a control: the right one drags the page around (its release
// may never reach the keyboard), so a note it started could hang.
void KeyboadWidget::mousePressEvent(QMouseEvent *event) {
  const int key = keyAtPress(event->localPos().toPoint());
  if (key < 0)
    return;
  selectKey(key);
  if (event->button() != Qt::LeftButton)
    return;
  startNotes(key);
  emit keyPressed(key);
}

void KeyboadWidget::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton)
    releaseNotes();
}

// Hidden, its window deactivated, another button pressed or the pointer
// moved with the left button up: the left release went elsewhere (the
// page's drag took it, or a popup did), and the played key ends now.
bool KeyboadWidget::event(QEvent *event) {
  if (takesHeldControlAway(event))
    releaseNotes();
  return EditorWidgetBase::event(event);
}

void KeyboadWidget::releaseNotes() {
  const int key = m_pressedKey;
  stopNotes();
  if (key >= 0)
    emit keyReleased(key);
}

QList<QPair<int, int>> KeyboadWidget::notesForKey(int key) const {
  if (m_noteChannel < 0 || key < 0 || key >= keyCount())
    return {};
  return {qMakePair(m_noteChannel, midiNote(key))};
}

void KeyboadWidget::startNotes(int key) {
  stopNotes();
  m_pressedKey = key;
  m_sounding = notesForKey(key);
  auto *comm = kiv::ted::comm::KeyboardCommunicatorTed::instance();
  for (const auto &note : m_sounding) {
    QByteArray bytes;
    bytes.append(char(0x90 | (note.first & 0x0F)));
    bytes.append(char(note.second & 0x7F));
    bytes.append(char(qBound(1, m_noteVelocity, 127)));
    comm->sendMidiMessage(bytes);
  }
}

void KeyboadWidget::stopNotes() {
  if (!m_sounding.isEmpty()) {
    auto *comm = kiv::ted::comm::KeyboardCommunicatorTed::instance();
    for (const auto &note : m_sounding) {
      QByteArray bytes;
      bytes.append(char(0x80 | (note.first & 0x0F)));
      bytes.append(char(note.second & 0x7F));
      bytes.append(char(0));
      comm->sendMidiMessage(bytes);
    }
  }
  m_sounding.clear();
  m_pressedKey = -1;
}

} // namespace gui
} // namespace ted
} // namespace kiv
