#pragma once
// The three-step pitch envelope editors of the instrument and split screens:
// the level of each step is edited as a coarse and a fine part of one stored
// value centred on 8192.
//
// Embedding: construct InstPitchEnvelopeEditorWidget or
// SplitPitchEnvelopeEditorWidget with the host screen as parent and add it
// with addDetachedChildEditor.

#include "ted/gui/framework/editorwidgetbase.h"

#include <QList>
#include <QPair>

class QLabel;

namespace Ui {
class PitchEnvelopeEditorWidget;
class PitchEnvelopeStepUnitWidget;
} // namespace Ui

namespace kiv {
namespace ted {
namespace gui {

class PitchEnvelopeEditorWidget;
class SimpleFader;

// The painted pitch envelope: level up, time across, segments black, red,
// black so that the hold stands out.
class PitchEnvelopeGraph : public QWidget {
  Q_OBJECT
public:
  explicit PitchEnvelopeGraph(QWidget *parent = nullptr);

  // The points in widget coordinates as painted.
  QVector<QPointF> screenPoints() const;
  static QColor segmentColour(int segment);

  PitchEnvelopeEditorWidget *editor = nullptr;
  QList<QPair<double, double>> pitchPoints; // (level, rate)

protected:
  void paintEvent(QPaintEvent *event) override;
};

class PitchEnvelopeStepUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  PitchEnvelopeStepUnitWidget(int stepIndex, PitchEnvelopeEditorWidget *editor);
  ~PitchEnvelopeStepUnitWidget() override;

  void setupParts() override;
  Category psCategory() const override;

  SimpleFader *coarseFader() const;
  SimpleFader *fineFader() const;
  SimpleFader *rateFader() const;
  int stepIndex() const { return m_stepIndex; }

private:
  Ui::PitchEnvelopeStepUnitWidget *ui;
  PitchEnvelopeEditorWidget *editor;
  int m_stepIndex;
};

class PitchEnvelopeEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PitchEnvelopeEditorWidget(QWidget *parent = nullptr);
  ~PitchEnvelopeEditorWidget() override;

  virtual QString editorTitle() const = 0;
  virtual uint levelParameterId() const = 0;
  virtual uint rateParameterId() const = 0;
  virtual int stepCount() const = 0;

  void setupParts() override;
  void reloadFromPsData() override;

  PitchEnvelopeGraph *graph() const;
  QList<PitchEnvelopeStepUnitWidget *> stepUnits() const { return units; }

public slots:
  void reload() override;
  void reloadGraph();
  void reloadGraph(kiv::lorb::sysex::PS::Category category, uint id);

private:
  Ui::PitchEnvelopeEditorWidget *ui;
  QList<PitchEnvelopeStepUnitWidget *> units;
  bool ready = false;
};

class InstPitchEnvelopeEditorWidget : public PitchEnvelopeEditorWidget {
  Q_OBJECT
public:
  explicit InstPitchEnvelopeEditorWidget(QWidget *parent = nullptr)
      : PitchEnvelopeEditorWidget(parent) {}
  Category psCategory() const override { return kiv::lorb::sysex::PS::INST; }
  QString editorTitle() const override { return QStringLiteral("InstPitchEnvelopeEditor"); }
  uint levelParameterId() const override { return 4; }
  uint rateParameterId() const override { return 5; }
  int stepCount() const override { return 3; }
};

class SplitPitchEnvelopeEditorWidget : public PitchEnvelopeEditorWidget {
  Q_OBJECT
public:
  explicit SplitPitchEnvelopeEditorWidget(QWidget *parent = nullptr)
      : PitchEnvelopeEditorWidget(parent) {}
  Category psCategory() const override { return kiv::lorb::sysex::PS::SPLIT; }
  QString editorTitle() const override { return QStringLiteral("SplitPitchEnvelopeEditor"); }
  uint levelParameterId() const override { return 3; }
  uint rateParameterId() const override { return 4; }
  int stepCount() const override { return 3; }
};

} // namespace gui
} // namespace ted
} // namespace kiv
