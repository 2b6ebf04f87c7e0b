/*
 * Keeps an ordered list of radio buttons and reports which one is checked. When a click, a wheel
 * step or a programmatic choice changes a button, its toggled() signal runs onSelect(), which
 * compares the checked button with m_currentButton and announces a difference. The removing
 * methods disconnect a button before they delete it and call onSelect() themselves once the list
 * is consistent.
 */
#include "widgets/radiogroup.h"

#include <QRadioButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kiv {

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->setSpacing(3);
}

void RadioGroup::setGroupTitle(const QString &title) { setTitle(title); }

void RadioGroup::addButton(const QString &text) {
  auto *b = new QRadioButton(text, this);
  connect(b, &QRadioButton::toggled, this, &RadioGroup::onSelect);
  m_buttons.append(b);
  layout()->addWidget(b);
  setMinimumSize(minimumSizeHint());
}

void RadioGroup::addButtons(const QStringList &texts) {
  for (const QString &t : texts)
    addButton(t);
}

void RadioGroup::clearButtons() {
  const QList<QRadioButton *> old = m_buttons;
  m_buttons.clear();
  for (QRadioButton *b : old) {
    b->disconnect(this);
    delete b;
  }
  onSelect();
}

// The announcement follows the button, not its index: with C checked in A, B, C, removing A moves
// C from 2 to 1 and emits nothing, while removing C announces -1 and an empty text.
void RadioGroup::removeAt(int index) {
  if (isOutOfRange(index))
    return;
  QRadioButton *b = m_buttons.takeAt(index);
  b->disconnect(this);
  delete b;
  onSelect();
}

void RadioGroup::removeButton(const QString &text) { removeAt(indexOfText(text)); }

void RadioGroup::removeButtons(const QStringList &texts) {
  for (const QString &t : texts)
    removeButton(t);
}

// The first exact match wins, so removeButton() takes only one of several equal texts; removeAt()
// ignores the -1 of an unknown text.
int RadioGroup::indexOfText(const QString &text) const {
  for (int i = 0; i < m_buttons.size(); ++i)
    if (m_buttons.at(i)->text() == text)
      return i;
  return -1;
}

int RadioGroup::currentIndex() const {
  for (int i = 0; i < m_buttons.size(); ++i)
    if (m_buttons.at(i)->isChecked())
      return i;
  return -1;
}

void RadioGroup::setCurrentIndex(int index) {
  if (index < 0)
    uncheckAll();
  else if (index < count())
    m_buttons.at(index)->setChecked(true);
}

void RadioGroup::uncheckAll() {
  for (QRadioButton *b : qAsConst(m_buttons))
    b->setChecked(false);
}

QString RadioGroup::currentText() const {
  const int i = currentIndex();
  return i < 0 ? QStringLiteral("") : m_buttons.at(i)->text();
}

QString RadioGroup::buttonText(int index) const {
  return isOutOfRange(index) ? QString() : m_buttons.at(index)->text();
}

void RadioGroup::selectText(const QString &text) {
  const int i = indexOfText(text);
  if (i >= 0)
    m_buttons.at(i)->setChecked(true);
  else
    uncheckAll();
}

// Moving the check toggles two buttons and so runs this twice; the second run finds
// m_currentButton up to date and stays silent.
void RadioGroup::onSelect() {
  const int index = currentIndex();
  QRadioButton *checked = index < 0 ? nullptr : m_buttons.at(index);
  if (checked != m_currentButton) {
    m_currentButton = checked;
    emit currentChanged(index);
    emit currentChanged(checked ? checked->text() : QStringLiteral(""));
  }
  m_currentButton = checked;
}

void RadioGroup::wheelEvent(QWheelEvent *event) {
  const QPoint delta = event->angleDelta();
  const int d = delta.y() != 0 ? delta.y() : delta.x();
  // A downward turn advances: with four buttons, index 3 becomes 4 and is clamped back to 3. With
  // nothing checked, -1 becomes 0, the first button.
  int index = currentIndex() + (d < 0 ? 1 : -1);
  if (index >= count())
    index = count() - 1;
  setCurrentIndex(index);
  event->accept();
}

} // namespace kiv
