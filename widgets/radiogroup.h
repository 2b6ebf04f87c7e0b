#pragma once
// A group box holding a vertical column of radio buttons built from a list of
// texts; it reports the checked button by index and by text.

#include <QGroupBox>
#include <QList>

class QRadioButton;

namespace kiv {

class RadioGroup : public QGroupBox {
  Q_OBJECT
public:
  explicit RadioGroup(QWidget *parent = nullptr);

  void setGroupTitle(const QString &title);
  void addButton(const QString &text);
  void addButtons(const QStringList &texts);
  void clearButtons();
  void removeAt(int index);
  void removeButton(const QString &text);
  void removeButtons(const QStringList &texts);

  int count() const { return m_buttons.size(); }
  bool isOutOfRange(int index) const { return index < 0 || index >= count(); }
  int indexOfText(const QString &text) const;
  // The first checked button's index, or -1.
  int currentIndex() const;
  // index < 0 unchecks all (which Qt refuses inside an exclusive set once a
  // button was checked); index >= count() does nothing.
  void setCurrentIndex(int index);
  void uncheckAll();
  QString currentText() const;
  QString buttonText(int index) const;
  QRadioButton *button(int index) const { return m_buttons.value(index); }
  void selectText(const QString &text);

public slots:
  // Announces the checked button when it differs from the last announced one.
  void onSelect();

signals:
  void currentChanged(int index);
  void currentChanged(const QString &text);

protected:
  void wheelEvent(QWheelEvent *event) override;

private:
  QList<QRadioButton *> m_buttons;
  QRadioButton *m_currentButton = nullptr;
};

} // namespace kiv
