/*
 * Ties a drive selector, a list of wave files, a list of the card's audio and a capacity bar
 * together, almost wholly through the signal connections made in the constructor. A chosen drive
 * refreshes both lists directly. A refresh asked for by either list or by the owner instead goes
 * through a click of the reload button, which also selects the last drive again. The remaining
 * methods pass on the communicator, hand out the two lists and store the chosen card folder, which
 * the constructor selects at the next start.
 */
#include "lb/source/gui/transfer/cardaudiowidget.h"

#include "lb/source/etc/settings.h"
#include "lb/source/gui/fusionstyle.h"
#include "lb/source/gui/transfer/cardaudiotreeview.h"
#include "lb/source/gui/transfer/cardguiresources.h"
#include "lb/source/gui/transfer/wavefiletreeview.h"
#include "lb/source/gui/writefailure.h"
#include "ui_cardaudiowidget.h"

namespace kiv {
namespace lorb {
namespace gui {

// The comma operator registers the pictures before the Ui object is made, so they are there when
// setupUi() builds the widgets that show them.
CardAudioWidget::CardAudioWidget(QWidget *parent)
    : QWidget(parent), ui((ensureCardGuiResources(), new Ui::CardAudioWidget)) {
  ui->setupUi(this);
  SdDirSelectToolButton *drives = ui->sdDirSelectButton;
  WaveFileTreeView *waves = ui->pcWaveFileTreeView;
  CardAudioPlayOnlyTreeView *card = ui->cardAudioPlayOnlyTreeView;
  QToolButton *reloadButton = ui->audioReloadButton;
  QProgressBar *bar = ui->sdProgressBar;

  // A chosen drive lists both sides: the data folder's WAV files and the card.
  connect(drives, qOverload<const QString &>(&SdDirSelectToolButton::selected), waves,
          qOverload<>(&WaveFileTreeView::reload));
  connect(drives, qOverload<const QDir &>(&SdDirSelectToolButton::selected), card,
          qOverload<const QDir &>(&CardAudioTreeView::reload));
  connect(reloadButton, &QToolButton::clicked, waves, qOverload<>(&WaveFileTreeView::reload));
  connect(reloadButton, &QToolButton::clicked, card, qOverload<>(&CardAudioTreeView::reload));
  connect(card, &CardAudioTreeView::cardLoadFailed, bar, &QWidget::hide);
  connect(card, &CardAudioTreeView::cardLoadSucceeded, bar, &QWidget::show);
  connect(reloadButton, &QToolButton::clicked, drives, &SdDirSelectToolButton::selectLastSelectedItem);
  connect(drives, qOverload<const QString &>(&SdDirSelectToolButton::selected), drives,
          &SdDirSelectToolButton::setButtonText);
  connect(waves, &AbstractWaveFileTreeView::notifyError, this, &CardAudioWidget::notifyError);
  // After every transfer and deletion both lists and the bar are read again.
  connect(card, &BaseTreeView::allReloadRequired, reloadButton, &QToolButton::click);
  connect(waves, &BaseTreeView::allReloadRequired, reloadButton, &QToolButton::click);
  connect(card, &CardAudioTreeView::requireAudioSizeReset, bar, &QProgressBar::reset);
  // Queued, so the figures reach the bar after the slot that emitted them has returned. A reset
  // emitted directly in the same run therefore cannot wipe them, whichever is emitted first.
  connect(card, &CardAudioTreeView::notifyAudioSizeCurrent, bar, &QProgressBar::setValue,
          Qt::QueuedConnection);
  connect(card, &CardAudioTreeView::notifyAudioSizeTotal, bar, &QProgressBar::setMaximum,
          Qt::QueuedConnection);

  // The menu has to be filled before an entry can be picked by path, and both steps follow the
  // connections above so that the start-up selection reaches the lists.
  drives->setSdDirToMenu();
  drives->selectSpecifiedPathItem(etc::Settings::instance()->sdCardDirectory);
  // Made after the start-up selection, which must not write the settings.
  connect(drives, qOverload<const QDir &>(&SdDirSelectToolButton::selected), this,
          &CardAudioWidget::sdCardDirectoryChanged);
  if (QStyle *fusion = sharedFusionStyle())
    bar->setStyle(fusion);
  // Room for the largest figures a card gives, whatever the drive's name
  // makes of the selector beside it.
  bar->setMinimumWidth(bar->fontMetrics().horizontalAdvance(QStringLiteral("000000MB / 000000MB")) +
                       2 * bar->fontMetrics().averageCharWidth());
}

// Frees only the generated struct of pointers; the widgets themselves are children of the page and
// go with QWidget.
CardAudioWidget::~CardAudioWidget() { delete ui; }

// The wave list takes the pointer through a setter, the card list through a public field.
void CardAudioWidget::setCommunicator(comm::KeyboardCommunicator *communicator) {
  ui->pcWaveFileTreeView->setCommunicator(communicator);
  ui->cardAudioPlayOnlyTreeView->communicator = communicator;
}

WaveFileTreeView *CardAudioWidget::waveFileView() const { return ui->pcWaveFileTreeView; }

CardAudioPlayOnlyTreeView *CardAudioWidget::cardView() const {
  return ui->cardAudioPlayOnlyTreeView;
}

// A click on a disabled button does nothing, so this has an effect only while the button is
// enabled.
void CardAudioWidget::reload() { ui->audioReloadButton->click(); }

void CardAudioWidget::sdCardDirectoryChanged(const QDir &dir) {
  etc::Settings *settings = etc::Settings::instance();
  settings->sdCardDirectory = dir.absolutePath();
  saveSettingsTelling(settings);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
