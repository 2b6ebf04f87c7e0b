#pragma once
// The editors of one part (0, 1, ...) of the parameter-editor shell, on
// pages, one page per parameter-set category, in a stack of which one page
// is shown.  The widget gives every editor its container, follows container
// changes, coordinates undo and redo over the editors of the current page
// and tells the keyboard that the user has edited (the edit flags).

#include "lb/source/midi/ps/ps.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QSharedPointer>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

namespace kiv {
namespace lorb {
namespace data {
class AreaSwitchInfo;
}
namespace file {
class VdFile;
}
} // namespace lorb
namespace ted {
namespace data {
class PsDataContainer;
}
namespace gui {
class EditorWidgetBase;
}
} // namespace ted
namespace ped {
namespace gui {

class ParameterEditorRootWidget;

// One page: the editors of one category.
class ParameterEditorPage : public QWidget {
  Q_OBJECT
public:
  explicit ParameterEditorPage(QWidget *parent = nullptr);

  // Takes the preset names of the category on the current keyboard model,
  // then stores the category and the area-switch description (a child
  // object of the page, normally a kiv::lorb::data::AreaSwitchInfo).
  void setAreaSwitchInfo(kiv::lorb::sysex::PS::Category category, QObject *info);

  QList<kiv::ted::gui::EditorWidgetBase *> editors;
  QStringList presetNames;
  int category = kiv::lorb::sysex::PS::NO_CATEGORY;
  QObject *areaSwitchInfo = nullptr;
  QPointer<QWidget> dataNameEdit;

  // The area-switch description as such; null when the page has none.
  kiv::lorb::data::AreaSwitchInfo *switchInfo() const;
};

// ---- Parameter sets of data files and patches (no widget needed)
// Byte offset of a part's block inside a patch image, from the patch
// bit-placement table: tone (3) and Tessel Layer (9) blocks per part, the
// drum block (6) for every part; -1 for any other category, 0 when the
// table has no line for the part.
int patchPartOffset(kiv::lorb::sysex::PS::Category category, int part);
// The part's block of the category cut out of a patch image: the
// category's image size from the offset on (less when the image ends
// earlier); empty for a category without blocks or an offset outside the
// image.
QByteArray patchPartImage(const QByteArray &patchImage, kiv::lorb::sysex::PS::Category category,
                          int part);
// For each category in order, the first candidate of that category not
// taken yet; a category without a free candidate adds nothing.
QList<QPair<int, kiv::ted::gui::EditorWidgetBase *>>
orderByCategories(const QList<QPair<int, kiv::ted::gui::EditorWidgetBase *>> &candidates,
                  const QList<int> &categories);
// A data file of the category parsed from `data`; null when the category
// has no data files or the data does not parse.
QSharedPointer<kiv::lorb::file::VdFile> newDataFile(kiv::lorb::sysex::PS::Category category,
                                                    const QByteArray &data);
// Replaces the container's values from the file's block of its category
// (the last one of that category); nothing when the file has none.
void applyFileBlock(kiv::ted::data::PsDataContainer *container, kiv::lorb::file::VdFile *file);
// With a file its block of the editor's category, without one the
// container's backup, becomes the editor's values and its new backup; the
// editor reloads.
void restoreEditor(kiv::ted::gui::EditorWidgetBase *editor, kiv::lorb::file::VdFile *file);

class ParameterEditorWidget : public QWidget {
  Q_OBJECT
public:
  using Category = kiv::lorb::sysex::PS::Category;
  using MemType = kiv::lorb::sysex::PS::MemType;
  using PsDataContainer = kiv::ted::data::PsDataContainer;
  using EditorWidgetBase = kiv::ted::gui::EditorWidgetBase;

  explicit ParameterEditorWidget(QWidget *parent = nullptr);
  ~ParameterEditorWidget() override;

  void setupEditor(EditorWidgetBase *editor, int index);
  void setupEditor(EditorWidgetBase *editor) { setupEditor(editor, 0); }
  void installPages(const QList<ParameterEditorPage *> &pages, const QList<int> &categories);
  void addPage(ParameterEditorPage *page);
  ParameterEditorPage *currentPage() const;
  // The page of a category; null (and nothing inserted) when it has none.
  ParameterEditorPage *pageOfCategory(int category) const;
  void handlePsDataChanged(PsDataContainer *container, const QString &key);

