/*
 * Puts one editor screen on a test bench: a link wrapped around the real one (or around none)
 * records each parameter write the screen's container sends, and checks compare the container,
 * those records, the emulated keyboard and the undo history. The constructor sets up the link,
 * install() then gives a screen its container, and the expect functions judge what happened since
 * the last clearWrites(). walkBindingTable() drives bound controls to both ends of their range and
 * runs these checks on each. A failed check is reported to Qt Test and returned as false, so the
 * caller has to stop on it.
 */
#include "tests/support/screenhost/screenhost.h"

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/screeninstall.h"
#include "ted/gui/framework/undobuffer.h"
#include "tests/emu/emufixture.h"

#include <QHash>
#include <QtTest>

namespace vqtest {

using kiv::ted::data::PsDataContainer;
using kiv::ted::data::PsKeyboardLink;
using kiv::ted::gui::EditorPartsMixin;
using kiv::ted::gui::EditorWidgetBase;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// Records every write and hands it on (to the communicator when the
// emulated keyboard is there).  Reads go on to it too; without a keyboard
// they fail at once instead of waiting for a time-out.
class CaptureLink : public PsKeyboardLink {
public:
  // The next link is borrowed, not owned, and may be null; every method has to cope with that.
  CaptureLink(PsKeyboardLink *next) : m_next(next) {}

  void writeParameters(PS::Category category, quint16 id, int value, quint16 index,
                       quint16 dataNumber, const kiv::lorb::sysex::BlockNumber &blocks,
                       PS::MemType memoryType) override {
    SentWrite w;
    w.category = category;
    w.id = id;
    w.value = value;
    w.index = index;
    w.dataNumber = dataNumber;
    w.memoryType = memoryType;
    w.blocks = blocks;
    w.key = PsDataContainer::makeCategoryKey(category, id, blocks, index);
    // Taken before the append, so the size is the position the new write is about to get: with two
    // writes recorded, the third is filed under 2.
    byKey[w.key].append(writes.size());
    writes.append(w);
    if (m_next)
      m_next->writeParameters(category, id, value, index, dataNumber, blocks, memoryType);
  }
  int readParameter(PS::Category category, quint16 id, quint16 index, quint16 dataNumber,
                    const kiv::lorb::sysex::BlockNumber &blocks, PS::MemType memoryType,
                    bool *ok) override {
    if (m_next)
      return m_next->readParameter(category, id, index, dataNumber, blocks, memoryType, ok);
    // Callers may pass no ok pointer. The 0 returned below is only a filler, and ok is what tells
    // it from a value that was read.
    if (ok)
      *ok = false;
    return 0;
  }
  void sendResetAllControllers(int channel) override {
    if (m_next)
      m_next->sendResetAllControllers(channel);
  }
  // Bulk sends are handed on without being recorded, here and in sendPsData(), so writes() and
  // expectNothingSent() speak of single parameter writes only. With no next link both return 1.
  int sendPsDataSync(const QList<Record> &records, const Options &options) override {
    return m_next ? m_next->sendPsDataSync(records, options) : 1;
  }
  int sendPsData(PS::Category category, const QByteArray &image, int dataNumber,
                 PS::MemType memoryType, const Options &options) override {
    return m_next ? m_next->sendPsData(category, image, dataNumber, memoryType, options) : 1;
  }

  // Every write in order, and where each key's writes are in that list: a
  // test that checks thousands of keys after a paste finds each key's
  // writes at once instead of going through every write for each key.
  QList<SentWrite> writes;
  QHash<QString, QList<int>> byKey;

  // Both go together: byKey holds positions in writes, which would point at wrong or absent
  // entries if only the list were emptied.
  void clear() {
    writes.clear();
    byKey.clear();
  }

private:
  PsKeyboardLink *m_next;
};

} // namespace

struct ScreenHost::Private {
  Options options;
  std::unique_ptr<kiv::emu::EmuFixture> fixture;
  std::unique_ptr<CaptureLink> link;
  // Guarded pointers, so they turn null when a test deletes the screen or the container itself,
  // and the accessors then return null instead of a dangling pointer.
  QPointer<EditorWidgetBase> screen;
  QPointer<PsDataContainer> container;
};

ScreenHost::ScreenHost() : ScreenHost(Options()) {}

