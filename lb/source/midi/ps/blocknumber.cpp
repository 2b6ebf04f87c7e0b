/*
 * Converts block-number lists to and from their colon-joined text and registers the list type by
 * name. Parsing builds a local list and hands it over only when every field is valid.
 */
#include "lb/source/midi/ps/blocknumber.h"

#include <QStringList>

#include <mutex>

namespace kiv {
namespace lorb {
namespace sysex {

QString blockNumberToString(const BlockNumber &blocks) {
  QString text;
  for (int i = 0; i < blocks.size(); ++i) {
    if (i > 0)
      text += QLatin1Char(':');
    text += QString::number(blocks.at(i));
  }
  return text;
}

bool blockNumberFromString(const QString &text, BlockNumber *blocks) {
  BlockNumber result;
  // Splitting "" would yield one empty field and fail, so the empty list is handled by skipping
  // the loop.
  if (!text.isEmpty()) {
    const QStringList parts = text.split(QLatin1Char(':'));
    result.reserve(parts.size());
    for (const QString &part : parts) {
      bool ok = false;
      // The range test keeps 65536 from narrowing to 0. "1:" fails on its empty second field.
      const uint n = part.toUInt(&ok, 10);
      // toUInt accepts surrounding blanks and a sign; the text form has neither.
      if (!ok || n > 0xFFFF || part.isEmpty() || !part.at(0).isDigit() ||
          !part.at(part.size() - 1).isDigit()) {
        if (blocks)
          blocks->clear();
        return false;
      }
      result.append(quint16(n));
    }
  }
  // With a null pointer the call only validates the text.
  if (blocks)
    *blocks = result;
  return true;
}

void registerBlockNumberMetaType() {
  static std::once_flag once;
  std::call_once(once, [] {
    qRegisterMetaType<BlockNumber>("kiv::lorb::sysex::BlockNumber");
    qRegisterMetaType<BlockNumber>("BlockNumber");
    qRegisterMetaType<BlockNumber>("sysex::BlockNumber");
  });
}

} // namespace sysex
} // namespace lorb
} // namespace kiv
