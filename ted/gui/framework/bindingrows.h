#pragma once
// A screen's bindings as data: one row per bound control, bound by one call
// in setupParts and checked against the schema first.
//
//   void PatchEtcZoneUnitWidget::setupParts() {
//     static const BindingRow rows[] = {
//       // control        item name                          id   blocks   index
//       {"keyRangeLow",  "PATCH_ETC_ZONE_KEYRANGE_LOW",    286, {Unit0}},
//       {"keyRangeHi",   "PATCH_ETC_ZONE_KEYRANGE_HI",     287, {Unit0}},
//       {"fineTune",     "PATCH_PART_FINE_TUNE",           229, {Unit0}, 0,
//        conv::fineTune(), ControlRange(-99, 99)},
//     };
//     bindRows(this, rows, BindContext{{quint16(m_zoneIndex)}});
//   }
//
// A row names its control by object name (the form's contract), the item by
// name and id (the example above is checked as any row is, by
// tests/framework/tst_bindingrows), the blocks (numbers, or Unit0..Unit2 for
// the unit's own block numbers given at bind time) and the element index (a
// number, or UnitIndex).  Optional: a conversion between the stored value and the
// control's value, and the control's range when it is not the item's.
//
// bindRows checks every row before it binds any: the id must name the row's
// item, the index must lie below the item's element count, the blocks must
// match the item's block levels (count and each number below its level's
// size), the control must exist and be a bound control.  A wrong row binds
// nothing and is reported naming the row (qCritical and the editor error
// log); bindRows returns false.  The rows are bound with registerParts while
// the container is locked and then shown, so set-up writes and sends
// nothing.

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

class QAbstractButton;
class QComboBox;
class QWidget;

namespace kiv {
namespace ped {
namespace gui {
class EditDataSelector;
struct EditDataSelection;
} // namespace gui
} // namespace ped
namespace ted {
namespace gui {

class EditorPartsMixin;
class EditorWidgetBase;

// ------------------------------------------------------------ conversions

// A named pair of conversions between the stored value text of an item and
// the value text of the control that shows it (what the control takes with
// setValueFromString and reports with psDataChangeRequired).
struct ValueConversion {
  QString name;
  // stored text -> control value text
  std::function<QString(const QString &stored)> toControl;
  // control value texts -> stored text.  `controls` holds one text per role
  // of the composite (one text for a single control; a role whose control
  // is not bound holds a null text); `before` is the stored text before
  // the change.
  std::function<QString(const QStringList &controls, const QString &before)> toStored;
  // Composite: conversions made together share a group; the controls bound
  // in one editor to one key with the same group write that item together,
  // `role` being the control's position in `controls`.
  std::shared_ptr<const void> group;
  int role = 0;

  bool isIdentity() const { return !toControl && !toStored; }
};

namespace conv {
// The control shows the stored value unchanged.
ValueConversion identity();
// stored = control + k.
ValueConversion offset(qint64 k);
// stored = origin + control x step; control = (stored - origin) / step,
// rounded to the nearest step.
ValueConversion step(qint64 step, qint64 origin = 0);
// An item shown at half resolution: control = stored / 2, stored = 2 x
// control, the control's maximum writing the item's maximum.
ValueConversion halfResolution(qint64 controlMaximum, qint64 storedMaximum);
// A 16-bit two's-complement item shown as a signed number.
ValueConversion signed16();
// A signed 16-bit item shown as value + offset (ValueOffsetConverter).
ValueConversion valueOffset(qint32 offset = 256);
// A part's fine tune (0..1023, centre 512) on a -99..+99 dial.
ValueConversion fineTune();
// Coarse (role 0) and fine (role 1) of one packed key-and-cent item
// (CoarseFineShiftConverter): bind both controls to the item.
QPair<ValueConversion, ValueConversion> coarseFineShift(qint32 shift = 9);
// Coarse (role 0) and fine (role 1) of a 14-bit level around 8192
// (CoarseFineStepConverter).
QPair<ValueConversion, ValueConversion> coarseFineStep();
// The high bits (role 0: stored >> lowBits) and the low bits (role 1) of
// one item on two controls; the join keeps the item's 32 bits.
QPair<ValueConversion, ValueConversion> highLowBits(int lowBits);
// A conversion of the screen's own, from two functions on numbers.
ValueConversion custom(const QString &name, std::function<qint64(qint64 stored)> toControl,
                       std::function<qint64(qint64 control)> toStored);
} // namespace conv

// ------------------------------------------------------------------ rows

// Placeholders of a row's blocks and index, replaced at bind time.
constexpr int Unit0 = -1; // the unit's first block number (BindContext::blocks[0])
constexpr int Unit1 = -2;
constexpr int Unit2 = -3;
constexpr int UnitIndex = -1; // the row's index: BindContext::index

// A row's block numbers: up to three numbers or placeholders.
struct RowBlocks {
  int values[3] = {0, 0, 0};
  int count = 0;

  constexpr RowBlocks() = default;
  constexpr RowBlocks(std::initializer_list<int> list) {
    for (int v : list)
      if (count < 3)
        values[count++] = v;
  }
};

// The control's range when it is not the item's: minimum, maximum and,
// optionally, the centre (a fader's display offset) and the default value.
struct ControlRange {
  bool set = false;
  qint64 minimum = 0, maximum = 0, center = 0, defaultValue = 0;

