// The screen of each developer editor form: the one place where a screen
// is wired into its form.  The form's container, list, file names and
// settings keys keep the form's own category whatever the screen reports.

#include "ted/gui/drum/drumeditorwidget.h"
#include "ted/gui/system/systemeditorwidget.h"
#include "ted/gui/form/editorforms.h"
#include "ted/gui/piano/pianoeditorwidget.h"
#include "ted/gui/layertone/layertoneeditorwidget.h"
#include "ted/gui/lm/lmmelodyeditorwidget.h"
#include "ted/gui/lm/lmpianoeditorwidget.h"
#include "ted/gui/patch/stagesettingeditor.h"
#include "ted/gui/resonator/resonatoreditorwidget.h"
#include "ted/gui/spec/speceditorwidget.h"
#include "ted/gui/split/spliteditorwidget.h"
#include "ted/gui/stretchtune/stretchtuneeditors.h"
#include "ted/gui/melody/melodyeditorwidget.h"
#include "ted/gui/inst/insteditorwidget.h"
#include "ted/gui/tables/curvetableeditors.h"
#include "ted/gui/tone/toneeditorwidget.h"
#include "ted/gui/wave/waveparameditorwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

// ExtTblEditorWidget, ted/gui/tables
EditorWidgetBase *ExtTblEditor::createScreen(QWidget *parent) {
  // The C-source export names its file after the screen's output target.
  setExtTblOutputTargetProvider(&ExtTblEditorWidget::outputTargetName);
  return new ExtTblEditorWidget(parent);
}

// TableEditorWidget, ted/gui/tables
EditorWidgetBase *TableEditor::createScreen(QWidget *parent) {
  return new TableEditorWidget(parent);
}

// WaveParamEditorWidget, ted/gui/wave
EditorWidgetBase *WaveParamEditor::createScreen(QWidget *parent) {
  return new WaveParamEditorWidget(parent);
}

// SplitEditorWidget, ted/gui/split
EditorWidgetBase *SplitEditor::createScreen(QWidget *parent) {
  return new SplitEditorWidget(parent);
}

// InstEditorWidget, ted/gui/inst
EditorWidgetBase *InstEditor::createScreen(QWidget *parent) {
  return new InstEditorWidget(parent);
}

// PianoEditorWidget, ted/gui/piano
EditorWidgetBase *PianoEditor::createScreen(QWidget *parent) {
  return new PianoEditorWidget(parent);
}

// MelodyEditorWidget, ted/gui/melody
EditorWidgetBase *MelodyEditor::createScreen(QWidget *parent) {
  return new MelodyEditorWidget(parent);
}

// DrumEditorWidget, ted/gui/drum
EditorWidgetBase *DrumEditor::createScreen(QWidget *parent) {
  return new DrumEditorWidget(parent);
}

// ToneEditorWidget, ted/gui/tone
EditorWidgetBase *ToneEditor::createScreen(QWidget *parent) {
  return new ToneEditorWidget(parent);
}

// SystemEditorWidget, ted/gui/system
EditorWidgetBase *SystemEditor::createScreen(QWidget *parent) {
  return new SystemEditorWidget(parent);
}

// ResonatorEditorWidget, ted/gui/resonator
EditorWidgetBase *ResonatorEditor::createScreen(QWidget *parent) {
  return new ResonatorEditorWidget(parent);
}

// LMMelodyEditorWidget, ted/gui/lm
EditorWidgetBase *LMMelodyEditor::createScreen(QWidget *parent) {
  return new LMMelodyEditorWidget(parent);
}

// LMPianoEditorWidget, ted/gui/lm
EditorWidgetBase *LMPianoEditor::createScreen(QWidget *parent) {
  return new LMPianoEditorWidget(parent);
}

// LayerToneEditorWidget, ted/gui/layertone
EditorWidgetBase *LayerToneEditor::createScreen(QWidget *parent) {
  return new LayerToneEditorWidget(parent);
}

// PatchEditorWidget, ted/gui/patch
EditorWidgetBase *PatchEditor::createScreen(QWidget *parent) {
  return new PatchEditorWidget(parent);
}

// SpecEditorWidget, ted/gui/spec
EditorWidgetBase *SpecEditor::createScreen(QWidget *parent) {
  return new SpecEditorWidget(parent);
}

// StretchTuneEditorWidget, ted/gui/stretchtune
EditorWidgetBase *StretchTuneEditor::createScreen(QWidget *parent) {
  return new StretchTuneEditorWidget(parent);
}

// ToneStretchTuneEditorWidget, ted/gui/stretchtune.  Its screen reports the
// form's category, 22 (TONESTRETCHTUNE), so its controls take the records
// and value lists of 22, not those of the stretch-tune category 19.
EditorWidgetBase *ToneStretchTuneEditor::createScreen(QWidget *parent) {
  return new ToneStretchTuneEditorWidget(parent);
}

} // namespace gui
} // namespace ted
} // namespace kiv
