/*
 * Runs one part of the editor shell: a stack of pages, each with its editors. setupEditor() gives
 * an editor its container, and installPages() puts the pages in the stack and connects the
 * editors' signals. Later changes come back from the root through handlePsDataChanged(). Undo and
 * redo work across all editors of the current page, and the first change marks the part as edited
 * both here and on the keyboard. currentCategory follows the visible page and decides which page
 * is notified and which keyboard flag is used.
 */
#include "ped/gui/parametereditorwidget.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"
#include "ped/gui/parametereditorrootwidget.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/data/areaswitch/areaswitchinfo.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/screeninstall.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kiv {
namespace ped {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::data::KeyboardInfo;
using kiv::ted::gui::EditorWidgetBase;
using kiv::ted::gui::installScreen;
using kiv::ted::gui::ScreenInstall;

namespace {
// Shared by all part widgets, so one suppression silences the flag writes of every part. It counts
// instead of switching, which lets suppressions nest.
int g_editFlagSuppressCount = 0;
constexpr int ToneEditFlagId = 203;  // SYSTEM_UIM_TONE_EDIT_FLAG, one element per part
constexpr int PatchEditFlagId = 205; // SYSTEM_UIM_PATCH_EDIT_FLAG
constexpr int PartToneNumId = 228;   // PATCH_PART_TONE_NUM
constexpr int MaxEditFlagPart = 3;
} // namespace

// ------------------------------------------------------------------- page

ParameterEditorPage::ParameterEditorPage(QWidget *parent) : QWidget(parent) {}

// Must run before the page enters the stack, because the stack's page change reads `category`.
// Without a keyboard model or a matching data category the preset names become an empty list.
void ParameterEditorPage::setAreaSwitchInfo(PS::Category c, QObject *info) {
  const KeyboardInfo *model = KeyboardInfo::currentOrDefault();
  const kiv::lorb::data::DataCategory *dataCategory =
      kiv::lorb::data::DataCategory::categoryFromPsCategory(c);
  presetNames = (model && dataCategory) ? model->presetNames(dataCategory) : QStringList();
  category = c;
  areaSwitchInfo = info;
}

// Null when no info has been set or when the object is of another type, so callers have to check.
kiv::lorb::data::AreaSwitchInfo *ParameterEditorPage::switchInfo() const {
  return qobject_cast<kiv::lorb::data::AreaSwitchInfo *>(areaSwitchInfo);
}

// ----------------------------------------------------------------- widget

ParameterEditorWidget::ParameterEditorWidget(QWidget *parent) : QWidget(parent) {
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("ParameterEditorWidget"));
  resize(596, 197);
  m_layout = new QVBoxLayout(this);
  m_layout->setObjectName(QStringLiteral("verticalLayout"));
  m_pages = new QStackedWidget(this);
  m_pages->setObjectName(QStringLiteral("pages"));
  m_pages->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_layout->addWidget(m_pages);
  setWindowTitle(QCoreApplication::translate("ParameterEditorWidget", "Form"));
  // No child is named after the undo, redo, reset and receive slots: they are
  // called, never connected by name.
  connect(m_pages, &QStackedWidget::currentChanged, this, &ParameterEditorWidget::onChangePage);
}

ParameterEditorWidget::~ParameterEditorWidget() = default;

// Call it after `root` is set; otherwise the editor gets no tab rules and its changes are not
// broadcast. The editor is the container's parent, so both are deleted together.
void ParameterEditorWidget::setupEditor(EditorWidgetBase *editor, int dataNumber) {
  if (!editor)
    return;
  // A new container starts locked: what the controls report while they
  // are built is dropped.
  auto *container = new PsDataContainer(editor->psCategory(), editor);
  container->dataNumber = dataNumber;
  ScreenInstall install{container};
  // The root's tab rules and the model's group frames: the two select
  // different widgets, so one sheet on the editor shows what a sheet on
  // each would.
  install.styleSheet =
      root ? ParameterEditorRootWidget::tabStyleSheet() + QLatin1Char('\n') : QString();
  // Appended to the tab rules, not assigned, so both sets of rules survive.
  if (const KeyboardInfo *model = KeyboardInfo::currentOrDefault())
    install.styleSheet += model->styleSheet(QStringLiteral("QGroupBox"));
  install.takeLocalKeys = true;
  install.unlock = true;
  installScreen(editor, install);
  // Drops window flags the editor may have set for itself, so that it sits inside the page as a
  // plain child.
  editor->setWindowFlags(Qt::Widget);
  // Connected after installScreen(), so that changes during the installation are not broadcast.
  // This is the overload with container and key; installPages() connects the one without
  // arguments.
  if (root)
    connect(container,
            qOverload<kiv::ted::data::PsDataContainer *, QString>(&PsDataContainer::changed),
            root.data(), &ParameterEditorRootWidget::broadcastPsDataChanged);
}

