#pragma once
// The eighteen developer editor forms, one per parameter-set category: each
// fixes its category and installs its screen.  The screen each form shows
// comes from its createScreen() in editorformscreens.cpp.

#include "ted/gui/form/editorformbase.h"

namespace kiv {
namespace ted {
namespace gui {

// Category EXTTBL; screen ExtTblEditorWidget (ted/gui/tables).
class ExtTblEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit ExtTblEditor(QWidget *parent = nullptr);
  ~ExtTblEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category TABLE; screen TableEditorWidget (ted/gui/tables).
class TableEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit TableEditor(QWidget *parent = nullptr);
  ~TableEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category WAVEPARAM; screen WaveParamEditorWidget (ted/gui/wave).
class WaveParamEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit WaveParamEditor(QWidget *parent = nullptr);
  ~WaveParamEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category SPLIT; screen SplitEditorWidget (ted/gui/split).
class SplitEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit SplitEditor(QWidget *parent = nullptr);
  ~SplitEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category INST; screen InstEditorWidget (ted/gui/inst).
class InstEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit InstEditor(QWidget *parent = nullptr);
  ~InstEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category PIANO; screen PianoEditorWidget (ted/gui/piano).
class PianoEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit PianoEditor(QWidget *parent = nullptr);
  ~PianoEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category MELODY; screen MelodyEditorWidget (ted/gui/melody).
class MelodyEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit MelodyEditor(QWidget *parent = nullptr);
  ~MelodyEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category DRUM; screen DrumEditorWidget (ted/gui/drum).
class DrumEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit DrumEditor(QWidget *parent = nullptr);
  ~DrumEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category TONE; screen ToneEditorWidget (ted/gui/tone).
class ToneEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit ToneEditor(QWidget *parent = nullptr);
  ~ToneEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category SYSTEM; screen SystemEditorWidget (ted/gui/system).
class SystemEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit SystemEditor(QWidget *parent = nullptr);
  ~SystemEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category RESONATOR; screen ResonatorEditorWidget (ted/gui/tables).
class ResonatorEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit ResonatorEditor(QWidget *parent = nullptr);
  ~ResonatorEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category LMMELODY; screen LMMelodyEditorWidget (ted/gui/lm).
class LMMelodyEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit LMMelodyEditor(QWidget *parent = nullptr);
  ~LMMelodyEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category LMPIANO; screen LMPianoEditorWidget (ted/gui/lm).
class LMPianoEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit LMPianoEditor(QWidget *parent = nullptr);
  ~LMPianoEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category LAYERTONE; screen LayerToneEditorWidget (ted/gui/layertone).
class LayerToneEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit LayerToneEditor(QWidget *parent = nullptr);
  ~LayerToneEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category PATCH; screen PatchEditorWidget (ted/gui/patch).
class PatchEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit PatchEditor(QWidget *parent = nullptr);
  ~PatchEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category SPEC; screen SpecEditorWidget (ted/gui/spec).
class SpecEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit SpecEditor(QWidget *parent = nullptr);
  ~SpecEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category STRETCHTUNE; screen StretchTuneEditorWidget (ted/gui/tables).
class StretchTuneEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit StretchTuneEditor(QWidget *parent = nullptr);
  ~StretchTuneEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

// Category TONESTRETCHTUNE; screen ToneStretchTuneEditorWidget (ted/gui/tables).
class ToneStretchTuneEditor : public EditorFormBase {
  Q_OBJECT
public:
  explicit ToneStretchTuneEditor(QWidget *parent = nullptr);
  ~ToneStretchTuneEditor() override;
  static EditorWidgetBase *createScreen(QWidget *parent);
};

} // namespace gui
} // namespace ted
} // namespace kiv
