// The editor form's developer exports: the bit-placement table asked from
// the keyboard, the parameter-list CSV of the listed sets, the C source of
// the listed sets with its group-index header, and the C source of every
// user set fetched from the keyboard.  A file is written whole or not at
// all; a failure is shown as a message and leaves the form as it was.

#include "ted/gui/form/editorformbase.h"
#include "ui_editorformbase.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/gui/filechooser.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/pscontaineroperations.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pssourcetemplate.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/form/formresources.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <memory>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::data::ToneEditorSettings;

namespace {

QString lowerCategoryName(PS::Category category) { return PS::categoryInfo(category).name.toLower(); }

// `text` with every character a C identifier cannot hold (anything but
// ASCII letters, digits and "_") replaced by "_", then in upper case.
QString cIdentifier(const QString &text) {
  QString id = text;
  for (QChar &c : id) {
    const ushort u = c.unicode();
    const bool allowed = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                         (u >= '0' && u <= '9') || u == '_';
    if (!allowed)
      c = QLatin1Char('_');
  }
  return id.toUpper();
}

std::function<QString()> &extTblTargetProvider() {
  static std::function<QString()> provider;
  return provider;
}

// The output target chosen in the EXTTBL screen; "---" when none is.
QString extTblOutputTarget() {
  const QString target = extTblTargetProvider() ? extTblTargetProvider()() : QString();
  // The target becomes part of a file name: anything that would leave the
  // output folder counts as no target.
  if (target.isEmpty() || !EditorFormBase::isAcceptablePsName(target))
    return QStringLiteral("---");
  return target;
}

} // namespace

void EditorFormBase::setExtTblOutputTargetProvider(std::function<QString()> provider) {
  extTblTargetProvider() = std::move(provider);
}

// ------------------------------------------------------------ bit placement

void EditorFormBase::writeParameterBitPlacement(Category category) {
  const QStringList lines = kiv::ted::data::probeBitPlacement(category);
  QByteArray bytes;
  for (const QString &line : lines)
    bytes += (line + QLatin1Char('\n')).toUtf8();
  writeWholeFile(QDir::current().absoluteFilePath(lowerCategoryName(category) + QStringLiteral(".csv")),
                 bytes);
}

void EditorFormBase::getAllParameterBitPlacement() {
  try {
    writeParameterBitPlacement(category());
  } catch (const QString &error) {
    warn(QStringLiteral("Warning"), error);
  }
}

// ----------------------------------------------------------- parameter list

QStringList EditorFormBase::exportPaths(const QStringList &names) const {
  QStringList paths;
  for (const QString &n : names) {
    // A listed name that would leave the category folder ("../x") reads
    // no file: its entry gets the defaults, as a missing file does.
    const bool own = isAcceptablePsName(n) || n == QLatin1String("//NA");
    paths.append(own ? psFilePath(n) : QString());
  }
  return paths;
}

void EditorFormBase::outputCsv() {
  const int memType = currentMemType();
  const QString name = QStringLiteral("ParameterList_%1_%2.csv")
                           .arg(lowerCategoryName(category()), PS::memTypeName(memType).toLower());
  const QString path = QDir::current().absoluteFilePath(name);
  const QStringList paths = exportPaths(psNames());
  try {
    QBuffer buffer;
    kiv::ted::data::outputParameterListCsv(category(), memType, paths, &buffer);
    buffer.close();
    writeWholeFile(path, buffer.data());
  } catch (const QString &error) {
    warn(QStringLiteral("Warning"), error);
  }
}

// ----------------------------------------------------------------- C source

QString EditorFormBase::sourceOutputPath(const QString &pattern, Category category, MemType memType) {
  QString name = pattern;
  if (memType != PS::PRESET) {
    name = name.arg(PS::memTypeName(memType).toLower());
    if (name.contains(QLatin1String("%2")))
      name = name.arg(lowerCategoryName(category));
  } else {
    name = name.arg(lowerCategoryName(category));
  }
  return QDir(formSetting(QStringLiteral("SourceOutputPath")).toString()).absoluteFilePath(name);
}

