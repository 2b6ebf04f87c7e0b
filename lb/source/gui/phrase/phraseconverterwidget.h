#pragma once
// The phrase-convert page: the MIDI files of the data folder on the left,
// its phrase data files on the right and the conversion settings below.
// MIDI files dropped onto the phrase list are converted, one command each.

#include <QString>
#include <QWidget>

#include <memory>

#include "lb/source/comm/commanderrorcode.h"

namespace Ui {
class PhraseConverterWidget;
}

namespace kiv {
namespace lorb {
namespace gui {

class MidiFileTreeView;
class PhraseFileTreeView;
class PhraseConverterSettingPanel;

class PhraseConverterWidget : public QWidget {
  Q_OBJECT
public:
  explicit PhraseConverterWidget(QWidget *parent = nullptr);
  ~PhraseConverterWidget() override;

  MidiFileTreeView *midiView() const;
  PhraseFileTreeView *phraseView() const;
  PhraseConverterSettingPanel *settingPanel() const;

signals:
  void reloaded();
  // The phrase list's error, passed on unchanged.
  void notifyError(kiv::lorb::comm::CommandErrorCode::T code, QString text);

public slots:
  // Reloads both lists and the settings panel.
  void reload();
  void enableSettingPanel();
  void disableSettingPanel();
  void enableMidiTreeView();
  void disableMidiTreeView();

protected:
  // The first show reloads the page: both lists show the data folder and
  // the settings panel the stored settings without the reload button.
  void showEvent(QShowEvent *event) override;

private:
  // The settings row is as tall as the panel, and as its scroll bar while
  // the page is too narrow for the panel and the row scrolls sideways.
  void fitSettingsRowHeight();

  std::unique_ptr<Ui::PhraseConverterWidget> ui;
  bool m_shownOnce = false;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
