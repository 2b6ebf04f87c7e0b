#include "ted/data/container/devutilities.h"

#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/ps/psattrib.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/teddataresources.h"
#include "ted/data/delegates/toneeditorsettings.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {

kiv::lorb::midi::DeviceHandler *deviceHandler() {
  return kiv::ted::comm::KeyboardCommunicatorTed::instance()->deviceHandler();
}

// A cell that holds a separator, a quote or a line end is quoted, its
// quotes doubled, so a value never splits or shifts the columns.
QString csvCell(const QString &value) {
  if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
      !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
    return value;
  QString quoted = value;
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The entry a value-name list holds when its list file cannot be read
// (PsItemStringTable::readListFile, PsList).
const QLatin1String unreadableListEntry("/ERROR");

// The stored text of a key, or the item's default when it has none.  A value
// that reads as the entry of a list that could not be read (a missing
// developer list) is written as the number it stands for, so what the set
// holds reaches the table whatever the lists hold.
QString valueOrDefault(const PsDataContainer *container, const QString &key) {
  const QString v = container->valueForKey(key);
  const QString text = v.isEmpty() ? container->defaultValue(key) : v;
  if (text != unreadableListEntry)
    return text;
  return QString::number(quint32(container->toIntValueForKey(text, key)));
}

// Elements 0 .. count-1 of a character item as text; a zero code ends it.
QString textOfItem(const PsDataContainer *container, const QString &prefix) {
  const int id = container->itemIdOfKey(prefix + QLatin1Char('0'));
  const int count = PsGetParameterAttrib(container->category, id).count;
  QString text;
  for (int k = 0; k < count; ++k) {
    const QString key = prefix + QString::number(k);
    const int code = container->toIntValueForKey(valueOrDefault(container, key), key) & 0xFF;
    if (code == 0)
      break;
    text += QChar(code);
  }
  return text;
}

// Removes the first `count` lines (each up to and including its "\n").
QString withoutLines(const QString &text, int count) {
  int from = 0;
  for (int i = 0; i < count && from >= 0; ++i) {
    const int nl = text.indexOf(QLatin1Char('\n'), from);
    from = nl < 0 ? -1 : nl + 1;
  }
  return from < 0 ? QString() : text.mid(from);
}

} // namespace

void closeMidiDevices() { deviceHandler()->close(); }

bool openMidiDevicesByName(const QString &inputName, const QString &outputName) {
  kiv::lorb::midi::DeviceHandler *handler = deviceHandler();
  if (handler->inDevice() && handler->outDevice())
    return true;
  return handler->openByNames(inputName, outputName);
}

bool openMidiDevicesFromSettings() {
  return openMidiDevicesByName(ToneEditorSettings::setting(QStringLiteral("MidiInDevice")).toString(),
                               ToneEditorSettings::setting(QStringLiteral("MidiOutDevice")).toString());
}

QByteArray parameterListTemplate(PS::Category category) {
  vqInitTedDataResources();
  const QString name = PS::categoryInfo(category).name.toLower();
  if (name.isEmpty())
    return QByteArray();
  QFile f(QStringLiteral(":/tmpl/ParameterList_%1.csv.tmpl").arg(name));
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray();
  return f.readAll();
}

QString fillParameterListText(const QString &text, const PsDataContainer *container,
                              int position, const QString &fileName) {
  static const QRegularExpression tag(QStringLiteral("(<[\\|:\\-#_0-9A-Z]+>)"));
  // One pass from left to right: a substituted value is never searched
  // again, so a value that looks like a tag cannot be expanded or loop.
  QString out;
  int from = 0;
  QRegularExpressionMatchIterator it = tag.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    out += text.midRef(from, m.capturedStart() - from);
    const QString key = m.captured(1).mid(1, m.capturedLength(1) - 2);
    QString value;
    if (key.contains(QLatin1String("FILE-#")))
      value = QString::number(position);
    else if (key.contains(QLatin1String("FILE-NAME")))
      value = fileName;
    else if (key.endsWith(QLatin1String("TEXT")))
      value = textOfItem(container, key.left(key.size() - 4));
    else
      value = valueOrDefault(container, key);
    out += csvCell(value);
    from = m.capturedEnd();
  }
  out += text.midRef(from);
  return out;
}

void outputParameterListCsv(PS::Category category, PS::MemType memoryType,
                            const QStringList &files, QIODevice *device) {
  QObject owner;
  auto *container = new PsDataContainer(category, &owner);
  QByteArray bytes = parameterListTemplate(category);
  const int nul = bytes.indexOf('\0');
  if (nul >= 0)
    bytes.truncate(nul);
  const QString text = QString::fromUtf8(bytes);
  const QString body = withoutLines(text, 3);

  if (!device)
    throw QStringLiteral("No output device");
  if (!device->isOpen() && !device->open(QIODevice::WriteOnly))
    throw device->errorString();
  QTextStream out(device); // the system's local code page
  for (int i = 0; i < files.size(); ++i) {
    const QString &path = files.at(i);
    try {
      container->keepsValuesAsWritten = true;
      container->load(path, QString(), memoryType, i);
    } catch (int) {
      // The file contributes the items' defaults and the export goes on.
      container->clear(false);
    }
    out << fillParameterListText(i == 0 ? text : body, container, i,
                                 QFileInfo(path).fileName());
  }
  out.flush();
}

QStringList midiNoteNames() {
  static const QStringList names = [] {
    static const char *const pitch[12] = {"C ", "C#", "D ", "Eb", "E ", "F ",
                                          "F#", "G ", "Ab", "A ", "Bb", "B "};
    QStringList list;
    list.reserve(128);
    for (int n = 0; n < 128; ++n) {
      const int octave = n / 12 - 1;
      list.append(QLatin1String(pitch[n % 12]) +
                  (octave < 0 ? QStringLiteral("-1") : QLatin1Char(' ') + QString::number(octave)));
    }
    return list;
  }();
  return names;
}

} // namespace data
} // namespace ted
} // namespace kiv