void ParameterEditorWidget::installPages(const QList<ParameterEditorPage *> &pages,
                                         const QList<int> &categories) {
  for (ParameterEditorPage *page : pages) {
    // The first page added becomes current at once, which already runs onChangePage() and sets
    // currentCategory.
    m_pages->addWidget(page);
    for (EditorWidgetBase *editor : page->editors) {
      // A widget without a layout hints (-1, -1); expandedTo() raises that to (0, 0), since a
      // negative minimum size is not valid.
      const QSize hint = editor->minimumSizeHint().expandedTo(QSize(0, 0));
      editor->setMinimumSize(hint);
      editor->resize(hint);
      connect(editor, &EditorWidgetBase::communicationErrorOccured, this,
              &ParameterEditorWidget::showCommunicationError);
      connect(editor, &EditorWidgetBase::bulkDumpDisalbedErrorOccured, this,
              &ParameterEditorWidget::showBulkDumpDisabledError);
      connect(editor, &EditorWidgetBase::undoBufferAppended, this,
              &ParameterEditorWidget::onUndoBufferItemAppended);
      connect(editor, &EditorWidgetBase::undoBufferChanged, this,
              &ParameterEditorWidget::setUndoRedoButtonEnabled);
      // This connection comes last of all, so values set while the editor was built do not count
      // as edits.
      if (PsDataContainer *c = editor->psDataContainer())
        connect(c, qOverload<>(&PsDataContainer::changed), this,
                &ParameterEditorWidget::setParameterEditedFlag);
      connect(this, &ParameterEditorWidget::resetWidgetTabPosition, editor,
              &EditorWidgetBase::resetWidgetTabPosition);
    }
  }
  // Only positions present in both lists are entered, and a repeated category replaces the earlier
  // page. The key has to equal page->category, because handlePsDataChanged() looks pages up by the
  // category of the visible page.
  for (int i = 0; i < pages.size() && i < categories.size(); ++i)
    m_pageOfCategory.insert(categories.at(i), pages.at(i));
  setUndoRedoButtonEnabled();
}

void ParameterEditorWidget::addPage(ParameterEditorPage *page) {
  // The page's category must already be set; it becomes the lookup key.
  if (page)
    installPages({page}, {page->category});
}

ParameterEditorPage *ParameterEditorWidget::currentPage() const {
  // Null while the stack is empty, so every caller tests it.
  return qobject_cast<ParameterEditorPage *>(m_pages->currentWidget());
}

ParameterEditorPage *ParameterEditorWidget::pageOfCategory(int category) const {
  return m_pageOfCategory.value(category, nullptr);
}

QStackedWidget *ParameterEditorWidget::pageStack() const { return m_pages; }

void ParameterEditorWidget::onChangePage(int position) {
  // A position without a page (the stack emptied) leaves no category.
  auto *page = qobject_cast<ParameterEditorPage *>(m_pages->widget(position));
  currentCategory = page ? page->category : PS::NO_CATEGORY;
}

void ParameterEditorWidget::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  static const QColor background(247, 247, 247);
  QPainter painter(this);
  painter.fillRect(rect(), background);
}

// ------------------------------------------------------ container changes

