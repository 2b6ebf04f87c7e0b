#pragma once
// Opening a developer editor form: the form of a category is built,
// initialised (title, first memory type, list loaded), placed where it was
// last closed, its container made editable, and shown.  Nothing in the main
// window opens one; `velmora-qpn --editor NAME` and the tests do.

#include "lb/source/midi/ps/ps.h"

#include <QList>

class QWidget;

namespace kiv {
namespace ted {
namespace gui {

class EditorFormBase;

// A new, not yet initialised form of the category; null for a category
// without a developer editor form.
EditorFormBase *createEditorForm(kiv::lorb::sysex::PS::Category category, QWidget *parent = nullptr);

// The categories that have a developer editor form, in code order.
QList<kiv::lorb::sysex::PS::Category> editorFormCategories();

// The form's category named by `name` (its upper-case category name, e.g.
// "TONE"; letter case ignored); NO_CATEGORY when no form has that name.
kiv::lorb::sysex::PS::Category editorFormCategory(const QString &name);

// Gives the form the window geometry stored under its category's
// "WindowGeometry" key of the tone-editor settings (the form stores it when
// it closes), no larger than the desktop's available area and moved inside
// it.  Nothing happens when no geometry is stored.
void restoreEditorFormGeometry(EditorFormBase *form);

// createEditorForm, then initializeForm, restoreEditorFormGeometry,
// unlockPsData and show (unless `show` is false).  Null for a category
// without a form.
EditorFormBase *openEditorForm(kiv::lorb::sysex::PS::Category category, QWidget *parent = nullptr,
                               bool show = true);

} // namespace gui
} // namespace ted
} // namespace kiv
