#pragma once
// The base of every editor screen and of every unit inside a screen.  An
// editor edits one parameter set (a PsDataContainer).  Its bound controls
// ("parts", EditorPartsMixin) are registered with registerParts; the editor
// moves a user's change into the container, records it as one undo item in
// the root editor's history and lets the tree's synchroniser copy it to
// linked parts.  Editors form trees (addChildEditor); the root keeps the
// undo histories and the copy buffer for the whole tree.
//
// Binding a control (in a screen's setupParts, container assigned):
//   registerParts(ui->cutoff, TONE_CUTOFF_ID, BlockNumber{layer}, 0);
// Reload with reload(); re-point a control to another block or element with
// rebindParts(), which reloads under the container's lock.  A screen whose
// controls are a table of rows binds them with bindRows (bindingrows.h).

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "ted/gui/framework/undobuffer.h"

#include <QAction>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace kiv {
namespace ted {
namespace data {
class ChangeJournal;
class PsDataContainer;
class PsList;
} // namespace data
namespace gui {

class EditorPartsMixin;
class PartsSynchronizer;
class PartsSyncButton;
struct ValueConversion;

// A QAction that also names the part it acts on (the "Default" action).
class ActionWithEditorParts : public QAction {
  Q_OBJECT
public:
  ActionWithEditorParts(EditorPartsMixin *part, QObject *parent);
  EditorPartsMixin *part() const;

private:
  EditorPartsMixin *m_part;
  QPointer<QWidget> m_widget;
};

class EditorWidgetBase : public QWidget {
  Q_OBJECT
public:
  using BlockNumber = kiv::lorb::sysex::BlockNumber;
  using Category = kiv::lorb::sysex::PS::Category;
  using PsDataContainer = kiv::ted::data::PsDataContainer;
  using KeyValueList = QList<QPair<QString, QString>>;

  explicit EditorWidgetBase(QWidget *parent = nullptr);
  ~EditorWidgetBase() override;