  ControlRange() = default;
  ControlRange(qint64 min, qint64 max) : set(true), minimum(min), maximum(max) {}
  ControlRange(qint64 min, qint64 max, qint64 centre, qint64 initial)
      : set(true), minimum(min), maximum(max), center(centre), defaultValue(initial) {}
};

struct BindingRow {
  const char *control;  // object name of the control under the screen
  const char *item;     // item name of the schema ("PATCH_ETC_TEMPO")
  uint id;              // its item id
  RowBlocks blocks;     // {} for none
  int index = 0;        // element index, or UnitIndex
  ValueConversion conversion = {};
  ControlRange range = {};
};

// What the placeholders stand for when a unit binds its rows.
struct BindContext {
  kiv::lorb::sysex::BlockNumber blocks;
  int index = 0;
};

// One row resolved against a context: the numbers that are bound.
struct ResolvedRow {
  kiv::lorb::sysex::BlockNumber blocks;
  int index = 0;
  bool ok = true;
  QString error;
};
ResolvedRow resolveRow(const BindingRow &row, const BindContext &context);

// The problems of the rows against the schema of `category` (and, when a
// screen is given, its controls), one text per wrong row, each naming the
// row: "row 3 (\"tempo\"): ...".  Empty when every row fits.
QStringList checkRows(kiv::lorb::sysex::PS::Category category, const BindingRow *rows,
                      int count, const BindContext &context = {},
                      const QWidget *screen = nullptr);
template <int N>
QStringList checkRows(kiv::lorb::sysex::PS::Category category, const BindingRow (&rows)[N],
                      const BindContext &context = {}, const QWidget *screen = nullptr) {
  return checkRows(category, rows, N, context, screen);
}

// Checks the rows (against the editor's category and its widgets) and, when
// every row fits, binds them under the container's lock (registerParts, the
// row's conversion and range), then shows their values.  Whether it bound.
bool bindRows(EditorWidgetBase *editor, const BindingRow *rows, int count,
              const BindContext &context = {});
template <int N>
bool bindRows(EditorWidgetBase *editor, const BindingRow (&rows)[N],
              const BindContext &context = {}) {
  return bindRows(editor, rows, N, context);
}

// The control a row names, under the screen; null when there is none or it
// is no bound control.
EditorPartsMixin *rowControl(const QWidget *screen, const BindingRow &row);

// Reports wrong rows of a table of `subject` (a class name) as bindRows
// does: qCritical and the editor error log, and kept for takeBindingErrors.
// For the row tables of screens that bind their controls in code of their
// own.
void reportBindingErrors(const QString &subject, const QStringList &errors);

// The rows that were reported wrong since the last call (for tests; the
// screen host fails a test that leaves any).
QStringList takeBindingErrors();

// ------------------------------------------------------------- re-binding

// Re-targets bound controls to other blocks (and index) under the
// container's lock: nothing is written, sent or recorded for undo; the
// controls show the new blocks' values.  The one rule for re-targeting.
void rebindRows(EditorWidgetBase *editor, const BindingRow *rows, int count,
                const BindContext &context);
template <int N>
void rebindRows(EditorWidgetBase *editor, const BindingRow (&rows)[N],
                const BindContext &context) {
  rebindRows(editor, rows, N, context);
}

// ------------------------------------------------ detached editor windows

// The "detached editor window plus its opener button" pattern: adds `child`
// as a detached child editor of `owner` (a hidden top-level window with the
// owner's container), titles it, and links the button: a click shows and
// raises the window and disables the button; closing the window enables
// the button again.
void addDetachedEditorWithOpener(EditorWidgetBase *owner, EditorWidgetBase *child,
                                 QAbstractButton *opener, const QString &windowTitle = QString());

// ----------------------------------------------------------- item selectors

// The "hidden combo box + tool button + edit data selector" item selector.
// The combo box is bound to the item (its index is the number); the button
// shows the chosen item's area label and name on two lines and opens the
// edit data selector; an accepted choice sets the combo box's index, whose
// binding stores, sends and records it.
class ItemSelector : public QObject {
  Q_OBJECT
public:
  struct Options {
    int category = 5;            // PS category the selector lists
    bool hideSpecialType = false; // hide the "Special" memory type
    int categoryButtonsMode = 0; // EditDataSelector::enableCategoryButtons
    // Number of presets before the user items in the combo's index
    // ("presets first": index < presetCount is that preset, else the user
    // item index - presetCount).  Negative: the model's preset list size.
    int presetCount = -1;
    // When set: the combo index of a selection and back (for tone numbers
    // and other mappings); replace the presets-first rule.
    std::function<void(int index, int *memType, int *category, int *number)> fromIndex;
    std::function<int(int memType, int category, int number)> toIndex;
    // When set: asked after the dialog was accepted; false drops the
    // choice (for instance [this] { return checkBulkDumpEnabled(); }).
    std::function<bool()> acceptCheck;
  };

  // Links the combo box and the button; hides the combo box; gives the
  // button the editor button style.  The selector lives as long as the
  // button.
  static ItemSelector *link(QComboBox *combo, QAbstractButton *button, const Options &options);

  // How the dialog is run: exec() by default; tests install a runner that
  // chooses and returns 1 or 0 without a modal loop.  Returns the old one.
  using DialogRunner = std::function<int(kiv::ped::gui::EditDataSelector &)>;
  static DialogRunner setDialogRunner(DialogRunner runner);

  // Opens the dialog on the current choice; true when a choice was taken.
  bool choose();
  // Shows the current choice on the button ("label\nname").
  void refreshButton();
  // (memory type, category, number) of a combo index, and back.
  void selectionOfIndex(int index, int *memType, int *category, int *number) const;
  int indexOfSelection(int memType, int category, int number) const;

  QComboBox *combo() const { return m_combo; }
  QAbstractButton *button() const { return m_button; }

private:
  ItemSelector(QComboBox *combo, QAbstractButton *button, const Options &options);
  int presetCount(int category) const;

  QComboBox *m_combo;
  QAbstractButton *m_button;
  Options m_options;
};

} // namespace gui
} // namespace ted
} // namespace kiv
