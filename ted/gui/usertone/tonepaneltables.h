#pragma once
// The control-to-parameter maps of the user tone page's panels.  One table
// per panel, read by the code that writes a control's value into the tone
// data, by the code that fills the controls from a loaded tone, by the
// edit-state writer and by the tests.

#include "ted/gui/usertone/toneparameterconversions.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class QWidget;

namespace kiv {
namespace ted {
namespace data {
class ToneEditDelegate;
}
namespace gui {

// One control of a panel and the item it edits.
struct PanelRow {
  const char *control;     // spin box or combo box (object name of the form)
  const char *dial;        // the dial mirroring the spin box, or nullptr
  int category;            // parameter-set category (PS::TONE, PS::LAYERTONE, PS::DRUM)
  quint16 item;            // parameter id of the schema
  std::vector<quint16> stages; // stage block numbers written; empty: a scalar item
  toneconv::Kind kind;     // conversion control <-> data
  int offset;              // k of toneconv::Kind::Offset
  int comboCount;          // combo boxes: indexes 0..count-1 are written, others nothing
  const char *stateKey;    // key of the edit-state file
  int envelope;            // envelope spin boxes: 0 pitch, 1 filter, 2 amp; else -1
                           // (3, 4, 5: the Tessel Layer layer envelopes;
                           // 6, 7, 8: the drum inst envelopes)
  int corner;              // the adjuster corner the spin box drives
  bool time;               // the corner's time (true) or level (false)
  int element = -1;        // element of an array item, or -1
  bool perLayer = false;   // written for the shown Tessel Layer layer (blocks {layer})
  bool perKey = false;     // written for the selected drum key (blocks {key})
  const char *octave = nullptr; // key rows: the octave combo (control: the name combo)
  int partnerItem = -1;    // ordered pairs: the item of the pair's other end
  bool lowEnd = false;     // ordered pairs: this row is the low end (never above the other)

  bool isCombo() const { return comboCount > 0; }
  // A key shown as a name and an octave combo box: key = name + 12 x octave.
  bool isKey() const { return octave != nullptr; }
  bool isOrdered() const { return partnerItem >= 0; }
  bool isEnvelope() const { return envelope >= 0; }
  // Addressed by a layer or a drum key first: blocks {index} or
  // {index, stage}.
  bool isIndexed() const { return perLayer || perKey; }
  // The stage read when loading: the first one written.
  quint16 loadStage() const { return stages.empty() ? 0 : stages.front(); }
};

// The melody panel and its three envelopes, in loading order.
const std::vector<PanelRow> &melodyPanelRows();
// The Tessel Layer common panel, in loading order.
const std::vector<PanelRow> &tesselCommonRows();
// The Tessel Layer per-layer values (not the envelopes), in loading order:
// of an ordered pair (key range, velocity range, the filter and amp
// key-follow bases) the high end loads first, so a well-ordered stored pair
// is never corrected on the way.
const std::vector<PanelRow> &tesselLayerRows();
// The Tessel Layer layer envelopes (blocks {layer, corner}), in loading
// order: each corner's level, then its time.
const std::vector<PanelRow> &tesselEnvelopeRows();
// A corner held at level 0, which has a time spin box but no level spin box
// (the Tessel Layer amp's Release2): the row of its level item, written
// with the corner's time.  Null for other corners.
const PanelRow *heldLevelRow(int envelope, int corner);
// The drum tone's common values (Tone items), in loading order.
const std::vector<PanelRow> &drumCommonRows();
// The inst panel: the values of one drum key (Drum items, blocks {key} or
// {key, stage}) and the inst envelopes, in loading order.  The state key is
// the name after "inst<K>" in the edit-state file.
const std::vector<PanelRow> &instPanelRows();
// Object names of the envelope adjusters: melody pitch, filter, amp, then
// layer pitch, filter, amp, then inst pitch, filter, amp (indexed by
// PanelRow::envelope).
constexpr int EnvelopeAdjusterCount = 9;
extern const char *const envelopeAdjusterNames[EnvelopeAdjusterCount];
// The LFO panel: the same controls, in the same order, for a melody tone
// (Tone items) and for a Tessel Layer tone (Tessel Layer items).
const std::vector<PanelRow> &lfoMelodyRows();
const std::vector<PanelRow> &lfoTesselRows();

// The problems of a table's rows against the schema and, when a page is
// given, the page's controls: one text per wrong row, naming the table and
// the row ("melodyPanelRows row 4 (\"melodyPanPositionComboBox\"): ...").
// The id must name an item of the row's category; the blocks the row
// writes (the layer or drum key, then the stage) must match the item's
// block levels, each stage below its level's size; an element must lie
// below the item's element count; a partner must name an item; every value
// a combo box writes must lie in the item's range; the control, its dial
// and its octave combo box must exist on the page.  Empty when every row
// fits.
QStringList checkPanelRows(const QString &table, const std::vector<PanelRow> &rows,
                           const QWidget *page = nullptr);
// Checks one table (checkPanelRows) against the page and reports its wrong
// rows as wrong binding rows are (reportBindingErrors: qCritical, the
// editor error log, takeBindingErrors).  Whether every row fits.
bool checkPanelTable(const QWidget *page, const QString &table, const std::vector<PanelRow> &rows);
// Checks every table above against the user tone page at its set-up.
bool checkPanelTables(const QWidget *page);

// A row's stored value as its control shows it (for a per-layer row, of the
// Tessel Layer layer given).  False when the tone data has no such item.
bool storedRowValue(kiv::ted::data::ToneEditDelegate &delegate, const PanelRow &row, int &v,
                    int layer = 0);

} // namespace gui
} // namespace ted
} // namespace kiv
