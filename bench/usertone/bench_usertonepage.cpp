// Convert of a mono melody tone from 16 one-channel samples through the user
// tone page (a click on Convert: sources from the wave map, the gap closing,
// the write and the converted state) against the tone edit delegate's write
// alone on the same wave sources.  The difference is the page's own share.
//
// Usage: QT_QPA_PLATFORM=offscreen bench_usertonepage [rounds] [sample bytes]
// (default 5 rounds of 16 samples of 393,216 bytes; the best round counts)

#include "lb/source/etc/settings.h"
#include "lb/source/file/wavefileheader.h"
#include "lb/source/midi/ps/bitplacement.h"
#include "ted/data/delegates/toneeditdelegate.h"
#include "ted/data/tonefile/wavecipher.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ui_toneeditorwidgetforpublish.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

using kiv::ted::data::ToneEditDelegate;
using kiv::ted::gui::ToneEditorWidgetForPublish;

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                  : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  vqInitSchemaResources();
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  const int bytes = argc > 2 ? std::max(1000, atoi(argv[2])) & ~1 : 393216;
  kiv::ted::data::WaveCipherKey::setCurrent(kiv::ted::data::WaveCipherKey::builtIn());

  QTemporaryDir dir;
  if (!dir.isValid())
    return 1;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("config"));
  kiv::lorb::etc::Settings::instance()->dataDirectory = dir.filePath("data");

  QList<QUrl> urls;
  quint32 x = 12345;
  for (int w = 0; w < 16; ++w) {
    QByteArray pcm(bytes, '\0');
    for (int n = 0; n < bytes; ++n) {
      x = x * 1103515245u + 12345u;
      pcm[n] = char(x >> 16);
    }
    const QString path = dir.filePath(QStringLiteral("Sample_%1.wav").arg(w));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
      return 1;
    f.write(kiv::lorb::file::wavFileHeaderBytes(quint32(bytes), 44100, 16, 1) + pcm);
    urls << QUrl::fromLocalFile(path);
  }

  ToneEditorWidgetForPublish page;
  Ui::ToneEditorWidgetForPublish *ui = page.form();
  ui->melodyRadioButton->setChecked(true);
  ui->timberSelectOKPushButton->click();
  ui->monauralRadioButton->click();
  ui->toneFileNameLineEdit->setText(QStringLiteral("Bench"));
  // Sixteen areas side by side, each over a part of the keys and the lower
  // velocities: Convert closes the gaps before it writes.
  for (int w = 0; w < 16; ++w)
    if (!page.waveLayout()->addWave(WaveRange{w * 8, w * 8 + 3, 0, 60}, urls.at(w))) {
      std::fprintf(stderr, "sample %d refused\n", w);
      return 1;
    }

  double bestPage = std::numeric_limits<double>::max();
  ToneEditDelegate::SourceList sources;
  for (int r = 0; r <= rounds; ++r) {
    QElapsedTimer t;
    t.start();
    ui->outputEditTargetToneFileButton->click();
    const double ms = t.nsecsElapsed() / 1e6;
    if (!page.isConverted()) {
      std::fprintf(stderr, "the page did not convert\n");
      return 1;
    }
    sources = page.delegate().waveSources();
    for (QMessageBox *b : page.findChildren<QMessageBox *>())
      delete b;
    ui->releaseWavePushButton->click();
    if (r > 0) // round 0 creates the communicator
      bestPage = std::min(bestPage, ms);
  }

  double bestWriter = std::numeric_limits<double>::max();
  for (int r = 0; r < rounds; ++r) {
    ToneEditDelegate ted;
    ted.setMelodyFormat(1);
    ted.setTimbreKind(ToneEditDelegate::Melody);
    ted.setConnectionMode(ToneEditDelegate::Offline);
    QElapsedTimer t;
    t.start();
    ted.setWaveSources(sources);
    ted.setToneName(QStringLiteral("Bench"));
    if (ted.writeToneFile(dir.filePath("data/Alone")) != 0) {
      std::fprintf(stderr, "the writer failed\n");
      return 1;
    }
    bestWriter = std::min(bestWriter, t.nsecsElapsed() / 1e6);
  }

  std::printf("16 mono samples of %d bytes, best of %d rounds\n", bytes, rounds);
  std::printf("Convert through the page:   %8.1f ms\n", bestPage);
  std::printf("delegate write alone:       %8.1f ms\n", bestWriter);
  std::printf("page's own share:           %8.1f ms (%.1f %%)\n", bestPage - bestWriter,
              100.0 * (bestPage - bestWriter) / bestPage);
  return 0;
}
