#include "ted/gui/patch/patchzonewidget.h"

#include "ted/data/areaswitch/areaswitchinfo.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/patch/patchzoneunitwidget.h"
#include "ui_patchzonewidget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace kiv {
namespace ted {
namespace gui {

namespace {

constexpr int ToneNumberItem = 228;        // PATCH_PART_TONE_NUM
constexpr int ReturnLevelItem = 233;       // PATCH_PART_RESONANCE_RETURN_LEVEL

// The other part's index: the first of its block numbers.
int firstBlock(EditorPartsMixin *part) {
  const auto blocks = part->psBlocks();
  return blocks.isEmpty() ? 0 : int(quint16(blocks.first()));
}

} // namespace

// ------------------------------------------------------------ synchroniser

bool syncPartToneNumber(kiv::ted::data::PsDataContainer *container, EditorPartsMixin *origin,
                        EditorPartsMixin *other) {
  if (!container || !origin || !other || origin->psId() != uint(ToneNumberItem))
    return false;
  const int target = firstBlock(other);
  const QString key = container->makeKey(int(origin->psId()), origin->psBlocks(), origin->psIndex());
  const int tone = container->intValueForKey(key);
  int category = 0;
  bool preset = false;
  int index = 0;
  kiv::lorb::data::splitToneNumberForEditor(unsigned(tone), &category, &preset, &index);
  if (category == 6)
    return target >= 1 && target <= 3;
  if (category == 9)
    return target >= 2;
  return false;
}

PatchZoneSynchronizer::PatchZoneSynchronizer(kiv::ted::data::PsDataContainer *container,
                                             PatchZoneWidget *owner)
    : PartsSynchronizer(container, owner), m_owner(owner) {}

PatchZoneSynchronizer::~PatchZoneSynchronizer() = default;

bool PatchZoneSynchronizer::groupKey(EditorPartsMixin *origin, EditorPartsMixin *other) const {
  if (origin->psId() == uint(ReturnLevelItem))
    return !(m_owner && m_owner->isReturnLevelEnabled(firstBlock(other)));
  return syncPartToneNumber(container, origin, other);
}

// -------------------------------------------------------- key-range keyboard

PatchZoneUnitKeyWidget::PatchZoneUnitKeyWidget(PatchZoneWidget *page, int whiteKeyWidth,
                                               int whiteKeyHeight, int blackKeyWidth,
                                               int blackKeyHeight, int layout)
    : KeyboadWidget(page), m_page(page) {
  m_whiteKeyWidth = whiteKeyWidth;
  m_whiteKeyHeight = whiteKeyHeight;
  m_blackKeyWidth = blackKeyWidth;
  m_blackKeyHeight = blackKeyHeight;
  m_keyboardLayout = layout;
  setMouseTracking(true);
}

PatchZoneUnitKeyWidget::~PatchZoneUnitKeyWidget() = default;

void PatchZoneUnitKeyWidget::setupParts() {
  KeyboadWidget::setupParts();
  for (int z = 0; z < 4; ++z) {
    m_lowKey[z] = 0;
    m_highKey[z] = 127;
  }
}

void PatchZoneUnitKeyWidget::selectKey(int key) {
  setCurrentKey(key);
  update();
}

void PatchZoneUnitKeyWidget::loadZoneEnables() {
  if (m_page)
    m_page->zoneEnableStates(m_zoneEnabled);
}

void PatchZoneUnitKeyWidget::loadKeyRanges() {
  if (m_page)
    m_page->keyRanges(m_lowKey, m_highKey);
}

void PatchZoneUnitKeyWidget::storeKeyRanges() {
  if (m_page)
    m_page->setKeyRanges(m_lowKey, m_highKey);
}

void PatchZoneUnitKeyWidget::storeKeyRange(int zone) {
  if (m_page && zone >= 0 && zone < 4)
    m_page->setKeyRange(m_lowKey[zone], m_highKey[zone], zone);
}

int PatchZoneUnitKeyWidget::handleX(int key) const {
  bool black = false;
  const int x = keyPosition(qBound(0, key, 127), &black);
  return x + (black ? m_blackKeyWidth : m_whiteKeyWidth) / 2;
}

int PatchZoneUnitKeyWidget::keyAt(int x) const {
  if (x <= m_whiteKeyWidth / 2)
    return 0;
  if (x >= m_whiteKeyWidth * m_whiteKeyCount - m_whiteKeyWidth / 2)
    return 127;
  // Black keys lie in front of the white ones.
  for (int k = 0; k < 128; ++k) {
    bool black = false;
    const int left = keyPosition(k, &black);
    if (black && x > left && x <= left + m_blackKeyWidth)
      return k;
  }
  for (int k = 0; k < 128; ++k) {
    bool black = false;
    const int left = keyPosition(k, &black);
    if (!black && x > left && x <= left + m_whiteKeyWidth)
      return k;
  }
  return 127;
}

bool PatchZoneUnitKeyWidget::inBand(int y, int zone) const {
  const int bar = barY(zone);
  return y >= bar - 5 && y <= bar + 6;
}

bool PatchZoneUnitKeyWidget::nearHandle(int x, int key) const {
  const int h = handleX(key);
  return x >= h - 5 && x <= h + 6;
}

void PatchZoneUnitKeyWidget::paintEvent(QPaintEvent *event) {
  m_showCurrentKey = 0;
  KeyboadWidget::paintEvent(event);
  loadZoneEnables();
  if (m_rangesNeedReload) {
    loadKeyRanges();
    m_rangesNeedReload = false;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(QBrush(Qt::white));
  const QColor blue(70, 130, 180);
  const QColor grey(169, 169, 169);
  for (int z = 0; z < 4; ++z) {
    QColor colour = m_zoneEnabled[z] ? blue : grey;
    const int y = barY(z);
    const int lowX = handleX(m_lowKey[z]);
    const int highX = handleX(m_highKey[z]);
    painter.setPen(QPen(colour, 8));
    painter.drawPoint(lowX, y);
    painter.drawPoint(highX, y);
    colour.setAlpha(150);
    painter.setPen(QPen(colour, 8));
    painter.drawLine(lowX, y, highX, y);
  }
}

// Only the left button grabs a handle or plays a key; the right one drags
// the page (the scroll area keeps the release that ends its drag).
void PatchZoneUnitKeyWidget::mousePressEvent(QMouseEvent *event) {
  // A grab still held at a left press lost its release (a popup or another
  // window took it): it ends where the bar shows it before this press
  // counts.  (Another button's press has ended it already, in event.)
  if (isHoldingHandle() && event->button() == Qt::LeftButton)
    dropHandles();
  if (event->button() != Qt::LeftButton)
    return;
  const QPoint pos = event->localPos().toPoint();
  bool grabbed = false;
  for (int z = 0; z < 4; ++z) {
    if (!inBand(pos.y(), z))
      continue;
    const bool low = nearHandle(pos.x(), m_lowKey[z]);
    const bool high = nearHandle(pos.x(), m_highKey[z]);
    if (low)
      m_dragLowZone = z;
    if (high)
      m_dragHighZone = z;
    if (low || high) {
      // Mouse tracking stays on: a move without the left button then
      // reaches the keyboard when the release went elsewhere, and ends the
      // grab at once instead of leaving the bar away from the set's range.
      setCursor(Qt::ClosedHandCursor);
      m_dragStartX = pos.x();
      grabbed = true;
    }
  }
  // A press that grabs no handle plays the key under it.
  if (!grabbed && pos.y() >= 0 && pos.y() < m_whiteKeyHeight && pos.x() >= 0 &&
      pos.x() < m_whiteKeyWidth * m_whiteKeyCount) {
    const int key = keyAt(pos.x());
    startNotes(key);
    emit keyPressed(key);
  }
}

void PatchZoneUnitKeyWidget::mouseMoveEvent(QMouseEvent *event) {
  // A move with the left button up has ended a grab already (in event),
  // where the bar showed it, never at this move's position.
  const QPoint pos = event->localPos().toPoint();
  const int x = pos.x();
  bool found = false;
  for (int z = 0; z < 4; ++z) {
    if (inBand(pos.y(), z)) {
      if (nearHandle(x, m_lowKey[z]) || nearHandle(x, m_highKey[z])) {
        setCursor(Qt::OpenHandCursor);
        found = true;
      }
    } else if (!found) {
      setCursor(Qt::ArrowCursor);
    }
  }
  bool dragged = false;
  for (int z = 0; z < 4; ++z) {
    if (z == m_dragLowZone && z == m_dragHighZone) {
      if (x < m_dragStartX) {
        m_dragHighZone = -1;
        m_lowKey[z] = keyAt(x);
        setCursor(Qt::ClosedHandCursor);
        dragged = true;
      } else if (x > m_dragStartX) {
        m_dragLowZone = -1;
        m_highKey[z] = keyAt(x);
        setCursor(Qt::ClosedHandCursor);
        dragged = true;
      }
    } else if (z == m_dragLowZone) {
      m_lowKey[z] = qMin(keyAt(x), m_highKey[z]);
      setCursor(Qt::ClosedHandCursor);
      dragged = true;
    } else if (z == m_dragHighZone) {
      m_highKey[z] = qMax(keyAt(x), m_lowKey[z]);
      setCursor(Qt::ClosedHandCursor);
      dragged = true;
    }
  }
  if (dragged)
    update();
}

void PatchZoneUnitKeyWidget::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton)
    return; // another button's release leaves a grab held by the left one
  const int x = qRound(event->localPos().x());
  for (int z = 0; z < 4; ++z) {
    if (z == m_dragLowZone)
      m_lowKey[z] = qMin(keyAt(x), m_highKey[z]);
    if (z == m_dragHighZone)
      m_highKey[z] = qMax(m_lowKey[z], keyAt(x));
  }
  dropHandles();
  KeyboadWidget::mouseReleaseEvent(event); // stops a key that a press played
  update();
}

void PatchZoneUnitKeyWidget::dropHandles() {
  const int low = m_dragLowZone;
  const int high = m_dragHighZone;
  // Released first: storing runs the zone unit's change path, which must
  // find no grab left to end again.
  m_dragLowZone = m_dragHighZone = m_dragStartX = -1;
  if (low < 0 && high < 0)
    return;
  setCursor(Qt::ArrowCursor);
  if (low >= 0)
    storeKeyRange(low);
  if (high >= 0 && high != low)
    storeKeyRange(high);
  // The zone unit's range rules may keep another range than the bar's.
  m_rangesNeedReload = true;
  update();
}

// Hidden, its window deactivated, another button pressed or the pointer
// moved with the left button up: no release comes, and a grab ends where
// the bar shows it, as at a release there.
bool PatchZoneUnitKeyWidget::event(QEvent *event) {
  if (takesHeldControlAway(event) && isHoldingHandle())
    dropHandles();
  return KeyboadWidget::event(event);
}

QList<QPair<int, int>> PatchZoneUnitKeyWidget::notesForKey(int key) const {
  QList<QPair<int, int>> notes;
  bool enabled[4] = {false, false, false, false};
  int lows[4] = {0, 0, 0, 0};
  int highs[4] = {-1, -1, -1, -1};
  if (m_page) {
    m_page->zoneEnableStates(enabled);
    m_page->keyRanges(lows, highs);
  }
  for (int z = 0; z < 4; ++z)
    if (enabled[z] && key >= lows[z] && key <= highs[z])
      notes << qMakePair(z, key);
  return notes;
}

// ------------------------------------------------------------------- page

PatchZoneWidget::PatchZoneWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchZoneWidget) {
  ui->setupUi(this);
}

