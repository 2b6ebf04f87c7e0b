#pragma once
// The text a form's widget shows: a label's or button's text, a group box's
// title, or a combo box's items joined by commas.  Form tests compare it
// with the captions the forms give.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

namespace vqtest {

inline QString shownText(QObject *o) {
  if (auto *l = qobject_cast<QLabel *>(o))
    return l->text();
  if (auto *b = qobject_cast<QAbstractButton *>(o))
    return b->text();
  if (auto *g = qobject_cast<QGroupBox *>(o))
    return g->title();
  if (auto *c = qobject_cast<QComboBox *>(o)) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
      items << c->itemText(i);
    return items.join(QLatin1Char(','));
  }
  return QString();
}

} // namespace vqtest
