#pragma once
// The screens of the curve tables: TABLE (128 values of 0..127 as the
// elements of one item) and EXTTBL (256 values of 0..65535, one per block).
// The user shapes the table as a Bezier curve in the screen's graph; every
// curve the graph computes is written into the container (and so to the
// keyboard) with the node layout stored beside the table under elements the
// keyboard never receives, so the curve can be shown again when the set is
// reopened; a screen showing a set draws the table values the set holds.
// Every action of the user that writes the set (a curve, a change
// of the element count, the MIDI test volume) is one step of the editor's
// history; undo and redo show the stored layout again.

#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/tables/curvetablegraph.h"

#include <QPointer>

#include <memory>

class QLineEdit;

namespace Ui {
class TableEditorWidget;
class ExtTblEditorWidget;
} // namespace Ui

namespace kiv {
namespace ted {
namespace gui {

class EditorPartsComboBox;
class SimpleFader;

// What the two table screens share: the node fields, the buttons, the hidden
// value fader and the writes of a curve.
class CurveTableEditorBase : public EditorWidgetBase, public CurveGraphOwner {
  Q_OBJECT
public:
  explicit CurveTableEditorBase(QWidget *parent = nullptr);
  ~CurveTableEditorBase() override;

  virtual uint tableItemId() const { return 0; }
  virtual int tableSize() const = 0;

  void updateNodeEdit() override;
  CurveGraphBase *graph() const { return m_graph; }
  // Shows the node layout and curve stored in the container (undo, redo).
  virtual void showStoredLayout() = 0;

public slots:
  // The base reload; while an undo or a redo applies, also the stored
  // layout, so the graph and the element count show the set again.
  void reload() override;

protected slots:
  void changeBlock(const QString &text);
  void reloadGraph();
  void reloadGraph(kiv::lorb::sysex::PS::Category category, uint itemId);
  void on_clearButton_clicked();
  void on_straightButton_clicked();
  void on_executeButton_clicked();
  void changeNodeEditNum(const QString &text);
  void changeNodeCount(const QString &text);
  void on_setnodeButton_clicked();

protected:
  // The class-wide curve degree of the screen's graph.
  virtual void setGraphDegree(int degree) = 0;
  // Moves node `index` to (x, y) as the node fields' "Set" asks.
  virtual void moveNode(int x, int y, int index) = 0;
  // Stores the element count, the two typed values and the node positions
  // beside the table (never sent).
  void writeNodeLayout(const QList<QPoint> &nodes);
  // Finds the widgets the two forms share by name; run after the form is set up.
  void takeFormWidgets();
  // Binds the hidden value fader to the table item (block numbers `blocks`).
  void bindValueFader(const kiv::lorb::sysex::BlockNumber &blocks);
  // Appends the node (element 1, element 2) of blocks 0, 1, ... up to
  // `lastBlock` while both are stored.
  void restoreNodes(int lastBlock);
  // The graph's curve shows the table values the set holds, one point per
  // value (a value the set does not hold reads as its default).
  void showHeldValues();
  // The point of table value `index` holding `value`.
  virtual QPoint heldValuePoint(int index, uint value) const = 0;
  // The value `index` of the table as the set holds it.
  virtual uint heldValue(int index) const = 0;

  // The step of a user's action on the set; none while the screen shows a
  // stored layout (its writes are no change of the user's).
  std::unique_ptr<UndoStep> userStep();
  void writeTableValue(const kiv::lorb::sysex::BlockNumber &blocks, uint index,
                       const QString &text, bool send);

