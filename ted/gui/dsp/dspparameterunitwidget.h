#pragma once
// One entry of a DSP block's parameter arrays, as the DSP editor screen
// shows it: the key of the algorithm parameter the entry holds and one
// control for its value - a combo box of value names, a dial for any other
// 7-bit parameter, or the long-value fader.  A unit whose entry has no
// parameter in the current algorithm shows nothing.  The screen creates 32
// units of the 7-bit kind and 16 of the long kind and tells each its
// parameter whenever it learns the algorithm (setParameter).

#include "ted/data/dsp/dspalgorithmlist.h"
#include "ted/gui/framework/editorwidgetbase.h"

class QLabel;

namespace Ui {
class AbstractDspParameterUnitWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class DspEditorWidget;
class DspLongParameterFader;
class EditorPartsDial2;
class LookupComboBox;

class AbstractDspParameterUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  // The parent must be the DSP editor screen.
  AbstractDspParameterUnitWidget(int index, QWidget *parent);
  ~AbstractDspParameterUnitWidget() override;

  void setupParts() override;
  QString fallbackValue(EditorPartsMixin *part) override;
  // "Default" stores the current algorithm's default of the parameter the
  // part's entry holds, as a change of algorithm stores it; the item's own
  // default when the algorithm gives the entry no parameter.
  QString partDefaultValue(EditorPartsMixin *part) override;
  void reloadPart(EditorPartsMixin *part) override;
  Category psCategory() const override;

  // Shows the parameter (null: nothing).  With applyDefault the shown
  // control is set to the parameter's default, which is written to the
  // container unless it is locked.
  virtual void setParameter(const kiv::ted::data::DspParameter *parameter, bool applyDefault);

  int unitIndex() const { return m_unitIndex; }
  // What the unit shows: Empty, Names (combo box), Dial or LongFader.
  enum class Shows { Empty, Names, Dial, LongFader };
  Shows shows() const;

  LookupComboBox *comboBox() const;
  EditorPartsDial2 *fader() const;
  DspLongParameterFader *simpleFader() const;
  QLabel *nameLabel() const;

private:
  // The current algorithm's parameter of entry `index` of the 7-bit or the
  // long array; null without one.
  const kiv::ted::data::DspParameter *entryParameter(bool isLong, int index) const;

  Ui::AbstractDspParameterUnitWidget *ui;
  const int m_unitIndex;
  DspEditorWidget *const dspEditor;
};

class DspParameter7UnitWidget : public AbstractDspParameterUnitWidget {
  Q_OBJECT
public:
  DspParameter7UnitWidget(int index, QWidget *parent);
  ~DspParameter7UnitWidget() override;
};

class DspParameter16UnitWidget : public AbstractDspParameterUnitWidget {
  Q_OBJECT
public:
  DspParameter16UnitWidget(int index, QWidget *parent);
  ~DspParameter16UnitWidget() override;
};

} // namespace gui
} // namespace ted
} // namespace kiv
