/*
 * Keeps the areas on the scene, the selection and the reported melody analysis in step while the
 * user drops files, presses keys or uses the drum menu. New areas come in through addWave. Areas
 * leave in two steps: takeOffMap detaches them at once, and destroyLater frees them from the event
 * loop. The user's actions end in emitLayoutChanged, whereas addWave, removeWave and
 * removeAllWaves report nothing themselves, so their callers decide when the layout is analysed
 * again.
 */
#include "widgets/wavemap/wavelayout.h"

#include "ted/data/tonefile/wavefileinfo.h"
#include "widgets/wavemap/wavelayoutkeyboard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPen>

namespace {

// The sampling-rate warning is shown once per run, for all maps.
bool g_sampleRateWarned = false;

// A double, so that dividing pixels by it keeps the fraction and the int casts below choose where
// to truncate.
constexpr double Step = WaveArea::GridStep;

} // namespace

WaveLayout::WaveLayout(QWidget *parent) : QGraphicsView(parent) {
  // Lets the pointer type travel through queued signal connections, which copy their arguments by
  // registered type name.
  qRegisterMetaType<WaveArea *>("WaveArea*");
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate); // the background draws whole columns
  setAcceptDrops(true);
  // 512 px is 128 keys of 4 px; 556 px is the 48 px strip plus 127 velocity rows of 4 px, so the
  // rows run from velocity 127 down to 1.
  m_scene.setSceneRect(0, 0, 512, 556);
  setScene(&m_scene);
  // The scene owns the strip from addItem on. It is an item like the areas, which is why lookups
  // here cast to WaveArea before using a hit.
  auto *keyboard = new WaveLayoutKeyboard(nullptr);
  m_scene.addItem(keyboard);
  keyboard->setPos(0, 0);
  setDragMode(QGraphicsView::RubberBandDrag);
  setRubberBandSelectionMode(Qt::IntersectsItemBoundingRect);

  m_copyAction = new QAction(QStringLiteral("Copy"), this);
  connect(m_copyAction, &QAction::triggered, this, &WaveLayout::copyWave);
  m_pasteAction = new QAction(QStringLiteral("Paste"), this);
  connect(m_pasteAction, &QAction::triggered, this, &WaveLayout::pasteWave);
}

// Batches still waiting are off the scene, so the scene will not delete them, and their queued
// call is dropped with this object. Areas still on the map go with the scene.
WaveLayout::~WaveLayout() {
  for (const QList<WaveArea *> &batch : qAsConst(m_deletionBatches))
    qDeleteAll(batch);
  m_deletionBatches.clear();
}

// ---------------------------------------------------------------------------
// Areas

WaveArea *WaveLayout::addWave(const WaveRange &range, const QUrl &url, FileCheck check) {
  const kiv::ted::data::WaveFileInfo info(url.toLocalFile());
  const int flags = info.flags();
  if (!info.isUsable()) {
    showFileProblem(info.refusalText());
    if (check == RefuseUnusable)
      return nullptr;
  }
  // An unsupported rate only warns: the file is still placed. An unusable file has already been
  // reported above and does not use up the one warning.
  if (info.isUsable() && (flags & kiv::ted::data::WaveFileInfo::UnsupportedRate) &&
      !g_sampleRateWarned) {
    showFileProblem(QStringLiteral("Warning:\nUnsupported Sampling Rate"));
    g_sampleRateWarned = true;
  }

  auto *area = new WaveArea(nullptr);
  // The area joins the scene before it gets its range, because push-back and the placement test
  // measure it against the other items there.
  m_scene.addItem(area);
  area->setRange(range);
  if (area->isInvalidPlacement()) {
    // Nobody has seen this area yet: it can go at once.
    m_scene.removeItem(area);
    delete area;
    return nullptr;
  }
  area->setUrl(url);
  area->setFileUnusable(!info.isUsable());
  return area;
}

bool WaveLayout::markUnusableWaves() {
  bool allUsable = true;
  for (WaveArea *area : waveAreas()) {
    const bool usable = kiv::ted::data::WaveFileInfo(area->url().toLocalFile()).isUsable();
    area->setFileUnusable(!usable);
    // The flag is combined after marking, without leaving the loop early, so areas behind the
    // first unusable one are marked too. An empty map gives true.
    allUsable = allUsable && usable;
  }
  return allUsable;
}

