#pragma once
// The settings panel of the phrase-convert page: the MIDI channel, where the
// phrase starts and ends, and which kinds of events pass.  Every change is
// written into the settings object at once and saved; conversions read the
// settings object, not the panel.  The page's reload loads the stored
// settings into the panel.

#include <QWidget>

#include <memory>

class QListWidget;

namespace Ui {
class PhraseConverterSettingPanel;
}

namespace kiv {
namespace lorb {
namespace etc {
class Settings;
}
namespace gui {

class PhraseConverterSettingPanel : public QWidget {
  Q_OBJECT
public:
  // The item data role that carries an event index.
  static constexpr int EventIndexRole = Qt::UserRole + 10;

  explicit PhraseConverterSettingPanel(QWidget *parent = nullptr);
  ~PhraseConverterSettingPanel() override;

  // The settings object read and written (the process-wide one unless
  // replaced, e.g. by tests).
  void setSettings(etc::Settings *settings) { m_settings = settings; }
  etc::Settings *settings() const;

signals:
  void eventFilterSettingChanged();

public slots:
  void reload();
  void saveChannel();
  void saveConvertFrom();
  void saveConvertTo();
  void saveBlockingEvents();
  void moveToBlockingEvent();
  void moveToPassingEvent();
  void setFromMeasureUiVisibleByCurrentFrom();
  void setToMeasureUiVisibleByCurrentTo();
  void fixFromToMeasureValueByFrom();
  void fixFromToMeasureValueByTo();

private:
  static void fillList(QListWidget *list, const QList<int> &indexes);
  static void insertSorted(QListWidget *list, int index);
  static void moveSelected(QListWidget *from, QListWidget *to);

  std::unique_ptr<Ui::PhraseConverterSettingPanel> ui;
  etc::Settings *m_settings = nullptr;
  bool m_reloading = false;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
