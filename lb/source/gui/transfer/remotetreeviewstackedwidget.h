#pragma once
// A stack of keyboard-side lists: the keyboard area list (page 0), the
// package contents (page 1) and the audio recorder's data (page 2), with a
// slot to show each.

#include <QStackedWidget>

namespace kiv {
namespace lorb {
namespace gui {

class RemoteTreeViewStackedWidget : public QStackedWidget {
  Q_OBJECT
public:
  enum Page { NormalPage = 0, PackagePage = 1, AudioRecorderPage = 2 };

  explicit RemoteTreeViewStackedWidget(QWidget *parent = nullptr);

public slots:
  void goToNormalPage();
  void goToPackagePage();
  void goToAudioRecorderPage();
};

} // namespace gui
} // namespace lorb
} // namespace kiv
