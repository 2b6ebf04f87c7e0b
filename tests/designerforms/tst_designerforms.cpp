// The forms of the DSP screens, the memory monitors, the envelope editors
// and the resonator screen: each screen built from its form carries the
// object names, classes, texts, sizes and layout spacings that other code
// and the tests find its widgets by.

#include "tests/support/screenhost/showntext.h"
#include "tests/support/testmain.h"

#include "ted/gui/dsp/dspeditorwidget.h"
#include "ted/gui/dsp/dspparameterunitwidget.h"
#include "ted/gui/dsp/dsprammonitorunits.h"
#include "ted/gui/dsp/dsprammonitorwidget.h"
#include "ted/gui/dsp/resorammonitorwidget.h"
#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "ted/gui/envelope/leveltimeenvelopeeditorwidget.h"
#include "ted/gui/envelope/pitchenvelopeeditorwidget.h"
#include "ted/gui/envelope/toneenvgraphwidgetsub.h"
#include "ted/gui/envelope/tvaenvelopegraph.h"
#include "ted/gui/resonator/resonatoreditorwidget.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QTest>

#include <functional>
#include <memory>

using namespace kiv::ted::gui;

namespace {

// A minimal concrete owner: it overrides psCategory() and adds nothing else. The sub-editor graph
// row passes one to its widget, which takes an owner argument, so no full editor screen has to be
// built there.
class NoOwner : public EditorWidgetBase {
public:
  // A fixed category is enough here, because formObjects() looks only at names, classes, texts,
  // sizes and layouts and never compares this value.
  Category psCategory() const override { return kiv::lorb::sysex::PS::LAYERTONE; }
};

// Builds the widget that carries the form; `keep` holds its owner when the
// form's widget needs one.
using Factory = std::function<QWidget *(std::unique_ptr<QWidget> &keep)>;

} // namespace

// QtTest keeps table cells as typed metatype values, so the std::function alias has to be declared
// before addColumn<Factory>() and QFETCH(Factory, ...) use it. The macro specializes a Qt
// template, so it must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Factory)