void ParameterEditorWidget::handlePsDataChanged(PsDataContainer *container, const QString &key) {
  // Only editors on the page of the current category are told, and of these only the ones that
  // accept the key.
  if (ParameterEditorPage *page = pageOfCategory(currentCategory)) {
    // Loops over a copy of the list, so a notified editor may cause page->editors to change
    // without disturbing the loop.
    const QList<EditorWidgetBase *> editors = page->editors;
    for (EditorWidgetBase *editor : editors)
      if (editor && editor->canNotify(key))
        editor->notifyPsDataChanged(container, key);
  }
  // From here on only patch changes matter. writingArea blocks the reload, but the editors above
  // have been notified by then.
  if (writingArea || !container || container->category != PS::PATCH)
    return;
  // A property that was never set reads as false, so a root without it lets the reload go ahead.
  if (root && root->property("LOADFROMFILE").toBool())
    return;
  int id = 0;
  kiv::lorb::sysex::BlockNumber blocks;
  uint element = 0;
  container->parseKey(key, &id, &blocks, &element);
  // Reloads only when the patch gives this very part another tone. The first block number is the
  // part: with index 0, a key whose first block is 2 is ignored.
  if (id == PartToneNumId && kiv::lorb::data::isToneCategory(currentCategory) &&
      !blocks.isEmpty() && blocks.first() == index)
    reloadKeyboardToPc();
}

void ParameterEditorWidget::setDetachedWindowVisibles(bool visible) {
  if (ParameterEditorPage *page = currentPage())
    for (EditorWidgetBase *editor : page->editors)
      editor->setDetachedWindowVisibles(visible);
}

// ------------------------------------------------------------------- undo

void ParameterEditorWidget::onUndoBufferItemAppended() {
  // A new step in one editor makes the later steps of all editors on the page obsolete, because
  // undo and redo treat them as one history ordered by time.
  if (ParameterEditorPage *page = currentPage())
    for (EditorWidgetBase *editor : page->editors)
      editor->removeUndoBufferItemsAfterCurrent();
}

void ParameterEditorWidget::on_undo_clicked() {
  // Keeps a second click from starting another step while one is running. The flag is cleared only
  // at the end, so a new early return in between would block undo and redo for good.
  if (undoRedoBusy)
    return;
  undoRedoBusy = true;
  ParameterEditorPage *page = currentPage();
  if (page && !page->editors.isEmpty()) {
    EditorWidgetBase *best = nullptr;
    QDateTime bestTime;
    for (EditorWidgetBase *editor : page->editors) {
      const QDateTime t = editor->currentUndoItemTime();
      // Picks the newest step of the page: with steps at 10:00 and 10:05 in two editors, the one
      // at 10:05 is undone first. Editors with nothing to undo give an invalid time and are passed
      // over; on equal times the first editor in the list wins.
      if (t.isValid() && (!bestTime.isValid() || t > bestTime)) {
        best = editor;
        bestTime = t;
      }
    }
    if (best)
      best->undoCurrentData();
    setUndoRedoButtonEnabled();
  }
  undoRedoBusy = false;
}

void ParameterEditorWidget::on_redo_clicked() {
  if (undoRedoBusy)
    return;
  undoRedoBusy = true;
  ParameterEditorPage *page = currentPage();
  if (page && !page->editors.isEmpty()) {
    EditorWidgetBase *best = nullptr;
    QDateTime bestTime;
    for (EditorWidgetBase *editor : page->editors) {
      const QDateTime t = editor->nextUndoItemTime();
      // The mirror image of undo: the oldest undone step comes back first, so 10:00 is redone
      // before 10:05 and the original order is restored.
      if (t.isValid() && (!bestTime.isValid() || t < bestTime)) {
        best = editor;
        bestTime = t;
      }
    }
    if (best)
      best->redoCurrentData();
    setUndoRedoButtonEnabled();
  }
  undoRedoBusy = false;
}

void ParameterEditorWidget::setUndoRedoButtonEnabled() {}

void ParameterEditorWidget::clearUndoBuffers() {
  // Clears only the editors of the visible page; the histories of other pages stay.
  if (ParameterEditorPage *page = currentPage())
    for (EditorWidgetBase *editor : page->editors)
      editor->clearUndoBuffer();
  setUndoRedoButtonEnabled();
}

