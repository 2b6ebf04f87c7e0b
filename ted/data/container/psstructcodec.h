#pragma once
// Parameter-set byte images: the keyboard's packed structure of one set, its
// bit fields placed by the category's bit-placement table and padded with
// zeros to the category's struct size.

#include "lb/source/midi/ps/ps.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;

// The category's key list: the placeholders of its C-source template, in
// template order, duplicates included.  Empty for a category without one.
QStringList parameterKeys(kiv::lorb::sysex::PS::Category category);

// The keys of the placeholders "$$" + key + "$$" of a template text, in text
// order.  Each search starts one character after the start of the previous
// match, so placeholders that share their dollar signs are all found.
QStringList placeholderKeys(const QByteArray &templateText);

// The category's image size in bytes; 0 for a code without a structure.
int psStructSize(kiv::lorb::sysex::PS::Category category);

// Whether the category's sets have a byte image of their values: its
// bit-placement table places at least one field.  Without one an image is
// all zeros whatever the set holds, so such a set is never sent as one.
bool hasByteImage(kiv::lorb::sysex::PS::Category category);

// The number a member placed without an item id holds in the set's image
// and C source: 0 when the set does not hold it; else its text as a decimal
// number held to the unsigned range of its field (32 bits when the table
// places none under the key), a text that is no number reading as 0.
quint32 memberWithoutIdNumber(const PsDataContainer *container, const QString &key);

class PsStructCodec {
public:
  using Pair = QPair<QString, int>;
  using PairList = QList<Pair>;

  // One (key, number) per usable line of the category's table, table order.
  static PairList decode(kiv::lorb::sysex::PS::Category category,
                         const QByteArray &image);
  static PairList decodeFile(const QString &path, const QByteArray &image);
  static QHash<QString, int> decodeToHash(kiv::lorb::sysex::PS::Category category,
                                          const QByteArray &image);
  static QByteArray encode(kiv::lorb::sysex::PS::Category category,
                           const QHash<QString, int> &values);
  static QByteArray encode(kiv::lorb::sysex::PS::Category category,
                           const PairList &values);

  // The field's number; -1 when last < first.  Bytes past the image read 0.
  static qint64 getBits(const QByteArray &image, quint32 first, quint32 last);
  // Writes the low bits of value into the field, growing the image as
  // needed; false (image unchanged) when last < first.
  static bool setBits(QByteArray &image, quint32 value, quint32 first,
                      quint32 last);
};

// The container's byte image: the items of the category key list.
QByteArray toBulkImage(const PsDataContainer *container);
// Replaces the container's values by those of the image, sending nothing.
void replaceFromImage(PsDataContainer *container, const QByteArray &image);
// Writes the pairs whose item is (firstSend) or is not a first-send item.
void applyDecodedValues(PsDataContainer *container,
                        const PsStructCodec::PairList &pairs, bool firstSend);

// Items written before all others when a whole set is applied or sent.
const QSet<QPair<int, int>> &firstSendItems();
void addFirstSendItem(const QPair<int, int> &item);
bool isFirstSendItem(int category, int id);

} // namespace data
} // namespace ted
} // namespace kiv