  // ---- virtual operations screens override
  virtual QList<EditorPartsMixin *> parts() const;
  virtual void refreshDisplay();
  // The value of one envelope step of an editor that owns envelope graph
  // units: the level when `level` is true, else the time; kind 0 pitch,
  // 1 filter, 2 amp.  0 in the base.
  virtual int envelopeStepValue(int step, int kind, bool level) const;
  // The editor buttons' style sheet for a selector: a gradient rule and a
  // hover rule (the same for every screen; editorButtonStyleSheet).
  virtual QString buttonStyleSheet(const QString &selector) const;
  static QString editorButtonStyleSheet(const QString &selector);
  virtual void setPartToDefault(EditorPartsMixin *part);
  // The value text "Default" stores for the part: the set's default for
  // its key.  A unit whose item's default follows another value of the set
  // (a DSP parameter entry's, the algorithm) answers its own.
  virtual QString partDefaultValue(EditorPartsMixin *part);
  // Writes, unsent, the marks the screen keeps in a set the user changed
  // (the tone's "changed" mark, a zone's saved marks) into `set`: the set
  // shown, or another selected set a paste reached.  It runs at the end of
  // every step that changed the set, inside the step, so the marks come
  // with the user's change and go with its undo; showing a set writes
  // nothing into it.  Nothing here.
  virtual void writeChangedMarks(kiv::ted::data::PsDataContainer *set);
  virtual void setupParts();
  // The full reload.  Both names are overridable and both run: every
  // caller (setPsDataContainer, addChildEditor, undo, paste, a parent's
  // reload) calls reload(), whose base runs reloadFromPsData(), whose base
  // reloads every part (reloadWidget) under the container's lock and then
  // runs reload() of every child editor.  Nothing happens while reloading
  // is suspended.
  virtual void reload();
  virtual void reloadFromPsData();
  virtual void assignPsDataContainer(PsDataContainer *container);
  virtual void setPsDataContainer(PsDataContainer *container);
  virtual void setInputBoxEnabled(bool enabled);
  virtual void adaptToParameterEditor();
  // The style sheet the parameter editor gives the editor (its tab and
  // group frame rules).  The base sets it on the editor; an editor that
  // holds a hidden part out of every sheet until it is shown gives it to
  // that part then.
  virtual void setHostStyleSheet(const QString &sheet);
  virtual void sendToKeyboard();
  virtual QSet<QString> localKeys() const;
  virtual bool sendsSeparately() const;
  virtual void notifyPsDataChanged(PsDataContainer *container, const QString &key);
  virtual QList<EditorWidgetBase *> editorUnits() const;
  virtual void setPsDataValue(QWidget *partWidget, const QString &value);
  virtual bool applyPsDataValue(QWidget *partWidget, const QString &value);
  virtual QString fallbackValue(EditorPartsMixin *part);
  virtual void reloadSpecialListItems();
  virtual QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part);
  // The hook notifyPsDataChanged runs (sending suspended) when a value of a
  // container the shell manages changed.  Deliberately not named
  // onPsDataChanged: screens declare slots of that name for the container's
  // changed(Category, uint, BlockNumber, uint) signal, which would hide it.
  virtual void onPsDataChangeNotified(PsDataContainer *container, const QString &key);
  // Shows one part's value.  Both names are overridable and both run: the
  // framework calls reloadWidget(), whose base runs reloadPart(), whose base
  // gives the part partValueOrFallback() (through the row's converter when
  // the part was bound with one) and logs a text the part throws.
  virtual void reloadWidget(EditorPartsMixin *part);
  virtual void reloadPart(EditorPartsMixin *part);
  virtual Category psCategory() const = 0;
  // The attribute record a part gets when it is registered under `key`: the
  // per-key record when one is registered for the key
  // (PsDataContainer::setAttributeOverride), else the compiled-in record of
  // (psCategory(), id).  Screens may answer another record.
  virtual const PsParameterAttrib *partAttrib(EditorPartsMixin *part, uint psId,
                                              const QString &key) const;
  // A widget the shell keeps for the page (the data-name line edit of the
  // user tone editor); null when the screen has none.
  virtual QWidget *sharedMemberWidget() const;
  // Whether the shell reads this editor's set back from the keyboard
  // instead of sending it when its page goes to the keyboard; false here.
  virtual bool receivesByBulkDump() const;
  // Reads every parameter of the set from the keyboard's work memory, then
  // reloads.
  virtual void receiveFromKeyboard();

  // ---- binding
  void registerParts(EditorPartsMixin *part, uint psId, const BlockNumber &blocks,
                     int psIndex);
  void registerParts(EditorPartsMixin *part, const QString &key);
  // Re-points a registered part at other blocks and/or another element and
  // reloads it, all under the container's lock: nothing is written, sent
  // or recorded for undo.  The part's lastValue follows the new value.
  void rebindPart(EditorPartsMixin *part, const BlockNumber &blocks);
  void rebindPart(EditorPartsMixin *part, const BlockNumber &blocks, int psIndex);
  void rebindPartIndex(EditorPartsMixin *part, int psIndex);
  void rebindParts(const QList<EditorPartsMixin *> &parts, const BlockNumber &blocks);
  // Gives a control that is not a part (a screen that writes its values
  // itself) the wheel rule of parts: a wheel over it before the pointer has
  // entered or moved over it scrolls the page and leaves its value alone.
  void followWheelRule(QWidget *control);

  // ---- tree
  void addChildEditor(EditorWidgetBase *child);
  void addDetachedChildEditor(EditorWidgetBase *child);
  QList<EditorWidgetBase *> childEditorList() const;
  EditorWidgetBase *parentEditorWidget() const;
  EditorWidgetBase *rootEditorWidget() const;
  EditorWidgetBase *undoOwnerWidget() const;
  PsDataContainer *psDataContainer() const { return container; }

  // ---- reloading
  void reloadListItems();
  void reloadFromPsData(const QString &key);
  void reloadPartIfRegistered(EditorPartsMixin *part);
  void suspendReload();
  void resumeReload();
  bool isReloadSuspended() const;

  PartsSynchronizer *partsSynchronizer() const;
  void setPartsSynchronizer(PartsSynchronizer *synchronizer);
  QString partKey(QObject *partWidget) const;
  static BlockNumber partBlocks(QObject *partWidget);

