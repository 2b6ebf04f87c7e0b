#pragma once
// The MIDI controller test panel: a developer window that sends hand-set
// MIDI messages to the keyboard the moment a control is used (notes from an
// on-screen keyboard, channel voice and mode messages, RPN/NRPN, universal
// SysEx, GS reset, GM System, and any message typed in hexadecimal).  It is
// bound to no parameter set and reads nothing back.

#include <QWidget>

namespace Ui {
class GeneralController;
}

namespace kiv {
namespace ted {
namespace gui {

class GeneralController : public QWidget {
  Q_OBJECT
public:
  // The process-wide panel, made on first use as a top-level window; it is
  // destroyed while the application object still exists.
  static GeneralController *instance();
  static void showInstance();

  explicit GeneralController(QWidget *parent = nullptr);
  ~GeneralController() override;

  bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
  void key_pressed();
  void key_clicked();
  void key_released();
  void radio_checked();
  void button_basic_pushed();
  void button_switch_pushed();
  void button_mode_pushed();
  void button_PAR_pushed();
  void button_RevAll_pushed();
  void button_ChoAll_pushed();
  void button_GSReset_pushed();
  void slider_ASS_moved(int value);
  void slider_master_moved(int value);
  void slider_BasicAfter_moved(int value);
  void slider_RevCho_moved(int value);
  void slider_nomessage_moved(int value);
  void combo_change(int index);
  void spinbox_change(int value);
  void spinbox_with_slider(int value);
  void mmsender_change(QString text);

private:
  void sendMessage(const QByteArray &bytes);
  void setupControls();
  void createKeys();
  int channel() const;
  QString senderName() const;
  // Paired slider and spin box of a control (by object name), or null.
  QWidget *partner(const QString &name) const;
  static void destroyInstance();

  Ui::GeneralController *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
