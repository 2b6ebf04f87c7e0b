#pragma once
// How the user tone page's panels move values between a table row's
// control and the tone data: the one writer, reader, mirror and loader that
// every panel's slots and loaders use (toneeditorwidgetforpublish_panels.cpp).
//
// A row addressed by a layer or a drum key (PanelRow::isIndexed) takes that
// index; an index below 0 (no drum wave selected) reads and writes nothing.

#include "ted/data/delegates/toneeditdelegate.h"
#include "ted/gui/usertone/tonepaneltables.h"

#include "widgets/wavemap/graphicalenvelopeadjuster.h"

#include <QComboBox>
#include <QDial>
#include <QSpinBox>
#include <QWidget>

namespace kiv {
namespace ted {
namespace gui {

template <typename T> T *panelChild(QWidget *page, const char *name) {
  return name ? page->findChild<T *>(QLatin1String(name)) : nullptr;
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
void loadRow(QWidget *page, kiv::ted::data::ToneEditDelegate &delegate, const PanelRow &row,
             int index = 0);
// The value slot of a row: mirrors the value into the spin box and its dial,
// moves the envelope corner, then writes.
void applyRow(QWidget *page, kiv::ted::data::ToneEditDelegate &delegate, const PanelRow &row,
              int v, int index = 0);
// A corner of an envelope moved (dragged, or its time set): the spin boxes
// of that corner show the new time and level, and both are written, the
// time first.
void envelopeCornerMoved(QWidget *page, kiv::ted::data::ToneEditDelegate &delegate,
                         int envelope, int corner, int time, int level, int index = 0);
// Connects a row's spin box and dial, or its combo box, to slot (an int
// callable), with the page as context.
template <typename Slot> void connectRow(QWidget *page, const PanelRow &row, Slot slot) {
  if (row.isCombo()) {
    QObject::connect(panelChild<QComboBox>(page, row.control),
                     QOverload<int>::of(&QComboBox::currentIndexChanged), page, slot);
    return;
  }
  QObject::connect(panelChild<QSpinBox>(page, row.control),
                   QOverload<int>::of(&QSpinBox::valueChanged), page, slot);
  if (QDial *dial = panelChild<QDial>(page, row.dial))
    QObject::connect(dial, &QDial::valueChanged, page, slot);
}

GraphicalEnvelopeCornerSpec cornerSpec(int tMin, int tMax, int lMin, int lMax, bool locked,
                                       int levelBase = 0);

} // namespace gui
} // namespace ted
} // namespace kiv