  // ---- conversions between stored values and control values
  // A part bound with a conversion (a binding row's, see bindingrows.h)
  // shows conversion.toControl(stored) and writes conversion.toStored(...);
  // parts of one editor bound to one key with conversions of the same
  // composite group write that item together.  Without one both are the
  // identity.
  void setPartConversion(EditorPartsMixin *part, const ValueConversion &conversion);
  const ValueConversion *partConversion(EditorPartsMixin *part) const;
  // The text the part shows for a stored text, and the text stored for the
  // value text the part reports.
  QString shownValue(EditorPartsMixin *part, const QString &stored) const;
  QString storedValue(EditorPartsMixin *part, const QString &controlValue) const;
  // The other parts of the part's composite (same key, same group).
  QList<EditorPartsMixin *> compositePartners(EditorPartsMixin *part) const;
  void applyValueListToPart(EditorPartsMixin *part);
  QString partValueOrFallback(EditorPartsMixin *part);
  QList<EditorPartsMixin *> allParts() const;
  static QSet<EditorPartsMixin *> affectedParts(EditorPartsMixin *part);
  // Detaches every bound control below `top` from its editor and silences
  // it, for a tree being taken down (a held control lets go as it hides).
  static void cutControlsLoose(QWidget *top);

  // ---- undo
  UndoBuffer *undoBuffer();
  // The history the tree keeps for the set of that name (each set its own).
  UndoBuffer *undoBufferOf(const QString &setName);
  // The editor that keeps the history of this editor's tree (the end of the
  // chain of undo owners).
  EditorWidgetBase *historyOwnerWidget() const;
  // A screen whose one change writes more than its parts show widens the
  // step to all of it (and calls the base).
  virtual void pushUndoItem(const UndoBufferItem &item);
  void suspendUndoBuffer();
  void resumeUndoBuffer();
  bool canUndo();
  bool canRedo();
  QDateTime currentUndoItemTime();
  QDateTime nextUndoItemTime();

  bool checkBulkDumpEnabled();
  bool canNotify(const QString &key) const;

  // ---- one user action, one undo step
  // Every action of the user on a set (a control's change, "Default", a
  // paste, a synchronised change, a screen's own pass over its values) is
  // one step of the editor's history.  While an UndoStep lives, the set's
  // journal notes every key that changes, whatever writes it: the action,
  // the screens' reactions and corrections, sent or not, with its state
  // before (whether the set held it, and its text).  When the step ends the
  // keys whose state differs become one item of the history, which undo
  // and redo give back exactly (restoreKeyStates): an EditorPartsUndoBufferItem
  // when a control's change opened the step, else a
  // CopyAndPasteUndoBufferItem.  A step opened while another of the same
  // history is open joins it, so no action makes two steps; a step opened
  // while the history is suspended (the shell's own writes, an undo
  // applying) records nothing.  The change of a control still held down
  // (a dragged slider) waits in the history until the control is let go.
  class UndoStep {
  public:
    explicit UndoStep(EditorWidgetBase *editor, EditorPartsMixin *part = nullptr);
    ~UndoStep();
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;
    // Whether the changes go into a step (this one or the open one it
    // joined); false while the history is suspended.
    bool isRecording() const { return m_recording; }

  private:
    // The action under way while this step is the open one (UserActions);
    // first, so that it ends last, once the step is in its history.
    std::unique_ptr<UserActions::Scope> m_action;
    bool m_recording = false;
    QPointer<UndoBuffer> m_history; // null when it joined an open step
    QPointer<EditorWidgetBase> m_editor;
    EditorPartsMixin *m_part = nullptr;
    QPointer<QWidget> m_partWidget;
    std::unique_ptr<kiv::ted::data::ChangeJournal> m_journal;
  };
  using PasteUndoStep = UndoStep;
  // Runs `work` at the end of the step open on the editor's history, inside
  // it (a pass over values an action writes one after the other); false,
  // running nothing, when no step is open.
  bool runAtStepEnd(const std::function<void()> &work);
  // Makes state the screen keeps beside the set (a switch's position,
  // values it saved to give back later) part of the step open on the
  // editor's history: undo calls `restore(false)`, redo `restore(true)`.
  // A step that changes only such state is a step all the same.  False,
  // keeping nothing, when no step is open (the history is suspended).
  bool keepScreenStateInStep(const ScreenStateRestore &restore);
  // Appends the change still waiting for a held control to be let go.
  void finishHeldChange();

