#pragma once
// Helpers of the developer editor form tests: tone-editor settings in a
// temporary folder (category folders and list files), captured message
// boxes and scripted dialogs, and reaching the form's widgets by name.

#include "lb/source/gui/filechooser.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/form/editorformbase.h"
#include "ted/gui/form/editorforms.h"
#include "ted/gui/form/formdialogs.h"
#include "ted/gui/form/pslisttreewidget.h"
#include "ted/gui/framework/simplefader.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace formtest {

using kiv::ted::data::ToneEditorSettings;
using kiv::ted::gui::EditorFormBase;

inline bool writeFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Settings over a temporary folder, installed as the process-wide ones.
// Each category gets the folder "<dir>/sets/<category>"; list files live
// in "<dir>/lists".
struct Env {
  QTemporaryDir dir;
  ToneEditorSettings *settings = nullptr;
  std::shared_ptr<kiv::lorb::gui::RecordingMessagePresenter> boxes =
      std::make_shared<kiv::lorb::gui::RecordingMessagePresenter>();
  std::shared_ptr<kiv::lorb::gui::MessagePresenter> oldPresenter;
  QStringList typedNames; // answers of the text question, in order

  Env() {
    settings = ToneEditorSettings::create(dir.filePath("ToneEditor"));
    // Every category's sets and list files live in the temporary folder:
    // the default list paths are relative to the working folder, where a
    // form saves the lists it fills up, which later tests would read.
    for (const auto &info : kiv::lorb::sysex::PS::allCategoryInfos()) {
      settings->setValue(key(info.category, ToneEditorSettings::Directory),
                         dir.filePath(QString("sets/%1").arg(info.category)));
      for (int kind : {ToneEditorSettings::PresetList, ToneEditorSettings::UserList,
                       ToneEditorSettings::Preset2List, ToneEditorSettings::WorkList,
                       ToneEditorSettings::DwlList})
        settings->setValue(key(info.category, kind),
                           dir.filePath(QString("lists/default/%1_%2.lst").arg(info.category).arg(kind)));
    }
    oldPresenter = kiv::lorb::gui::MessageDialog::setPresenter(boxes);
    boxes->defaultAnswer = QMessageBox::Ok;
    kiv::ted::gui::FormDialogs::setTextHandler(
        [this](QWidget *, const QString &, const QString &, bool *ok) {
          *ok = !typedNames.isEmpty();
          return typedNames.isEmpty() ? QString() : typedNames.takeFirst();
        });
  }
  ~Env() {
    kiv::ted::gui::FormDialogs::setTextHandler({});
    kiv::ted::gui::FormDialogs::setExecHandler({});
    kiv::lorb::gui::FileChooser::setOpenFileHandler({});
    kiv::lorb::gui::FileChooser::setSaveFileHandler({});
    kiv::lorb::gui::MessageDialog::setPresenter(oldPresenter);
  }

  void set(const QString &key, const QVariant &value) { settings->setValue(key, value); }
  QString key(int category, int kind) const { return ToneEditorSettings::categoryKey(category, kind); }

  QString folder(int category) {
    const QString path = dir.filePath(QString("sets/%1").arg(category));
    QDir().mkpath(path);
    set(key(category, ToneEditorSettings::Directory), path);
    return path;
  }
  // The list file of a memory-type box entry (0 Preset, 1 Work, 2 Preset2)
  // with its count; `content` null leaves the file missing.
  QString list(int category, int entry, const QByteArray &content, uint count) {
    static const int listKinds[] = {ToneEditorSettings::PresetList, ToneEditorSettings::WorkList,
                                    ToneEditorSettings::Preset2List};
    static const int countKinds[] = {ToneEditorSettings::PresetNumber, ToneEditorSettings::WorkNumber,
                                     ToneEditorSettings::Preset2Number};
    const QString path = dir.filePath(QString("lists/%1_%2.lst").arg(category).arg(entry));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!content.isNull())
      writeFile(path, content);
    set(key(category, listKinds[entry]), path);
    set(key(category, countKinds[entry]), count);
    return path;
  }
  // The lists of the developer's share: every category's preset and
  // preset 2 lists (a screen that selects another category's set lists
  // those names), the built-in table, filter table and LFO wave lists, and
  // a stretch-tune list.
  void writeDeveloperLists() {
    for (const auto &info : kiv::lorb::sysex::PS::allCategoryInfos()) {
      for (const int entry : {0, 2}) {
        const int count = info.count[entry == 0 ? kiv::lorb::sysex::PS::PRESET : kiv::lorb::sysex::PS::PRESET2];
        QByteArray names(""); // an empty list is a file without names
        for (int i = 0; i < count; ++i)
          names += QStringLiteral("%1 %2%3\n")
                       .arg(info.name, entry == 0 ? "" : "P2 ")
                       .arg(i, 3, 10, QLatin1Char('0'))
                       .toUtf8();
        list(info.category, entry, names, uint(qMax(count, 0)));
      }
    }
    set("TableListPath", QString());
    set("FilterTableListPath", QString());
    set("LfoWaveListPath", QString());
    const QString stretch = dir.filePath("lists/StretchTune.lst");
    writeFile(stretch, "Equal\nStretch 1\nStretch 2\n");
    set("StretchTuneListPath", stretch);
  }
  // A parameter-set file of the category folder.
  QString writeSet(int category, const QString &name, const QList<QPair<QString, QString>> &values) {
    QByteArray text;
    for (const auto &v : values)
      text += v.first.toUtf8() + '\t' + v.second.toUtf8() + '\n';
    const QString path =
        QDir(folder(category)).filePath(kiv::ted::data::PsDataContainer::fileName(category, name));
    writeFile(path, text);
    return path;
  }
};