  void setEdited(bool send);
  void clearEdited(bool send);
  void sendEditFlag(int part, bool on);
  // 0, or 1 (communication failure) when the keyboard did not answer.
  int readEditFlag(int part, bool *on);
  void clearUndoBuffers();
  QStackedWidget *pageStack() const;
  static bool isEditFlagSuppressed();
  static void suppressEditFlag();
  static void releaseEditFlag();

  // ---- Data areas and keyboard transfer
  // The current area's label on the current model; "Not Selected" without
  // an area.
  QString areaLabel() const;
  void showArea(Category category, MemType memType, int area);
  void showAreaIfOtherCategory(Category category, MemType memType, int area);
  void renumberContainers(ParameterEditorPage *page);
  // The keyboard's current area of the current page; false (message 1)
  // when it cannot be read.
  bool keyboardCurrentArea(int *category, int *memType, int *area);
  static int keyboardAreaNumber(Category category, MemType memType, int area,
                                kiv::lorb::data::AreaSwitchInfo *info);
  // Moves the keyboard to the area; a command error code (1 when the
  // keyboard reports another value than the one written, or has no page).
  int writeKeyboardArea(Category category, MemType memType, int area);
  QList<QByteArray> receivePageImages(ParameterEditorPage *page, int *error);
  int receivePage(ParameterEditorPage *page);
  void applyImage(const QByteArray &image, EditorWidgetBase *editor);
  bool sendPage(ParameterEditorPage *page);
  QList<QByteArray> pageImages(ParameterEditorPage *page);
  void storeSnapshot(ParameterEditorPage *page, const QString &label);
  int removeSnapshot(const QString &label);
  EditorWidgetBase *editorOfCategory(Category category) const;
  bool checkDataName();
  // What the last receive-all did: the files it wrote, and whether every
  // set was read and saved.
  QStringList savedFiles;

  // ---- Loading data files and upgrading older sets
  void loadFromFile(kiv::lorb::file::VdFile *file);
  void loadImages(const QList<QPair<int, QByteArray>> &blocks);
  void loadPatchImage(EditorWidgetBase *patchEditor, const QByteArray &image);
  void mergeTonesIntoPatch();
  void upgradeAdditionalData(ParameterEditorPage *page);

  // Fields of the widget.
  QPointer<ParameterEditorRootWidget> root;
  int index = 0;
  bool edited = false;
  int currentCategory = kiv::lorb::sysex::PS::NO_CATEGORY;
  int currentMemType = kiv::lorb::sysex::PS::PRESET;
  int currentArea = -1;
  bool writingArea = false;
  bool undoRedoBusy = false;
  QHash<QString, QList<QByteArray>> snapshots;

signals:
  void keyboardCurrentAreaChanged(kiv::lorb::sysex::PS::Category category,
                                  kiv::lorb::sysex::PS::MemType memType, int uiArea);
  void pcCurrentAreaChanged(kiv::lorb::sysex::PS::Category category,
                            kiv::lorb::sysex::PS::MemType memType, int area);
  void resetWidgetTabPosition();

public slots:
  bool reloadPcToKeyboard();
  bool reloadPcToKeyboard(int reloadMode);
  bool reloadKeyboardToPc();
  void setDetachedWindowVisibles(bool visible);
  void selectDataByKeyboardCurrent();
  int changeKeyboardCurrentArea();
  bool onSelectData(kiv::lorb::sysex::PS::Category category, kiv::lorb::sysex::PS::MemType memType,
                    int area);
  void on_reset_clicked();
  // Reads every set of the current page from the keyboard and saves each
  // to a file the user names.  False when a read or a save failed (each
  // failure is reported) or the user cancelled a file name.
  bool on_receiveAll_clicked();

private slots:
  void on_undo_clicked();
  void on_redo_clicked();
  void onChangePage(int index);
  void onUndoBufferItemAppended();
  void setUndoRedoButtonEnabled();
  void setParameterEditedFlag();
  void unsetParameterEditedFlag();
  void showCommunicationError();
  void showBulkDumpDisabledError();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QVBoxLayout *m_layout;
  QStackedWidget *m_pages;
  QHash<int, ParameterEditorPage *> m_pageOfCategory;

};

} // namespace gui
} // namespace ped
} // namespace kiv