ScreenHost::ScreenHost(const Options &options) : d(new Private) {
  d->options = options;
  PsKeyboardLink *next = nullptr;
  if (options.emulatedKeyboard) {
    kiv::lorb::comm::CommTiming::setSyncPollMs(1);
    kiv::lorb::comm::CommTiming::setIdlePollMs(1);
    d->fixture.reset(new kiv::emu::EmuFixture);
    kiv::emu::EmuFixture::Options fixtureOptions;
    fixtureOptions.bulkSessions = options.bulkSessions;
    d->fixture->install(fixtureOptions);
    // The containers talk to the process-wide communicator.
    if (!kiv::lorb::comm::KeyboardCommunicator::instance()->isConnected())
      QTest::qWarn("ScreenHost: the communicator did not find the emulated keyboard");
    // Asked for before the capture link is put in place below; taken afterwards it would be the
    // capture link itself, which would then hand each write on to itself without end.
    next = kiv::ted::data::keyboardLink();
  }
  d->link.reset(new CaptureLink(next));
  kiv::ted::data::setKeyboardLink(d->link.get());
}

ScreenHost::~ScreenHost() {
  // The screen goes first, while the link it may still write through exists. If it is already gone
  // the guarded pointer is null and the delete does nothing.
  delete d->screen.data();
  // Takes the capture link out of use before it is destroyed together with the private data.
  kiv::ted::data::setKeyboardLink(nullptr);
  if (d->fixture) {
    // The process-wide communicator is deleted while the emulated system it was connected to is
    // still installed; uninstalling comes after.
    delete kiv::lorb::comm::KeyboardCommunicator::instance();
    d->fixture->uninstall();
  }
}

// The host deletes the screen in its destructor, so the caller must not keep it on the stack.
// False means a null screen or wrong binding rows; in the second case the screen stays installed
// and the rows can be read from the binding errors.
bool ScreenHost::install(EditorWidgetBase *screen) {
  if (!screen)
    return false;
  kiv::ted::gui::takeBindingErrors(); // earlier screens' reports are theirs
  d->screen = screen;
  // A new container is locked until its owner unlocks it.
  auto *container = new PsDataContainer(screen->psCategory(), screen);
  container->name = QStringLiteral("Screen");
  container->dataNumber = d->options.dataNumber;
  d->container = container;
  kiv::ted::gui::ScreenInstall install{container};
  install.unlock = true;
  kiv::ted::gui::installScreen(screen, install);
  if (d->options.adaptToParameterEditor)
    screen->adaptToParameterEditor();
  // The shell reports every change to its editors, undo recording off.
  QObject::connect(container,
                   qOverload<PsDataContainer *, QString>(&PsDataContainer::changed), screen,
                   [screen](PsDataContainer *c, const QString &key) {
                     // The screen is also the context object of this connection, so the lambda
                     // cannot run once the screen is destroyed.
                     if (!screen->canNotify(key))
                       return;
                     // Needs a name: an unnamed guard would end at once, before the notification
                     // it is meant to cover.
                     kiv::ted::gui::UndoSuspendAllGuard quiet;
                     screen->notifyPsDataChanged(c, key);
                   });
  // Takes the larger width and the larger height separately: a minimum of 400x300 and a hint of
  // 300x500 give 400x500.
  screen->resize(screen->minimumSizeHint().expandedTo(screen->sizeHint()));
  m_bindingErrors = kiv::ted::gui::takeBindingErrors();
  for (const QString &e : m_bindingErrors)
    QTest::qWarn(qPrintable(QStringLiteral("wrong binding row: ") + e));
  return m_bindingErrors.isEmpty();
}

EditorWidgetBase *ScreenHost::screen() const { return d->screen.data(); }
PsDataContainer *ScreenHost::container() const { return d->container.data(); }

// Null when the host was made without the emulated keyboard; expectSent() uses that to decide
// whether to look for the value's arrival.
kiv::emu::EmulatedKeyboard *ScreenHost::keyboard() const {
  return d->fixture ? d->fixture->kbd.get() : nullptr;
}

kiv::emu::EmuSystem *ScreenHost::system() const { return d->fixture ? d->fixture->sys.get() : nullptr; }

kiv::emu::EmuBulk *ScreenHost::bulk() const { return d->fixture ? d->fixture->bulk.get() : nullptr; }

