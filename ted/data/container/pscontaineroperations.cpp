/*
 * Walks a category's key list to move a whole set between keyboard and container item by item,
 * packs sets into byte images for bulk transfer, and checks stored texts against value names. The
 * item-by-item paths go through the container, so its own receive and send rules apply, while the
 * bulk sends and the probe call the keyboard link directly. Nothing is remembered here between
 * calls.
 */
#include "ted/data/container/pscontaineroperations.h"

#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"

#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/midi/ps/systemparameter.h"

#include <QObject>
#include <QSet>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;
namespace SystemParameter = kiv::lorb::sysex::PS::SystemParameter;

namespace {
constexpr int kCommunicationFailure =
    kiv::lorb::comm::CommandErrorCode::CommunicationFailure;
} // namespace

bool receiveAllParameters(PsDataContainer *container, int memoryType,
                          int dataNumber) {
  if (!container)
    return false;
  const QStringList keys = parameterKeys(container->category);
  // A key whose item the schema does not name counts as received, so it does not end the loop.
  // After a failed read the values already taken stay in the container, unsettled.
  for (const QString &key : keys)
    if (!container->receiveKey(key, memoryType, dataNumber))
      return false;
  // Each item entered in its range as it came; the long DSP entries depend
  // on the block's algorithm, so they are settled once the whole block is
  // in, as a bulk-received or loaded block's are.
  container->settleDspLongEntries(true);
  return true;
}

// Sends only the keys whose first-send property equals firstSend, in list order. A key without a
// stored text goes out with its item's default, and sendValueForKey drops a key that is no
// instance of its item.
void sendParameters(PsDataContainer *container, const QStringList &keys,
                    bool firstSend) {
  if (!container)
    return;
  for (const QString &key : keys) {
    const int id = container->itemIdOfKey(key);
    if (isFirstSendItem(container->category, id) != firstSend)
      continue;
    container->sendValueForKey(container->valueForKey(key), key);
  }
}

void sendAllParameters(PsDataContainer *container) {
  if (!container)
    return;
  const QStringList keys = parameterKeys(container->category);
  // Two passes over one list: each key matches exactly one of them, so the first-send items all go
  // out before the rest.
  sendParameters(container, keys, true);
  sendParameters(container, keys, false);
}

int bulkSend(const QList<BulkSendItem> &items,
             const PsKeyboardLink::Options &options) {
  // The communicator's bulk send needs at least one record.
  if (items.isEmpty())
    return kCommunicationFailure;
  // The images are all built before the link is called, so one unusable set among several means
  // that none is sent.
  QList<PsKeyboardLink::Record> records;
  for (const BulkSendItem &item : items) {
    // A set without a byte image would go as zeros over the keyboard's.
    if (!item.container || !hasByteImage(item.container->category))
      return kCommunicationFailure;
    const QByteArray image = toBulkImage(item.container);
    if (image.isEmpty())
      return kCommunicationFailure;
    records.append({item.container->category, item.memoryType, item.dataNumber,
                    image});
  }
  return keyboardLink()->sendPsDataSync(records, options);
}

// Applies the same checks as bulkSend to a single set. The link's sendPsData takes the data number
// before the memory type, the reverse of this function; both are int, so a swap would still
// compile.
int bulkSendOne(PsDataContainer *container, int memoryType, int dataNumber,
                const PsKeyboardLink::Options &options) {
  if (!container || !hasByteImage(container->category))
    return kCommunicationFailure;
  const QByteArray image = toBulkImage(container);
  if (image.isEmpty())
    return kCommunicationFailure;
  // The options are not passed on: the single-set send takes none.
  Q_UNUSED(options)
  return keyboardLink()->sendPsData(container->category, image, dataNumber,
                                    memoryType, PsKeyboardLink::Options());
}

