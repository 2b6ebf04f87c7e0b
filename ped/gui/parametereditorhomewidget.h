#pragma once
// A start page for the parameter editors: a "Stage Setting" box with a zone
// area and the buttons "Zone Edit", "System Effect" and "Master Effect",
// and beside it "Mixer" and "Setting".  It asks its host for an editor tab
// by number (emitEditorTab): "Mixer" asks for tab 5, "Setting" for tab 6;
// the other buttons do nothing yet.  A host that wants the page creates it,
// calls setupZones() and connects emitEditorTab.

#include <QWidget>

namespace Ui {
class ParameterEditorHomeWidget;
class ParameterEditorHomeZoneWidget;
} // namespace Ui

namespace kiv {
namespace ped {
namespace gui {

class ParameterEditorHomeWidget : public QWidget {
  Q_OBJECT
public:
  explicit ParameterEditorHomeWidget(QWidget *parent = nullptr);
  ~ParameterEditorHomeWidget() override;

  // Fills the zone area with the boxes of zones 0 to 3, one above another.
  virtual void setupZones();

signals:
  void emitEditorTab(uint num);

private slots:
  void on_mixerButton_clicked();
  void on_settingButton_clicked();
  void on_zoneEditButton_clicked();
  void on_systemEffectButton_clicked();
  void on_masterEffectButton_clicked();

private:
  Ui::ParameterEditorHomeWidget *ui;
};

// The small box of one zone on the home page ("Tone" and "DSP" buttons,
// not wired to anything yet).
class ParameterEditorHomeZoneWidget : public QWidget {
  Q_OBJECT
public:
  explicit ParameterEditorHomeZoneWidget(int zone, QWidget *parent = nullptr);
  ~ParameterEditorHomeZoneWidget() override;

  int zone() const { return m_zone; }

private:
  Ui::ParameterEditorHomeZoneWidget *ui;
  int m_zone;
};

} // namespace gui
} // namespace ped
} // namespace kiv
