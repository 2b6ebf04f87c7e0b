#pragma once
// The developer editor forms, one row per form: its display name (window
// title, settings keys, file ending), its parameter-set category, its form
// class and the screen class it installs.  Everything that needs the list
// of forms reads this table: the form classes' constructors, the opener, the
// command line, and the tests (the form walk's CTest cases are read from
// these rows by tests/formwalk/CMakeLists.txt, so keep one row per line).
//
// X(DisplayName, CATEGORY, FormClass, ScreenClass)

#define VQ_EDITOR_FORMS(X) \
  X(ExtTbl, EXTTBL, ExtTblEditor, ExtTblEditorWidget) \
  X(Table, TABLE, TableEditor, TableEditorWidget) \
  X(WaveParam, WAVEPARAM, WaveParamEditor, WaveParamEditorWidget) \
  X(Split, SPLIT, SplitEditor, SplitEditorWidget) \
  X(Inst, INST, InstEditor, InstEditorWidget) \
  X(Piano, PIANO, PianoEditor, PianoEditorWidget) \
  X(Melody, MELODY, MelodyEditor, MelodyEditorWidget) \
  X(Drum, DRUM, DrumEditor, DrumEditorWidget) \
  X(Tone, TONE, ToneEditor, ToneEditorWidget) \
  X(System, SYSTEM, SystemEditor, SystemEditorWidget) \
  X(Resonator, RESONATOR, ResonatorEditor, ResonatorEditorWidget) \
  X(LMMelody, LMMELODY, LMMelodyEditor, LMMelodyEditorWidget) \
  X(LMPiano, LMPIANO, LMPianoEditor, LMPianoEditorWidget) \
  X(LayerTone, LAYERTONE, LayerToneEditor, LayerToneEditorWidget) \
  X(Patch, PATCH, PatchEditor, PatchEditorWidget) \
  X(Spec, SPEC, SpecEditor, SpecEditorWidget) \
  X(StretchTune, STRETCHTUNE, StretchTuneEditor, StretchTuneEditorWidget) \
  X(ToneStretchTune, TONESTRETCHTUNE, ToneStretchTuneEditor, ToneStretchTuneEditorWidget) \
  /* end of the forms */
