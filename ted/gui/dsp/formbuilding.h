#pragma once
// Small helpers for screens that build some of their widgets in code (the
// SYSTEM screen's two buttons, for one): named layouts and holder widgets.

#include <QGridLayout>
#include <QWidget>

namespace kiv {
namespace ted {
namespace gui {
namespace formbuild {

// A grid layout set on `on`, with its object name, margins and spacing.
inline QGridLayout *grid(QWidget *on, const char *name, int margin, int spacing) {
  auto *layout = new QGridLayout(on);
  layout->setObjectName(QLatin1String(name));
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}

// A plain widget with an object name.
inline QWidget *holder(QWidget *parent, const char *name) {
  auto *w = new QWidget(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

// A new widget of type T under `parent`, with its object name.
template <class T> T *named(QWidget *parent, const char *name) {
  auto *w = new T(parent);
  w->setObjectName(QLatin1String(name));
  return w;
}

} // namespace formbuild
} // namespace gui
} // namespace ted
} // namespace kiv
