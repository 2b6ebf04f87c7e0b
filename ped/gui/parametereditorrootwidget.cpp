/*
 * Builds the part widgets of the editor shell and links them with the host and with each other.
 * The constructor makes the empty part widget; initializeEditors() later fills it through
 * createEditors(), which makes the editor, its container and its page and hands the page over.
 * After that the class mostly distributes: data changes and keyboard area changes go to the part
 * widgets, and the host's notices go to the created widget through signals.
 */
#include "ped/gui/parametereditorrootwidget.h"

#include "ped/gui/parametereditorwidget.h"
#include "ted/data/areaswitch/areaswitchinfo.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/undobuffer.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QMutex>
#include <QVBoxLayout>

namespace kiv {
namespace ped {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::gui::EditorWidgetBase;
using kiv::ted::gui::UndoBuffer;
using kiv::ted::gui::UndoSuspendAllGuard;

namespace {
// A function-local static is constructed on first use, so the factory can be set at any point of
// start-up.
ParameterEditorRootWidget::EditorFactory &factorySlot() {
  static ParameterEditorRootWidget::EditorFactory factory;
  return factory;
}

// Connects signal to the receiver's slot only when the receiver has it.
void relayIfPresent(QObject *sender, const char *signal, QObject *receiver,
                    const char *slotName) {
  // indexOfSlot() finds only the normalized form of a signature, without the code digit that
  // SLOT() puts in front.
  const QByteArray normalized = QMetaObject::normalizedSignature(slotName);
  if (receiver->metaObject()->indexOfSlot(normalized.constData()) < 0)
    return;
  // The "1" is the prefix SLOT() would add; string-based connect() needs it to recognise a slot.
  QObject::connect(sender, signal, receiver, QByteArray("1" + normalized).constData());
}
} // namespace

ParameterEditorRootWidget::ParameterEditorRootWidget(QWidget *parent) : QWidget(parent) {
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("ParameterEditorRootWidget"));
  resize(853, 498);
  m_layout = new QVBoxLayout(this);
  m_layout->setObjectName(QStringLiteral("verticalLayout"));
  m_layout->setSpacing(2);
  m_layout->setContentsMargins(2, 2, 2, 2);
  m_tabTone1 = new ParameterEditorWidget(this);
  m_tabTone1->setObjectName(QStringLiteral("tabTone1"));
  m_layout->addWidget(m_tabTone1);
  setWindowTitle(QCoreApplication::translate("ParameterEditorRootWidget", "Form"));
  QMetaObject::connectSlotsByName(this);

