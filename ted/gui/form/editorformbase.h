#pragma once
// The developer editor's window for one parameter-set category: the list
// of the category's parameter-set files of one memory type, the category's
// screen, the container it edits, an unsaved buffer of every changed set,
// and the menus of the file, transfer and export commands.
//
// A form is opened by constructing one of the eighteen subclasses
// (editorforms.h), running initializeForm() and showing it; openEditorForm
// (formopener.h) does that and unlocks the container.

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/pslist.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QCloseEvent;
class QIODevice;
class QKeySequence;
class QMenu;
class QTemporaryFile;

namespace Ui {
class EditorFormBase;
}

namespace kiv {
namespace ted {
namespace data {
class PsDataContainer;
}
namespace gui {

class EditorWidgetBase;

class EditorFormBase : public QWidget {
  Q_OBJECT
public:
  using Category = kiv::lorb::sysex::PS::Category;
  using MemType = kiv::lorb::sysex::PS::MemType;
  using PsDataContainer = kiv::ted::data::PsDataContainer;

  EditorFormBase(Category category, QWidget *parent = nullptr);
  ~EditorFormBase() override;

  // Title, first memory type, list loaded (its first row made current).
  void initializeForm();
  // One step down the container's lock counter; the new count.
  int unlockPsData();

  Category category() const;
  PsDataContainer *psDataContainer() const { return psData; }
  EditorWidgetBase *screen() const { return editorWidget; }
  const kiv::ted::data::PsList &currentPsList() const { return psList; }

  // ---- list (pslist)
  QString currentPsName() const;
  QString psListPath(int memTypeIndex) const;
  QString currentPsListPath() const;
  void selectPsFile(int row);
  void selectPsFileByName(const QString &name);
  void selectEachPsFile();
  QStringList psNames() const;

  // ---- files
  // The memory type named (letter case ignored) by 0..4; 5 for none.
  static int memTypeOfName(const QString &name);
  QString psDirectory() const;
  QString psFilePath(const QString &baseName) const;
  // Whether the set's file was written under that name.  A failed write is
  // told (path and reason) and "Save As ..." offered; savePsFileAs gives the
  // name the set was written under in the end, empty when none.
  bool savePsFile(const QString &baseName);
  QString savePsFileAs(const QString &baseName);
  void replaceCurrentPsListEntry(const QString &baseName);
  void discardUnsavedBuffer(const QString &baseName);
  // Writes the buffered set over its file; false (the buffer kept) when the
  // buffer does not hold what was written to it or the file cannot be
  // written.
  bool commitUnsavedBuffer(const QString &baseName);
  QStringList unsavedPsNames() const;
  // Whether a name may become a file name in the category folder: not
  // empty, no "/", "\", ".." or control characters.
  static bool isAcceptablePsName(const QString &baseName);