PatchZoneWidget::~PatchZoneWidget() {
  delete ui;
  m_units.clear();
}

void PatchZoneWidget::setupParts() {
  setPartsSynchronizer(new PatchZoneSynchronizer(psDataContainer(), this));

  auto *keyLayout = new QHBoxLayout;
  m_keyboard = new PatchZoneUnitKeyWidget(this, 14, 55, 8, 35, KeyboadWidget::Layout128);
  addChildEditor(m_keyboard);
  keyLayout->addWidget(m_keyboard);
  ui->keyWidget->setLayout(keyLayout);

  auto *unitLayout = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    auto *unit = new PatchZoneUnitWidget(i, this);
    addChildEditor(unit);
    unitLayout->addWidget(unit);
    m_units << unit;
  }
  ui->zoneUnit->setLayout(unitLayout);
  ui->scrollArea->refreshContents();
  ui->scrollArea_2->refreshContents();
}

void PatchZoneWidget::refreshKeyboard() {
  if (m_keyboard)
    m_keyboard->requestRangeReload();
  ui->keyWidget->update();
  if (m_keyboard)
    m_keyboard->update();
}

void PatchZoneWidget::zoneEnableStates(bool states[4]) const {
  for (int i = 0; i < 4; ++i)
    states[i] = i < m_units.size() && m_units.at(i)->isZoneEnabled();
}

void PatchZoneWidget::keyRanges(int lows[4], int highs[4]) const {
  for (int i = 0; i < 4 && i < m_units.size(); ++i)
    m_units.at(i)->keyRange(&lows[i], &highs[i]);
}

void PatchZoneWidget::setKeyRanges(const int lows[4], const int highs[4]) {
  for (int i = 0; i < 4 && i < m_units.size(); ++i)
    m_units.at(i)->setKeyRange(lows[i], highs[i]);
}

void PatchZoneWidget::setKeyRange(int low, int high, int zone) {
  if (zone >= 0 && zone < m_units.size())
    m_units.at(zone)->setKeyRange(low, high);
}

bool PatchZoneWidget::isReturnLevelEnabled(int zone) const {
  return zone >= 0 && zone < m_units.size() && m_units.at(zone)->isReturnLevelEnabled();
}

} // namespace gui
} // namespace ted
} // namespace kiv
