/*
 * Holds the two master dials of a stage setting and binds them to their PATCH items, while
 * localKeys names the rest of the category as local. The dials are created here, but another form
 * can take them into its own layout.
 */
#include "ted/gui/spec/specpatcheditorwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/templatekeyset.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {
// Used for binding and again in localKeys; both must name the same items.
constexpr uint MasterVolumeId = 3;
constexpr uint MasterPanId = 4;
} // namespace

SpecPatchEditorWidget::SpecPatchEditorWidget(QWidget *parent) : EditorWidgetBase(parent) {
  masterVolumeDial = new EditorPartsDial2(this);
  masterVolumeDial->setObjectName(QStringLiteral("masterVolume"));
  masterPanDial = new EditorPartsDial2(this);
  masterPanDial->setObjectName(QStringLiteral("masterPan"));
}

SpecPatchEditorWidget::~SpecPatchEditorWidget() = default;

EditorWidgetBase::Category SpecPatchEditorWidget::psCategory() const { return PS::PATCH; }

void SpecPatchEditorWidget::setupParts() {
  registerParts(masterVolumeDial, MasterVolumeId, BlockNumber(), 0);
  registerParts(masterPanDial, MasterPanId, BlockNumber(), 0);
}

QSet<QString> SpecPatchEditorWidget::localKeys() const {
  // Every PATCH key but the two master values.
  static TemplateKeySet set(PS::PATCH, [](const QString &key) {
    using kiv::ted::data::PsDataContainer;
    // True marks an exception: a matching key is left out of the local set. The set is static, so
    // all instances share it.
    return key == PsDataContainer::makeCategoryKey(PS::PATCH, MasterVolumeId, BlockNumber(), 0) ||
           key == PsDataContainer::makeCategoryKey(PS::PATCH, MasterPanId, BlockNumber(), 0);
  });
  return set.keys();
}

} // namespace gui
} // namespace ted
} // namespace kiv
