#pragma once
// How the user tone page's panels move values between a table row's
// control and the tone data: the one writer, reader, mirror and loader that
// every panel's slots and loaders use (toneeditorwidgetforpublish_panels.cpp).
//
// A row addressed by a layer or a drum key (PanelRow::isIndexed) takes that
// index; an index below 0 (no drum wave selected) reads and writes nothing.

#include "ted/data/delegates/toneeditdelegate.h"
#include "ted/gui/usertone/tonepaneltables.h"
#include "ted/gui/usertone/usertoneresources.h"

#include "widgets/wavemap/graphicalenvelopeadjuster.h"

#include <QComboBox>
#include <QDial>
#include <QSpinBox>
#include <QWidget>

#include <functional>

namespace kiv {
namespace ted {
namespace gui {

template <typename T> T *panelChild(QWidget *page, const char *name) {
  if (!name)
    return nullptr;
  if (T *found = qobject_cast<T *>(formChild(page, name)))
    return found;
  return page->findChild<T *>(QLatin1String(name));
}

GraphicalEnvelopeAdjuster *envelopeAdjuster(QWidget *page, int envelope);

// Writes control value v of a row: every stage of an envelope item, or the
// scalar item.  A combo index outside the box's items (-1 from a box without
// a selection) writes nothing.
void writeRow(kiv::ted::data::ToneEditDelegate &delegate, const PanelRow &row, int v,
              int index = 0);
// The stored value of a row as its control shows it.  False when the tone
// data has no such item.
bool readRow(kiv::ted::data::ToneEditDelegate &delegate, const PanelRow &row, int &v,
             int index = 0);
// Shows v in a row's spin box and its dial without running their slots.
void mirrorRow(QWidget *page, const PanelRow &row, int v);
// Sets a row's control from the tone data with its signals live, so that
// its slot runs when the shown value changes.  A failed read changes nothing.
// A stored value outside the control's range or items shows the nearest
// value (the first item) and that is written back, to writeIndex, so that
// the tone data holds what the page shows.
void loadRow(QWidget *page, kiv::ted::data::ToneEditDelegate &delegate, const PanelRow &row,
             int index = 0);
void loadRow(QWidget *page, kiv::ted::data::ToneEditDelegate &delegate, const PanelRow &row,
             int index, int writeIndex);
// The value slot of a row: keeps a key at most 127 and an ordered pair in
// order against the stored other end, mirrors the value into the row's
// controls, moves the envelope corner, then writes.
void applyRow(QWidget *page, kiv::ted::data::ToneEditDelegate &delegate, const PanelRow &row,
              int v, int index = 0);
// A corner of an envelope moved (dragged, or its time set): the spin boxes
// of that corner show the new time and level, and both are written, the
// time first.
void envelopeCornerMoved(QWidget *page, kiv::ted::data::ToneEditDelegate &delegate,
                         int envelope, int corner, int time, int level, int index = 0);
// Connects a row's controls (spin box and dial, combo box, or the name and
// octave combo boxes of a key) to applyRow for the index that index()
// gives at the moment of the change.
void connectPanelRow(QWidget *page, kiv::ted::data::ToneEditDelegate &delegate,
                     const PanelRow &row, std::function<int()> index);

GraphicalEnvelopeCornerSpec cornerSpec(int tMin, int tMax, int lMin, int lMax, bool locked,
                                       int levelBase = 0);

} // namespace gui
} // namespace ted
} // namespace kiv
