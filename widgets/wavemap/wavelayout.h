#pragma once
// The wave map of the user tone editor: samples placed as rectangles by key
// (horizontally) and velocity (vertically) below a keyboard strip.  Files are
// dropped on it, areas are moved and resized by mouse and keys, drum maps
// copy and paste areas, and after every change the layout is analysed into
// the velocity rows of a melody tone.

#include "widgets/wavemap/wavearea.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QUrl>
#include <QVector>
#include <array>
#include <functional>

class QAction;
class QMenu;

class WaveLayout : public QGraphicsView {
  Q_OBJECT
public:
  enum Mode { MelodyMode = 0, DrumMode = 1, TesselLayerMode = 2 };

  // One velocity row of a melody tone: areas side by side in key order.
  struct VelocityRow {
    QList<WaveArea *> areas;
    int keyLow = 128;
    int keyHigh = -1;
    int velocityLow = -1;
    int velocityHigh = -1;
  };
  // Rows in the order they were closed: top band first, lower keys first.
  typedef QList<VelocityRow> MelodyInfo;

  // The rectangles of the areas, in ascending stacking order, on which the
  // gap closing and the row sweep work without touching the scene.
  struct AreaRect {
    WaveArea *area = nullptr;
    QRectF rect;
  };
  typedef QVector<AreaRect> AreaRectTable;

  // How the row sweep finds the area of a cell.
  enum CellRule {
    // As the scene's itemAt: the point (x, y), rectangles without their right
    // and bottom edges, the topmost area wins; keys and velocities rounded as
    // WaveArea::range does.  Used for the areas as they stand.
    SceneCells,
    // The point (x + 0.1, y + 0.1), rectangles with their edges; keys and
    // velocities truncated.  Used for the table after the gap closing.
    TableCells
  };

  static constexpr int MaxAreasPerRow = 16;
  static constexpr int MonoMaxRows = 8;
  static constexpr int StereoMaxRows = 4;

  explicit WaveLayout(QWidget *parent = nullptr);
  ~WaveLayout() override;

  // What addWave does with a file no tone can take (missing, or refused by
  // its header).
  enum FileCheck {
    // A new sample: refused, nothing is placed.
    RefuseUnusable,
    // A wave the tone already holds, shown again: placed all the same and
    // marked (WaveArea::isFileUnusable), so it is neither lost nor written.
    KeepUnusable
  };

  // Checks the file's header and places a new area over range; null when the
  // file is refused (with a message) or the placement is invalid (silently).
  // With KeepUnusable the message is shown and the area placed, marked.
  WaveArea *addWave(const WaveRange &range, const QUrl &url, FileCheck check = RefuseUnusable);

  // Reads every area's file again and marks the areas whose sample is
  // missing or unusable (and unmarks the others); true when none is.
  bool markUnusableWaves();

  // Takes an area off the map: the copy of it ends and the object is
  // destroyed once control is back in the event loop, so receivers of
  // signals naming it may still look it up by address.
  void removeWave(WaveArea *area);
  void removeAllWaves();
  // The areas on the map, in ascending stacking order.
  QList<WaveArea *> waveAreas() const;

  void setMode(int mode);
  int mode() const;
  // 1 means mono; any other value stereo.
  void setMelodyFormat(int format);
  int melodyFormat() const;

  void setKeyFlag(int key, bool on);
  bool keyFlag(int key) const;
  void clearKeyFlags();

  void setAreasLocked(bool locked);
  void emitLayoutChanged();

  // Coverage check and gap closing.
  bool checkCoverage();
  MelodyInfo velocityRows() const;
  QList<QPair<int, int>> positionsInRows(WaveArea *area) const;
  void relocateForConvert();
  bool buildMelodyInfo(MelodyInfo &info);
  bool isInCollectedRow(int x, int y) const;

  // The pure parts, over a table of rectangles and the map's scene rectangle.
  static int maxRowsFor(int melodyFormat);
  static AreaRectTable areaRectTable(const QList<WaveArea *> &areas);
  static void closeGaps(AreaRectTable &table, const QRectF &sceneRect);
  static void growIntoFreeSpace(AreaRectTable &table, const QRectF &sceneRect,
                                const QList<WaveArea *> &order);
  static bool rectAtContains(const AreaRectTable &table, double x, double y);
  static WaveArea *itemAtPoint(const AreaRectTable &table, double x, double y);
  static bool isInRows(const MelodyInfo &rows, int x, int y);
  static bool sweepRows(const AreaRectTable &table, const QRectF &sceneRect, int maxRows,
                        CellRule rule, MelodyInfo &out);

  // Whether the once-per-run sampling-rate warning has been shown; tests
  // reset it.
  static bool sampleRateWarningShown();
  static void resetSampleRateWarning();

  // Runs the context menu at a global position.  By default QMenu::exec; tests
  // replace it so no menu blocks.
  typedef std::function<void(QMenu &menu, const QPoint &globalPos)> MenuRunner;
  void setMenuRunner(MenuRunner runner);

  bool isCopyArmed() const { return m_copyArmed; }
  WaveArea *copiedArea() const { return m_copiedArea; }
  int pasteKey() const { return m_pasteKey; }

signals:
  void waveAreaDeleted(WaveArea *wave_area, bool last);
  void waveLayoutChanged(bool waves_assignable, WaveLayout::MelodyInfo &melody_info);
  void instWaveCopied(int src_key, int dst_key);

public slots:
  void copyWave(bool checked = false);
  void pasteWave(bool checked = false);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void drawBackground(QPainter *painter, const QRectF &rect) override;

private slots:
  void deleteOldestBatch();

private:
  void showFileProblem(const QString &text);
  void takeOffMap(WaveArea *area);
  void destroyLater(const QList<WaveArea *> &areas);
  bool isOnMap(const WaveArea *area) const;
  WaveArea *areaAt(const QPointF &scenePos) const;

  QGraphicsScene m_scene;
  MelodyInfo m_rows;
  int m_mode = MelodyMode;
  std::array<bool, 128> m_keyFlags{};
  int m_melodyFormat = 0;
  QAction *m_copyAction = nullptr;
  QAction *m_pasteAction = nullptr;
  WaveArea *m_copiedArea = nullptr;
  bool m_copyArmed = false;
  int m_pasteKey = 0;
  // Areas taken off the map, awaiting their destruction, oldest first.
  QList<QList<WaveArea *>> m_deletionBatches;
  MenuRunner m_menuRunner;
};

Q_DECLARE_METATYPE(WaveLayout::MelodyInfo)
