#include "ted/gui/form/formopener.h"

#include "ted/gui/form/editorforms.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

EditorFormBase *createEditorForm(PS::Category category, QWidget *parent) {
  switch (category) {
  case PS::EXTTBL:
    return new ExtTblEditor(parent);
  case PS::TABLE:
    return new TableEditor(parent);
  case PS::WAVEPARAM:
    return new WaveParamEditor(parent);
  case PS::SPLIT:
    return new SplitEditor(parent);
  case PS::INST:
    return new InstEditor(parent);
  case PS::PIANO:
    return new PianoEditor(parent);
  case PS::MELODY:
    return new MelodyEditor(parent);
  case PS::DRUM:
    return new DrumEditor(parent);
  case PS::TONE:
    return new ToneEditor(parent);
  case PS::SYSTEM:
    return new SystemEditor(parent);
  case PS::RESONATOR:
    return new ResonatorEditor(parent);
  case PS::LMMELODY:
    return new LMMelodyEditor(parent);
  case PS::LMPIANO:
    return new LMPianoEditor(parent);
  case PS::LAYERTONE:
    return new LayerToneEditor(parent);
  case PS::PATCH:
    return new PatchEditor(parent);
  case PS::SPEC:
    return new SpecEditor(parent);
  case PS::STRETCHTUNE:
    return new StretchTuneEditor(parent);
  case PS::TONESTRETCHTUNE:
    return new ToneStretchTuneEditor(parent);
  default:
    return nullptr;
  }
}

EditorFormBase *openEditorForm(PS::Category category, QWidget *parent, bool show) {
  EditorFormBase *form = createEditorForm(category, parent);
  if (!form)
    return nullptr;
  form->initializeForm();
  form->unlockPsData();
  if (show)
    form->show();
  return form;
}

} // namespace gui
} // namespace ted
} // namespace kiv
