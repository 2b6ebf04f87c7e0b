#include "ted/gui/form/editorforms.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

ExtTblEditor::ExtTblEditor(QWidget *parent) : EditorFormBase(PS::EXTTBL, parent) {
  setEditorWidget(createScreen(this));
}
ExtTblEditor::~ExtTblEditor() = default;

TableEditor::TableEditor(QWidget *parent) : EditorFormBase(PS::TABLE, parent) {
  setEditorWidget(createScreen(this));
}
TableEditor::~TableEditor() = default;

WaveParamEditor::WaveParamEditor(QWidget *parent) : EditorFormBase(PS::WAVEPARAM, parent) {
  setEditorWidget(createScreen(this));
}
WaveParamEditor::~WaveParamEditor() = default;

SplitEditor::SplitEditor(QWidget *parent) : EditorFormBase(PS::SPLIT, parent) {
  setEditorWidget(createScreen(this));
}
SplitEditor::~SplitEditor() = default;

InstEditor::InstEditor(QWidget *parent) : EditorFormBase(PS::INST, parent) {
  setEditorWidget(createScreen(this));
}
InstEditor::~InstEditor() = default;

PianoEditor::PianoEditor(QWidget *parent) : EditorFormBase(PS::PIANO, parent) {
  setEditorWidget(createScreen(this));
}
PianoEditor::~PianoEditor() = default;

MelodyEditor::MelodyEditor(QWidget *parent) : EditorFormBase(PS::MELODY, parent) {
  setEditorWidget(createScreen(this));
}
MelodyEditor::~MelodyEditor() = default;

DrumEditor::DrumEditor(QWidget *parent) : EditorFormBase(PS::DRUM, parent) {
  setEditorWidget(createScreen(this));
}
DrumEditor::~DrumEditor() = default;

ToneEditor::ToneEditor(QWidget *parent) : EditorFormBase(PS::TONE, parent) {
  setEditorWidget(createScreen(this));
}
ToneEditor::~ToneEditor() = default;

SystemEditor::SystemEditor(QWidget *parent) : EditorFormBase(PS::SYSTEM, parent) {
  setEditorWidget(createScreen(this));
}
SystemEditor::~SystemEditor() = default;

ResonatorEditor::ResonatorEditor(QWidget *parent) : EditorFormBase(PS::RESONATOR, parent) {
  setEditorWidget(createScreen(this));
}
ResonatorEditor::~ResonatorEditor() = default;

LMMelodyEditor::LMMelodyEditor(QWidget *parent) : EditorFormBase(PS::LMMELODY, parent) {
  setEditorWidget(createScreen(this));
}
LMMelodyEditor::~LMMelodyEditor() = default;

LMPianoEditor::LMPianoEditor(QWidget *parent) : EditorFormBase(PS::LMPIANO, parent) {
  setEditorWidget(createScreen(this));
}
LMPianoEditor::~LMPianoEditor() = default;

LayerToneEditor::LayerToneEditor(QWidget *parent) : EditorFormBase(PS::LAYERTONE, parent) {
  setEditorWidget(createScreen(this));
}
LayerToneEditor::~LayerToneEditor() = default;

PatchEditor::PatchEditor(QWidget *parent) : EditorFormBase(PS::PATCH, parent) {
  setEditorWidget(createScreen(this));
}
PatchEditor::~PatchEditor() = default;

SpecEditor::SpecEditor(QWidget *parent) : EditorFormBase(PS::SPEC, parent) {
  setEditorWidget(createScreen(this));
}
SpecEditor::~SpecEditor() = default;

StretchTuneEditor::StretchTuneEditor(QWidget *parent) : EditorFormBase(PS::STRETCHTUNE, parent) {
  setEditorWidget(createScreen(this));
}
StretchTuneEditor::~StretchTuneEditor() = default;

ToneStretchTuneEditor::ToneStretchTuneEditor(QWidget *parent) : EditorFormBase(PS::TONESTRETCHTUNE, parent) {
  setEditorWidget(createScreen(this));
}
ToneStretchTuneEditor::~ToneStretchTuneEditor() = default;

} // namespace gui
} // namespace ted
} // namespace kiv
