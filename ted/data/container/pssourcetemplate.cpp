/*
 * Turns parameter sets into C source text by filling a template chosen by category. The template
 * is read from the compiled-in resources, cut once into literals and keys, and kept in a
 * process-wide cache. The writer loads each listed set into one reused container, puts its numbers
 * between the literals and sends the result to the device. The array head and closing brace are
 * written only for a whole file.
 */
#include "ted/data/container/pssourcetemplate.h"

#include "ted/data/container/placeholderscan.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/container/teddataresources.h"

#include <QFile>
#include <QIODevice>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

QByteArray readPsSourceTemplate(PS::Category category) {
  vqInitTedDataResources();
  const QString name = PS::categoryInfo(category).name.toLower();
  if (name.isEmpty())
    return QByteArray();
  // Resource paths are case-sensitive, so the name has to be in lower case here: "Abc" opens
  // ":/tmpl/ps_abc.c.tmpl".
  QFile f(QStringLiteral(":/tmpl/ps_%1.c.tmpl").arg(name));
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray();
  return f.readAll();
}

PsSourceTemplate splitPsSourceTemplateText(const QString &text) {
  PsSourceTemplate t;
  int from = 0, start = 0, keyStart = 0, keyLength = 0;
  while (findValuePlaceholder(text, from, &start, &keyStart, &keyLength)) {
    t.literals.append(text.mid(from, start - from));
    t.keys.append(text.mid(keyStart, keyLength));
    // Steps over the key and its closing "$$". For "{$$K$$}" start is 1, keyStart 3 and keyLength
    // 1, so the next literal begins at 6 with "}".
    from = keyStart + keyLength + 2;
  }
  // The tail is added even when empty, which keeps literals one longer than keys;
  // fillPsSourceTemplate relies on that.
  t.literals.append(text.mid(from));
  return t;
}

// The returned reference outlives the lock: a filled slot is never replaced or removed, and the
// shared_ptr keeps the template at one address while the map grows.
const PsSourceTemplate &splitPsSourceTemplate(PS::Category category) {
  static QMutex mutex;
  static QMap<PS::Category, std::shared_ptr<PsSourceTemplate>> cache;
  QMutexLocker locker(&mutex);
  std::shared_ptr<PsSourceTemplate> &slot = cache[category];
  if (!slot) {
    QByteArray bytes = readPsSourceTemplate(category);
    // placeholderKeys cuts at the first NUL too, so the key list and the filled source come from
    // the same text.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
      bytes.truncate(nul);
    slot = std::make_shared<PsSourceTemplate>(
        splitPsSourceTemplateText(QString::fromUtf8(bytes)));
  }
  return *slot;
}

QString fillPsSourceTemplate(const PsSourceTemplate &tmpl,
                             const PsDataContainer *container) {
  // One pass from left to right: a value is never searched again, so a value
  // text that looks like a placeholder stays as it is.
  QString out;
  int total = 0;
  for (const QString &l : tmpl.literals)
    total += l.size();
  out.reserve(total + tmpl.keys.size() * 4);
  // Lives for one call only: a repeated key is converted once, and no number carries over to the
  // next set.
  QHash<QString, QString> numbers;
  for (int i = 0; i < tmpl.keys.size(); ++i) {
    out += tmpl.literals.at(i);
    const QString &key = tmpl.keys.at(i);
    auto found = numbers.constFind(key);
    if (found == numbers.constEnd()) {
      QString text = container->valueForKey(key);
      if (key.contains(QLatin1String("TONE_TONE_NAME")))
        text = QStringLiteral("32");
      if (key.contains(QLatin1String("TONE_TONE_ADDITIONAL_DATA_VERSION")))
        text = QStringLiteral("1");
      // A member placed without an id holds what the set's bulk image holds
      // (its key would read as item 0's default, and a value beyond its
      // field would wrap in the compiled structure).
      const int v = container->hasItemId(key) ? container->toIntValueForKey(text, key)
                                              : int(memberWithoutIdNumber(container, key));
      // The cast makes a negative number print as its unsigned 32-bit pattern, so -1 becomes
      // 4294967295.
      found = numbers.insert(key, QString::number(quint32(v)));
    }
    out += found.value();
  }
  if (!tmpl.literals.isEmpty())
    out += tmpl.literals.last();
  return out;
}

