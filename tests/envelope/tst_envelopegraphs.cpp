// The envelope graphs: layout of the curve, hold segment, rulers, the
// simple graph, the pitch graph, the sub-editor graphs and the segment
// timing functions.

#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/envelope/envelopetiming.h"
#include "ted/gui/envelope/pitchenvelopeeditorwidget.h"
#include "ted/gui/envelope/toneenvgraphwidgetsub.h"
#include "ted/gui/envelope/tvaenvelopegraph.h"
#include "tests/support/screenhost/screenhost.h"

#include <QGridLayout>
#include <QImage>
#include <QtTest>
#include <cmath>

using namespace kiv::ted::gui;
namespace PS = kiv::lorb::sysex::PS;

namespace {
// An owner that answers envelope steps from a table: level = 10 x (step+1),
// time = 32 for every step.
class StepOwner : public EditorWidgetBase {
public:
  Category psCategory() const override { return PS::LAYERTONE; }
  // Answers by step alone: step 2 gives level 48 and, while times is empty, time 32. Every call is
  // recorded with its kind, for level and time alike, so a test can tell that a graph has read its
  // steps again.
  int envelopeStepValue(int step, int kind, bool level) const override {
    asked.append(kind);
    return level ? 16 * (step + 1) : times.value(step, 32);
  }
  mutable QList<int> asked;
  // Steps beyond the end of this list fall back to 32, so an empty list gives a uniform envelope.
  QList<int> times;
};

class FiveStepGraph : public TvaEnvelopeSimpleGraph {
public:
  using TvaEnvelopeSimpleGraph::TvaEnvelopeSimpleGraph;
  // Ignores the sustain step, so the hold checked in simpleGraph has to come from the curve
  // itself.
  void setSustainStep(int) override {}
};

// Renders the widget anew on each call. The coordinates are pixels of the grabbed image, which
// equal widget coordinates only at a device pixel ratio of 1.
QColor pixel(QWidget &w, int x, int y) { return w.grab().toImage().pixelColor(x, y); }
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data only supplies rows to the slot
// of the same name without that ending, so the two must be renamed together.
class TestEnvelopeGraphs : public QObject {
  Q_OBJECT
private slots:
  // A label is the tick's x plus the offset, divided by the scale. With scale 1000 and offset 400
  // the tick at -100 reads 300 / 1000 = 0.300. Ticks stay 50 pixels apart and may start left of
  // the visible area, so that scrolling moves them with the curve.
  void timeRulerTicks_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QList<int>>("xs");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("defaults") << 10000 << 0 << QList<int>{0, 50, 100}
                              << QStringList{"0.000", "0.005", "0.010"};
    QTest::newRow("scrolled") << 10000 << 25 << QList<int>{-25, 25, 75}
                              << QStringList{"0.000", "0.005", "0.010"};
    QTest::newRow("far scrolled") << 1000 << 400 << QList<int>{-100, -50, 0}
                                  << QStringList{"0.300", "0.350", "0.400"};
    // A scale of 0 gives the labels that a scale of 1 would: 50 / 1 = 50.000.
    QTest::newRow("scale 0 never divides") << 0 << 0 << QList<int>{0, 50, 100}
                                           << QStringList{"0.000", "50.000", "100.000"};
  }
  void timeRulerTicks() {
    QFETCH(int, scale);
    QFETCH(int, offset);
    QFETCH(QList<int>, xs);
    QFETCH(QStringList, labels);
    // The full qualification is needed because the slot of the same name hides the free function
    // inside this class.
    const auto ticks = kiv::ted::gui::timeRulerTicks(100, scale, offset);
    // The rows list only the leading ticks; further ones may follow as long as the last is not
    // past the width of 100.
    QVERIFY(ticks.size() >= xs.size());
    for (int i = 0; i < xs.size(); ++i) {
      QCOMPARE(ticks.at(i).first, xs.at(i));
      QCOMPARE(ticks.at(i).second, labels.at(i));
    }
    QVERIFY(ticks.last().first <= 100);
  }

