#pragma once
// The screen of a drum set: the parameters of the instrument of one note
// (chosen under "Edit Target"), its pitch envelope window, and the LFO
// settings the set's instruments share.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class DrumEditorWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class EnvelopeEditorWidget;
class EditorPartsMixin;

class DrumEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit DrumEditorWidget(QWidget *parent = nullptr);
  ~DrumEditorWidget() override;

  void setupParts() override;
  void setPsDataContainer(PsDataContainer *container) override;
  void adaptToParameterEditor() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return Category(6); }
  virtual void registerInstList();

  // The LFO rows (no blocks) and the instrument rows (block Unit0, the
  // edit note).  The four "Inst Select" combos are bound apart, under
  // [note, 0] .. [note, 3].
  static const BindingRow *lfoRows(int *count);
  static const BindingRow *instrumentRows(int *count);

  // The "Inst Select" values under [note, 0] .. [note, 3]: kept beside the
  // item's one field per note, copied with the instrument, never sent.
  bool keepsBesideInstances(const QString &key) const override;

  int editNote() const;
  EnvelopeEditorWidget *pitchEnvelopeEditor() const { return m_pitchEnvelope; }

public slots:
  void changeInstBlock(int note);
  void copyCurrentInstBlock();
  void pasteCurrentInstBlock();
  void on_pitchEnvButton_clicked();

private:
  QList<EditorPartsMixin *> splitUiParts() const;

  Ui::DrumEditorWidget *ui;
  EnvelopeEditorWidget *m_pitchEnvelope;
};

} // namespace gui
} // namespace ted
} // namespace kiv