// Stricter than unlistedNames: a stored number that has no name in the item's list is reported
// here too, though the container would read it as that number.
QList<QPair<QString, QString>> invalidNamedValues(const PsDataContainer *container) {
  QList<QPair<QString, QString>> result;
  if (!container)
    return result;
  auto *c = const_cast<PsDataContainer *>(container);
  const QStringList keys = parameterKeys(container->category);
  for (const QString &key : keys) {
    // Only stored texts are judged; an item reading its default is passed over.
    if (!container->contains(key) || !container->hasItemId(key))
      continue;
    int id = 0;
    PsDataContainer::BlockNumber blocks;
    uint index = 0;
    container->parseKey(key, &id, &blocks, &index);
    // Must come before names and toValue: those take only category and id, so the block and index
    // of this instance reach the table through this call.
    PsItemStringTable::update(container->category, id, c, blocks, int(index));
    const QStringList names = PsItemStringTable::names(container->category, id);
    const QString stored = container->values.value(key);
    bool named = false; // an entry's name, or another name of the item's values
    PsItemStringTable::toValue(container->category, id, stored, &named);
    if (!names.isEmpty() && !named)
      result.append(qMakePair(key, stored));
  }
  return result;
}

QList<QPair<QString, QString>> unlistedNames(const PsDataContainer *container) {
  QList<QPair<QString, QString>> result;
  if (!container)
    return result;
  QSet<QString> seen;
  for (const QString &key : parameterKeys(container->category)) {
    // The key list may name a key more than once, hence the seen set. Keys that are no instance of
    // their item are skipped because they are never sent.
    if (seen.contains(key) || !container->contains(key) || !isInstanceKey(container, key))
      continue;
    seen.insert(key);
    const QString text = container->values.value(key);
    if (container->isUnlistedName(text, key))
      result.append(qMakePair(key, text));
  }
  return result;
}

// Selects each item through SYSTEM parameters (category, id, index, then one block number per
// level), then reads its placement at index 0 and 1. The selection has to precede the reads, which
// carry no item address themselves. Each result line is "key,first,last".
QStringList probeBitPlacement(PS::Category category) {
  // Owns the temporary container, which serves only to parse keys, and deletes it on return.
  QObject parent;
  auto *tmp = new PsDataContainer(category, &parent);
  PsKeyboardLink *link = keyboardLink();
  const PsDataContainer::BlockNumber none;
  QStringList lines;
  const QStringList keys = parameterKeys(category);
  for (const QString &key : keys) {
    int id = 0;
    PsDataContainer::BlockNumber blocks;
    uint index = 0;
    tmp->parseKey(key, &id, &blocks, &index);
    link->writeParameters(PS::SYSTEM, SystemParameter::PsCategory, category, 0,
                          0, none, PS::WORK);
    link->writeParameters(PS::SYSTEM, SystemParameter::PsId, id, 0, 0, none,
                          PS::WORK);
    link->writeParameters(PS::SYSTEM, SystemParameter::PsIndex, int(index), 0,
                          0, none, PS::WORK);
    // The block level is the parameter's index: blocks 2:5 write 2 at index 0 and 5 at index 1.
    for (int k = 0; k < blocks.size(); ++k)
      link->writeParameters(PS::SYSTEM, SystemParameter::PsBlock, blocks.at(k),
                            quint16(k), 0, none, PS::WORK);
    bool ok = false;
    int firstBit = link->readParameter(PS::SYSTEM,
                                       SystemParameter::ParameterBitPlacement,
                                       0, 0, none, PS::WORK, &ok);
    if (!ok)
      firstBit = 0;
    int lastBit = link->readParameter(PS::SYSTEM,
                                      SystemParameter::ParameterBitPlacement, 1,
                                      0, none, PS::WORK, &ok);
    if (!ok)
      lastBit = 0;
    // A read without an answer gives 0 in its place.
    lines.append(key + QLatin1Char(',') + QString::number(quint32(firstBit)) +
                 QLatin1Char(',') + QString::number(quint32(lastBit)));
  }
  return lines;
}

} // namespace data
} // namespace ted
} // namespace kiv
