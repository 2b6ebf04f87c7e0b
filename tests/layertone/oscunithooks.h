#pragma once
// A layer tone screen that records the calls of its oscillator-row steps
// (row layout, unit, add to the row) while passing each on to the screen
// class it wraps, and the check of the row that setupParts leaves behind.

#include "ted/gui/layertone/layertoneeditorwidget.h"
#include "ted/gui/layertone/layertoneoscunitwidget.h"
#include "tests/support/screenhost/screenhost.h"

#include <QBoxLayout>
#include <QStringList>
#include <QtTest>

namespace vqtest {

template <class Screen> class OscUnitHookRecorder : public Screen {
public:
  QStringList calls;

  kiv::ted::gui::LayerToneOscUnitWidget *createOscUnit(int oscillator) override {
    calls << QStringLiteral("unit %1").arg(oscillator);
    return Screen::createOscUnit(oscillator);
  }
  QLayout *createOscUnitLayout(QWidget *parent) override {
    calls << QStringLiteral("layout on %1").arg(parent ? parent->objectName() : QString());
    return Screen::createOscUnitLayout(parent);
  }
  // Also notes whether the unit is already in the unit list and set up as a
  // child editor when it reaches the row.
  void addOscUnitToLayout(QLayout *layout, QWidget *unit, int stretch) override {
    auto *u = qobject_cast<kiv::ted::gui::LayerToneOscUnitWidget *>(unit);
    calls << QStringLiteral("add %1 stretch %2%3%4")
                 .arg(u ? u->oscillator() : -1)
                 .arg(stretch)
                 .arg(this->editorUnits().contains(u) ? " listed" : "")
                 .arg(this->childEditorList().contains(u) ? " child" : "");
    Screen::addOscUnitToLayout(layout, unit, stretch);
  }

  // The calls setupParts makes: the row on "testWidget" first, then per
  // oscillator from 0 a unit that is listed and a child editor before it is
  // added with stretch 0.
  static QStringList expectedCalls() {
    QStringList expected{QStringLiteral("layout on testWidget")};
    for (int i = 0; i < 6; ++i)
      expected << QStringLiteral("unit %1").arg(i)
               << QStringLiteral("add %1 stretch 0 listed child").arg(i);
    return expected;
  }
};

// The row on "testWidget": a horizontal box, edge to edge, holding the six
// units in oscillator order, each of class `unitClass`, with `stretch`.
inline void checkOscUnitRow(kiv::ted::gui::LayerToneEditorWidget *screen, const char *unitClass,
                            int stretch) {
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
    QCOMPARE(units.at(i)->metaObject()->className(), unitClass);
    QCOMPARE(units.at(i)->parentWidget(), row);
    QCOMPARE(qobject_cast<kiv::ted::gui::LayerToneOscUnitWidget *>(units.at(i))->oscillator(), i);
    QCOMPARE(box->stretch(i), stretch);
  }
}

// Sets up a recording `Screen` on a screen host and checks the calls and the
// row: setupParts, run by `Screen`, reaches `Screen`'s own steps.
template <class Screen> void checkOscUnitHooks(const char *unitClass) {
  using Recorder = OscUnitHookRecorder<Screen>;
  ScreenHost host;
  auto *screen = new Recorder;
  QVERIFY(host.install(screen));
  QCOMPARE(screen->calls, Recorder::expectedCalls());
  checkOscUnitRow(screen, unitClass, 0);
}

} // namespace vqtest