  CurveGraphBase *m_graph = nullptr;
  SimpleFader *m_valueFader = nullptr;
  EditorPartsComboBox *m_blockBox = nullptr;
  EditorPartsComboBox *m_countBox = nullptr;
  EditorPartsComboBox *m_nodeNumberBox = nullptr;
  EditorPartsComboBox *m_outputTargetBox = nullptr;
  QLineEdit *m_nodeXEdit = nullptr;
  QLineEdit *m_nodeYEdit = nullptr;
  QLineEdit *m_firstValueEdit = nullptr;
  QLineEdit *m_lastValueEdit = nullptr;
  bool m_restoring = false; // showing a stored layout: its writes are no user step
};

class TableEditorWidget : public CurveTableEditorBase {
  Q_OBJECT
public:
  explicit TableEditorWidget(QWidget *parent = nullptr);
  ~TableEditorWidget() override;

  void setupParts() override;
  void setPsDataContainer(kiv::ted::data::PsDataContainer *container) override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::TABLE; }
  int tableSize() const override { return 128; }

  static int firstNodeY() { return s_firstNodeY; }
  static int lastNodeY() { return s_lastNodeY; }
  static QString outputTargetName() { return s_outputTargetName; }

  void curveComputed(const QList<QPoint> &curve, const QList<QPoint> &nodes) override;
  void setGraphValuetoTable(const QList<QPoint> &curve, const QList<QPoint> &nodes) {
    curveComputed(curve, nodes);
  }
  void showStoredLayout() override;

  // Writes the MIDI arrange data of tables 2 and 3 into `folder`, named after
  // the set; false with a message in *error when it cannot.
  bool writeMidiArrangeData(const QString &folder, QString *error) const;
  // The folder chooser of "Out MIDI Arrange Data" (tests set their own).
  static void setExportFolderChooser(std::function<QString(QWidget *)> chooser);

protected:
  void setGraphDegree(int degree) override { TableGraph::setCurveDegree(degree); }
  void moveNode(int x, int y, int index) override { settableValuetoGraph(x, y, index); }
  QPoint heldValuePoint(int index, uint value) const override;
  uint heldValue(int index) const override;

private slots:
  void on_outarrangeButton_clicked();
  void on_miditestenableCheckBox_toggled(bool checked);
  void setTableFirstValue(const QString &text);
  void setTableLastValue(const QString &text);
  void settableValuetoGraph(int x, int y, int num);
  void setMidiArrangeVol(const QString &text);
  void setOutputCSourceNum(const QString &text);

private:
  bool isMidiTable() const;
  void restoreLayout();

  Ui::TableEditorWidget *ui;
  static int s_firstNodeY;
  static int s_lastNodeY;
  static QString s_outputTargetName;
};

class ExtTblEditorWidget : public CurveTableEditorBase {
  Q_OBJECT
public:
  explicit ExtTblEditorWidget(QWidget *parent = nullptr);
  ~ExtTblEditorWidget() override;

  void setupParts() override;
  void setPsDataContainer(kiv::ted::data::PsDataContainer *container) override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::EXTTBL; }
  int tableSize() const override { return 256; }

  static int extTblFirstValue() { return s_firstValue; }
  static int extTblLastValue() { return s_lastValue; }
  static QString outputTargetName() { return s_outputTargetName; }

  void curveComputed(const QList<QPoint> &curve, const QList<QPoint> &nodes) override;
  void setGraphValuetoExtTbl(const QList<QPoint> &curve, const QList<QPoint> &nodes) {
    curveComputed(curve, nodes);
  }
  void showStoredLayout() override;

protected:
  void setGraphDegree(int degree) override { ExtTblGraph::setCurveDegree(degree); }
  void moveNode(int x, int y, int index) override { setExtTblValuetoGraph(x, y, index); }
  QPoint heldValuePoint(int index, uint value) const override;
  uint heldValue(int index) const override;

private slots:
  void setExtTblFirstValue(const QString &text);
  void setExtTblLastValue(const QString &text);
  void setExtTblValuetoGraph(int x, int y, int index);
  void setOutputCSourceNum(const QString &text);

private:
  void restoreLayout();

  Ui::ExtTblEditorWidget *ui;
  static int s_firstValue;
  static int s_lastValue;
  static QString s_outputTargetName;
};

} // namespace gui
} // namespace ted
} // namespace kiv