// ------------------------------------------------------------- edit flags

void ParameterEditorWidget::setParameterEditedFlag() { setEdited(true); }
// Passing true clears the flag on the keyboard as well as the local one.
void ParameterEditorWidget::unsetParameterEditedFlag() { clearEdited(true); }

void ParameterEditorWidget::setEdited(bool send) {
  // The keyboard is told even when the local flag stays unset, as it does for a negative area or
  // the SPECIAL memory type.
  if (send)
    sendEditFlag(index, true);
  if (currentArea >= 0 && currentMemType != PS::SPECIAL)
    edited = true;
}

void ParameterEditorWidget::clearEdited(bool send) {
  if (send)
    sendEditFlag(index, false);
  edited = false;
}

bool ParameterEditorWidget::isEditFlagSuppressed() { return g_editFlagSuppressCount > 0; }
void ParameterEditorWidget::suppressEditFlag() { ++g_editFlagSuppressCount; }

void ParameterEditorWidget::releaseEditFlag() {
  // A release without a matching suppression is ignored, so the count never falls below zero.
  // After two suppressions, one release still leaves the flag writes off.
  if (g_editFlagSuppressCount > 0)
    --g_editFlagSuppressCount;
}

void ParameterEditorWidget::sendEditFlag(int part, bool on) {
  // Uses `current` and not currentOrDefault(): without an actual model nothing is written. The
  // root test holds writes back until initializeEditors() has finished.
  const KeyboardInfo *model = KeyboardInfo::current;
  if (isEditFlagSuppressed() || !model || !model->hasEditFlags() || !root ||
      !root->isInitialized())
    return;
  kiv::ted::data::PsKeyboardLink *link = kiv::ted::data::keyboardLink();
  if (kiv::lorb::data::isToneCategory(currentCategory)) {
    // Tone flags exist for parts 0 to 3 and use the part as the element number; the patch has a
    // single flag, so `part` plays no role there.
    if (part >= 0 && part <= MaxEditFlagPart)
      link->writeParameters(PS::SYSTEM, ToneEditFlagId, on ? 1 : 0, quint16(part), 0,
                            kiv::lorb::sysex::BlockNumber(), PS::WORK);
  } else if (currentCategory == PS::PATCH) {
    link->writeParameters(PS::SYSTEM, PatchEditFlagId, on ? 1 : 0, 0, 0,
                          kiv::lorb::sysex::BlockNumber(), PS::WORK);
  }
}

// Returns 1 only when the read itself fails. It also returns 0 when the model, part or category
// has no flag, and `*on` is then left as it was, so the caller should give it a value beforehand.
int ParameterEditorWidget::readEditFlag(int part, bool *on) {
  const KeyboardInfo *model = KeyboardInfo::current;
  if (!model || !model->hasEditFlags())
    return 0;
  int id = 0;
  int element = 0;
  if (kiv::lorb::data::isToneCategory(currentCategory)) {
    if (part < 0 || part > MaxEditFlagPart)
      return 0;
    id = ToneEditFlagId;
    element = part;
  } else if (currentCategory == PS::PATCH) {
    id = PatchEditFlagId;
  } else {
    return 0;
  }
  bool ok = false;
  const int value = kiv::ted::data::keyboardLink()->readParameter(
      PS::SYSTEM, quint16(id), quint16(element), 0, kiv::lorb::sysex::BlockNumber(), PS::WORK,
      &ok);
  if (!ok)
    return 1;
  // Any value other than zero counts as edited; `on` may be null if only the success of the read
  // matters.
  if (on)
    *on = value != 0;
  return 0;
}

// --------------------------------------------------------------- messages

void ParameterEditorWidget::showCommunicationError() {
  // installPages() connects every editor's communication error here, so one slot serves all pages
  // of the part.
  kiv::lorb::gui::MessageDialog::request(1);
}

void ParameterEditorWidget::showBulkDumpDisabledError() {
  kiv::lorb::gui::MessageDialog::request(11);
}

} // namespace gui
} // namespace ped
} // namespace kiv
