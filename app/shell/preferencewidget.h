#pragma once

#include <QTimer>
#include <QWidget>

namespace Ui {
class PreferenceWidget;
}

namespace kiv {
namespace lorb {
namespace comm {
class KeyboardCommunicator;
}
namespace gui {

// The preference page: how the keyboard's MIDI devices are found (automatic
// search or a named input and output), the state of the connection, the
// data folder, the program's version and the calibration of the MIDI OUT
// interval.  Every MIDI choice is stored at once and, 800 ms after the last
// change, a new connection attempt is asked for.
class PreferenceWidget : public QWidget {
  Q_OBJECT
public:
  // Timing of the MIDI OUT interval calibration, in milliseconds.
  struct CalibrationTiming {
    int firstPause = 5000;  // pause after the first failed candidate
    int pauseStep = 500;    // added to the pause after each failure
    int limit = 120000;     // the whole calibration must end within this
    // The candidate intervals, in the order they are tried.
    QList<int> candidates{0, 2, 4, 8, 15, 30, 45};
  };
  static void setCalibrationTiming(const CalibrationTiming &timing);
  static CalibrationTiming calibrationTiming();

  explicit PreferenceWidget(QWidget *parent = nullptr);
  ~PreferenceWidget() override;

  // The communicator through which the page reaches the MIDI device lists.
  void setCommunicator(comm::KeyboardCommunicator *communicator) { this->communicator = communicator; }
  Ui::PreferenceWidget *form() const { return ui; }
  // Delay between the last MIDI change and the connection request (800 ms).
  void setSearchDelay(int ms) { searchTimer.setInterval(ms); }

signals:
  void midiDeviceConnectionRequired();

public slots:
  void reload();
  void onSuccessMidiDeviceConnection();
  void onFailMidiDeviceConnection();

private slots:
  void setMainDataDirectory(const QString &dir);
  void setMidiDeviceAutoSearch(bool b);
  void setMidiInDeviceName(const QString &name);
  void setMidiOutDeviceName(const QString &name);
  void reloadMidiDeviceList();
  void startMidiDeviceSearch();
  void on_midiDeviceReload_clicked();
  void on_calibrateMidiOutIntervalButton_clicked();

private:
  bool runCalibration(int *found);
  void showStoredInterval();
  void selectStoredDevices();
  // Shows the stored data folder, MIDI choices and interval, storing nothing.
  void showStoredChoices();
  // Saves the settings.  When the file cannot be written, the settings and
  // the page go back to what the file holds and the user is told the file
  // and the reason; false then.
  bool saveSettings();

  Ui::PreferenceWidget *ui = nullptr;
  comm::KeyboardCommunicator *communicator = nullptr;
  QTimer searchTimer;
  bool listsReady = true;
  bool reloading = false;
};

// "Interval : " with "%1 msec", or "No Wait" for 0.
QString midiOutIntervalText(unsigned ms);
// The white-on-red rich text of the page's error labels.
QString whiteOnRedText(const QString &text);

} // namespace gui
} // namespace lorb
} // namespace kiv
