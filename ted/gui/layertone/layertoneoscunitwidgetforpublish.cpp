#include "ted/gui/layertone/layertoneoscunitwidgetforpublish.h"

#include "lb/source/gui/messagedialog.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/layertone/initbywavetable.h"
#include "ted/gui/layertone/layertoneeditorwidget.h"

#include <QDebug>
#include <QLabel>

namespace kiv {
namespace ted {
namespace gui {

namespace {
constexpr int kSplitNumber = 1;
constexpr int kSplitUiNumber = 2;
constexpr int kSpec = 42;
constexpr int kSpecInitByWave = 58;
} // namespace

void LayerToneOscUnitWidgetForPublish::setupParts() {
  if (auto *l = findChild<QLabel *>(QStringLiteral("pronounciationKeyOffLabel")))
    l->hide();
  LayerToneOscUnitWidget::setupParts();
}

bool LayerToneOscUnitWidgetForPublish::readSplitNumber(int *value) {
  auto *comm = PsDataContainer::communicator();
  if (!comm || !psDataContainer())
    return false;
  bool ok = false;
  *value = comm->readParameter(psCategory(), kSplitNumber, 0, psDataContainer()->dataNumber,
                               BlockNumber{quint16(oscillator())}, kiv::lorb::sysex::PS::WORK, &ok);
  return ok;
}

void LayerToneOscUnitWidgetForPublish::setPsDataValue(QWidget *partWidget, const QString &value) {
  LayerToneOscUnitWidget::setPsDataValue(partWidget, value);
  if (partWidget->objectName() != QLatin1String("splitUiNumber") || !psDataContainer())
    return;
  PsDataContainer *c = psDataContainer();
  // What the read-back stores is the keyboard's own: do not send it back.
  --c->sendEnable;
  bool ok = false;
  int split = 0;
  if (readSplitNumber(&split)) {
    c->setIntValue(split, kSplitNumber, BlockNumber{quint16(oscillator())}, 0, false);
    auto *comm = PsDataContainer::communicator();
    const int initByWave = comm->readWorkParameter(&ok, kSpec, kSpecInitByWave);
    if (ok && initByWave != 0)
      ok = applyInitByWave();
    if (ok)
      if (LayerToneEditorWidget *e = owningEditor())
        e->setInitByWave(initByWave != 0);
  }
  if (!ok)
    kiv::lorb::gui::MessageDialog::request(kiv::lorb::gui::MessageDialog::CommunicationError);
  ++c->sendEnable;
}

bool LayerToneOscUnitWidgetForPublish::applyInitByWave() {
  int split = 0;
  if (!readSplitNumber(&split))
    return false;
  // No row (the usual case: no table is compiled in) leaves the oscillator.
  const InitByWaveTable row(split);
  if (!row.isValid())
    return true;
  PsDataContainer temporary(kiv::lorb::sysex::PS::SPLIT);
  temporary.unlock();
  --temporary.sendEnable;
  row.fillSplit(&temporary);
  initFromSplit(&temporary);
  return true;
}

void LayerToneOscUnitWidgetForPublish::reloadWidget(EditorPartsMixin *part) {
  auto *combo = part ? dynamic_cast<EditorPartsComboBox *>(part->widget()) : nullptr;
  if (!combo || combo->objectName() != QLatin1String("splitUiNumber") || !psDataContainer()) {
    LayerToneOscUnitWidget::reloadWidget(part);
    return;
  }
  PsDataContainer *c = psDataContainer();
  const QString text = partValueOrFallback(part);
  // A listed name is shown; so is any value while the selector has no
  // entries (the built-in split list is empty): there is nothing to repair
  // it to.
  if (combo->count() == 0 ||
      combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0) {
    part->setValueFromString(text);
    return;
  }
  // A stored value the selector lacks: show the split the oscillator holds
  // and store that choice.
  const BlockNumber blocks{quint16(oscillator())};
  const uint v = uint(c->intValue(kSplitNumber, blocks, 0));
  const auto &splits = LayerToneEditorWidget::splitList().splitNumberOfUiNumber;
  const int m = int(splits.value(v, 0));
  try {
    if (m < 0 && combo->count() > 0)
      combo->setCurrentIndex(0);
    else
      part->setValueFromString(c->valueStringForKey(c->makeKey(kSplitUiNumber, blocks, 0), m));
  } catch (const QString &refused) {
    // The selector cannot show that value (an empty split list): leave it.
    qDebug() << "Failed to Set Value: " << refused;
    return;
  }
  if (combo->currentIndex() >= 0)
    c->setValueForKey(combo->currentText(), c->makeKey(kSplitUiNumber, blocks, 0));
}

} // namespace gui
} // namespace ted
} // namespace kiv
