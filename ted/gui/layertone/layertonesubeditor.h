#pragma once
// The layer tone sub-editor the wave-convert page can embed, and the Init
// By Wave page whose single switch (SPEC_INIT_BY_WAVE) stands in its
// "Init By Wave" place.  The sub-editor is the layer tone editor with the LFO after-depth
// dials hidden, split numbers shown as plain numbers, tabs whose detached
// windows are named after the edited layer tone, and the host attachment.

#include "ted/gui/layertone/layertoneeditorwidget.h"
#include "ted/gui/usertone/timbreeditorwidgetforpublishmixin.h"

#include <QList>
#include <QPointer>
#include <QSet>

class QLayout;

namespace kiv {
namespace lorb {
namespace gui {
class DetachableTabWidget;
}
} // namespace lorb
namespace ted {
namespace gui {

class EditorPartsIlluminatedSwitchButton;
class PartsSyncButton;

// An editor of a set of category 42 with one switch, bound to
// SPEC_INIT_BY_WAVE; the layer tone sub-editor shows the switch
// (attachSpecPage).
class LayerToneSpecEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  static constexpr uint InitByWaveId = 58; // SPEC_INIT_BY_WAVE

  explicit LayerToneSpecEditorWidget(QWidget *parent = nullptr);
  ~LayerToneSpecEditorWidget() override;

  void setupParts() override;
  // The keys of category 42's template and "|SPEC_INIT_BY_WAVE|0", built once per
  // process: a set received from the keyboard leaves them at their
  // defaults.
  QSet<QString> localKeys() const override;
  void onPsDataChangeNotified(PsDataContainer *container, const QString &key) override;
  Category psCategory() const override { return Category(42); }

  EditorPartsIlluminatedSwitchButton *initByWaveSwitch;

private:
  QMetaObject::Connection m_switchGone;
};

class LayerToneEditorWidgetForPublish : public LayerToneEditorWidget,
                                        public TimbreEditorWidgetForPublishMixin {
  Q_OBJECT
  Q_INTERFACES(kiv::ted::gui::TimbreEditorWidgetForPublishMixin)
public:
  static constexpr int SplitNumberCount = 5260;

  explicit LayerToneEditorWidgetForPublish(QWidget *parent = nullptr);
  ~LayerToneEditorWidgetForPublish() override;

  void setupParts() override;
  void reloadSpecialListItems() override;
  // The state of the Init By Wave page's switch; off while no such page is
  // attached.
  bool isInitByWave() const override;
  // Sets the Init By Wave page's switch, which stores and sends the value like a
  // click; nothing while no such page is attached.
  void setInitByWave(bool on) override;
  void attachToHostEditor(ToneEditorWidgetForPublish *host) override;

  // Shows the Init By Wave page's switch in the "Init By Wave" place instead of
  // the editor's own.
  void attachSpecPage(LayerToneSpecEditorWidget *page);
  LayerToneSpecEditorWidget *specPage() const { return m_specPage; }

  // The sub-editor's versions: its own unit class, the editor's row, and a
  // plain add that ignores the stretch.
  LayerToneOscUnitWidget *createOscUnit(int oscillator) override;
  QLayout *createOscUnitLayout(QWidget *parent) override;
  void addOscUnitToLayout(QLayout *layout, QWidget *unit, int stretch) override;

  kiv::lorb::gui::DetachableTabWidget *tabWidget() const { return m_tabs; }

public slots:
  void setDetachedWindowVisibles(bool visible) override;
  void setAllSyncButtonState(bool on) override;

private:
  QList<PartsSyncButton *> m_syncButtons;
  QPointer<LayerToneSpecEditorWidget> m_specPage;
  kiv::lorb::gui::DetachableTabWidget *m_tabs = nullptr;
};

} // namespace gui
} // namespace ted
} // namespace kiv
