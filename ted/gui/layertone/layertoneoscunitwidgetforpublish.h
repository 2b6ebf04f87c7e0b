#pragma once
// The oscillator unit both layer tone screens use: the oscillator unit with
// the trigger's caption hidden, a split choice that reads back the split
// number the keyboard gave the oscillator (and, when the keyboard's
// "Init By Wave" is on, refills the oscillator from the init-by-wave table
// without sending), and a split selector that repairs a stored value it
// does not list.

#include "ted/gui/layertone/layertoneoscunitwidget.h"

namespace kiv {
namespace ted {
namespace gui {

class LayerToneOscUnitWidgetForPublish : public LayerToneOscUnitWidget {
  Q_OBJECT
public:
  using LayerToneOscUnitWidget::LayerToneOscUnitWidget;

  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  void reloadWidget(EditorPartsMixin *part) override;
  int oscUnitKind() const override { return 2; }

  // The init-by-wave refill of this oscillator; false when the keyboard
  // did not answer.
  bool applyInitByWave();

private:
  bool readSplitNumber(int *value);
};

} // namespace gui
} // namespace ted
} // namespace kiv
