// The form classes and their table: every constructor, factory and row is
// made from the rows of editorformtable.h.  The form's container, list,
// file names and settings keys keep the form's own category whatever the
// screen reports.

#include "ted/gui/form/editorforms.h"

#include "ted/gui/form/editorformtable.h"
#include "ted/gui/drum/drumeditorwidget.h"
#include "ted/gui/inst/insteditorwidget.h"
#include "ted/gui/layertone/layertoneeditorwidget.h"
#include "ted/gui/lm/lmmelodyeditorwidget.h"
#include "ted/gui/lm/lmpianoeditorwidget.h"
#include "ted/gui/melody/melodyeditorwidget.h"
#include "ted/gui/patch/stagesettingeditor.h"
#include "ted/gui/piano/pianoeditorwidget.h"
#include "ted/gui/resonator/resonatoreditorwidget.h"
#include "ted/gui/spec/speceditorwidget.h"
#include "ted/gui/split/spliteditorwidget.h"
#include "ted/gui/stretchtune/stretchtuneeditors.h"
#include "ted/gui/system/systemeditorwidget.h"
#include "ted/gui/tables/curvetableeditors.h"
#include "ted/gui/tone/toneeditorwidget.h"
#include "ted/gui/wave/waveparameditorwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

template <class Screen> EditorWidgetBase *newScreen(QWidget *parent) {
  return new Screen(parent);
}

// The C-source export names an extended table's file after the screen's
// output target.
template <> EditorWidgetBase *newScreen<ExtTblEditorWidget>(QWidget *parent) {
  EditorFormBase::setExtTblOutputTargetProvider(&ExtTblEditorWidget::outputTargetName);
  return new ExtTblEditorWidget(parent);
}

template <class Form> EditorFormBase *newForm(QWidget *parent) { return new Form(parent); }

} // namespace

#define VQ_DEFINE_FORM(Name, Category, Form, Screen)                                              \
  Form::Form(QWidget *parent) : EditorFormBase(PS::Category, parent) {                            \
    setEditorWidget(newScreen<Screen>(this));                                                      \
  }                                                                                                \
  Form::~Form() = default;
VQ_EDITOR_FORMS(VQ_DEFINE_FORM)
#undef VQ_DEFINE_FORM

const QVector<EditorFormRow> &editorFormRows() {
#define VQ_FORM_ROW(Name, Category, Form, Screen)                                                 \
  {PS::Category, QStringLiteral(#Name), &Form::staticMetaObject, &newForm<Form>, &newScreen<Screen>},
  static const QVector<EditorFormRow> rows{VQ_EDITOR_FORMS(VQ_FORM_ROW)};
#undef VQ_FORM_ROW
  return rows;
}

const EditorFormRow *editorFormRow(PS::Category category) {
  for (const EditorFormRow &row : editorFormRows())
    if (row.category == category)
      return &row;
  return nullptr;
}

const EditorFormRow *editorFormRow(const QString &name) {
  for (const EditorFormRow &row : editorFormRows())
    if (row.name.compare(name, Qt::CaseInsensitive) == 0)
      return &row;
  return nullptr;
}

} // namespace gui
} // namespace ted
} // namespace kiv
