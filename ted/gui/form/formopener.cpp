#include "ted/gui/form/formopener.h"

#include "lb/source/gui/desktopfit.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/form/editorforms.h"
#include "ted/gui/form/formresources.h"

#include <QRect>

#include <algorithm>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

EditorFormBase *createEditorForm(PS::Category category, QWidget *parent) {
  const EditorFormRow *row = editorFormRow(category);
  return row ? row->createForm(parent) : nullptr;
}

QList<PS::Category> editorFormCategories() {
  QList<PS::Category> categories;
  for (const EditorFormRow &row : editorFormRows())
    categories.append(row.category);
  std::sort(categories.begin(), categories.end());
  return categories;
}

PS::Category editorFormCategory(const QString &name) {
  // A form's display name is its category's name in mixed case.
  const EditorFormRow *row = editorFormRow(name);
  return row ? row->category : PS::NO_CATEGORY;
}

void restoreEditorFormGeometry(EditorFormBase *form) {
  using kiv::ted::data::ToneEditorSettings;
  if (!form || !form->isWindow())
    return;
  QRect stored =
      formSetting(ToneEditorSettings::categoryKey(form->category(), ToneEditorSettings::WindowGeometry)).toRect();
  if (!stored.isValid())
    return;
  // The stored rectangle is the window without its frame, and so is the one
  // given back: the window opens exactly where it was.  One stored on a
  // larger desktop (or edited by hand) is cut to the available area and
  // moved inside it, so the whole window can be reached.
  const QRect area = kiv::lorb::gui::desktopArea();
  if (!area.isNull()) {
    stored.setSize(stored.size().boundedTo(area.size()));
    stored = kiv::lorb::gui::fitIntoArea(stored, area);
  }
  form->setGeometry(stored);
}

EditorFormBase *openEditorForm(PS::Category category, QWidget *parent, bool show) {
  EditorFormBase *form = createEditorForm(category, parent);
  if (!form)
    return nullptr;
  form->initializeForm();
  restoreEditorFormGeometry(form);
  form->unlockPsData();
  if (show)
    form->show();
  return form;
}

} // namespace gui
} // namespace ted
} // namespace kiv
