#pragma once
// The developer editor forms, one per parameter-set category that has a
// screen.  Each form fixes its category and installs its screen; which
// category and which screen is said once, in editorformtable.h.  The
// classes are spelt out here because each has a meta-object of its own.

#include <QVector>

#include "lb/source/midi/ps/ps.h"
#include "ted/gui/form/editorformbase.h"

struct QMetaObject;

namespace kiv {
namespace ted {
namespace gui {

class EditorWidgetBase;

// What every form class declares: a constructor taking the parent widget
// alone, and the destructor.
#define VQ_EDITOR_FORM_MEMBERS(Form)                                                              \
public:                                                                                            \
  explicit Form(QWidget *parent = nullptr);                                                        \
  ~Form() override;

class ExtTblEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(ExtTblEditor)
};
class TableEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(TableEditor)
};
class WaveParamEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(WaveParamEditor)
};
class SplitEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(SplitEditor)
};
class InstEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(InstEditor)
};
class PianoEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(PianoEditor)
};
class MelodyEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(MelodyEditor)
};
class DrumEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(DrumEditor)
};
class ToneEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(ToneEditor)
};
class SystemEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(SystemEditor)
};
class ResonatorEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(ResonatorEditor)
};
class LMMelodyEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(LMMelodyEditor)
};
class LMPianoEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(LMPianoEditor)
};
class LayerToneEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(LayerToneEditor)
};
class PatchEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(PatchEditor)
};
class SpecEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(SpecEditor)
};
class StretchTuneEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(StretchTuneEditor)
};
class ToneStretchTuneEditor : public EditorFormBase {
  Q_OBJECT
  VQ_EDITOR_FORM_MEMBERS(ToneStretchTuneEditor)
};

// One row of editorformtable.h.
struct EditorFormRow {
  kiv::lorb::sysex::PS::Category category;
  QString name; // the display name
  const QMetaObject *form;
  EditorFormBase *(*createForm)(QWidget *parent);
  EditorWidgetBase *(*createScreen)(QWidget *parent);
};

// Every form, in the table's order.
const QVector<EditorFormRow> &editorFormRows();
// The row of a category, or of a display name (compared without case);
// null when no form has it.
const EditorFormRow *editorFormRow(kiv::lorb::sysex::PS::Category category);
const EditorFormRow *editorFormRow(const QString &name);

} // namespace gui
} // namespace ted
} // namespace kiv
