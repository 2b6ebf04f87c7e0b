#include "lb/source/comm/phraseconvertcommand.h"

#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QTemporaryFile>

#include <mutex>

#include "lb/source/comm/commmetatypes.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/etc/phraseconverter.h"
#include "lb/source/file/fileutilities.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/gui/messagedialog.h"

namespace kiv {
namespace lorb {
namespace comm {

namespace {
using Failure = QPair<CommandErrorCode::T, QString>;

// Command error of a converter result other than 0.
CommandErrorCode::T errorForConverterResult(int result) {
  switch (result) {
  case 1: return CommandErrorCode::FileRead;
  case 2: return CommandErrorCode::PhraseConvertFailed;
  case 3: return CommandErrorCode::PhraseTooLarge;
  case 4: return CommandErrorCode::NothingUsable;
  case 5: return CommandErrorCode::FileWrite;
  default: return CommandErrorCode::PhraseConvertFailed;
  }
}
} // namespace

void registerPhraseConvertMetaTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerCommMetaTypes();
    qRegisterMetaType<PhraseConvertCommandResult>("kiv::lorb::comm::PhraseConvertCommandResult");
  });
}

PhraseConvertCommand::PhraseConvertCommand(QObject *parent) : AbstractCommand(nullptr, parent) {
  registerPhraseConvertMetaTypes();
}

QString PhraseConvertCommandResult::detail() const {
  return gui::MessageDialog::detailWithReason(fileName, reason);
}

QVariant PhraseConvertCommand::result() { return QVariant::fromValue(m_outcome); }

void PhraseConvertCommand::begin() {
  // Canceled before it ran: no step runs, and the record says so instead
  // of reporting a conversion that never happened.
  if (isCanceled()) {
    m_outcome = PhraseConvertCommandResult();
    m_outcome.errorCode = CommandErrorCode::Canceled;
    m_outcome.fileName = QFileInfo(m_midiFilePath).fileName();
  }
}

void PhraseConvertCommand::step() {
  m_outcome = PhraseConvertCommandResult();
  m_storedPath.clear();
  try {
    convert();
  } catch (const Failure &failure) {
    setErrorCode(failure.first);
    m_outcome.errorCode = failure.first;
    m_outcome.fileName = failure.second;
  } catch (...) {
    // Anything else thrown by the file layer: a file failure of its own.
    setErrorCode(CommandErrorCode::FileCopy);
    m_outcome.errorCode = CommandErrorCode::FileCopy;
    m_outcome.fileName = QFileInfo(m_midiFilePath).fileName();
  }
  finish();
}

void PhraseConvertCommand::convert() {
  const QString sourceName = QFileInfo(m_midiFilePath).fileName();
  const QString destinationName = QFileInfo(m_destinationPath).fileName();

  // The converter writes into a temporary file of its own; removed when
  // this function ends, whatever happens.
  QTemporaryFile temporary;
  if (!temporary.open()) {
    m_outcome.writeError = QStringLiteral("%1 could not be written: %2")
                               .arg(temporary.fileTemplate(), temporary.errorString());
    throw Failure(CommandErrorCode::FileWrite, sourceName);
  }
  temporary.close();

  int converted;
  QString reason;
  {
    etc::PhraseConverter converter;
    // Direct: the progress leaves with the command's own signals, on this
    // thread, so it reaches the receiver before the command's result.
    connect(&converter, &etc::PhraseConverter::progress, this, &AbstractCommand::progress,
            Qt::DirectConnection);
    converted = converter.convert(m_settings, m_midiFilePath, temporary.fileName(), &reason);
  }
  if (converted != 0) {
    m_outcome.reason = reason;
    throw Failure(errorForConverterResult(converted), sourceName);
  }

  QFile produced(temporary.fileName());
  const QByteArray bytes = produced.open(QIODevice::ReadOnly) ? produced.readAll() : QByteArray();
  if (bytes.isEmpty())
    throw Failure(CommandErrorCode::FileRead, sourceName);

  const QFileInfo destination(m_destinationPath);
  const QString path =
      file::uniqueFileName(destination.absoluteDir(), destination.baseName(),
                           QLatin1Char('.') + destination.completeSuffix(), true);
  QSharedPointer<file::VdFile> phrase = data::PhraseDataCategory::instance()->newFile();
  phrase->adoptModelVersion();
  phrase->setData(bytes);
  QString writeError;
  const int saved =
      path.isEmpty() ? int(file::FileError(2))
                     : int(phrase->saveAs(path, &writeError, m_midiFilePath));
  if (saved != 0) {
    if (path.isEmpty()) {
      // No name could be taken in the folder: a file made there tells why.
      QTemporaryFile probe(destination.absoluteDir().filePath(QStringLiteral("XXXXXX")));
      writeError = QStringLiteral("%1 could not be written: %2")
                       .arg(destination.absoluteFilePath(),
                            probe.open() ? QStringLiteral("no free name") : probe.errorString());
    }
    m_outcome.writeError = writeError;
    // The name reserved above is ours: leave no empty phrase file behind.
    if (!path.isEmpty() && QFileInfo(path).size() == 0)
      QFile::remove(path);
    throw Failure(CommandErrorCode::T(gui::commandErrorForFileError(saved)), destinationName);
  }
  m_storedPath = path;
}

} // namespace comm
} // namespace lorb
} // namespace kiv