  // ---- what the user is in the middle of
  // An action that reads, saves, sends or leaves the set (Undo, Redo, a
  // command of the form, another row of its list) first ends what the user
  // is in the middle of anywhere in the editor's tree (every window of
  // it), in the set it was begun in: text typed and not yet taken ends as
  // leaving its control ends it, a change of its own; with `held`, a
  // control held down is let go as the release of the mouse button lets it
  // go, its drag one step.  Every action that opens a step (a paste,
  // "Default", another control's change) ends the typing first.  Nothing
  // happens when called while it runs.
  void settleEditing(bool held = true);

  // ---- copy and paste (one implementation; the other names are aliases)
  // One paste action, one undo step (UndoStep); undo and redo reload the
  // editor.  Without a step a block paste records nothing of its own (the
  // screen's own restore of values it saved, for one).
  // A group paste: one undo step of this editor.
  void pasteCopyBuffer(const QString &copyKey);
  void copyBlockData(const BlockNumber &blocks, const QString &itemPattern,
                     const QString &copyKey);
  // With `selectedSetsToo` false the paste goes to the set shown alone (a
  // screen giving back values it saved from that set).
  void pasteBlockData(const BlockNumber &blocks, const QString &copyKey, bool selectedSetsToo = true);
  void copyItemsToClipboard(const BlockNumber &blocks, const QString &itemPattern,
                            const QString &name) { copyBlockData(blocks, itemPattern, name); }
  void pasteItemsFromClipboard(const BlockNumber &blocks, const QString &name, bool selectedSetsToo = true) {
    pasteBlockData(blocks, name, selectedSetsToo);
  }
  void copyKeyedItems(const BlockNumber &blocks, const QString &itemPattern,
                      const QString &name) { copyBlockData(blocks, itemPattern, name); }
  void pasteKeyedItems(const BlockNumber &blocks, const QString &name) {
    pasteBlockData(blocks, name);
  }
  void copyMatchingItems(const BlockNumber &blocks, const QString &itemPattern,
                         const QString &name) { copyBlockData(blocks, itemPattern, name); }
  void pasteCopiedItems(const BlockNumber &blocks, const QString &name) {
    pasteBlockData(blocks, name);
  }
  // Copies every (key, value) of the container whose key matches the
  // expression and that the copies take (copiesKey) into the root's copy
  // buffer under copyKey.
  void copyMatchingKeys(const QString &regExpText, const QString &copyKey);
  // Whether this editor's copies and pastes take the key: an item's own
  // instance, or a value the screen keeps beside them (keepsBesideInstances).
  bool copiesKey(const QString &key) const;
  // A value the screen edits under a key beside its items' instances
  // (stored in the set, never sent), copied and pasted with them; none by
  // default.
  virtual bool keepsBesideInstances(const QString &key) const;
  // The root's copy-buffer entry (created empty when there is none).
  KeyValueList copyBufferEntry(const QString &copyKey);
  // Puts the pairs into the root's copy buffer under copyKey.
  void setCopyBufferEntry(const QString &copyKey, const KeyValueList &pairs);
  // Prepares the "Copy <name>" / "Paste <name>" actions of a parameter
  // group (sharedAction) with the properties copyData/pasteData read.
  void addCopyPasteActions(QObject *target, const QString &name,
                           const QString &regExpText);
  // A new action with the text, triggering `slot` of this editor (of the
  // target when only the target has it), placed where the user reaches it:
  // a bound control's own context menu, another widget's context actions,
  // or, with no target widget (null, this editor or a non-widget), this
  // editor's own context menu.
  QAction *sharedAction(const QString &text, const char *slot, QObject *target = nullptr);
  QList<PartsSyncButton *> syncButtons() const;
  void focusUnitPart(int position);
  static void fitMinimumHeight(QWidget *widget);
  static void embedWidget(QWidget *host, QWidget *widget, bool noMargins);

