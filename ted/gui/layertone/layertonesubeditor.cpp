#include "ted/gui/layertone/layertonesubeditor.h"

#include "lb/source/gui/detachabletabwidget.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/layertone/layertoneoscunitwidgetforpublish.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {
constexpr int kLayerTone = kiv::lorb::sysex::PS::LAYERTONE;
constexpr int kSplitNumber = 1; // LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER

// Hides a dial of the layer tone editor together with the caption above it
// (the editor lays each caption one grid row above its dial).
void hideWithCaption(QWidget *dial) {
  if (!dial)
    return;
  dial->hide();
  auto *grid = qobject_cast<QGridLayout *>(dial->parentWidget() ? dial->parentWidget()->layout()
                                                                  : nullptr);
  const int at = grid ? grid->indexOf(dial) : -1;
  if (at < 0)
    return;
  int row = 0, column = 0, rows = 0, columns = 0;
  grid->getItemPosition(at, &row, &column, &rows, &columns);
  if (QLayoutItem *caption = row > 0 ? grid->itemAtPosition(row - 1, column) : nullptr)
    if (auto *label = qobject_cast<QLabel *>(caption->widget()))
      label->hide();
}
} // namespace

// ------------------------------------------------------------- spec page

LayerToneSpecEditorWidget::LayerToneSpecEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), initByWaveSwitch(new EditorPartsIlluminatedSwitchButton(this)) {
  initByWaveSwitch->setObjectName(QStringLiteral("initByWaveSwitch"));
  initByWaveSwitch->setFixedSize(40, 15);
  // The switch lives in the sub-editor that shows it; when it goes first,
  // the page forgets it.
  EditorPartsMixin *part = initByWaveSwitch;
  m_switchGone = connect(initByWaveSwitch, &QObject::destroyed, this, [this, part] {
    registeredParts.removeAll(part);
    initByWaveSwitch = nullptr;
  });
}

// The page's own switch (not attached anywhere) goes with its children,
// after this part of the page is gone.
LayerToneSpecEditorWidget::~LayerToneSpecEditorWidget() { disconnect(m_switchGone); }

void LayerToneSpecEditorWidget::setupParts() {
  static const BindingRow rows[] = {
      {"initByWaveSwitch", "SPEC_INIT_BY_WAVE", InitByWaveId, {}},
  };
  bindRows(this, rows);
}

QSet<QString> LayerToneSpecEditorWidget::localKeys() const {
  static const QSet<QString> keys = [] {
    QStringList list = kiv::ted::data::parameterKeys(PS::SPEC);
    list.append(PsDataContainer::makeCategoryKey(PS::SPEC, int(InitByWaveId),
                                                 kiv::lorb::sysex::BlockNumber(), 0));
    return QSet<QString>(list.cbegin(), list.cend());
  }();
  return keys;
}

void LayerToneSpecEditorWidget::onPsDataChangeNotified(PsDataContainer *source,
                                                       const QString &key) {
  if (!source || !initByWaveSwitch || source->category != PS::SPEC ||
      source->itemIdOfKey(key) != int(InitByWaveId))
    return;
  initByWaveSwitch->setValueFromString(source->valueForKey(key));
}

// ------------------------------------------------------------ sub-editor

LayerToneEditorWidgetForPublish::LayerToneEditorWidgetForPublish(QWidget *parent)
    : LayerToneEditorWidget(parent),
      m_tabs(findChild<kiv::lorb::gui::DetachableTabWidget *>(QStringLiteral("tabWidget"))) {}

LayerToneEditorWidgetForPublish::~LayerToneEditorWidgetForPublish() = default;

