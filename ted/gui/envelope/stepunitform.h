#pragma once
// The form shared by the envelope step units: the step's name, a level
// fader and a second fader (the rate or the time) with their row captions.

#include "ted/gui/framework/simplefader.h"

#include <QGridLayout>
#include <QLabel>

namespace kiv {
namespace ted {
namespace gui {
namespace envforms {

struct StepUnitForm {
  QGridLayout *gridLayout = nullptr;
  QLabel *label = nullptr, *levelLabel = nullptr, *secondLabel = nullptr;
  SimpleFader *level = nullptr, *second = nullptr;

  // `second` names the second fader ("rate", "time"), `caption` its row
  // caption; the label of that row is named `second` + "Label".
  void setupUi(QWidget *w, const char *formName, const char *secondName, const char *caption,
               bool expandingFaders) {
    if (w->objectName().isEmpty())
      w->setObjectName(QLatin1String(formName));
    gridLayout = new QGridLayout(w);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    label = new QLabel(QStringLiteral("TextLabel"), w);
    label->setObjectName(QStringLiteral("label"));
    levelLabel = new QLabel(QStringLiteral("Level"), w);
    levelLabel->setObjectName(QStringLiteral("levelLabel"));
    level = new SimpleFader(w);
    level->setObjectName(QStringLiteral("level"));
    secondLabel = new QLabel(QLatin1String(caption), w);
    secondLabel->setObjectName(QLatin1String(secondName) + QStringLiteral("Label"));
    second = new SimpleFader(w);
    second->setObjectName(QLatin1String(secondName));
    if (expandingFaders) {
      level->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
      second->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    gridLayout->addWidget(label, 0, 1);
    gridLayout->addWidget(levelLabel, 1, 0);
    gridLayout->addWidget(level, 1, 1, 1, 2);
    gridLayout->addWidget(secondLabel, 2, 0);
    gridLayout->addWidget(second, 2, 1, 1, 2);
    w->setWindowTitle(QStringLiteral("Form"));
    QMetaObject::connectSlotsByName(w);
  }

  // "All Level Shift" and its kin: one shown step up or down; the fader
  // clamps and reports the change like an edit.  At 0 a step down does
  // nothing.
  void stepLevel(int delta) {
    if (delta < 0 && level->value() == 0)
      return;
    level->setValue(delta < 0 ? level->value() - 1 : level->value() + 1);
  }
};

} // namespace envforms
} // namespace gui
} // namespace ted
} // namespace kiv
