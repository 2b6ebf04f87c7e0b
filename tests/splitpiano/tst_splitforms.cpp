// The forms of the split screen, the wave split editor and its unit: each
// widget built from its form carries the object names, classes, captions,
// items and sizes that the bindings and the other tests find it by.

#include "tests/support/screenhost/showntext.h"
#include "tests/support/testmain.h"

#include "ted/gui/split/keysplitview.h"
#include "ted/gui/split/spliteditorwidget.h"
#include "ted/gui/split/wavespliteditorwidget.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using namespace kiv::ted::gui;

namespace {

using Factory = std::function<QWidget *()>;

} // namespace

// QtTest keeps the cells of a data table as QVariant, so the factory type must be known to Qt's
// meta type system before addColumn and QFETCH use it. The macro specialises a Qt template and
// therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Factory)

class TestSplitForms : public QObject {
  Q_OBJECT
private slots:
  // Each entry: "name class [shown text]"; a combo box shows its items
  // joined by commas.
  void formObjects_data() {
    // The table holds factories instead of widgets: the widget is built in the test body, which
    // then owns it, and a row that is not run builds nothing.
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("objects");

    // The lambda is wrapped in Factory by hand because the type of a cell must match the type of
    // its column exactly. Captions are listed as stored, so Amp&&TVA keeps its doubled ampersand
    // here.
    QTest::newRow("split screen")
        << Factory([] { return new SplitEditorWidget; }) << "Form"
        << QStringList{"dcoGroupBox QGroupBox DCO",
                       "dcoCoarse kiv::ted::gui::SimpleFader",
                       "dcoFine kiv::ted::gui::SimpleFader",
                       "dcoCentPerKey kiv::ted::gui::SimpleFader",
                       "dcoPitchEnvButton QPushButton Pitch Env",
                       "waveSplitGroupBox QGroupBox Wave Split",
                       "waveSplitButton QPushButton Split",
                       "ampTvaGroupBox QGroupBox Amp&&TVA",
                       "ampVolume kiv::ted::gui::SimpleFader",
                       "ampPan kiv::ted::gui::SimpleFader",
                       "ampTouchDepth kiv::ted::gui::SimpleFader",
                       "ampTouchDepthTable kiv::ted::gui::EditorPartsComboBox",
                       "ampKsTable kiv::ted::gui::EditorPartsComboBox",
                       "tvaAttackRateTouchTable kiv::ted::gui::EditorPartsComboBox",
                       "tvaDecayRateKsTable kiv::ted::gui::EditorPartsComboBox",
                       "tvaEnvButton QPushButton TVA Env",
                       "filterGroupBox_2 QGroupBox KFF",
                       "kffFilterType kiv::ted::gui::EditorPartsComboBox",
                       "kffFilterGain kiv::ted::gui::SimpleFader",
                       "kffFilterCutoff kiv::ted::gui::SimpleFader",
                       "kffFilterTouchDepth kiv::ted::gui::SimpleFader",
                       "kffFilterTouchDepthTable kiv::ted::gui::EditorPartsComboBox",
                       "kffFilterCutoffTable kiv::ted::gui::EditorPartsComboBox",
                       "kffGainKsTable kiv::ted::gui::EditorPartsComboBox",
                       "kffDecayRateKsTable kiv::ted::gui::EditorPartsComboBox",
                       "kffEnvButton QPushButton KFF Env",
                       "filterGroupBox QGroupBox TVF",
                       "tvfFilterType kiv::ted::gui::EditorPartsComboBox",
                       "tvfFilterCutoff kiv::ted::gui::SimpleFader",
                       "tvfFilterResonance kiv::ted::gui::SimpleFader",
                       "tvfFilterTouchDepth kiv::ted::gui::SimpleFader",
                       "tvfFilterTouchDepthTable kiv::ted::gui::EditorPartsComboBox",
                       "tvfFilterCutoffTable kiv::ted::gui::EditorPartsComboBox",
                       "tvfDecayRateKsTable kiv::ted::gui::EditorPartsComboBox",
                       "tvfEnvButton QPushButton TVF Env"};
    // The two adjacent literals after blockSelectComboBox join into one entry: a name, a class and
    // four items separated by commas. A comma left out between two real entries would fuse them in
    // the same way.
    QTest::newRow("wave split editor")
        << Factory([] { return new WaveSplitEditorWidget; }) << "WaveSplitEditor"
        << QStringList{"psNameLabel QLabel Parent Data",
                       "blockSelectComboBox QComboBox WaveSplit 1-4,WaveSplit 5-8,WaveSplit 9-12,"
                       "WaveSplit 13-16",
                       "unitFrame QFrame"};
    // A unit built alone still has the caption Split X although it is given split number 0, so the
    // row expects the caption without a number.
    QTest::newRow("wave split unit")
        << Factory([] { return new WaveSplitUnitWidget(0); }) << "Form"
        << QStringList{"rootGroupBox QGroupBox Split X",
                       "groupBox_2 QGroupBox Key Range",
                       "keyRangeHigh kiv::ted::gui::SimpleFader",
                       "groupBox_3 QGroupBox Wave",
                       "waveNumber kiv::ted::gui::PsLookupComboBox",
                       "waveStartType kiv::ted::gui::EditorPartsComboBox 0,1,2,3",
                       "waveLoopType kiv::ted::gui::EditorPartsComboBox 0,1,2,3",
                       "groupBox_7 QGroupBox KFF",
                       "freqOffset kiv::ted::gui::SimpleFader",
                       "kffEnvType kiv::ted::gui::EditorPartsComboBox 0,1,2,3",
                       "groupBox_4 QGroupBox TVF",
                       "cutoff kiv::ted::gui::SimpleFader",
                       "tvfEnvType kiv::ted::gui::EditorPartsComboBox 0,1,2,3",
                       "groupBox_6 QGroupBox TVA",
                       "tvaOffset kiv::ted::gui::SimpleFader",
                       "tvaEnvType kiv::ted::gui::EditorPartsComboBox 0,1,2,3"};
  }
  void formObjects() {
    QFETCH(Factory, make);
    QFETCH(QString, title);
    QFETCH(QStringList, objects);
    // The widget has no parent to delete it. The smart pointer also frees it when a failing check
    // returns from the function early.
    std::unique_ptr<QWidget> w(make());
    QCOMPARE(w->windowTitle(), title);
    for (const QString &entry : objects) {
      // "dcoPitchEnvButton QPushButton Pitch Env" splits into four parts: name, class, and two
      // words that are joined again to "Pitch Env" below. An entry needs at least the first two
      // parts, and neither may contain a blank.
      const QStringList parts = entry.split(QLatin1Char(' '));
      QObject *o = w->findChild<QObject *>(parts.at(0));
      QVERIFY2(o, qPrintable(entry));
      // inherits also accepts a subclass of the listed class, and it compares names as the meta
      // object gives them, so classes of the program are listed with their full namespace.
      QVERIFY2(o->inherits(qPrintable(parts.at(1))),
               qPrintable(entry + " is " + o->metaObject()->className()));
      // An entry of two parts, such as that of ampKsTable, makes no claim about the text, so a
      // change of its items goes unnoticed here.
      if (parts.size() > 2)
        QCOMPARE(vqtest::shownText(o), QStringList(parts.mid(2)).join(QLatin1Char(' ')));
    }
  }