  // A valid sustain step adds one point to the three given, and its number is also the index of
  // that added point. Values outside 1 to 3 leave three points and a hold index of -1.
  void curveLayout_data() {
    QTest::addColumn<int>("sustain");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("hold");
    QTest::newRow("hold after the second point") << 2 << 4 << 2;
    QTest::newRow("no hold") << 255 << 3 << -1;
    QTest::newRow("hold at the end") << 3 << 4 << 3;
    QTest::newRow("out of range counts as none") << 9 << 3 << -1;
    QTest::newRow("zero counts as none") << 0 << 3 << -1;
  }
  void curveLayout() {
    QFETCH(int, sustain);
    QFETCH(int, count);
    QFETCH(int, hold);
    // Three steps on 300 x 100, maximum 100: step width 100.
    const EnvelopePoints points{{0, 1023}, {100, 0}, {50, 512}};
    // The arguments after the points are step width, height, level maximum and sustain step.
    const EnvelopeCurve c = envelopeCurve(points, 100, 100, 100, sustain);
    QCOMPARE(c.points.size(), count);
    QCOMPARE(c.holdIndex, hold);
    QCOMPARE(c.points.at(0), QPointF(0, 100)); // rate 1023: left edge
    QCOMPARE(c.points.at(1), QPointF(100, 0)); // rate 0: one full step
    if (hold == 2) {
      QCOMPARE(c.points.at(2), QPointF(200, 0)); // the hold: one step, level
      QCOMPARE(c.points.at(3).y(), 50.0);
      // Rate 512 leaves 1023 - 512 = 511 parts of a step, about 49.95 pixels after the hold ends
      // at 200. The tolerance absorbs floating-point rounding.
      QVERIFY(qAbs(c.points.at(3).x() - (200 + 511 * 100.0 / 1023)) < 1e-9);
    }
  }

  // With a maximum of 0 every level, here 5 and 9, lands on the bottom edge at y = 80.
  void levelMaximumZeroNeverDivides() {
    const EnvelopeCurve c = envelopeCurve({{5, 0}, {9, 0}}, 50, 80, 0, 255);
    for (const QPointF &p : c.points) {
      QVERIFY(std::isfinite(p.y()));
      QCOMPARE(p.y(), 80.0);
    }
  }

  void graphPaintsCurveOnBackground() {
    TvaEnvelopeGraph g;
    g.resize(300, 120);
    g.bipolar = true;
    g.setSustainStep(2);
    g.setLevelMaximum(127);
    g.setPoints({{0, 1023}, {127, 400}, {64, 700}});
    g.update();
    QImage img = g.grab().toImage();
    QCOMPARE(img.pixelColor(290, 5), QColor(32, 32, 48));      // background
    // Level 0 at rate 1023 puts the first node in the bottom left corner, so the sample is taken
    // just inside it.
    QCOMPARE(img.pixelColor(2, img.height() - 2), QColor(128, 128, 255)); // first node
    QCOMPARE(g.curve().points.size(), 4);
    vqtest::shoot(g, QStringLiteral("tvaenvelopegraph"));
    // An empty list paints only the background and the centre line.
    g.setPoints({});
    img = g.grab().toImage();
    QCOMPARE(img.pixelColor(5, 5), QColor(32, 32, 48));
    // The 1-pixel centre line at the integer half height, antialiased.
    const QColor centre = img.pixelColor(150, g.main->height() / 2);
    // Antialiasing blends the line with the background, so only the tendency of the colour is
    // checked, not an exact value.
    QVERIFY(centre != QColor(32, 32, 48));
    QVERIFY(centre.blue() > centre.red());
  }

  void rulersDraw() {
    TvaEnvelopeGraph g;
    auto *h = new TvaEnvelopeGraphHRuler(&g);
    auto *v = new TvaEnvelopeGraphVRuler(&g);
    QCOMPARE(h->graph, &g);
    QCOMPARE(v->graph, &g);
    // Adding the rulers to the layout makes them children of the widget it belongs to, which then
    // deletes them.
    g.gridLayout->addWidget(v, 0, 2);
    g.gridLayout->addWidget(h, 1, 0, 1, 2);
    h->setMinimumHeight(18);
    v->setFixedWidth(14);
    g.resize(320, 140);
    g.setLevelMaximum(100);
    g.setPoints({{0, 1023}, {100, 300}, {70, 600}, {70, 600}, {40, 600}, {40, 800}, {0, 300}});
    g.update();
    vqtest::shoot(g, QStringLiteral("tvaenvelopegraph_rulers"));
    QCOMPARE(pixel(*h, 10, 12), QColor(Qt::darkGray));
  }

