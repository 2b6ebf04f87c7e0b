/*
 * Creates folders on demand, reads a folder of per-area files into a list, and asks replace
 * questions. The list gets one entry per area number whether or not the file exists. A "to All"
 * answer is kept in the question object, so one object should serve a whole batch and the next
 * batch needs a new one.
 */
#include "lb/source/gui/transfer/cardaudiofolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"

namespace kiv {
namespace lorb {
namespace gui {

// No translator is installed at static initialisation, so this is the
// untranslated name the keyboard expects.
const QString cardAudioFolderName = QCoreApplication::translate("kiv::lorb::gui", "MUSICDAT");

QDir ensureDir(const QString &path) {
  QDir dir(path);
  if (!dir.exists())
    QDir().mkpath(dir.absolutePath());
  return dir;
}

void RemoteDirAreaList::load(const data::DataCategory *category) {
  clear();
  if (!category)
    return;
  const QDir dir = ensureDir(QStringLiteral("RemoteDir"));
  const QStringList filters = category->nameFilters();
  const QStringList presentList = dir.entryList(filters, QDir::Files, QDir::Unsorted);
  const QSet<QString> present(presentList.begin(), presentList.end());
  // Only the first filter counts: "*.QPH" leaves ".QPH", to which the area number is prefixed.
  // Without filters the extension is empty.
  QString extension = filters.value(0);
  extension.remove(QLatin1Char('*'));

  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  // Without a model the last number is -1, so the loop does not run and the list stays empty.
  const int last = model ? model->lastAreaNumber(category) : -1;
  for (int n = 0; n <= last; ++n) {
    const QString name = QStringLiteral("%1%2").arg(n).arg(extension);
    // The folder listing matches the filters without regard to case; the
    // area's file name must match exactly.
    if (!present.contains(name)) {
      // A missing file still takes a place, or the later entries would no longer sit at the index
      // of their area number.
      append(RemoteDirAreaEntry(false, QString(), 0));
      continue;
    }
    QFile file(dir.absoluteFilePath(name));
    QString firstLine;
    // A file that can't be opened still counts as present, with an empty name.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
      QTextStream stream(&file);
      firstLine = stream.readLine();
      file.close();
    }
    append(RemoteDirAreaEntry(true, firstLine, int(QFileInfo(file).size())));
  }
}

bool FourAnswerQuestion::ask(const QString &title, const QString &text) {
  // Tested first, so Yes wins if both flags are set.
  if (yesToAll)
    return true;
  if (noToAll)
    return false;
  if (!MessageDialog::isEnabled())
    return false;
  MessageBoxSpec spec;
  spec.icon = QMessageBox::Question;
  spec.title = title;
  spec.text = text;
  spec.buttons = {QMessageBox::Yes, QMessageBox::YesToAll, QMessageBox::No, QMessageBox::NoToAll};
  spec.defaultButton = QMessageBox::No;
  spec.escapeButton = QMessageBox::No;
  spec.questionSound = true;
  switch (MessageDialog::presenter()->present(spec)) {
  case QMessageBox::YesToAll:
    yesToAll = true;
    return true;
  case QMessageBox::NoToAll:
    noToAll = true;
    return false;
  case QMessageBox::Yes:
    return true;
  // Any other result counts as No for this file only.
  default:
    return false;
  }
}

} // namespace gui
} // namespace lorb
} // namespace kiv