QString EditorFormBase::psSourceFileName(Category category, MemType memType) {
  if (category != PS::EXTTBL)
    return sourceOutputPath(memType == PS::PRESET ? QStringLiteral("ps_%1.c") : QStringLiteral("ps_%1_%2.c"),
                            category, memType);
  const QString target = extTblOutputTarget();
  if (target == QLatin1String("---"))
    return sourceOutputPath(QStringLiteral("ps_%1.c"), category, memType);
  // The target is appended after the pattern is filled, so a "%" in it
  // stays as it is.
  const QString filled = sourceOutputPath(QStringLiteral("ps_%1_"), category, memType);
  return filled + target + QStringLiteral(".c");
}

QString EditorFormBase::psGroupHeaderFileName(Category category, MemType memType) {
  const QString cat = lowerCategoryName(category);
  const QString name = memType == PS::PRESET
                           ? QStringLiteral("ps_") + cat + QStringLiteral("_group.h")
                           : QStringLiteral("ps_%2_%1_group.h").arg(PS::memTypeName(memType).toLower(), cat);
  return QDir(formSetting(QStringLiteral("SourceOutputPath")).toString()).absoluteFilePath(name);
}

int EditorFormBase::sourceStorageMode(Category category, MemType memType) {
  if (memType == PS::WORK)
    return 0;
  if (memType == PS::PRESET && category == PS::EXTTBL)
    return 2;
  return formSetting(ToneEditorSettings::categoryKey(category, ToneEditorSettings::ConstPresetData))
                 .toBool()
             ? 1
             : 0;
}

void EditorFormBase::writePsGroupIndexHeader(Category category, MemType memType,
                                             const kiv::ted::data::PsList &list, QIODevice *device) {
  if (list.groups.isEmpty())
    return;
  const QString prefix = QStringLiteral("PS_%1_%2_GROUP")
                             .arg(PS::categoryInfo(category).name, PS::memTypeName(memType));
  if (!device->open(QIODevice::WriteOnly))
    throw device->errorString();
  const QString rule = QStringLiteral("//") + QString(78, QLatin1Char('='));
  QString text;
  text += rule + QLatin1Char('\n');
  text += QStringLiteral("// %1 Parameter Set %2 Group Indices.\n")
              .arg(PS::categoryInfo(category).name, PS::memTypeName(memType));
  text += QStringLiteral("// This file is auto-generated. Don't edit!\n");
  text += rule + QLatin1Char('\n');
  text += QStringLiteral("\nenum {\n");
  for (int g = 0; g < list.groups.size(); ++g) {
    const bool last = g == list.groups.size() - 1;
    const int begin = list.groups.at(g).first;
    const int end = last ? list.names.size() - 1 : list.groups.at(g + 1).first - 1;
    // Every piece goes in by one substitution, so a "%1" in a group's name
    // stays text; the name itself is made a valid part of a C identifier.
    const QString constant = cIdentifier(prefix + QLatin1Char('_') + list.groups.at(g).second);
    text += QStringLiteral("    %1_BEGIN = %2,\n").arg(constant, QString::number(begin));
    text += QStringLiteral("    %1_END = %2%3\n")
                .arg(constant, QString::number(end), last ? QString() : QStringLiteral(","));
  }
  text += QStringLiteral("};\n\n");
  const QByteArray bytes = text.toUtf8();
  if (device->write(bytes) != bytes.size())
    throw device->errorString();
  device->close();
}

void EditorFormBase::outputCSource() { outputCSource(ui->memTypeComboBox->currentText(), true); }