  // The simple graph needs five points and returns an empty curve for four. Five steps on 500
  // pixels are 100 each; the plateau adds a sixth point, so the nodes run from 100 to 600, past
  // the right edge.
  void simpleGraph() {
    FiveStepGraph g;
    g.resize(500, 100);
    g.setPoints({{0, 0}, {12287, 0}, {6000, 0}, {3000, 0}});
    QVERIFY(g.curve().points.isEmpty()); // four points: nothing drawn
    g.setPoints({{0, 0}, {12287, 0}, {6000, 0}, {3000, 0}, {0, 0}});
    const EnvelopeCurve c = g.curve();
    QCOMPARE(c.points.size(), 6);
    QCOMPARE(c.holdIndex, 3);
    const QList<double> xs{100, 200, 300, 400, 500, 600};
    for (int i = 0; i < 6; ++i)
      QCOMPARE(c.points.at(i).x(), xs.at(i));
    QCOMPARE(c.points.at(1).y(), 0.0);   // 12287 on the top edge
    QCOMPARE(c.points.at(0).y(), 100.0); // 0 on the bottom edge
    QCOMPARE(c.points.at(3).y(), c.points.at(2).y()); // the plateau is level
    g.setLevelMaximum(5);
    // The level maximum has no effect here: 12287 stays the top of the scale even after 5 is set.
    QCOMPARE(g.curve().points, c.points);
    g.setPoints({{0, 1023}, {12287, 600}, {8000, 400}, {4000, 500}, {0, 700}});
    g.bipolar = true;
    vqtest::shoot(g, QStringLiteral("tvaenvelopesimplegraph"));
  }

  void pitchGraph() {
    SplitPitchEnvelopeEditorWidget editor;
    PitchEnvelopeGraph *g = editor.graph();
    g->resize(300, 100);
    // Level 8192 at the middle, the hold at rate 0 takes a third of the width.
    g->pitchPoints = {{0, 0}, {16383, 1023}, {16383, 0}, {8192, 1023}};
    const QVector<QPointF> p = g->screenPoints();
    QCOMPARE(p.size(), 4);
    QCOMPARE(p.at(0).x(), 0.0);
    QCOMPARE(p.at(1).x(), 0.0);    // rate maximum: no width
    QCOMPARE(p.at(2).x(), 100.0);  // hold: one third
    QCOMPARE(p.at(1).y(), 0.0);
    QCOMPARE(PitchEnvelopeGraph::segmentColour(1), QColor(Qt::red));
    QCOMPARE(PitchEnvelopeGraph::segmentColour(3), QColor(Qt::black));
    g->pitchPoints = {{4000, 0}, {12000, 300}, {12000, 0}, {8192, 600}};
    vqtest::shoot(*g, QStringLiteral("pitchenvelopegraph"));
    QCOMPARE(pixel(*g, 299, 2), QColor(Qt::white));
  }

  // The rate is the unused part of 128, scaled to 1023 and cut to an integer: time 64 gives 1023 *
  // 64 / 128 = 511.5, so 511. Times are first limited to 0 to 128.
  void subGraphRates_data() {
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("rate");
    QTest::newRow("0") << 0 << 1023;
    QTest::newRow("64") << 64 << 511;
    QTest::newRow("128") << 128 << 0;
    QTest::newRow("above 128 clamps") << 300 << 0;
    QTest::newRow("negative clamps") << -5 << 1023;
  }
  void subGraphRates() {
    QFETCH(int, time);
    QFETCH(int, rate);
    // The owner is declared first so that it outlives the sub-editor that was given its pointer.
    StepOwner owner;
    LayerToneAmpEnvGraphWidgetSub sub(&owner);
    QCOMPARE(sub.rateFromTime(time), rate);
  }