  // ---- exports
  static void writeParameterBitPlacement(Category category);
  static QString sourceOutputPath(const QString &pattern, Category category, MemType memType);
  static QString psSourceFileName(Category category, MemType memType);
  static QString psGroupHeaderFileName(Category category, MemType memType);
  // Throws the device's error text (QString) when it cannot be opened.
  static void writePsGroupIndexHeader(Category category, MemType memType,
                                      const kiv::ted::data::PsList &list, QIODevice *device);
  // The storage mode of "Output C Source" for a memory type.
  static int sourceStorageMode(Category category, MemType memType);
  // Where the EXTTBL form's C-source name takes the output target chosen
  // in the EXTTBL screen from; without one, or when it answers "---", the
  // name has no target.
  static void setExtTblOutputTargetProvider(std::function<QString()> provider);
  // The folder the unsaved buffer's temporary files are made in; empty (the
  // default) is the system's temporary folder. Returns the former folder.
  static QString setUnsavedBufferFolder(const QString &folder);

signals:
  void otherEditorRequired(int category, QString name);

public slots:
  void outputCSource(const QString &text, bool psList);
  void outputCSource();
  void outputCsv();
  void reloadListItems();
  void getAllParameterBitPlacement();
  void reloadPsList();
  void reloadPsList(int mtIdx, uint psCount);

protected slots:
  bool loadPsFile();
  bool loadPsFile(const QString &baseName, PsDataContainer *container);
  void loadSelectedPsFiles();
  // The current row moved while the selection stayed (PsListTreeWidget::
  // currentRowMoved): the screen, the unsaved buffer, "Save Overwrite" and
  // the undo history all go by the current row, so its set is loaded, with
  // the selected rows linked as on any selection change.  Nothing happens
  // when the current row's set is the one loaded.
  void followCurrentRow();

private slots:
  void createPsFile();
  void importPsFile();
  void importPsFile(const QString &filePath);
  void copyFromPsFile();
  void copyFromPsFile(const QString &filePath);
  void saveOverwritePsFile();
  void saveToOtherPsFile();
  void resetCurrentData();
  void undoCurrentData();
  void redoCurrentData();
  void changePartsViewMode();
  void sendAllParameters();
  void sendAllParametersByBulkDump();
  void receiveAllParameters();
  void receiveAllParametersByBulkDump();
  QMap<QString, QString> receiveAllParametersByBulkDump(kiv::lorb::sysex::PS::Category category,
                                                        int psNumber,
                                                        kiv::lorb::sysex::PS::MemType memType);
  void setEditingPsFileUp();
  void setEditingPsFileDown();
  void setPsDataToWidget();
  void setPsDataToUnsavedBuffer();
  void setPsDataToUnsavedBuffer(const QString &baseName);
  void setPsDataToUnsavedBuffer(const QString &baseName, PsDataContainer *container);
  void getAllUserDataAndSaveToCSource();
  // A value of a set was not sent: it is a name no present list gives.
  void noteValueNotSent(const QString &key, const QString &text);

protected:
  // Installs the category's screen; each subclass constructor calls it once.
  void setEditorWidget(EditorWidgetBase *screen);
  void closeEvent(QCloseEvent *event) override;

private:
  void setupMenus();
  // A command of the form's menus (and its key): it first ends what the
  // user is in the middle of in the screen (settleEditing), then runs the
  // form's slot.
  QAction *command(QMenu *menu, const QString &text, const char *slot, const QKeySequence &key);
  // Before a command reads, saves, sends or leaves the shown set, or the
  // window closes, or the list shows another set: what the user is in the
  // middle of in the screen and its windows ends in the set psData holds
  // (text typed and not yet taken is taken as leaving its box takes it, a
  // control held down is let go as its release lets it go), and the change
  // goes to that set's unsaved buffer, also when the list's current row has
  // already moved on to another set.
  void settleEditing();
  // The keys of the Edit menu's Undo and Redo act on the form's history in
  // `window` too, a window of the form besides its own (a detached editor
  // or tab): they trigger the menu's actions.  Once per window.
  void serveHistoryKeysIn(QWidget *window);
  QString askNewPsName(const QString &title);
  QString askPsFilePath(const QString &caption);
  // The files the exports read for the listed names.
  QStringList exportPaths(const QStringList &names) const;
  // The memory type the form's memory-type box names.
  MemType currentMemType() const;
  int currentRow() const;
  // Whether there is a current row for a new set to take its entry, for a
  // copied set to go to, or whose set is saved; when there is none (an
  // empty list, or no row selected) the user is told that nothing is
  // written.
  bool currentRowTakesNewSet();
  // Shows a set the folder now holds in the list: the row that already
  // names it is selected, else the current row's entry becomes its name.
  void showSetInList(const QString &baseName);
  // Whether the set holds changes that are not in its file (buffered, or
  // shown but not yet buffered).
  bool hasUnsavedChanges(const QString &baseName) const;
  // Asks `question` (Yes or No, No the default); for each of the sets that
  // has unsaved changes a line says that Yes discards them.  True for Yes.
  bool askDiscardingChanges(const QString &question, const QStringList &baseNames);
  // The set of the current row that putting `baseName` in the list drops
  // from it: empty when its entry stays or another row names it too.
  QString setLeavingListFor(const QString &baseName) const;
  // Whether the set that putting `baseName` in the list drops may go: true
  // when none goes or it has no unsaved changes, else the user's answer.
  bool currentSetMayLeaveList(const QString &baseName);
  // Shows the set in the list (showSetInList) and drops the unsaved changes
  // of the set whose entry it takes, agreed to by currentSetMayLeaveList.
  void putSetInList(const QString &baseName);
  void warn(const QString &title, const QString &text);
  // The memory type and number chosen in the selection dialog; false when
  // it was cancelled.
  bool askKeyboardSet(MemType *memType, int *number);
  // The set shown, as the messages of its transfers name it: the
  // category's display name and the set's name ("Tone set \"t0\"").
  QString transferredSetText() const;
  // A bulk command of the form: when the category's sets have no byte
  // image (a bulk dump would send zeros, or receive nothing), tells the
  // user that the command is not run, and why, and returns true.
  enum class BulkUse { Send, Receive, UserDataToSource };
  bool refuseBulkWithoutByteImage(BulkUse use);
  // Whether the current row holds a set that the whole-set transfer named
  // by `command` may take (or, `sending`, give): not when the row is a
  // placeholder or there is none (nothing to send, nowhere to keep what
  // arrives), nor, for a send, when its set did not load (the form holds
  // backup values, not the set's).  When not, the user is told and nothing
  // reaches the keyboard.
  bool transferRowHoldsSet(const QString &command, bool sending);
  // The items of a set that hold names no present list gives, as the
  // messages list them.
  static QString unlistedNamesText(const QList<QPair<QString, QString>> &items);
  // Tells the values of the sets that were not sent since the last time.
  void tellValuesNotSent();
  // The values of a set received by bulk transfer (see the slot of that
  // name); empty after a failure, whose reason `failure` (when given)
  // receives as a sentence for the user.
  QMap<QString, QString> receiveBulkValues(Category category, int psNumber, MemType memType,
                                           QString *failure);
  // The bytes of a parameter-set file chosen by the user for import or
  // copy; false after telling the user when it cannot be read or holds no
  // parameter of the form's category.
  bool readChosenPsFile(const QString &filePath, QByteArray *bytes);
  // Writes the container to the set's unsaved buffer; false when its
  // temporary file could not be made or written.
  bool writeUnsavedBuffer(const QString &baseName, PsDataContainer *container);
  // A change of a set (psData's or a linked one's) goes to its unsaved
  // buffer: at once, or, while a user's action is under way (a step, an
  // undo or a redo: UserActions), once when it ends, whatever number of
  // keys it wrote.
  void bufferChange(const QString &baseName, PsDataContainer *container);
  // Writes the buffers of the changes the action under way held back
  // (also before a set they are for is loaded again or dropped).
  void writeHeldBufferChanges();
  // Whether the shown set holds no change its unsaved buffer lacks: a
  // change that could not be buffered is written once more, and the user
  // is told when that fails too.
  bool shownChangeBuffered();
  // Tells the user that the change of a set is not kept in its buffer.
  void warnUnbuffered(const QString &baseName);
  // Tells the user that a set's buffer entry lost what was written to it.
  void warnUnreadableBuffer(const QString &baseName);
  // The bytes of a set's buffer entry, when its temporary file still holds
  // exactly what was written to it.
  bool readUnsavedBuffer(const QString &baseName, QByteArray *bytes) const;
  // The shown set was replaced as a whole (copied from a file, received
  // from the keyboard, loaded with other values than the form last held):
  // the undo history recorded changes of the former values, and replayed
  // on these it would build and send a set that never existed.  It starts
  // afresh, so Undo changes nothing until the next change.
  void forgetUndoHistory();
  // Takes the digest of the set psData was just loaded with, before the
  // screen shows it (`loadedSetDigest`).
  void takeLoadedSet();
  // After `baseName` is loaded into psData: its undo history is kept only
  // when its file or buffer brought what the form last held for it.
  void noteShownSet(const QString &baseName);
  // Writes a set's text whole over its file (the folder made) and drops its
  // buffer entry; on failure the message service says which file and why.
  bool writeSetFile(const QString &baseName, const QByteArray &text);
  // Whether the screen shows the current row's set (tells the user when not).
  bool shownSetLoaded();
  // Before the window closes: the unsaved sets are listed and the ticked
  // ones saved; false when the user cancels or a ticked set is not saved.
  bool saveUnsavedSetsBeforeClose();
  // Tells the user, once per source (a file's path, or a set named by its
  // row when its unsaved changes were loaded), that loading it brought
  // values into their items' ranges (the container's correctedOnLoad).
  void tellCorrectedValues(const QString &source, const PsDataContainer *container);

