#pragma once
// The multi-step envelope editors: a header (envelope number, loop control,
// "All Level Shift"), the envelope graph and one step unit per step.
//
// Embedding: construct a concrete editor with the host screen as parent and
// add it with the host's addDetachedChildEditor (or addDetachedEditorWithOpener
// with the button that opens it).  The editor then shares the host's
// container and category.  The drum screen writes `instrumentBlock` and calls
// reload() when its instrument changes.

#include "ted/gui/envelope/tvaenvelopegraph.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QVector>

#include <QStringList>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace Ui {
class EnvelopeEditorWidget;
class EnvelopeStepUnitWidget;
} // namespace Ui

namespace kiv {
namespace ted {
namespace gui {

class EnvelopeEditorWidget;
class SimpleFader;

// One column of an envelope editor: step name, level fader, rate fader.
class EnvelopeStepUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  EnvelopeStepUnitWidget(int stepIndex, EnvelopeEditorWidget *editor);
  ~EnvelopeStepUnitWidget() override;

  void setupParts() override;
  void reloadWidget(EditorPartsMixin *part) override;
  Category psCategory() const override;

  int stepIndex() const { return m_stepIndex; }
  SimpleFader *levelFader() const;
  SimpleFader *rateFader() const;
  // The unit's binding rows ("level", "rate") with their shift conversions
  // and fader ranges, and the context they are bound with.
  QVector<BindingRow> bindingRows() const;
  BindContext bindingContext() const { return BindContext{blocksFor(0), 0}; }
  // The unit's block numbers for envelope `envelope` (INST, SPLIT), the
  // editor's instrument (DRUM) or none (other categories), then the step.
  BlockNumber blocksFor(int envelope) const;

public slots:
  void switchEnvelopeNumber(int envelope);
  void increaseLevel();
  void decreaseLevel();

private:
  Ui::EnvelopeStepUnitWidget *ui;
  EnvelopeEditorWidget *editor;
  int m_stepIndex;
  QByteArray m_levelName, m_rateName; // item names the rows point to
};

class EnvelopeEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit EnvelopeEditorWidget(QWidget *parent = nullptr);
  ~EnvelopeEditorWidget() override;

  static QStringList sevenStepNames();
  static QStringList threeStepNames();

  // What the concrete editors answer.
  virtual QString editorTitle() const = 0;
  virtual uint levelParameterId() const = 0;
  virtual int levelShift() const { return 0; }
  virtual uint rateParameterId() const = 0;
  virtual int rateShift() const { return 0; }
  virtual int rateMaximum() const { return 0; }
  virtual uint loopParameterId() const = 0; // 255: no loop control
  virtual int envelopeCount() const { return 1; }
  virtual int stepCount() const = 0;
  virtual bool isBipolar() const { return false; }
  virtual QStringList stepNames() const { return sevenStepNames(); }
  virtual int sustainStep() const { return 5; }

  void setupParts() override;
  void reloadFromPsData() override;

  // First block number of a drum envelope; written by the drum screen.
  int instrumentBlock = 0;

  QList<EnvelopeStepUnitWidget *> stepUnits() const { return units; }
  TvaEnvelopeGraph *graph() const;
  QComboBox *envelopeNumberBox() const;
  QWidget *loopControl() const;
  QToolButton *allLevelUpButton() const;
  QToolButton *allLevelDownButton() const;
  int currentEnvelope() const;

public slots:
  void reload() override;
  void on_allLevelDown_clicked();
  void on_allLevelUp_clicked();
  virtual void switchEnvelopeNumber(int envelope);
  void reloadGraph();
  void reloadGraph(kiv::lorb::sysex::PS::Category category, uint id);

protected:
  void wheelEvent(QWheelEvent *event) override;

private:
  Ui::EnvelopeEditorWidget *ui;
  QList<EnvelopeStepUnitWidget *> units;
};

// The fifteen envelope editor classes differ only in these constants.
struct EnvelopeEditorConstants {
  kiv::lorb::sysex::PS::Category category;
  const char *title;
  const char *levelName;
  uint levelId;
  int levelShift;
  const char *rateName;
  uint rateId;
  int rateMaximum;
  const char *loopName; // nullptr: no loop control
  uint loopId;          // 255: no loop control
  int envelopeCount;
  int stepCount;
  bool bipolar;
  bool threeStepNames;
  int sustainStep;
};

enum class EnvelopeClass {
  InstKff, InstTva, InstTvf, SplitKff, SplitTva, SplitTvf,
  ToneKff, ToneTva, ToneTvf, ToneKeyOffKff, ToneKeyOffTva, ToneKeyOffTvf,
  DrumPitch, TonePitch, ToneKeyOffPitch,
  Count
};

const EnvelopeEditorConstants &envelopeEditorConstants(EnvelopeClass which);

// An envelope editor whose answers are one row of the constants table.
template <EnvelopeClass Which>
class ConstantEnvelopeEditorWidget : public EnvelopeEditorWidget {
public:
  explicit ConstantEnvelopeEditorWidget(QWidget *parent = nullptr) : EnvelopeEditorWidget(parent) {}
  static const EnvelopeEditorConstants &constants() { return envelopeEditorConstants(Which); }

  Category psCategory() const override { return constants().category; }
  QString editorTitle() const override { return QLatin1String(constants().title); }
  uint levelParameterId() const override { return constants().levelId; }
  int levelShift() const override { return constants().levelShift; }
  uint rateParameterId() const override { return constants().rateId; }
  int rateMaximum() const override { return constants().rateMaximum; }
  uint loopParameterId() const override { return constants().loopId; }
  int envelopeCount() const override { return constants().envelopeCount; }
  int stepCount() const override { return constants().stepCount; }
  bool isBipolar() const override { return constants().bipolar; }
  QStringList stepNames() const override {
    return constants().threeStepNames ? threeStepNames() : sevenStepNames();
  }
  int sustainStep() const override { return constants().sustainStep; }
};

using InstKffEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::InstKff>;
using InstTvaEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::InstTva>;
using InstTvfEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::InstTvf>;
using SplitKffEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::SplitKff>;
using SplitTvaEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::SplitTva>;
using SplitTvfEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::SplitTvf>;
using ToneKffEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::ToneKff>;
using ToneTvaEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::ToneTva>;
using ToneTvfEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::ToneTvf>;
using ToneKeyOffKffEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::ToneKeyOffKff>;
using ToneKeyOffTvaEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::ToneKeyOffTva>;
using ToneKeyOffTvfEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::ToneKeyOffTvf>;
using DrumPitchEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::DrumPitch>;
using TonePitchEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::TonePitch>;
using ToneKeyOffPitchEnvelopeEditorWidget = ConstantEnvelopeEditorWidget<EnvelopeClass::ToneKeyOffPitch>;

// A new editor of the given class (for tests and hosts choosing by table).
EnvelopeEditorWidget *createEnvelopeEditor(EnvelopeClass which, QWidget *parent);

} // namespace gui
} // namespace ted
} // namespace kiv