void writePsSource(PS::Category category, PS::MemType memoryType,
                   const QStringList &paths, QIODevice *device,
                   int storageMode, bool wholeFile) {
  QObject owner;
  auto *container = new PsDataContainer(category, &owner);
  const QString name = PS::categoryInfo(category).name;
  const PsSourceTemplate &tmpl = splitPsSourceTemplate(category);
  const QString memName = PS::memTypeName(memoryType);

  // Both failures throw a QString, before any output is written.
  if (!device)
    throw QStringLiteral("No output device");
  if (!device->open(QIODevice::WriteOnly))
    throw device->errorString();

  // The device is opened without QIODevice::Text, so a line ends in a single "\n" on every
  // platform.
  auto line = [device](const QString &text) {
    device->write(text.toUtf8());
    device->write("\n", 1);
  };
  const QString rule = QStringLiteral("//") + QString(78, QLatin1Char('='));
  const QString section =
      QStringLiteral("__attribute__ ((section (\".const_rw\")))");

  if (wholeFile) {
    line(rule);
    line(QStringLiteral("// %1 Parameter Set %2 Data.").arg(name, memName));
    line(QStringLiteral("// This file is auto-generated. Don't edit!"));
    line(rule);
    line(QString());
    line(QStringLiteral("#include \"psdir.h\""));
    line(QStringLiteral("#include \"ps_%1.h\"").arg(name.toLower()));
    line(QString());
    // With the name "Abc" and memory name "Xyz" this gives "Abc AbcXyzData[PS_ABC_XYZ_NUM]".
    const QString arrayHead = QStringLiteral("%1 %1%2Data[PS_%3_%4_NUM]")
                                  .arg(name, memName, name.toUpper(),
                                       memName.toUpper());
    const QString constWord = QStringLiteral("const ");
    if (storageMode == 0) {
      line(arrayHead + QStringLiteral("  = {"));
    } else if (storageMode == 1) {
      // Both branches end in an open brace, so the entries and the final "};" serve either one.
      line(QStringLiteral("#ifndef WIN32"));
      line(constWord + arrayHead + QLatin1Char(' ') + section +
           QStringLiteral(" = {"));
      line(QStringLiteral("#else"));
      line(constWord + arrayHead + QStringLiteral(" = {"));
      line(QStringLiteral("#endif"));
    } else {
      line(constWord + arrayHead + QLatin1Char(' ') + section +
           QStringLiteral(" = {"));
    }
  }

  // A load that throws an int still produces an entry, so entry i always belongs to paths[i].
  for (int i = 0; i < paths.size(); ++i) {
    line(QStringLiteral("// %1 %2  ").arg(name).arg(i) +
         QString(50, QLatin1Char('-')));
    try {
      container->keepsValuesAsWritten = true;
      container->load(paths.at(i), QString(), memoryType, i);
    } catch (int) {
      // The private container's backup is empty: every item takes its default.
      container->restoreBackup(false);
    }
    device->write(fillPsSourceTemplate(tmpl, container).toUtf8());
  }

  if (wholeFile)
    line(QStringLiteral("};"));
  device->close();
}

void writePsSourceFiles(PS::Category category, PS::MemType memoryType,
                        const QStringList &paths, QIODevice *device,
                        int storageMode) {
  writePsSource(category, memoryType, paths, device, storageMode, true);
}

// The single-path form writes just the entry, numbered 0, without head or closing brace;
// storageMode therefore has no effect on it.
void writePsSourceFiles(PS::Category category, PS::MemType memoryType,
                        const QString &path, QIODevice *device,
                        int storageMode) {
  writePsSource(category, memoryType, QStringList{path}, device, storageMode,
                false);
}

} // namespace data
} // namespace ted
} // namespace kiv
