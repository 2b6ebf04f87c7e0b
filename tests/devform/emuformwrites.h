#pragma once
// The emulated keyboard behind the developer editor forms, and what it
// stored: a form test installs it once, opens a form on a set and reads the
// writes each user action made reach the keyboard.

#include "tests/devform/formtestutil.h"
#include "tests/emu/emufixture.h"

#include "lb/source/comm/commtiming.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/form/formopener.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QtTest>

#include <memory>

namespace formtest {

class EmuFormWrites {
public:
  using Write = QPair<kiv::emu::ParameterKey, quint32>;
  using Values = QList<QPair<QString, QString>>;

  // Installs the keyboard (short reply time-out; with `bulkSessions` its
  // bulk side too), the fixed value lists and the observer of its writes.
  // Whether the editor is connected.
  bool install(bool bulkSessions = false) {
    // The communicator looks for work and for replies every millisecond:
    // a table's hundreds of writes each wait for their reply.
    kiv::lorb::comm::CommTiming::setSyncPollMs(1);
    kiv::lorb::comm::CommTiming::setIdlePollMs(1);
    kiv::emu::EmuFixture::Options options;
    options.replyTimeoutMs = 200;
    options.bulkSessions = bulkSessions;
    m_emu.install(options);
    m_emu.kbd->addWriteObserver([this](kiv::emu::EmulatedKeyboard &,
                                       const kiv::emu::ParameterKey &key,
                                       const QList<quint32> &values) {
      QMutexLocker lock(&m_mutex);
      m_writes << qMakePair(key, values.value(0));
    });
    return kiv::ted::data::PsDataContainer::communicator()->isConnected();
  }
  void uninstall() {
    delete kiv::ted::data::PsDataContainer::communicator();
    m_emu.uninstall();
  }

  kiv::emu::EmulatedKeyboard *keyboard() const { return m_emu.kbd.get(); }
  // The keyboard's SYSTEM side (its memories among them).
  kiv::emu::EmuSystem *system() const { return m_emu.sys.get(); }
  // Null unless installed with bulk sessions.
  kiv::emu::EmuBulk *bulk() const { return m_emu.bulk.get(); }

  void clear() {
    QMutexLocker lock(&m_mutex);
    m_writes.clear();
  }

  // The writes (other than SYSTEM ones) that reached the keyboard since the
  // last call: a marker write goes out through the same queue behind them,
  // and its arrival ends the wait.
  // The key of a set of the write's category that a write reached (the
  // write's item, its blocks at the item's levels, its element).
  static QString keyOfWrite(const kiv::ted::data::PsDataContainer *c, const kiv::emu::ParameterKey &k) {
    const int levels = kiv::lorb::sysex::PS::categoryInfo(c->category).attributes[k.id].blockCounts.size();
    kiv::lorb::sysex::BlockNumber blocks;
    for (int level = 0; level < levels; ++level)
      blocks.append(k.blocks[level]);
    return c->makeKey(k.id, blocks, uint(k.index));
  }

  // The keys of the set that the writes since the last look reached at the
  // set's place (its memory type and number).
  QStringList takeWrittenKeys(const kiv::ted::data::PsDataContainer *c) {
    QStringList keys;
    for (const Write &w : takeWrites())
      if (w.first.category == int(c->category) && w.first.memType == c->memoryType &&
          w.first.number == c->dataNumber)
        keys << keyOfWrite(c, w.first);
    return keys;
  }

  QList<Write> takeWrites() {
    // The marker item holds 7 bits: its values go round 1..127, and each
    // call looks only at the writes since the last one.
    static quint32 marker = 0;
    marker = marker % 127 + 1;
    namespace PS = kiv::lorb::sysex::PS;
    kiv::ted::comm::KeyboardCommunicatorTed::instance()->writeParameters(
        PS::SYSTEM, MarkerId, int(marker), 0, 0, {}, PS::WORK);
    QDeadlineTimer deadline(5000);
    QList<Write> all;
    for (;;) {
      {
        QMutexLocker lock(&m_mutex);
        all = m_writes;
      }
      bool arrived = false;
      for (const Write &w : all)
        arrived = arrived || (w.first.category == PS::SYSTEM && w.first.id == MarkerId &&
                              w.second == marker);
      if (arrived || deadline.hasExpired())
        break;
      QTest::qWait(2);
    }
    clear();
    QList<Write> list;
    for (const Write &w : all)
      if (w.first.category != PS::SYSTEM)
        list << w;
    return list;
  }

  // A form of the category with set "s2" (row 2 of its Preset list, the
  // other two empty) loaded.
  static std::unique_ptr<EditorFormBase> openForm(Env &env, int category, const Values &values) {
    env.list(category, 0, "s0\ns1\ns2\n", 3);
    for (int i = 0; i < 3; ++i)
      env.writeSet(category, "s" + QString::number(i), i == 2 ? values : Values());
    std::unique_ptr<EditorFormBase> form(
        kiv::ted::gui::openEditorForm(kiv::lorb::sysex::PS::Category(category), nullptr, false));
    memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(2);
    return form;
  }

private:
  // A SYSTEM item the keyboard keeps in work memory (SYSTEM_MODEL).
  static constexpr int MarkerId = 1;
  kiv::emu::EmuFixture m_emu;
  QMutex m_mutex;
  QList<Write> m_writes;
};

} // namespace formtest
