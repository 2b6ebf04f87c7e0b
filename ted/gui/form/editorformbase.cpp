#include "ted/gui/form/editorformbase.h"
#include "ui_editorformbase.h"

#include "lb/source/gui/detachabletabwidget.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/writefailure.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/form/formresources.h"
#include "ted/gui/framework/editorerrorlog.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/screeninstall.h"
#include "ted/gui/framework/undobuffer.h"

#include <QCloseEvent>
#include <QFile>
#include <QLayout>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::data::ToneEditorSettings;

namespace {

// The count key of each entry of the memory-type box: Preset, Work, Preset2.
int countKind(int memTypeIndex) {
  switch (memTypeIndex) {
  case 1:
    return ToneEditorSettings::WorkNumber;
  case 2:
    return ToneEditorSettings::Preset2Number;
  default:
    return ToneEditorSettings::PresetNumber;
  }
}

int listKind(int memTypeIndex) {
  switch (memTypeIndex) {
  case 1:
    return ToneEditorSettings::WorkList;
  case 2:
    return ToneEditorSettings::Preset2List;
  default:
    return ToneEditorSettings::PresetList;
  }
}

} // namespace


EditorFormBase::EditorFormBase(Category category, QWidget *parent)
    : QWidget(parent), ui(new Ui::EditorFormBase) {
  ensureFormResources();
  psData = new PsDataContainer(category, this);
  ui->setupUi(this);
  ui->psListLockedLabel->hide();
  setupMenus();
  connect(ui->psTreeWidget, SIGNAL(itemSelectionChanged()), this, SLOT(loadSelectedPsFiles()));
  connect(ui->psTreeWidget, &PsListTreeWidget::currentRowMoved, this, &EditorFormBase::followCurrentRow);
  connect(ui->searchLineEdit, SIGNAL(textChanged(QString)), ui->psTreeWidget,
          SLOT(changeItemVisibleByName(QString)));
  connect(ui->memTypeComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(reloadPsList()));
  // Connected first, so it runs before the screen is given the set: it
  // takes the set as its file or buffer brought it (a screen may add values
  // of its own when it shows a set).
  connect(psData, &PsDataContainer::loaded, this, [this] { takeLoadedSet(); });
  connect(psData, SIGNAL(loaded()), this, SLOT(setPsDataToWidget()));
  connect(psData, SIGNAL(changed()), this, SLOT(setPsDataToUnsavedBuffer()));
  connect(UserActions::notifier(), &UserActions::ended, this, &EditorFormBase::writeHeldBufferChanges);
  connect(psData, SIGNAL(valueNotSent(QString, QString)), this,
          SLOT(noteValueNotSent(QString, QString)));
}

EditorFormBase::~EditorFormBase() {
  // A box still being typed into drops its text before the windows go: the
  // focus leaving it as they close must not write into a set that is being
  // taken down (its screen's detached windows hold bound boxes too).
  QList<LookupComboBox *> boxes = findChildren<LookupComboBox *>();
  if (editorWidget)
    for (EditorPartsMixin *part : editorWidget->allParts())
      if (auto *box = dynamic_cast<LookupComboBox *>(part))
        boxes << box;
  for (LookupComboBox *box : qAsConst(boxes))
    box->dropTyping();
  // So does a control held down: hidden as the windows go, it would end its
  // drag into this form.
  EditorWidgetBase::cutControlsLoose(this);
  // The linked containers go before psData, whose list points at them.
  psData->linkedContainers.clear();
  linkedPsData.clear();
  delete ui;
}

EditorFormBase::Category EditorFormBase::category() const { return psData->category; }

