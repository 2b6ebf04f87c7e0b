/*
 * Keeps the application's settings as plain fields, filled from an ini store at construction and
 * written back on request. Construction computes the defaults first, then load() replaces them
 * with stored values and announces some of them by signals. Saving goes through write(), which
 * hands a fill function to the checked writer and then lets the store reread the file. The screen
 * area comes from a provider function, which must be installed before the first instance() call to
 * affect the default window geometry.
 */
#include "lb/source/etc/settings.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/filefunctions.h"
#include "lb/source/etc/settingsfiletext.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>

namespace kiv {
namespace lorb {
namespace etc {

namespace {

QMutex &providerMutex() {
  static QMutex m;
  return m;
}

// Reached only with providerMutex held, by the setter and by screenArea.
std::function<QRect()> &screenAreaProvider() {
  static std::function<QRect()> p;
  return p;
}

QRect screenArea() {
  QMutexLocker lock(&providerMutex());
  const std::function<QRect()> &p = screenAreaProvider();
  // The provider runs while the mutex is held, so it must not call setScreenAreaProvider, which
  // would wait for the same mutex. Without a provider the rectangle is invalid, and initialize()
  // falls back to 800 x 600.
  return p ? p() : QRect();
}

const QString kDetachableGroup = QStringLiteral("DetachableTab");

} // namespace

// ---------------------------------------------------------------------------

void DetachableTabSettings::save(QSettings *store) const {
  if (!store)
    return;
  store->beginGroup(kDetachableGroup);
  store->setValue(QStringLiteral("%1-Detached").arg(name), detached);
  // The geometry of a maximized tab is not written by this call, so that it does not replace the
  // size to restore.
  if (!maximized)
    store->setValue(QStringLiteral("%1-Geometry").arg(name), geometry);
  store->endGroup();
}

void DetachableTabSettings::load(QSettings *store, const QString &id) {
  if (!store)
    return;
  store->beginGroup(kDetachableGroup);
  detached = store->value(QStringLiteral("%1-Detached").arg(id), false).toBool();
  // A tab without a stored geometry gets a null rectangle, and detached defaults to false.
  geometry = store->value(QStringLiteral("%1-Geometry").arg(id)).toRect();
  store->endGroup();
}

// ---------------------------------------------------------------------------

Settings *Settings::instance() {
  // The mutex makes threads that arrive together on the first call share one object.
  static QMutex mutex;
  QMutexLocker lock(&mutex);
  static Settings *object = nullptr; // never destroyed: lives until the process ends
  if (!object)
    object = new Settings();
  return object;
}

QString Settings::organizationName() {
  return QStringLiteral("ORNAK/ULT/") + QStringLiteral("VelmoraQPN");
}

void Settings::setScreenAreaProvider(std::function<QRect()> provider) {
  QMutexLocker lock(&providerMutex());
  screenAreaProvider() = std::move(provider);
}

Settings::Settings() : QObject(nullptr) {
  // The store is a child of this object, so QObject deletes it and the destructor has nothing to
  // do.
  m_store = new QSettings(readableIniFormat(), QSettings::UserScope, organizationName(),
                          QStringLiteral("settings"), this);
  initialize();
}

Settings::Settings(const QString &iniFilePath, QObject *parent) : QObject(parent) {
  m_store = new QSettings(iniFilePath, readableIniFormat(), this);
  initialize();
}

Settings::~Settings() = default;

void Settings::initialize() {
  // Must be set before load(), which uses it when no data directory is stored. The slashes in the
  // organization name make nested folders.
  defaultDataDirectory =
      QDir(documentsFolderPath()).absoluteFilePath(organizationName() + QStringLiteral("/Data"));

  // The first-run size shows the user tone page's wave tab whole, its
  // Convert and Relocate buttons included (at 800 x 600 they lay beyond
  // the tab's visible part), and fits a 1366 x 768 screen with a panel.
  // A smaller available area bounds it, down to 800 x 600 at least; it is
  // centred the way QRect::moveCenter centres on the available area of the
  // primary screen.  Without a screen it is 800 x 600.
  const QRect area = screenArea();
  QSize size(800, 600);
  if (area.isValid())
    size = QSize(1210, 680).boundedTo(area.size()).expandedTo(size);
  windowGeometry = QRect(QPoint(0, 0), size);
  if (area.isValid())
    windowGeometry.moveCenter(area.center());

  // Comes last, because load() takes the geometry computed above as the default for a missing
  // entry.
  load();
}

// The signals are sent whether or not a value changed. During construction nobody can be connected
// yet, so a new user of the object must read the fields directly.
void Settings::load() {
  QSettings &s = *m_store;

  dataDirectory = s.value(QStringLiteral("DataDirectory"), defaultDataDirectory).toString();
  emit loadedMainDataDirectory(dataDirectory);
  lastConnectedModel = s.value(QStringLiteral("LastConnectedModel"), lastConnectedModel).toString();
  emit loadedLastConnectedModel(lastConnectedModel);
  lastConnectedRevision =
      s.value(QStringLiteral("LastConnectedRevision"), lastConnectedRevision).toUInt();
  emit loadedLastConnectedRevision(lastConnectedRevision);
  sdCardDirectory = s.value(QStringLiteral("SdCardDirectory"), sdCardDirectory).toString();
  emit loadedSdCardDirectory(sdCardDirectory);
  windowGeometry = s.value(QStringLiteral("WindowGeometry"), windowGeometry).toRect();
  emit loadedWindowGeometry(windowGeometry);

  s.beginGroup(QStringLiteral("Midi"));
  autoSearch = s.value(QStringLiteral("AutoSearch"), true).toBool();
  midiIn = s.value(QStringLiteral("In"), QString()).toString();
  midiOut = s.value(QStringLiteral("Out"), QString()).toString();
  outWaitTime = s.value(QStringLiteral("OutWaitTime"), 0u).toUInt();
  s.endGroup();

  s.beginGroup(QStringLiteral("PhraseConverter"));
  PhraseConvertSettings &p = phraseConvert;
  p.channel = qint32(s.value(QStringLiteral("Channel"), 0u).toUInt());
  p.from = qint32(s.value(QStringLiteral("From"), 1u).toUInt());
  // The unsigned comparison also catches values that turned negative in the cast. A stored 7
  // becomes 3, start at a measure; the end mode below is limited to 2 in the same way.
  if (quint32(p.from) >= 4)
    p.from = 3;
  p.fromMeasure = qint32(s.value(QStringLiteral("FromMeasure"), 1u).toUInt());
  p.to = qint32(s.value(QStringLiteral("To"), 1u).toUInt());
  if (quint32(p.to) >= 3)
    p.to = 2;
  p.toMeasure = qint32(s.value(QStringLiteral("ToMeasure"), 9999u).toUInt());
  // QSettings turns a text holding commas into a list; join it back.
  const QVariant blocking = s.value(QStringLiteral("BlockingEvents"), QString());
  const QString blockingText = blocking.type() == QVariant::StringList
                                   ? blocking.toStringList().join(QLatin1Char(','))
                                   : blocking.toString();
  p.blockingEvents.clear();
  // writeValues ends each name with a comma, so the empty piece after the last one has to be
  // skipped.
  const QStringList names = blockingText.split(QLatin1Char(','), Qt::SkipEmptyParts);
  // An unknown name enters the set as index 104. writeValues then writes an empty name for it,
  // which the next load skips.
  for (const QString &name : names)
    p.blockingEvents.insert(phraseEventFromName(name));
  s.endGroup();
}

// Keys and groups must match those in load(). The values go to the store passed in, which write()
// supplies, and not directly to m_store.
void Settings::writeValues(QSettings &s) const {
  s.setValue(QStringLiteral("DataDirectory"), dataDirectory);
  s.setValue(QStringLiteral("LastConnectedModel"), lastConnectedModel);
  s.setValue(QStringLiteral("LastConnectedRevision"), lastConnectedRevision);
  s.setValue(QStringLiteral("SdCardDirectory"), sdCardDirectory);
  s.setValue(QStringLiteral("WindowGeometry"), windowGeometry);

  s.beginGroup(QStringLiteral("Midi"));
  s.setValue(QStringLiteral("AutoSearch"), autoSearch);
  s.setValue(QStringLiteral("In"), midiIn);
  s.setValue(QStringLiteral("Out"), midiOut);
  s.setValue(QStringLiteral("OutWaitTime"), outWaitTime);
  s.endGroup();

  s.beginGroup(QStringLiteral("PhraseConverter"));
  const PhraseConvertSettings &p = phraseConvert;
  s.setValue(QStringLiteral("Channel"), p.channel);
  s.setValue(QStringLiteral("From"), p.from);
  s.setValue(QStringLiteral("FromMeasure"), p.fromMeasure);
  s.setValue(QStringLiteral("To"), p.to);
  s.setValue(QStringLiteral("ToMeasure"), p.toMeasure);
  QString blocking;
  // Indexes 0 and 9 are written as "Note,CC007,". A QSet has no fixed order, so the names may
  // change places between saves; load() puts them back into a set, where order does not matter.
  for (int index : p.blockingEvents)
    blocking += phraseEventName(index) + QLatin1Char(',');
  s.setValue(QStringLiteral("BlockingEvents"), blocking);
  s.endGroup();
}

bool Settings::save() { return saveAll({}); }

bool Settings::saveAll(const QList<DetachableTabSettings> &tabs) {
  // Settings and tabs share one fill function, so they go into a single checked write with a
  // single result.
  return write([this, &tabs](QSettings &s) {
    writeValues(s);
    for (const DetachableTabSettings &tab : tabs)
      tab.save(&s);
  });
}

bool Settings::saveDetachableTabSettings(const DetachableTabSettings &s) {
  return write([&s](QSettings &store) { s.save(&store); });
}

bool Settings::write(const std::function<void(QSettings &)> &fill) {
  // The store itself never holds pending changes: Qt's own writer would put a
  // truncated file in place when its flush fails.  The checked writer keeps
  // the older file instead; the store then reads back what the file holds.
  QString error;
  const bool written = writeSettingsChecked(m_store->fileName(), fill, &error);
  // A successful write clears the message of an earlier failure.
  m_writeError = written ? QString() : error;
  if (!written)
    qWarning("%s", qPrintable(error));
  // Runs after a failure too, so that the store matches the file. The fields keep their unsaved
  // values, and a later save can try again.
  m_store->sync();
  return written;
}

void Settings::loadDetachableTabSettings(DetachableTabSettings &s, const QString &id) {
  // Reads from m_store, which each write() brings up to date with the file.
  s.load(m_store, id);
}

void makePathIfMissing(const QString &path) {
  // An empty path would make QDir stand for the current folder, so it is left out first.
  if (path.isEmpty())
    return;
  QDir dir(path);
  // mkpath also creates missing parent folders; its result is ignored, so a caller that needs the
  // folder must check for it.
  if (!dir.exists())
    QDir().mkpath(path);
}

} // namespace etc
} // namespace lorb
} // namespace kiv
