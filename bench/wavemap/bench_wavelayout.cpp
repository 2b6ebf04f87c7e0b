// The layout analysis runs after every key press and every mouse release on
// the wave map.  Measured on the fullest maps the editor can hold: a melody
// map of 8 velocity rows x 16 key ranges (128 areas) with a one-key gap
// before each range, so the gap closing has work to do; and a drum map with
// an area on each of the 128 keys.  Reports the best round of each step.
//
// Usage: bench_wavelayout [rounds]   (default 20)

#include "widgets/wavemap/wavearea.h"
#include "widgets/wavemap/wavelayout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

namespace {

std::unique_ptr<WaveLayout> makeMap(int mode, int height) {
  auto map = std::make_unique<WaveLayout>(nullptr);
  map->scene()->setSceneRect(0, 0, 512, height);
  map->setSceneRect(0, 0, 512, height);
  map->setMode(mode);
  map->setMelodyFormat(1);
  return map;
}

void place(WaveLayout &map, int kLow, int kHigh, int vLow, int vHigh) {
  auto *area = new WaveArea;
  map.scene()->addItem(area);
  area->setPos(4 * kLow, 48 + 4 * (127 - vHigh));
  area->setRect(QRectF(0, 0, 4 * (kHigh - kLow + 1), 4 * (vHigh - vLow + 1)));
}

double bestMs(int rounds, const std::function<void()> &step) {
  double best = std::numeric_limits<double>::max();
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer t;
    t.start();
    step();
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  return best;
}

} // namespace

int main(int argc, char *argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

  auto melody = makeMap(WaveLayout::MelodyMode, 560);
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 16; ++col)
      place(*melody, 8 * col + 1, 8 * col + 7, 127 - 16 * row - 15, 127 - 16 * row);
  auto drum = makeMap(WaveLayout::DrumMode, 96);
  for (int key = 0; key < 128; ++key)
    place(*drum, key, key, 116 + key % 4, 127);

  bool ok = true;
  const double melodyInfo = bestMs(rounds, [&] {
    WaveLayout::MelodyInfo info;
    ok = melody->buildMelodyInfo(info) && info.size() == 8 && ok;
  });
  const double drumInfo = bestMs(rounds, [&] {
    WaveLayout::MelodyInfo info;
    drum->buildMelodyInfo(info);
  });
  const double coverage = bestMs(rounds, [&] { melody->checkCoverage(); });
  const double relocate = bestMs(1, [&] { melody->relocateForConvert(); });
  ok = melody->checkCoverage() && melody->velocityRows().size() == 8 && ok;

  std::printf("layout analysis, melody map of 128 areas: %8.2f ms\n", melodyInfo);
  std::printf("layout analysis, drum map of 128 areas:   %8.2f ms\n", drumInfo);
  std::printf("coverage check, melody map (gaps left):   %8.2f ms\n", coverage);
  std::printf("relocation for Convert, melody map:       %8.2f ms\n", relocate);
  std::printf("%s\n", ok ? "results as expected" : "UNEXPECTED RESULTS");
  return ok ? 0 : 1;
}
