/*
 * Declares a shared base that does the building, binding and drawing, and three concrete editors
 * that only supply answers: category, title, parameter ids, step count and names. The base asks
 * for these answers in setupParts and updateGraph, so a new envelope kind needs a subclass and no
 * new logic. An editor is bound to one oscillator for life, and its block number list doubles as
 * the flag for a refused number.
 */
#pragma once
// The level/time envelope editors of one layer-tone oscillator: amp, pitch
// and filter envelope, one step unit (level and time fader) per step and a
// graph that follows every change.
//
// Embedding: `auto *e = new LayerToneAmpEnvelopeEditorWidget(oscillator,
// parent);` then hand it the LAYERTONE container and run its setupParts, as
// addChildEditor / addDetachedChildEditor do.  A negative oscillator number
// is refused: such an editor builds no units and binds nothing.

#include "ted/gui/envelope/tvaenvelopegraph.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QStringList>

namespace Ui {
class LevelTimeEnvelopeEditorWidget;
class LevelTimeEnvelopeStepUnitWidget;
} // namespace Ui

namespace kiv {
namespace ted {
namespace gui {

class LevelTimeEnvelopeEditorWidget;
class SimpleFader;


// One column of the editor, holding the faders of a single step. It has no category or parameter
// ids of its own but asks the editor for them, so it must not outlive that editor.
class LevelTimeEnvelopeStepUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  LevelTimeEnvelopeStepUnitWidget(quint16 oscillatorNumber, int step,
                                  LevelTimeEnvelopeEditorWidget *editor);
  ~LevelTimeEnvelopeStepUnitWidget() override;

  void setupParts() override;
  Category psCategory() const override;

  SimpleFader *levelFader() const;
  SimpleFader *timeFader() const;

public slots:
  // Writes the oscillator and step blocks to the unit's parts again. Unlike the slot of the same
  // name in the other envelope editors it takes no number, since both values are fixed at
  // construction.
  void switchEnvelopeNumber();
  void increaseLevel();
  void decreaseLevel();

private:
  Ui::LevelTimeEnvelopeStepUnitWidget *ui;
  LevelTimeEnvelopeEditorWidget *editor;
  quint16 oscillatorNumber;
  int step;
};

class LevelTimeEnvelopeEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  // The number is a signed int so that a negative one can be recognised before it is narrowed to
  // quint16.
  LevelTimeEnvelopeEditorWidget(int oscillatorNumber, QWidget *parent = nullptr);
  ~LevelTimeEnvelopeEditorWidget() override;

  // Empty until setupParts has run, and it stays empty for an editor without an oscillator.
  QList<EditorPartsMixin *> parts() const override { return stepParts; }
  void setupParts() override;
  void reload() override;
  void adaptToParameterEditor() override;

  virtual QString envelopeTitle() const = 0;
  virtual uint levelItemId() const = 0;
  virtual uint timeItemId() const = 0;
  virtual int stepCount() const = 0;
  virtual bool showsCentreLine() const { return false; }
  // Should hold at least stepCount() names; steps past the end get a blank label.
  virtual QStringList stepNames() const = 0;
  // Zero-based index of the step handed to the graph as its sustain step. It has to be below
  // stepCount(): the default 5 fits the seven-step envelopes, so a shorter one must override it.
  virtual int sustainIndex() const { return 5; }

  // False when the editor was given a negative oscillator number.
  bool hasOscillator() const { return !blocks.isEmpty(); }
  TvaEnvelopeGraph *envelopeGraph() const { return graph; }
  QList<LevelTimeEnvelopeStepUnitWidget *> units() const { return stepUnits; }
  QWidget *graphBase() const;

public slots:
  void updateGraph();
  // Ignores calls whose category or id belongs to some other parameter, so it can be connected
  // straight to the container's change signal.
  void updateGraph(kiv::lorb::sysex::PS::Category category, uint id);

private:
  Ui::LevelTimeEnvelopeEditorWidget *ui;
  // Holds the oscillator number as its single entry, or nothing if the number was refused. Code
  // that calls first() must check hasOscillator() beforehand.
  BlockNumber blocks;
  TvaEnvelopeGraph *graph = nullptr;
  QList<LevelTimeEnvelopeStepUnitWidget *> stepUnits;
  // Two entries per step, level then time, pointing at faders that belong to the step units.
  QList<EditorPartsMixin *> stepParts;
};

class LayerToneAmpEnvelopeEditorWidget : public LevelTimeEnvelopeEditorWidget {
  Q_OBJECT
public:
  LayerToneAmpEnvelopeEditorWidget(int oscillatorNumber, QWidget *parent = nullptr)
      : LevelTimeEnvelopeEditorWidget(oscillatorNumber, parent) {}
  Category psCategory() const override { return kiv::lorb::sysex::PS::LAYERTONE; }
  QString envelopeTitle() const override { return QStringLiteral("OSC%1 Amp Envelope"); }
  uint levelItemId() const override { return 37; }
  uint timeItemId() const override { return 38; }
  int stepCount() const override { return 7; }
  QStringList stepNames() const override;
};

// The odd one out of the three: four steps instead of seven, a centre line in the graph, and its
// own step names.
class LayerTonePitchEnvelopeEditorWidget : public LevelTimeEnvelopeEditorWidget {
  Q_OBJECT
public:
  LayerTonePitchEnvelopeEditorWidget(int oscillatorNumber, QWidget *parent = nullptr)
      : LevelTimeEnvelopeEditorWidget(oscillatorNumber, parent) {}
  Category psCategory() const override { return kiv::lorb::sysex::PS::LAYERTONE; }
  QString envelopeTitle() const override { return QStringLiteral("OSC%1 Pitch Envelope"); }
  uint levelItemId() const override { return 20; }
  uint timeItemId() const override { return 21; }
  int stepCount() const override { return 4; }
  bool showsCentreLine() const override { return true; }
  QStringList stepNames() const override;
  // The last of the four steps, since the default index 5 would lie outside this envelope.
  int sustainIndex() const override { return 3; }
};

class LayerToneFilterEnvelopeEditorWidget : public LevelTimeEnvelopeEditorWidget {
  Q_OBJECT
public:
  LayerToneFilterEnvelopeEditorWidget(int oscillatorNumber, QWidget *parent = nullptr)
      : LevelTimeEnvelopeEditorWidget(oscillatorNumber, parent) {}
  Category psCategory() const override { return kiv::lorb::sysex::PS::LAYERTONE; }
  QString envelopeTitle() const override { return QStringLiteral("OSC%1 Filter Envelope"); }
  uint levelItemId() const override { return 30; }
  uint timeItemId() const override { return 31; }
  int stepCount() const override { return 7; }
  QStringList stepNames() const override;
};

} // namespace gui
} // namespace ted
} // namespace kiv