  m_editorWidgets.append(m_tabTone1);
  m_partWidgets.append(m_tabTone1);
  // The root pointer must be set before createEditors() runs: setupEditor() takes the tab rules
  // and connects the change broadcast only when it has a root.
  for (ParameterEditorWidget *w : m_editorWidgets) {
    connect(w, &ParameterEditorWidget::keyboardCurrentAreaChanged, this,
            &ParameterEditorRootWidget::propagateKeyboardCurrentAreaChanging);
    w->root = this;
  }
}

ParameterEditorRootWidget::~ParameterEditorRootWidget() = default;

void ParameterEditorRootWidget::setEditorFactory(EditorFactory factory) {
  factorySlot() = std::move(factory);
}

ParameterEditorRootWidget::EditorFactory ParameterEditorRootWidget::editorFactory() {
  return factorySlot();
}

QString ParameterEditorRootWidget::tabStyleSheet() {
  return QString::fromLatin1("QTabWidget::pane {\n"
                             "\tborder: 1px solid #0099cc;\n"
                             "\tfont: bold;\n"
                             "\tpadding: 2px;\n"
                             "\tborder-top-left-radius: 3px;\n"
                             "\tborder-top-right-radius: 3px;\n"
                             "\tborder-color: rgb(150, 150, 150);\n"
                             "}\n"
                             "QTabWidget::tab-bar {\n"
                             "\tleft: 15px;\n"
                             "}");
}

void ParameterEditorRootWidget::initializeEditors() {
  // Paired with resumeAll() at the end; an early return in between would leave undo suspended
  // everywhere.
  UndoBuffer::suspendAll();
  emit signalInitializeProgress(0.0);
  emit signalInitializeProgress(0.1);
  emit signalInitializeProgress(0.3);
  for (int i = 0; i < m_partWidgets.size(); ++i) {
    // Part 0 reports 0.3 again. At this step a fifth part would report 0.9, the value that follows
    // the loop.
    emit signalInitializeProgress(0.3 + 0.15 * i);
    createEditors(m_partWidgets.at(i), i);
  }
  emit signalInitializeProgress(0.9);
  emit signalInitializeProgress(1.0);
  // Set only after all editors exist. Until then sendEditFlag() writes nothing, so values set
  // while the editors are built do not mark the keyboard's data as edited.
  m_initialized = true;
  UndoBuffer::resumeAll();
}

void ParameterEditorRootWidget::createEditors(ParameterEditorWidget *widget, int index) {
  // The page is made in the stack that will show it, and the editor in the
  // page: every style sheet above the editor is then in place before its
  // form is built, and no subtree is polished again when a layout or the
  // stack takes it over.
  QList<ParameterEditorPage *> pages;
  QList<int> categories;
  auto *page = new ParameterEditorPage(widget->pageStack());
  const EditorFactory factory = factorySlot();
  // By default the page of the start page is the user tone editor.
  QWidget *made = factory ? factory() : new kiv::ted::gui::ToneEditorWidgetForPublish(page);
  auto *editor = qobject_cast<EditorWidgetBase *>(made);
  PS::Category category = PS::TONE; // the start page edits a tone
  if (editor) {
    // setupEditor() comes first because it gives the editor its container, which is read further
    // down.
    widget->setupEditor(editor, index);
    editor->adaptToParameterEditor();
    category = editor->psCategory();
  } else if (made) {
    // A widget that is no editor does not pass through setupEditor(), so it gets the tab rules
    // directly.
    made->setStyleSheet(tabStyleSheet());
  }
  auto *layout = new QHBoxLayout;
  if (made)
    layout->addWidget(made);
  layout->setContentsMargins(0, 0, 0, 0);
  page->setLayout(layout);
  // The keyboard's current area of this part is the part's tone number.
  auto *info = new kiv::lorb::data::ToneAreaSwitchInfo(page);
  info->category = category;
  info->part = index;
  // The page needs its category before installPages(): adding the first page to the stack makes it
  // current, and onChangePage() then copies the category. The info object belongs to the page and
  // is deleted with it.
  page->setAreaSwitchInfo(category, info);
  if (editor) {
    page->editors.append(editor);
    if (kiv::ted::data::PsDataContainer *c = editor->psDataContainer())
      c->dataNumber = index;
    // The editor's shared widget is remembered in the page and hidden; it may be null.
    page->dataNameEdit = editor->sharedMemberWidget();
    if (page->dataNameEdit)
      page->dataNameEdit->hide();
  }
  pages.append(page);
  categories.append(category);

  widget->index = index;
  widget->installPages(pages, categories);

  if (made) {
    // The host's notices arrive at the root's slots, which emit these signals. The slots are
    // looked up at run time, so a factory widget without them is simply not connected.
    relayIfPresent(this, SIGNAL(appInitializeFinished()), made, "onAppInitializeFinished()");
    relayIfPresent(this, SIGNAL(midiDeviceConnectionSucceeded()), made,
                   "onSuccessMidiDeviceConnection()");
    relayIfPresent(this, SIGNAL(midiDeviceConnectionFailed()), made,
                   "onFailMidiDeviceConnection()");
  }
}

void ParameterEditorRootWidget::propagateKeyboardCurrentAreaChanging(PS::Category category,
                                                                     PS::MemType, int) {
  // Only a change of the patch area concerns the parts, and it makes every one of them reload;
  // changes of other categories end here.
  if (category != PS::PATCH)
    return;
  for (ParameterEditorWidget *w : m_partWidgets)
    w->reloadKeyboardToPc();
}

void ParameterEditorRootWidget::setDetachedWindowVisibles(bool b) {
  m_tabTone1->setDetachedWindowVisibles(b);
}

void ParameterEditorRootWidget::broadcastPsDataChanged(kiv::ted::data::PsDataContainer *container,
                                                       QString key) {
  // The guard lives until the function returns, so it covers the handling in all widgets.
  UndoSuspendAllGuard suspension;
  for (ParameterEditorWidget *w : m_editorWidgets)
    w->handlePsDataChanged(container, key);
}

// These slots only re-emit; relayIfPresent() has connected the signals to the created widget where
// it has a matching slot.
void ParameterEditorRootWidget::onAppInitializeFinished() { emit appInitializeFinished(); }
void ParameterEditorRootWidget::onSuccessMidiDeviceConnection() {
  emit midiDeviceConnectionSucceeded();
}
void ParameterEditorRootWidget::onFailMidiDeviceConnection() { emit midiDeviceConnectionFailed(); }

} // namespace gui
} // namespace ped
} // namespace kiv
