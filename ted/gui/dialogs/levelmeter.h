#pragma once
// A painted row of vertical level bars (0..127) set by clicking or dragging
// with the left button.  Changes are announced per column at most once per
// 50 ms tick, and only when the value differs from the one announced last.

#include <QList>
#include <QWidget>

class QTimer;

namespace kiv {
namespace ted {
namespace gui {

class LevelMeter : public QWidget {
  Q_OBJECT
public:
  static constexpr int kColumnWidth = 24;
  static constexpr int kSendIntervalMs = 50;

  explicit LevelMeter(QWidget *parent = nullptr);
  ~LevelMeter() override;

  int setColumnCount(int count);
  int columnCount() const { return m_columns.size(); }
  int value(int column) const;
  int maximum() const { return m_maximum; }
  // Stores the value; the column's timer announces it on its next tick.
  void setValue(int column, int value);
  // Stores the value and announces it at once.
  void setValueAndNotify(int column, int value);
  // Every column to 0, each announced at once, in column order.
  void resetAll();
  int columnAt(int x) const;
  void setValueAtPoint(int x, int y);

  int columnLeft(int column) const { return kColumnWidth * column; }
  int columnTop() const { return 0; }
  int columnWidth() const { return kColumnWidth; }
  int columnHeight() const { return height(); }

signals:
  void valueChanged(int column, int value);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private slots:
  void sendTimerSlot();

private:
  struct Column {
    int value = 0;
    QTimer *timer = nullptr;
  };
  bool isColumn(int column) const { return column >= 0 && column < m_columns.size(); }

  int m_maximum = 127;
  int m_hoverColumn = -1;
  QList<Column> m_columns;
};

} // namespace gui
} // namespace ted
} // namespace kiv
