#pragma once
// How a long command is wired to its caller: which slots receive its start,
// result and progress, and which signals cancel and pause it.  The members
// are Qt signature strings as SIGNAL() and SLOT() make them, for example
// "1onCommandStart(QVariant)" or "2cancelRequested()"; an empty string or a
// null object leaves that connection out.

#include <QByteArray>
#include <QObject>

namespace kiv {
namespace lorb {
namespace comm {

struct ProgressWiring {
  QObject *receiver = nullptr;
  QByteArray startedSlot;  // for started(QVariant)
  QByteArray finishedSlot; // for finished(QVariant)
  QByteArray progressSlot; // for progress(int,int)
  QObject *canceler = nullptr;
  QByteArray cancelSignal;
  QObject *suspender = nullptr;
  QByteArray suspendSignal; // with one bool argument
};

} // namespace comm
} // namespace lorb
} // namespace kiv