  // The key split view is the painted keyboard; the page selector keeps
  // room for its longest page name and the frame of the units is a sunken
  // box.
  void waveSplitEditorShapes() {
    WaveSplitEditorWidget editor;
    QVERIFY(editor.keySplitView());
    // The accessor and the search by object name must lead to the same widget, since tests use
    // both ways to reach it.
    QCOMPARE(editor.keySplitView(), editor.findChild<QWidget *>("keySplitView"));
    QCOMPARE(editor.keySplitView()->minimumHeight(), 60);
    QCOMPARE(editor.findChild<QComboBox *>("blockSelectComboBox")->minimumWidth(), 150);
    auto *frame = editor.findChild<QFrame *>("unitFrame");
    QCOMPARE(frame->frameShape(), QFrame::Box);
    QCOMPARE(frame->frameShadow(), QFrame::Sunken);
  }

  // The caption "TVA&&F Attack Rate Touch Table" shows one ampersand.
  void doubledAmpersandShowsOnce() {
    SplitEditorWidget screen;
    QLabel *caption = nullptr;
    // The label is found by part of its text, not by an object name. With several matches the last
    // one wins; with none the pointer stays null and the check below ends the test.
    for (QLabel *l : screen.findChildren<QLabel *>())
      if (l->text().contains(QLatin1String("Attack Rate Touch Table")))
        caption = l;
    QVERIFY(caption);
    // text() returns the caption as stored, with both ampersands. What the user sees can be
    // checked only on the picture.
    QCOMPARE(caption->text(), QStringLiteral("TVA&&F Attack Rate Touch Table"));
    // Image comparison takes the format into account, so both pictures are brought to the same
    // format, without an alpha channel, before they are compared.
    const QImage shown = caption->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A QLabel without a buddy draws an ampersand as it stands, so the single one here gives the
    // picture wanted from the doubled one.
    QLabel plain(QStringLiteral("TVA&F Attack Rate Touch Table"));
    // Font and size are taken over from the caption; otherwise the pictures would differ through
    // layout even with the same words.
    plain.setFont(caption->font());
    plain.resize(caption->size());
    QCOMPARE(shown, plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
  }
};

// The test class is declared in this source file, so the moc output is included at the end, where
// the class is already known.
VQ_TEST_MAIN(TestSplitForms)
#include "tst_splitforms.moc"