void EditorFormBase::setupMenus() {
  auto *bar = new QMenuBar(this);
  layout()->setMenuBar(bar);
  const QKeySequence none;

  QMenu *file = bar->addMenu(QStringLiteral("File"));
  command(file, QStringLiteral("Create New File"), SLOT(createPsFile()),
          QKeySequence(QStringLiteral("Ctrl+N")));
  createAction = file->actions().last();
  command(file, QStringLiteral("Import Existing File"), SLOT(importPsFile()),
          QKeySequence(QStringLiteral("Ctrl+I")));
  importAction = file->actions().last();
  command(file, QStringLiteral("Copy From Existing File"), SLOT(copyFromPsFile()),
          QKeySequence(QStringLiteral("Ctrl+E")));
  file->addSeparator();
  command(file, QStringLiteral("Save Overwrite"), SLOT(saveOverwritePsFile()),
          QKeySequence(QStringLiteral("Ctrl+S")));
  command(file, QStringLiteral("Save As..."), SLOT(saveToOtherPsFile()),
          QKeySequence(QStringLiteral("Shift+Ctrl+S")));

  QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
  undoAction = command(edit, QStringLiteral("Undo"), SLOT(undoCurrentData()),
                       QKeySequence(QStringLiteral("Ctrl+Z")));
  redoAction = command(edit, QStringLiteral("Redo"), SLOT(redoCurrentData()),
                       QKeySequence(QStringLiteral("Ctrl+Y")));
  edit->addSeparator();
  command(edit, QStringLiteral("Reload List Items"), SLOT(reloadListItems()),
          QKeySequence(QStringLiteral("Ctrl+L")));
  edit->addSeparator();
  command(edit, QStringLiteral("Reset Current Data"), SLOT(resetCurrentData()),
          QKeySequence(QStringLiteral("Ctrl+Shift+Alt+R")));
  edit->addSeparator();
  command(edit, QStringLiteral("Send All Parameters"), SLOT(sendAllParameters()),
          QKeySequence(QStringLiteral("Ctrl+Shift+Alt+F1")));
  command(edit, QStringLiteral("Send All Parameters (by Bulk Dump)"), SLOT(sendAllParametersByBulkDump()),
          none);
  edit->addSeparator();
  command(edit, QStringLiteral("Receive All Parameters"), SLOT(receiveAllParameters()),
          QKeySequence(QStringLiteral("Ctrl+Shift+Alt+F2")));
  command(edit, QStringLiteral("Receive All Parameters (by Bulk Dump)"), SLOT(receiveAllParametersByBulkDump()),
          none);
  edit->addSeparator();
  command(edit, QStringLiteral("Output C Source"), SLOT(outputCSource()),
          QKeySequence(QStringLiteral("Ctrl+Shift+Alt+O")));
  command(edit, QStringLiteral("Output ParameterList CSV File"), SLOT(outputCsv()),
          QKeySequence(QStringLiteral("Ctrl+Shift+Alt+L")));
  command(edit, QStringLiteral("Set Editing Ps File Down"), SLOT(setEditingPsFileDown()),
          QKeySequence(QStringLiteral("Ctrl+Shift+Down")));
  command(edit, QStringLiteral("Set Editing Ps File Up"), SLOT(setEditingPsFileUp()),
          QKeySequence(QStringLiteral("Ctrl+Shift+Up")));

  QMenu *view = bar->addMenu(QStringLiteral("&View"));
  command(view, QStringLiteral("Change Parts View Mode"), SLOT(changePartsViewMode()),
          QKeySequence(QStringLiteral("Ctrl+Shift+V")));

  QMenu *etc = bar->addMenu(QStringLiteral("&Etc"));
  command(etc, QStringLiteral("Get All Parameter Bit Placement"), SLOT(getAllParameterBitPlacement()), none);
  command(etc, QStringLiteral("Get All User Data && Save To C Source"), SLOT(getAllUserDataAndSaveToCSource()),
          none);
}

QAction *EditorFormBase::command(QMenu *menu, const QString &text, const char *slot,
                                 const QKeySequence &key) {
  QAction *action = menu->addAction(text);
  action->setShortcut(key);
  // Connected first, so it runs before the command.
  connect(action, &QAction::triggered, this, &EditorFormBase::settleEditing);
  connect(action, SIGNAL(triggered()), this, slot);
  return action;
}

void EditorFormBase::settleEditing() {
  if (!editorWidget)
    return;
  // psData's changes are buffered under the name of the set it holds, not
  // the current row's: a click in the list makes the row current before
  // the set of the former row is left.
  const bool deferring = bufferingDeferred;
  const bool written = deferredBufferWrite;
  bufferingDeferred = true;
  deferredBufferWrite = false;
  editorWidget->settleEditing();
  const bool changed = deferredBufferWrite;
  bufferingDeferred = deferring;
  deferredBufferWrite = written || (deferring && changed);
  if (changed && !deferring)
    setPsDataToUnsavedBuffer(psData->name, psData);
}

