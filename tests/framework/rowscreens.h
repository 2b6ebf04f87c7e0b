/*
 * Builds two form-layout screens and binds their controls from static row tables. Each constructor
 * creates the controls and gives them object names, and the tables repeat those names in their
 * first column; setupParts then passes the table, its row count and the screen's context to
 * bindRows. The controls must therefore exist and be named before setupParts runs.
 */
#pragma once
// Two small screens whose controls are bound as binding rows: the
// framework's own examples for the screen host and the table walk.

#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/simplefader.h"

#include <QFormLayout>
#include <QLabel>

namespace rowtest {

namespace PS = kiv::lorb::sysex::PS;
using namespace kiv::ted::gui;

// A stage-setting unit: one zone's controls (the zone is the unit's block)
// and one DSP parameter of the zone's tone (the unit's index).
class ZoneScreen : public EditorWidgetBase {
  Q_OBJECT
public:
  static const BindingRow *rows();
  static int rowCount();

  // Zone 3 with dspIndex 5 gives a context of block 3 and index 5, which the rows refer to as
  // Unit0 and UnitIndex. The cast to quint16 wraps, so a zone of -1 would become 65535.
  ZoneScreen(int zone, int dspIndex, QWidget *parent = nullptr)
      : EditorWidgetBase(parent), context{{quint16(zone)}, dspIndex} {
    auto *form = new QFormLayout(this);
    add<SimpleFader>(form, "tempo", "Tempo");
    add<EditorPartsComboBox>(form, "revType", "Reverb");
    add<EditorPartsDial2>(form, "keyLow", "Key Low")->setFixedSize(40, 40);
    add<EditorPartsSlider>(form, "keyHigh", "Key High")->setOrientation(Qt::Horizontal);
    add<EditorPartsDial2>(form, "fineTune", "Fine Tune")->setFixedSize(40, 40);
    add<SimpleFader>(form, "dspParam", "DSP Parameter");
    add<EditorPartsCheckBox>(form, "knobMax", "Knob 2 Max");
    // Has an object name but no row in the table, so it stays a widget without a binding.
    add<QLabel>(form, "plainLabel", "Plain");
  }
  Category psCategory() const override { return PS::PATCH; }
  void reloadSpecialListItems() override {
    QStringList names;
    // Padding to two digits gives "Reverb 01" to "Reverb 20", registered under the category and id
    // that the revType row uses.
    for (int i = 0; i < 20; ++i)
      names << QStringLiteral("Reverb %1").arg(i + 1, 2, 10, QLatin1Char('0'));
    kiv::ted::data::PsItemStringTable::registerList(PS::PATCH, 128, names);
  }
  void setupParts() override { bound = bindRows(this, rows(), rowCount(), context); }

  BindContext context;
  bool bound = false;

private:
  // Returns the new control so that the caller can go on to set its size or orientation.
  template <class W> W *add(QFormLayout *form, const char *name, const char *label) {
    auto *w = new W(this);
    w->setObjectName(QLatin1String(name));
    form->addRow(QLatin1String(label), w);
    return w;
  }
};

inline const BindingRow *ZoneScreen::rows() {
  // Built on the first call, which is also when conv::fineTune runs, and kept until the program
  // ends, so the returned pointer stays valid.
  static const BindingRow table[] = {
      // control    item name                          id   blocks       index
      {"tempo", "PATCH_ETC_TEMPO", 282, {}},
      {"revType", "PATCH_SYS_REV_TYPE", 128, {}},
      {"keyLow", "PATCH_ETC_ZONE_KEYRANGE_LOW", 286, {Unit0}},
      {"keyHigh", "PATCH_ETC_ZONE_KEYRANGE_HI", 287, {Unit0}},
      {"fineTune", "PATCH_PART_FINE_TUNE", 229, {Unit0}, 0, conv::fineTune(),
       ControlRange(-99, 99, 0, 0)},
      {"dspParam", "PATCH_TONE_DSP_PARAMETER7", 702, {Unit0}, UnitIndex},
      {"knobMax", "PATCH_ETC_KNOB_ASSIGNABLE_MAX", 258, {Unit0, 1}},
  };
  return table;
}
// Must match the number of rows above, since the returned pointer carries no size; a larger number
// would read past the table.
inline int ZoneScreen::rowCount() { return 7; }

// A drum key's pitch: one packed item shown by a coarse and a fine fader.
class PitchScreen : public EditorWidgetBase {
  Q_OBJECT
public:
  static const BindingRow *rows() {
    // Called once, so both rows take their converters from the same pair. The rows name the same
    // item and block, and differ only in converter and range.
    static const auto pitch = conv::coarseFineShift();
    static const BindingRow table[] = {
        {"coarse", "DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT", 5, {Unit0}, 0, pitch.first,
         ControlRange(0, 127, 64, 64)},
        {"fine", "DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT", 5, {Unit0}, 0, pitch.second,
         ControlRange(0, 1023, 512, 512)},
    };
    return table;
  }

  explicit PitchScreen(int key, QWidget *parent = nullptr)
      : EditorWidgetBase(parent), context{{quint16(key)}, 0} {
    auto *form = new QFormLayout(this);
    coarse = new SimpleFader(this);
    coarse->setObjectName(QStringLiteral("coarse"));
    fine = new SimpleFader(this);
    fine->setObjectName(QStringLiteral("fine"));
    form->addRow(QStringLiteral("Coarse"), coarse);
    form->addRow(QStringLiteral("Fine"), fine);
  }
  Category psCategory() const override { return PS::DRUM; }
  // The 2 is the number of rows in the table and has to change with it.
  void setupParts() override { bindRows(this, rows(), 2, context); }

  BindContext context;
  // Both faders are children of the screen, which deletes them.
  SimpleFader *coarse;
  SimpleFader *fine;
};

} // namespace rowtest