QList<SentWrite> ScreenHost::writes() const { return d->link->writes; }

// The writes of one key in the order they were sent, or an empty list for a key that was not
// written.
QList<SentWrite> ScreenHost::writesOf(const QString &key) const {
  QList<SentWrite> result;
  // Looked up with constFind because operator[] would add an empty entry for an unknown key.
  const auto found = d->link->byKey.constFind(key);
  if (found == d->link->byKey.constEnd())
    return result;
  result.reserve(found->size());
  for (const int i : *found)
    result.append(d->link->writes.at(i));
  return result;
}

void ScreenHost::clearWrites() { d->link->clear(); }

int ScreenHost::undoCount() const {
  if (!d->screen)
    return 0;
  kiv::ted::gui::UndoBuffer *buffer = d->screen->undoBuffer();
  // Item 0 is the history's empty start; the current index counts the
  // steps undo can take back.
  return buffer ? buffer->currentIndex() : 0;
}

// Returns from the function that uses it, so it fits only functions returning bool. The same holds
// for VQ_HOST_VERIFY.
#define VQ_HOST_COMPARE(actual, expected)                                                    \
  do {                                                                                       \
    if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))           \
      return false;                                                                          \
  } while (false)

// The message is an argument of a call, so it is built even when the condition holds; its
// expression must be valid in both cases.
#define VQ_HOST_VERIFY(condition, message)                                                   \
  do {                                                                                       \
    if (!QTest::qVerify(bool(condition), #condition, qPrintable(message), __FILE__, __LINE__)) \
      return false;                                                                          \
  } while (false)

bool ScreenHost::expectStored(const QString &key, const QString &value) const {
  VQ_HOST_VERIFY(d->container, QStringLiteral("no screen installed"));
  VQ_HOST_COMPARE(d->container->valueForKey(key), value);
  return true;
}

bool ScreenHost::expectSent(const QString &key, int value) const {
  const QList<SentWrite> sent = writesOf(key);
  // Exactly one write is wanted: a value sent twice fails just as one not sent at all. Call
  // clearWrites() before the action under test, or earlier writes of the key count too.
  VQ_HOST_VERIFY(sent.size() == 1, QStringLiteral("%1 writes of %2 sent (of %3 writes)")
                                       .arg(sent.size())
                                       .arg(key)
                                       .arg(d->link->writes.size()));
  const SentWrite &w = sent.first();
  VQ_HOST_COMPARE(w.value, value);
  VQ_HOST_COMPARE(w.dataNumber, d->container ? d->container->dataNumber : 0);
  if (kiv::emu::EmulatedKeyboard *kbd = keyboard()) {
    const kiv::emu::ParameterKey where(w.category, w.memoryType, w.dataNumber, w.id, w.index,
                                       QList<quint16>(w.blocks.begin(), w.blocks.end()));
    // The value may reach the keyboard some time after the write was recorded, so this waits up to
    // 5 seconds with events running. The comparison is unsigned: a value of -1 has to be held as
    // 4294967295.
    const bool arrived = QTest::qWaitFor(
        [&] { return kbd->hasValue(where) && kbd->value(where) == quint32(value); }, 5000);
    VQ_HOST_VERIFY(arrived, QStringLiteral("the keyboard holds %1 under %2, not %3")
                                .arg(kbd->value(where))
                                .arg(key)
                                .arg(value));
  }
  return true;
}

bool ScreenHost::expectNothingSent() const {
  VQ_HOST_VERIFY(d->link->writes.isEmpty(),
                 QStringLiteral("%1 writes sent, the first of %2")
                     .arg(d->link->writes.size())
                     .arg(d->link->writes.isEmpty() ? QString() : d->link->writes.first().key));
  return true;
}

bool ScreenHost::expectUndoCount(int count) const {
  VQ_HOST_COMPARE(undoCount(), count);
  return true;
}

// ------------------------------------------------------------ table walk

namespace {

// The far end of the part's range in one direction.
QString rangeEnd(EditorPartsMixin *part, int direction) {
  QString value = part->valueString();
  for (int i = 0; i < 8; ++i) {
    // A step of 1073741824 either way, which still fits a 32-bit int, is meant to overshoot the
    // range. The stepping is repeated until the text no longer changes, at most eight times.
    const QString next = part->steppedValue(value, direction * (1 << 30));
    if (next == value)
      break;
    value = next;
  }
  return value;
}

// An exception leaving a test function would end the whole run, so a refused text is turned into
// an ordinary failure of the calling test.
bool setControl(EditorPartsMixin *part, const QString &text) {
  try {
    part->setValueFromString(text);
  } catch (const QString &thrown) {
    return QTest::qVerify(false, "setValueFromString", qPrintable(thrown), __FILE__, __LINE__);
  }
  return true;
}

} // namespace

// The editor has to work on the installed host's link, since writes and undo steps are read from
// the host. The walk stops at the first failing row, and controls are left at the values last set.
bool walkBindingTable(ScreenHost &host, EditorWidgetBase *editor,
                      const kiv::ted::gui::BindingRow *rows, int count,
                      const kiv::ted::gui::BindContext &context) {
  VQ_HOST_VERIFY(editor && host.container(), QStringLiteral("no screen installed"));
  PsDataContainer *container = editor->psDataContainer();
  VQ_HOST_VERIFY(container, QStringLiteral("the editor has no container"));
  for (int i = 0; i < count; ++i) {
    const kiv::ted::gui::BindingRow &row = rows[i];
    // Rows are counted from 1 in messages, so rows[0] is reported as row 1.
    const QString where = QStringLiteral("row %1 (\"%2\")").arg(i + 1).arg(QLatin1String(row.control));
    EditorPartsMixin *part = kiv::ted::gui::rowControl(editor, row);
    VQ_HOST_VERIFY(part, where + QStringLiteral(": no bound control"));
    const kiv::ted::gui::ResolvedRow r = kiv::ted::gui::resolveRow(row, context);
    VQ_HOST_VERIFY(r.ok, where + QStringLiteral(": ") + r.error);
    const QString key = container->makeKey(int(row.id), r.blocks, uint(r.index));
    VQ_HOST_VERIFY(editor->parts().contains(part), where + QStringLiteral(": not registered"));
    VQ_HOST_VERIFY(editor->partKey(part->widget()) == key,
                   where + QStringLiteral(": bound to %1, not %2")
                               .arg(editor->partKey(part->widget()), key));

    const QString ends[2] = {rangeEnd(part, -1), rangeEnd(part, +1)};
    for (const QString &end : ends) {
      // A control already at this end would not change when set to it, so it is first moved to the
      // other end. With a range of 0 to 127 and the control at 0, it goes to 127 and then back to
      // 0.
      if (part->valueString() == end && !setControl(part, end == ends[0] ? ends[1] : ends[0]))
        return false;
      // Cleared only after that detour, and the undo count is read after it too, so neither
      // includes the detour's own write or step.
      host.clearWrites();
      const int undoBefore = host.undoCount();
      const QString before = container->valueForKey(key);
      const QString expected = editor->storedValue(part, end);
      if (!setControl(part, end))
        return false;
      VQ_HOST_VERIFY(container->valueForKey(key) == expected,
                     where + QStringLiteral(": set to %1, stored %2, expected %3")
                                 .arg(end, container->valueForKey(key), expected));
      // expectSent() has already reported its failure but knows nothing of the table; this second
      // report adds the row.
      if (!host.expectSent(key, container->toIntValueForKey(expected, key)))
        return QTest::qVerify(false, "sent", qPrintable(where), __FILE__, __LINE__);
      // Setting a value the container already holds must add no undo step, while a real change
      // must add exactly one. A write is expected in both cases.
      const int added = expected == before ? 0 : 1;
      VQ_HOST_VERIFY(host.undoCount() == undoBefore + added,
                     where + QStringLiteral(": %1 undo items added, expected %2")
                                 .arg(host.undoCount() - undoBefore)
                                 .arg(added));
      // Makes the control show the container's value again. What it shows is compared by the value
      // it would store, not by its text.
      editor->reload();
      VQ_HOST_VERIFY(editor->storedValue(part, part->valueString()) == expected,
                     where + QStringLiteral(": after a reload the control shows %1, which "
                                            "stores %2 instead of %3")
                                 .arg(part->valueString(),
                                      editor->storedValue(part, part->valueString()), expected));
    }
  }
  return true;
}

} // namespace vqtest