class TestDesignerForms : public QObject {
  Q_OBJECT
private slots:
  // Each entry: "name class [text]" for a widget or layout of the form (the
  // name may be "holder/name"), or
  // "name class spacing margin" for a layout whose spacing and margins the
  // form sets.
  void formObjects_data() {
    // The order of the columns is the order in which each row streams its values, and the names
    // must match the QFETCH names in formObjects(). A row streams plain string literals for the
    // QString columns, which QtTest converts.
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("title");
    // A row that leaves the size open streams QSize(), which is -1 by -1 and so invalid;
    // formObjects() then skips the size comparison.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("objects");

    // The factory leaves `keep` empty, so the returned editor is itself the form under test.
    // "gridLayout_5 QGridLayout 3 3" splits into four parts and asks for spacing 3 and a margin of
    // 3 on all four sides. "groupBox7bit QGroupBox 7bit Parameter" also has four parts, but a
    // group box is no layout, so its last two parts are the expected title "7bit Parameter".
    QTest::newRow("DSP editor")
        << Factory([](std::unique_ptr<QWidget> &) -> QWidget * { return new DspEditorWidget; })
        << "DspEditorWidget"
        << "DSP Editor Wdiget" << QSize(292, 110)
        << QStringList{"gridLayout_5 QGridLayout 3 3",
                       "widget_2 QWidget",
                       "gridLayout QGridLayout 3 3",
                       "widget QWidget",
                       "horizontalLayout QHBoxLayout 3 3",
                       "widget_3 QWidget",
                       "gridLayout_4 QGridLayout 3 3",
                       "AlgorithmLabel QLabel Algorithm",
                       "dspAlgorithm kiv::ted::gui::LookupComboBox",
                       "enableButton QPushButton Enable",
                       "groupBox7bit QGroupBox 7bit Parameter",
                       "gridLayout_2 QGridLayout 3 3",
                       "parameter7Base QWidget",
                       "groupBox16bit QGroupBox 16bit Parameter",
                       "gridLayout_3 QGridLayout 3 3",
                       "parameter16Base QWidget"};
    // The form name differs from the class that is built: DspParameter7UnitWidget is constructed,
    // but the lookup goes by the object name AbstractDspParameterUnitWidget. Since the search
    // starts at the owner, the widget examined is the first match below the editor, not
    // necessarily the pointer the factory returned.
    QTest::newRow("DSP parameter unit")
        << Factory([](std::unique_ptr<QWidget> &keep) -> QWidget * {
             // The editor goes into `keep` before the unit is built, so it already has an owner
             // when its pointer is passed on, and it outlives the checks on the unit.
             keep.reset(new DspEditorWidget);
             return new DspParameter7UnitWidget(0, keep.get());
           })
        << "AbstractDspParameterUnitWidget"
        << "Form" << QSize()
        << QStringList{"gridLayout_5 QGridLayout", "base QWidget", "gridLayout_4 QGridLayout",
                       "faderBase QWidget", "gridLayout QGridLayout",
                       "fader kiv::ted::gui::EditorPartsDial2", "simpleFaderBase QWidget",
                       "gridLayout_3 QGridLayout",
                       "simpleFader kiv::ted::gui::DspLongParameterFader", "comboBase QWidget",
                       "gridLayout_2 QGridLayout", "comboBox kiv::ted::gui::LookupComboBox",
                       "name QLabel Parameter16bit"};
    // The plain names after the unit widgets, such as sizeLabel and tableWidget, are found because
    // findChild() searches recursively and descends from the monitor into its units. The units
    // share one class and so repeat these names; a plain entry checks a single match, not the
    // object in each unit.
    QTest::newRow("resonator RAM monitor")
        << Factory([](std::unique_ptr<QWidget> &) -> QWidget * { return new ResoRamMonitorWidget; })
        << "ResoRamMonitorWidget"
        << "Resonator RAM Monitor" << QSize()
        << QStringList{"gridLayout_7 QGridLayout",
                       "resonanceEnvelopeGroup QGroupBox Resonance Envelope",
                       "gridLayout_4 QGridLayout",
                       "combFilterGroup QGroupBox Comb Filter",
                       "gridLayout_5 QGridLayout",
                       "totalVolumeGroup QGroupBox Total Volume",
                       "gridLayout_6 QGridLayout",
                       "highPassFilterGroup QGroupBox High Pass Filter",
                       "gridLayout_3 QGridLayout",
                       "damperEnvelopeGroup QGroupBox Damper Envelope",
                       "gridLayout_2 QGridLayout",
                       "widget QWidget",
                       "gridLayout QGridLayout",
                       "label QLabel Read Key Number",
                       "resoReadKey kiv::ted::gui::SimpleFader",
                       "damperEnvCurWidget kiv::ted::gui::ResoRamMonitorUnitWidget",
                       "resoEnvLinearWidget kiv::ted::gui::ResoRamMonitorUnitWidget",
                       "combFilterFeedbackWidget kiv::ted::gui::ResoRamMonitorUnitWidget",
                       "totalVolumeRateWidget kiv::ted::gui::ResoRamMonitorUnitWidget",
                       "highPassFilterWidget kiv::ted::gui::ResoRamMonitorUnitWidget",
                       // the first unit's own form
                       "gridLayout_2 QGridLayout",
                       "groupBox QGroupBox name",
                       "horizontalLayout QHBoxLayout",
                       "sizeLabel QLabel Size",
                       "sizeEdit kiv::ted::gui::SimpleFader",
                       "readButton QPushButton Read",
                       "writeButton QPushButton Write",
                       "tableWidget QTableWidget"};
    // The label_2 entry needs its holder: the RAM unit form has a label_2 of its own that reads
    // "Size", as the "DSP RAM area unit" row shows, so a plain search could stop there. The plain
    // "label" entry also has namesakes in the units, "Address" and "Select Table", and passes only
    // if the search reaches the "Area Select" label first.
    QTest::newRow("DSP RAM monitor")
        << Factory([](std::unique_ptr<QWidget> &) -> QWidget * { return new DspRamMonitorWidget; })
        << "DspRamMonitorWidget"
        << "Form" << QSize(100, 100)
        << QStringList{"gridLayout_3 QGridLayout",
                       "widget QWidget",
                       "gridLayout QGridLayout",
                       "label QLabel Area Select",
                       "areaSelect kiv::ted::gui::LookupComboBox",
                       "paRamUnitWidget kiv::ted::gui::DspRamMonitorRamUnitWidget",
                       "wRamUnitWidget kiv::ted::gui::DspRamMonitorRamUnitWidget",
                       "tRamUnitWidget kiv::ted::gui::DspRamMonitorRamUnitWidget",
                       "vaRamUnitWidget kiv::ted::gui::DspRamMonitorRamUnitWidget",
                       "ins0UnitWidget kiv::ted::gui::DspRamMonitorFirUnitWidget",
                       "ins1UnitWidget kiv::ted::gui::DspRamMonitorFirUnitWidget",
                       "pbRamUnitWidget kiv::ted::gui::DspRamMonitorRamUnitWidget",
                       "dRamUnitWidget kiv::ted::gui::DspRamMonitorRamUnitWidget",
                       "mpRamUnitWidget kiv::ted::gui::DspRamMonitorRamUnitWidget",
                       "widget_2 QWidget",
                       "gridLayout_2 QGridLayout",
                       "widget_2/label_2 QLabel VARAM Mode",
                       "widget_2/label_3 QLabel 0 ... Nop",
                       "widget_2/label_4 QLabel 1 ... Disable",
                       "widget_2/label_5 QLabel 2 ... Enable",
                       "widget_2/label_6 QLabel 3 ... Watch",
                       "ins2UnitWidget kiv::ted::gui::DspRamMonitorFirUnitWidget",
                       "ins3UnitWidget kiv::ted::gui::DspRamMonitorFirUnitWidget"};
    // A concrete unit class is built, while the expected object name is that of the shared form,
    // DspRamMonitorRamUnitWidget. Changing that form therefore affects this row as well as the
    // monitor row that lists units of this type.
    QTest::newRow("DSP RAM area unit")
        << Factory([](std::unique_ptr<QWidget> &) -> QWidget * { return new DspRamMonitorDRamUnitWidget; })
        << "DspRamMonitorRamUnitWidget"
        << "Form" << QSize(250, 342)
        << QStringList{"gridLayout_3 QGridLayout", "groupBox QGroupBox NameAndSize",
                       "gridLayout_2 QGridLayout", "label QLabel Address", "label_2 QLabel Size",
                       "adrsEdit kiv::ted::gui::SimpleFader", "sizeEdit kiv::ted::gui::SimpleFader",
                       "readButton QPushButton Read", "readAllButton QPushButton Read All",
                       "tableWidget QTableWidget", "saveButton QPushButton Save",
                       "writeButton QPushButton Write"};
    // As with the RAM area unit, a concrete class stands in for the shared form
    // DspRamMonitorFirUnitWidget. The entries for comboBox and tableWidget have two parts, so
    // their contents are not compared.
    QTest::newRow("FIR table unit")
        << Factory([](std::unique_ptr<QWidget> &) -> QWidget * { return new DspRamMonitorIns1UnitWidget; })
        << "DspRamMonitorFirUnitWidget"
        << "Form" << QSize(249, 262)
        << QStringList{"gridLayout QGridLayout", "groupBox QGroupBox FIR",
                       "gridLayout_2 QGridLayout", "openButton QPushButton Open",
                       "readButton QPushButton Read", "writeButton QPushButton Write",
                       "verifyButton QPushButton Verify", "label QLabel Select Table",
                       "comboBox QComboBox", "tableWidget QTableWidget"};
    // The tone TVA editor is built to reach the form named EnvelopeEditorWidget. "label_4 QLabel
    // All Level Shift" has five parts; everything from the third on is joined again into the
    // expected text "All Level Shift".
    QTest::newRow("envelope editor")
        << Factory([](std::unique_ptr<QWidget> &) -> QWidget * { return new ToneTvaEnvelopeEditorWidget; })
        << "EnvelopeEditorWidget"
        << "Form" << QSize()
        << QStringList{"verticalLayout_2 QVBoxLayout",
                       "widget_2 QWidget",
                       "horizontalLayout QHBoxLayout",
                       "envelopeNumberLabel QLabel Envelope Number",
                       "envelopeNumber QComboBox",
                       "loopEnvelopeControlLabel QLabel Loop Env Control",
                       "loopEnvelopeControl kiv::ted::gui::SimpleFader",
                       "label_4 QLabel All Level Shift",
                       "allLevelUp QToolButton",
                       "allLevelDown QToolButton",
                       "graphWidget kiv::ted::gui::TvaEnvelopeGraph",
                       "stepBase QFrame",
                       "horizontalLayout_2 QHBoxLayout"};
    // The step unit is built on an editor and looked up by name below it, so the first
    // EnvelopeStepUnitWidget found there is the one checked. Its label is expected to read
    // "TextLabel" after construction.
    QTest::newRow("envelope step unit")
        << Factory([](std::unique_ptr<QWidget> &keep) -> QWidget * {
             // The typed pointer is kept beside `keep` because keep.get() gives only a QWidget *,
             // while the unit is constructed from the editor itself.
             auto *editor = new ToneTvaEnvelopeEditorWidget;
             keep.reset(editor);
             return new EnvelopeStepUnitWidget(1, editor);
           })
        << "EnvelopeStepUnitWidget"
        << "Form" << QSize()
        << QStringList{"gridLayout QGridLayout", "label QLabel TextLabel",
                       "levelLabel QLabel Level", "level kiv::ted::gui::SimpleFader",
                       "rateLabel QLabel Rate", "rate kiv::ted::gui::SimpleFader"};
    QTest::newRow("pitch envelope editor")
        << Factory([](std::unique_ptr<QWidget> &) -> QWidget * { return new SplitPitchEnvelopeEditorWidget; })
        << "PitchEnvelopeEditorWidget"
        << "Form" << QSize(584, 408)
        << QStringList{"verticalLayout QVBoxLayout",
                       "graphWidget kiv::ted::gui::PitchEnvelopeGraph", "stepBase QWidget"};
    // Same pattern as the other step unit: `keep` takes the pitch editor, and the unit is then
    // found below it by object name. The level field is replaced here by a coarse and a fine
    // fader.
    QTest::newRow("pitch envelope step unit")
        << Factory([](std::unique_ptr<QWidget> &keep) -> QWidget * {
             auto *editor = new SplitPitchEnvelopeEditorWidget;
             keep.reset(editor);
             return new PitchEnvelopeStepUnitWidget(1, editor);
           })
        << "PitchEnvelopeStepUnitWidget"
        << "Form" << QSize()
        << QStringList{"gridLayout QGridLayout", "label QLabel TextLabel",
                       "coarseLabel QLabel Coarse", "coarse kiv::ted::gui::SimpleFader",
                       "fineLabel QLabel Fine", "fine kiv::ted::gui::SimpleFader",
                       "rateLabel QLabel Rate", "rate kiv::ted::gui::SimpleFader"};
    QTest::newRow("level/time envelope editor")
        << Factory([](std::unique_ptr<QWidget> &) -> QWidget * { return new LayerToneAmpEnvelopeEditorWidget(0); })
        << "LevelTimeEnvelopeEditorWidget"
        << "Form" << QSize(432, 214)
        << QStringList{"gridLayout QGridLayout", "controlGroupBox QGroupBox Envelope",
                       "gridLayout_2 QGridLayout", "graphBase QWidget", "stepBase QFrame",
                       "horizontalLayout_17 QHBoxLayout"};
    // The graph needs an owner but no particular screen, so a NoOwner serves. In "gridLayout
    // QGridLayout 0 0" the zeros are real expectations: spacing and margins must be exactly 0,
    // whereas an entry without numbers leaves them unchecked.
    QTest::newRow("sub-editor envelope graph")
        << Factory([](std::unique_ptr<QWidget> &keep) -> QWidget * {
             auto *owner = new NoOwner;
             keep.reset(owner);
             return new LayerToneAmpEnvGraphWidgetSub(owner);
           })
        << "ToneEnvGraphWidgetSub"
        << "Form" << QSize(138, 90)
        << QStringList{"gridLayout QGridLayout 0 0", "graph QWidget"};
    QTest::newRow("envelope graph")
        << Factory([](std::unique_ptr<QWidget> &) -> QWidget * { return new TvaEnvelopeGraph; })
        << "TvaEnvelopeGraph"
        << "Form" << QSize()
        << QStringList{"gridLayout QGridLayout 0 0", "main kiv::ted::gui::TvaEnvelopeGraphMain"};
    // In "groupBox_2 QGroupBox 1" the third part is a title, not a spacing, because the object is
    // no layout. The titles count from 1 and the fader names from 0, so the names ending in 0 and
    // 3 go with groups "1" and "4". The entries check existence, class and text, not which group a
    // fader sits in.
    QTest::newRow("resonator editor")
        << Factory([](std::unique_ptr<QWidget> &) -> QWidget * { return new ResonatorEditorWidget; })
        << "ResonatorEditorWidget"
        << "Form" << QSize(744, 493)
        << QStringList{"gridLayout_3 QGridLayout",
                       "widget_2 QWidget",
                       "formLayout QFormLayout",
                       "widget QWidget",
                       "gridLayout QGridLayout",
                       "label_4 QLabel Damper AtkRate",
                       "ResoToneNum kiv::ted::gui::SimpleFader",
                       "DamperNoise_Widget QGroupBox Damper Noise",
                       "verticalLayout_15 QVBoxLayout",
                       "widget_8 QWidget",
                       "horizontalLayout_3 QHBoxLayout",
                       "widget_6 QWidget",
                       "verticalLayout_9 QVBoxLayout",
                       "label_8 QLabel Touch Tbl",
                       "widget_7 QWidget",
                       "verticalLayout_14 QVBoxLayout",
                       "label_9 QLabel Keyscaling Tbl",
                       "DamperNoiseSync QCheckBox Sync All",
                       "widget_5 QWidget",
                       "horizontalLayout_2 QHBoxLayout",
                       "groupBox_2 QGroupBox 1",
                       "verticalLayout_6 QVBoxLayout",
                       "label_43 QLabel HPF Cutoff",
                       "DN_HPFCutoff0 kiv::ted::gui::SimpleFader",
                       "groupBox_18 QGroupBox Damper Env",
                       "verticalLayout QVBoxLayout",
                       "label_46 QLabel Release Rate",
                       "DN_DE_ReleaseRate0 kiv::ted::gui::SimpleFader",
                       "groupBox_6 QGroupBox 4",
                       "verticalLayout_8 QVBoxLayout",
                       "groupBox_22 QGroupBox Damper Env",
                       "verticalLayout_4 QVBoxLayout",
                       "label_62 QLabel Release Rate",
                       "DN_DE_ReleaseRate3 kiv::ted::gui::SimpleFader",
                       "DamperReso_Widget QGroupBox Damper Resonator",
                       "gridLayout_2 QGridLayout",
                       "DamperResoSync QCheckBox Sync All",
                       "widget_3 QWidget",
                       "horizontalLayout QHBoxLayout",
                       "label_38 QLabel Assign Key Select",
                       "DR_AssignKeySelect QComboBox",
                       "widget_4 QWidget",
                       "verticalLayout_13 QVBoxLayout",
                       "label_28 QLabel HPF Cutoff",
                       "groupBox_17 QGroupBox Comb Filter",
                       "verticalLayout_10 QVBoxLayout",
                       "label_41 QLabel Feedback",
                       "DR_CF_Feedback kiv::ted::gui::SimpleFader",
                       "groupBox_15 QGroupBox Damper Env",
                       "verticalLayout_12 QVBoxLayout",
                       "groupBox_16 QGroupBox Resonator Env",
                       "verticalLayout_11 QVBoxLayout",
                       "label_37 QLabel Release Rate",
                       "DR_RE_ReleaseRate kiv::ted::gui::SimpleFader"};
  }
  // Runs once per row. A failing QVERIFY or QCOMPARE returns from the function at once, so the
  // remaining entries of that row go unchecked, while the two unique_ptrs still free the widgets.
  void formObjects() {
    QFETCH(Factory, make);
    QFETCH(QString, formName);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QStringList, objects);
    std::unique_ptr<QWidget> keep;
    // Calling make() may also fill `keep`, so `keep` must be declared before this line and may be
    // tested only after it.
    std::unique_ptr<QWidget> form(make(keep));
    // A filled `keep` means the widget has a Qt parent that will delete it, so `form` gives up its
    // claim and the tree has one owner. Without an owner, `form` keeps the widget and deletes it
    // at the end.
    if (keep)
      form.release(); // a child of its owner
    // findChild() looks only at descendants, so the owner itself can never match. A widget without
    // an owner is used directly, and the objectName comparison below is then the real check of its
    // name.
    QWidget *w = keep ? keep->findChild<QWidget *>(formName) : form.get();
    QVERIFY(w);
    QCOMPARE(w->objectName(), formName);
    QCOMPARE(w->windowTitle(), title);
    // Nothing here shows the widget or activates its layout, so size() is compared as construction
    // left it.
    if (size.isValid())
      QCOMPARE(w->size(), size);
    for (const QString &entry : objects) {
      // Splitting at single spaces works because neither object names nor class names contain one;
      // only the text at the end may.
      const QStringList parts = entry.split(QLatin1Char(' '));
      const QString name = parts.at(0), cls = parts.at(1);
      // "holder/name" finds a name that the units of a window repeat.
      QObject *o = w;
      // Each step searches below the object found before it: "widget_2/label_3" first finds
      // widget_2 in the form, then label_3 inside it. A step that finds nothing leaves null, which
      // passes through the remaining steps to the check below.
      for (const QString &step : name.split(QLatin1Char('/')))
        o = o ? o->findChild<QObject *>(step) : nullptr;
      QVERIFY2(o, qPrintable(entry));
      // inherits() also accepts subclasses and compares against the meta-object's class name,
      // which is why the project's own classes are written with their full namespace. This must
      // follow the null check, as both the condition and the message use `o`.
      QVERIFY2(o->inherits(qPrintable(cls)), qPrintable(entry + " is " + o->metaObject()->className()));
      auto *layout = qobject_cast<QLayout *>(o);
      // Four parts alone do not mark a layout entry, since a two-word text gives four as well; the
      // cast decides. A layout listed with just name and class enters neither branch.
      if (layout && parts.size() == 4) {
        QCOMPARE(layout->spacing(), parts.at(2).toInt());
        const QMargins m = layout->contentsMargins();
        const int margin = parts.at(3).toInt();
        // One number stands for all four sides, so a layout with uneven margins cannot be
        // described by an entry and would fail here.
        QCOMPARE(m, QMargins(margin, margin, margin, margin));
      } else if (parts.size() > 2) {
        // Joining with single spaces restores the text exactly as the entry has it, so "0 ... Nop"
        // is compared whole.
        QCOMPARE(vqtest::shownText(o), QStringList(parts.mid(2)).join(QLatin1Char(' ')));
      }
    }
  }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file,
// so its meta-object code has to be compiled into this same unit.
VQ_TEST_MAIN(TestDesignerForms)
#include "tst_designerforms.moc"
