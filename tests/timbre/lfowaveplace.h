#pragma once
// Checks that a screen's LFO wave selector stands in its place of the form
// and edits its item: choosing "Puls_2:2" (or "SawUp" when that is already
// shown) stores the name and sends the wave's number.  lfoWaveSelectorShows
// checks the row a selector shows for what its container holds;
// lfoWaveSelectorsFollowContainer runs both checks on a screen's pair.

#include "tests/support/screenhost/screenhost.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/tone/lfowaveselectwidget.h"

#include <QtTest>

namespace vqtest {

inline kiv::ted::gui::LookupComboBox *lfoWaveList(QWidget *screen, const char *place) {
  auto *holder = screen->findChild<QWidget *>(QLatin1String(place));
  auto *selector = holder ? holder->findChild<kiv::ted::gui::LFOWaveSelectWidget *>() : nullptr;
  return selector ? selector->findChild<kiv::ted::gui::LookupComboBox *>(
                        QStringLiteral("lfoWaveList"))
                  : nullptr;
}

// The selector in `place` shows `row` (with its name) and lists the seven
// waves.
inline bool lfoWaveSelectorShows(QWidget *screen, const char *place, int row) {
  static const char *const names[] = {"Sin",      "Tri",      "SawUp",   "SawDown",
                                      "Puls_1:3", "Puls_2:2", "Puls_3:1"};
  auto *list = lfoWaveList(screen, place);
  if (!list) {
    qWarning("no LFO wave selector in %s", place);
    return false;
  }
  if (list->count() != 7 || list->currentIndex() != row ||
      list->currentText() != QLatin1String(names[row])) {
    qWarning("%s shows row %d (%s) of %d, expected %d (%s)", place, list->currentIndex(),
             qPrintable(list->currentText()), list->count(), row, names[row]);
    return false;
  }
  return true;
}

inline bool lfoWaveSelectorEdits(ScreenHost &host, QWidget *screen, const char *place,
                                 kiv::lorb::sysex::PS::Category category, int psId) {
  using namespace kiv::ted::gui;
  auto *holder = screen->findChild<QWidget *>(QLatin1String(place));
  auto *selector = holder ? holder->findChild<LFOWaveSelectWidget *>() : nullptr;
  auto *list = selector ? selector->findChild<LookupComboBox *>(QStringLiteral("lfoWaveList"))
                        : nullptr;
  if (!list) {
    qWarning("no LFO wave selector in %s", place);
    return false;
  }
  const QString key =
      kiv::ted::data::PsDataContainer::makeCategoryKey(category, psId, {}, 0);
  if (selector->partKey(list) != key) {
    qWarning("%s edits %s", place, qPrintable(selector->partKey(list)));
    return false;
  }
  const int wave = list->currentIndex() == 5 ? 2 : 5;
  const QString name = wave == 5 ? QStringLiteral("Puls_2:2") : QStringLiteral("SawUp");
  host.clearWrites();
  list->setCurrentIndex(wave);
  return host.expectStored(key, name) && host.expectSent(key, wave);
}

// The screen's selectors in "lfoVibWave" (item vibId) and "lfoAmpWave"
// (item lfoId) show "Sin" after set-up, show the waves of a set handed to the
// screen as the form does on loading, and edit their items.
inline bool lfoWaveSelectorsFollowContainer(ScreenHost &host, kiv::ted::gui::EditorWidgetBase *screen,
                                            int vibId, int lfoId) {
  if (!lfoWaveSelectorShows(screen, "lfoVibWave", 0) ||
      !lfoWaveSelectorShows(screen, "lfoAmpWave", 0))
    return false;
  host.container()->setValue(QStringLiteral("SawDown"), vibId, {}, 0, false);
  host.container()->setValue(QStringLiteral("Puls_1:3"), lfoId, {}, 0, false);
  screen->setPsDataContainer(host.container());
  const auto category = screen->psCategory();
  return lfoWaveSelectorShows(screen, "lfoVibWave", 3) &&
         lfoWaveSelectorShows(screen, "lfoAmpWave", 4) &&
         lfoWaveSelectorEdits(host, screen, "lfoVibWave", category, vibId) &&
         lfoWaveSelectorEdits(host, screen, "lfoAmpWave", category, lfoId);
}

} // namespace vqtest