void EditorFormBase::setEditorWidget(EditorWidgetBase *screen) {
  connect(screen, SIGNAL(otherEditorRequired(int, QString)), this,
          SIGNAL(otherEditorRequired(int, QString)));
  editorWidget = screen;
  auto *box = new QVBoxLayout(ui->widget);
  box->addWidget(screen);
  screen->psList = &psList;
  // The container stays locked until the form's list is read
  // (unlockPsData).
  installScreen(screen, ScreenInstall{psData});
  // A screen's form may fix a minimum size that its laid-out controls
  // outgrow (units placed by setupParts, wider fonts): the screen never
  // gets less room than its layout needs, so no control is cut off.
  if (QLayout *layout = screen->layout())
    screen->setMinimumSize(screen->minimumSize().expandedTo(layout->totalMinimumSize()));
  screen->resize(screen->minimumSizeHint());
  // The screen's windows (envelopes, wave splits, DSP, monitors) are made
  // with it; a tab's window when the user detaches the tab.
  for (QWidget *w : screen->findChildren<QWidget *>())
    if (w->isWindow() && w->windowType() == Qt::Window)
      serveHistoryKeysIn(w);
  for (auto *tabs : screen->findChildren<kiv::lorb::gui::DetachableTabWidget *>())
    connect(tabs, &kiv::lorb::gui::DetachableTabWidget::tabDetached, this,
            [this](int, QWidget *window) { serveHistoryKeysIn(window); });
}

void EditorFormBase::serveHistoryKeysIn(QWidget *window) {
  static const char *const served = "formHistoryKeys";
  if (!window || window == this || window->property(served).toBool())
    return;
  window->setProperty(served, true);
  // Shortcuts of the window, not the actions themselves: an action added to
  // a window would also show in a context menu made of its actions.
  for (QAction *action : {undoAction, redoAction}) {
    auto *key = new QShortcut(action->shortcut(), window);
    connect(key, &QShortcut::activated, action, &QAction::trigger);
  }
}

void EditorFormBase::initializeForm() {
  setWindowTitle(PS::categoryInfo(category()).name + QStringLiteral(" Editor"));
  ui->memTypeComboBox->setCurrentIndex(0);
  reloadPsList();
}

int EditorFormBase::unlockPsData() { return psData->unlock(); }

void EditorFormBase::warn(const QString &title, const QString &text) {
  kiv::lorb::gui::MessageBoxSpec spec;
  spec.icon = QMessageBox::Warning;
  spec.title = title;
  spec.text = text;
  spec.buttons = {QMessageBox::Ok};
  spec.defaultButton = QMessageBox::Ok;
  kiv::lorb::gui::MessageDialog::presenter()->present(spec);
}

// ---------------------------------------------------------------- the list

QString EditorFormBase::psListPath(int memTypeIndex) const {
  return formSetting(ToneEditorSettings::categoryKey(category(), listKind(memTypeIndex))).toString();
}

QString EditorFormBase::currentPsListPath() const {
  return psListPath(ui->memTypeComboBox->currentIndex());
}

QString EditorFormBase::currentPsName() const {
  const QTreeWidgetItem *item = ui->psTreeWidget->currentItem();
  return item ? item->text(1) : QString();
}

int EditorFormBase::currentRow() const {
  return ui->psTreeWidget->currentIndex().isValid() ? ui->psTreeWidget->currentIndex().row() : -1;
}

bool EditorFormBase::currentRowTakesNewSet() {
  if (currentRow() >= 0)
    return true;
  const int index = ui->memTypeComboBox->currentIndex();
  const QString countKey = ToneEditorSettings::categoryKey(category(), countKind(index));
  const QString why =
      ui->psTreeWidget->topLevelItemCount() > 0
          ? QStringLiteral("No row of the list is selected")
      : formSetting(countKey).toUInt() == 0
          ? QStringLiteral("%1 list of %2 has no rows (%3 is 0)")
                .arg(ui->memTypeComboBox->currentText(), PS::categoryInfo(category()).name, countKey)
          : QStringLiteral("%1 list of %2 has no rows")
                .arg(ui->memTypeComboBox->currentText(), PS::categoryInfo(category()).name);
  warn(QStringLiteral("warning"),
       why + QStringLiteral(": there is no entry for the set, so nothing is written."));
  return false;
}

QStringList EditorFormBase::psNames() const { return psList.names; }

void EditorFormBase::reloadPsList() {
  const int index = ui->memTypeComboBox->currentIndex();
  if (index != listMemTypeIndex && !shownChangeBuffered()) {
    // Another memory type's list would replace the shown set and lose the
    // change its buffer could not take: the switch is refused as a row
    // change is, and the box shows the list's memory type again.
    const QSignalBlocker blocker(ui->memTypeComboBox);
    ui->memTypeComboBox->setCurrentIndex(listMemTypeIndex);
    return;
  }
  const uint count =
      formSetting(ToneEditorSettings::categoryKey(category(), countKind(index))).toUInt();
  reloadPsList(-1, count);
}

