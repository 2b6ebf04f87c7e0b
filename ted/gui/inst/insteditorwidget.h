#pragma once
// The screen of an instrument set: the wave it plays, its key-centre offset,
// the KFF and TVF filters, amplifier and TVA settings with their touch
// tables, and four envelope windows opened from buttons.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class InstEditorWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class InstEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit InstEditorWidget(QWidget *parent = nullptr);
  ~InstEditorWidget() override;

  void setupParts() override;
  void setPsDataContainer(PsDataContainer *container) override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return Category(13); }

  static const BindingRow *bindingRows(int *count);

  // The envelope windows, in the order KFF, TVA, TVF, pitch.
  QList<EditorWidgetBase *> envelopeEditors() const { return m_envelopes; }

private:
  Ui::InstEditorWidget *ui;
  QList<EditorWidgetBase *> m_envelopes;
};

} // namespace gui
} // namespace ted
} // namespace kiv
