#pragma once
// The stretch-tuning screens: one tuning value (0..1023, 512 = no stretch)
// for each of the 88 piano keys.  STRETCHTUNE holds a curve for each of two
// layers and four velocity splits; TONESTRETCHTUNE a single curve.  Both
// show a Key Number list, the Tuning fader of the chosen key, the keyboard's
// edit-mode switch, a vertical zoom of the curve, and the key unit: the
// curve of all keys painted above an on-screen keyboard of the same scale.

#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/patch/keyboadwidget.h"

#include <QMap>
#include <QStringList>

class QButtonGroup;

namespace Ui {
class AbstractStretchTuneEditorWidget;
class StretchTuneLayerSplitWidget;
class StretchTuneKeyUnitWidget;
} // namespace Ui

namespace kiv {
namespace ted {
namespace gui {

class SimpleFader;
class StretchTuneKeyUnitWidget;

// The 88 key names "A  0" .. "C  8"; position i names key i.
QStringList pianoKeyNames();

class AbstractStretchTuneEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit AbstractStretchTuneEditorWidget(QWidget *parent = nullptr);
  ~AbstractStretchTuneEditorWidget() override;

  void setupParts() override;
  void reload() override;
  // The fader and, with it, the curve.
  void reloadPart(EditorPartsMixin *part) override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::STRETCHTUNE; }

  // Points the Tuning fader at the selected key (and layer and split).
  virtual void applyTuningAddress() = 0;
  // The stored tuning of `key` for drawing: values[0] (and values[1] on the
  // two-layer screen); returns the layer being edited, or -1 for one curve.
  virtual int keyTuneValues(int key, int *values) = 0;

  int keyNum() const { return m_keyNum; }
  int range() const { return m_range; }
  SimpleFader *tuning() const;
  StretchTuneKeyUnitWidget *keyUnit() const { return m_keyUnit; }

public slots:
  // Selects a key: the list, the Tuning fader and the curve follow.
  virtual void setStretchTuneKeyNum(int key);

private slots:
  void on_enableEditMode_toggled(bool checked);
  void on_rangeMode_currentIndexChanged(int index);

protected:
  // Builds the key unit into the lower area.
  void addKeyUnit();
  void repaintKeyUnit();
  // The tuning of (blocks, key) as a number held to the item's range; a text
  // that is no number is 0.
  int storedTuning(const kiv::lorb::sysex::BlockNumber &blocks, int key) const;

  Ui::AbstractStretchTuneEditorWidget *ui;
  int m_keyNum = 0;
  int m_range = 1024;
  StretchTuneKeyUnitWidget *m_keyUnit = nullptr;
};

class StretchTuneEditorWidget : public AbstractStretchTuneEditorWidget {
  Q_OBJECT
public:
  explicit StretchTuneEditorWidget(QWidget *parent = nullptr);

  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  void applyTuningAddress() override;
  int keyTuneValues(int key, int *values) override;
  // Reloads the Tuning fader (after a copy between blocks).
  void reloadTuning();

  int layerNum() const { return m_layerNum; }
  int splitNum() const { return m_splitNum; }
  bool layer1and2() const { return m_layer1and2; }
  void setLayerNum(int layer) { m_layerNum = qBound(0, layer, 1); }
  void setSplitNum(int split) { m_splitNum = qBound(0, split, 3); }
  void setLayer1and2(bool both) { m_layer1and2 = both; }

private:
  int m_layerNum = 0;
  int m_splitNum = 0;
  bool m_layer1and2 = false;
  bool m_mirrorAllowed = true;
};

class ToneStretchTuneEditorWidget : public AbstractStretchTuneEditorWidget {
  Q_OBJECT
public:
  explicit ToneStretchTuneEditorWidget(QWidget *parent = nullptr);

  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  // The form's own category: the fader takes the records of 22.
  Category psCategory() const override { return kiv::lorb::sysex::PS::TONESTRETCHTUNE; }
  void applyTuningAddress() override;
  int keyTuneValues(int key, int *values) override;
};

// Chooses the layer and split the STRETCHTUNE screen edits, and copies whole
// curves between (layer, split) blocks.
class StretchTuneLayerSplitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit StretchTuneLayerSplitWidget(StretchTuneEditorWidget *editor);
  ~StretchTuneLayerSplitWidget() override;

  void setupParts() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::STRETCHTUNE; }

public slots:
  void setStretchTuneLayerNum(int id);
  void setStretchTuneSplitNum(int id);
  void setStretchTuneLayer1and2(int state);
  void copyStretchTunetoAll();
  void copyStretchTunetoLayerSplit();

private:
  // Copies the curve of `from` onto each block of `to` as one undo step.
  void copyBlocks(const kiv::lorb::sysex::BlockNumber &from,
                  const QList<kiv::lorb::sysex::BlockNumber> &to);

  Ui::StretchTuneLayerSplitWidget *ui;
  StretchTuneEditorWidget *m_editor;
  QButtonGroup *m_groupLayer;
  QButtonGroup *m_groupSplit;
};

class StretchTuneKeyWidget;
class StretchTuneGraphWidget;

// The curve above the keyboard, and their way to the screen.
class StretchTuneKeyUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit StretchTuneKeyUnitWidget(AbstractStretchTuneEditorWidget *editor);
  ~StretchTuneKeyUnitWidget() override;

  void setupParts() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::STRETCHTUNE; }

  void selectKey(int key) { m_editor->setStretchTuneKeyNum(key); }
  int keyTuneValues(int key, int *values) { return m_editor->keyTuneValues(key, values); }
  int keyNum() const { return m_editor->keyNum(); }
  int range() const { return m_editor->range(); }
  StretchTuneKeyWidget *keyboard() const { return m_keyboard; }
  StretchTuneGraphWidget *graph() const { return m_graph; }

private:
  Ui::StretchTuneKeyUnitWidget *ui;
  AbstractStretchTuneEditorWidget *m_editor;
  StretchTuneKeyWidget *m_keyboard = nullptr;
  StretchTuneGraphWidget *m_graph = nullptr;
};

class StretchTuneKeyWidget : public KeyboadWidget {
  Q_OBJECT
public:
  StretchTuneKeyWidget(StretchTuneKeyUnitWidget *unit, int whiteKeyWidth, int whiteKeyHeight,
                       int blackKeyWidth, int blackKeyHeight, int layout);

  Category psCategory() const override { return kiv::lorb::sysex::PS::STRETCHTUNE; }
  // A clicked key becomes the screen's key, then the highlighted one.
  void selectKey(int key) override;
  void keyGeometry(int *whiteKeyWidth, int *whiteKeyHeight, int *blackKeyWidth,
                   int *blackKeyHeight) const;

private:
  StretchTuneKeyUnitWidget *m_unit;
};

class StretchTuneGraphWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  StretchTuneGraphWidget(StretchTuneKeyUnitWidget *unit, StretchTuneKeyWidget *keyboard);

  void setupParts() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::STRETCHTUNE; }

  // The x of key i's point: the middle of a white key, the boundary under a
  // black one.
  static int keyX(int key, int whiteKeyWidth);
  // The y of a value in a window of `range` values around 512 (formed in 64
  // bits; a y beyond an int is held at its end).
  static int valueY(int value, int range, int height);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  StretchTuneKeyUnitWidget *m_unit;
  StretchTuneKeyWidget *m_keyboard;
  int m_whiteKeyWidth = 16;
  int m_whiteKeyHeight = 60;
  int m_height = 120;
  int m_width = 832;
};

} // namespace gui
} // namespace ted
} // namespace kiv
