// The user tone editor's form built offscreen: every named object against the
// object table (class, parent, place, range, initial value, text, items, style
// role), and the rules the page's code relies on checked on their own: the
// shared combo lists, the style roles, the paired ranges, the DSP slot grid,
// the creation and stacking orders, the tabs and connect-by-name.

#include "tests/support/testmain.h"

#include "ted/gui/usertone/usertoneresources.h"
#include "ui_toneeditorwidgetforpublish.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QDial>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <QAbstractItemView>
#include <QHash>
#include <QImage>

#include <cmath>
#include <memory>

namespace {

// A host with a few slots named after the form's objects, to see the
// form's connect-by-name reach them.
class FormHost : public QWidget {
  Q_OBJECT
public:
  // The start values differ from what the tests send, so a slot that was never reached cannot pass
  // for one that was.
  int volume = -1000;
  int algorithm = -1000;
  int layer3Clicks = 0;
  QList<int> corner;
public slots:
  // Qt's connect-by-name finds a slot by its pattern on_object_signal and its argument types.
  // Renaming the form object or the slot breaks the link without a compile error.
  void on_waveVolumeSpinBox_valueChanged(int v) { volume = v; }
  void on_dspAlgorithmComboBox_currentIndexChanged(int i) { algorithm = i; }
  void on_layer3SelectRadioButton_clicked() { ++layer3Clicks; }
  void on_melodyAmpGraphicalEnvelopeAdjuster_cornerPosChanged(int a, int b, int c) {
    corner = {a, b, c};
  }
};

// One table line, kept as text. An empty cell can then mean "nothing to check" for parent and
// place, and numbers are converted only where they are compared.
struct Row {
  QString name, cls, parent;
  QString x, y, w, h, min, max, value, text, items, style, notch;
};

// Reads the tab-separated table in file order, skipping blank lines and those starting with #. A
// missing file or a wrong column count stops the whole program, since no later comparison would
// mean anything.
QList<Row> readTable() {
  QFile f(QStringLiteral(VQ_TONEFORM_TABLE));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    qFatal("object table missing: %s", VQ_TONEFORM_TABLE);
  QList<Row> rows;
  while (!f.atEnd()) {
    // Cuts off the newline that readLine keeps; text mode has already turned CR LF into one
    // character. The table's last line must end with a newline too, or it loses its last
    // character.
    const QString line = QString::fromUtf8(f.readLine()).chopped(1);
    if (line.startsWith('#') || line.isEmpty())
      continue;
    // Empty cells are kept by split, so a line needs exactly 13 tabs even when its last cells are
    // blank.
    const QStringList c = line.split('\t');
    if (c.size() != 14)
      qFatal("bad table line: %s", qPrintable(line));
    rows.append({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10],
                 c[11], c[12], c[13]});
  }
  return rows;
}

// Names the role of a widget's own sheet by the selector it starts with; a sheet inherited from a
// parent does not count. An empty result means no own sheet.
QString styleRoleOf(const QWidget *w) {
  const QString s = w->styleSheet();
  if (s.isEmpty())
    return QString();
  if (s.startsWith("QGroupBox"))
    return "GroupFrameStyle";
  if (s.startsWith("QPushButton"))
    return "PushButtonStyle";
  if (s.startsWith("QComboBox"))
    return "ComboBoxStyle";
  // Both spin box sheets start alike, so the arrow image tells the full one from the tab widget's.
  if (s.startsWith("QSpinBox"))
    return s.contains("QPN_arrow_up") ? "SpinBoxStyle" : "TabSpinBoxStyle";
  if (s.startsWith('#'))
    return "PageBackgroundStyle";
  // An unknown sheet gives a value of its own, so it is not mistaken for a widget without a sheet.
  return "?";
}

// Picks the one text that the table's text column stands for. For a group box that is the title,
// and for a spin box the suffix, not the number shown. Push and radio buttons both go through
// QAbstractButton.
QString textOf(const QObject *o) {
  if (auto l = qobject_cast<const QLabel *>(o))
    return l->text();
  if (auto b = qobject_cast<const QAbstractButton *>(o))
    return b->text();
  if (auto g = qobject_cast<const QGroupBox *>(o))
    return g->title();
  if (auto s = qobject_cast<const QSpinBox *>(o))
    return s->suffix();
  if (auto e = qobject_cast<const QLineEdit *>(o))
    return e->text();
  return QString();
}

QStringList itemsOf(const QComboBox *c) {
  QStringList items;
  for (int i = 0; i < c->count(); ++i)
    items << c->itemText(i);
  return items;
}

} // namespace

// All tests but two use one form built in initTestCase, and QtTest runs the slots in the order
// they are declared. Changes to the form therefore carry over. slotsConnectedByName leaves an item
// in the algorithm box, which would upset the count of 17 empty boxes if it ran earlier, and
// renderTabs resizes the host, so it stays after the tests that check its size.
class TestToneForm : public QObject {
  Q_OBJECT

  std::unique_ptr<FormHost> host;
  Ui::ToneEditorWidgetForPublish ui;