  Ui::EditorFormBase *ui;
  kiv::ted::data::PsList psList;
  PsDataContainer *psData;
  QList<QSharedPointer<PsDataContainer>> linkedPsData;
  EditorWidgetBase *editorWidget = nullptr;
  QAction *undoAction = nullptr;
  QAction *redoAction = nullptr;
  QHash<QString, QSharedPointer<QTemporaryFile>> unsavedBuffer;
  // What each buffer entry's temporary file was written with (its digest),
  // so a file that lost its content is never taken for the set.
  QHash<QString, QByteArray> unsavedBufferDigest;
  // What the form last held for each set it showed (the digest of its
  // text when it was loaded, its change buffered or it was saved over its
  // file): a set that loads otherwise (its file written by another form,
  // reset, imported over) no longer matches its undo history.
  QHash<QString, QByteArray> shownSetDigest;
  // The digest of the values psData's last load brought, taken before the
  // screen was given them.
  QByteArray loadedSetDigest;
  // While a whole set arrives item by item, each item's change only marks
  // the set as changed; it is written to its unsaved buffer once at the end
  // instead of once per item.
  bool bufferingDeferred = false;
  bool deferredBufferWrite = false;
  // The sets changed by the user's action under way, in the order of their
  // first change, each written to its buffer once when the action ends.
  QList<QPair<QString, QPointer<PsDataContainer>>> heldBufferChanges;
  // The set shown in the screen whose last change could not be written to
  // its unsaved buffer (empty when every change is kept), and the row it
  // was loaded from: leaving that row would reload the set and lose the
  // change, so the row is kept until the buffer can be written.
  QString unbufferedPsName;
  // Why the last write to the unsaved buffer failed (the path and the
  // system's text), for the warning that tells it.
  QString unbufferedReason;
  // The row and name of the set psData was last loaded with from the list.
  int loadedRow = -1;
  QString loadedPsName;
  // Values not sent because their names are in no present list (key and
  // text), by set and keyboard target as the messages name them; told
  // together once the sends of one command or change are done.  While a
  // whole set is sent item by item the message waits for its end.
  QMap<QPair<QString, QString>, QList<QPair<QString, QString>>> valuesNotSent;
  bool holdNotSentMessage = false;
  // The memory-type box entry whose list the tree shows: a switch that
  // would lose an unbuffered change returns the box to it.
  int listMemTypeIndex = 0;
  // The sources whose corrected values were told.
  QSet<QString> toldCorrectedFiles;
  bool partsViewMode = false;
  QAction *createAction = nullptr;
  QAction *importAction = nullptr;
};

} // namespace gui
} // namespace ted
} // namespace kiv
