#pragma once
// The page of the parameter-editor shell that the main window shows as its
// start page.  It holds one ParameterEditorWidget ("tabTone1") whose page
// holds the editor made by the editor factory (the user tone editor).
// During start-up initializeEditors() creates the editors and reports its
// progress; the three relay slots pass the main window's notices on; every
// change of an editor's parameter set is broadcast to all editor widgets.

#include "lb/source/midi/ps/ps.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kiv {
namespace ted {
namespace data {
class PsDataContainer;
}
} // namespace ted
namespace ped {
namespace gui {

class ParameterEditorWidget;

class ParameterEditorRootWidget : public QWidget {
  Q_OBJECT
public:
  // Makes the widget of a part's page: an editor (EditorWidgetBase, set up
  // with its own container) or any other widget, shown as it is.  A factory
  // that answers null leaves the page empty.
  using EditorFactory = std::function<QWidget *()>;

  explicit ParameterEditorRootWidget(QWidget *parent = nullptr);
  ~ParameterEditorRootWidget() override;

  // The factory used by initializeEditors() from then on (process-wide;
  // tests install their own).  An empty function restores the default,
  // which makes the user tone editor page.
  static void setEditorFactory(EditorFactory factory);
  static EditorFactory editorFactory();

  // The rules for the tab widgets of the pages' editors.  They are not set
  // on the root: a sheet there would make every widget of every editor
  // follow a style sheet from the moment it is made.  Each editor takes
  // them with its own sheet (ParameterEditorWidget::setupEditor) and may
  // hold them back from a part it does not show yet.
  static QString tabStyleSheet();

  // Creates the editors of every part widget, reporting 0, 0.1, 0.3,
  // 0.3 + 0.15 x i before part i, 0.9 and 1.0.  Called once by the host.
  void initializeEditors();
  bool isInitialized() const { return m_initialized; }

  ParameterEditorWidget *toneWidget() const { return m_tabTone1; }
  QList<ParameterEditorWidget *> editorWidgets() const { return m_editorWidgets; }
  QList<ParameterEditorWidget *> partWidgets() const { return m_partWidgets; }

signals:
  void part1ToneAreaChanged(int area);
  void lineSelectStateChanged_PatchToTone(bool);
  void dspAreaChanged(int area);
  void dspPsDataChanged(kiv::ted::data::PsDataContainer *, QString);
  void tonePsDataChanged(kiv::ted::data::PsDataContainer *, QString);
  void toneDspLineSelectChanged(bool b);
  void mixerPart1234Changed(uint part, uint psId, QString value);
  void zonePart1234Changed(uint part, uint psId, QString value);
  void pcCurrentAreaChanged(kiv::lorb::sysex::PS::Category, kiv::lorb::sysex::PS::MemType,
                            int area);
  void appInitializeFinished();
  void midiDeviceConnectionSucceeded();
  void midiDeviceConnectionFailed();
  void signalInitializeProgress(double value);

public slots:
  void propagateKeyboardCurrentAreaChanging(kiv::lorb::sysex::PS::Category category,
                                            kiv::lorb::sysex::PS::MemType memType, int area);
  void setDetachedWindowVisibles(bool b);
  void broadcastPsDataChanged(kiv::ted::data::PsDataContainer *container, QString key);
  void onAppInitializeFinished();
  void onSuccessMidiDeviceConnection();
  void onFailMidiDeviceConnection();

private:
  void createEditors(ParameterEditorWidget *widget, int index);

  QVBoxLayout *m_layout;
  ParameterEditorWidget *m_tabTone1;
  QList<ParameterEditorWidget *> m_editorWidgets;
  QList<ParameterEditorWidget *> m_partWidgets;
  bool m_initialized = false;
};

} // namespace gui
} // namespace ped
} // namespace kiv
