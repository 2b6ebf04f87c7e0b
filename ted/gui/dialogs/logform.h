#pragma once
// The tone editor's log window for MIDI messages: one line per message, a
// regular-expression filter that keeps or hides matching lines, "Follow
// New Log" and "Clear".

#include <QByteArray>
#include <QString>
#include <QWidget>

namespace Ui {
class LogForm;
}

namespace kiv {
namespace ted {
namespace gui {

class LogForm : public QWidget {
  Q_OBJECT
public:
  explicit LogForm(QWidget *parent = nullptr);
  ~LogForm() override;

  // Two upper-case hexadecimal digits per byte, separated by blanks.
  static QString hexLine(const QByteArray &bytes);

public slots:
  void append(QByteArray bytes);
  void append(QString text);

private slots:
  void on_filterBehavior_currentIndexChanged(int index);
  void on_clear_clicked();
  void filtering(QString pattern);

private:
  void filterAll(const QString &pattern);

  Ui::LogForm *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
