#pragma once
// The second base of every bound control ("part").  A part is a Qt widget that
// edits one item of a parameter set.  The item is named by three dynamic
// properties of the widget:
//
//   "PSID"    unsigned item id within the editor's category
//   "PSINDEX" element index (read back with toUInt())
//   "PSBLOCK" list of block numbers (each element's low 16 bits)
//
// The properties are read afresh at every use, so re-pointing them re-binds
// the part (see EditorWidgetBase::rebindPart).  A part never writes to the
// container on its own: it reports a change by emitting
// psDataChangeRequired(QString) and the editor decides what happens.
//
// Writing a new bound control:
//   class MyControl : public QSomething, public EditorPartsMixin {
//     Q_OBJECT
//   public:
//     // the pure operations below ...
//   signals:
//     void psDataChangeRequired(QString value);
//   public slots:
//     void emitPsDataChangeRequired(const QString &text) {
//       emit psDataChangeRequired(text);
//       reported(text);                 // lastValue := text, after the emit
//     }
//   };
// A control with a numeric range derives from EditorPartsNumericMixin, which
// builds valueDistance and steppedValue on numericValueDistance /
// numericSteppedValue and the control's range.

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/psattrib.h"

#include <QAbstractSlider>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace kiv {
namespace ted {
namespace data {
class PsDataContainer;
}
namespace gui {

class EditorWidgetBase;

// The single name a value-name list holds when its list file cannot be read
// (PsItemStringTable::readListFile, PsList); it names no value of a set.
inline QLatin1String unreadableListEntry() { return QLatin1String("/ERROR"); }

class EditorPartsMixin {
public:
  using BlockNumber = kiv::lorb::sysex::BlockNumber;
  using PsDataContainer = kiv::ted::data::PsDataContainer;

  // Names of the binding properties.
  static const char *const PropId;    // "PSID"
  static const char *const PropIndex; // "PSINDEX"
  static const char *const PropBlock; // "PSBLOCK"

  EditorPartsMixin();
  virtual ~EditorPartsMixin();
  EditorPartsMixin(const EditorPartsMixin &) = delete;
  EditorPartsMixin &operator=(const EditorPartsMixin &) = delete;

  // --- the protocol (pure: every control answers these)
  // Shows a value given as text; a control that cannot show it throws the
  // text as a QString.
  virtual void setValueFromString(const QString &text) = 0;
  // Sets the value as a user change would and reports it once.
  virtual void setValueFromVariant(const QVariant &value) = 0;
  // The control's widget, carrier of the three properties.
  virtual QWidget *widget() const = 0;
  // The item's value names in value order (empty when it has none).
  virtual void setValueTextList(const QStringList &names) = 0;
  virtual QString valueString() const = 0;
  virtual void setParameterAttrib(const PsParameterAttrib *attrib) = 0;
  virtual int valueDistance(const QString &from, const QString &to) const = 0;
  virtual QString steppedValue(const QString &value, int steps) const = 0;

  // --- operations with defaults
  virtual void setInputBoxEnabled(bool enabled);
  virtual bool hasDefaultAction() const;
  // The container's text of the control's item (stored, else default);
  // "" when the widget carries no "PSID".
  virtual QString valueFromPsData(PsDataContainer *container) const;
  // Stores the text under the control's item and sends it to the keyboard.
  virtual void setValueToPsData(PsDataContainer *container, const QString &text);
  virtual void setupContextMenu();
  virtual bool isEditingFinished() const;
  // The text an undo must restore: the owner's container under the key.
  virtual QString valueBeforeChange() const;
  virtual bool isUndoTarget() const;
  // Shows a stored value the control refused (its list has no entry for
  // it) as its text, reporting no change; false when the control cannot,
  // and the reload then reports the refused value.
  virtual bool showUnlistedValue(const QString &text);
  // What the user is in the middle of on the control ends before an action
  // reads, saves, sends or leaves the set (EditorWidgetBase::settleEditing):
  // typing not yet taken ends as leaving the control ends it, and a handle
  // held down is let go as the mouse button's release lets it go, so its
  // change is made in the set it was begun in.  Both do nothing here, and
  // nothing when the control is not being typed into or held.
  virtual void finishTyping();
  virtual void releaseHold();

  // --- binding properties
  bool isBound() const;       // the widget carries "PSID"
  uint psId() const;
  uint psIndex() const;
  BlockNumber psBlocks() const;
  void setPsBlocks(const BlockNumber &blocks);
  void setPsId(uint id);
  void setPsIndex(int index);
  // The control's key in that container (makeKey of the three properties).
  QString keyDescription(const PsDataContainer *container) const;
  QString storedValue(const PsDataContainer *container) const;

  // --- helpers for numeric controls
  // to - from when `from` is a decimal integer (a `to` that is no number
  // counts as 0); otherwise 0.
  static int numericValueDistance(const QString &from, const QString &to);
  // value + steps kept within [minimum, maximum]; `value` unchanged when it
  // is no decimal integer.
  static QString numericSteppedValue(const QString &value, int steps,
                                     qint64 minimum, qint64 maximum);
  // Where `value` lies in [minimum, maximum] as 0.0 .. 1.0.  An empty range
  // (maximum <= minimum) gives 0.0 instead of dividing by zero.
  static double rangePosition(qint64 value, qint64 minimum, qint64 maximum);
  // The value at `position` (0.0 .. 1.0, clamped) of [minimum, maximum],
  // rounded to the nearest; an empty range gives the minimum.
  static qint64 valueAtPosition(double position, qint64 minimum, qint64 maximum);
  // Range units per pixel (or per step) of a span of `length`; 0 for an
  // empty range or a length of 0 or less.
  static double unitsPerLength(qint64 minimum, qint64 maximum, double length);

  // --- fields
  QMenu contextMenu;                    // the part's context menu
  QPointer<EditorWidgetBase> ownerEditor; // the editor that registered it
  bool pointerInside = false;           // kept by the editor's event filter
  QString lastValue;                    // the text last reported
  bool heavyUndo = false;               // undo shows the please-wait window

protected:
  // Call right after emitting psDataChangeRequired(text).
  void reported(const QString &text) { lastValue = text; }
};

// The base of controls with a numeric range (sliders, dials, faders):
// distance and stepping for relative synchronisation come from the range.
class EditorPartsNumericMixin : public EditorPartsMixin {
public:
  int valueDistance(const QString &from, const QString &to) const override {
    return numericValueDistance(from, to);
  }
  QString steppedValue(const QString &value, int steps) const override {
    return numericSteppedValue(value, steps, rangeMinimum(), rangeMaximum());
  }

protected:
  virtual qint64 rangeMinimum() const = 0;
  virtual qint64 rangeMaximum() const = 0;
};

// The variant rule of the slider-based parts (sliders and dials): a number
// sets the value, text goes through the part's setValueFromString, anything
// else is ignored; an unchanged value is announced all the same, so the
// editor hears every reload.
void setSliderValueFromVariant(QAbstractSlider *slider, EditorPartsMixin *part,
                               const QVariant &value);

} // namespace gui
} // namespace ted
} // namespace kiv