void EditorFormBase::outputCSource(const QString &text, bool usePsList) {
  if (!usePsList) {
    if (category() == PS::TONE)
      reloadPsList(2, formSetting(QStringLiteral("Tone_Preset2Number")).toUInt());
    else if (category() == PS::LAYERTONE)
      reloadPsList(2, formSetting(QStringLiteral("LayerTone_Preset2Number")).toUInt());
  }
  const QStringList names = psNames();
  if (!formSetting(ToneEditorSettings::categoryKey(category(), ToneEditorSettings::GenerateSource))
           .toBool())
    return;
  const MemType memType = memTypeOfName(text);
  const QStringList paths = exportPaths(names);
  // A name that no present list gives would go into the source as its
  // item's default: no file is written until the lists are there.
  QStringList unlistedSets;
  QObject owner;
  auto *set = new PsDataContainer(category(), &owner);
  set->keepsValuesAsWritten = true;
  for (int i = 0; i < paths.size(); ++i) {
    try {
      set->load(paths.at(i), names.value(i), memType, i);
    } catch (...) {
      continue; // written with the defaults, as a missing file is
    }
    const QList<QPair<QString, QString>> unlisted = kiv::ted::data::unlistedNames(set);
    if (!unlisted.isEmpty())
      unlistedSets << QStringLiteral("%1 set \"%2\": %3")
                          .arg(PS::categoryInfo(category()).name, names.value(i), unlistedNamesText(unlisted));
  }
  if (!unlistedSets.isEmpty()) {
    warn(QStringLiteral("Warning"),
         QStringLiteral("%1 was not written: values of the listed sets are names that no present list gives, "
                        "and the C source would hold other values in their place. %2. It can be written once "
                        "their lists are there.")
             .arg(QDir::toNativeSeparators(psSourceFileName(category(), memType)),
                  unlistedSets.join(QStringLiteral(". "))));
    return;
  }
  try {
    QBuffer source;
    kiv::ted::data::writePsSourceFiles(category(), memType, paths, &source,
                                       sourceStorageMode(category(), memType));
    writeWholeFile(psSourceFileName(category(), memType), source.data());
    if (!psList.groups.isEmpty()) {
      QBuffer header;
      writePsGroupIndexHeader(category(), memType, psList, &header);
      writeWholeFile(psGroupHeaderFileName(category(), memType), header.data());
    }
  } catch (const QString &error) {
    warn(QStringLiteral("Warning"), error);
  }
}

void EditorFormBase::getAllUserDataAndSaveToCSource() {
  if (refuseBulkWithoutByteImage(BulkUse::UserDataToSource))
    return;
  const QString output = kiv::lorb::gui::FileChooser::saveFileName(
      this, QStringLiteral("Output File Name"), QString(), QStringLiteral("C (*.c)"));
  if (output.isEmpty())
    return;
  QObject owner;
  auto *set = new PsDataContainer(category(), &owner);
  QList<std::shared_ptr<QTemporaryFile>> files;
  QStringList paths;
  const int count = psNames().size();
  for (int i = 0; i < count; ++i) {
    QMap<QString, QString> values;
    QString failure;
    // A keyboard that answered that it holds no set there is not asked again.
    for (int attempt = 0; attempt < 3 && values.isEmpty(); ++attempt) {
      values = receiveBulkValues(category(), i, PS::USER, &failure);
      if (values.isEmpty() && PsDataContainer::communicator()->lastPsReceiveFoundNoSet())
        break;
    }
    if (values.isEmpty()) {
      // Which set stopped the export, why, and that the file was not written.
      warn(QStringLiteral("Bulk Receive Error"),
           QStringLiteral("%1 %2 of the keyboard was not received, so %3 was not written: %4")
               .arg(PS::memTypeName(PS::USER))
               .arg(i)
               .arg(QDir::toNativeSeparators(output), failure));
      return;
    }
    set->values = values;
    auto file = std::make_shared<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("psXXXXXX")));
    if (!file->open()) {
      warn(QStringLiteral("Warning"), QStringLiteral("%1 could not be written: %2")
                                          .arg(file->fileTemplate(), file->errorString()));
      return;
    }
    file->close();
    QString error;
    if (!kiv::lorb::etc::writeFileChecked(file->fileName(), set->fileText(), &error,
                                          QIODevice::Text)) {
      warn(QStringLiteral("Warning"), error);
      return;
    }
    files.append(file);
    paths.append(file->fileName());
  }
  try {
    QBuffer source;
    kiv::ted::data::writePsSourceFiles(category(), PS::PRESET, paths, &source, 1);
    writeWholeFile(output, source.data());
  } catch (const QString &error) {
    warn(QStringLiteral("Warning"), error);
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv
