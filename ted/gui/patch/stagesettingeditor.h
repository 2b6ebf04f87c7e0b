#pragma once
// The stage setting editor: the screen of a PATCH parameter set, a tab
// widget whose four pages (zones, common settings, system effects, master
// effects) are child editors of their own.  The editor binds the hidden
// name field and registers the value lists the pages show.  Any tab can be
// detached into a window of its own.
//
// The publish variant keeps the tone, drum and Tessel Layer items embedded
// in a stage setting out of data received from the keyboard, sizes the
// tone number list by the keyboard's tone areas and marks the stage setting
// changed after every reload.

#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/patch/patchcommonunitwidget.h"
#include "ted/gui/patch/patchmastereffectwidget.h"
#include "ted/gui/patch/patchsystemeffectwidget.h"

namespace Ui {
class PatchEditorWidget;
}

namespace kiv {
namespace lorb {
namespace gui {
class DetachableTabWidget;
}
} // namespace lorb
namespace ted {
namespace gui {

class DataNameLineEdit;
class PatchZoneWidget;

class PatchEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PatchEditorWidget(QWidget *parent = nullptr);
  ~PatchEditorWidget() override;

  void setupParts() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return Category(2); }

  DataNameLineEdit *nameEdit() const { return m_nameEdit; }
  kiv::lorb::gui::DetachableTabWidget *tabWidget() const;
  PatchZoneWidget *zonePage() const { return m_zonePage; }
  PatchCommonUnitWidget *commonPage() const { return m_commonPage; }
  PatchSystemEffectWidget *systemPage() const { return m_systemPage; }
  PatchMasterEffectWidget *masterPage() const { return m_masterPage; }

  // The value lists of the stage setting's items that the pages show, as
  // (item id, names): the entry at position n names the stored value n.
  static QList<QPair<int, QStringList>> valueLists();

public slots:
  void setDetachedWindowVisibles(bool visible) override;
  void resetWidgetTabPosition() override;

signals:
  // For the editor's owner; the editor neither emits nor connects them.
  void dspSelectRequired();
  void dspNumberChangedFromExternal(int number);
  void part1ToneAreaChangedFromExternal(int tone);
  void masterDspLineChangedFromExternal(bool on);
  void part1DspLineChangedFromExternal(bool on);
  void part1234ChangedFromInternal(uint part, uint psId, QString value);
  void part1234ChangedFromExternal(uint part, uint psId, QString value);

private:
  Ui::PatchEditorWidget *ui;
  PatchZoneWidget *m_zonePage = nullptr;
  PatchCommonUnitWidget *m_commonPage = nullptr;
  PatchSystemEffectWidget *m_systemPage = nullptr;
  PatchMasterEffectWidget *m_masterPage = nullptr;
  DataNameLineEdit *m_nameEdit = nullptr;
};

class PatchEditorWidgetForPublish : public PatchEditorWidget {
  Q_OBJECT
public:
  explicit PatchEditorWidgetForPublish(QWidget *parent = nullptr);

  // Every template key of the tone, drum and Tessel Layer items embedded in
  // a stage setting (built once per process).
  QSet<QString> localKeys() const override;
  void reloadSpecialListItems() override;
  void writeChangedMarks(kiv::ted::data::PsDataContainer *set) override;

  // The number of tones the publish tone list names: the TONE sets of the
  // preset, user, second preset and work areas.
  static int publishToneCount();

signals:
  void part1ToneSent();
};

// The publish variants of the pages; they behave as the pages do.
class PatchCommonUnitWidgetForPublish : public PatchCommonUnitWidget {
  Q_OBJECT
public:
  explicit PatchCommonUnitWidgetForPublish(QWidget *parent = nullptr)
      : PatchCommonUnitWidget(parent) {}
};

class PatchSystemEffectWidgetForPublish : public PatchSystemEffectWidget {
  Q_OBJECT
public:
  explicit PatchSystemEffectWidgetForPublish(QWidget *parent = nullptr)
      : PatchSystemEffectWidget(parent) {}
};

class PatchMasterEffectWidgetForPublish : public PatchMasterEffectWidget {
  Q_OBJECT
public:
  explicit PatchMasterEffectWidgetForPublish(QWidget *parent = nullptr)
      : PatchMasterEffectWidget(parent) {}
};

} // namespace gui
} // namespace ted
} // namespace kiv