void WaveLayout::showFileProblem(const QString &text) {
  // Told once: a box still showing the same text (the same file, found
  // again while a layer is rebuilt) stands for this one.
  for (const QMessageBox *shown : findChildren<QMessageBox *>())
    if (shown->isVisible() && shown->text() == text)
      return;
  // Non-modal: the caller does not wait, and the box deletes itself once the
  // user closes it.
  auto *box = new QMessageBox(QMessageBox::Critical, QString(), text, QMessageBox::Ok, this,
                              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  // The box is also a child of the view, so closing the view first removes it as well.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal); // a QMessageBox is modal unless told otherwise
  box->show();
}

bool WaveLayout::isOnMap(const WaveArea *area) const {
  if (!area)
    return false;
  // Compared by address only: the object may be gone already.
  const QList<QGraphicsItem *> items = m_scene.items();
  for (const QGraphicsItem *item : items)
    if (item == area)
      return true;
  return false;
}

// Ends a pending copy of this area before it can leave a dangling m_copiedArea. removeItem hands
// ownership back to the caller, who must pass the area on to destroyLater.
void WaveLayout::takeOffMap(WaveArea *area) {
  if (area == m_copiedArea) {
    m_copyArmed = false;
    m_copiedArea = nullptr;
  }
  m_scene.removeItem(area);
}

void WaveLayout::destroyLater(const QList<WaveArea *> &areas) {
  if (areas.isEmpty())
    return;
  // Receivers of waveAreaDeleted look an area up by address, queued ones
  // too: posted after the signals, the destruction runs after every receiver
  // has returned.
  m_deletionBatches.append(areas);
  // Invoked by name, so deleteOldestBatch must remain a slot with exactly this name; a mismatch
  // shows only at run time. Each batch posts one call, and each call takes the oldest batch, so
  // the two stay paired.
  QMetaObject::invokeMethod(this, "deleteOldestBatch", Qt::QueuedConnection);
}

void WaveLayout::deleteOldestBatch() {
  if (!m_deletionBatches.isEmpty())
    qDeleteAll(m_deletionBatches.takeFirst());
}

void WaveLayout::removeWave(WaveArea *area) {
  if (!isOnMap(area))
    return;
  takeOffMap(area);
  destroyLater({area});
}

void WaveLayout::removeAllWaves() {
  const QList<WaveArea *> areas = waveAreas();
  for (WaveArea *area : areas)
    takeOffMap(area);
  destroyLater(areas);
}

QList<WaveArea *> WaveLayout::waveAreas() const {
  QList<WaveArea *> areas;
  const QList<QGraphicsItem *> items = m_scene.items(Qt::AscendingOrder);
  for (QGraphicsItem *item : items)
    if (auto *area = dynamic_cast<WaveArea *>(item))
      areas.append(area);
  return areas;
}

WaveArea *WaveLayout::areaAt(const QPointF &scenePos) const {
  return dynamic_cast<WaveArea *>(m_scene.itemAt(scenePos, transform()));
}

// ---------------------------------------------------------------------------
// Settings

void WaveLayout::setMode(int mode) { m_mode = mode; }

int WaveLayout::mode() const { return m_mode; }

void WaveLayout::setMelodyFormat(int format) { m_melodyFormat = format; }

int WaveLayout::melodyFormat() const { return m_melodyFormat; }

// Keys outside 0..127 are ignored here and read as off in keyFlag.
void WaveLayout::setKeyFlag(int key, bool on) {
  if (key >= 0 && key < int(m_keyFlags.size()))
    m_keyFlags[key] = on;
}

bool WaveLayout::keyFlag(int key) const {
  return key >= 0 && key < int(m_keyFlags.size()) && m_keyFlags[key];
}

void WaveLayout::clearKeyFlags() { m_keyFlags.fill(false); }

void WaveLayout::setAreasLocked(bool locked) {
  const QList<WaveArea *> areas = waveAreas();
  for (WaveArea *area : areas)
    area->setLocked(locked);
}

// The analysis works on a table of rectangles, so reporting does not move the areas. An empty map
// counts as assignable with no rows; after a failed sweep info may still hold the rows found
// before the gap or the row limit. Receivers get a reference to a local, valid only during a
// direct call.
void WaveLayout::emitLayoutChanged() {
  MelodyInfo info;
  const bool assignable = buildMelodyInfo(info);
  emit waveLayoutChanged(assignable, info);
}

bool WaveLayout::sampleRateWarningShown() { return g_sampleRateWarned; }

void WaveLayout::resetSampleRateWarning() { g_sampleRateWarned = false; }

void WaveLayout::setMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

// ---------------------------------------------------------------------------
// Copy and paste (drum maps)

void WaveLayout::copyWave(bool) { m_copyArmed = true; }

void WaveLayout::pasteWave(bool) {
  // The source may have been deleted since the menu was opened, so it is looked up again before it
  // is dereferenced.
  if (!isOnMap(m_copiedArea))
    return;
  WaveRange r = m_copiedArea->range();
  const int src = r.keyLow;
  // The copy keeps the source's velocities but is one key wide, at the key recorded when the menu
  // opened.
  r.keyLow = r.keyHigh = m_pasteKey;
  WaveArea *area = addWave(r, m_copiedArea->url());
  if (!area)
    return;
  area->selectExclusively();
  emitLayoutChanged();
  emit instWaveCopied(src, m_pasteKey);
}

void WaveLayout::contextMenuEvent(QContextMenuEvent *event) {
  if (m_mode != DrumMode) {
    event->ignore();
    return;
  }
  QGraphicsItem *top = itemAt(event->pos());
  auto *area = dynamic_cast<WaveArea *>(top);
  const QList<QGraphicsItem *> selected = m_scene.selectedItems();
  QMenu menu(this);
  if (area && selected.size() == 1) {
    // The source is recorded when the menu opens; choosing Copy merely arms the later Paste.
    m_copiedArea = area;
    menu.addAction(m_copyAction);
  } else {
    // "Paste" only while the copied area is still on the map, and only over
    // free ground.
    if (!m_copyArmed || !isOnMap(m_copiedArea) || top)
      return;
    // Taken from the click, not from the pointer when the action fires: a scene x of 150 gives key
    // 37.
    m_pasteKey = int(mapToScene(event->pos()).x() / Step);
    menu.addAction(m_pasteAction);
  }
  if (m_menuRunner)
    m_menuRunner(menu, event->globalPos());
  else
    menu.exec(event->globalPos());
}

// ---------------------------------------------------------------------------
// Drag and drop

void WaveLayout::dragEnterEvent(QDragEnterEvent *event) { event->acceptProposedAction(); }

// Accepted here because QGraphicsView's own handler asks the items under the pointer, and free
// ground would refuse the drop.
void WaveLayout::dragMoveEvent(QDragMoveEvent *event) { event->acceptProposedAction(); }

void WaveLayout::dragLeaveEvent(QDragLeaveEvent *event) { event->accept(); }

void WaveLayout::dropEvent(QDropEvent *event) {
  const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
  // Exactly one local file is taken; several at once, or a web address, leave the map untouched.
  if (urls.size() != 1)
    return;
  const QUrl url = urls.first();
  if (url.scheme() != QLatin1String("file"))
    return;
  event->acceptProposedAction();
  const QPointF s = mapToScene(event->pos());
  // The cell under the pointer.  The row is truncated before it is taken
  // from 127: truncating 127 - row would name the velocity below the pointer
  // and, in a map's bottom row, a cell outside the map (the drop then lost).
  const int key = int(s.x() / Step);
  // For example, y = 555 gives 507 / 4 = 126.75, truncated to 126, hence velocity 1, the bottom
  // row.
  const int velocity = 127 - int((s.y() - WaveArea::KeyboardHeight) / Step);
  WaveArea *area = addWave(WaveRange{key, key, velocity, velocity}, url);
  if (!area)
    return;
  // Drum areas stay one key wide and grow only in velocity. Growth comes before the report, so the
  // analysis sees the final size.
  if (m_mode == DrumMode)
    area->growVertically();
  else
    area->fillFreeSpace();
  area->selectExclusively();
  emitLayoutChanged();
}

// ---------------------------------------------------------------------------
// Keys

void WaveLayout::keyPressEvent(QKeyEvent *event) {
  const QList<QGraphicsItem *> selected = m_scene.selectedItems();
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool deleting = key == Qt::Key_Delete || key == Qt::Key_Backspace;
  // Keypad keys carry KeypadModifier, and on macOS so do the arrow keys; both count as unmodified.
  const bool plain = mods == Qt::NoModifier || mods == Qt::KeypadModifier;
  QList<WaveArea *> handled;
  QList<WaveArea *> removed;
  for (int i = 0; i < selected.size(); ++i) {
    auto *area = dynamic_cast<WaveArea *>(selected.at(i));
    // Areas without the movable flag are passed over by deleting, moving and resizing alike.
    if (!area || !(area->flags() & QGraphicsItem::ItemIsMovable))
      continue;
    if (plain) {
      if (deleting) {
        takeOffMap(area);
        removed.append(area);
        emit waveAreaDeleted(area, i == selected.size() - 1);
        continue;
      }
      // Saved before each move, as the resize calls do with save = true, so that
      // restoreSavedGeometry can undo this key press.
      area->saveGeometry();
      QPointF p = area->scenePos();
      switch (key) {
      case Qt::Key_Left: p.rx() -= Step; break;
      case Qt::Key_Up: p.ry() -= Step; break;
      case Qt::Key_Right: p.rx() += Step; break;
      case Qt::Key_Down: p.ry() += Step; break;
      default: break;
      }
      area->moveClamped(p.x(), p.y());
      handled.append(area);
    } else if (mods & Qt::ControlModifier) {
      // Only the right and bottom edges move; drum areas keep their size.
      const bool horizontal = m_mode == MelodyMode || m_mode == TesselLayerMode;
      const bool vertical = m_mode == MelodyMode;
      if (horizontal && key == Qt::Key_Left)
        area->resizeRight(-Step, true);
      else if (horizontal && key == Qt::Key_Right)
        area->resizeRight(Step, true);
      else if (vertical && key == Qt::Key_Up)
        area->resizeBottom(-Step, true);
      else if (vertical && key == Qt::Key_Down)
        area->resizeBottom(Step, true);
      else
        continue;
      handled.append(area);
    }
  }
  // A move or resize of a group is done for all or for none.
  if (!deleting) {
    // Checked only after the whole group has moved, since neighbours moving together may overlap
    // for a moment. One invalid area restores them all, which makes further checks pointless.
    for (WaveArea *area : handled) {
      if (area->isInvalidPlacement()) {
        for (WaveArea *a : handled)
          a->restoreSavedGeometry();
        break;
      }
    }
  }
  const QList<QGraphicsItem *> now = m_scene.selectedItems();
  if (!now.isEmpty())
    if (auto *first = dynamic_cast<WaveArea *>(now.first()))
      first->toolTipText(QCursor::pos());
  emitLayoutChanged();
  // Comes after waveAreaDeleted and the layout report, so the posted destruction also runs behind
  // calls those signals have queued.
  destroyLater(removed);
}

// ---------------------------------------------------------------------------
// Background

void WaveLayout::drawBackground(QPainter *painter, const QRectF &) {
  // Flagged keys are hatched from below the strip to the bottom of the map: key 60 fills x 240 to
  // 244, 508 px high.
  const double h = m_scene.sceneRect().height();
  QPen pen(QColor(127, 127, 127), 1, Qt::SolidLine);
  // Keeps the outline one pixel wide whatever the view's scale.
  pen.setCosmetic(true);
  const QBrush hatch(QColor(127, 127, 127), Qt::HorPattern);
  for (int i = 0; i < int(m_keyFlags.size()); ++i) {
    if (!m_keyFlags[i])
      continue;
    const QRect r(4 * i, WaveArea::KeyboardHeight, 4, int(h - WaveArea::KeyboardHeight));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRects(&r, 1);
    painter->fillRect(r, hatch);
  }
}
