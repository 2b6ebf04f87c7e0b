/*
 * Joins the MIDI list, the phrase list and the settings panel into one page. The lists reload each
 * other through their reloaded signals, so the page's reload asks only the MIDI list and the
 * panel. While a drag from the phrase list lasts, the MIDI list is disabled. The height of the
 * settings row follows its horizontal scroll bar.
 */
#include "lb/source/gui/phrase/phraseconverterwidget.h"

#include "lb/source/gui/phrase/phraseconvertersettingpanel.h"
#include "lb/source/gui/phrase/phrasefileviews.h"
#include "lb/source/gui/phrase/phraseguiresources.h"
#include "lb/source/gui/smallcontrols.h"
#include "ui_phraseconverterwidget.h"

#include <QScrollArea>
#include <QScrollBar>

namespace kiv {
namespace lorb {
namespace gui {

// The comma operator runs ensurePhraseGuiResources before the Ui object is created, and so before
// setupUi builds the form.
PhraseConverterWidget::PhraseConverterWidget(QWidget *parent)
    : QWidget(parent), ui((ensurePhraseGuiResources(), new Ui::PhraseConverterWidget)) {
  ui->setupUi(this);
  ui->reload->setStyleSheet(toolButtonStyleSheet());
  connect(ui->reload, &QToolButton::clicked, this, &PhraseConverterWidget::reload);
  connect(ui->pcPhraseTreeView, &PhraseFileTreeView::notifyError, this,
          &PhraseConverterWidget::notifyError);
  // These two connections form a circle that ends by itself: the MIDI list reloads the phrase
  // list, whose signal comes back while the MIDI list is still reloading and is ignored.
  connect(ui->pcMidiTreeView, &MidiFileTreeView::reloaded, ui->pcPhraseTreeView,
          qOverload<>(&PhraseFileTreeView::reload));
  connect(ui->pcPhraseTreeView, &PhraseFileTreeView::reloaded, ui->pcMidiTreeView,
          qOverload<>(&MidiFileTreeView::reload));
  connect(ui->pcPhraseTreeView, &PhraseFileTreeView::dragStarted, this,
          &PhraseConverterWidget::disableMidiTreeView);
  connect(ui->pcPhraseTreeView, &PhraseFileTreeView::dragEnded, this,
          &PhraseConverterWidget::enableMidiTreeView);
  // A page narrower than the settings panel (the main window at its first
  // size) scrolls the settings row sideways; squeezed instead, the panel
  // would lay its buttons over its event lists and cut the event names.
  connect(ui->settingsScrollArea->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
          &PhraseConverterWidget::fitSettingsRowHeight);
  fitSettingsRowHeight();
}

void PhraseConverterWidget::fitSettingsRowHeight() {
  const QScrollBar *bar = ui->settingsScrollArea->horizontalScrollBar();
  // A range wider than a point means the row scrolls. A 200-pixel panel with a 1-pixel frame and a
  // 15-pixel bar gets 217 pixels then, and 202 otherwise.
  const int scrollBar = bar->maximum() > bar->minimum() ? bar->sizeHint().height() : 0;
  ui->settingsScrollArea->setFixedHeight(ui->settings->minimumSizeHint().height() + scrollBar +
                                         2 * ui->settingsScrollArea->frameWidth());
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
PhraseConverterWidget::~PhraseConverterWidget() = default;

MidiFileTreeView *PhraseConverterWidget::midiView() const { return ui->pcMidiTreeView; }
PhraseFileTreeView *PhraseConverterWidget::phraseView() const { return ui->pcPhraseTreeView; }
PhraseConverterSettingPanel *PhraseConverterWidget::settingPanel() const { return ui->setting; }

void PhraseConverterWidget::reload() {
  ui->pcMidiTreeView->reload();
  ui->setting->reload();
  emit reloaded();
}

void PhraseConverterWidget::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (m_shownOnce)
    return;
  m_shownOnce = true;
  reload();
}

void PhraseConverterWidget::enableSettingPanel() { ui->settings->setEnabled(true); }
void PhraseConverterWidget::disableSettingPanel() { ui->settings->setEnabled(false); }
void PhraseConverterWidget::enableMidiTreeView() { ui->pcMidiTreeView->setEnabled(true); }
void PhraseConverterWidget::disableMidiTreeView() { ui->pcMidiTreeView->setEnabled(false); }

} // namespace gui
} // namespace lorb
} // namespace kiv
