#pragma once
// The tone editor's "Preference" dialog: MIDI input and output device by
// name, soft MIDI thru and the logging switch of sent messages.  OK stores
// them in the tone-editor settings and opens the chosen pair at once.

#include <QDialog>

namespace Ui {
class PreferenceDialog;
}

namespace kiv {
namespace ted {
namespace gui {

class PreferenceDialog : public QDialog {
  Q_OBJECT
public:
  explicit PreferenceDialog(QWidget *parent = nullptr);
  ~PreferenceDialog() override;

private slots:
  void onAccept();

private:
  Ui::PreferenceDialog *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