// The eighteen forms: category and display name, from the editor's own table.
inline QList<QPair<int, QString>> editorForms() {
  QList<QPair<int, QString>> forms;
  for (const kiv::ted::gui::EditorFormRow &row : kiv::ted::gui::editorFormRows())
    forms.append({row.category, row.name});
  return forms;
}

// The selection dialog of the next transfer command answers with the
// memory-type entry and number; `ok` false cancels.
inline void answerSelection(int entry, int number, bool ok = true) {
  kiv::ted::gui::FormDialogs::setExecHandler([=](QDialog *d) {
    d->findChild<QComboBox *>("memType")->setCurrentIndex(entry);
    d->findChild<kiv::ted::gui::SimpleFader *>("number")->setValue(quint64(number));
    auto *box = d->findChild<QDialogButtonBox *>("buttonBox");
    QTest::mouseClick(box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    return d->result();
  });
}

inline QTreeWidget *tree(EditorFormBase *f) { return f->findChild<QTreeWidget *>("psTreeWidget"); }
inline kiv::ted::gui::PsListTreeWidget *psTree(EditorFormBase *f) {
  return f->findChild<kiv::ted::gui::PsListTreeWidget *>("psTreeWidget");
}
inline QComboBox *memTypeBox(EditorFormBase *f) { return f->findChild<QComboBox *>("memTypeComboBox"); }

inline QStringList rowNames(EditorFormBase *f) {
  QStringList names;
  for (int i = 0; i < tree(f)->topLevelItemCount(); ++i)
    names << tree(f)->topLevelItem(i)->text(1);
  return names;
}

// The user clicks row `row` of the file list with the mouse, in the
// middle of the row (with Ctrl: the row joins or leaves the selection and
// becomes current; with Shift: the rows from the current one).  The form
// must be shown, so the row has a place on the screen.
inline void clickPsRow(EditorFormBase *f, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTreeWidget *t = tree(f);
  QTreeWidgetItem *item = t->topLevelItem(row);
  QVERIFY2(item, qPrintable(QStringLiteral("no row %1").arg(row)));
  t->scrollToItem(item);
  const QRect cell = t->visualItemRect(item);
  QVERIFY2(cell.isValid() && t->viewport()->rect().contains(cell.center()),
           qPrintable(QStringLiteral("row %1 has no place on the screen").arg(row)));
  QTest::mouseClick(t->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// The names of the selected rows, in row order.
inline QStringList selectedRowNames(EditorFormBase *f) {
  QStringList names;
  for (int i = 0; i < tree(f)->topLevelItemCount(); ++i)
    if (tree(f)->topLevelItem(i)->isSelected())
      names << tree(f)->topLevelItem(i)->text(1);
  return names;
}

inline bool rowHighlighted(EditorFormBase *f, int row) {
  return psTree(f)->isItemHighlighted(tree(f)->topLevelItem(row));
}

// The menu entry with the text, searched in every menu of the form's bar.
inline QAction *menuAction(EditorFormBase *f, const QString &text) {
  for (QMenu *menu : f->findChild<QMenuBar *>()->findChildren<QMenu *>())
    for (QAction *a : menu->actions())
      if (a->text() == text)
        return a;
  return nullptr;
}

inline bool trigger(EditorFormBase *f, const QString &text) {
  QAction *a = menuAction(f, text);
  if (!a)
    return false;
  a->trigger();
  return true;
}

} // namespace formtest
