/*
 * Lays out the mixer screen, a row of 48 part strips in a scroll area with the master strip beside
 * it, and decides which parts a synchronised change may reach. Setup creates the strips as child
 * editors in part order and joins the first four to the host's signals. The synchroniser asks back
 * through the screen whether a strip's return level is enabled, so the state of that control in
 * the strip steers what is copied to it.
 */
#include "ted/gui/mixer/mixereditorwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/framework/templatekeyset.h"
#include "ted/gui/mixer/mixermasterunitwidget.h"
#include "ted/gui/mixer/mixerpartunitwidget.h"
#include "ted/gui/patch/patchzonewidget.h"

#include "ui_mixereditorwidget.h"

#include <QBoxLayout>
#include <QRegularExpression>
#include <QSpacerItem>


namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// These must equal the ids of the two resonance rows in the strip's table, because groupKey
// compares them with the PSID property of the changed control.
constexpr uint ResonanceEnable = 232, ResonanceReturnLevel = 233;
constexpr int ResonanceParts = 4;


// A widget of fixed size laid out by `row` (no spacing, no margins).
QWidget *fixedColumnInto(QWidget *host, QBoxLayout *row) {
  row->setSpacing(0);
  row->setContentsMargins(0, 0, 0, 0);
  auto *box = new QWidget(host);
  // setLayout makes the box the owner of the row and the new parent of the widgets already in it,
  // so the caller has nothing to delete.
  box->setLayout(row);
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return box;
}

} // namespace

// ----------------------------------------------------------- synchroniser

MixerPartsSynchronizer::MixerPartsSynchronizer(kiv::ted::data::PsDataContainer *container,
                                               MixerEditorWidget *owner)
    : PartsSynchronizer(container, owner), m_owner(owner) {}

// For the resonance items, true keeps the change away from the other part. A return level changed
// on part 1 gives true for part index 5, as 5 >= 4, while for index 2 the answer depends on
// whether that strip's return level is enabled.
bool MixerPartsSynchronizer::groupKey(EditorPartsMixin *origin, EditorPartsMixin *other) const {
  const uint id = origin->widget()->property("PSID").toUInt();
  const kiv::lorb::sysex::BlockNumber blocks = EditorWidgetBase::partBlocks(other->widget());
  // The first block of a part item is the zero-based part index; a control without blocks counts
  // as part 0.
  const int otherPart = blocks.isEmpty() ? 0 : int(blocks.first());
  // The resonance items exist only on parts 1 to 4; a return level goes
  // only to parts whose tone uses resonance.
  if (id == ResonanceReturnLevel)
    return otherPart >= ResonanceParts || !m_owner->isPartReturnLevelEnabled(otherPart);
  if (id == ResonanceEnable)
    return otherPart >= ResonanceParts;
  return syncPartToneNumber(container, origin, other);
}

// ---------------------------------------------------------------- screen

MixerEditorWidget::MixerEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::MixerEditorWidget) {
  ui->setupUi(this);
}

MixerEditorWidget::~MixerEditorWidget() { delete ui; }

EditorWidgetBase::Category MixerEditorWidget::psCategory() const { return PS::PATCH; }

void MixerEditorWidget::setupParts() {
  // Must come before the strips are added, because a strip hands partsSynchronizer() on when it
  // makes its sync button.
  setPartsSynchronizer(new MixerPartsSynchronizer(container, this));

  auto *strips = new QHBoxLayout;
  for (int i = 0; i < PartCount; ++i) {
    auto *strip = new MixerPartUnitWidget(i, this);
    addChildEditor(strip);
    strips->addWidget(strip);
    // The position in m_parts is the part index, which isPartReturnLevelEnabled relies on.
    m_parts.append(strip);
    if (i == 0) {
      connect(this, &MixerEditorWidget::part1ToneAreaChangedFromExternal, strip,
              &MixerPartUnitWidget::setPart1ToneAreaWithoutSend);
      connect(this, &MixerEditorWidget::part1DspLineChangedFromExternal, strip,
              &MixerPartUnitWidget::setPart1DspLineWithoutSend);
    }
    // A change in one of these strips is passed on as the screen's own signal. In the other
    // direction all four strips receive every external change, and each drops those whose part
    // number is not its own.
    if (i < 4) {
      connect(strip, &MixerPartUnitWidget::part1234Changed, this,
              &MixerEditorWidget::part1234ChangedFromInternal);
      connect(this, &MixerEditorWidget::part1234ChangedFromExternal, strip,
              &MixerPartUnitWidget::setPart1234DataWithoutSend);
    }
  }
  QWidget *stripBox = fixedColumnInto(ui->partWidget, strips);
  // The size hint depends on the strips in the row, so it is taken after the loop. As the minimum
  // size it keeps the strips from being squeezed when the window is narrow.
  stripBox->resize(stripBox->sizeHint());
  stripBox->setMinimumSize(stripBox->sizeHint());
  auto *column = new QVBoxLayout;
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(stripBox);
  // The expanding spacer takes up spare height, so the strips stay at the top.
  column->addItem(new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Expanding));
  ui->partWidget->setLayout(column);

  // The master column stands beside the strips' scroll area.
  auto *masterRow = new QHBoxLayout;
  m_master = new MixerMasterUnitWidget(this);
  addChildEditor(m_master);
  masterRow->addWidget(m_master);
  auto *masterColumnWidget = new QWidget(this);
  auto *masterColumn = new QVBoxLayout(masterColumnWidget);
  masterColumn->setSpacing(0);
  masterColumn->setContentsMargins(0, 0, 0, 0);
  masterColumn->addWidget(fixedColumnInto(masterColumnWidget, masterRow));
  masterColumn->addItem(new QSpacerItem(0, 0, QSizePolicy::Preferred, QSizePolicy::Expanding));
  ui->gridLayout->addWidget(masterColumnWidget, 0, 1);

  ui->scrollArea->refreshContents();
}

QSet<QString> MixerEditorWidget::localKeys() const {
  // Every PATCH key but the part items, which the strips edit.
  static TemplateKeySet set(PS::PATCH, [](const QString &key) {
    // A match means the key is left out: 3|PATCH_PART_VOLUME|0 is dropped, |PATCH_MASTER_VOLUME|0
    // stays. The set is static and shared by all mixer screens.
    static const QRegularExpression partItem(
        QStringLiteral("^[\\d\\:]*\\|PATCH_PART_[A-Z0-9_]+\\|\\d+"));
    return partItem.match(key).hasMatch();
  });
  return set.keys();
}

void MixerEditorWidget::setAllPartSyncButtonState(bool on) {
  // qAsConst keeps the loop from detaching the implicitly shared list.
  for (MixerPartUnitWidget *strip : qAsConst(m_parts))
    strip->setSyncButtonState(on);
}

bool MixerEditorWidget::isPartReturnLevelEnabled(int partIndex) const {
  // Also covers calls made before setupParts, when the list is still empty.
  if (partIndex < 0 || partIndex >= m_parts.size())
    return false;
  return m_parts[partIndex]->isReturnLevelEnabled();
}

} // namespace gui
} // namespace ted
} // namespace kiv