  void subGraphsFollowTheirTable() {
    vqtest::ScreenHost host;
    auto *owner = new StepOwner;
    QVERIFY(host.install(owner));
    auto *amp = new LayerToneAmpEnvGraphWidgetSub(owner);
    auto *drum = new DrumFilterEnvGraphWidgetSub(owner);
    auto *pitch = new TonePitchEnvGraphWidgetSub(owner);
    owner->addChildEditor(amp);
    owner->addChildEditor(drum);
    owner->addChildEditor(pitch);
    QCOMPARE(amp->envelopeGraph->points.size(), 7);
    QCOMPARE(amp->envelopeGraph->sustainStep, 5);
    QVERIFY(!amp->envelopeGraph->bipolar);
    QCOMPARE(amp->envelopeGraph->levelMaximum, 128);
    // Step 2 has level 16 * 3 = 48, and time 32 becomes rate 1023 * 96 / 128 = 767.25, cut to 767.
    QCOMPARE(amp->envelopeGraph->points.at(2), EnvelopePoint(48, 767));
    QCOMPARE(drum->envelopeGraph->points.size(), 4);
    QCOMPARE(drum->envelopeGraph->curve().holdIndex, -1);
    QCOMPARE(pitch->envelopeGraph->points.size(), 3);
    QVERIFY(pitch->envelopeGraph->bipolar);
    amp->resize(280, 100);
    amp->envelopeGraph->resize(280, 100);
    amp->envelopeGraph->main->resize(280, 100);
    QCOMPARE(amp->envelopeGraph->curve().holdIndex, 5);
    vqtest::shoot(*amp, QStringLiteral("layertoneampenvgraphsub"));
    // Any change of the container redraws: the owner is asked again.
    owner->asked.clear();
    owner->times = {0, 0, 0, 0, 0, 0, 0};
    host.container()->setValue(QStringLiteral("5"), 1, {0}, 0, false);
    QVERIFY(owner->asked.contains(2));
    QCOMPARE(amp->envelopeGraph->points.at(2).second, 1023u);
  }

  // The results follow 16 * ((16 + m) * 2^(e-1) + 2^(e-1) - 1), with 0 staying 0. In the rows from
  // 0x800 up, e is the value shifted right by 11, plus 2, and m is bits 7 to 10. As e stops at 7
  // while m starts over, 12288 gives a smaller result than 12287.
  void quantizedValue_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<qint64>("result");
    QTest::newRow("0") << 0 << qint64(0);
    QTest::newRow("bit 9") << 0x200 << qint64(16 * 16);                  // e 1, m 0
    QTest::newRow("bit 10") << 0x440 << qint64(16 * (17 * 2 + 1));       // e 2, m 1
    QTest::newRow("k 1") << 0x800 << qint64(16 * (16 * 4 + 3));          // e 3, m 0
    QTest::newRow("12287") << 12287 << qint64(16 * (31 * 64 + 63));      // e 7, m 15
    QTest::newRow("12288 clamps at 7") << 12288 << qint64(16 * (16 * 64 + 63));
    QTest::newRow("16383 clamps at 7") << 16383 << qint64(16 * (31 * 64 + 63));
  }
  void quantizedValue() {
    QFETCH(int, value);
    QFETCH(qint64, result);
    QCOMPARE(kiv::ted::gui::quantizedValue(value), result);
  }

  void segmentTimes() {
    // Rising with bits 6..9 all set uses code 255.
    QCOMPARE(risingRateCode(0x3C0), 255);
    const double rising = segmentTime(0, 32767, 0x3C0);
    // A rise is linear: the level difference divided by a constant speed.
    QVERIFY(qAbs(rising - 32767.0 / (risingRateSteps(255) * 42819.0 / 256.0)) < 1e-12);
    // Falling from full scale to 0 uses the ratio 1/4096.
    const int code = fallingRateCode(0x100);
    const double k = fallingRateFactor(code);
    const double falling = segmentTime(32767, 0, 0x100);
    // A fall is exponential: each step multiplies the level by 1 - k / 16, so the number of steps
    // is a quotient of logarithms. Zero would never be reached that way, hence the fixed end
    // ratio.
    QVERIFY(qAbs(falling - std::log(1.0 / 4096.0) / std::log(1.0 - k / 16.0) / 42819.0) < 1e-12);
    QVERIFY(falling > 0);
    // A zero mantissa becomes 1.
    QCOMPARE(risingRateCode(0) & 15, 1);
    QCOMPARE(fallingRateCode(0x3FF), 255);
    QCOMPARE(normalizedLevel(32767), 1.0);
  }
};

// The class has Q_OBJECT in a .cpp file, so the moc output must be included after its definition
// or the program will not link.
VQ_TEST_MAIN(TestEnvelopeGraphs)
#include "tst_envelopegraphs.moc"
