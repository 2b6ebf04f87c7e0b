#pragma once
// Checks of the layer tone screens' oscillator row: the row setupParts
// builds itself, and the three operations a variant of the screen replaces
// (createOscUnit, createOscUnitLayout, addOscUnitToLayout), which setupParts
// leaves alone.

#include "ted/gui/layertone/layertoneeditorwidget.h"
#include "ted/gui/layertone/layertoneoscunitwidget.h"
#include "tests/support/screenhost/screenhost.h"

#include <QBoxLayout>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace vqtest {

// A layer tone screen that records every call of the three row operations
// while passing each on to the screen class it wraps.
template <class Screen> class OscUnitHookRecorder : public Screen {
public:
  QStringList calls;

  kiv::ted::gui::LayerToneOscUnitWidget *createOscUnit(int oscillator) override {
    calls << QStringLiteral("createOscUnit %1").arg(oscillator);
    return Screen::createOscUnit(oscillator);
  }
  QLayout *createOscUnitLayout(QWidget *parent) override {
    calls << QStringLiteral("createOscUnitLayout");
    return Screen::createOscUnitLayout(parent);
  }
  void addOscUnitToLayout(QLayout *layout, QWidget *unit, int stretch) override {
    calls << QStringLiteral("addOscUnitToLayout %1").arg(stretch);
    Screen::addOscUnitToLayout(layout, unit, stretch);
  }
};

// The row on "testWidget" after setupParts: a horizontal box, edge to edge,
// holding six units with the split read-back in oscillator order, each a
// child editor of the screen, with stretch 0.
inline void checkOscUnitRow(kiv::ted::gui::LayerToneEditorWidget *screen) {
  QWidget *row = screen->findChild<QWidget *>(QStringLiteral("testWidget"));
  QVERIFY(row);
  auto *box = qobject_cast<QHBoxLayout *>(row->layout());
  QVERIFY(box);
  QCOMPARE(box->contentsMargins(), QMargins());
  QCOMPARE(row->contentsMargins(), QMargins());
  const QList<kiv::ted::gui::EditorWidgetBase *> units = screen->editorUnits();
  QCOMPARE(units.size(), 6);
  QCOMPARE(box->count(), 6);
  for (int i = 0; i < 6; ++i) {
    QCOMPARE(box->itemAt(i)->widget(), static_cast<QWidget *>(units.at(i)));
    QCOMPARE(units.at(i)->metaObject()->className(),
             "kiv::ted::gui::LayerToneOscUnitWidgetForPublish");
    QCOMPARE(units.at(i)->parentWidget(), row);
    QVERIFY(screen->childEditorList().contains(units.at(i)));
    QCOMPARE(qobject_cast<kiv::ted::gui::LayerToneOscUnitWidget *>(units.at(i))->oscillator(), i);
    QCOMPARE(box->stretch(i), 0);
  }
}

// Sets up a recording `Screen` on a screen host: setupParts builds the row
// and calls none of the three operations, even where `Screen` replaces them.
template <class Screen> void checkOscUnitRowSkipsHooks() {
  ScreenHost host;
  auto *screen = new OscUnitHookRecorder<Screen>;
  QVERIFY(host.install(screen));
  QCOMPARE(screen->calls, QStringList());
  checkOscUnitRow(screen);
}

// The three operations of `Screen` called directly: a unit of `unitClass`
// for oscillator 4 with the screen as parent, a horizontal row on the given
// parent, and the unit added to that row, asked for `askedStretch`, with
// `expectedStretch`.
template <class Screen>
void checkOscUnitHooks(const char *unitClass, int askedStretch, int expectedStretch) {
  auto screen = std::make_unique<Screen>();
  QWidget place;
  QLayout *row = screen->createOscUnitLayout(&place);
  QVERIFY(qobject_cast<QHBoxLayout *>(row));
  QCOMPARE(place.layout(), row);
  kiv::ted::gui::LayerToneOscUnitWidget *unit = screen->createOscUnit(4);
  QVERIFY(unit);
  QCOMPARE(unit->metaObject()->className(), unitClass);
  QCOMPARE(unit->parent(), static_cast<QObject *>(screen.get()));
  QCOMPARE(unit->oscillator(), 4);
  // A unit made this way is not one of the screen's units.
  QVERIFY(!screen->editorUnits().contains(unit));
  screen->addOscUnitToLayout(row, unit, askedStretch);
  QCOMPARE(row->count(), 1);
  QCOMPARE(row->indexOf(unit), 0);
  QCOMPARE(static_cast<QHBoxLayout *>(row)->stretch(0), expectedStretch);
  QCOMPARE(unit->parentWidget(), &place);
}

} // namespace vqtest