void LayerToneEditorWidgetForPublish::setupParts() {
  for (const char *name : {"lfoVibAfterDepth", "lfoFilterAfterDepth", "lfoAmpAfterDepth"}) {
    // The form's wrapper of the dial when there is one, else the dial and
    // its caption; the dial is bound all the same.
    if (auto *wrapper = findChild<QWidget *>(QLatin1String(name) + QStringLiteral("Widget")))
      wrapper->hide();
    else
      hideWithCaption(findChild<QWidget *>(QLatin1String(name)));
  }
  LayerToneEditorWidget::setupParts();
  const int number = psDataContainer() ? psDataContainer()->dataNumber : 0;
  // Each layer tone keeps the detached state of its tabs under its own id.
  m_tabs->setProperty("ID", QStringLiteral("LayerToneEdit") + QString::number(number));
  for (int i = 0; i < m_tabs->count(); ++i)
    m_tabs->setTabTitle(m_tabs->pageWidget(i),
                        QStringLiteral("LayerTone Q") + QString::number(number + 1) +
                            (i == 0 ? QStringLiteral(" ") : m_tabs->tabText(i)) +
                            QStringLiteral("Tab"));
}

void LayerToneEditorWidgetForPublish::reloadSpecialListItems() {
  LayerToneEditorWidget::reloadSpecialListItems();
  // The split number shows as its plain number.
  QStringList numbers;
  numbers.reserve(SplitNumberCount);
  for (int n = 0; n < SplitNumberCount; ++n)
    numbers.append(QString::number(n));
  kiv::ted::data::PsItemStringTable::registerList(kLayerTone, kSplitNumber, numbers);
}

bool LayerToneEditorWidgetForPublish::isInitByWave() const {
  return m_specPage && m_specPage->initByWaveSwitch && m_specPage->initByWaveSwitch->state();
}

void LayerToneEditorWidgetForPublish::setInitByWave(bool on) {
  if (m_specPage && m_specPage->initByWaveSwitch)
    m_specPage->initByWaveSwitch->setState(on);
}

void LayerToneEditorWidgetForPublish::attachSpecPage(LayerToneSpecEditorWidget *page) {
  QWidget *base = findChild<QWidget *>(QStringLiteral("initByWaveBase"));
  if (!page || !page->initByWaveSwitch || !base || !base->layout())
    return;
  base->layout()->addWidget(page->initByWaveSwitch);
  page->initByWaveSwitch->show();
  if (QWidget *own = findChild<QWidget *>(QStringLiteral("overrideFromSplit")))
    own->hide();
  m_specPage = page;
}

void LayerToneEditorWidgetForPublish::attachToHostEditor(ToneEditorWidgetForPublish *host) {
  refillPlace(findChild<QWidget *>(QStringLiteral("toneBase")), host ? host->nullWidget() : nullptr);
  refillPlace(findChild<QWidget *>(QStringLiteral("dspEditorWidgetForPublish")), nullptr);
  refillPlace(findChild<QWidget *>(QStringLiteral("portamentoWidget")),
              host ? host->zeroValue() : nullptr);
  if (host)
    host->setDummyTabId();
}

LayerToneOscUnitWidget *LayerToneEditorWidgetForPublish::createOscUnit(int oscillator) {
  return new LayerToneOscUnitWidgetForPublish(oscillator, this);
}

QLayout *LayerToneEditorWidgetForPublish::createOscUnitLayout(QWidget *parent) {
  return LayerToneEditorWidget::createOscUnitLayout(parent);
}

// The plain add: the stretch is not used.
void LayerToneEditorWidgetForPublish::addOscUnitToLayout(QLayout *layout, QWidget *unit, int) {
  if (layout)
    layout->addWidget(unit);
}

void LayerToneEditorWidgetForPublish::setDetachedWindowVisibles(bool visible) {
  m_tabs->setDetachedWindowVisibles(visible);
  EditorWidgetBase::setDetachedWindowVisibles(visible);
}

// The sub-editor registers no sync buttons of its own: nothing changes.
void LayerToneEditorWidgetForPublish::setAllSyncButtonState(bool on) {
  for (PartsSyncButton *button : m_syncButtons)
    button->setState(on);
}

} // namespace gui
} // namespace ted
} // namespace kiv
