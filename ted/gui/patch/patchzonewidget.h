#pragma once
// The zone page of the stage-setting editor: four zone units side by side
// and the key-range keyboard below them, with the zone synchroniser that
// copies a change of one zone unit to the other synchronised zones.

#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/patch/keyboadwidget.h"

namespace Ui {
class PatchZoneWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class PatchZoneUnitWidget;
class PatchZoneWidget;

// The tone-number rule shared by the zone and mixer synchronisers: true
// leaves `other` alone.  A drum tone reaches part 1 and parts 5 and higher
// only, a Tessel Layer tone parts 1 and 2 only, a melody tone every part.
bool syncPartToneNumber(kiv::ted::data::PsDataContainer *container, EditorPartsMixin *origin,
                        EditorPartsMixin *other);

class PatchZoneSynchronizer : public PartsSynchronizer {
  Q_OBJECT
public:
  PatchZoneSynchronizer(kiv::ted::data::PsDataContainer *container, PatchZoneWidget *owner);
  ~PatchZoneSynchronizer() override;
  bool groupKey(EditorPartsMixin *origin, EditorPartsMixin *other) const override;

private:
  PatchZoneWidget *m_owner;
};

// The key-range keyboard: the 128 MIDI notes with one bar per zone from its
// low to its high key.  Dragging a bar's end handle and releasing it sets
// that zone's key range; a press elsewhere plays the key on the channel of
// every enabled zone whose range holds it.
class PatchZoneUnitKeyWidget : public KeyboadWidget {
  Q_OBJECT
public:
  PatchZoneUnitKeyWidget(PatchZoneWidget *page, int whiteKeyWidth, int whiteKeyHeight,
                         int blackKeyWidth, int blackKeyHeight, int layout);
  ~PatchZoneUnitKeyWidget() override;

  void setupParts() override;
  Category psCategory() const override { return Category(2); }
  void selectKey(int key) override;

  virtual void loadZoneEnables();
  virtual void loadKeyRanges();
  virtual void storeKeyRanges();
  virtual void storeKeyRange(int zone);

  // The key under a horizontal position.
  int keyAt(int x) const;
  // The x position of a key's handle (the key's centre).
  int handleX(int key) const;
  // The height of zone z's bar.
  int barY(int zone) const { return m_whiteKeyHeight * (zone + 1) / 5; }

  void requestRangeReload() { m_rangesNeedReload = true; }
  int lowKey(int zone) const { return m_lowKey[zone]; }
  int highKey(int zone) const { return m_highKey[zone]; }
  bool zoneEnabled(int zone) const { return m_zoneEnabled[zone]; }

  // Whether a handle is grabbed (the left button holds it).
  bool isHoldingHandle() const { return m_dragLowZone >= 0 || m_dragHighZone >= 0; }

protected:
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  QList<QPair<int, int>> notesForKey(int key) const override;

private:
  bool nearHandle(int x, int key) const;
  bool inBand(int y, int zone) const;
  // Lets go of the grabbed handles: each grabbed zone's range, as its bar
  // shows it, goes to its zone unit, and the bar is read back from the set.
  void dropHandles();

  PatchZoneWidget *m_page;
  bool m_zoneEnabled[4] = {false, false, false, false};
  int m_lowKey[4] = {0, 0, 0, 0};
  int m_highKey[4] = {127, 127, 127, 127};
  int m_dragLowZone = -1;
  int m_dragHighZone = -1;
  int m_dragStartX = -1;
  bool m_rangesNeedReload = true;
};

class PatchZoneWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PatchZoneWidget(QWidget *parent = nullptr);
  ~PatchZoneWidget() override;

  void setupParts() override;
  Category psCategory() const override { return Category(2); }

  // Makes the keyboard read the zone units' ranges and enables again.
  void refreshKeyboard();
  void zoneEnableStates(bool states[4]) const;
  void keyRanges(int lows[4], int highs[4]) const;
  void setKeyRanges(const int lows[4], const int highs[4]);
  void setKeyRange(int low, int high, int zone);
  bool isReturnLevelEnabled(int zone) const;

  QList<PatchZoneUnitWidget *> zoneUnits() const { return m_units; }
  PatchZoneUnitKeyWidget *keyboard() const { return m_keyboard; }

private:
  Ui::PatchZoneWidget *ui;
  QList<PatchZoneUnitWidget *> m_units;
  PatchZoneUnitKeyWidget *m_keyboard = nullptr;
};

} // namespace gui
} // namespace ted
} // namespace kiv
