#include "lb/source/etc/phraseconvertsettings.h"

#include <QHash>

namespace kiv {
namespace lorb {
namespace etc {

QString phraseEventName(int index) {
  if (index == 0)
    return QStringLiteral("Note");
  if (index == 1)
    return QStringLiteral("PitchBend");
  if (index >= 2 && index < kPhraseEventCount)
    return QStringLiteral("CC%1").arg(index - 2, 3, 10, QLatin1Char('0'));
  return QString();
}

int phraseEventFromName(const QString &name) {
  // Built once, thread-safely, by the function-local static; read-only after.
  static const QHash<QString, int> table = [] {
    QHash<QString, int> t;
    for (int i = 0; i < kPhraseEventCount; ++i)
      t.insert(phraseEventName(i), i);
    return t;
  }();
  return table.value(name, kPhraseEventCount);
}

} // namespace etc
} // namespace lorb
} // namespace kiv
