#include "ted/gui/spec/specpatcheditorwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/framework/editorpartsdial.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {
constexpr uint MasterVolumeId = 3;
constexpr uint MasterPanId = 4;

// Built once per process: the set depends only on the category.
QSet<QString> g_localKeys;
std::atomic<bool> g_localKeysBuilt{false};
QMutex g_localKeysMutex;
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
  if (!g_localKeysBuilt.load()) {
    QMutexLocker lock(&g_localKeysMutex);
    if (!g_localKeysBuilt.load()) {
      const Category category = psCategory();
      // Keys the structure places without an item id are left out: they
      // name no parameter a container could hold.
      const kiv::ted::data::PsDataContainer probe(category);
      QStringList keys = kiv::ted::data::parameterKeys(category);
      const QString volume =
          kiv::ted::data::PsDataContainer::makeCategoryKey(category, MasterVolumeId, BlockNumber(), 0);
      const QString pan =
          kiv::ted::data::PsDataContainer::makeCategoryKey(category, MasterPanId, BlockNumber(), 0);
      keys.removeAll(volume);
      keys.removeAll(pan);
      QSet<QString> set;
      for (const QString &key : qAsConst(keys))
        if (probe.hasItemId(key))
          set.insert(key);
      g_localKeys = set;
      g_localKeysBuilt.store(true);
    }
  }
  return g_localKeys;
}

} // namespace gui
} // namespace ted
} // namespace kiv