  // Not used by the base; set by an editor window that installs the editor.
  kiv::ted::data::PsList *psList = nullptr;

signals:
  void closed(bool accepted);
  void valueSettingRequired(QWidget *partWidget, QString value);
  void otherEditorRequired(int category, QString name);
  void listItemsReloaded();
  void undoBufferAppended();
  void undoBufferChanged();
  void bulkDumpDisalbedErrorOccured();
  void communicationErrorOccured();

private slots:
  void setPsDataValueFromPartsBase(QString value);

public slots:
  void undoCurrentData();
  void redoCurrentData();
  void clearUndoBuffer();
  void removeUndoBufferItemsAfterCurrent();
  virtual void setDetachedWindowVisibles(bool visible);
  virtual void setAllSyncButtonState(bool on);
  void partsToDefaultByAction();
  virtual void setEditorUnitNext();
  virtual void setEditorUnitPrev();
  virtual void resetWidgetTabPosition();

protected slots:
  void copyData();
  void pasteData();
  void showPartsContextMenu(QPoint pos);
  void appendSynchronizerUndoBufferItem(QWidget *widget, bool prev);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

  // The synchronised form of a change; whether it handled it.
  bool applyPartValueSynchronized(EditorPartsMixin *part, QString &value, bool direct);
  // Moves the focus to the unit `step` away (+1 next, -1 previous).
  void stepEditorUnit(int step);

  PsDataContainer *container = nullptr;
  QList<EditorPartsMixin *> registeredParts;
  QList<EditorWidgetBase *> childEditors;
  QHash<QString, KeyValueList> copyBuffers;
  // What each copy-buffer entry was taken from: the expression of a group
  // copy, the item pattern of a block copy.
  QHash<QString, QString> copySections;
  QPointer<EditorWidgetBase> rootEditor;
  QPointer<EditorWidgetBase> undoOwner;
  QPointer<EditorWidgetBase> parentEditor;
  PartsSynchronizer *synchronizer = nullptr;
  int reloadSuspendCount = 0;
  QSet<QPair<const EditorWidgetBase *, QString>> notifyingKeys;
  QHash<QString, QSharedPointer<UndoBuffer>> undoBuffers;

private:
  QHash<EditorPartsMixin *, QSharedPointer<const ValueConversion>> m_conversions;

  // Watches a control for the wheel rule (enter, move, leave and wheel).
  void watchPointer(QWidget *control);
  // The wheel rule for a control whose pointer-inside state is *inside;
  // true when the event went to the page instead of the control.
  bool applyWheelRule(QWidget *control, bool *inside, QEvent *event);

  // Pointer-inside states of the controls given followWheelRule.
  QHash<const QObject *, bool> wheelRuleControls;

  // Stores (and sends) one pasted value.
  void writePastedValue(PsDataContainer *set, const QString &key, const QString &value);
  // Every paste: the set shown and every other set selected with it read
  // over the section what the copied set read.
  void pasteSection(const KeyValueList &pairs, const QString &sectionExpression, bool selectedSetsToo = true);
  void pasteSectionInto(PsDataContainer *set, const KeyValueList &pairs, const QString &sectionExpression);
  // The paste into another selected set: stored unsent, with the set's
  // changed marks, one step in the set's own history per action.
  void pasteIntoOtherSet(PsDataContainer *set, const KeyValueList &pairs, const QString &sectionExpression);
  // Runs `write` on another selected set, its lock lifted, sending nothing.
  void writeOtherSet(PsDataContainer *set, const std::function<void()> &write);
  // Ends the steps of the other selected sets an action pasted into.
  void endOtherSetSteps();
  // The other selected sets the action under way pasted into (kept by the
  // root editor), each with the journal of its step.
  struct OtherSetStep {
    QPointer<PsDataContainer> set;
    std::shared_ptr<kiv::ted::data::ChangeJournal> journal;
  };
  QList<OtherSetStep> otherSetSteps;
};

} // namespace gui
} // namespace ted
} // namespace kiv
