#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QEvent;
class QWidget;

namespace kiv {
namespace ted {
namespace gui {

// Registers the compiled-in images of the user tone editor page (file-bar
// icons, spin-box and combo-box arrows).  The library is static, so the page
// calls this before its form is built; calling it again does nothing.
void ensureUserToneResources();

// Gives the built form the 10-pixel font for which its fixed places and
// sizes are made, so captions fit whatever the desktop's default font is.
// The font is set on every widget of the form: the form's style sheets and
// its parentless tab pages keep a font set on the host alone from reaching
// the controls.
void applyToneFormFont(QWidget *host);

// Gives each widget of a built form the style sheet that the form keeps for
// it in the dynamic property "formStyleSheet", parents before their
// children, and drops the property.  Applied once the form stands in its
// final place, no sheet is parsed or polished twice; the widgets end with
// exactly the sheets the form names.  The subtrees of the widgets in
// onFirstShow take theirs when that widget is first shown, before it is
// painted; what a widget that has not been shown looks like matters to no one.
// The subtrees of the widgets in held are left alone (a HeldStyleSheets
// gives them theirs).
void applyFormStyleSheets(QWidget *host, const QList<QWidget *> &onFirstShow = {},
                          const QList<QWidget *> &held = {});

// Holds a part of a built form out of every style sheet until the part is
// first shown: a hidden part then costs little at start-up, and what is
// built into it (fonts, panels, tab pages moved under their tab widget)
// runs under the plain style.  At its first show the part takes the sheet
// given by setPartSheet (the sheets of the editor's hosts, held back from
// them so they do not reach the part early) together with its own from the
// form, in one sheet (their rules must select different widgets), and then
// the form's kept sheets of its subtree as applyFormStyleSheets gives them,
// those of onFirstShow when each is first shown.
class HeldStyleSheets : public QObject {
public:
  HeldStyleSheets(QWidget *part, const QList<QWidget *> &onFirstShow);
  void setPartSheet(const QString &sheet);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void apply();
  QString combinedSheet() const;
  QWidget *part;
  QList<QWidget *> tops;
  QString partSheet;
  QString formSheet;
  bool applied = false;
};

// Gives the open lists of the form's combo boxes a readable highlighted
// entry.  Drawn as menu entries (the style's default for a combo box's list),
// the highlighted entry would take the combo box's own sheet: its gradient as
// background and its black text.  Drawn as list rows, it takes the list's
// selection colours, and the sheets stay as the form names them.
void useReadableComboLists(QWidget *host);

// The descendant of page named name, the one QObject::findChild would give
// (null when there is none).  The page's descendants are indexed by name on
// the first call: the panels look their controls up by name hundreds of
// times while the page is built, each walk of its 1,200 objects costly.
QObject *formChild(QWidget *page, const char *name);

} // namespace gui
} // namespace ted
} // namespace kiv
