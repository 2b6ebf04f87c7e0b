#pragma once
// Opening a developer editor form: the form of a category is built,
// initialised (title, first memory type, list loaded), its container made
// editable, and shown.  Nothing in the main window opens one; tests and
// developer tools do.

#include "lb/source/midi/ps/ps.h"

class QWidget;

namespace kiv {
namespace ted {
namespace gui {

class EditorFormBase;

// A new, not yet initialised form of the category; null for a category
// without a developer editor form.
EditorFormBase *createEditorForm(kiv::lorb::sysex::PS::Category category, QWidget *parent = nullptr);

// createEditorForm, then initializeForm, unlockPsData and show (unless
// `show` is false).  Null for a category without a form.
EditorFormBase *openEditorForm(kiv::lorb::sysex::PS::Category category, QWidget *parent = nullptr,
                               bool show = true);

} // namespace gui
} // namespace ted
} // namespace kiv