void EditorFormBase::reloadPsList(int mtIdx, uint psCount) {
  listMemTypeIndex = ui->memTypeComboBox->currentIndex();
  psList.names.clear();
  ui->psTreeWidget->clear();
  const QString path = mtIdx == -1 ? currentPsListPath() : psListPath(mtIdx);
  try {
    psList.load(path);
  } catch (...) {
    psList.names.clear();
    logEditorError(PS::categoryInfo(category()).name,
                   QStringLiteral("PsList Not Found: ") + path);
  }
  if (uint(psList.names.size()) > psCount)
    warn(QStringLiteral("Warning"), QStringLiteral("%1 PsList is more %2 datas than the number from iniFile.")
                                        .arg(PS::categoryInfo(category()).name)
                                        .arg(uint(psList.names.size()) - psCount));
  ui->psListLockedLabel->setVisible(psList.hasExtraLines);
  createAction->setEnabled(!psList.hasExtraLines);
  importAction->setEnabled(!psList.hasExtraLines);
  if (psCount == 0) {
    ui->psTreeWidget->clear();
    ui->widget->setEnabled(false);
    return;
  }
  // Only a shorter list is filled up; a list that reaches the count keeps
  // its names and gets no placeholder.  Placeholders go no further than the
  // sets the category has, whatever size the settings give.
  const int capacity = kiv::ted::data::PsList::capacity(category());
  if (psCount > uint(capacity))
    logEditorError(PS::categoryInfo(category()).name,
                   QStringLiteral("PsList size %1 is more than the %2 sets of the category: "
                                  "the list is filled up to %2 entries.")
                       .arg(psCount)
                       .arg(capacity));
  psList.padTo(int(qMin<uint>(psCount, uint(capacity))));
  QHash<QString, bool> highlights;
  for (auto it = unsavedBuffer.constBegin(); it != unsavedBuffer.constEnd(); ++it)
    highlights.insert(it.key(), true);
  ui->psTreeWidget->reloadItems(psList.names, highlights);
  ui->psTreeWidget->setCurrentItem(ui->psTreeWidget->topLevelItem(0));
  ui->widget->setEnabled(true);
  if (!QFile::exists(path)) {
    try {
      psList.save(path);
    } catch (...) {
      logEditorError(PS::categoryInfo(category()).name,
                     QStringLiteral("PsList Not Written: ") + path);
    }
  }
}

void EditorFormBase::setEditingPsFileUp() {
  const QModelIndex cur = ui->psTreeWidget->currentIndex();
  ui->psTreeWidget->setCurrentIndex(ui->psTreeWidget->model()->index(cur.row() - 1, cur.column()));
}

void EditorFormBase::setEditingPsFileDown() {
  const QModelIndex cur = ui->psTreeWidget->currentIndex();
  ui->psTreeWidget->setCurrentIndex(ui->psTreeWidget->model()->index(cur.row() + 1, cur.column()));
}

void EditorFormBase::selectPsFile(int row) {
  ui->searchLineEdit->clear();
  ui->psTreeWidget->setCurrentItem(ui->psTreeWidget->topLevelItem(row));
}

void EditorFormBase::selectEachPsFile() {
  for (int row = 0; row < ui->psTreeWidget->topLevelItemCount(); ++row)
    selectPsFile(row);
}

void EditorFormBase::selectPsFileByName(const QString &name) {
  const int row = psList.names.indexOf(name);
  if (row >= 0)
    selectPsFile(row);
}

// ------------------------------------------------------ screen relays, close

// A disabled screen shows no loaded set (a "//NA" row, a set whose file
// is missing): an undo would write the former set's values into whatever
// the container holds and buffer them under the selected row's name.
void EditorFormBase::undoCurrentData() {
  if (editorWidget && editorWidget->isEnabled())
    editorWidget->undoCurrentData();
}

void EditorFormBase::redoCurrentData() {
  if (editorWidget && editorWidget->isEnabled())
    editorWidget->redoCurrentData();
}

void EditorFormBase::changePartsViewMode() {
  partsViewMode = !partsViewMode;
  if (editorWidget)
    editorWidget->setInputBoxEnabled(partsViewMode);
}

void EditorFormBase::closeEvent(QCloseEvent *event) {
  settleEditing();
  // Unsaved sets are offered for saving first; Cancel keeps the window.
  if (!saveUnsavedSetsBeforeClose()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  ToneEditorSettings *settings = ToneEditorSettings::instance();
  if (!settings)
    return;
  if (event->isAccepted() && !isMaximized())
    settings->setValue(ToneEditorSettings::categoryKey(category(), ToneEditorSettings::WindowGeometry),
                       QVariant(geometry()));
  QString why;
  if (!settings->writeFiles(&why))
    kiv::lorb::gui::tellWriteFailure(why);
}

} // namespace gui
} // namespace ted
} // namespace kiv
