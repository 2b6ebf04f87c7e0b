#pragma once
// The editors of one part (0, 1, ...) of the parameter-editor shell, on
// pages, one page per parameter-set category, in a stack of which one page
// is shown.  The widget gives every editor its container, follows container
// changes, coordinates undo and redo over the editors of the current page
// and tells the keyboard that the user has edited (the edit flags).

#include "lb/source/midi/ps/ps.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

namespace kiv {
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
  // object of the page; none yet for the pages of this build).
  void setAreaSwitchInfo(kiv::lorb::sysex::PS::Category category, QObject *info);

  QList<kiv::ted::gui::EditorWidgetBase *> editors;
  QStringList presetNames;
  int category = kiv::lorb::sysex::PS::NO_CATEGORY;
  QObject *areaSwitchInfo = nullptr;
  QPointer<QWidget> dataNameEdit;
};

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
  // The keyboard-area transfers belong to the data-area work; until it is
  // built they move nothing and answer false.
  bool reloadKeyboardToPc();
  void setDetachedWindowVisibles(bool visible);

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
