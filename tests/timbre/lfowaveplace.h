#pragma once
// Checks that a screen's LFO wave selector stands in its place of the form
// and edits its item: choosing "Puls_2:2" (or "SawUp" when that is already
// shown) stores the name and sends the wave's number.

#include "tests/support/screenhost/screenhost.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/tone/lfowaveselectwidget.h"

#include <QtTest>

namespace vqtest {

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

} // namespace vqtest
