#pragma once
// Helpers of the user tone page tests: a shown page, choosing its timbre
// kind as a user does, and the page's edit-state file (the same file the
// page reads at its start and writes at its end).

#include "lb/source/etc/settings.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include "ui_toneeditorwidgetforpublish.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace usertonetest {

using kiv::ted::gui::ToneEditorWidgetForPublish;

inline std::unique_ptr<ToneEditorWidgetForPublish> makePage() {
  auto page = std::make_unique<ToneEditorWidgetForPublish>();
  page->resize(page->sizeHint());
  page->show();
  return page;
}

// Kind 0 melody, 1 drum, 2 Tessel Layer, chosen with the radio button and OK.
inline void chooseKind(ToneEditorWidgetForPublish &page, int kind) {
  Ui::ToneEditorWidgetForPublish *ui = page.form();
  QRadioButton *radio = kind == 1   ? ui->drumRadioButton
                        : kind == 2 ? ui->tesselLayerRadioButton
                                    : ui->melodyRadioButton;
  QTest::mouseClick(radio, Qt::LeftButton);
  QTest::mouseClick(ui->timberSelectOKPushButton, Qt::LeftButton);
}

// The texts of the page's boxes on show (its notes are its children).
inline QStringList boxTexts(QWidget *page) {
  QStringList out;
  for (QMessageBox *b : page->findChildren<QMessageBox *>())
    if (b->isVisible())
      out << b->text();
  return out;
}

// Closes every box of the page, as its Ok button does.
inline void closeBoxes(QWidget *page) {
  for (QMessageBox *b : page->findChildren<QMessageBox *>())
    b->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline std::unique_ptr<QSettings> editStateFile() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     kiv::lorb::etc::Settings::organizationName(),
                                     QStringLiteral("last_edit_status"));
}

// Empties the file, so the next page starts without an edit state.
inline void clearEditState() {
  const std::unique_ptr<QSettings> state = editStateFile();
  state->clear();
  state->sync();
}

} // namespace usertonetest