  // Finds the single descendant of that name and type. None or several stops the program, because
  // callers use the pointer at once. The search does not include the host itself.
  template <class T> T *get(const QString &name) {
    const auto found = host->findChildren<T *>(name);
    if (found.size() != 1)
      qFatal("%d objects named %s", found.size(), qPrintable(name));
    return found.first();
  }

private slots:
  void initTestCase() {
    // QtTest calls this once before the first test. The host has no object name here, so setupUi
    // is free to give it the form's own.
    host = std::make_unique<FormHost>();
    kiv::ted::gui::ensureUserToneResources();
    ui.setupUi(host.get());
    // As the page does: the sheets once the form is built, then the font.
    kiv::ted::gui::applyFormStyleSheets(host.get());
    kiv::ted::gui::applyToneFormFont(host.get());
    kiv::ted::gui::useReadableComboLists(host.get());
  }

  // Makes one data row per table line, tagged with the object's name, so a failure names the
  // widget. Only the index is passed on, which saves registering Row as a meta type.
  void objectsMatchTable_data() {
    QTest::addColumn<int>("index");
    const QList<Row> rows = readTable();
    for (int i = 0; i < rows.size(); ++i)
      QTest::newRow(qPrintable(rows[i].name)) << i;
  }
  void objectsMatchTable() {
    QFETCH(int, index);
    static const QList<Row> rows = readTable();
    const Row &r = rows[index];
    // The root is the host, which findChildren does not return, so it is taken directly. Its class
    // is FormHost here although the table lists a plain QWidget.
    QWidget *w = r.name == "ToneEditorWidgetForPublish" ? host.get() : get<QWidget>(r.name);
    QCOMPARE(QString(w->metaObject()->className()),
             r.cls == "QWidget" && r.name == "ToneEditorWidgetForPublish" ? "FormHost" : r.cls);
    if (!r.parent.isEmpty()) {
      // Tab pages and scroll contents sit in the containers' own inner widgets.
      QWidget *p = w->parentWidget();
      // Qt names its inner widgets with the prefix qt_. A tab page, for example, sits in
      // qt_tabwidget_stackedwidget, and the loop climbs past it to the tab widget that the table
      // gives as parent.
      while (p && p->objectName().startsWith("qt_"))
        p = p->parentWidget();
      QCOMPARE(p->objectName(), r.parent);
    }
    if (!r.x.isEmpty() && r.name != "ToneEditorWidgetForPublish") {
      // Scroll-area contents are resized with the viewport; the rest keep
      // the place the form gives them.
      if (!r.name.startsWith("scrollAreaWidgetContents"))
        QCOMPARE(w->geometry(), QRect(r.x.toInt(), r.y.toInt(), r.w.toInt(), r.h.toInt()));
    }
    // Covers dials and sliders alike. An empty cell converts to 0, so a limit other than 0 has to
    // be written in the table.
    if (auto s = qobject_cast<QAbstractSlider *>(w)) {
      QCOMPARE(s->minimum(), r.min.toInt());
      QCOMPARE(s->maximum(), r.max.toInt());
      QCOMPARE(s->value(), r.value.toInt());
    }
    if (auto s = qobject_cast<QSpinBox *>(w)) {
      QCOMPARE(s->minimum(), r.min.toInt());
      QCOMPARE(s->maximum(), r.max.toInt());
      QCOMPARE(s->value(), r.value.toInt());
      QCOMPARE(s->singleStep(), 1);
    }
    if (auto d = qobject_cast<QDial *>(w)) {
      QVERIFY(d->notchesVisible());
      QVERIFY(!d->wrapping());
      QCOMPARE(d->notchTarget(), r.notch.toDouble());
    }
    // The items are joined with a bar, so no item text may contain one. A box without items
    // matches an empty cell, but its current index is -1, which the value column has to state
    // because an empty cell would read as 0.
    if (auto c = qobject_cast<QComboBox *>(w)) {
      QCOMPARE(itemsOf(c).join('|'), r.items);
      QCOMPARE(c->currentIndex(), r.value.toInt());
    }
    if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) ||
        qobject_cast<QGroupBox *>(w) || qobject_cast<QSpinBox *>(w) ||
        qobject_cast<QLineEdit *>(w))
      QCOMPARE(textOf(w), r.text);
    // The tab widget's sheet and those of the scroll contents are checked in styleRoles instead.
    if (r.style != "TabSpinBoxStyle" && !r.name.startsWith("scrollAreaWidgetContents"))
      QCOMPARE(styleRoleOf(w), r.style);
  }

  // The item lists as the texts give them, by list; independent of the
  // object table.
  void sharedComboLists_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("items");
    const QStringList keys = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // The list starts at -1, so entry i stands for octave i - 1: entry 0 is "-1" and entry 5 is
    // "4".
    const QStringList octaves = {"-1", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    QStringList nameBoxes, octaveBoxes;
    // Each of the nine stems names a pair of boxes, one for the key name and one for the octave,
    // which makes 18 of the 47 listed boxes.
    for (const char *stem :
         {"waveOriginalKey", "layerWaveOriginalKey", "layerKeyRangeLow", "layerKeyRangeHigh",
          "layerPitchKeyFollowBase", "layerFilterLowKeyFollowBase", "layerFilterHighKeyFollowBase",
          "layerAmpLowKeyFollowBase", "layerAmpHighKeyFollowBase"}) {
      nameBoxes << QString(stem) + "NameComboBox";
      octaveBoxes << QString(stem) + "OctaveComboBox";
    }
    QTest::newRow("key name") << nameBoxes << keys;
    QTest::newRow("octave") << octaveBoxes << octaves;
    QTest::newRow("off/on") << QStringList{"instDSPComboBox", "instNoteOffModeComboBox",
                                          "drumDynamicPanningComboBox", "layerOnComboBox",
                                          "layerDSPComboBox", "tesselLegatoComboBox",
                                          "tesselPitchLockLayer12ComboBox",
                                          "tesselPitchLockLayer34ComboBox",
                                          "tesselPitchLockLayer56ComboBox",
                                          "tesselChromaticComboBox",
                                          "tesselDynamicPanningComboBox",
                                          "melodyDynamicPanningComboBox"}
                            << QStringList{"Off", "On"};
    QTest::newRow("pan position") << QStringList{"drumPanPositionComboBox",
                                                 "tesselPanPositionComboBox",
                                                 "melodyPanPositionComboBox"}
                                  << QStringList{"Pre DSP", "Post DSP"};
    QTest::newRow("portamento")
        << QStringList{"tesselPortamentoModeComboBox", "melodyPortamentoModeComboBox"}
        << QStringList{"Off", "On", "Legato"};
    QTest::newRow("pitch bend")
        << QStringList{"tesselPitchBendModeComboBox", "melodyPitchBendModeComboBox"}
        << QStringList{"All", "Key"};
    QTest::newRow("stretch tune")
        << QStringList{"tesselStretchTuneComboBox", "melodyStretchTuneComboBox"}
        << QStringList{"Off", "Piano 1", "Piano 2", "Piano 3", "Piano 4", "Piano 5",
                       "E. Piano 1", "E. Piano 2"};
    QTest::newRow("lfo form")
        << QStringList{"lfoPitchFormComboBox", "lfoFilterAmpFormComboBox"}
        << QStringList{"Sine", "Triangle", "Saw Up", "Saw Down", "Puls 1:3", "Puls 2:2",
                       "Puls 3:1"};
    // With "Off" at entry 0, the entry number equals the group number, up to 15.
    QStringList assign = {"Off"};
    for (int i = 1; i <= 15; ++i)
      assign << QString::number(i);
    QTest::newRow("assign group") << QStringList{"instAssignGroupComboBox"} << assign;
    QTest::newRow("start trigger") << QStringList{"layerStartTriggerComboBox"}
                                   << QStringList{"Key On", "Key Off"};
    QTest::newRow("filter type") << QStringList{"layerFilterTypeComboBox"}
                                 << QStringList{"LPF1", "LPF2", "LPF3", "BPF", "HPF"};
    QTest::newRow("import channel") << QStringList{"layerWaveImportChannelComboBox"}
                                    << QStringList{"L(Mono)", "R(Mono)", "L+R(Mono)"};
    QTest::newRow("tessel mode") << QStringList{"tesselModeComboBox"}
                                 << QStringList{"Normal", "Mono", "Bass Synthesizer"};
    QTest::newRow("key off velocity") << QStringList{"tesselKeyOffVelocityModeComboBox"}
                                      << QStringList{"Key Off", "Key On", "Both"};
  }
  void sharedComboLists() {
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, items);
    for (const QString &b : boxes) {
      auto *c = get<QComboBox>(b);
      QCOMPARE(itemsOf(c), items);
      // Each listed box must start on its first entry. This also shows that no earlier test has
      // moved it.
      QCOMPARE(c->currentIndex(), 0);
    }
  }

  void everyComboIsListedOrEmpty() {
    // 64 combo boxes: the 47 with lists above and the 17 the page fills
    // itself (the DSP algorithm and the sixteen DSP parameter slots).
    const auto combos = host->findChildren<QComboBox *>();
    // The fixed totals make a newly added combo box fail here until it gets a list in
    // sharedComboLists_data or is counted among the empty ones.
    QCOMPARE(combos.size(), 64);
    int empty = 0;
    for (auto *c : combos) {
      if (c->count() == 0) {
        ++empty;
        QCOMPARE(c->currentIndex(), -1);
        QVERIFY(c->objectName().startsWith("dsp"));
      }
    }
    QCOMPARE(empty, 17);
  }

  // Checks which widgets carry a sheet of their own, then that carriers of one role share the same
  // text. It works on the form after applyFormStyleSheets has run in initTestCase.
  void styleRoles() {
    const auto groups = host->findChildren<QGroupBox *>();
    QCOMPARE(groups.size(), 48);
    int framed = 0;
    for (auto *g : groups) {
      if (styleRoleOf(g) == "GroupFrameStyle") {
        ++framed;
        continue;
      }
      // A group without a sheet sits inside one that carries it.
      bool inside = false;
      // Qt style sheets also reach a widget's descendants, so an unframed group is fine when any
      // ancestor group carries the frame. The climb goes up to the top, as the carrier need not be
      // the direct parent. With 34 of 48 framed, 14 groups rely on this.
      for (QWidget *p = g->parentWidget(); p; p = p->parentWidget())
        if (auto *pg = qobject_cast<QGroupBox *>(p); pg && styleRoleOf(pg) == "GroupFrameStyle")
          inside = true;
      QVERIFY2(inside, qPrintable(g->objectName()));
    }
    QCOMPARE(framed, 34);

    const auto buttons = host->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 12);
    QStringList plain;
    for (auto *b : buttons)
      if (b->styleSheet().isEmpty())
        plain << b->objectName();
    // Sorted so that the comparison does not depend on the order in which the buttons were
    // created.
    plain.sort();
    QCOMPARE(plain, (QStringList{"createNewToneButton", "loadToneFileButton",
                                 "outputEditedToneFileButton", "timberSelectOKPushButton"}));

    for (auto *c : host->findChildren<QComboBox *>())
      QCOMPARE(styleRoleOf(c), QString("ComboBoxStyle"));
    for (auto *s : host->findChildren<QSpinBox *>())
      QCOMPARE(styleRoleOf(s), QString("SpinBoxStyle"));

    // One sheet per role: every carrier has the identical text.
    for (const char *role : {"GroupFrameStyle", "PushButtonStyle", "ComboBoxStyle", "SpinBoxStyle"}) {
      // A set of size 1 proves two things: all carriers agree, and there is at least one. A role
      // that nobody carries gives 0 and fails as well.
      QSet<QString> sheets;
      for (auto *w : host->findChildren<QWidget *>())
        if (styleRoleOf(w) == role)
          sheets.insert(w->styleSheet());
      QCOMPARE(sheets.size(), 1);
    }
    QVERIFY(get<QGroupBox>("melodyWaveGroup")->styleSheet().contains("rgba(32, 103, 179, 255)"));
    QVERIFY(get<QComboBox>("layerOnComboBox")->styleSheet().contains(":/images/QPN_arrow_down.png"));

    // The page background names its own widget only, so children keep theirs.
    for (const char *c : {"scrollAreaWidgetContents", "scrollAreaWidgetContents_2",
                          "scrollAreaWidgetContents_3", "scrollAreaWidgetContents_4"})
      QVERIFY(get<QWidget>(c)->styleSheet().startsWith(QString("#") + c + " {"));

    // The tab widget's sheet: spin-box rules without the arrow images.
    const QString tabSheet = ui.tabWidget->styleSheet();
    QVERIFY(tabSheet.startsWith("QSpinBox"));
    QVERIFY(!tabSheet.contains("image"));
  }

  // The open list of a styled combo box: the highlighted entry must be
  // readable, its text well apart from its background.
  void openListSelectionIsReadable_data() {
    QTest::addColumn<QString>("combo");
    QTest::newRow("wave tab") << "waveOriginalKeyNameComboBox";
    QTest::newRow("tone tab") << "melodyStretchTuneComboBox";
    QTest::newRow("lfo tab") << "lfoPitchFormComboBox";
  }
  // Opens the real list, takes a picture of it and measures the contrast of the highlighted row
  // from its pixels. The sheet text alone could not show this, since the final colours come from
  // the sheet and the platform style together.
  void openListSelectionIsReadable() {
    QFETCH(QString, combo);
    auto *box = get<QComboBox>(combo);
    QVERIFY(box->count() > 2);
    // A box on a tab page that is not in front is hidden, so the page holding it is brought
    // forward before the popup opens.
    for (int i = 0; i < ui.tabWidget->count(); ++i)
      if (ui.tabWidget->widget(i)->isAncestorOf(box))
        ui.tabWidget->setCurrentIndex(i);
    host->show();
    box->setEnabled(true);
    // Entry 1 becomes the current one, and so the highlighted one once the list opens.
    box->setCurrentIndex(1);
    box->showPopup();
    QAbstractItemView *view = box->view();
    // The popup may appear only after some event handling, so this waits for it instead of
    // checking once.
    QTRY_VERIFY(view->isVisible());
    const QModelIndex current = view->currentIndex();
    QVERIFY(current.isValid());
    QWidget *popup = view->window();
    vqtest::shoot(*popup, QStringLiteral("toneform-openlist-") + combo);
    // One fixed format without transparency makes equal colours equal numbers, which the counting
    // below depends on.
    const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // visualRect uses the viewport's coordinates, the same as the grabbed image. Cutting it to the
    // image keeps a partly visible row from reading pixels outside.
    const QRect row = view->visualRect(current).intersected(image.rect());
    QVERIFY(!row.isEmpty());
    // The row's background is its most frequent colour; its text the colour
    // that stands out most from it.
    QHash<QRgb, int> counts;
    // QRect's bottom and right are the last pixels inside the rectangle, hence the inclusive
    // comparisons.
    for (int y = row.top(); y <= row.bottom(); ++y)
      for (int x = row.left(); x <= row.right(); ++x)
        ++counts[image.pixel(x, y)];
    // Pixels of an RGB32 image have alpha 255, so 0 is not among the counted colours. Its count is
    // 0 and the first real colour replaces it. Looking it up with value() adds no entry, which
    // would be unsafe while iterating.
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      if (it.value() > counts.value(background))
        background = it.key();
    // Relative luminance of an sRGB colour: each channel is made linear, then weighted by how
    // bright the eye sees it. Black gives 0 and white gives 1.
    const auto luminance = [](QRgb c) {
      const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
    };
    // Puts the lighter colour on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, and equal colours give 1.
    const auto contrast = [&](QRgb a, QRgb b) {
      const double la = luminance(a), lb = luminance(b);
      return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    // Smoothed text edges have colours between text and background, so the greatest contrast in
    // the row is taken as that of the text itself. The start value 1 is the background against
    // itself.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      best = std::max(best, contrast(it.key(), background));
    // The form is put back before the check, because a failing QVERIFY2 returns at once and would
    // leave the list open for the next tests.
    box->hidePopup();
    ui.tabWidget->setCurrentIndex(0);
    host->hide();
    // 3 : 1, the least contrast asked of the parts of a control; the
    // platform's own selection (white on blue) has about 3.4 : 1, the
    // fault's black on black 1 : 1.
    QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("highlighted entry contrast %1 : 1 on %2")
                                         .arg(best, 0, 'f', 2)
                                         .arg(QColor(background).name())));
  }

  void tabs() {
    QTabWidget *t = ui.tabWidget;
    QCOMPARE(t->count(), 4);
    // The spaces around three of the captions belong to the text and are compared exactly.
    const QStringList texts = {"Wave", " Tone ", " DSP ", " LFO "};
    const QStringList pages = {"tabWave", "tabTone", "tabDSP", "tabLFO"};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(t->tabText(i), texts[i]);
      QCOMPARE(t->widget(i)->objectName(), pages[i]);
    }
    // Relies on openListSelectionIsReadable returning to the first tab.
    QCOMPARE(t->currentIndex(), 0);
    QCOMPARE(t->property("ID").toString(), QString("ToneEdit"));
    QVERIFY(t->toolTip().isEmpty());
    QCOMPARE(ui.tabTone->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(ui.tabTone->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(ui.tabWave->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(QString(ui.scrollArea->metaObject()->className()),
             QString("kiv::ted::gui::GrabbableScrollArea"));
    QCOMPARE(QString(ui.scrollArea_4->metaObject()->className()),
             QString("kiv::ted::gui::GrabbableScrollArea"));
    // A braced list needs elements of one type, so the two GrabbableScrollArea pointers are cast
    // to their base class.
    for (QScrollArea *a : {static_cast<QScrollArea *>(ui.scrollArea), ui.scrollArea_2,
                           ui.scrollArea_3, static_cast<QScrollArea *>(ui.scrollArea_4)})
      QVERIFY(a->widgetResizable());
  }

  void frameAndInitialState() {
    // The size is the one the form sets. The host has been shown and hidden by now, but not
    // resized; renderTabs does that later.
    QCOMPARE(host->size(), QSize(1520, 4670));
    QCOMPARE(host->windowTitle(), QString("Form"));
    QVERIFY(ui.melodyRadioButton->isChecked());
    QVERIFY(!ui.outputEditedToneFileButton->isEnabled());
    QVERIFY(ui.stereoRadioButton->isChecked());
    QVERIFY(!ui.monauralRadioButton->isChecked());
    QVERIFY(!ui.releaseWavePushButton->isEnabled());
    QVERIFY(ui.outputEditTargetToneFileButton->isEnabled());
    QCOMPARE(ui.toneFileNameLineEdit->maxLength(), 12);
    QCOMPARE(ui.toneFileNameLineEdit->text(), QString("NEW_TONE"));
    QCOMPARE(ui.freeSpaceLabel->text(), QString("268,435,456 Byte"));
    QCOMPARE(ui.dataSizeLabel->text(), QString("0 Byte"));
    QVERIFY(ui.freeSpaceLabel->alignment() & Qt::AlignRight);
    // In a group box title a single & marks a shortcut key, so the doubled one is shown as one:
    // "Filter & Amp".
    QCOMPARE(ui.groupBox_3->title(), QString("Filter && Amp"));
    QVERIFY(ui.layer1SelectRadioButton->isChecked());
    QVERIFY(ui.layerWaveGroupBox->isEnabled());
    QVERIFY(!ui.createNewToneButton->icon().isNull());
    QVERIFY(!ui.outputEditedToneFileButton->icon().isNull());
    // The wave map cannot be resized by the layout.
    QCOMPARE(ui.waveLayout->minimumSize(), QSize(514, 557));
    // Equal minimum and maximum sizes are what fix the size.
    QCOMPARE(ui.waveLayout->maximumSize(), QSize(514, 557));
    QCOMPARE(ui.waveLayout->sceneRect(), QRectF(0, 0, 512, 556));
    QCOMPARE(ui.waveLayout->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    // Load Preset lies on the top left of the format group, above it.
    QCOMPARE(ui.loadPresetPushButton->pos(), ui.formatGroup->pos());
    QCOMPARE(ui.keyScaleMinusPushButton->minimumSize(), QSize(31, 31));
    QCOMPARE(ui.keyScaleMinusPushButton->maximumSize(), QSize(31, 31));
    QCOMPARE(ui.formLayout->rowCount(), 9);
  }

  void formTextsFitTheirPlaces() {
    // With the form's font every caption and button text fits the fixed
    // place the form gives it (nothing clipped at the form's own size).
    QStringList clipped;
    // Only labels are measured. The misfits are collected first, so one run reports them all with
    // their sizes instead of stopping at the first.
    for (QLabel *l : host->findChildren<QLabel *>()) {
      if (l->text().isEmpty() || l->text().contains("Byte"))
        continue;
      const QFontMetrics fm(l->font());
      // The rectangle has the label's width but ample height. Wrapped text can thus grow downwards
      // and show a height that is too large, while unwrapped text shows a width that is too large.
      const QRect need = fm.boundingRect(QRect(0, 0, l->width(), 1000),
                                         l->wordWrap() ? Qt::TextWordWrap : 0, l->text());
      if (need.width() > l->width() || need.height() > l->height())
        clipped << QString("%1 \"%2\" needs %3x%4 in %5x%6")
                       .arg(l->objectName(), l->text())
                       .arg(need.width()).arg(need.height())
                       .arg(l->width()).arg(l->height());
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("\n")));
  }

  // setupUi names the widget only if it has no name yet, but sets its size in either case.
  void existingHostNameIsKept() {
    QWidget other;
    other.setObjectName("mine");
    Ui::ToneEditorWidgetForPublish u;
    u.setupUi(&other);
    QCOMPARE(other.objectName(), QString("mine"));
    QCOMPARE(other.size(), QSize(1520, 4670));
  }

  void pairedRanges() {
    // Every dial and slider has the spin box of its name stem with the same
    // range, but the two wave fine-tune pairs (dial -100..100, box -99..99).
    int pairs = 0;
    for (QAbstractSlider *s : host->findChildren<QAbstractSlider *>()) {
      // The scroll areas own scroll bars, which are QAbstractSliders too but have no spin box.
      if (qobject_cast<QScrollBar *>(s))
        continue;
      QString stem = s->objectName();
      // Drops the kind from the name: 14 letters for VerticalSlider, otherwise 4 for Dial. For
      // example, lfoAmpDepthDial leaves lfoAmpDepth, whose partner is lfoAmpDepthSpinBox. A slider
      // with any other ending would give a wrong stem and fail on the missing box.
      stem.chop(stem.endsWith("VerticalSlider") ? 14 : 4);
      // Uses findChild instead of get, so a missing partner fails this test with the slider's name
      // and does not stop the program.
      auto *box = host->findChild<QSpinBox *>(stem + "SpinBox");
      QVERIFY2(box, qPrintable(s->objectName()));
      ++pairs;
      if (stem == "waveFineTune" || stem == "layerWaveFineTune") {
        QCOMPARE(s->minimum(), -100);
        QCOMPARE(s->maximum(), 100);
        QCOMPARE(box->minimum(), -99);
        QCOMPARE(box->maximum(), 99);
      } else {
        QCOMPARE(s->minimum(), box->minimum());
        QCOMPARE(s->maximum(), box->maximum());
      }
    }
    // The total shows that the loop really met the dials and sliders, since an empty search would
    // pass every check inside it.
    QCOMPARE(pairs, 90);
  }

  // The 16 slots fill a grid of four columns, row by row, 150 apart across and 100 down. Slot 6
  // has column 1 and row 1, so x = 20 + 150 = 170 and y = 100, which puts its label at (170, 130).
  // The dial covers heights y + 40 to y + 104 and so shares space with the combo box at y + 50.
  void dspSlotGeometry() {
    for (int n = 1; n <= 16; ++n) {
      const int x = 20 + 150 * ((n - 1) % 4);
      const int y = 100 * ((n - 1) / 4);
      const QString p = QString("dspParameter%1").arg(n);
      auto *l = get<QLabel>(p + "Label");
      QCOMPARE(l->text(), QString::number(n));
      QCOMPARE(l->geometry(), QRect(x, y + 30, 131, 16));
      QCOMPARE(get<QComboBox>(p + "ComboBox")->geometry(), QRect(x, y + 50, 131, 22));
      QCOMPARE(get<QSpinBox>(p + "SpinBox")->geometry(), QRect(x, y + 100, 51, 22));
      QCOMPARE(get<QDial>(p + "Dial")->geometry(), QRect(x, y + 40, 50, 64));
      QCOMPARE(l->parentWidget(), ui.dspParameterGroupBox);
    }
    QCOMPARE(ui.dspAlgorithmComboBox->maximumSize(), QSize(131, 31));
    QCOMPARE(ui.dspAlgorithmComboBox->minimumHeight(), 22);
  }

  // Gives the expected child order of several containers. Qt keeps child widgets in stacking
  // order, later ones on top, so where places overlap a changed order changes what is seen and
  // what gets the mouse.
  void creationOrder_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("children");
    QTest::newRow("dsp slots") << "dspParameterGroupBox" << [] {
      // Slot 1 has its label first, while the later slots have it last. All dials follow after the
      // other widgets, so they lie above the combo boxes they overlap, and dial 14 comes before
      // 13.
      QStringList l = {"dspParameter1Label", "dspParameter1ComboBox", "dspParameter1SpinBox"};
      for (int n = 2; n <= 16; ++n)
        l << QString("dspParameter%1ComboBox").arg(n) << QString("dspParameter%1SpinBox").arg(n)
          << QString("dspParameter%1Label").arg(n);
      for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 15, 16})
        l << QString("dspParameter%1Dial").arg(n);
      return l;
    }();
    // The wave page's children in stacking order, bottom to top.
    QTest::newRow("wave widget stacking")
        << "waveWidget"
        << QStringList{"wavesNotAssignableLabel", "widget_3", "outputEditTargetToneFileButton",
                       "releaseWavePushButton", "formatGroup", "loadPresetPushButton",
                       "melodyWaveGroup"};
    QTest::newRow("inst group") << "instGroupBox"
                                << QStringList{"instPitchGroupBox", "instFilterGroupBox",
                                               "instAmpGroupBox", "groupBox_6", "label_83",
                                               "instNoteOffModeComboBox",
                                               "instAssignGroupComboBox", "label_84",
                                               "groupBox_8"};
    QTest::newRow("layer selector")
        << "layerSelectWidget"
        << QStringList{"layer1SelectRadioButton", "layer2SelectRadioButton",
                       "layer3SelectRadioButton", "layer4SelectRadioButton",
                       "layer5SelectRadioButton", "layer6SelectRadioButton", "label_88"};
    QTest::newRow("layer group")
        << "layerGroupBox"
        << QStringList{"label_104", "layerOnComboBox", "layerStartTriggerComboBox", "label_105",
                       "groupBox_11", "instAmpGroupBox_2", "instPitchGroupBox_2",
                       "instFilterGroupBox_2", "layerWaveGroupBox", "groupBox_16",
                       "groupBox_19"};
    QTest::newRow("tone widget") << "toneWidget"
                                 << QStringList{"ampGroupBox", "filterGroupBox", "groupBox_13",
                                                "groupBox", "pitchGroupBox", "groupBox_17",
                                                "groupBox_9"};
    QTest::newRow("amp envelope of the layer")
        << "groupBox_29"
        << QStringList{"layerAmpEnvRelease1LevelSpinBox", "layerAmpEnvAttackTimeSpinBox",
                       "layerAmpEnvInitialLevelSpinBox", "layerAmpEnvRelease1TimeSpinBox",
                       "layerAmpEnvAttackLevelSpinBox", "layerAmpEnvDecay1LevelSpinBox",
                       "layerAmpEnvDecay1TimeSpinBox", "label_127", "label_155", "label_156",
                       "label_157", "label_158", "label_159", "label_163",
                       "layerAmpEnvDecay2TimeSpinBox", "layerAmpEnvDecay2LevelSpinBox",
                       "label_164", "layerAmpEnvDecay3TimeSpinBox",
                       "layerAmpEnvDecay3LevelSpinBox", "label_165",
                       "layerAmpEnvRelease2TimeSpinBox"};
    QTest::newRow("lfo amp")
        << "groupBox_5"
        << QStringList{"label_32", "label_33", "lfoAmpDepthSpinBox", "lfoAmpRiseSpinBox",
                       "label_34", "label_36", "lfoAmpDelaySpinBox", "lfoAmpModDepthSpinBox",
                       "lfoAmpDepthDial", "lfoAmpDelayDial", "lfoAmpRiseDial",
                       "lfoAmpModDepthDial"};
  }
  void creationOrder() {
    QFETCH(QString, parent);
    QFETCH(QStringList, children);
    QStringList actual;
    // A layout is also a child object of its widget, so only widgets are compared.
    for (QObject *c : get<QWidget>(parent)->children())
      if (c->isWidgetType())
        actual << c->objectName();
    QCOMPARE(actual, children);
  }

  void tesselLayerAreaCounts() {
    // 247 objects in the three containers, by kind.
    QMap<QString, int> kinds;
    int total = 0;
    for (const char *c : {"layerSelectWidget", "layerGroupBox", "layerGeneralGroupBox"}) {
      QWidget *root = get<QWidget>(c);
      QList<QWidget *> all = root->findChildren<QWidget *>();
      // findChildren leaves out the root, which belongs to the count. The three containers must
      // not lie inside one another, or the shared widgets would count twice.
      all.prepend(root);
      for (QWidget *w : all) {
        if (w->objectName().startsWith("qt_") || w->objectName().isEmpty())
          continue; // the views' own viewports and scroll bars
        ++kinds[w->metaObject()->className()];
        ++total;
      }
    }
    // The kinds below add up to this total, 85 + 66 + 33 + 33 + 18 + 6 + 3 + 1 + 1 + 1 = 247, so a
    // widget of a further kind cannot slip in unnoticed.
    QCOMPARE(total, 247);
    QCOMPARE(kinds.value("QLabel"), 85);
    QCOMPARE(kinds.value("QSpinBox"), 66);
    QCOMPARE(kinds.value("QDial"), 33);
    QCOMPARE(kinds.value("QComboBox"), 33);
    QCOMPARE(kinds.value("QGroupBox"), 18);
    QCOMPARE(kinds.value("QRadioButton"), 6);
    QCOMPARE(kinds.value("GraphicalEnvelopeAdjuster"), 3);
    QCOMPARE(kinds.value("QWidget"), 1);
    QCOMPARE(kinds.value("QSlider"), 1);
    QCOMPARE(kinds.value("QPushButton"), 1);
  }

  void slotsConnectedByName() {
    // A spin box signals only a real change, so the test value has to differ from the current one.
    ui.waveVolumeSpinBox->setValue(64);
    QCOMPARE(host->volume, 64);
    // The box is empty until now, and the first item moves its index from -1 to 0, which sends the
    // signal. The item stays in the shared form afterwards.
    ui.dspAlgorithmComboBox->addItem("Through");
    QCOMPARE(host->algorithm, 0);
    ui.layer3SelectRadioButton->click();
    // A checked radio button still sends clicked, though not toggled, so a slot on clicked also
    // hears a repeated choice.
    ui.layer3SelectRadioButton->click(); // the current layer clicked again
    QCOMPARE(host->layer3Clicks, 2);
    emit ui.melodyAmpGraphicalEnvelopeAdjuster->cornerPosChanged(1, 2, 3);
    QCOMPARE(host->corner, (QList<int>{1, 2, 3}));
    ui.waveVolumeSpinBox->setValue(128);
    ui.layer1SelectRadioButton->setChecked(true);
  }

  // Pictures of each tab for a person to look at; written only when
  // VQ_SHOTS names a folder.
  // As the page holds them: nothing under the tab widget follows a sheet
  // while it is hidden; at its first show the tab widget takes the host's
  // sheet with its own, the shown tab page the form's sheets of its widgets,
  // and a tab page not shown yet keeps its own until it is shown.
  void sheetsHeldUntilShown() {
    // Builds a form of its own, because the shared one already has its sheets and has been shown,
    // while this test needs a first show.
    FormHost page;
    Ui::ToneEditorWidgetForPublish form;
    form.setupUi(&page);
    QList<QWidget *> tabs;
    for (int i = 0; i < form.tabWidget->count(); ++i)
      tabs << form.tabWidget->widget(i);
    auto *held = new kiv::ted::gui::HeldStyleSheets(form.tabWidget, tabs);
    // The tab widget is passed as the part to leave out, so its sheets are held back while the
    // rest of the form gets its own at once.
    kiv::ted::gui::applyFormStyleSheets(&page, {}, {form.tabWidget});
    const QString hostSheet = QStringLiteral("QGroupBox { font: bold; }");
    held->setPartSheet(hostSheet);
    // Hidden before the page is shown, so the tab widget inside stays hidden and its first show
    // can be set off separately below.
    form.toneEditWidget->hide();
    page.show();
    QWidget *shownTabSpin = form.tabWave->findChild<QSpinBox *>();
    QWidget *laterTabSpin = form.tabLFO->findChild<QSpinBox *>();
    QVERIFY(shownTabSpin && laterTabSpin);
    // Qt sets this attribute on widgets that a style sheet applies to, including sheets from their
    // ancestors. Checking it catches a sheet coming down from above, which an empty styleSheet()
    // would not show.
    for (QWidget *w : form.tabWidget->findChildren<QWidget *>())
      QVERIFY2(!w->testAttribute(Qt::WA_StyleSheet), qPrintable(w->objectName()));
    QVERIFY(form.tabWidget->styleSheet().isEmpty());
    QVERIFY(shownTabSpin->styleSheet().isEmpty());

    form.toneTimbreSelectWidget->hide();
    form.toneEditWidget->show();
    const QString tabSheet = form.tabWidget->styleSheet();
    // The host's sheet comes first, then a line break and the widget's own rules. Between equally
    // specific rules the later one wins, so the order decides.
    QVERIFY(tabSheet.startsWith(hostSheet + QLatin1Char('\n') + QStringLiteral("QSpinBox")));
    QCOMPARE(styleRoleOf(shownTabSpin), QString("SpinBoxStyle"));
    QVERIFY(shownTabSpin->testAttribute(Qt::WA_StyleSheet));
    QVERIFY(laterTabSpin->styleSheet().isEmpty());
    // Switching pages is the first show of the LFO page, and its sheets must be there as soon as
    // the call returns.
    form.tabWidget->setCurrentWidget(form.tabLFO);
    QCOMPARE(styleRoleOf(laterTabSpin), QString("SpinBoxStyle"));
    // The shown pages end with the sheets applyFormStyleSheets gives a form
    // all at once.
    int compared = 0;
    for (QWidget *tab : {form.tabWave, form.tabLFO})
      for (QWidget *w : tab->findChildren<QWidget *>()) {
        // The partner is looked up by name in the shared form. Unnamed widgets, Qt's inner ones
        // and names without exactly one match are skipped, as there is no clear partner to compare
        // with.
        const auto same = host->findChildren<QWidget *>(w->objectName());
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
            same.size() != 1)
          continue;
        QCOMPARE(w->styleSheet(), same.first()->styleSheet());
        // Counts only pairs with a sheet. Two empty sheets are equal as well, so without the
        // minimum below the loop could pass having compared nothing of use.
        compared += !w->styleSheet().isEmpty();
      }
    QVERIFY(compared > 100);
  }

  void renderTabs() {
    const QString dir = qEnvironmentVariable("VQ_SHOTS");
    if (dir.isEmpty())
      QSKIP("set VQ_SHOTS to a folder to write the pictures");
    QDir().mkpath(dir);
    // Shrinks the shared host and does not restore its size, so tests that need the form's own
    // size must run before this one.
    host->resize(1100, 900);
    ui.toneTimbreSelectWidget->hide();
    host->show();
    for (int i = 0; i < ui.tabWidget->count(); ++i) {
      ui.tabWidget->setCurrentIndex(i);
      // Lets the newly shown page finish its layout and painting events before the picture is
      // taken.
      QCoreApplication::processEvents();
      // Takes the widget inside the scroll area, so the picture holds the whole page content and
      // not just the visible part.
      QWidget *content = qobject_cast<QScrollArea *>(
                             ui.tabWidget->widget(i)->findChild<QScrollArea *>())->widget();
      QVERIFY(content->grab().save(dir + QString("/toneform_tab%1.png").arg(i)));
    }
    ui.tabWidget->setCurrentIndex(0);
    QVERIFY(host->grab(QRect(0, 0, 1100, 900)).save(dir + "/toneform_top.png"));
    // The two parts swap visibility so that the last picture shows the timbre choice without the
    // editor.
    ui.toneTimbreSelectWidget->show();
    ui.toneEditWidget->hide();
    QVERIFY(host->grab(QRect(0, 0, 400, 250)).save(dir + "/toneform_kind.png"));
    ui.toneEditWidget->show();
  }
};

VQ_TEST_MAIN(TestToneForm)
#include "tst_toneform.moc"
