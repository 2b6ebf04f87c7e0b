// The framework's visible widgets at their own sizes: sync buttons in both
// modes and states, the progress window, bound line edits and the shell's
// start page.  Texts must fit; with VQ_SHOTS set each picture is saved
// there as a PNG for a look.

#include "ped/gui/parametereditorrootwidget.h"
#include "tests/container/recordinglink.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"
#include "ted/gui/framework/editorpartslineedit.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/framework/progressbarform.h"

#include "ui_progressbarform.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace fwtest;
using kiv::ted::gui::DataNameLineEdit;
using kiv::ted::gui::PartsSyncButton;
using kiv::ted::gui::PartsSynchronizer;
using kiv::ted::gui::ProgressBarForm;

namespace {
// Without VQ_SHOTS nothing is written and the tests only measure. QVERIFY in a helper marks the
// test as failed but returns only from the helper, so the caller goes on.
void save(QWidget *w, const QString &name) {
  const QString dir = qEnvironmentVariable("VQ_SHOTS");
  if (dir.isEmpty())
    return;
  QDir().mkpath(dir);
  QVERIFY(w->grab().save(QDir(dir).filePath(name + ".png")));
}

// A text fits its widget when its width, plus a small frame, fits.
bool textFits(const QWidget *w, const QString &text, int frame) {
  // The bound is inclusive: a text 40 pixels wide with a frame of 4 fits a widget of 44.
  return w->fontMetrics().horizontalAdvance(text) + frame <= w->width();
}
} // namespace

class TestFrameworkPictures : public QObject {
  Q_OBJECT
private slots:
  void syncButtons() {
    QWidget sheet;
    auto *grid = new QGridLayout(&sheet);
    // No container is given, since these buttons are only drawn and synchronise no parts.
    PartsSynchronizer absolute(nullptr), relative(nullptr);
    relative.setMode(PartsSynchronizer::Relative);
    QList<PartsSyncButton *> buttons;
    int row = 0;
    for (PartsSynchronizer *s : {&absolute, &relative}) {
      grid->addWidget(new QLabel(s == &absolute ? "Absolute" : "Relative"), row, 0);
      // Each row shows one mode, with the off button in column 1 and the on button in column 2.
      for (int on = 0; on < 2; ++on) {
        auto *b = new PartsSyncButton(s, QStringLiteral("G%1").arg(on));
        b->setState(on == 1);
        grid->addWidget(b, row, 1 + on);
        buttons << b;
      }
      ++row;
    }
    sheet.show();
    // Sizes are final only once the window is shown and laid out, so the measurements wait for it.
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    for (PartsSyncButton *b : buttons) {
      QCOMPARE(b->size(), QSize(16, 16));
      QVERIFY(textFits(b, b->text(), 4));
      QVERIFY(b->font().bold());
    }
    save(&sheet, "syncbuttons");
  }

  void progressForm() {
    ProgressBarForm form;
    form.setSubject(QStringLiteral("Exporting wave data"));
    form.setProgress(0.42);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(textFits(form.form()->cancel, form.form()->cancel->text(), 8));
    QVERIFY(textFits(form.form()->subject, form.subject(), 0));
    // QRect::bottom() is the last row inside the rectangle, so a button that touches the form's
    // last row still passes.
    QVERIFY(form.form()->cancel->geometry().bottom() < form.height());
    save(&form, "progressform");
    // The second state is only pictured; no check follows it.
    form.setCancelable(false);
    save(&form, "progressform_notcancelable");
  }

  void lineEdits() {
    kiv::ted::data::RecordingLink link;
    TestEditor editor(PS::TONE);
    PsDataContainer *c = openContainer(PS::TONE, &editor);
    editor.setPsDataContainer(c);
    auto *grid = new QGridLayout(&editor);
    // The samples cover a plain name, a control character and a letter outside ASCII, which is
    // given by its code so that the source stays ASCII.
    const QStringList names{"Grand Piano", "Str\tings", "Ca" + QString(QChar(0xe9)) + "Pad"};
    QList<DataNameLineEdit *> edits;
    for (int i = 0; i < names.size(); ++i) {
      auto *e = new DataNameLineEdit(&editor);
      // All three fields bind to the same parameter. The check on the second one below expects it
      // to keep its own text after the third has been set.
      editor.registerParts(e, 0, BN(), 0); // TONE_TONE_NAME, 16 characters
      e->setValueFromString(names.at(i));
      grid->addWidget(new QLabel(QStringLiteral("Name %1").arg(i + 1)), i, 0);
      grid->addWidget(e, i, 1);
      edits << e;
    }
    // One field is disabled so that the picture shows that look too.
    edits.last()->setEnabled(false);
    editor.resize(260, 100);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    for (DataNameLineEdit *e : edits)
      QVERIFY(textFits(e, e->text(), 8));
    // The tab is replaced by one underscore, so the name keeps its length.
    QCOMPARE(edits.at(1)->text(), QStringLiteral("Str_ings"));
    save(&editor, "lineedits");
  }

  void startPage() {
    kiv::ted::data::RecordingLink link;
    // The factory is static and shared by all root widgets. It has to be set before
    // initializeEditors() and is cleared at the end, so that it does not outlive this test.
    kiv::ped::gui::ParameterEditorRootWidget::setEditorFactory([] {
      auto *area = new kiv::ted::gui::GrabbableScrollArea;
      auto *content = new QWidget;
      auto *grid = new QGridLayout(content);
      // Three buttons to a row: i = 7 lands in row 2, column 1.
      for (int i = 0; i < 12; ++i)
        grid->addWidget(new QPushButton(QStringLiteral("Control %1").arg(i + 1)), i / 3, i % 3);
      area->setWidget(content);
      return area;
    });
    kiv::ped::gui::ParameterEditorRootWidget root;
    root.initializeEditors();
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    // The shell has this size whatever the factory's content would ask for.
    QCOMPARE(root.size(), QSize(853, 498));
    save(&root, "startpage");
    kiv::ped::gui::ParameterEditorRootWidget::setEditorFactory({});
  }
};

VQ_TEST_MAIN(TestFrameworkPictures)
#include "tst_frameworkpictures.moc"
