// Timings of the heavy whole-set paths: a full DRUM image into a container
// and back, and the PATCH source template filled from a container.
//
//   bench_container [repeats]

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pssourcetemplate.h"
#include "ted/data/container/psstructcodec.h"

#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/ps.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;

namespace {

QByteArray randomImage(PS::Category category) {
  vqInitSchemaResources();
  QFile f(PS::bitPlacementResource(category));
  f.open(QIODevice::ReadOnly);
  QByteArray image(psStructSize(category), '\0');
  QRandomGenerator rng(12345);
  for (const QByteArray &line : f.readAll().split('\n')) {
    const QList<QByteArray> p = line.split(',');
    if (p.size() == 3)
      PsStructCodec::setBits(image, rng.generate(), p[1].toUInt(), p[2].toUInt());
  }
  return image;
}

// Answers the time per item in microseconds.
double measure(const char *what, int repeats, int items, const std::function<void()> &work) {
  work(); // warm-up: tables and templates read once
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < repeats; ++i)
    work();
  const double ms = double(t.nsecsElapsed()) / 1e6 / repeats;
  std::printf("%-44s %9.2f ms per run  %7.2f us per item (%d items)\n", what, ms,
              ms * 1000.0 / items, items);
  return ms * 1000.0 / items;
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  const int repeats = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

  const QByteArray drum = randomImage(PS::DRUM);
  const int drumItems = PsStructCodec::decode(PS::DRUM, drum).size();
  PsDataContainer container(PS::DRUM);
  container.unlock();
  const double replaceUs = measure("replaceFromImage, full DRUM image", repeats, drumItems,
                                  [&] { replaceFromImage(&container, drum); });
  measure("replaceFromImage, 4 DRUM images", repeats, 4 * drumItems, [&] {
    for (int i = 0; i < 4; ++i)
      replaceFromImage(&container, drum);
  });
  // Random fields beyond their items' ranges enter clamped: the image that
  // comes back is the first one's.
  const QByteArray drumInRange = toBulkImage(&container);
  measure("toBulkImage, DRUM", repeats, drumItems, [&] {
    if (toBulkImage(&container) != drumInRange)
      std::printf("round trip differs\n");
  });
  const double decodeUs =
      measure("decode, DRUM", repeats, drumItems, [&] { PsStructCodec::decode(PS::DRUM, drum); });

  PsDataContainer patch(PS::PATCH);
  patch.unlock();
  replaceFromImage(&patch, randomImage(PS::PATCH));
  // A whole PATCH set file read back, every value brought into its item's
  // range: once as saved (all in range), once with every number too large.
  QTemporaryDir dir;
  const QString inRange = dir.filePath("in.patch"), beyond = dir.filePath("beyond.patch");
  patch.save(inRange);
  {
    PsDataContainer big(PS::PATCH);
    big.values = patch.values;
    for (auto it = big.values.begin(); it != big.values.end(); ++it)
      it.value() = QStringLiteral("99999999999");
    big.save(beyond);
  }
  PsDataContainer loaded(PS::PATCH);
  measure("load PATCH set file, in range", repeats, patch.values.size(),
          [&] { loaded.load(inRange, QString(), PS::WORK, 0); });
  measure("load PATCH set file, every value too large", repeats, patch.values.size(),
          [&] { loaded.load(beyond, QString(), PS::WORK, 0); });
  const PsSourceTemplate &tmpl = splitPsSourceTemplate(PS::PATCH);
  measure("fill PATCH template (split once)", repeats, tmpl.keys.size(),
          [&] { fillPsSourceTemplate(tmpl, &patch); });
  measure("split + fill PATCH template", repeats, tmpl.keys.size(), [&] {
    const QString text = QString::fromUtf8(readPsSourceTemplate(PS::PATCH));
    fillPsSourceTemplate(splitPsSourceTemplateText(text), &patch);
  });
  std::printf("replaceFromImage per item: %.2f us (goal 2 us, ratio to goal %.2f), "
              "%.1f x the decode's %.2f us\n",
              replaceUs, replaceUs / 2.0, replaceUs / decodeUs, decodeUs);
  return 0;
}
